#include <vector>

#include "EngineFixture.h"
#include "kestrel/Canvas.h"
#include "kestrel/Layer.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/Scene.h"
#include "kestrel/ScrollView.h"
#include "kestrel/Sprite.h"

using namespace kestrel;

namespace {

struct Tapper : Ref {
    int taps = 0;
    void tapped(Ref*) { ++taps; }
};

// The game's tap-tolerant menu registers like this: priority 0, no swallowing.
class SharingMenu : public Menu {
  public:
    static SharingMenu* create(MenuItem* item) {
        auto* menu = new SharingMenu();
        menu->initWithItems({item});
        menu->autorelease();
        return menu;
    }

  protected:
    int touchPriority() const override { return 0; }
    bool swallowsTouches() const override { return false; }
};

// A scene layer beneath, to see what reaches standard delegates.
class Counting : public Layer {
  public:
    static Counting* create() {
        auto* layer = new Counting();
        layer->init();
        layer->autorelease();
        return layer;
    }
    int began = 0;
    void touchesBegan(const TouchSet&) override { ++began; }
};

const Color4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// A view of 300 x 400 at (100, 200) onto 1000 units of content: the
// container's y may go from -600 to 0.
class ScrollViewTest : public EngineFixture {
  protected:
    Scene* scene = nullptr;
    Counting* layer = nullptr;
    ScrollView* view = nullptr;
    Tapper tapper;

    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("item.png", 100, 100, kBlue);
        writePicture("strip.png", 300, 1000, kRed);
        scene = Scene::create();
        layer = Counting::create();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        runScene(scene);
        view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 200);
        view->setContentSize(Size(300, 1000));
        layer->addChild(view, 3);
    }

    MenuItem* item() {
        return MenuItemImage::create("item.png", "item.png", &tapper,
                                     menuSelector(&Tapper::tapped));
    }
    // A menu in the container whose one item covers container (100..200,
    // 250..350), that is world (200..300, 450..550) while the offset is 0.
    template <class M>
    M* addMenu(M* menu) {
        menu->setPosition(150, 300);
        view->addChild(menu, 3);
        return menu;
    }
    void drag(std::vector<Point> path) {
        touchDown(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) touchMove(path[i]);
        touchUp(path.back());
    }
    float offsetY() const { return view->getContentOffset().y; }
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhichTakesTheContentSize) {
    Node* container = view->getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), view);
    EXPECT_EQ(container->getContentSize(), Size(300, 1000));
    EXPECT_EQ(view->getContentSize(), Size(300, 1000));
    EXPECT_EQ(view->getViewSize(), Size(300, 400));

    Sprite* child = Sprite::create("item.png");
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), container);
    EXPECT_EQ(container->getChildByTag(77), child);
    EXPECT_EQ(child->getZOrder(), 3);
    view->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);

    // A container of the game's own.
    Node* own = Node::create();
    own->setContentSize(Size(700, 1250));
    ScrollView* other = ScrollView::create(Size(200, 600), own);
    EXPECT_EQ(other->getContainer(), own);
    EXPECT_EQ(other->getContentSize(), Size(700, 1250));
}

TEST_F(ScrollViewTest, ItsBoxIsItsPositionAndViewSizeWhateverItHolds) {
    ScrollView* list = ScrollView::create(Size(700, 650));
    list->setPosition(650, 250);
    list->setContentSize(Size(700, 1770));
    list->setViewSize(Size(200, 600));
    layer->addChild(list);
    EXPECT_EQ(list->boundingBox(), Rect(650, 250, 200, 600));
    list->setVisible(false);
    EXPECT_EQ(list->boundingBox(), Rect(650, 250, 200, 600));
    list->setContentOffset(Point(0, -900));
    EXPECT_EQ(list->boundingBox(), Rect(650, 250, 200, 600));
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerWithinTheLimits) {
    EXPECT_EQ(offsetY(), 0);
    touchDown({250, 300});
    EXPECT_TRUE(view->isDragging());
    touchMove({250, 400});  // up: already at the top limit
    EXPECT_EQ(offsetY(), 0);
    touchMove({250, 150});  // down by 250, out of the view: still following
    EXPECT_EQ(offsetY(), -250);
    touchMove({250, -900});  // far beyond the other end
    EXPECT_EQ(offsetY(), -600);
    touchMove({250, -850});  // coming back moves at once
    EXPECT_EQ(offsetY(), -550);
    touchMove({600, -850});  // sideways does nothing
    EXPECT_EQ(offsetY(), -550);
    EXPECT_EQ(view->getContentOffset().x, 0);
    touchUp({600, -850});
    EXPECT_FALSE(view->isDragging());
    touchMove({600, 500});
    EXPECT_EQ(offsetY(), -550);

    drag({{250, 300}, {250, 2000}});
    EXPECT_EQ(offsetY(), 0);

    // Touches beginning outside the view do not scroll it.
    drag({{50, 300}, {50, -500}});
    drag({{250, 650}, {250, 100}});
    EXPECT_EQ(offsetY(), 0);
    // Its edges are inside.
    drag({{100, 200}, {100, 150}});
    EXPECT_EQ(offsetY(), -50);

    // The drag limits follow the content size; the game's own resets stand.
    view->setContentOffset(Point(0, 0));
    view->setContentSize(Size(300, 300));
    drag({{250, 300}, {250, 100}});
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, ItClaimsAtPriorityZeroWithoutSwallowingAndTheFlagIsIdempotent) {
    ASSERT_EQ(registrationsOf(view).size(), 1u);
    EXPECT_TRUE(registrationsOf(view)[0].targeted);
    EXPECT_EQ(registrationsOf(view)[0].priority, 0);
    EXPECT_FALSE(registrationsOf(view)[0].swallows);

    // The scene's standard layer still hears the touch.
    drag({{250, 300}, {250, 200}});
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(offsetY(), -100);

    view->setTouchEnabled(true);
    EXPECT_EQ(registrationsOf(view).size(), 1u);
    view->setTouchEnabled(false);
    view->setTouchEnabled(false);
    EXPECT_TRUE(registrationsOf(view).empty());
    drag({{250, 300}, {250, 200}});
    EXPECT_EQ(offsetY(), -100);
    view->setTouchEnabled(true);
    EXPECT_EQ(registrationsOf(view).size(), 1u);
    drag({{250, 300}, {250, 200}});
    EXPECT_EQ(offsetY(), -200);

    // Touch switched off in the middle of a drag: the rest of it is ignored,
    // and the next drag starts afresh.
    touchDown({250, 300});
    view->setTouchEnabled(false);
    touchMove({250, 100});
    touchUp({250, 100});
    EXPECT_EQ(offsetY(), -200);
    view->setTouchEnabled(true);
    drag({{250, 300}, {250, 250}});
    EXPECT_EQ(offsetY(), -250);
}

