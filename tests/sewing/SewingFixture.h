#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/Director.h"
#include "kestrel/ProgressTimer.h"
#include "kestrel/Random.h"
#include "kestrel/SkeletonAnimation.h"
#include "kestrel/Sprite.h"
#include "sewing/sewingView.h"

// The sewing scene as the player meets it. Times are seconds on the scene's
// own clock, counted from its entry.
class SewingFixture : public ChooserFixture {
  protected:
    sewingView* view = nullptr;
    double enteredAt = 0;

    static constexpr kestrel::Point kSewButton{65, 177};
    static constexpr kestrel::Point kHintClose{718, 971};
    static constexpr kestrel::Point kReplay{388, 389};
    static constexpr kestrel::Point kAway{600, 700};  // nothing there to touch
    // The game starts this long after entry without the popup, and the
    // teacher's first cycle 1 s after that.
    static constexpr double kStart = 0.2;
    static constexpr double kFirstCycle = kStart + 1;

    // With the instruction popup as a visit from the chooser has it, or
    // without as a replay has it. The first draws come from `draws`.
    void enterSewing(bool withHint = false, std::deque<uint32_t> draws = {}) {
        phase4_hint = withHint ? 1 : 2;
        if (!draws.empty()) kestrel::Random::script(draws);
        view = enter<sewingView>(sewingView::scene());
        ASSERT_NE(view, nullptr);
        enteredAt = kestrel::Director::shared().getTotalTime();
    }
    double now() const { return kestrel::Director::shared().getTotalTime() - enteredAt; }
    // Frames until the scene's clock has reached t.
    void runTo(double t) {
        while (now() + 1e-9 < t) advanceFrames(1);
    }
    const sewingView::Workshop& w() const { return view->workshop(); }

    // Frames until the condition holds (at most `limit` seconds); the time then.
    double when(const std::function<bool()>& condition, double limit = 70) {
        const double until = now() + limit;
        while (!condition() && now() < until) advanceFrames(1);
        return now();
    }

    void press() { touchDown(kSewButton); }
    void release() { touchUp(kSewButton); }

    std::vector<std::string> effectsSinceClear() { return effectsPlayed(); }
    static int count(const std::vector<std::string>& list, const std::string& item) {
        return int(std::count(list.begin(), list.end(), item));
    }
    static std::vector<std::string> queueOf(const kestrel::SkeletonAnimation* figure) {
        std::vector<std::string> names{figure->currentAnimationName(0)};
        for (const auto& queued : figure->queuedAnimations(0)) names.push_back(queued.name);
        return names;
    }
    bool scheduled(kestrel::TimerSelector selector) const { return view->isScheduled(selector); }
};
