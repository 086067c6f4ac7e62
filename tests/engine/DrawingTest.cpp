/*
 * Builds small scenes of solid-colour pictures, renders them and compares single pixels with the
 * expected colour, so that draw order, visibility, opacity, frame scaling and off-screen targets
 * are judged by what appears. The fixture writes the pictures, starts a scene and gives helpers to
 * place a sprite and read back a pixel. Positions are chosen so that a pixel lies in one picture
 * or in a known overlap; the 100 by 100 pictures reach 50 to either side of their position, the
 * green one 100. The off-screen tests also save the canvas and load the file again to compare the
 * two.
 */
#include <filesystem>

#include "EngineFixture.h"
#include "kestrel/Image.h"
#include "kestrel/LayerColor.h"
#include "kestrel/Paths.h"
#include "kestrel/RenderTexture.h"
#include "kestrel/Scene.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TransitionScene.h"

using namespace kestrel;

namespace {

const Color4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);

class DrawingTest : public EngineFixture {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The files must exist before a test creates its sprites: a name with no readable picture
        // gives the placeholder instead.
        writePicture("red.png", 100, 100, kRed);
        writePicture("blue.png", 100, 100, kBlue);
        writePicture("green.png", 200, 200, kGreen);
        scene = Scene::create();
        runScene(scene);
    }
    // Positions are in the space of the parent, whose origin is its bottom left corner, or in the
    // scene's when no parent is given.
    Sprite* sprite(const char* file, Point at, Node* parent = nullptr, int z = 0) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }
    // Renders a new frame at each call, so a change to the scene shows in the next reading without
    // advancing the director.
    Color4 screen(int x, int y) { return pixelAt(*renderFrame(), x, y); }
};

}  // namespace

TEST_F(DrawingTest, AReorderedChildIsDrawnLastAmongEqualZ) {
    Sprite* red = sprite("red.png", {100, 100});
    sprite("blue.png", {120, 100});
    // Red covers x 50 to 150 and blue 70 to 170, so 110 lies in both and shows whichever is drawn
    // later.
    EXPECT_EQ(screen(110, 100), kBlue);
    // The z stays 0; asking for the same order still moves the child behind its equals in the
    // list, and so on top.
    scene->reorderChild(red, 0);
    EXPECT_EQ(screen(110, 100), kRed);
}

TEST_F(DrawingTest, NegativeZIsDrawnBehindTheParent) {
    Sprite* face = sprite("green.png", {300, 300});
    sprite("red.png", {100, 100}, face, -1);  // in the face's own space: its centre
    EXPECT_EQ(screen(300, 300), kGreen);
    sprite("blue.png", {100, 100}, face, 1);
    EXPECT_EQ(screen(300, 300), kBlue);
}

TEST_F(DrawingTest, OpacityAndColourDoNotPassToChildren) {
    LayerColor* clear = LayerColor::create(Color4(255, 255, 255, 0));
    scene->addChild(clear);
    Sprite* parent = sprite("green.png", {300, 300}, clear);
    parent->setOpacity(0);
    parent->setColor(Color3(0, 0, 0));
    sprite("red.png", {30, 30}, parent);
    // The green sprite spans 200 to 400, so its child at (30, 30) is centred on (230, 230) and
    // ends at 280. That leaves (390, 390) covered by the parent alone.
    EXPECT_EQ(screen(200 + 30, 200 + 30), kRed);
    EXPECT_EQ(screen(390, 390), Color4(0, 0, 0, 255));  // the parent shows nothing
}

TEST_F(DrawingTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    Sprite* parent = sprite("green.png", {300, 300});
    sprite("red.png", {100, 100}, parent, 1);
    parent->setVisible(false);
    // The child has a z above its parent and the same centre, so black here means that neither was
    // drawn.
    EXPECT_EQ(screen(300, 300), Color4(0, 0, 0, 255));
}

