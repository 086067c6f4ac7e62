/*
 * Compares a finished drag with a sixth of the page width and the page limits.
 */
#include "shell/PageTurn.h"

PageTurn pageTurnFor(int drag, int pageWidth, int page, int pageCount) {
    // Whole-number division: a width of 1024 gives 170, so a drag of -171 turns the page and -170
    // does not.
    const int threshold = pageWidth / 6;
    if (drag < -threshold && page < pageCount) return PageTurn::Next;
    if (drag > threshold && page > 1) return PageTurn::Previous;
    return PageTurn::Stay;
}
