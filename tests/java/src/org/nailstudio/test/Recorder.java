package org.nailstudio.test;

import java.util.ArrayList;
import java.util.List;

/** Every static host method the native library called, in order. */
public final class Recorder {
    /** One call: JNI class path, method name, JNI signature and the string arguments. */
    public record Call(String className, String method, String signature, List<String> args) {
        @Override
        public String toString() {
            return className + "." + method + signature + " " + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private Recorder() {}

    /** Records a call of {@code method} with {@code signature} on {@code type}. */
    public static synchronized void record(
            Class<?> type, String method, String signature, String... args) {
        calls.add(new Call(type.getName().replace('.', '/'), method, signature, List.of(args)));
    }

    /** The calls recorded since the last take, oldest first. */
    public static synchronized List<Call> take() {
        final List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    /** A call as the test expects it. */
    public static Call call(String className, String method, String signature, String... args) {
        return new Call(className, method, signature, List.of(args));
    }
}
