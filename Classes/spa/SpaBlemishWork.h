#pragma once

class Spa_View;

// Page 3, which cleans the face for good: the remover pops the nine pimples,
// the plucker pulls the 26 loose brow hairs, the dark-circle remover rubs
// both circles away. Each tool puts itself back when its last blemish goes.
class SpaBlemishWork {
  public:
    static void popPimples(Spa_View& view);
    static void pluckHairs(Spa_View& view);
    static void rubDarkCircles(Spa_View& view);
};
