package org.kestrel.lib;

/** The engine's utility class; it reports the device language. */
public final class KestrelHelper {
    static final String CLASS_PATH = "org/kestrel/lib/KestrelHelper";
    private static String language = "en";

    private KestrelHelper() {}

    public static String getCurrentLanguage() {
        HostCallLog.record(CLASS_PATH, "getCurrentLanguage");
        return language;
    }

    /** What the device reports from now on (a test's choice; null is allowed). */
    public static void setCurrentLanguage(String code) {
        language = code;
    }
}
