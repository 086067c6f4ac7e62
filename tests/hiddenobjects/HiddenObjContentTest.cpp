#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HiddenObjFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"

using namespace kestrel;
using namespace hiddenobj;

namespace {

class HiddenObjContentTest : public HiddenObjFixture {
  protected:
    static void eachSprite(Node* node, const std::function<void(Sprite*)>& visit) {
        if (auto* sprite = dynamic_cast<Sprite*>(node)) visit(sprite);
        for (Node* child : node->getChildren()) eachSprite(child, visit);
    }
    static bool inContent(const std::string& name) {
        return std::filesystem::is_regular_file(std::string(TEST_CONTENT_DIR) + name);
    }
};

// Every picture on the stage through a whole round, the swapped lips and
// blink frames included, is a real picture; the sounds and particles too.
TEST_F(HiddenObjContentTest, EveryPictureSoundAndParticleOfTheRoundIsInTheContent) {
    enterAndSettle(kSecondSet);
    std::vector<std::string> placeholders;
    const auto check = [&] {
        eachSprite(game, [&](Sprite* s) {
            if (s->getTexture() && s->getTexture()->isPlaceholder())
                placeholders.push_back(s->getTexture()->name());
        });
    };
    check();
    for (int n = 0; n < 10; ++n) {
        tapObject(nextToFind());
        advanceSeconds(0.1);
        check();  // smiling
        advanceSeconds(1.2);
    }
    advanceSeconds(1.6);
    check();
    EXPECT_TRUE(placeholders.empty()) << testing::PrintToString(placeholders);

    for (const char* name :
         {"dressup eyeblink1.png", "hidden objt lip smile.png", "hidden objt lip normal.png",
          "hiddenobj.plist", "shineOnChandelier.plist", "PhaseCompleteParticle.plist",
          "time to search the hidden objects.mp3", "object tap sparkle.mp3", "so intelligent .mp3",
          "that's smart .mp3", "wow very clever .mp3", "wrong tap.mp3",
          "wow you found all objects .mp3", "make up sparkle.mp3"})
        EXPECT_TRUE(inContent(name)) << name;
    for (ParticleSystem* p : {game->getSparkle(), game->getChandelier(), game->getBurst()}) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isLoaded()) << p->descriptionFile();
    }
}

// Each voice fits the time the scene gives it.
TEST_F(HiddenObjContentTest, TheVoicesFitTheirTimes) {
    struct Voice {
        const char* file;
        float within;
    };
    const Voice voices[] = {
        {"time to search the hidden objects.mp3", 1.6f},
        {"object tap sparkle.mp3", 1.0f},
        {"so intelligent .mp3", 3.0f},
        {"that's smart .mp3", 3.0f},
        {"wow very clever .mp3", 3.0f},
        {"wrong tap.mp3", 1.0f},
        {"wow you found all objects .mp3", 3.0f},
        {"make up sparkle.mp3", 1.0f},
    };
    for (const Voice& v : voices)
        EXPECT_LE(AudioEngine::shared().soundLength(v.file), v.within) << v.file;
}

// An object can be found where it lies: some part of its box is outside the
// boxes of every lower-numbered object, which would take the tap first.
TEST_F(HiddenObjContentTest, EveryObjectCanBeTappedWhereItLies) {
    enterAndSettle(kFirstSet);
    for (int k = 2; k <= kObjectCount; ++k) {
        const Rect box = game->getObject(k)->boundingBox();
        bool reachable = false;
        for (int gx = 1; gx < 10 && !reachable; ++gx)
            for (int gy = 1; gy < 10 && !reachable; ++gy) {
                const Point p(box.origin.x + box.size.width * gx / 10,
                              box.origin.y + box.size.height * gy / 10);
                bool covered = false;
                for (int j = 1; j < k; ++j)
                    covered = covered || game->getObject(j)->boundingBox().containsPoint(p);
                reachable = !covered;
            }
        EXPECT_TRUE(reachable) << "object " << k;
    }
    // And no two boxes overlap at all with these sizes.
    for (int a = 1; a <= kObjectCount; ++a)
        for (int b = a + 1; b <= kObjectCount; ++b)
            EXPECT_FALSE(
                game->getObject(a)->boundingBox().intersectsRect(game->getObject(b)->boundingBox()))
                << a << " and " << b;
}

// Every icon, at its panel scale, fits in whichever slot it may take: inside
// the panel and clear of the neighbouring slots' icons.
TEST_F(HiddenObjContentTest, TheIconsFitTheirSlots) {
    enterAndSettle(kFirstSet);
    const Rect panel = game->getPanel()->boundingBox();
    const auto widest = [&](int k) {
        return game->getIcon(k)->getContentSize().width * object(k).iconScale;
    };
    float widestIcon = 0;
    for (int k = 1; k <= kObjectCount; ++k) {
        widestIcon = std::max(widestIcon, widest(k));
        const Size size = game->getIcon(k)->getContentSize();
        for (int s = 0; s < kSlotCount; ++s) {
            const float w = size.width * object(k).iconScale;
            const float h = size.height * object(k).iconScale;
            const float y = restY(s, 6);  // the lower first slot is the tighter
            EXPECT_GE(kSlots[s].x - w / 2, panel.origin.x) << k << " in slot " << s;
            EXPECT_LE(kSlots[s].x + w / 2, panel.origin.x + panel.size.width) << k;
            EXPECT_GE(y - h / 2, panel.origin.y) << k;
            EXPECT_LE(y + h / 2, 275.0f) << k << ": an icon stays below the wrong-tap floor";
        }
    }
    for (int s = 0; s + 1 < kSlotCount; ++s)
        EXPECT_LE(widestIcon, kSlots[s + 1].x - kSlots[s].x) << "slots " << s << " and " << s + 1;
}

}  // namespace
