package org.nailstudio.test;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import org.nailstudio.engine.EngineSound;
import org.nailstudio.engine.EngineText;

/** The sound calls of a session in one text form, for the Java host's and the runner's. */
final class SessionSounds {
    private SessionSounds() {}

    /** One sound call: what a sound card needs of it, the volume in force left out. */
    static String describe(String op, String file, float volume, int id, boolean loop) {
        return switch (op) {
            case "playMusic" -> op + " " + file + " loop=" + loop;
            case "playEffect" -> op + " " + file + " loop=" + loop + " id=" + id;
            case "stopEffect" -> op + " id=" + id;
            case "preloadEffect" -> op + " " + file;
            case "setMusicVolume", "setEffectsVolume" ->
                    op + " " + String.format(Locale.ROOT, "%g", volume);
            default -> op;
        };
    }

    /** The Java host's sound calls since the last take, oldest first. */
    static List<String> take() {
        final List<String> calls = new ArrayList<>();
        for (final EngineSound.Call call : EngineSound.take()) {
            calls.add(describe(call.op(), call.file(), call.volume(), call.id(), call.loop()));
        }
        return calls;
    }

    /** Labels the Java host drew with visible letters but no pixel. */
    static List<String> labelProblems() {
        final List<String> problems = new ArrayList<>();
        for (final String text : EngineText.takeBlankTexts()) {
            problems.add("the Java host drew no pixel for the label '" + text + "'");
        }
        for (final String text : EngineText.takeTextsMissingGlyphs()) {
            problems.add("no font of the Java host has every letter of '" + text + "'");
        }
        return problems;
    }
}
