package org.kestrel.lib;

/** The engine's activity base; the stand-in owns the full-screen ad. */
public class KestrelActivity {
    static final String CLASS_PATH = "org/kestrel/lib/KestrelActivity";

    public static void showInterstitialAd() {
        HostCallLog.record(CLASS_PATH, "showInterstitialAd");
    }
}
