/*
 * Runs the monkey's checks on the live game and reports the first one that fails. Each check()
 * first brings scenes_ up to date from the stage, then runs the built-in checks in a fixed order,
 * then the caller's rules. The order matters: checkGraph() leaves the sorted node list in stage_
 * that checkOwners() searches through onStage(), and checkLoops() compares the loops it remembers
 * with the scene serials that trackScenes() has just refreshed.
 */
#include "Checker.h"

#include <algorithm>
#include <cstdio>

#include "SceneTable.h"
#include "Session.h"
#include "StageWalk.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Scene.h"
#include "kestrel/TransitionScene.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace monkey {
namespace {

// Text for a node that onStage() did not find, hence the fixed ending. The address tells apart
// nodes that describe themselves alike, and the topmost ancestor shows which detached tree still
// holds the node.
std::string name(const Node* node) {
    char address[32];
    std::snprintf(address, sizeof address, " %p", static_cast<const void*>(node));
    std::string out = node->describe() + address;
    if (!node->getParent()) return out + " (no parent)";
    const Node* top = node;
    while (top->getParent()) top = top->getParent();
    return out + " (under " + top->describe() + ", not on the stage)";
}

}  // namespace

// None so far: the title's machine loop keeps sounding until effects are
// stopped, and its only way out, the play button, stops them; every
// mini-game stops them on its way to the chooser, the spa stops its tool
// loops as it leaves the stage, and the hair salon's end with the tool's
// put-away.
const std::vector<Checker::LoopException>& Checker::loopExceptions() {
    static const std::vector<LoopException> exceptions = {};
    return exceptions;
}

// Files are compared with the playing effect's whole name and classes with KnownScene::layerClass,
// so both must be spelled exactly as they are there.
const std::vector<Checker::LoopOwner>& Checker::loopOwners() {
    static const std::vector<LoopOwner> owners = {
        {"sewing machine tap.mp3", "Main_Screen"},
        {"Spa_steam machine.mp3", "Spa_View"},
        {"Spa_shower.mp3", "Spa_View"},
        {"shampoo rub.mp3", "HairSalon"},
        {"towel.mp3", "HairSalon"},
        {"shower.mp3", "HairSalon"},
        {"comb.mp3", "HairSalon"},
        {"blower.mp3", "HairSalon"},
        {"scissor cut.mp3", "HairSalon"},
        {"hair trimmer.mp3", "HairSalon"},
        {"hair restoration.mp3", "HairSalon"},
        {"hair straightener.mp3", "HairSalon"},
        {"hair design machine sound.mp3", "HairSalon"},
        {"spray.mp3", "HairSalon"},
    };
    return owners;
}

// rules_ stays, so the caller adds its rules once. nextSerial_ also runs on, so a serial from an
// earlier session never names a scene of the new one.
void Checker::reset() {
    entered_.clear();
    scenes_.clear();
    previousSerials_.clear();
    loopOwners_.clear();
}

// The name must not be empty: a Breach with an empty rule converts to false and would read as
// everything holding.
void Checker::addRule(std::string name, Rule rule) {
    rules_.emplace_back(std::move(name), std::move(rule));
}

// Stops at the first breach, so checkOwners() never searches the unsorted or partial stage_ that a
// failed checkGraph() leaves behind.
Checker::Breach Checker::check() {
    trackScenes();
    for (auto step :
         {&Checker::checkScenes, &Checker::checkGraph, &Checker::checkOwners, &Checker::checkLoops})
        if (Breach breach = (this->*step)()) return breach;
    // The caller's rules run in the order they were added, and only once the built-in checks hold.
    for (const auto& [rule, holds] : rules_)
        if (std::string detail = holds(); !detail.empty()) return {rule, detail};
    return {};
}

// Rebuilds scenes_ from the scenes that exist now. A scene already known keeps its serial and its
// entered mark, a new one takes the next serial, and one that is gone drops out, so a later scene
// at the same address counts as new.
void Checker::trackScenes() {
    std::map<const Scene*, KnownScene> now;
    for (const Scene* scene : StageWalk::gameScenes()) {
        auto known = scenes_.find(scene);
        if (known != scenes_.end())
            now.insert(*known);
        else
            now.emplace(scene,
                        KnownScene{nextSerial_++, runner::Session::layerClass(scene), false});
    }
    for (const Scene* scene : runner::Session::scenesOnStage()) {
        KnownScene& known = now[scene];
        if (!known.entered) entered_.insert(known.layerClass);
        known.entered = true;
    }
    // Must come before scenes_ is replaced. If scene 1 gives way to scene 2 between two checks,
    // this holds {1} while scenes_ holds {2}, and checkLoops() can credit a new loop to either.
    previousSerials_.clear();
    for (const auto& entry : scenes_) previousSerials_.insert(entry.second.serial);
    scenes_ = std::move(now);
}

