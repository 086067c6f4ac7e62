/*
 * Measures a director tick over 10,000 nodes that each run an endless action, and sets two
 * hand-written loops beside it. sceneWithRunningActions builds the nodes for the tick and for the
 * loop that writes into nodes, while the plain loop touches structs alone. All three count
 * kActions items per iteration, so their rates can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "kestrel/ActionManager.h"
#include "kestrel/AutoreleasePool.h"
#include "kestrel/Director.h"
#include "kestrel/MoveActions.h"
#include "kestrel/Node.h"
#include "kestrel/Repeat.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/Sequence.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

constexpr int kActions = 10000;
// The step of the hand-written loops: about 60 steps cover a move of 1 s and about 30 a pulse of
// 0.5 s.
constexpr float kFrame = 1.0f / 60;

// Half the nodes drift back and forth, half pulse: the title's hands and dress.
Scene* sceneWithRunningActions() {
    Director& director = Director::shared();
    // The director is shared by all benchmarks in the process, so each scene starts from a reset
    // one.
    kestrel::testing::reset(director);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < kActions; ++i) {
        Node* node = Node::create();
        // Lays the nodes out in rows of 768: node 770 lands at (2, 1).
        node->setPosition(float(i % 768), float(i / 768));
        scene->addChild(node);
        if (i % 2 == 0) {
            // The start is kept as the target of the second move, so each round ends where it
            // began and the node does not wander. Node 770 goes from (2, 1) to (-3, 1) and back.
            const Point p = node->getPosition();
            node->runAction(RepeatForever::create(Sequence::create(
                MoveTo::create(1.0f, Point(p.x - 5, p.y)), MoveTo::create(1.0f, p))));
        } else {
            node->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1.0f))));
        }
    }
    return scene;
}

void BM_TickWithRunningActions(benchmark::State& state) {
    Director& director = Director::shared();
    Scene* scene = sceneWithRunningActions();
    // One tick before the timed loop, so that work done only on the first tick is not measured.
    director.tick();
    for (auto _ : state) director.tick();
    state.SetItemsProcessed(state.iterations() * kActions);
    // Read before the reset, while the scene is still in place.
    benchmark::DoNotOptimize(scene->getChildren().back()->getScale());
    kestrel::testing::reset(director);
    AutoreleasePool::drain();
}
BENCHMARK(BM_TickWithRunningActions)->Unit(benchmark::kMicrosecond);

// The same interpolation, back and forth, over plain structs.
struct Plain {
    // Even items hold a position in these fields and odd items a scale; the arithmetic is the same
    // for both.
    float fromX, fromY, toX, toY;
    float x, y;
    float elapsed, duration;
};

void BM_PlainInterpolationLoop(benchmark::State& state) {
    std::vector<Plain> items(kActions);
    for (int i = 0; i < kActions; ++i) {
        Plain& p = items[i];
        if (i % 2 == 0) {
            p = {float(i % 768), float(i / 768), float(i % 768) - 5, float(i / 768), 0, 0, 0, 1.0f};
        } else {
            p = {1, 1, 0.9f, 0.9f, 1, 1, 0, 0.5f};
        }
    }
    for (auto _ : state) {
        for (Plain& p : items) {
            p.elapsed += kFrame;
            if (p.elapsed >= p.duration) {
                // Subtracting the duration keeps the overshoot, where setting zero would lose it:
                // 0.99 + 0.0167 = 1.0067 becomes 0.0067. One subtraction is enough because a step
                // is much shorter than either duration.
                p.elapsed -= p.duration;
                // The end becomes the new start, which sends the item back the way it came.
                std::swap(p.fromX, p.toX);
                std::swap(p.fromY, p.toY);
            }
            const float t = p.elapsed / p.duration;
            p.x = p.fromX + (p.toX - p.fromX) * t;
            p.y = p.fromY + (p.toY - p.fromY) * t;
        }
        // Makes the compiler treat the results as read, so it cannot drop the writes of a pass.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
    benchmark::DoNotOptimize(items.back().x);
}
BENCHMARK(BM_PlainInterpolationLoop)->Unit(benchmark::kMicrosecond);

// For reference, not as the yardstick: the plain loop handing its results to
// the same nodes, laid out in memory as in the tick above. Whatever runs the
// actions has to reach 10,000 separate nodes; this is what that alone costs.
void BM_PlainInterpolationIntoNodes(benchmark::State& state) {
    Scene* scene = sceneWithRunningActions();
    std::vector<Plain> items(kActions);
    // Item i is written to child i, and its parity picks position or scale, so this order has to
    // match the order in which the scene was filled.
    std::vector<Node*> nodes(scene->getChildren().begin(), scene->getChildren().end());
    for (int i = 0; i < kActions; ++i) {
        Plain& p = items[i];
        if (i % 2 == 0) {
            p = {float(i % 768), float(i / 768), float(i % 768) - 5, float(i / 768), 0, 0, 0, 1.0f};
        } else {
            p = {1, 1, 0.9f, 0.9f, 1, 1, 0, 0.5f};
        }
    }
    // The director is not ticked in here, so the nodes' own actions add nothing to the time.
    for (auto _ : state) {
        for (int i = 0; i < kActions; ++i) {
            Plain& p = items[i];
            p.elapsed += kFrame;
            if (p.elapsed >= p.duration) {
                p.elapsed -= p.duration;
                std::swap(p.fromX, p.toX);
                std::swap(p.fromY, p.toY);
            }
            const float t = p.elapsed / p.duration;
            p.x = p.fromX + (p.toX - p.fromX) * t;
            p.y = p.fromY + (p.toY - p.fromY) * t;
            if (i % 2 == 0)
                nodes[i]->setPosition(p.x, p.y);
            else
                nodes[i]->setScale(p.x, p.y);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
    benchmark::DoNotOptimize(nodes.back()->getScale());
    kestrel::testing::reset(Director::shared());
    AutoreleasePool::drain();
}
BENCHMARK(BM_PlainInterpolationIntoNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
