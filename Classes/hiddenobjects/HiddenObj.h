#pragma once

#include "hiddenobjects/HiddenObjLayout.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"
#include "kestrel/Ref.h"

namespace kestrel {
class Animation;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace kestrel

class SettingPanel;

// The hidden-object search, the chooser's page 6: fifteen objects lie about
// the room around the girl, the panel below shows five icons at a time, and
// a tap on an object whose icon is shown finds it. Each visit draws one set
// of ten; after the tenth find the round ends by itself and fades to the
// chooser.
class HiddenObj : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 20;
    static constexpr int kFlyingObjectZ = 12;
    static constexpr int kSignZ = 11;
    static constexpr int kChandelierZ = 10;
    static constexpr int kBurstZ = 10;
    static constexpr int kFinds = hiddenobj::kSetSize;

    static kestrel::Scene* scene();
    static HiddenObj* create();
    bool init() override;

    // Timed steps of the entry.
    void setTouch(float dt);  // touch on
    void delay(float dt);     // back key on and the start voice
    // A glance of both eyes; the hand's action queue brings the next one 5 s
    // later until a touch stops it.
    void RandomExpression(float dt);
    void EyeBlink(float dt);
    // The eyes follow the touch point, or go back to rest.
    void DoEyeRotation();
    void StopEyeRotation();

    // The search.
    void CallForAterTouch();
    void Counting(float dt);
    void fullScreenParticle(float dt);
    void Redirect(float dt);
    void setTouchOff();
    void setTouchOnn();
    void ParticleResume();
    void StopParticles();
    void NormalLips(float dt);
    void RightSoundEnable(float dt);

    void backKeyPressed() override;
    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void touchesCancelled(const kestrel::TouchSet& touches) override;

    // For tests and the runner: objects and icons are 1 to 15.
    SettingPanel* getSettingsOverlay() const { return settingsOverlay_; }
    kestrel::Sprite* getObject(int k) const;
    kestrel::Sprite* getIcon(int k) const;
    bool isFindable(int k) const;
    kestrel::Sprite* getBackground() const { return background_; }
    kestrel::Sprite* getPanel() const { return panel_; }
    kestrel::Sprite* getFlippedPanel() const { return flippedPanel_; }
    kestrel::Layer* getGirl() const { return girl_; }
    kestrel::Sprite* getBackHair() const { return backHair_; }
    kestrel::Sprite* getBody() const { return body_; }
    kestrel::Sprite* getFace() const { return face_; }
    kestrel::Sprite* getFrontHair() const { return frontHair_; }
    kestrel::Sprite* getLips() const { return lips_; }
    kestrel::Sprite* getLeftEyeWhite() const { return leftEyeWhite_; }
    kestrel::Sprite* getRightEyeWhite() const { return rightEyeWhite_; }
    kestrel::Sprite* getLeftEyeBall() const { return leftEyeBall_; }
    kestrel::Sprite* getRightEyeBall() const { return rightEyeBall_; }
    kestrel::Sprite* getEyelid() const { return eyelid_; }
    kestrel::Sprite* getDress() const { return dress_; }
    kestrel::Sprite* getHand() const { return hand_; }
    kestrel::Sprite* getShoes() const { return shoes_; }
    kestrel::Sprite* getWrongSign() const { return wrongSign_; }
    kestrel::Sprite* getRightSign() const { return rightSign_; }
    kestrel::ParticleSystem* getSparkle() const { return sparkle_; }
    kestrel::ParticleSystem* getChandelier() const { return chandelier_; }
    kestrel::ParticleSystem* getBurst() const { return burst_; }
    int getSetDraw() const { return setDraw_; }
    // The set's first object: 1 or 6.
    int getFirstOfSet() const { return first_; }
    int getNextIcon() const { return nextIcon_; }
    int getLastFound() const { return lastFound_; }
    int getFoundCount() const { return foundCount_; }
    kestrel::AudioEngine::EffectId getPraiseId() const { return praiseId_; }
    kestrel::AudioEngine::EffectId getWrongTapSoundId() const { return wrongTapSoundId_; }
    kestrel::Point getTouchPoint() const { return touchPoint_; }
    float getBlinkPeriod() const { return blinkPeriod_; }

  protected:
    HiddenObj() = default;
    ~HiddenObj() override;

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);

    void buildRoom();
    void buildIcons();
    void drawSet();
    void buildObjects();
    bool buildGirl();
    void glanceAgain();
    void recordTouch(const kestrel::TouchSet& touches);
    // The first findable object under the touch point whose icon shows; 0 for none.
    int objectAtTouch() const;
    void find(int k);
    bool isWrongTap() const;
    void wrongTap();
    // The icon that rose into the freed slot stands exactly there before the
    // next find can read its position.
    static void settleIcon(kestrel::Sprite* icon, kestrel::Point slot);
    // The one way out: the first one taken wins.
    void leaveToChooser();

    kestrel::Sprite* objects_[hiddenobj::kObjectCount] = {};
    kestrel::Sprite* icons_[hiddenobj::kObjectCount] = {};
    bool findable_[hiddenobj::kObjectCount] = {};
    kestrel::Sprite* background_ = nullptr;
    kestrel::Sprite* panel_ = nullptr;
    kestrel::Sprite* flippedPanel_ = nullptr;
    kestrel::Layer* girl_ = nullptr;
    kestrel::Sprite* backHair_ = nullptr;
    kestrel::Sprite* body_ = nullptr;
    kestrel::Sprite* face_ = nullptr;
    kestrel::Sprite* frontHair_ = nullptr;
    kestrel::Sprite* lips_ = nullptr;
    kestrel::Sprite* leftEyeWhite_ = nullptr;
    kestrel::Sprite* rightEyeWhite_ = nullptr;
    kestrel::Sprite* leftEyeBall_ = nullptr;
    kestrel::Sprite* rightEyeBall_ = nullptr;
    kestrel::Sprite* eyelid_ = nullptr;
    kestrel::Sprite* dress_ = nullptr;
    kestrel::Sprite* hand_ = nullptr;
    kestrel::Sprite* shoes_ = nullptr;
    kestrel::Sprite* wrongSign_ = nullptr;
    kestrel::Sprite* rightSign_ = nullptr;
    kestrel::ParticleSystem* sparkle_ = nullptr;
    kestrel::ParticleSystem* chandelier_ = nullptr;
    kestrel::ParticleSystem* burst_ = nullptr;
    SettingPanel* settingsOverlay_ = nullptr;
    kestrel::RefPtr<kestrel::Animation> blink_;

    kestrel::Point touchPoint_;
    int setDraw_ = 0;
    int first_ = 1;
    int nextIcon_ = 0;
    int lastFound_ = 0;
    int foundCount_ = 0;
    kestrel::AudioEngine::EffectId wrongTapSoundId_ = 0;
    kestrel::AudioEngine::EffectId praiseId_ = 0;
    float blinkPeriod_ = 0;
    bool leaving_ = false;
};
