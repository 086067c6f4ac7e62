#pragma once

// The paging rule the chooser's carousel and the trays share: a drag of more
// than a sixth of a page turns one page, towards the finger's way and never
// past the first or the last page; anything shorter goes back to the page.
enum class PageTurn { Next, Previous, Stay };

// `drag` is the finger's x at the end minus its x at the start, in whole units.
PageTurn pageTurnFor(int drag, int pageWidth, int page, int pageCount);
