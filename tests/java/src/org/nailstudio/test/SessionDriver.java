package org.nailstudio.test;

/** The test library's natives for a scripted session (tests/java/session_driver.cpp). */
public final class SessionDriver {
    private SessionDriver() {}

    /** A fixed clock of 1/60 s a frame and the random source seeded with {@code seed}, as headless. */
    public static native void useFixedClock(long seed);

    /** The int the game reads for {@code key} from its settings store. */
    public static native int storedInt(String key);

    /** The current screen's name in the game's screen list ("HomeScreen"), or "". */
    public static native String screenName();

    /** True when a layer of the listed class {@code name} can be seen on the current screen. */
    public static native boolean showsLayer(String name);

    /** The texts of the TTF labels shown on the current screen without pixels, one a line. */
    public static native String blankLabels();

    /**
     * Nanoseconds of each of {@code count} round trips of the game's settings store: one int set
     * and a flush, through whatever backend the store has.
     */
    public static native long[] timeFlushes(int count);

    /** The text cache's hits, misses, pictures held and their bytes. */
    public static native long[] textCacheCounts();
}
