/*
 * Forwards requests of the game to static Java methods, looked up by class path, name and
 * signature just before the call, which is made only if the lookup succeeds. Two helpers cover the
 * two signatures: no argument with an activity returned, which is dropped, and one string with
 * nothing returned. The rescaling makes no Java call: it takes the banner's edge from the user
 * defaults and the size from ScalePixels, animates the running scene and stores the new scale.
 */
#include "shell/demoClass.h"

#include <cmath>
#include <cstdio>

#include "kestrel/Director.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Log.h"
#include "kestrel/ScaleTo.h"
#include "kestrel/Scene.h"
#include "kestrel/UserDefaults.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/LanguageCodes.h"

using namespace kestrel;

namespace {

void callActivity(const char* method) {
    JavaMethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, demoClass::kActivityClass, method,
                                        demoClass::kActivitySignature))
        JavaBridge::callStaticObjectMethod(info);
}

void callWithText(const char* classPath, const char* method, const std::string& text) {
    JavaMethodInfo info;
    if (JavaBridge::getStaticMethodInfo(info, classPath, method, "(Ljava/lang/String;)V"))
        JavaBridge::callStaticVoidMethod(info, text);
}

}  // namespace

void demoClass::ZULPromotion_ShowMoreButton() { callActivity("showMore"); }

void demoClass::ZULPromotion_HideMoreButton() { callActivity("hideMore"); }

void demoClass::ZULPromotion_ShowHomeScreenPopup(bool show) {
    callActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    if (GameApp* app = GameApp::getInstance()) app->ShowFullScreenAd();
}

void demoClass::My_LanguageCodeIs(int languageColumn) {
    // Sixteen bytes are enough for a 32-bit int: at most 11 characters and the terminator.
    char choice[16];
    std::snprintf(choice, sizeof choice, "%d", LanguageCodes::choiceForColumn(languageColumn));
    callWithText(kActivityClass, "call_multilang", choice);
}

void demoClass::Open_Share_Sheet() {
    callWithText(kBridgeClass, "SaveImageAndroidJNI", "Image_Save.png");
}

void demoClass::RequestActivityInstance() { callActivity("getInstance"); }

void demoClass::ScaleMyView_Global() {
    Scene* scene = Director::shared().getRunningScene();
    UserDefaults& defaults = UserDefaults::shared();
    const bool bannerAtBottom = defaults.getBool("Ad_Gravity_Bottom", false);
    float scale;
    if (bannerAtBottom) {
        // Shrink towards the top edge, away from the banner.
        if (scene) scene->setAnchorPoint(Point(0.5f, 1.0f));
        // ScalePixels counts in hundredths: 90 gives 0.9 + 0.01 = 0.91.
        scale = static_cast<float>(static_cast<double>(ScalePixels / 100) + 0.01);
    } else {
        KLOG("Scale :e %f", ScalePixels);
        if (scene) scene->setAnchorPoint(Point(0.5f, 0.0f));
        // For a ScalePixels of zero or more this equals the other branch's value, so only the
        // anchor differs: 90 gives |-0.9 - 0.01| = 0.91.
        scale = static_cast<float>(std::fabs(-static_cast<double>(ScalePixels / 100) - 0.01));
    }
    KLOG("Scale : %f", scale);
    // The host may report a banner before the first scene runs; there is
    // nothing to scale then.
    if (!scene) {
        KLOG("No scene is running; the view is not rescaled");
        return;
    }
    // The anchor is already set here, so a banner that changed edges still moves the pivot when
    // the scale stays the same; nothing is animated or stored then.
    if (scale == scene->getScaleY()) return;
    scene->runAction(ScaleTo::create(0.5f, 1.0f, scale));
    defaults.setFloat("Scale_Ratio", scale);
    defaults.flush();
    KLOG("Scale : %f", defaults.getFloat("Scale_Ratio"));
}
