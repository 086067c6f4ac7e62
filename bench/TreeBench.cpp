#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Log.h"
#include "kestrel/Scene.h"
#include "kestrel/Touch.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// A scene layer holding `count` turned and shortened strands, as the salon
// has them, plus the rest of its pictures.
struct Salon {
    Layer* layer = nullptr;
    std::vector<Node*> strands;

    explicit Salon(int count, int others = 60) {
        Log::setEchoToStderr(false);
        Director& director = Director::shared();
        kestrel::testing::reset(director);
        Scene* scene = Scene::create();
        layer = Layer::create();
        layer->setScale(0.9f);
        scene->addChild(layer);
        director.runWithScene(scene);
        for (int i = 0; i < others; ++i) layer->addChild(Node::create(), i % 12);
        for (int i = 0; i < count; ++i) {
            Node* strand = Node::create();
            strand->setContentSize(Size(12, 180));
            strand->setAnchorPoint(Point(0.5f, 0.05f));
            strand->setPosition(200 + (i % 17) * 22.0f, 500 + (i / 17) * 9.0f);
            strand->setRotation(float((i * 37) % 360) - 180);
            strand->setScale(1, 0.5f + (i % 5) * 0.1f);
            layer->addChild(strand, 1000 + i);
            strands.push_back(strand);
        }
    }
    ~Salon() { kestrel::testing::reset(Director::shared()); }
};

// One processed move of the comb: every strand tests the touch in its own space.
void BM_StrandHitTestsPerMove(benchmark::State& state) {
    Salon salon(272);
    Touch touch;
    touch.location = Point(390, 560);
    for (auto _ : state) {
        int hits = 0;
        for (Node* strand : salon.strands) {
            const Point p = strand->convertTouchToNodeSpace(touch);
            if (Rect(Point(), strand->getContentSize()).containsPoint(p)) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_StrandHitTestsPerMove)->Unit(benchmark::kMicrosecond);

// One processed move of the dryer: the front strands take z by their distance.
void BM_ReorderStrandsPerMove(benchmark::State& state) {
    Salon salon(272);
    const Point dryer(380, 620);
    int frame = 0;
    for (auto _ : state) {
        const Point at(dryer.x + float(frame++ % 50), dryer.y);
        for (int i = 0; i < 169; ++i) {
            Node* strand = salon.strands[std::size_t(i)];
            const int z = 1800 - int(strand->getPosition().distance(at));
            salon.layer->reorderChild(strand, z);
        }
    }
}
BENCHMARK(BM_ReorderStrandsPerMove)->Unit(benchmark::kMicrosecond);

// The towel's move: one child lookup for every tag issued since entry, in a
// batch that still holds a third of them.
void BM_TagLookupsSinceEntryPerMove(benchmark::State& state) {
    const int issued = int(state.range(0));
    Salon salon(0, 0);
    Node* batch = Node::create();
    salon.layer->addChild(batch, 6008);
    for (int i = 0; i < issued; ++i)
        if (i % 3 == 0) batch->addChild(Node::create(), 0, 5000 + i);
    for (auto _ : state) {
        int found = 0;
        for (int tag = 5000; tag < 5000 + issued; ++tag)
            if (batch->getChildByTag(tag)) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TagLookupsSinceEntryPerMove)->Arg(600)->Arg(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