TEST_F(DrawingTest, TheFrameIsInViewPixels) {
    setFrameSize(384, 512);
    LayerColor* quarter = LayerColor::create(kBlue, 384, 512);
    scene->addChild(quarter);
    auto frame = renderFrame();
    ASSERT_EQ(frame->width(), 384);
    EXPECT_EQ(pixelAt(*frame, 10, 10), kBlue);
    // The layer's 384 by 512 units come out at half size, 192 by 256 pixels: (190, 250) is just
    // inside its corner and (194, 258) just outside.
    EXPECT_EQ(pixelAt(*frame, 190, 250), kBlue);
    EXPECT_EQ(pixelAt(*frame, 194, 258), Color4(0, 0, 0, 255));
}

TEST_F(DrawingTest, TheDirectorDrawsWhenAPictureIsWanted) {
    sprite("red.png", {50, 50});
    advanceFrames(1);
    // Advancing a frame draws no picture by itself; the request has to come before the advance
    // that is to fill it.
    EXPECT_EQ(Director::shared().lastFrame(), nullptr);
    Director::shared().requestFrame();
    advanceFrames(1);
    ASSERT_NE(Director::shared().lastFrame(), nullptr);
    EXPECT_EQ(pixelAt(*Director::shared().lastFrame(), 50, 50), kRed);
}

TEST_F(DrawingTest, MissingOrCorruptPicturesShowThePlaceholderWithOneLogLine) {
    writeContentFile("broken.png", "this is no picture");
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        Sprite* a = Sprite::create(name);
        Sprite* b = Sprite::create(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->getTexture()->isPlaceholder());
        EXPECT_EQ(a->getContentSize(), Size(64, 64));
        // The second sprite shares the first one's texture, which goes with the single log line
        // for two creations.
        EXPECT_EQ(b->getTexture(), a->getTexture());
        EXPECT_EQ(log().count(name), 1u);
        scene->addChild(a);
        a->setPosition(400, 400);
        auto frame = renderFrame();
        int magenta = 0;
        // A 64 by 64 placeholder centred on (400, 400) covers 368 to 431 both ways, 4096 pixels in
        // all.
        for (int y = 368; y < 432; ++y)
            for (int x = 368; x < 432; ++x)
                magenta += pixelAt(*frame, x, y) == Color4(255, 0, 255, 255);
        EXPECT_GT(magenta, 1000);  // plainly visible
    }
}

TEST_F(DrawingTest, ASavedPictureReadsBackWithTheSamePixels) {
    std::vector<std::string> written;
    Paths::setFileWrittenListener([&](const std::string& name) { written.push_back(name); });
    RenderTexture* rt = RenderTexture::create(128, 96);
    Sprite* half = sprite("red.png", {40, 40});
    half->setOpacity(128);
    Sprite* hidden = sprite("blue.png", {60, 60});
    hidden->setVisible(false);
    LayerColor* tint = LayerColor::create(Color4(0, 255, 0, 64), 30, 30);
    tint->setPosition(90, 60);
    scene->addChild(tint);
    rt->begin();
    rt->visitNode(scene);
    rt->end();
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    // The listener holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    Paths::setFileWrittenListener(nullptr);
    EXPECT_EQ(written, std::vector<std::string>{"Image_Save.png"});
    Image back;
    ASSERT_TRUE(back.load(writableFolder() + "Image_Save.png")) << back.error();
    // The file is compared with the canvas converted to an image, the same form in which it is
    // loaded back.
    const Image drawn = rt->getCanvas()->toImage();
    ASSERT_EQ(back.width(), 128);
    ASSERT_EQ(back.height(), 96);
    EXPECT_TRUE(back.rgba() == drawn.rgba());
    // Transparent where nothing was drawn, half-covered under the faded sprite.
    EXPECT_EQ(pixelAt(*rt->getCanvas(), 120, 5).a, 0);
    EXPECT_NEAR(pixelAt(*rt->getCanvas(), 40, 40).a, 128, 1);
    // Blue would cover 10 to 110 both ways, while red ends at x 90 and the tint starts at y 60, so
    // blue alone could colour (100, 20).
    EXPECT_EQ(pixelAt(*rt->getCanvas(), 100, 20).a, 0);  // the hidden one is left out
}

