/*
 * Checks the queries and the fault helper that other tests use to look inside the engine. Nodes
 * with actions or updates are listed whether or not they are still on the stage, a replaced scene
 * counts as pending until the next tick, and a parent link can be broken from the child's side
 * alone.
 */
#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "kestrel/Node.h"
#include "kestrel/RotateActions.h"
#include "kestrel/Scene.h"
#include "kestrel/testing/Faults.h"
#include "kestrel/testing/Queries.h"

using namespace kestrel;

namespace {

// The body of update is empty because the test needs the node to be registered, not to do
// anything.
class Ticking : public Node {
  public:
    static Ticking* create() { return createAutoreleased<Ticking>(); }
    void update(float) override {}
};

using TestingQueriesTest = EngineFixture;

bool has(const std::vector<const Node*>& nodes, const Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

TEST_F(TestingQueriesTest, EveryNodeWithAnActionOrAnUpdateIsListed) {
    Scene* scene = runScene(Scene::create());
    Node* spinning = Node::create();
    Ticking* ticking = Ticking::create();
    Node* still = Node::create();
    scene->addChild(spinning);
    scene->addChild(ticking);
    scene->addChild(still);
    spinning->runAction(RotateBy::create(10, 360));
    ticking->scheduleUpdate();
    advanceFrames(1);

    EXPECT_EQ(kestrel::testing::actionTargets(), std::vector<const Node*>{spinning});
    EXPECT_EQ(kestrel::testing::updateTargets(), std::vector<const Node*>{ticking});

    // A node taken off the stage but kept keeps them: what a checker looks for.
    spinning->retain();
    // The false leaves the actions running, and the retain before it keeps the node alive without
    // a parent. The action must then be stopped by hand before the release, or the list would not
    // end up empty.
    scene->removeChild(spinning, false);
    EXPECT_TRUE(has(kestrel::testing::actionTargets(), spinning));
    spinning->stopAllActions();
    spinning->release();
    ticking->unscheduleUpdate();
    EXPECT_TRUE(kestrel::testing::actionTargets().empty());
    EXPECT_TRUE(kestrel::testing::updateTargets().empty());
}

TEST_F(TestingQueriesTest, TheSceneWaitingForTheNextTickIsKnown) {
    runScene(Scene::create());
    EXPECT_EQ(kestrel::testing::pendingScene(), nullptr);
    Scene* next = Scene::create();
    Director::shared().replaceScene(next);
    EXPECT_EQ(kestrel::testing::pendingScene(), next);
    advanceFrames(1);
    EXPECT_EQ(kestrel::testing::pendingScene(), nullptr);
    EXPECT_EQ(runningScene(), next);
}

TEST_F(TestingQueriesTest, ABrokenParentLinkIsOnlyOneSided) {
    Scene* scene = runScene(Scene::create());
    Node* child = Node::create();
    Node* stranger = Node::create();
    scene->addChild(child);
    // Changes the child's parent pointer and neither list of children, so the scene still holds a
    // child that names another parent.
    kestrel::testing::breakParentLink(*child, stranger);
    EXPECT_EQ(child->getParent(), stranger);
    EXPECT_EQ(scene->getChildren(), std::vector<Node*>{child});
    EXPECT_TRUE(stranger->getChildren().empty());
    // Mended again, so that the scene can go.
    kestrel::testing::breakParentLink(*child, scene);
}

}  // namespace
