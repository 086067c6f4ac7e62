#pragma once

// What the host's bridge class calls into: the banner rescale and the share
// and video-ad notices. The exported JNI functions only convert their
// arguments and call these, so tests and the runner can call them directly.
class NativeCallbacks {
  public:
    // The decimal number at the start of the host's text: leading blanks
    // skipped, an optional sign, 0 when no digit follows. Numbers beyond the
    // int range give the nearest int.
    static int parseScaleNumber(const char* text);
};
