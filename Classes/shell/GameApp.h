#pragma once

#include "kestrel/Application.h"

// The application object: one per process, made by the first native
// initialisation and never deleted by the game.
class GameApp : public kestrel::Application {
  public:
    GameApp();
    ~GameApp() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    // The language column of the device, from the host's language code
    // (English when the host gives none). The engine's application base
    // knows nothing of our code table or the host's classes, so the game's
    // application carries these two. The language query needs no object, so
    // a lookup made before start-up can ask it too.
    static int getCurrentLanguageID();
    // The host's full-screen ad.
    void ShowFullScreenAd();

    // The application that exists, or nothing.
    static GameApp* getInstance();
};
