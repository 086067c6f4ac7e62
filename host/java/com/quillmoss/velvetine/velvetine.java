package com.quillmoss.velvetine;

import org.kestrel.lib.HostCallLog;
import org.kestrel.lib.KestrelActivity;

/** The host activity: cross-promotion, the language report, the activity instance. */
public class velvetine extends KestrelActivity {
    static final String CLASS_PATH = "com/quillmoss/velvetine/velvetine";
    private static final velvetine instance = new velvetine();

    /** Loads the game library, as the activity does when it is created. */
    public static void loadGameLibrary() {
        System.loadLibrary("velvetine");
    }

    public static velvetine showMore() {
        HostCallLog.record(CLASS_PATH, "showMore");
        return instance;
    }

    public static velvetine hideMore() {
        HostCallLog.record(CLASS_PATH, "hideMore");
        return instance;
    }

    public static velvetine mainScreenTrue() {
        HostCallLog.record(CLASS_PATH, "mainScreenTrue");
        return instance;
    }

    public static velvetine mainScreenFalse() {
        HostCallLog.record(CLASS_PATH, "mainScreenFalse");
        return instance;
    }

    public static velvetine getInstance() {
        HostCallLog.record(CLASS_PATH, "getInstance");
        return instance;
    }

    public static void call_multilang(String choice) {
        HostCallLog.record(CLASS_PATH, "call_multilang", choice);
    }
}
