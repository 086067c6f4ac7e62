#pragma once

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/ParticleSystem.h"
#include "kestrel/Sprite.h"
#include "shell/GameState.h"
#include "shell/ParticleSetup.h"
#include "spa/SpaTables.h"
#include "spa/Spa_View.h"

// Touch points that put each tool's working part where it works.
constexpr kestrel::Point kBrushOverMask{270, 480};
constexpr kestrel::Point kShowerOverMask{500, 500};
constexpr kestrel::Point kSteamerOverFace{384, 500};

// A spa visit as the player has it: entered from the chooser's page, the
// tray slid in, the sound and log records cleared.
class SpaFixture : public ChooserFixture {
  protected:
    Spa_View* spa = nullptr;

    void enterSpa() {
        RunningPhase = 1;
        spa = enter<Spa_View>(Spa_View::scene());
        ASSERT_NE(spa, nullptr);
        advanceSeconds(1.6);
        clearRecords();
    }
    void clearRecords() {
        kestrel::AudioEngine::shared().clearEvents();
        log().clear();
        clearHost();
    }

    SpaNodes& n() { return spa->nodes(); }
    SpaState& st() { return spa->state(); }
    kestrel::Sprite* tray(SpaData::TrayItem item) { return n().tray(item); }
    kestrel::Sprite* held(SpaData::HeldItem item) { return n().held(item); }

    // A swipe along the bottom of the tray, under every tool, one page at a time.
    void showPage(int page) {
        while (Which_Page < page) {
            slide(kestrel::Point(700, 40), kestrel::Point(100, 40));
            advanceSeconds(0.4);
        }
        while (Which_Page > page) {
            slide(kestrel::Point(100, 40), kestrel::Point(700, 40));
            advanceSeconds(0.4);
        }
    }

    // Takes the tool lying at `at` on the page shown and keeps it in hand.
    void take(kestrel::Point at) { touchDown(at); }
    // Moves the tool in hand back and forth around `at`, `times` moves.
    void rub(kestrel::Point at, int times) {
        for (int i = 0; i < times; ++i) touchMove(kestrel::Point(at.x + float(i % 2), at.y));
    }

    int dropsShown(SpaData::DropSet set) {
        int shown = 0;
        for (kestrel::Sprite* drop : n().WaterDrops[set]) shown += drop->isVisible();
        return shown;
    }
    // The napkin in hand goes over every drop that shows, frame after frame,
    // until none is left (a drop between two slides has no size and cannot
    // be met).
    void wipeAllDrops(SpaData::DropSet set) {
        for (int frame = 0; frame < 300 && dropsShown(set) > 0; ++frame) {
            for (kestrel::Sprite* drop : n().WaterDrops[set])
                if (drop->isVisible()) touchMove(drop->getPosition());
            advanceFrames(1);
        }
    }

    int effectCount(const std::string& file) {
        int count = 0;
        for (const std::string& played : effectsPlayed()) count += played == file;
        return count;
    }
    int logCount(const std::string& line) {
        int count = 0;
        for (const std::string& l : logLines()) count += l == line;
        return count;
    }
    static bool isPlaying(unsigned id) {
        return kestrel::AudioEngine::shared().isEffectPlaying(id);
    }
    // Loops still playing of that file.
    static int loopsPlaying(const std::string& file) {
        int count = 0;
        for (const auto& effect : kestrel::AudioEngine::shared().playingEffects())
            count += effect.file == file && effect.loop;
        return count;
    }
    // Sparkles shown so far (each stays on its layer); let 0.2 s pass first.
    int sparkles() { return int(n().SparkleBurst->getChildrenCount()); }
    int finaleBursts() { return int(n().FinaleBurst->getChildrenCount()); }

    // Whole treatments, as a player does them.
    void brushMaskOn(SpaData::TrayItem brush, int strokes = SpaData::kFullStrokes);
    void washMaskOff(SpaData::TrayItem shower, int frames = 256);
    void dryFace(SpaData::TrayItem napkin, SpaData::DropSet set);
    void doGreenPage();
    void doBluePage();
    void doBlemishPage();
    void doCucumberPage();
    void doSteamPage();
};
