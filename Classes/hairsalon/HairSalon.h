#pragma once

#include <array>

#include "hairsalon/HairStrands.h"
#include "hairsalon/ToolPanel.h"
#include "hairsalon/ToolWork.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Geometry.h"
#include "kestrel/Layer.h"

namespace kestrel {
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class SpriteBatchNode;
}  // namespace kestrel

class SettingPanel;

// The hair salon, the chooser's page 3: the girl in the chair with her hair
// as 272 strands, the tool panel with twelve tools and twelve colour bottles
// on six pages, and what a tool shows in the hand while it works. Nothing of
// a visit is kept: every visit starts from the default hairdo.
class HairSalon : public kestrel::Layer {
  public:
    static constexpr int kSettingsZ = 10000;
    static constexpr int kFirstBubbleTag = 5000;
    static constexpr int kFirstDropTag = 2000;

    static kestrel::Scene* scene();
    static HairSalon* create();
    bool init() override;
    void onExit() override;

    // Switches the back key on.
    void delay(float dt);
    void backKeyPressed() override;

    void touchesBegan(const kestrel::TouchSet& touches) override;
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;
    void touchesCancelled(const kestrel::TouchSet& touches) override;

    // --- expressions and the hint ---
    void Random_Animation(float dt);
    void EyeAnimation();
    void Happy_Animation();
    void Angry_Animation();
    void Sad_Animation();
    void Normal_Animation();
    void ShowHint(float dt);
    void ParticleOnHint();

    // --- the panel and the hair, by the names the tools use ---
    void ResetAllFlag() { panel_.ResetAllFlag(); }
    void Check_Shadow() { panel_.Check_Shadow(); }
    void SetDefaultHait() { strands_.SetDefaultHait(); }
    void SetPreviousRotation() { strands_.SetPreviousRotation(); }
    void BlowerMethod(kestrel::Point point) { work_.BlowerMethod(point); }

    // Effect sprites end themselves with these from their own actions.
    void RemoveChildSeq(kestrel::Node* node);
    void RemoveChildBubble(kestrel::Node* node);
    void RemoveChildDrop(kestrel::Node* node);
    // Every bubble or drop issued so far that still exists, or only those
    // whose box meets the area, goes.
    void removeBubbles(const kestrel::Rect* area);
    void removeDrops(const kestrel::Rect* area);

    // --- what the tests and the runner look at ---
    SettingPanel* getSettingsOverlay() const { return SettingsOverlay; }
    HairStrands& strands() { return strands_; }
    const HairStrands& strands() const { return strands_; }
    ToolPanel& panel() { return panel_; }
    const ToolPanel& panel() const { return panel_; }
    ToolWork& work() { return work_; }
    bool isHintArmed() const { return HintArmed; }
    bool isToolApplied() const { return ToolApplied; }
    bool isToolSoundReady() const { return ToolSoundReady; }
    int getNextBubbleTag() const { return NextBubbleTag; }
    int getNextDropTag() const { return NextDropTag; }
    kestrel::Sprite* getBackground() const { return Background; }
    kestrel::Sprite* getEyebrow() const { return Eyebrow; }
    kestrel::Sprite* getLips() const { return Lips; }
    kestrel::Sprite* getEyelidLeft() const { return EyelidLeft; }
    kestrel::Sprite* getEyelidRight() const { return EyelidRight; }
    kestrel::Sprite* getHintHand() const { return HintHand; }
    kestrel::Sprite* getHitProbe() const { return HitProbe; }
    kestrel::Sprite* getShampooHand() const { return ShampooHand; }
    kestrel::Sprite* getTowelOnFace() const { return TowelOnFace; }
    kestrel::Sprite* getShowerHead() const { return ShowerHead; }
    kestrel::ParticleSystem* getShowerParticle() const { return ShowerParticle; }
    kestrel::ParticleSystem* getDryerParticle() const { return DryerParticle; }
    kestrel::ParticleSystem* getOilParticle() const { return OilParticle; }
    kestrel::SpriteBatchNode* getBubbleBatch() const { return BubbleBatch; }
    kestrel::SpriteBatchNode* getDropBatch() const { return DropBatch; }

  protected:
    HairSalon();

  private:
    template <class T, class... Args>
    friend T* kestrel::createAutoreleased(Args&&... args);
    friend class ToolPanel;
    friend class ToolWork;

    void addFace();
    void addHandsAndParticles();
    void showExpression(const char* eyebrow, const char* lips);
    // The face for a second, then the normal one.
    void showBriefly(const char* eyebrow, const char* lips);
    // Every effect stops, the tool's loop among them.
    void stopAllEffects();
    kestrel::Point touchPoint(const kestrel::TouchSet& touches) const;

    HairStrands strands_;
    ToolPanel panel_;
    ToolWork work_;

    SettingPanel* SettingsOverlay = nullptr;
    kestrel::Sprite* Background = nullptr;
    kestrel::Sprite* EyeWhite = nullptr;
    kestrel::Sprite* EyeballLeft = nullptr;
    kestrel::Sprite* EyeballRight = nullptr;
    kestrel::Sprite* CharacterBody = nullptr;
    kestrel::Sprite* Face = nullptr;
    kestrel::Sprite* Eyebrow = nullptr;
    kestrel::Sprite* Lips = nullptr;
    kestrel::Sprite* EyelidLeft = nullptr;
    kestrel::Sprite* EyelidRight = nullptr;
    kestrel::SpriteBatchNode* DropBatch = nullptr;
    kestrel::SpriteBatchNode* BubbleBatch = nullptr;
    kestrel::Sprite* HintHand = nullptr;
    kestrel::Sprite* HitProbe = nullptr;
    kestrel::Sprite* ShampooHand = nullptr;
    kestrel::Sprite* TowelOnFace = nullptr;
    kestrel::Sprite* ShowerHead = nullptr;
    kestrel::ParticleSystem* ShowerParticle = nullptr;
    kestrel::ParticleSystem* DryerParticle = nullptr;
    kestrel::ParticleSystem* OilParticle = nullptr;

    int NextBubbleTag = kFirstBubbleTag;
    int NextDropTag = kFirstDropTag;
    bool HintArmed = true;
    bool ToolSoundReady = true;
    bool ToolApplied = false;
    kestrel::AudioEngine::EffectId toolSound_ = 0;
};
