package org.nailstudio.engine;

/**
 * The preferences of an older host, for BareHostTest: it lacks getFloat, putFloat and apply (it
 * has a commit instead), so the library keeps its settings in its own file and calls none of
 * these. Compiled in place of the full EnginePreferences into the bare host's classes.
 */
public final class EnginePreferences {
    /** Number of calls of any method here. */
    public static int calls;

    private EnginePreferences() {}

    public static boolean getBoolean(String key, boolean defValue) {
        ++calls;
        return defValue;
    }

    public static int getInt(String key, int defValue) {
        ++calls;
        return defValue;
    }

    public static boolean contains(String key) {
        ++calls;
        return false;
    }

    public static void putBoolean(String key, boolean value) {
        ++calls;
    }

    public static void putInt(String key, int value) {
        ++calls;
    }

    public static boolean commit() {
        ++calls;
        return true;
    }
}
