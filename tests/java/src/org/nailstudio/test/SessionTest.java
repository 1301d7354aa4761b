package org.nailstudio.test;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.nailstudio.engine.EnginePreferences;
import org.nailstudio.engine.EngineRenderer;

/**
 * Plays one headless script through the host library in this VM, as a host application would
 * (surface size, frames, finger events in pixels, the back key, trips to the background), and
 * the same script through the headless runner. Checks that the sound calls the Java host got are
 * the runner's, in the same order; that every expectation of the script holds; and that every
 * TTF label shown on a checked screen has pixels.
 *
 * <p>The settings are the host's own preferences (EnginePreferences, written as Android's XML on
 * apply into shared_prefs/UserDefault.xml of the VM's data folder). The host writes keys of its
 * own between the launch's writes and the session's; they must survive. Every setting the runner
 * stored must be in the host's map with its type and last value.
 *
 * <p>Arguments: --library PATH --runner PATH (--assets DIR | --archive FILE.zip) --script FILE
 * --lang CODE [--seed N] [--work DIR [--relaunch]]. With --archive both read the pack from the
 * archive (the VM through nativeSetAssetArchive, its folder "assets"). --work keeps both data
 * folders in DIR (made afresh); --relaunch starts the app again on the folders a run with the
 * same --work left, as a new process would, and checks that the language choice, the high
 * scores and the host's own keys survived in the host's map and reach the game.
 */
public final class SessionTest {
    private static final int WIDTH = 768;
    private static final int HEIGHT = 1024;
    private static final int FRAMES_PER_SECOND = 60;
    private static final Pattern FIELD =
            Pattern.compile("\"(\\w+)\":(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}]*)");

    /** The host's own keys, written between two of the game's writes. */
    private static final Map<String, Object> HOST_KEYS =
            Map.of("host_rating_asked", Boolean.TRUE, "host_campaign", "winter");

    private final List<String> failures = new ArrayList<>();
    private final List<String> screensChecked = new ArrayList<>();
    private final Map<String, Object> runnerSettings = new TreeMap<>();

    private SessionTest() {}

    public static void main(String[] args) throws Exception {
        final Options options = new Options();
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--library" -> options.library = args[++i];
                case "--runner" -> options.runner = args[++i];
                case "--assets" -> options.assets = Path.of(args[++i]);
                case "--archive" -> options.archive = Path.of(args[++i]);
                case "--script" -> options.script = Path.of(args[++i]);
                case "--lang" -> options.lang = args[++i];
                case "--seed" -> options.seed = Long.parseLong(args[++i]);
                case "--work" -> options.work = Path.of(args[++i]);
                case "--relaunch" -> options.relaunch = true;
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (options.library == null || options.runner == null
                || (options.assets == null) == (options.archive == null) || options.script == null
                || options.lang == null || (options.relaunch && options.work == null)) {
            throw new IllegalArgumentException("usage: --library PATH --runner PATH (--assets DIR"
                    + " | --archive FILE) --script FILE --lang CODE [--seed N] [--work DIR"
                    + " [--relaunch]]");
        }
        final boolean kept = options.work != null;
        if (!kept) {
            options.work = Files.createTempDirectory("nailart-session-test");
        } else if (!options.relaunch) {
            removeTree(options.work);
            Files.createDirectories(options.work);
        }
        final SessionTest test = new SessionTest();
        try {
            test.run(options);
        } finally {
            if (!kept) {
                removeTree(options.work);
            }
        }
        if (!test.failures.isEmpty()) {
            System.out.println(test.failures.size() + " check(s) failed:");
            test.failures.forEach(failure -> System.out.println("  " + failure));
            System.exit(1);
        }
        System.out.println("session test passed");
    }

    /** The command line. */
    private static final class Options {
        String library;
        String runner;
        Path assets;
        Path archive;
        Path script;
        String lang;
        long seed;
        Path work;
        boolean relaunch;

        Path pack() {
            return archive != null ? archive : assets;
        }
    }

    private void run(Options options) throws Exception {
        final List<String> expected = runnerSoundCalls(options);

        final Path data = Files.createDirectories(options.work.resolve("jvm-data"));
        final Path preferences =
                Files.createDirectories(data.resolve("shared_prefs")).resolve("UserDefault.xml");
        // A process starting: the host reads its preferences file.
        EnginePreferences.load(preferences);
        final Map<String, Object> before = EnginePreferences.values();
        EnginePreferences.setFile(preferences);

        System.load(options.library);
        SessionDriver.useFixedClock(options.seed);
        if (options.archive != null) {
            EngineRenderer.nativeSetAssetArchive(
                    options.archive.toString(), "assets", data.toString());
        } else {
            EngineRenderer.nativeSetDirectories(options.assets.toString(), data.toString());
        }
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        EngineRenderer.nativeStepFrame();
        if (!options.relaunch) {
            // The host's own code writes its keys after the launch's writes, before the game's next.
            HOST_KEYS.forEach(EnginePreferences::hostPut);
        }
        final List<String> lines = Files.readAllLines(options.script, StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); ++i) {
            play(i + 1, lines.get(i));
        }

