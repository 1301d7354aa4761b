package org.nailstudio.test;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.nailstudio.engine.EngineRenderer;

/**
 * Plays one headless script through the host library in this VM, as a host application would
 * (surface size, frames, finger events in pixels, the back key, trips to the background), and
 * the same script through the headless runner. Checks that the sound calls the Java host got are
 * the runner's, in the same order; that every expectation of the script holds; and that every
 * TTF label shown on a checked screen has pixels.
 *
 * <p>Arguments: --library PATH --runner PATH --assets DIR --script FILE --lang CODE.
 */
public final class SessionTest {
    private static final int WIDTH = 768;
    private static final int HEIGHT = 1024;
    private static final int FRAMES_PER_SECOND = 60;
    private static final Pattern FIELD =
            Pattern.compile("\"(\\w+)\":(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}]*)");

    private final List<String> failures = new ArrayList<>();
    private final List<String> screensChecked = new ArrayList<>();

    private SessionTest() {}

    public static void main(String[] args) throws Exception {
        String library = null;
        String runner = null;
        String assets = null;
        String script = null;
        String lang = null;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--library" -> library = args[++i];
                case "--runner" -> runner = args[++i];
                case "--assets" -> assets = args[++i];
                case "--script" -> script = args[++i];
                case "--lang" -> lang = args[++i];
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (library == null || runner == null || assets == null || script == null || lang == null) {
            throw new IllegalArgumentException(
                    "usage: --library PATH --runner PATH --assets DIR --script FILE --lang CODE");
        }
        final Path work = Files.createTempDirectory("nailart-session-test");
        final SessionTest test = new SessionTest();
        try {
            test.run(library, runner, Path.of(assets), Path.of(script), lang, work);
        } finally {
            try (Stream<Path> paths = Files.walk(work)) {
                paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
            }
        }
        if (!test.failures.isEmpty()) {
            System.out.println(test.failures.size() + " check(s) failed:");
            test.failures.forEach(failure -> System.out.println("  " + failure));
            System.exit(1);
        }
        System.out.println("session test passed");
    }

    private void run(String library, String runner, Path assets, Path script, String lang,
            Path work) throws Exception {
        final List<String> expected = runnerSoundCalls(runner, assets, script, lang, work);

        final Path data = Files.createDirectories(work.resolve("jvm-data"));
        System.load(library);
        SessionDriver.useFixedClock();
        EngineRenderer.nativeSetDirectories(assets.toString(), data.toString());
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        EngineRenderer.nativeStepFrame();
        final List<String> lines = Files.readAllLines(script, StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); ++i) {
            play(i + 1, lines.get(i));
        }

