#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ScrollView.h"
#include "kestrel/Sprite.h"
#include "makeup/MakeUp_View.h"
#include "shell/MenuTouchDown.h"
#include "shell/TrayScrollLayer.h"

// The studio as the player meets it, with the steps a player takes: swiping
// the category bar, tapping icons and tapping tray items where they show.
class MakeUpFixture : public ChooserFixture {
  protected:
    MakeUp_View* studio = nullptr;

    void enterStudio() {
        studio = enter<MakeUp_View>(MakeUp_View::scene());
        ASSERT_NE(studio, nullptr);
    }
    // Entered and past the start-up timeline: icons, eyes and the hair tray answer.
    void enterReady() {
        enterStudio();
        advanceSeconds(4.1);
        kestrel::AudioEngine::shared().clearEvents();
        log().clear();
    }

    // Where a node's centre shows on the screen.
    static kestrel::Point onScreen(const kestrel::Node* node) {
        const kestrel::Size size = node->getContentSize();
        return node->convertToWorldSpace(kestrel::Point(size.width / 2, size.height / 2));
    }

    // Swipes along the bottom of the bar, below the icons, until the page shows.
    void showPage(int page) {
        TrayScrollLayer* bar = studio->getCategoryBar();
        // The bar ignores the first drag after entry.
        if (!bar->isDragEnabled()) tap(kestrel::Point(384, 30));
        for (int i = 0; i < 4 && bar->getCurrentPage() != page; ++i) {
            if (bar->getCurrentPage() < page)
                slide(kestrel::Point(700, 30), kestrel::Point(300, 30));
            else
                slide(kestrel::Point(300, 30), kestrel::Point(700, 30));
            advanceSeconds(0.4);
        }
        ASSERT_EQ(Which_Page, page);
    }
    // The icon where it shows on its page.
    void tapIcon(int category) {
        showPage((category + 1) / 2);
        tap(onScreen(studio->getCategoryIcon(category)));
    }
    // Opens the tray by its icon and waits until its items answer.
    void openTray(int category) {
        tapIcon(category);
        advanceSeconds(1.5);
    }
    // Scrolls the open tray until the item shows in its window, then taps it.
    void tapItem(int category, int item) {
        kestrel::MenuItemImage* thumb = studio->getThumb(category, item);
        ASSERT_NE(thumb, nullptr);
        const float y = onScreen(thumb).y;
        if (y < 300 || y > 800) {
            slide(kestrel::Point(710, 550), kestrel::Point(710, 550 + (550 - y)));
            advanceFrames(1);
        }
        const kestrel::Point at = onScreen(thumb);
        ASSERT_GT(at.y, 250);
        ASSERT_LT(at.y, 850);
        tap(at);
    }
    // Every effect of that file played since the last clear.
    static int played(const std::string& file) {
        int n = 0;
        for (const std::string& f : effectsPlayed()) n += f == file;
        return n;
    }
};
