/*
 * Gathers the sprites, layers and particle systems of a spa visit in one struct, so that the work
 * classes reach them through the view. The pointers start null and must be set before a tool pass
 * reads them. Progress is not kept here but in SpaState, though some passes also read a sprite's
 * visibility or opacity as state.
 */
#pragma once

#include "spa/SpaTables.h"

namespace kestrel {
class Layer;
class ParticleSystem;
class Sprite;
}  // namespace kestrel

class ParticleSetup;
class SettingPanel;
class TrayScrollLayer;

// The nodes of one spa visit. The engine owns them once they are added; the
// scene keeps these references for the whole visit.
struct SpaNodes {
    kestrel::Layer* FaceLayer = nullptr;
    TrayScrollLayer* ToolTray = nullptr;
    kestrel::Layer* TrayPages[SpaData::kPageCount] = {};
    ParticleSetup* SparkleBurst = nullptr;
    ParticleSetup* FinaleBurst = nullptr;
    SettingPanel* SettingsOverlay = nullptr;

    // A tool has a sprite here for the tray and one in Held for the hand; its kTools row pairs
    // them.
    kestrel::Sprite* Tray[SpaData::kTrayCount] = {};
    kestrel::Sprite* Held[SpaData::kHeldCount] = {};
    // Brushing, washing and blemish removal test this sprite's box; napkins and wetting test the
    // held sprite itself.
    kestrel::Sprite* HitProbe = nullptr;
    kestrel::ParticleSystem* ShowerSpray = nullptr;

    kestrel::Sprite* Backdrop = nullptr;
    kestrel::Sprite* TrayBoard = nullptr;
    kestrel::Sprite* Body = nullptr;
    kestrel::Sprite* Face = nullptr;
    kestrel::Sprite* Towel = nullptr;
    kestrel::Sprite* EyeWhites = nullptr;
    kestrel::Sprite* LeftEyeball = nullptr;
    kestrel::Sprite* RightEyeball = nullptr;
    kestrel::Sprite* Eyelids = nullptr;
    kestrel::Sprite* LeftBrow = nullptr;
    kestrel::Sprite* RightBrow = nullptr;
    kestrel::Sprite* GreenMask = nullptr;
    kestrel::Sprite* DirtOverlay = nullptr;
    kestrel::Sprite* DotOverlay = nullptr;
    kestrel::Sprite* BlueMask = nullptr;
    kestrel::Sprite* Pimples[SpaData::kPimpleCount] = {};
    // [0] left, [1] right: 7 upper hairs, then 6 lower.
    kestrel::Sprite* BrowHairs[2][SpaData::kHairsPerBrow] = {};
    kestrel::Sprite* DarkCircles[2] = {};
    kestrel::ParticleSystem* PimpleBurst = nullptr;
    kestrel::ParticleSystem* HairFall = nullptr;
    kestrel::ParticleSystem* Steam = nullptr;
    // Indexed by drop set, then drop; a visible drop is one still to be wiped.
    kestrel::Sprite* WaterDrops[SpaData::kDropSetCount][SpaData::kDropsPerSet] = {};
    kestrel::ParticleSystem* ChandelierShine = nullptr;
    kestrel::ParticleSystem* Shine = nullptr;
    // Shares its index with Pimples: popping pimple i sends marker i away.
    kestrel::Sprite* PimpleMarkers[SpaData::kPimpleCount] = {};
    kestrel::Sprite* BrowMarkers[2] = {};
    kestrel::Sprite* CircleMarkers[2] = {};

    // The item is the array index as it stands, so it must be below kTrayCount.
    kestrel::Sprite* tray(SpaData::TrayItem item) const { return Tray[item]; }
    kestrel::Sprite* held(SpaData::HeldItem item) const { return Held[item]; }
};
