#pragma once

// Where the room's objects lie and where the panel's icons rest and wait:
// data only, read by the scene and its tests.
namespace hiddenobj {

constexpr int kObjectCount = 15;
constexpr int kSlotCount = 5;
// A visit finds ten objects: 1 to 10 or 6 to 15.
constexpr int kSetSize = 10;

struct Slot {
    float x;
    float restY;     // in the panel
    float waitingY;  // below the screen, for the icons that start there
};

constexpr Slot kSlots[kSlotCount] = {
    {88, 165, -172}, {242, 164, -164}, {409, 163, -163}, {563, 155, -155}, {691, 167, -167},
};
// The first slot sits a little lower for the set that starts at object 6.
constexpr float kFirstSlotRestForSecondSet = 158;

struct RoomObject {
    float x, y;
    float scale;      // in the room
    float iconScale;  // in the panel
};

// Objects 1 to 15; each picture is both the object and its icon.
constexpr RoomObject kObjects[kObjectCount] = {
    {641, 544, 0.8f, 0.7f}, {547, 665, 0.8f, 0.7f}, {665, 946, 0.8f, 0.9f}, {97, 757, 0.8f, 0.9f},
    {99, 410, 0.8f, 0.7f},  {219, 465, 0.8f, 0.7f}, {64, 882, 0.8f, 0.7f},  {735, 507, 0.8f, 0.7f},
    {99, 612, 0.6f, 0.7f},  {727, 912, 0.8f, 0.7f}, {272, 766, 0.8f, 0.8f}, {740, 360, 0.8f, 0.7f},
    {289, 624, 0.8f, 0.7f}, {27, 360, 0.8f, 0.8f},  {713, 655, 0.8f, 0.7f},
};

// Object (and icon) k, 1 to 15.
constexpr const RoomObject& object(int k) { return kObjects[k - 1]; }
// The slot that icon k waits under, 0 to 4.
constexpr int waitingSlotOf(int k) { return (k - 1) % kSlotCount; }
// Where an icon rests in slot s (0 to 4) for the set starting at `first`.
constexpr float restY(int slot, int first) {
    return slot == 0 && first != 1 ? kFirstSlotRestForSecondSet : kSlots[slot].restY;
}

}  // namespace hiddenobj
