package org.nailstudio.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's sound, as the tests see it: every call recorded in order (its own list, apart from
 * Recorder's host calls), nothing played. playEffect answers the stream ids 1, 2, 3, ...
 */
public final class EngineSound {
    /**
     * One call: the method, the file ("" for none), the volume (0 for none), the effect id (the
     * one playEffect answered, the one stopEffect was given; 0 for none) and the loop flag.
     */
    public record Call(String op, String file, float volume, int id, boolean loop) {
        @Override
        public String toString() {
            return op + "(" + file + ", volume " + volume + ", id " + id + ", loop " + loop + ")";
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static int lastId;

    /** Name of a method that throws after recording its call (tests of the bridge), or null. */
    public static volatile String throwFrom;

    private EngineSound() {}

    public static void playMusic(String file, boolean loop) {
        record(new Call("playMusic", file, 0, 0, loop));
    }

    public static void stopMusic() {
        record(new Call("stopMusic", "", 0, 0, false));
    }

    public static void setMusicVolume(float volume) {
        record(new Call("setMusicVolume", "", volume, 0, false));
    }

    public static void preloadEffect(String file) {
        record(new Call("preloadEffect", file, 0, 0, false));
    }

    public static int playEffect(String file, boolean loop) {
        final int id;
        synchronized (calls) {
            id = ++lastId;
        }
        record(new Call("playEffect", file, 0, id, loop));
        return id;
    }

    public static void stopEffect(int id) {
        record(new Call("stopEffect", "", 0, id, false));
    }

    public static void stopAllEffects() {
        record(new Call("stopAllEffects", "", 0, 0, false));
    }

    public static void setEffectsVolume(float volume) {
        record(new Call("setEffectsVolume", "", volume, 0, false));
    }

    /** The calls since the last take, oldest first. */
    public static List<Call> take() {
        synchronized (calls) {
            final List<Call> taken = new ArrayList<>(calls);
            calls.clear();
            return taken;
        }
    }

    /** A call as a test expects it. */
    public static Call call(String op, String file, float volume, int id, boolean loop) {
        return new Call(op, file, volume, id, loop);
    }

    private static void record(Call call) {
        synchronized (calls) {
            calls.add(call);
        }
        if (call.op().equals(throwFrom)) {
            throw new IllegalStateException("host sound failure in " + call.op());
        }
    }
}
