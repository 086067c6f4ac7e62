#pragma once

class Spa_View;

// Every frame: the tray pages not shown go back to rest (a half-done mask,
// drops, slices on the eyes), the steps already reached stay; and the finale
// starts in the first frame in which all fourteen steps are done.
class SpaPageReset {
  public:
    static void run(Spa_View& view);
    static bool allStepsDone(const Spa_View& view);
    static void startFinale(Spa_View& view);
};
