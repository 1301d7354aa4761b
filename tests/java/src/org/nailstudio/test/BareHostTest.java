package org.nailstudio.test;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.nailstudio.engine.EngineRenderer;

/**
 * A host without the text, sound and preferences methods the library looks for: its classes
 * have no EngineText, an EngineSound with stopMusic only and an EnginePreferences without
 * getFloat, putFloat and apply (tests/java/bare). The game launches and steps its frames; labels
 * are empty but keep their boxes; one log line tells of the missing text drawing, one of each
 * missing sound method, and stopMusic still reaches the host; one line names the missing
 * preferences methods, and the settings go to the library's own file, none to the host.
 *
 * <p>Arguments: --library PATH (the test library). Classes: the bare host's.
 */
public final class BareHostTest {
    private static final List<String> failures = new ArrayList<>();

    private BareHostTest() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 2 || !args[0].equals("--library")) {
            throw new IllegalArgumentException("usage: --library PATH");
        }
        check("the classes are the bare host's", !hasClass("org.nailstudio.engine.EngineText")
                && hasClass("org.nailstudio.engine.EngineSound")
                && hasClass("org.nailstudio.engine.EnginePreferences"));
        TestReport.inScratchDirectory("nailart-bare-host-test", work -> run(args[1], work));
        TestReport.finish(failures, "bare host test passed");
    }

    private static void run(String library, Path work) throws Exception {
        System.load(library);
        HostCallDriver.captureLog();
        final Path data = Files.createDirectories(work.resolve("data"));
        EngineRenderer.nativeSetDirectories(
                Files.createDirectories(work.resolve("assets")).toString(), data.toString());
        EngineRenderer.nativeInit(600, 800);
        steps(30);

        final Object[][] labels = {
            // text, box asked, box the label keeps
            {"Choose Your Stickers", 0f, 0f, 0f, 0f},
            {"مرحبا", 120.5f, 40f, 121f, 40f},
            {"", 0f, 30f, 0f, 30f},
        };
        for (int round = 0; round < 2; ++round) {
            for (final Object[] label : labels) {
                final LabelRaster raster = LabelRaster.draw((String) label[0], "Sans", 24f,
                        (Float) label[1], (Float) label[2], 1);
                check("label '" + label[0] + "': " + raster, raster.width() == 0
                        && raster.boxWidth() == (Float) label[3]
                        && raster.boxHeight() == (Float) label[4]);
            }
        }

        final int stopsBefore = stopMusicCalls();
        final String[] operations = {"playMusic", "stopMusic", "setMusicVolume", "preloadEffect",
            "playEffect", "stopEffect", "stopAllEffects", "setEffectsVolume"};
        for (int round = 0; round < 2; ++round) {
            for (final String operation : operations) {
                final double answer = HostCallDriver.sound(operation, "tap.ogg", 10, 3, false, 1);
                check(operation + " answers " + answer, answer == 0);
            }
        }
        check("stopMusic reached the host twice", stopMusicCalls() - stopsBefore == 2);
        check("the volumes read back are the last set", HostCallDriver.sound("musicVolume", "",
                0, 0, false, 1) == 10 && HostCallDriver.sound("effectsVolume", "", 0, 0, false,
                1) == 10);
        steps(30);

        final List<String> lines = List.of(HostCallDriver.takeLogLines());
        expectOneLine(lines, "[petal.label] the host has no org/nailstudio/engine/EngineText"
                + ".drawText(Ljava/lang/String;Ljava/lang/String;FIIII)[B");
        for (final String operation : operations) {
            final String missing = "[petal.audio] the host has no org/nailstudio/engine/"
                    + "EngineSound." + operation + "(";
            if (operation.equals("stopMusic")) {
                check("stopMusic is not missing", lines.stream().noneMatch(
                        line -> line.contains(missing)));
            } else {
                expectOneLine(lines, missing);
            }
        }
        check("no Java exception crossed: " + lines, lines.stream().noneMatch(
                line -> line.contains("Java exception")));

        final String preferences = "org/nailstudio/engine/EnginePreferences.";
        expectOneLine(lines, "[petal.settings] the host has no " + preferences
                + "getFloat(Ljava/lang/String;F)F, " + preferences
                + "putFloat(Ljava/lang/String;F)V, " + preferences
                + "apply()V: settings are kept in the file UserDefault.xml instead");
        expectOneLine(lines, "[petal.settings]");
        final Path file = data.resolve("UserDefault.xml");
        final String settings = Files.exists(file)
                ? Files.readString(file, StandardCharsets.UTF_8) : "";
        check("the launch's settings are in the library's own file:\n" + settings,
                settings.contains("<float name=\"Scale_Ratio\" value=\"1.0\" />")
                        && settings.contains("<boolean name=\"Ad_Gravity_Bottom\" value=\"true\" />"));
        check("no preferences method of the host was called", preferencesCalls() == 0);
    }

    private static void expectOneLine(List<String> lines, String fragment) {
        final long count = lines.stream().filter(line -> line.contains(fragment)).count();
        check("one log line with '" + fragment + "', not " + count, count == 1);
    }

    private static int preferencesCalls() throws ReflectiveOperationException {
        return Class.forName("org.nailstudio.engine.EnginePreferences").getField("calls")
                .getInt(null);
    }

    private static int stopMusicCalls() throws ReflectiveOperationException {
        return Class.forName("org.nailstudio.engine.EngineSound").getField("stopMusicCalls")
                .getInt(null);
    }

    private static boolean hasClass(String name) {
        try {
            Class.forName(name, false, BareHostTest.class.getClassLoader());
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    private static void steps(int count) {
        for (int i = 0; i < count; ++i) {
            EngineRenderer.nativeStepFrame();
        }
    }

    private static void check(String what, boolean held) {
        if (!held) {
            failures.add(what);
        }
    }
}
