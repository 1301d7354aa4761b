package org.nailstudio.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.nailstudio.engine.EngineRenderer;

/**
 * A host without the text and sound methods the library looks for: its classes have no
 * EngineText and an EngineSound with stopMusic only (tests/java/bare). The game launches and
 * steps its frames; labels are empty but keep their boxes; one log line tells of the missing
 * text drawing, one of each missing sound method, and stopMusic still reaches the host.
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
                && hasClass("org.nailstudio.engine.EngineSound"));
        TestReport.inScratchDirectory("nailart-bare-host-test", work -> run(args[1], work));
        TestReport.finish(failures, "bare host test passed");
    }

    private static void run(String library, Path work) throws Exception {
        System.load(library);
        HostCallDriver.captureLog();
        EngineRenderer.nativeSetDirectories(
                Files.createDirectories(work.resolve("assets")).toString(),
                Files.createDirectories(work.resolve("data")).toString());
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
    }

    private static void expectOneLine(List<String> lines, String fragment) {
        final long count = lines.stream().filter(line -> line.contains(fragment)).count();
        check("one log line with '" + fragment + "', not " + count, count == 1);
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
