#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "dressup/DressUp.h"
#include "kestrel/Geometry.h"
#include "kestrel/MenuItemImage.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/ScrollView.h"
#include "shell/MenuTouchDown.h"

// The dress-up scene as the player meets it, with the helpers to reach its
// buttons and thumbnails by touch.
class DressUpFixture : public ChooserFixture {
  protected:
    DressUp* enterDressUp() { return enter<DressUp>(DressUp::scene()); }

    // Entered and played until the bar answers (3 s) and the dress list,
    // opened by itself at 1.3 s, takes taps.
    DressUp* enterAndWaitForTheBar() {
        DressUp* scene = enterDressUp();
        advanceSeconds(3.05);
        return scene;
    }

    static kestrel::Point screenCentreOf(const kestrel::Node* node) {
        const kestrel::Size size = node->getContentSize();
        return node->convertToWorldSpace(kestrel::Point(size.width / 2, size.height / 2));
    }
    void tapNode(const kestrel::Node* node) { tap(screenCentreOf(node)); }

    // A bar button tapped, and the list left to slide in and unlock.
    void openCategory(DressUp* scene, int category) {
        tapNode(scene->getBarButton(category));
        advanceSeconds(1.5);
    }

    static kestrel::MenuItemImage* thumbOf(DressUp* scene, int category, int item) {
        MenuTouchDown* list = scene->getListMenu(category);
        return list ? dynamic_cast<kestrel::MenuItemImage*>(
                          list->getChildByTag(DressUp::kThumbTagBase + item))
                    : nullptr;
    }

    // Drags the open list until the thumbnail shows inside the window, then
    // taps it, as a player would.
    void tapThumb(DressUp* scene, int category, int item) {
        kestrel::MenuItemImage* thumb = thumbOf(scene, category, item);
        ASSERT_NE(thumb, nullptr) << category << " " << item;
        for (int tries = 0; tries < 4; ++tries) {
            const float y = screenCentreOf(thumb).y;
            if (y > 300 && y < 800) break;
            const float by = y < 300 ? 300 - y + 100 : 800 - y - 100;
            const float step = by > 0 ? std::min(by, 450.0f) : std::max(by, -450.0f);
            slide(kestrel::Point(760, 550 - step / 2), kestrel::Point(760, 550 + step / 2));
            advanceFrames(1);
        }
        const float y = screenCentreOf(thumb).y;
        EXPECT_TRUE(y > 300 && y < 800) << "thumbnail " << item << " out of its window at " << y;
        tapNode(thumb);
    }

    // The sparkles of new picks on the scene layer.
    static int sparkles(const DressUp* scene) {
        int found = 0;
        for (const kestrel::Node* child : scene->getChildren()) {
            const auto* system = dynamic_cast<const kestrel::ParticleSystem*>(child);
            if (system && system->descriptionFile() == "Tool_Completion_Particle.plist") ++found;
        }
        return found;
    }

    static int countOf(const std::vector<std::string>& files, const std::string& file) {
        int found = 0;
        for (const std::string& f : files) found += f == file ? 1 : 0;
        return found;
    }
    static std::vector<std::string> effectsSince(std::size_t from) {
        const auto all = effectsPlayed();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())),
                                        all.end());
    }
};

// The name of a parameterised case, from the description in its `what`.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};
