package org.kestrel.lib;

/**
 * The renderer side of the engine: the host calls these from its rendering
 * thread. Touch points are view pixels with the origin top left.
 */
public class KestrelRenderer {
    /** A fresh drawing surface: the first call starts the game, later ones restore graphics. */
    public void onSurfaceCreated(int width, int height) {
        nativeInit(width, height);
    }

    /** One frame of the engine's loop. */
    public void onDrawFrame() {
        nativeRender();
    }

    public void handleActionDown(int id, float x, float y) {
        nativeTouchesBegin(id, x, y);
    }

    public void handleActionUp(int id, float x, float y) {
        nativeTouchesEnd(id, x, y);
    }

    public void handleActionMove(int[] ids, float[] xs, float[] ys) {
        nativeTouchesMove(ids, xs, ys);
    }

    public void handleActionCancel(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancel(ids, xs, ys);
    }

    public void handleBackKey() {
        nativeBackKey();
    }

    public void handleOnPause() {
        nativeOnPause();
    }

    public void handleOnResume() {
        nativeOnResume();
    }

    private native void nativeInit(int width, int height);

    private static native void nativeRender();

    private static native void nativeTouchesBegin(int id, float x, float y);

    private static native void nativeTouchesEnd(int id, float x, float y);

    private static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    private static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    private static native void nativeBackKey();

    private static native void nativeOnPause();

    private static native void nativeOnResume();
}
