#pragma once

#include <vector>

#include "EngineFixture.h"
#include "kestrel/Director.h"
#include "kestrel/Layer.h"
#include "kestrel/Menu.h"
#include "kestrel/MenuItemImage.h"

namespace buttons_test {

const kestrel::Color4 kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// A scene layer with one menu of buttons, as every scene of the game has.
class Buttons : public kestrel::Layer {
  public:
    static Buttons* create() { return kestrel::createAutoreleased<Buttons>(); }
    bool init() override {
        if (!Layer::init()) return false;
        menu = kestrel::Menu::create();
        addChild(menu);
        return true;
    }
    // At a point of the screen (the menu sits at the window centre).
    kestrel::MenuItemImage* button(const char* normal, const char* selected, int tag,
                                   kestrel::Point at) {
        kestrel::MenuItemImage* item = kestrel::MenuItemImage::create(
            normal, selected, this, kestrel::menuSelector(&Buttons::press));
        item->setTag(tag);
        item->setPosition(at.x - 384, at.y - 512);
        menu->addChild(item);
        return item;
    }
    void press(kestrel::Ref* sender) {
        pressed.push_back(static_cast<kestrel::Node*>(sender)->getTag());
    }
    void menuOff(float) { menu->setTouchEnabled(false); }
    void menuOn(float) { menu->setTouchEnabled(true); }

    kestrel::Menu* menu = nullptr;
    std::vector<int> pressed;
};

// Three pictures to show: red.png and blue.png (40 x 40) and wide.png
// (120 x 30, blue).
class ButtonsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writePicture("red.png", 40, 40, kRed);
        writePicture("blue.png", 40, 40, kBlue);
        writePicture("wide.png", 120, 30, kBlue);
    }
    Buttons* runButtons() {
        Buttons* layer = Buttons::create();
        runLayer(layer);
        advanceFrames(1);  // a replacement waits for the scene-change point
        return layer;
    }
    // A finger put down and lifted at a point of the host's view, in pixels.
    static void tapInView(kestrel::Point pixels) {
        kestrel::Director& director = kestrel::Director::shared();
        director.handleTouches(kestrel::TouchPhase::Began, {{0, pixels}});
        director.handleTouches(kestrel::TouchPhase::Ended, {{0, pixels}});
    }
};

}  // namespace buttons_test
