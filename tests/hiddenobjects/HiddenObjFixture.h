#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "hiddenobjects/HiddenObj.h"
#include "hiddenobjects/HiddenObjLayout.h"
#include "kestrel/Random.h"
#include "kestrel/Sprite.h"

// The hidden-object scene entered as the chooser opens it, with the set drawn
// by a scripted draw: 1 to 10 (draw 4) unless a test asks for 6 to 15.
class HiddenObjFixture : public ChooserFixture {
  protected:
    static constexpr uint32_t kFirstSet = 3;   // draw 4
    static constexpr uint32_t kSecondSet = 2;  // draw 3
    HiddenObj* game = nullptr;

    // The draws after the set's come from the scripted list, then the seed.
    void enterWith(uint32_t setDraw, std::deque<uint32_t> more = {0}) {
        more.push_front(setDraw);
        kestrel::Random::script(more);
        game = enter<HiddenObj>(HiddenObj::scene());
        ASSERT_NE(game, nullptr);
    }
    // Entered and past the 2.9 s before touch comes on.
    void enterAndSettle(uint32_t setDraw = kFirstSet) {
        enterWith(setDraw);
        advanceSeconds(3.0);
        clearRecords();
    }
    // A fresh engine and game state for the next case of a table.
    void restart() {
        game = nullptr;
        TearDown();
        SetUp();
    }
    void clearRecords() {
        kestrel::AudioEngine::shared().clearEvents();
        clearHost();
        log().clear();
    }
    kestrel::Point objectAt(int k) const { return game->getObject(k)->getPosition(); }
    // A tap on object k where it lies in the room.
    void tapObject(int k) { tap(roomPoint(k)); }
    static kestrel::Point roomPoint(int k) {
        return kestrel::Point(hiddenobj::object(k).x, hiddenobj::object(k).y);
    }
    // The next n objects of the set in order, each tapped once touch is back.
    void findInOrder(int count) {
        for (int n = 0; n < count; ++n) {
            tapObject(nextToFind());
            advanceSeconds(1.3);
        }
    }
    int nextToFind() const {
        for (int k = game->getFirstOfSet(); k < game->getFirstOfSet() + 10; ++k)
            if (game->isFindable(k) && game->getIcon(k)->isVisible()) return k;
        return 0;
    }
    static int count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
};
