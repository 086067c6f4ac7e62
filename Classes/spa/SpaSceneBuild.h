#pragma once

class Spa_View;

// The spa's screen, built once when the scene layer is initialised: every
// node in the order it is drawn, the blinking, the drops' and markers'
// endless animations, the opening voice's timer and the per-frame update.
class SpaSceneBuild {
  public:
    // Also starts a new look. False when a part the scene cannot do without
    // (the tray, the overlay, the particle layers) could not be made.
    static bool build(Spa_View& view);
};
