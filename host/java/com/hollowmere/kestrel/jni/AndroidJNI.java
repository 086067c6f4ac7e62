package com.hollowmere.kestrel.jni;

import org.kestrel.lib.HostCallLog;

/** The host's bridge class: the share sheet, and the game's native callbacks. */
public class AndroidJNI {
    static final String CLASS_PATH = "com/hollowmere/kestrel/jni/AndroidJNI";

    public static void SaveImageAndroidJNI(String fileName) {
        HostCallLog.record(CLASS_PATH, "SaveImageAndroidJNI", fileName);
    }

    /** The banner's size as a decimal number. */
    public static native void ScaleMyView(String number);

    public static native void saveShareCallback();

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
