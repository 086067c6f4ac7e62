#include "shell/NativeCallbacks.h"

#include <climits>

#include "kestrel/Log.h"
#include "kestrel/MessageBox.h"
#include "kestrel/UserDefaults.h"
#include "shell/GameState.h"
#include "shell/demoClass.h"

using namespace kestrel;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void storeAdAvailable(bool available) {
    UserDefaults& defaults = UserDefaults::shared();
    defaults.setBool("isAdColonyAdAvailable", available);
    defaults.flush();
}

}  // namespace

int NativeCallbacks::parseScaleNumber(const char* text) {
    if (!text) return 0;
    while (isBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulate as a negative number, whose range is the larger one, and
    // stop growing once past the limit so that long digit runs saturate.
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 - (*text - '0');
        if (value < static_cast<long long>(INT_MIN) - 1)
            value = static_cast<long long>(INT_MIN) - 1;
    }
    if (negative) return value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return -value > INT_MAX ? INT_MAX : static_cast<int>(-value);
}

void NativeCallbacks::ScaleMyView(const char* text) {
    if (!text) {
        KLOG("ScaleMyView: the host sent no text; the view keeps its scale");
        return;
    }
    const int number = parseScaleNumber(text);
    // In double, so that the largest int plus one does not overflow.
    ScalePixels = static_cast<float>(static_cast<double>(number) + 1.0);
    demoClass::ScaleMyView_Global();
    KLOG("%d View Scale", number);
}

void NativeCallbacks::saveShareCallback() { KLOG("Sharing Done"); }

void NativeCallbacks::isAdColonyAdAvailable() {
    MessageBox::show("AdColony ad Available", "AdColony ad Available");
    storeAdAvailable(true);
}

void NativeCallbacks::AdColonyVideoShown() {
    MessageBox::show("AdColony Video Compelte", "AdColony Video Compelte");
    storeAdAvailable(false);
}
