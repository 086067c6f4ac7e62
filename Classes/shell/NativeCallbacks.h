#pragma once

// What the host's bridge class calls into: the banner rescale and the share
// and video-ad notices. The exported JNI functions only convert their
// arguments and call these, so tests and the runner can call them directly.
// The host calls them on the engine's main thread, between frames.
class NativeCallbacks {
  public:
    // The banner's size as the host's text; no text at all (a null Java
    // string) is ignored with a log line.
    static void ScaleMyView(const char* text);
    static void saveShareCallback();
    static void isAdColonyAdAvailable();
    static void AdColonyVideoShown();

    // The decimal number at the start of the host's text: leading blanks
    // skipped, an optional sign, 0 when no digit follows. Numbers beyond the
    // int range give the nearest int.
    static int parseScaleNumber(const char* text);
};
