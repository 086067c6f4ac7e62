package kestrel.probe;

// A host class for the bridge's tests: every method leaves a trace in a
// static field that the test reads back through JNI.
public final class Host {
    public static String lastArgument;
    public static int lastLength;
    public static int lastCodePoints;
    public static int voidCalls;
    public static int objectCalls;
    public static String answer = "fr";
    public static Thread lastThread;

    private Host() {}

    public static void take(String text) {
        lastArgument = text;
        lastLength = text == null ? -1 : text.length();
        lastCodePoints = text == null ? -1 : text.codePointCount(0, text.length());
        lastThread = Thread.currentThread();
    }

    public static void ping() {
        ++voidCalls;
    }

    public static Host getInstance() {
        ++objectCalls;
        return new Host();
    }

    public static String language() {
        return answer;
    }

    public static String nothing() {
        return null;
    }

    public static void fail() {
        throw new IllegalStateException("the host failed");
    }

    public static String failText() {
        throw new IllegalStateException("the host failed to answer");
    }

    public static void reset() {
        lastArgument = null;
        lastLength = 0;
        lastCodePoints = 0;
        voidCalls = 0;
        objectCalls = 0;
        answer = "fr";
        lastThread = null;
    }
}
