package org.nailstudio.engine;

/**
 * The sound of an older host, for BareHostTest: of the methods the library looks for it has
 * stopMusic only, and a playEffect of another signature (it answers no id). Compiled in place
 * of the full EngineSound into the bare host's classes, which have no EngineText at all.
 */
public final class EngineSound {
    /** Number of stopMusic calls. */
    public static int stopMusicCalls;

    private EngineSound() {}

    public static void stopMusic() {
        ++stopMusicCalls;
    }

    public static void playEffect(String file, boolean loop) {
        throw new IllegalStateException("a method of another signature was called: " + file
                + (loop ? " (loop)" : ""));
    }
}
