/*
 * Ties one sound effect to the life of a timed action. Starting the action plays the file and
 * keeps the effect's id, and stopping it uses that id to end the effect.
 */
#include "shell/SoundAction.h"

#include "kestrel/AudioEngine.h"

using kestrel::AudioEngine;

SoundAction* SoundAction::create(const std::string& file, float duration) {
    return kestrel::createAutoreleased<SoundAction>(file, duration);
}

SoundAction::~SoundAction() = default;

bool SoundAction::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName_ = file;
    return true;
}

void SoundAction::startWithTarget(kestrel::Node* target) {
    ActionInterval::startWithTarget(target);
    // Each start plays the file anew and replaces the id, so stop reaches only the latest effect.
    effectId_ = AudioEngine::shared().playEffect(fileName_, false);
}

void SoundAction::stop() {
    ActionInterval::stop();
    // An effect that has ended by itself is ignored by the audio engine.
    AudioEngine::shared().stopEffect(effectId_);
}

void SoundAction::update(float t) {}

// The copy starts with its own id of 0 and does not share a running effect.
SoundAction* SoundAction::reverse() const { return create(fileName_, duration_); }

SoundAction* SoundAction::clone() const { return create(fileName_, duration_); }

const std::string& SoundAction::getFileName() const { return fileName_; }

unsigned SoundAction::getID() const { return effectId_; }

std::string SoundAction::describe() const { return "SoundAction"; }