Checker::Breach Checker::checkScenes() {
    const Scene* running = Director::shared().getRunningScene();
    if (!running) return {"scene", "no scene is running"};
    // scenes_ comes from gameScenes(), so a scene that has not entered the stage yet is judged as
    // well.
    for (const auto& [scene, known] : scenes_)
        if (!SceneTable::isGameScene(known.layerClass))
            return {"scene",
                    "the scene on the stage is " + known.layerClass + ", not one of the game's"};
    if (dynamic_cast<const TransitionScene*>(running) && runner::Session::scenesOnStage().empty())
        return {"scene", "a transition runs between no scenes"};
    return {};
}

// Walks down from every root and collects the nodes in stage_, checking each child's parent link
// before going below it. A root's own parent is not looked at.
Checker::Breach Checker::checkGraph() {
    stage_.clear();
    // Depth first with an explicit stack, every node met kept: one met twice
    // is under two parents (or twice under one), and would loop a walk.
    std::vector<const Node*> todo;
    for (const Scene* root : StageWalk::roots()) todo.push_back(root);
    while (!todo.empty()) {
        const Node* node = todo.back();
        todo.pop_back();
        stage_.push_back(node);
        if (stage_.size() > kMaxNodes) return {"graph", "the stage holds a cycle or runs away"};
        for (const Node* child : node->getChildren()) {
            if (child->getParent() != node)
                return {"graph", child->describe() + " is a child of " + node->describe() +
                                     " but names " +
                                     (child->getParent() ? child->getParent()->describe()
                                                         : std::string("no parent")) +
                                     " as its parent"};
            todo.push_back(child);
        }
    }
    std::sort(stage_.begin(), stage_.end());
    // Sorting has put equal addresses side by side. A node listed twice under one parent passes
    // the parent test above and is caught here.
    for (std::size_t i = 1; i < stage_.size(); ++i)
        if (stage_[i] == stage_[i - 1])
            return {"graph", stage_[i]->describe() + " is on the stage twice"};
    return {};
}

// Holds only after checkGraph() has finished, since the binary search needs stage_ sorted. It
// compares addresses and does not look into the node.
bool Checker::onStage(const Node* node) const {
    return std::binary_search(stage_.begin(), stage_.end(), node);
}

Checker::Breach Checker::checkOwners() {
    for (const Node* target : testing::actionTargets())
        if (!onStage(target)) return {"action", "an action runs on " + name(target)};
    for (const Scheduler::TimerInfo& timer : testing::pendingTimers()) {
        // A timer's target need not be a node. For other objects the cast gives null and the timer
        // is passed over, as with the touch delegates below.
        const auto* node = dynamic_cast<const Node*>(timer.target);
        if (node && !onStage(node)) return {"timer", "a timer is set on " + name(node)};
    }
    for (const Node* node : testing::updateTargets())
        if (!onStage(node)) return {"timer", "a per-frame update is set on " + name(node)};
    for (const TouchDispatcher::Registration& registration : testing::touchRegistrations()) {
        const auto* node = dynamic_cast<const Node*>(registration.delegate);
        if (node && !onStage(node)) return {"touch", "touches go to " + name(node)};
    }
    for (const Layer* layer : testing::backKeyDelegates())
        if (!onStage(layer)) return {"backkey", "the back key goes to " + name(layer)};
    return {};
}

// Judges each looping effect by one of two tests: a listed file needs a scene of its class in
// scenes_, any other needs one of the scenes recorded when the loop was first seen.
Checker::Breach Checker::checkLoops() {
    std::set<uint64_t> current;
    for (const auto& entry : scenes_) current.insert(entry.second.serial);
    std::map<unsigned, std::set<uint64_t>> owners;
    for (const AudioEngine::PlayingEffect& effect : AudioEngine::shared().playingEffects()) {
        if (!effect.loop) continue;
        auto known = loopOwners_.find(effect.id);
        std::set<uint64_t> mine;
        if (known != loopOwners_.end()) {
            mine = known->second;
        } else {
            // Started since the last check: by a scene on the stage then or now.
            mine = current;
            // Example: a loop first seen with scene 2 current and scene 1 previous records {1, 2}.
            // It passes while scene 2 remains and fails once only scene 3 is there.
            mine.insert(previousSerials_.begin(), previousSerials_.end());
        }
        bool owned = false;
        const char* ownerClass = nullptr;
        for (const LoopOwner& owner : loopOwners())
            if (effect.file == owner.file) ownerClass = owner.layerClass;
        // Matched by class and not by serial, so a second scene of the same class also counts as
        // the owner.
        if (ownerClass) {
            for (const auto& entry : scenes_)
                owned = owned || entry.second.layerClass == ownerClass;
        } else {
            for (uint64_t serial : mine) owned = owned || current.count(serial) > 0;
        }
        bool excepted = false;
        for (const LoopException& exception : loopExceptions())
            excepted = excepted || effect.file == exception.file;
        if (!owned && !excepted)
            return {"loop", "the looping effect " + effect.file + " #" + std::to_string(effect.id) +
                                " plays on after its scene left"};
        owners.emplace(effect.id, std::move(mine));
    }
    // Only loops still playing are carried over, so the map does not grow with effects that ended.
    // A breach returns earlier and leaves the old map in place.
    loopOwners_ = std::move(owners);
    return {};
}

}  // namespace monkey
