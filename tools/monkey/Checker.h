#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {
class Node;
class Scene;
}  // namespace kestrel

namespace monkey {

// What must hold after every frame, whatever the player did:
// - the running scene is one of the game's (or a transition between two);
// - the scene graph is sound: every child's parent is its parent, no node
//   hangs under two parents or twice under one;
// - no timer, per-frame update, action, touch or back-key registration
//   belongs to a node that is not on the stage;
// - every looping effect belongs to a scene on the stage (loopOwners()),
//   but for the loops listed in loopExceptions().
class Checker {
  public:
    struct Breach {
        std::string rule;  // empty: everything holds
        std::string detail;
        explicit operator bool() const { return !rule.empty(); }
        std::string text() const { return rule + ": " + detail; }
    };
    // A check of the caller's: the detail of what is wrong, empty when it holds.
    using Rule = std::function<std::string()>;

    struct LoopException {
        const char* file;
        const char* reason;
    };
    static const std::vector<LoopException>& loopExceptions();
    // The scene class whose code plays each looping effect of the game. A
    // loop not listed belongs to the scenes on the stage when it was first
    // seen, which during a transition are both.
    struct LoopOwner {
        const char* file;
        const char* layerClass;
    };
    static const std::vector<LoopOwner>& loopOwners();

    // A new session begins: loops and scenes seen so far are forgotten.
    void reset();
    // Every check on the game as it stands; the first breach found.
    Breach check();
    void addRule(std::string name, Rule rule);

    // The classes of every scene that came on the stage since reset().
    const std::set<std::string>& scenesEntered() const { return entered_; }

  private:
    Breach checkScenes();
    Breach checkGraph();
    Breach checkOwners();
    Breach checkLoops();
    void trackScenes();

    bool onStage(const kestrel::Node* node) const;

    // More nodes than any scene of the game has: the walk stops there.
    static constexpr std::size_t kMaxNodes = 1000000;
    // Every node on the stage, in address order.
    std::vector<const kestrel::Node*> stage_;
    std::set<std::string> entered_;
    // Scenes on the stage by a number of their own (an address may be
    // reused by a later scene), and the numbers of the scenes that were on
    // the stage when each playing loop was first seen.
    struct KnownScene {
        uint64_t serial = 0;
        std::string layerClass;
        bool entered = false;  // has been on the stage, not only waiting
    };
    std::map<const kestrel::Scene*, KnownScene> scenes_;
    std::set<uint64_t> previousSerials_;
    uint64_t nextSerial_ = 1;
    std::map<unsigned, std::set<uint64_t>> loopOwners_;
    std::vector<std::pair<std::string, Rule>> rules_;
};

}  // namespace monkey
