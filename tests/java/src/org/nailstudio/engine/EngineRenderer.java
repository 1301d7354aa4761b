package org.nailstudio.engine;

/** The engine renderer's native methods: surface, frames, input, background and foreground. */
public class EngineRenderer {
    public static native void nativeSetDirectories(String assetRoot, String writableDirectory);

    public static native void nativeSetAssetArchive(String apkPath, String folderInside, String writableDirectory);

    public static native void nativeInit(int width, int height);

    public static native void nativeStepFrame();

    public static native void nativeEnterBackground();

    public static native void nativeEnterForeground();

    /** phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in surface pixels from the top-left. */
    public static native void nativeTouch(int phase, int id, float x, float y);

    public static native void nativeBackKey();
}
