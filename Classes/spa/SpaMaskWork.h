#pragma once

class Spa_View;

// Pages 1 and 2: the brush paints its mask on, the shower washes it off and
// wets the face, the napkin wipes the drops; the napkins of pages 4 and 5 dry
// the face after the cucumbers and the steam in the same way.
class SpaMaskWork {
  public:
    // The brush taken: its mask comes in front of the face, cleared when it
    // was partly washed.
    static void takeBrush(Spa_View& view, int tool);
    static void brush(Spa_View& view, int tool);
    static void showerMove(Spa_View& view, int tool);
    // One frame of a page's shower held over the face (page 1 or 2).
    static void wash(Spa_View& view, int page);
    static void napkin(Spa_View& view, int tool);
};
