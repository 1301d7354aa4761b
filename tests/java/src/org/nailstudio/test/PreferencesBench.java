package org.nailstudio.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.nailstudio.engine.EnginePreferences;
import org.nailstudio.engine.EngineRenderer;

/**
 * The cost of one settings round trip through the host's preferences: the game's store sets an
 * int and flushes, which calls EnginePreferences' putInt and apply over JNI; apply writes the
 * whole map as Android's XML file (synchronously here; Android's apply writes on a thread of its
 * own). Timed on the native side, after a warm-up, with the map of a played session (11 keys),
 * once writing the file and once keeping the map in memory only.
 *
 * <p>Arguments: --library PATH (the test library) [--count N].
 */
public final class PreferencesBench {
    private PreferencesBench() {}

    public static void main(String[] args) throws Exception {
        String library = null;
        int count = 2000;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--library" -> library = args[++i];
                case "--count" -> count = Integer.parseInt(args[++i]);
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (library == null || count <= 0) {
            throw new IllegalArgumentException("usage: --library PATH [--count N]");
        }
        final Path data = Files.createTempDirectory("nailart-preferences-bench");
        final Path file = data.resolve("UserDefault.xml");
        for (final String key : new String[] {"SumOnHelp", "BicycleHelp", "ShootJellyHelp",
                "BubbleHelp", "IsLocalAppLanguage", "Ad_Gravity_Bottom", "host_rating_asked"}) {
            EnginePreferences.hostPut(key, Boolean.TRUE);
        }
        EnginePreferences.hostPut("MyLanguageCode", 4);
        EnginePreferences.hostPut("Scale_Ratio", 0.91f);
        EnginePreferences.hostPut("host_campaign", "winter");
        System.load(library);
        EngineRenderer.nativeSetDirectories(data.toString(), data.toString());

        EnginePreferences.setFile(file);
        report("writing the XML file", count);
        EnginePreferences.setFile(null);
        report("the map in memory only", count);
        Files.deleteIfExists(file);
        Files.deleteIfExists(data);
    }

    private static void report(String what, int count) {
        SessionDriver.timeFlushes(Math.max(200, count / 5));
        final long[] nanos = SessionDriver.timeFlushes(count);
        Arrays.sort(nanos);
        System.out.printf("preferences bench, %s: median %.1f us over %d (p95 %.1f us) for a"
                + " set and a flush of %d keys%n", what, nanos[count / 2] / 1e3, count,
                nanos[(int) (count * 0.95)] / 1e3, EnginePreferences.values().size());
    }
}
