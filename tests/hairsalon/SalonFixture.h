#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "hairsalon/HairSalon.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/SpriteBatchNode.h"

// The salon entered from nothing, as the chooser opens it, with what its
// tests keep reaching for.
class SalonFixture : public ChooserFixture {
  protected:
    HairSalon* salon = nullptr;

    void enterSalon() {
        salon = enter<HairSalon>(HairSalon::scene());
        ASSERT_NE(salon, nullptr);
        advanceFrames(1);
    }
    // Entered and settled: the shampoo lifted, the events of the entry gone.
    void enterAndSettle() {
        enterSalon();
        advanceSeconds(0.5);
        kestrel::AudioEngine::shared().clearEvents();
        log().clear();
    }

    ToolPanel& panel() { return salon->panel(); }
    HairStrands& strands() { return salon->strands(); }
    kestrel::Sprite* front(int k) { return strands().front(k); }
    kestrel::Sprite* back(int k) { return strands().back(k); }
    std::vector<kestrel::Sprite*> allStrands() {
        std::vector<kestrel::Sprite*> all;
        strands().forEach([&](const HairStrands::Strand& s) { all.push_back(s.sprite); });
        return all;
    }
    // Every other strand hidden, so that a tool meets only these.
    void onlyThese(const std::vector<kestrel::Sprite*>& keep) {
        for (kestrel::Sprite* s : allStrands()) {
            bool kept = false;
            for (kestrel::Sprite* k : keep) kept = kept || k == s;
            s->setVisible(kept);
        }
    }
    // A point on the strand as it is drawn, at `along` of its drawn length
    // from its root (negative: before the root, towards the picture's end).
    static kestrel::Point pointOn(const kestrel::Sprite* strand, float along) {
        const double r = strand->getRotation() * M_PI / 180.0;
        const float length = strand->getContentSize().height * strand->getScaleY() * along;
        return strand->getPosition() +
               kestrel::Point(float(std::sin(r)) * length, float(std::cos(r)) * length);
    }

    // Chooses a tool or bottle: pages there and taps it when a page change
    // did not select it already.
    void goToPage(int page) {
        while (panel().page() < page) {
            tap(panel().nextButton()->getPosition());
            advanceSeconds(0.4);
        }
        while (panel().page() > page) {
            tap(panel().prevButton()->getPosition());
            advanceSeconds(0.4);
        }
    }
    void chooseTool(SalonTool tool);
    void chooseBottle(int index);

    // A finger put down, moved through the points one frame apart and lifted
    // at the last.
    void drag(const std::vector<kestrel::Point>& points) {
        touchDown(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            advanceFrames(1);
            touchMove(points[i]);
        }
        advanceFrames(1);
        touchUp(points.back());
    }
    // The finger down and moved, not lifted.
    void stroke(const std::vector<kestrel::Point>& points) {
        touchDown(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            advanceFrames(1);
            touchMove(points[i]);
        }
    }

    std::vector<kestrel::Node*> childrenAt(int z) const {
        std::vector<kestrel::Node*> found;
        for (kestrel::Node* child : salon->getChildren())
            if (child->getZOrder() == z) found.push_back(child);
        return found;
    }
    // Effect plays since the last clear, as "file once|loop".
    static std::vector<std::string> plays() {
        std::vector<std::string> out;
        for (const auto& e : audioEvents(kestrel::AudioEngine::Event::Kind::EffectPlay))
            out.push_back(e.file + (e.loop ? " loop" : " once"));
        return out;
    }
    static bool parked(const kestrel::Node* node) {
        return std::fabs(node->getPositionX()) > 2000 || std::fabs(node->getPositionY()) > 2000;
    }
};

inline void SalonFixture::chooseTool(SalonTool tool) {
    static const int pageOf[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 3};
    const int index = static_cast<int>(tool);
    goToPage(pageOf[index]);
    if (panel().activeTool() != tool) {
        tap(panel().tool(index)->getPosition());
        advanceSeconds(0.4);
    }
    ASSERT_EQ(panel().activeTool(), tool);
}

inline void SalonFixture::chooseBottle(int index) {
    goToPage(index < 6 ? 5 : 6);
    if (panel().bottlePart2(index)->numberOfRunningActions() == 0) {
        tap(panel().bottlePart2(index)->getPosition());
        advanceSeconds(0.4);
    }
    ASSERT_EQ(panel().activeTool(), SalonTool::Color);
}
