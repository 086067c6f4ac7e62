/*
 * Defines the globals that scenes share and can put them back to their starting values. While the
 * library loads, each variable's address and bytes are copied into one of two lists, kLook or
 * kRest. Resetting copies those bytes back, and the change report compares them with the present
 * ones. The split lets a new look begin without touching game flow, settings or handles.
 */
#include "shell/GameState.h"

#include <cstring>
#include <type_traits>
#include <vector>

int RunningPhase = 1;
int sound_flag = 1;
int LanguageID = 13;
float ScalePixels = 100.0f;
int phase4_hint = 1;
int isOpenMultiLanguage = 0;
bool ValueForButtonTOuch = true;
float ScaleY = 0.9f;
int I5_Height = 0;

int Which_Page = 1;
kestrel::Size s(0, 0);

int hair_value = 0;
int back_hair_value = 100;
int Eyecolor_value = 0;
int Eyeani_value = 0;
int Eyebrow_value = 0;
int Lipstic_value = 1;
int Cheek_value = 0;
bool isCheekOpen = false;
int dressValue = 0;
int NecklaceValue = 0;
int hairBandValue = 0;
int shoesValue = 1;
bool isHairChange[10] = {};
bool isEyebrowChange[10] = {};
bool isEyeaniChange[10] = {};
bool isEyecolorChange[10] = {};
bool isLipstickChange[10] = {};
bool isCheekChange[10] = {};

int makeup_tag = 0;
int DressupTag = 0;
SettingPanel* setting_pane = nullptr;

namespace {

// A shared variable and the bytes it held when the library was loaded: the
// values above are the only list of what a new process starts with.
class Kept {
  public:
    // T is deduced from the reference, so an array is kept whole: for isHairChange it is bool[10],
    // and all ten flags are copied. Copying raw bytes is valid only for trivially copyable types,
    // hence the assertion.
    template <class T>
    Kept(const char* name, T& variable) : name_(name), address_(&variable), initial_(sizeof(T)) {
        static_assert(std::is_trivially_copyable<T>::value, "kept by its bytes");
        std::memcpy(initial_.data(), &variable, sizeof(T));
    }
    void restore() const { std::memcpy(address_, initial_.data(), initial_.size()); }
    // Compares with the starting value, not with the last write: hair_value set to 3 and then back
    // to 0 counts as unchanged.
    bool changed() const { return std::memcmp(address_, initial_.data(), initial_.size()) != 0; }
    const char* name() const { return name_; }

  private:
    const char* name_;
    void* address_;
    std::vector<unsigned char> initial_;
};

// Taken as the library loads, after the variables above have their values.
const std::vector<Kept> kLook = {
    {"hair_value", hair_value},         {"back_hair_value", back_hair_value},
    {"Eyecolor_value", Eyecolor_value}, {"Eyeani_value", Eyeani_value},
    {"Eyebrow_value", Eyebrow_value},   {"Lipstic_value", Lipstic_value},
    {"Cheek_value", Cheek_value},       {"isCheekOpen", isCheekOpen},
    {"dressValue", dressValue},         {"NecklaceValue", NecklaceValue},
    {"hairBandValue", hairBandValue},   {"shoesValue", shoesValue},
};
// A new global must be added to one of the two lists, or it is neither restored nor reported.
// setting_pane is kept as a bare pointer: restoring it makes it null and does not destroy the
// overlay.
const std::vector<Kept> kRest = {
    {"RunningPhase", RunningPhase},
    {"sound_flag", sound_flag},
    {"LanguageID", LanguageID},
    {"ScalePixels", ScalePixels},
    {"phase4_hint", phase4_hint},
    {"isOpenMultiLanguage", isOpenMultiLanguage},
    {"ValueForButtonTOuch", ValueForButtonTOuch},
    {"ScaleY", ScaleY},
    {"I5_Height", I5_Height},
    {"Which_Page", Which_Page},
    {"s", s},
    {"isHairChange", isHairChange},
    {"isEyebrowChange", isEyebrowChange},
    {"isEyeaniChange", isEyeaniChange},
    {"isEyecolorChange", isEyecolorChange},
    {"isLipstickChange", isLipstickChange},
    {"isCheekChange", isCheekChange},
    {"makeup_tag", makeup_tag},
    {"DressupTag", DressupTag},
    {"setting_pane", setting_pane},
};

}  // namespace

// The starting look is not all zeros: back_hair_value returns to 100, Lipstic_value and shoesValue
// to 1.
void resetLook() {
    for (const Kept& kept : kLook) kept.restore();
}

// This also returns phase4_hint to 1, so the next sewing scene shows its instructions again.
void restoreInitialGameState() {
    resetLook();
    for (const Kept& kept : kRest) kept.restore();
}

// Names come in list order, those of the look first; the result is empty when nothing differs.
std::vector<std::string> changedSharedVariables(SharedState part) {
    std::vector<std::string> names;
    for (const Kept& kept : kLook)
        if (kept.changed()) names.push_back(kept.name());
    if (part == SharedState::All)
        for (const Kept& kept : kRest)
            if (kept.changed()) names.push_back(kept.name());
    return names;
}
