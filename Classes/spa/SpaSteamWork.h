#pragma once

class Spa_View;

// Page 5's steamer, which steams the face until it is wet, and page 4's
// cucumber slices, laid on the eyes and washed off again by the page's shower.
class SpaSteamWork {
  public:
    static void steam(Spa_View& view);
    static void laySlice(Spa_View& view, int tool);
    static void washSlices(Spa_View& view);
};