        final List<String> actual = SessionSounds.take();
        compare(expected, actual);
        checkSettings(preferences);
        if (options.relaunch) {
            checkRelaunch(before);
        }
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
    private List<String> runnerSoundCalls(Options options)
            throws IOException, InterruptedException {
        final Path work = options.work;
        final Path trace = work.resolve("runner-trace.jsonl");
        final Path data = Files.createDirectories(work.resolve("runner-data"));
        final Process process = new ProcessBuilder(options.runner, "--headless", "--script",
                options.script.toString(), "--trace", trace.toString(), "--assets",
                options.pack().toString(), "--data", data.toString(), "--lang", options.lang,
                "--frame", WIDTH + "x" + HEIGHT, "--seed", Long.toString(options.seed))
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
            } else if (line.contains("\"ev\":\"store\"")) {
                noteStoredSetting(line);
            }
        }
        return calls;
    }

    /** Fields of one trace line by name, strings unquoted. */
    private static Map<String, String> fieldsOf(String line) {
        final Map<String, String> fields = new TreeMap<>();
        final Matcher field = FIELD.matcher(line);
        while (field.find()) {
            final String value = field.group(2);
            fields.put(field.group(1), value.startsWith("\"") ? unquote(value) : value);
        }
        return fields;
    }

    /** A setting the runner stored, as the host's map would hold it. */
    private void noteStoredSetting(String line) {
        final Map<String, String> fields = fieldsOf(line);
        final String value = fields.get("value");
        runnerSettings.put(fields.get("key"), switch (fields.get("type")) {
            case "bool" -> Boolean.valueOf(value);
            case "int" -> Integer.valueOf(value);
            case "float" -> Float.valueOf(value);
            default -> value;
        });
    }

    /**
     * The host's map holds every setting the runner stored, with its type and last value, and
     * the host's own keys; its file holds the same map.
     */
    private void checkSettings(Path preferences) {
        final Map<String, Object> values = EnginePreferences.values();
        runnerSettings.forEach((key, value) -> {
            if (!value.equals(values.get(key))) {
                failures.add("setting " + key + ": the runner stored " + describe(value)
                        + ", the host's map holds " + describe(values.get(key)));
            }
        });
        HOST_KEYS.forEach((key, value) -> {
            if (!value.equals(values.get(key))) {
                failures.add("the host's own " + key + " did not survive the game's writes: "
                        + describe(values.get(key)));
            }
        });
        EnginePreferences.load(preferences);
        if (!EnginePreferences.values().equals(values)) {
            failures.add("the host's preferences file does not hold its map: "
                    + EnginePreferences.values() + " against " + values);
        }
        System.out.println("settings compared with the runner's: " + runnerSettings.size()
                + ", host's map: " + values.size() + " keys");
    }

    /**
     * After a relaunch: what the first run stored is still in the host's map and is what the
     * game reads, and the home screen told the host the language the player chose.
     */
    private void checkRelaunch(Map<String, Object> before) {
        final Map<String, Object> values = EnginePreferences.values();
        for (final String key : List.of("IsLocalAppLanguage", "MyLanguageCode",
                "SumOn_PlayareaHighScore", "host_rating_asked", "host_campaign")) {
            if (!before.containsKey(key) || !before.get(key).equals(values.get(key))) {
                failures.add("across the relaunch " + key + " went from "
                        + describe(before.get(key)) + " to " + describe(values.get(key)));
            }
        }
        for (final String key : List.of("MyLanguageCode", "SumOn_PlayareaHighScore")) {
            final Object stored = before.get(key);
            final int read = SessionDriver.storedInt(key);
            if (!(stored instanceof Integer number) || number <= 0 || read != number) {
                failures.add("after the relaunch the game reads " + key + " = " + read
                        + ", the host's map held " + describe(stored));
            }
        }
        final List<String> told = new ArrayList<>();
        for (final Recorder.Call call : Recorder.take()) {
            if (call.method().equals("call_multilang")) {
                told.add(call.args().get(0));
            }
        }
        final String chosen = String.valueOf(before.get("MyLanguageCode"));
        if (told.isEmpty() || !told.stream().allMatch(chosen::equals)) {
            failures.add("after the relaunch the host was told the languages " + told
                    + ", not only the chosen " + chosen);
        }
        System.out.println("relaunch: language " + chosen + ", Sum On high score "
                + before.get("SumOn_PlayareaHighScore") + " kept");
    }

    private static String describe(Object value) {
        return value == null ? "nothing"
                : value.getClass().getSimpleName() + " " + value;
    }

    private static void removeTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
    }

    /** One sound call of the runner's trace in SessionSounds' form. */
    private static String soundCallOfTrace(String line) {
        final Map<String, String> fields = fieldsOf(line);
        final String volume = fields.get("volume");
        final String id = fields.get("id");
        return SessionSounds.describe(fields.getOrDefault("op", ""), fields.get("file"),
                volume == null ? Float.NaN : Float.parseFloat(volume),
                id == null ? 0 : Integer.parseInt(id), Boolean.parseBoolean(fields.get("loop")));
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
