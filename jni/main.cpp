// The native entries the host calls first.
#include <jni.h>

#include "NativeEntry.h"
#include "org_kestrel_lib_KestrelRenderer.h"

extern "C" {

// The returned value tells the virtual machine which JNI version the library expects.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) { return NativeEntry::onLoad(vm); }

// NativeEntry::init reads the size just for the first surface; a later call leaves the frame size
// as it was.
JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeInit(JNIEnv* env,
                                                                       jobject renderer, jint width,
                                                                       jint height) {
    NativeEntry::init(width, height);
}

}  // extern "C"
