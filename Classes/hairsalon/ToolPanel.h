#pragma once

#include <array>

#include "kestrel/Color.h"
#include "kestrel/Geometry.h"

namespace kestrel {
class Sprite;
}

class HairSalon;

// The tool mode armed on the panel; at most one at a time. The first twelve
// are the tools in panel order, Color is armed by every bottle.
enum class SalonTool {
    None = -1,
    Shampoo,
    Towel,
    Shower,
    HairOil,
    Comb,
    Blower,
    Scissor,
    Trimmer,
    Straight,
    Curl,
    SoftCurl,
    Razor,
    Color,
};

// The panel along the bottom of the salon: four pages of three tools and two
// pages of six colour bottles, the page buttons, the shadows under resting
// items, and the touch end, which is either a tap on the panel or puts the
// tool in the hand away.
class ToolPanel {
  public:
    static constexpr int kToolCount = 12;
    static constexpr int kBottleCount = 12;
    static constexpr int kPageCount = 6;
    static constexpr int kBarZ = 6009;
    static constexpr int kShadowZ = 6009;
    static constexpr int kItemZ = 6010;
    static constexpr int kButtonZ = 6012;

    // Where sprites out of use wait, far outside the screen.
    static constexpr kestrel::Point kShampooHandPark{645564, 564564};
    static constexpr kestrel::Point kTowelPark{64445564, 5645464};
    static constexpr kestrel::Point kShowerHeadPark{4545, 564564};
    static constexpr kestrel::Point kShowerParticlePark{545, 5645464};
    static constexpr kestrel::Point kDryerParticlePark{4545, 564564};
    static constexpr kestrel::Point kOilParticlePark{4545, 564564};
    static constexpr kestrel::Point kHitProbePark{454564, 5454};
    static constexpr kestrel::Point kHintHandPark{4545654, 564654};

    explicit ToolPanel(HairSalon& salon) : salon_(salon) {}

    // The build adds the panel in parts, between the salon's own.
    void addBar();
    void addPageButtons();
    void addToolsAndShadows();
    void addBottles();

    // Every item back at rest, the hint re-armed, every mode cleared.
    void ResetAllFlag();
    // A shadow shows under every visible item at rest.
    void Check_Shadow();
    // Selects a tool as a page change does: no sound.
    void autoSelectTool(int index);
    void autoSelectBottle(int index);

    void touchEnded(kestrel::Point point);
    // A touch the system took away: the tool is put away as at a touch end
    // off the panel, but nothing is chosen.
    void touchCancelled();

    int page() const { return ToolPage; }
    SalonTool activeTool() const { return activeTool_; }
    kestrel::Color3 currentColor() const { return CurrentColor; }
    kestrel::Sprite* tool(int index) const { return Tools[index]; }
    kestrel::Sprite* toolShadow(int index) const { return ToolShadows[index]; }
    kestrel::Sprite* bottlePart1(int index) const { return BottlePart1[index]; }
    kestrel::Sprite* bottlePart2(int index) const { return BottlePart2[index]; }
    kestrel::Sprite* bottleShadow(int index) const { return BottleShadows[index]; }
    kestrel::Sprite* nextButton() const { return NextButton; }
    kestrel::Sprite* prevButton() const { return PrevButton; }
    kestrel::Sprite* bar() const { return Bar; }

    static kestrel::Point toolHome(int index);
    static kestrel::Point bottleHome(int index);
    static kestrel::Color3 bottleColor(int index);
    static const char* toolPicture(int index);

  private:
    void stopStrandActions();
    void putAway();
    // What the tools show in the hand goes off the screen.
    void parkInHand();
    void stepPage(int by);
    void showPage(int page);
    void tapTool(int index);
    void tapBottle(int index);
    void wobble(kestrel::Sprite* item);

    HairSalon& salon_;
    int ToolPage = 1;
    SalonTool activeTool_ = SalonTool::None;
    kestrel::Color3 CurrentColor{0, 0, 0};
    kestrel::Sprite* Bar = nullptr;
    kestrel::Sprite* NextButton = nullptr;
    kestrel::Sprite* PrevButton = nullptr;
    std::array<kestrel::Sprite*, kToolCount> Tools{};
    std::array<kestrel::Sprite*, kToolCount> ToolShadows{};
    std::array<kestrel::Sprite*, kBottleCount> BottlePart2{};
    std::array<kestrel::Sprite*, kBottleCount> BottlePart1{};
    std::array<kestrel::Sprite*, kBottleCount> BottleShadows{};
};
