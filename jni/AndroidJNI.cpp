// The native callbacks of the host's bridge class AndroidJNI.
#include <string>

#include "com_hollowmere_kestrel_jni_AndroidJNI.h"
#include "kestrel/JavaBridge.h"
#include "shell/NativeCallbacks.h"

extern "C" {

// The virtual machine looks a native up by its exported name, so package, class and method are all
// part of this symbol.
JNIEXPORT void JNICALL Java_com_hollowmere_kestrel_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                              jstring number) {
    // A null string goes on as a null pointer, which keeps it distinct from an empty text.
    if (!number) return NativeCallbacks::ScaleMyView(nullptr);
    const std::string text = kestrel::JavaBridge::jstringToString(env, number);
    // The pointer belongs to the local string and dies with this call, so a receiver that needs
    // the text later has to copy it.
    NativeCallbacks::ScaleMyView(text.c_str());
}

JNIEXPORT void JNICALL Java_com_hollowmere_kestrel_jni_AndroidJNI_saveShareCallback(JNIEnv*,
                                                                                    jclass) {
    NativeCallbacks::saveShareCallback();
}

// The Java caller gets no value back from this call.
JNIEXPORT void JNICALL Java_com_hollowmere_kestrel_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*,
                                                                                        jclass) {
    NativeCallbacks::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_hollowmere_kestrel_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*,
                                                                                     jclass) {
    NativeCallbacks::AdColonyVideoShown();
}

}  // extern "C"
