#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"

// The game started the way the host starts it: the engine fresh, no graphics
// view yet, the services empty and the host stand-in recording. The shared
// game state is put back to what a new process has.
class ShellFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The host's first (or a later) native initialisation.
    void nativeInit(int width = 768, int height = 1024);
    // The layer of the running scene, as the class it should be; nothing
    // when the scene holds no such layer.
    template <class T>
    T* runningLayer() const;
    // "host ..." and "host-missing ..." lines since the last clear.
    std::vector<std::string> hostLines() const;
    void clearHost() const;
    // Log lines since the last clear, in order.
    std::vector<std::string> logLines() { return log().lines(); }
    // The user-default store as a fresh process reads it from the file.
    void reloadDefaults() const;
};

void restoreInitialGameState();

#include "kestrel/Scene.h"

template <class T>
T* ShellFixture::runningLayer() const {
    kestrel::Scene* scene = runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}
