#pragma once

class Spa_View;

// The cycle of every tool: taken from the tray at touch began, dragged with
// its work on every move, put back at the touch end. The voice prompts play
// once per visit; the tools' own work is in the work classes.
class SpaToolHandler {
  public:
    static void pickUp(Spa_View& view);
    static void drag(Spa_View& view);
    static void putBack(Spa_View& view);

    // The tool whose tray sprite lies under the touch on the page shown and
    // may be taken now; 0 for none.
    static int toolUnderTouch(const Spa_View& view);
};
