package org.nailstudio.test;

/**
 * Natives of the test library only: make the game perform one host operation by name, draw
 * labels through the installed text rasterizer, call the installed audio engine and the shared
 * settings store, and capture the library's log.
 */
public final class HostCallDriver {
    private HostCallDriver() {}

    /** Performs {@code operation}; returns "Called", "Missing", "Refused" or "Unknown". */
    public static native String play(String operation);

    /**
     * Draws the label (centred, no box) {@code count} times through the installed rasterizer,
     * bypassing the text cache, all in this one native call; the nanoseconds of each draw.
     */
    public static native long[] drawLabels(String text, String font, float size, int count);

    /**
     * One label through the installed rasterizer: {box width as float bits, box height as float
     * bits, image width, image height, then each straight-alpha pixel as 0xRRGGBBAA}.
     */
    public static native int[] rasterize(String text, String font, float size, float boxWidth,
            float boxHeight, int alignment);

    /**
     * Calls {@code operation} ("playMusic", "stopMusic", "setMusicVolume", "musicVolume",
     * "preloadEffect", "playEffect", "stopEffect", "stopAllEffects", "setEffectsVolume",
     * "effectsVolume") on the installed audio engine with the arguments it takes, {@code times}
     * times in this one native call; what the last one answers (a volume, an effect id), else 0.
     */
    public static native double sound(String operation, String file, float volume, int id,
            boolean loop, int times);

    /**
     * Performs {@code operation} on the shared settings store: "getBool", "getInt", "getFloat",
     * "storedType" (answers "bool", "int", "float", "other" or "none") with {@code key};
     * "setBool", "setInt", "setFloat" with {@code key} and the text of {@code value} (answers
     * "true" when the store took it); "flush"; "backend" (answers "host" or "file").
     */
    public static native String setting(String operation, String key, String value);

    /** Keeps every log line of the library from now on (they still go to standard error). */
    public static native void captureLog();

    /** The lines kept since the last take, "W [tag] text", oldest first. */
    public static native String[] takeLogLines();
}