TEST_F(DrawingTest, AFailedSaveIsReportedAsAFailure) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    EXPECT_FALSE(rt->saveToFile("no/such/folder/shot.png"));
    EXPECT_TRUE(log().contains("cannot save"));
    EXPECT_FALSE(std::filesystem::exists(writableFolder() + "no/such/folder/shot.png"));
}

TEST_F(DrawingTest, ATransitionDrawsBothScenesBelowItsOwnChildren) {
    sprite("red.png", {50, 50});
    Scene* next = Scene::create();
    Sprite* blue = Sprite::create("blue.png");
    blue->setPosition(50, 50);
    next->addChild(blue);
    TransitionScene* fade = TransitionScene::create(1, next);
    Sprite* cover = Sprite::create("green.png");
    cover->setPosition(300, 300);
    fade->addChild(cover, 2);
    runScene(fade);
    advanceFrames(1);
    EXPECT_EQ(screen(50, 50), kRed);  // the incoming scene waits hidden
    EXPECT_EQ(screen(300, 300), kGreen);
    fade->hideOutShowIn();
    // The swap changes which scene is visible; the cover is a child of the transition itself and
    // stays in place.
    EXPECT_EQ(screen(50, 50), kBlue);
    // Moved here, the cover spans 0 to 200 and lies over the incoming scene's sprite.
    cover->setPosition(100, 100);
    EXPECT_EQ(screen(50, 50), kGreen);
}

TEST_F(DrawingTest, ARenderTextureOfASubtreeKeepsToItAndItsShownChildren) {
    // A sibling outside the subtree, and the subtree placed inside a moved parent.
    sprite("green.png", {100, 100});
    Node* shelf = Node::create();
    shelf->setPosition(20, 10);
    scene->addChild(shelf);
    Node* tray = Node::create();
    tray->setPosition(30, 0);
    shelf->addChild(tray);
    sprite("red.png", {50, 50}, tray);
    Sprite* hidden = sprite("blue.png", {150, 50}, tray);
    hidden->setVisible(false);
    Sprite* underHidden = sprite("red.png", {50, 50}, hidden);
    (void)underHidden;

    RenderTexture* rt = RenderTexture::create(256, 128);
    rt->begin();
    rt->visitNode(tray);
    rt->end();
    const Canvas& drawn = *rt->getCanvas();
    // Where the screen shows it: the parents' offsets count.
    EXPECT_EQ(pixelAt(drawn, 51, 11), kRed);
    // The tray's origin is (20 + 30, 10 + 0) = (50, 10), so its red sprite covers x 50 to 150 and
    // y 10 to 110.
    EXPECT_EQ(pixelAt(drawn, 148, 58), kRed);
    // One pixel left of the red, but inside the green sibling's area.
    EXPECT_EQ(pixelAt(drawn, 49, 11).a, 0);
    EXPECT_EQ(pixelAt(drawn, 120, 130).a, 0);  // the sibling's green is left out
    // Blue and the red inside it would both cover x 150 to 250, so these two points would show
    // either one.
    EXPECT_EQ(pixelAt(drawn, 160, 60).a, 0);   // the hidden child and its own child
    EXPECT_EQ(pixelAt(drawn, 240, 60).a, 0);

    ASSERT_TRUE(rt->saveToFile("Tray.png"));
    Image back;
    ASSERT_TRUE(back.load(writableFolder() + "Tray.png")) << back.error();
    ASSERT_EQ(back.width(), 256);
    ASSERT_EQ(back.height(), 128);
    EXPECT_TRUE(back.rgba() == drawn.toImage().rgba());
    // Row 0 of the file is the top of the picture.
    const std::size_t topLeftOfRed = (std::size_t(127 - 99) * 256 + 51) * 4;
    // The index is that of x 51, y 99: row 127 - 99 = 28 of the file, (28 * 256 + 51) * 4 = 28876.
    // A pixel takes four bytes, red first and alpha last.
    EXPECT_EQ(back.rgba()[topLeftOfRed], 255);
    EXPECT_EQ(back.rgba()[topLeftOfRed + 3], 255);
}
