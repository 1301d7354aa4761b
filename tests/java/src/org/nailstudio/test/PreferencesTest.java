package org.nailstudio.test;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.nailstudio.engine.EnginePreferences;
import org.nailstudio.engine.EngineRenderer;

/**
 * The settings store kept by the host: after nativeSetDirectories the library's shared store
 * reads and writes EnginePreferences, so the values the host holds (of every type, zero and
 * false among them) read back as stored, the game's sets reach the host's map and its file on
 * the flush, a key the host writes between two game writes survives both, a key the host holds
 * with another type reads as the default with one log line, and a throwing host method is
 * cleared on the native side.
 *
 * <p>Arguments: --library PATH (the test library, with HostCallDriver's natives).
 */
public final class PreferencesTest {
    private static final List<String> failures = new ArrayList<>();

    private PreferencesTest() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 2 || !args[0].equals("--library")) {
            throw new IllegalArgumentException("usage: --library PATH");
        }
        TestReport.inScratchDirectory("nailart-preferences-test", work -> run(args[1], work));
        TestReport.finish(failures, "preferences test passed");
    }

    private static void run(String library, Path work) throws Exception {
        final Path data = Files.createDirectories(work.resolve("data"));
        final Path file = data.resolve("UserDefault.xml");
        EnginePreferences.setFile(file);
        System.load(library);
        HostCallDriver.captureLog();
        EngineRenderer.nativeSetDirectories(
                Files.createDirectories(work.resolve("assets")).toString(), data.toString());
        check("the store is the host's", setting("backend", "", "").equals("host"));
        expectLines("setting the directories", "[petal.settings]", 0);

        reads();
        wrongTypes();
        writes(file);
        throwingHost();
        check("the library wrote no file of its own: " + list(data),
                list(data).equals(List.of("UserDefault.xml")));
    }

    // What the host holds reads back through the store, whatever the value: a get that finds
    // the default must still tell a stored 0 from an absent key.
    private static void reads() {
        final Object[][] cases = {
            // key, the host's value, operation, answer, stored type
            {"b_true", true, "getBool", "true", "bool"},
            {"b_false", false, "getBool", "false", "bool"},
            {"i_zero", 0, "getInt", "0", "int"},
            {"i_one", 1, "getInt", "1", "int"},
            {"i_min", Integer.MIN_VALUE, "getInt", "-2147483648", "int"},
            {"f_zero", 0f, "getFloat", "0", "float"},
            {"f_negative_zero", -0f, "getFloat", "-0", "float"},
            {"f_one", 1f, "getFloat", "1", "float"},
            {"f_small", 0.91f, "getFloat", "0.91", "float"},
            {"\u00fc\u20ac\ud83d\udc85 key", 5, "getInt", "5", "int"},
            {"text", "hello", "getBool", "false", "other"},
            {"long", 1700000000000L, "getInt", "0", "other"},
            {"set", Set.of("a", "b"), "getFloat", "0", "other"},
            {"null", null, "getBool", "false", "other"},
        };
        for (final Object[] c : cases) {
            EnginePreferences.hostPut((String) c[0], c[1]);
        }
        HostCallDriver.takeLogLines();
        for (final Object[] c : cases) {
            final String key = (String) c[0];
            final String answer = setting((String) c[2], key, "");
            check(c[2] + " " + key + " answers " + answer + ", not " + c[3], answer.equals(c[3]));
            final String type = setting("storedType", key, "");
            check(key + " is stored as " + type + ", not " + c[4], type.equals(c[4]));
        }
        for (final String operation : List.of("getBool", "getInt", "getFloat", "storedType")) {
            final String answer = setting(operation, "absent", "");
            check(operation + " of an absent key answers " + answer,
                    List.of("false", "0", "none").contains(answer));
        }
        // The host's own types read as the default and say so, once each.
        expectLines("reads of every type", "[petal.settings]", 4);
    }

    private static void wrongTypes() {
        EnginePreferences.hostPut("IsLocalAppLanguage", "true");
        EnginePreferences.hostPut("PlayareaHighScore", 12.5f);
        EnginePreferences.hostPut("Ad_Gravity_Bottom", 1);
        final String[][] cases = {
            {"getBool", "IsLocalAppLanguage", "false",
                "key 'IsLocalAppLanguage' is stored as other, read as bool"},
            {"getInt", "PlayareaHighScore", "0",
                "key 'PlayareaHighScore' is stored as float, read as int"},
            {"getBool", "Ad_Gravity_Bottom", "false",
                "key 'Ad_Gravity_Bottom' is stored as int, read as bool"},
        };
        HostCallDriver.takeLogLines();
        for (final String[] c : cases) {
            for (int frame = 0; frame < 5; ++frame) {
                final String answer = setting(c[0], c[1], "");
                check(c[0] + " " + c[1] + " answers " + answer, answer.equals(c[2]));
            }
        }
        final List<String> lines = List.of(HostCallDriver.takeLogLines());
        for (final String[] c : cases) {
            final long count = lines.stream().filter(line -> line.contains(c[3])).count();
            check("one line '" + c[3] + "', not " + count + ": " + lines, count == 1);
        }
        check("only those lines: " + lines, lines.size() == cases.length);
    }

    // The game's sets wait in the host's editor until the flush applies them; a host key written
    // between two game writes is in the map and the file after both.
    private static void writes(Path file) throws Exception {
        final int applies = EnginePreferences.applies();
        final String[][] sets = {
            {"setInt", "SumOn_PlayareaHighScore", "40"},
            {"setBool", "BicycleHelp", "true"},
            {"setFloat", "Scale_Ratio", "0.91"},
            {"setInt", "IsLocalAppLanguage", "3"},  // replaces the host's string
        };
        for (final String[] set : sets) {
            check(set[0] + " " + set[1] + " is taken", setting(set[0], set[1], set[2])
                    .equals("true"));
        }
        check("nothing reaches the map before the flush",
                !EnginePreferences.values().containsKey("SumOn_PlayareaHighScore"));
        check("the flush is taken", setting("flush", "", "").equals("true"));
        final Map<String, Object> values = EnginePreferences.values();
        check("the sets are in the map with the host's types: " + values,
                Integer.valueOf(40).equals(values.get("SumOn_PlayareaHighScore"))
                        && Boolean.TRUE.equals(values.get("BicycleHelp"))
                        && Float.valueOf(0.91f).equals(values.get("Scale_Ratio"))
                        && Integer.valueOf(3).equals(values.get("IsLocalAppLanguage")));
        check("one apply for the flush", EnginePreferences.applies() == applies + 1);

        EnginePreferences.hostPut("host_token", "a & <b> \"c\"");
        setting("setInt", "SumOn_PlayareaHighScore", "41");
        setting("flush", "", "");
        setting("setBool", "BicycleHelp", "false");
        setting("flush", "", "");
        final String xml = Files.readString(file, StandardCharsets.UTF_8);
        for (final String entry : List.of(
                "<string name=\"host_token\">a &amp; &lt;b&gt; &quot;c&quot;</string>",
                "<int name=\"SumOn_PlayareaHighScore\" value=\"41\" />",
                "<boolean name=\"BicycleHelp\" value=\"false\" />",
                "<float name=\"Scale_Ratio\" value=\"0.91\" />",
                "<long name=\"long\" value=\"1700000000000\" />",
                "<null name=\"null\" />")) {
            check("the file holds " + entry + ":\n" + xml, xml.contains(entry));
        }

        // Refused by the store: never seen by the host.
        HostCallDriver.takeLogLines();
        final Map<String, Object> before = EnginePreferences.values();
        check("a NaN is refused", setting("setFloat", "Scale_Ratio", "nan").equals("false"));
        check("a key with a line break is refused", setting("setInt", "a\nb", "1")
                .equals("false"));
        setting("flush", "", "");
        check("refused sets never reach the host", EnginePreferences.values().equals(before));
        expectLines("the refused sets", "[petal.settings]", 2);
    }

    // A host method that throws: cleared and logged on the native side, the call answers as
    // failed, and the next call works.
    private static void throwingHost() {
        final String[][] cases = {
            // throwing method, operation, key, value, answer
            {"putInt", "setInt", "PlayareaHighScore", "7", "false"},
            {"apply", "flush", "", "", "false"},
            {"getInt", "getInt", "SumOn_PlayareaHighScore", "", "0"},
            {"getBoolean", "getBool", "b_true", "", "false"},
            {"contains", "storedType", "b_true", "", "none"},
        };
        HostCallDriver.takeLogLines();
        for (final String[] c : cases) {
            EnginePreferences.throwFrom = c[0];
            final String answer = setting(c[1], c[2], c[3]);
            EnginePreferences.throwFrom = null;
            check(c[1] + " with a throwing " + c[0] + " answers " + answer, answer.equals(c[4]));
        }
        final List<String> lines = List.of(HostCallDriver.takeLogLines());
        for (final String[] c : cases) {
            final String fragment = "[petal.jni] org/nailstudio/engine/EnginePreferences." + c[0]
                    + "(";
            check("the exception of " + c[0] + " is logged: " + lines,
                    lines.stream().anyMatch(line -> line.contains(fragment)
                            && line.contains("thrown by EnginePreferences." + c[0])));
        }
        check("a throwing get is no wrong type: " + lines, lines.stream().noneMatch(
                line -> line.contains("is stored as")));
        check("afterwards the host answers again",
                setting("getInt", "SumOn_PlayareaHighScore", "").equals("41"));
    }

    private static String setting(String operation, String key, String value) {
        return HostCallDriver.setting(operation, key, value);
    }

    private static void expectLines(String what, String fragment, int expected) {
        final List<String> lines = List.of(HostCallDriver.takeLogLines());
        final long count = lines.stream().filter(line -> line.contains(fragment)).count();
        check(what + ": " + expected + " line(s) with '" + fragment + "', not " + count + ": "
                + lines, count == expected);
    }

    private static List<String> list(Path directory) throws Exception {
        try (var names = Files.list(directory)) {
            return names.map(path -> path.getFileName().toString()).sorted().toList();
        }
    }

    private static void check(String what, boolean held) {
        if (!held) {
            failures.add(what);
        }
    }
}
