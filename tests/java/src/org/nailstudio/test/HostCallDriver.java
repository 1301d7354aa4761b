package org.nailstudio.test;

/** Natives of the test library only: make the game perform one host operation by name. */
public final class HostCallDriver {
    private HostCallDriver() {}

    /** Performs {@code operation}; returns "Called", "Missing", "Refused" or "Unknown". */
    public static native String play(String operation);
}