TEST_F(ScrollViewTest, AHiddenViewClaimsNothing) {
    view->setVisible(false);
    drag({{250, 300}, {250, 100}});
    EXPECT_EQ(offsetY(), 0);
    view->setVisible(true);
    layer->setVisible(false);  // a hidden ancestor hides it too
    drag({{250, 300}, {250, 100}});
    EXPECT_EQ(offsetY(), 0);
    layer->setVisible(true);
    drag({{250, 300}, {250, 100}});
    EXPECT_EQ(offsetY(), -200);
}

TEST_F(ScrollViewTest, ASwallowingMenuInsideStillTakesItsTaps) {
    addMenu(Menu::createWithItem(item()));
    tap({250, 500});
    EXPECT_EQ(tapper.taps, 1);
    // The menu swallowed the touch: neither the view nor the scene saw it.
    EXPECT_EQ(layer->began, 0);

    // A drag from elsewhere in the view scrolls, and the item, moved with
    // the container, is tapped where it now is.
    drag({{250, 300}, {250, 200}});
    EXPECT_EQ(offsetY(), -100);
    tap({250, 500});
    EXPECT_EQ(tapper.taps, 1);
    tap({250, 400});
    EXPECT_EQ(tapper.taps, 2);
}

TEST_F(ScrollViewTest, ASharingMenuRegisteredAfterTheViewStillTakesItsTaps) {
    addMenu(SharingMenu::create(item()));
    const auto registrations = touchRegistrations();
    ASSERT_GE(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].delegate, view);  // both at 0: the view first
    EXPECT_EQ(registrations[1].priority, 0);

    tap({250, 500});
    EXPECT_EQ(tapper.taps, 1);
    EXPECT_EQ(offsetY(), 0);

    // Both have the touch: the view scrolls while the finger moves on the item.
    drag({{250, 500}, {250, 450}});
    EXPECT_EQ(offsetY(), -50);
    tap({250, 450});
    EXPECT_EQ(tapper.taps, 3);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewRectangle) {
    // A strip as tall as the content hanging out of the view sideways and
    // below the container, and a blue item near the content's top.
    Sprite* strip = Sprite::create("strip.png");
    strip->setAnchorPoint(Point(0, 0));
    strip->setPosition(150, -100);
    view->addChild(strip);
    Sprite* top = Sprite::create("item.png");
    top->setPosition(200, 900);
    view->addChild(top, 1);

    auto frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 300, 210), kRed);
    EXPECT_EQ(pixelAt(*frame, 399, 590), kRed);
    EXPECT_EQ(pixelAt(*frame, 420, 300), kBlack);   // right of the view
    EXPECT_EQ(pixelAt(*frame, 300, 620), kBlack);   // above it
    EXPECT_EQ(pixelAt(*frame, 300, 190), kBlack);   // below it
    EXPECT_EQ(pixelAt(*frame, 300, 1000), kBlack);  // the blue item is clipped away

    // Scrolled to the other end, the top of the content shows.
    drag({{250, 300}, {250, -300}});
    ASSERT_EQ(offsetY(), -600);
    frame = renderFrame();
    EXPECT_EQ(pixelAt(*frame, 300, 500), kBlue);  // 200 + 900 - 600
    EXPECT_EQ(pixelAt(*frame, 390, 450), kRed);
    EXPECT_EQ(pixelAt(*frame, 300, 210), kRed);
    EXPECT_EQ(pixelAt(*frame, 300, 100), kBlack);  // the strip goes on below the view

    // Siblings drawn after the view are not clipped.
    Sprite* after = Sprite::create("item.png");
    after->setPosition(600, 800);
    layer->addChild(after, 4);
    EXPECT_EQ(pixelAt(*renderFrame(), 600, 800), kBlue);
}

}  // namespace