        final List<String> actual = SessionSounds.take();
        compare(expected, actual);
        final long[] cache = SessionDriver.textCacheCounts();
        final long asked = cache[0] + cache[1];
        System.out.printf(Locale.ROOT,
                "text cache: %d of %d label pictures from the cache (%.1f %%), %d held, %d bytes%n",
                cache[0], asked, asked == 0 ? 0.0 : 100.0 * cache[0] / asked, cache[2], cache[3]);
        System.out.println("screens checked for label pixels: " + String.join(" ", screensChecked));
        System.out.println("sound calls compared: " + actual.size());
        failures.addAll(SessionSounds.labelProblems());
    }

    /** Runs the script through the headless runner and returns its trace's sound calls. */
    private List<String> runnerSoundCalls(String runner, Path assets, Path script, String lang,
            Path work) throws IOException, InterruptedException {
        final Path trace = work.resolve("runner-trace.jsonl");
        final Path data = Files.createDirectories(work.resolve("runner-data"));
        final Process process = new ProcessBuilder(runner, "--headless", "--script",
                script.toString(), "--trace", trace.toString(), "--assets", assets.toString(),
                "--data", data.toString(), "--lang", lang, "--frame", WIDTH + "x" + HEIGHT,
                "--seed", "0")
                .redirectErrorStream(true)
                .redirectOutput(work.resolve("runner-output.txt").toFile())
                .start();
        if (!process.waitFor(300, TimeUnit.SECONDS)) {
            process.destroyForcibly();
            throw new IllegalStateException("the headless runner did not finish");
        }
        if (process.exitValue() != 0) {
            throw new IllegalStateException("the headless runner failed (" + process.exitValue()
                    + "):\n" + Files.readString(work.resolve("runner-output.txt")));
        }
        final List<String> calls = new ArrayList<>();
        for (final String line : Files.readAllLines(trace, StandardCharsets.UTF_8)) {
            if (line.contains("\"ev\":\"audio\"")) {
                calls.add(soundCallOfTrace(line));
            }
        }
        return calls;
    }

    /** One sound call of the runner's trace in SessionSounds' form. */
    private static String soundCallOfTrace(String line) {
        String op = "";
        String file = null;
        String volume = null;
        String id = null;
        String loop = null;
        final Matcher field = FIELD.matcher(line);
        while (field.find()) {
            final String value = field.group(2);
            switch (field.group(1)) {
                case "op" -> op = unquote(value);
                case "file" -> file = unquote(value);
                case "volume" -> volume = value;
                case "id" -> id = value;
                case "loop" -> loop = value;
                default -> { }
            }
        }
        return SessionSounds.describe(op, file,
                volume == null ? Float.NaN : Float.parseFloat(volume),
                id == null ? 0 : Integer.parseInt(id), Boolean.parseBoolean(loop));
    }

    private static String unquote(String json) {
        final String inner = json.substring(1, json.length() - 1);
        final StringBuilder text = new StringBuilder();
        for (int i = 0; i < inner.length(); ++i) {
            final char c = inner.charAt(i);
            if (c != '\\') {
                text.append(c);
                continue;
            }
            final char escaped = inner.charAt(++i);
            switch (escaped) {
                case 'n' -> text.append('\n');
                case 't' -> text.append('\t');
                case 'r' -> text.append('\r');
                case 'b' -> text.append('\b');
                case 'f' -> text.append('\f');
                case 'u' -> {
                    text.append((char) Integer.parseInt(inner.substring(i + 1, i + 5), 16));
                    i += 4;
                }
                default -> text.append(escaped);
            }
        }
        return text.toString();
    }

    private void compare(List<String> expected, List<String> actual) {
        final int common = Math.min(expected.size(), actual.size());
        for (int i = 0; i < common; ++i) {
            if (!expected.get(i).equals(actual.get(i))) {
                failures.add("sound call " + (i + 1) + ": the runner made '" + expected.get(i)
                        + "', the Java host got '" + actual.get(i) + "'");
                return;
            }
        }
        if (expected.size() != actual.size()) {
            failures.add("the runner made " + expected.size() + " sound calls, the Java host got "
                    + actual.size() + (expected.size() > common
                            ? "; first missing: " + expected.get(common)
                            : "; first extra: " + actual.get(common)));
        }
    }

    /** Plays one line of the script: the headless runner's commands, one frame after input. */
    private void play(int number, String line) {
        final int hash = line.indexOf('#');
        final String text = (hash >= 0 ? line.substring(0, hash) : line).trim();
        if (text.isEmpty()) {
            return;
        }
        final String[] words = text.split("\\s+");
        final String where = "line " + number + " '" + text + "'";
        switch (words[0]) {
            case "wait" -> steps(words.length == 3 && words[2].equals("frames")
                    ? Integer.parseInt(words[1])
                    : (int) Math.round(Double.parseDouble(words[1]) * FRAMES_PER_SECOND));
            case "tap" -> {
                touch(0, number(words[1]), number(words[2]));
                touch(2, number(words[1]), number(words[2]));
            }
            case "down" -> touch(0, number(words[1]), number(words[2]));
            case "move" -> touch(1, number(words[1]), number(words[2]));
            case "up" -> touch(2, number(words[1]), number(words[2]));
            case "drag" -> drag(words);
            case "back" -> {
                EngineRenderer.nativeBackKey();
                steps(1);
            }
            case "background" -> EngineRenderer.nativeEnterBackground();
            case "foreground" -> EngineRenderer.nativeEnterForeground();
            case "shot" -> { }
            case "expect" -> expect(where, words);
            default -> throw new IllegalArgumentException(where + ": not a session command");
        }
    }

    private void expect(String where, String[] words) {
        final String screen = SessionDriver.screenName();
        if (words[1].equals("scene")) {
            if (!screen.equals(words[2])) {
                failures.add(where + ": the screen is " + screen);
            }
        } else {
            final boolean wanted = words[1].equals("layer");
            final String name = words[wanted ? 2 : 3];
            if (SessionDriver.showsLayer(name) != wanted) {
                failures.add(where + ": " + name + (wanted ? " is not shown" : " is shown"));
            }
        }
        final String blank = SessionDriver.blankLabels();
        if (!blank.isEmpty()) {
            failures.add(where + ": labels without pixels on " + screen + ":\n" + blank);
        }
        screensChecked.add(screen);
    }

    private static float number(String word) {
        return Float.parseFloat(word);
    }

    /** A finger event at design point (x, y) (y up), in the surface's pixels, then a frame. */
    private static void touch(int phase, float x, float y) {
        EngineRenderer.nativeTouch(phase, 1, x * (WIDTH / 768.0f), (1024.0f - y) * (HEIGHT / 1024.0f));
        steps(1);
    }

    private static void drag(String[] words) {
        final float fromX = number(words[1]);
        final float fromY = number(words[2]);
        final float toX = number(words[3]);
        final float toY = number(words[4]);
        final int count = words.length > 5 ? Integer.parseInt(words[5]) : 10;
        touch(0, fromX, fromY);
        for (int step = 1; step <= count; ++step) {
            final float f = (float) step / (float) count;
            touch(1, fromX + (toX - fromX) * f, fromY + (toY - fromY) * f);
        }
        touch(2, toX, toY);
    }

    private static void steps(int count) {
        for (int i = 0; i < count; ++i) {
            EngineRenderer.nativeStepFrame();
        }
    }
}
