#pragma once

// The bridge to the host: each operation calls a named static method of the
// host's Java classes. A method the host lacks is skipped (the engine's bridge
// logs it) and the game goes on as if the call had been made.
class demoClass {
  public:
    static void ZULPromotion_ShowMoreButton();
    static void ZULPromotion_HideMoreButton();
    // "mainScreenTrue" or "mainScreenFalse"; there is no third method.
    static void ZULPromotion_ShowHomeScreenPopup(bool show);
    // Through the application object, which makes the Java call.
    static void ShowFullScreenAd();
    // Reports the language choice number of the column.
    static void My_LanguageCodeIs(int languageColumn);
    // Hands the screenshot just saved in the writable folder to the share sheet.
    static void Open_Share_Sheet();
    // Rescales the scene running now for the banner, by ScalePixels.
    static void ScaleMyView_Global();

    // Asks the host activity for its instance and drops it (the back key of
    // the splash and the title).
    static void RequestActivityInstance();

    static constexpr const char* kActivityClass = "com/quillmoss/velvetine/velvetine";
    static constexpr const char* kActivitySignature = "()Lcom/quillmoss/velvetine/velvetine;";
    static constexpr const char* kEngineActivityClass = "org/kestrel/lib/KestrelActivity";
    static constexpr const char* kBridgeClass = "com/hollowmere/kestrel/jni/AndroidJNI";
};
