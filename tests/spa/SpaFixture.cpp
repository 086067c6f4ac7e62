/*
 * Plays whole treatments through touches alone: each helper takes a tool from its tray spot, moves
 * it where it works and lifts the finger. The page routines turn to their page first, then run
 * their steps in the order the page expects, such as brush, wash and dry. The three smaller
 * helpers don't turn pages, so the caller must already show the right one.
 */
#include "SpaFixture.h"

using namespace kestrel;
using namespace SpaData;

void SpaFixture::brushMaskOn(TrayItem brush, int strokes) {
    take(kTray[brush].position);
    rub(kBrushOverMask, strokes);
    touchUp(kBrushOverMask);
}

void SpaFixture::washMaskOff(TrayItem shower, int frames) {
    take(kTray[shower].position);
    touchMove(kShowerOverMask);
    advanceFrames(frames);
    touchUp(kShowerOverMask);
}

// The wiping loop gives up after 300 frames without failing, so a test that needs a dry face has
// to check the drops itself.
void SpaFixture::dryFace(TrayItem napkin, DropSet set) {
    take(kTray[napkin].position);
    wipeAllDrops(set);
    touchUp(Point(700, 700));
}

void SpaFixture::doGreenPage() {
    showPage(GreenMask);
    brushMaskOn(TrayGreenMask);
    washMaskOff(TrayShower1);
    dryFace(TrayNapkin1, DropsPage1);
}

void SpaFixture::doBluePage() {
    showPage(BlueMask);
    brushMaskOn(TrayBlueMask);
    washMaskOff(TrayShower2);
    dryFace(TrayNapkin2, DropsPage2);
}

void SpaFixture::doBlemishPage() {
    showPage(Blemish);
    take(kTray[TrayPimpleRemover].position);
    // The tool's tip sits up and to the left of the finger, hence a touch 105 right of and 165
    // below each target.
    for (Point p : kPimplePoints) touchMove(Point(p.x + 105, p.y - 165));
    touchUp(Point(700, 700));

    take(kTray[TrayPlucker].position);
    for (const BrowRow& brow : kBrows)
        for (Point p : brow.points) touchMove(Point(p.x + 165, p.y - 165));
    touchUp(Point(700, 700));

    take(kTray[TrayDarkCircleRemover].position);
    // This tool's tip lies on the other side, up and to the right, so the offset in x is negative.
    for (const BrowRow& brow : kBrows) rub(Point(brow.circle.x - 85, brow.circle.y - 140), 80);
    touchUp(Point(700, 700));
}

void SpaFixture::doCucumberPage() {
    showPage(Cucumber);
    take(kTray[TrayCucumberA].position);
    touchMove(Point(kEyeSpots[0].x, kEyeSpots[0].y - 70));
    touchUp(Point(kEyeSpots[0].x, kEyeSpots[0].y - 70));
    take(kTray[TrayCucumberB].position);
    touchMove(Point(kEyeSpots[1].x, kEyeSpots[1].y - 70));
    touchUp(Point(kEyeSpots[1].x, kEyeSpots[1].y - 70));

    take(kTray[TrayShower4].position);
    for (Point spot : kEyeSpots) touchMove(Point(spot.x + 120, spot.y - 120));
    touchUp(Point(700, 700));
    advanceSeconds(0.6);
    dryFace(TrayNapkin4, DropsPage4);
}

void SpaFixture::doSteamPage() {
    showPage(Steam);
    take(kTray[TraySteamer].position);
    rub(kSteamerOverFace, kSteamMoves);
    touchUp(kSteamerOverFace);
    dryFace(TrayNapkin5, DropsPage5);
}
