#pragma once

#include "kestrel/Layer.h"
#include "spa/SpaNodes.h"
#include "spa/SpaState.h"

namespace kestrel {
class Node;
class Scene;
}  // namespace kestrel

class SettingPanel;

// The spa: the chooser's page 1. The girl's face, the five-page tool tray and
// the tools that treat her, step by step, to a finale. The build, the tool
// handling, the tools' work and the page reset live in their own classes;
// this layer holds the nodes and the state and takes the engine's calls.
class Spa_View : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 20;

    static kestrel::Scene* scene();
    static Spa_View* create();
    bool init() override;
    void onExit() override;

    // Page reset and finale, every frame.
    void update(float dt) override;
    // The first finger of a gesture carries the tool; other fingers are
    // ignored until it lifts, so a second tool can never be taken while one
    // is held. A cancelled touch ends like a lifted one, so that nothing
    // stays held, looping or hidden.
    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void touchesCancelled(const kestrel::TouchSet& touches) override;
    void backKeyPressed() override;

    // Scheduled callbacks.
    void start_sound(float dt);
    void EyeBlink(float dt = 0);
    void Sound_Manage(float dt);
    void SCheduleForSHower(float dt);
    void SCheduleForSHowerForBlue(float dt);

    // What the tools share.
    // One blink at once, then blinking every 4 to 6 s on a new interval.
    void blinkRestart();
    // The eyes shut until the next blink.
    void shutEyes();
    // The tool-completion particle over the face.
    void sparkle();
    // A tool sound at most every 0.8 s.
    void toolSound(const char* file);
    void showDrops(SpaData::DropSet set);
    void hideDrops(SpaData::DropSet set);
    bool anyDropShown(SpaData::DropSet set) const;
    // The drops of the page shown, the napkin lit and the wipe count anew.
    void wetFace(SpaData::DropSet set);
    kestrel::Sprite* napkinOf(SpaData::DropSet set) const;
    float blinkInterval() const { return blinkInterval_; }

    SpaNodes& nodes() { return nodes_; }
    const SpaNodes& nodes() const { return nodes_; }
    SpaState& state() { return state_; }
    const SpaState& state() const { return state_; }
    SettingPanel* getSettingsOverlay() const { return nodes_.SettingsOverlay; }

  protected:
    Spa_View() = default;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    // The tracked touch of the set, or nothing; updates TouchPoint.
    kestrel::Touch* trackedTouch(const kestrel::TouchSet& touches);
    void endTouch(const kestrel::TouchSet& touches);

    SpaNodes nodes_;
    SpaState state_;
    float blinkInterval_ = 0;
    bool tracking_ = false;
    int trackedId_ = 0;

    friend class SpaSceneBuild;
};
