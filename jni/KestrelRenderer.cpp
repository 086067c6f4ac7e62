// The rest of the renderer's natives: frames, touches, the back key, pause
// and resume, all on the host's rendering thread.
#include <vector>

#include "NativeEntry.h"
#include "org_kestrel_lib_KestrelRenderer.h"

using kestrel::Director;
using kestrel::TouchPhase;

namespace {

// Begins and ends arrive one touch at a time, moves and cancels as arrays. Wrapping the single
// touch gives all four the same list to pass to NativeEntry::touches.
std::vector<Director::TouchPoint> onePoint(jint id, jfloat x, jfloat y) {
    return {{static_cast<int>(id), kestrel::Point(x, y)}};
}

// The host's arrays of ids and coordinates; the shortest one decides how
// many points there are, so uneven arrays from the host read nothing past
// their end.
std::vector<Director::TouchPoint> points(JNIEnv* env, jintArray ids, jfloatArray xs,
                                         jfloatArray ys) {
    std::vector<Director::TouchPoint> out;
    // JNI array calls need a real array, so a null one gives an empty list. The callers still pass
    // that empty list on.
    if (!env || !ids || !xs || !ys) return out;
    // With 3 ids, 2 x values and 3 y values the count drops from 3 to 2, and the third id is left
    // out.
    jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) < count) count = env->GetArrayLength(xs);
    if (env->GetArrayLength(ys) < count) count = env->GetArrayLength(ys);
    if (count <= 0) return out;
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    // All three buffers hold exactly count elements, which is what the region calls below write.
    std::vector<jfloat> xValues(idValues.size()), yValues(idValues.size());
    // The region calls copy into our own buffers, so there is nothing to release afterwards. As
    // count is within each array's length, they raise no index exception in Java.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    for (std::size_t i = 0; i < idValues.size(); ++i)
        out.push_back({static_cast<int>(idValues[i]), kestrel::Point(xValues[i], yValues[i])});
    return out;
}

}  // namespace

extern "C" {

// The Java VM finds this function by its name, which spells out the package, class and method.
// Renaming either side alone breaks the link, and this holds for each native below. The jclass
// parameter means the Java method is static.
JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeRender(JNIEnv*, jclass) {
    NativeEntry::render();
}

JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    NativeEntry::touches(TouchPhase::Began, onePoint(id, x, y));
}

// The end carries its own position, which need not match the last move.
JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    NativeEntry::touches(TouchPhase::Ended, onePoint(id, x, y));
}

// All moved touches of one host event go on in a single call, in the order of the arrays.
JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                              jintArray ids,
                                                                              jfloatArray xs,
                                                                              jfloatArray ys) {
    NativeEntry::touches(TouchPhase::Moved, points(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                jintArray ids,
                                                                                jfloatArray xs,
                                                                                jfloatArray ys) {
    // Cancelled touches are cut to the shortest array too, so an id without both coordinates is
    // not reported as cancelled.
    NativeEntry::touches(TouchPhase::Cancelled, points(env, ids, xs, ys));
}

// Returns nothing, so the host does not learn from this call whether the key was used.
JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeBackKey(JNIEnv*, jclass) {
    NativeEntry::backKey();
}

JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeOnPause(JNIEnv*, jclass) {
    NativeEntry::pause();
}

JNIEXPORT void JNICALL Java_org_kestrel_lib_KestrelRenderer_nativeOnResume(JNIEnv*, jclass) {
    NativeEntry::resume();
}

}  // extern "C"
