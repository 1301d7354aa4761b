package org.nailstudio.test;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Supplier;
import org.nailstudio.engine.EngineSound;
import org.nailstudio.engine.EngineText;

/**
 * The library's text and sound through this host (EngineText, EngineSound) on a real VM: labels
 * in every script the game shows, the checks of the host's picture, the forwarding of every
 * sound call with its arguments, and thousands of calls in one native frame (under -Xcheck:jni
 * a leaked local reference is reported by the VM).
 *
 * <p>Arguments: --library PATH (the test library, with HostCallDriver's natives).
 */
public final class TextSoundTest {
    private static final List<String> failures = new ArrayList<>();

    private TextSoundTest() {}

    public static void main(String[] args) {
        if (args.length != 2 || !args[0].equals("--library")) {
            throw new IllegalArgumentException("usage: --library PATH");
        }
        System.load(args[1]);
        HostCallDriver.captureLog();
        labels();
        shaping();
        answers();
        sounds();
        manyCallsInOneFrame();
        TestReport.finish(failures, "text and sound test passed");
    }

    private static final int LEFT = 0;
    private static final int CENTRE = 1;
    private static final int RIGHT = 2;

    /**
     * Labels in the game's fonts and scripts: the picture is the box (the dimensions asked for,
     * rounded up, or the text's own size), white, with ink, every character in a font that has
     * it, and placed as aligned: Left and Right are the box's own edges in any script.
     */
    private static void labels() {
        final String sentence = "Choose your stickers and paint every nail";
        final Object[][] cases = {
            // text, font, size, box width, box height, alignment, box as answered (0: any
            // positive size), where the ink must sit ("left", "right", "centre", "" anywhere)
            {"Choose Your Stickers", "Carter One", 32f, 0f, 0f, CENTRE, 0f, 0f, ""},
            {"High Score", "Arial Rounded MT Bold", 40f, 400f, 0f, LEFT, 400f, 0f, "left"},
            {"High Score", "Cars", 40f, 400f, 0f, RIGHT, 400f, 0f, "right"},
            {"Bonus", "Brady Bunch Remastered", 40f, 400.2f, 90f, CENTRE, 401f, 90f, "centre"},
            {"اختر الملصقات", "Carter One", 36f, 400f, 0f, LEFT, 400f, 0f, "left"},
            {"اختر الملصقات", "Sans", 36f, 400f, 0f, RIGHT, 400f, 0f, "right"},
            {"अपने स्टिकर चुनें", "Cars", 36f, 0f, 0f, CENTRE, 0f, 0f, ""},
            {"选择你的贴纸", "Arial Rounded MT Bold", 36f, 0f, 0f, CENTRE, 0f, 0f, ""},
            {"ステッカーを選んでね", "Sans", 36f, 0f, 0f, CENTRE, 0f, 0f, ""},
            {"스티커를 고르세요", "Sans", 36f, 0f, 0f, CENTRE, 0f, 0f, ""},
            {"Mix: 你好 مرحبا नमस्ते", "Sans", 30f, 0f, 0f, CENTRE, 0f, 0f, ""},
        };
        for (final Object[] c : cases) {
            final String text = (String) c[0];
            final String font = (String) c[1];
            final float size = (Float) c[2];
            final String what = "label '" + text + "' in " + font;
            final LabelRaster raster =
                    LabelRaster.draw(text, font, size, (Float) c[3], (Float) c[4], (Integer) c[5]);
            final float wantWidth = (Float) c[6];
            final float wantHeight = (Float) c[7];
            check(what + ": box " + raster.boxWidth() + " x " + raster.boxHeight(),
                    (wantWidth > 0 ? raster.boxWidth() == wantWidth : raster.boxWidth() > 0)
                            && (wantHeight > 0 ? raster.boxHeight() == wantHeight
                                    : raster.boxHeight() >= size));
            check(what + ": the picture is the box",
                    raster.width() == (int) Math.ceil(raster.boxWidth())
                            && raster.height() == (int) Math.ceil(raster.boxHeight()));
            check(what + ": " + raster.notWhite() + " inked pixels are not white",
                    raster.notWhite() == 0);
            final int[] ink = raster.ink();
            final boolean inked = raster.hasInk();
            check(what + ": no ink", inked);
            final int leftGap = ink[0];
            final int rightGap = raster.width() - ink[2];
            final String where = (String) c[8];
            final boolean placed = switch (where) {
                case "left" -> leftGap < size / 4 && rightGap > raster.width() / 3;
                case "right" -> rightGap < size / 4 && leftGap > raster.width() / 3;
                case "centre" -> Math.abs(leftGap - rightGap) <= size / 8;
                default -> true;
            };
            check(what + ": ink should sit " + where + ", has gaps " + leftGap + " and "
                    + rightGap, !inked || placed);
            final EngineText.Request request = EngineText.lastRequest();
            check(what + ": asked the host " + request,
                    request.text().equals(text) && request.fontName().equals(font)
                            && request.fontSize() == size
                            && request.boxWidth() == (int) Math.ceil((Float) c[3])
                            && request.boxHeight() == (int) Math.ceil((Float) c[4])
                            && request.alignment() == (Integer) c[5]
                            && request.argbColor() == 0xFFFFFFFF);
        }
        expectNone("texts drawn with missing glyphs", EngineText.takeTextsMissingGlyphs());
        wrappedLines();
        direction();

        // Lines: a width wraps at words, "\n" breaks, a height cuts, an empty text is one line.
        final LabelRaster one = LabelRaster.draw("paint", "Sans", 30f, 0f, 0f, CENTRE);
        final LabelRaster wrapped = LabelRaster.draw(sentence, "Sans", 30f, 200f, 0f, LEFT);
        final LabelRaster broken =
                LabelRaster.draw("paint\nevery\nnail", "Sans", 30f, 0f, 0f, CENTRE);
        final LabelRaster cut =
                LabelRaster.draw(sentence, "Sans", 30f, 200f, one.height() / 2f, LEFT);
        final LabelRaster longWord =
                LabelRaster.draw("Supercalifragilistic", "Sans", 30f, 100f, 0f, LEFT);
        final LabelRaster empty = LabelRaster.draw("", "Sans", 30f, 0f, 0f, CENTRE);
        check("one line is about the font's line spacing: " + one.height(),
                one.height() >= 30 && one.height() <= 45);
        check("the sentence wraps in 200 pixels into 3 or more lines: " + wrapped.height(),
                wrapped.width() == 200 && wrapped.height() >= 3 * one.height() - 3
                        && wrapped.ink()[3] > 2 * one.height());
        check("three lines are three times one: " + broken.height(),
                Math.abs(broken.height() - 3 * one.height()) <= 3);
        check("a height cuts the text: " + cut.height() + ", ink down to " + cut.ink()[3],
                cut.height() == (int) Math.ceil(one.height() / 2f) && cut.hasInk());
        check("a word wider than the box is broken inside: " + longWord.height(),
                longWord.width() == 100 && longWord.height() >= 2 * one.height() - 3);
        check("an empty text is a line high and has no picture: " + empty,
                empty.boxWidth() == 0 && empty.boxHeight() == one.height() && empty.width() == 0);
        expectNone("labels without ink", EngineText.takeBlankTexts());
        expectLog("drawing labels", null);
    }

    /**
     * Wrapped lines, each placed on its own: Left and Right at the box's edges (a line's last
     * space, on the left of a right-to-left line, does not count), Centre between them.
     */
    private static void wrappedLines() {
        final Object[][] cases = {
            // text, box width, alignment, lines
            {"Choose your stickers", 150f, LEFT, 3},
            {"Choose your stickers", 150f, RIGHT, 3},
            {"Choose your stickers", 150f, CENTRE, 3},
            {"اختر الملصقات الآن", 180f, LEFT, 3},
            {"اختر الملصقات الآن", 180f, RIGHT, 3},
        };
        final float size = 36f;
        for (final Object[] c : cases) {
            final String text = (String) c[0];
            final int alignment = (Integer) c[2];
            final int lines = (Integer) c[3];
            final LabelRaster raster = LabelRaster.draw(text, "Sans", size, (Float) c[1], 0f,
                    alignment);
            final String what = "wrapped '" + text + "' aligned " + alignment;
            final int lineHeight =
                    LabelRaster.draw(text.substring(0, 2), "Sans", size, 0f, 0f, LEFT).height();
            check(what + ": " + lines + " lines of " + lineHeight + " in " + raster.height(),
                    Math.abs(raster.height() - lines * lineHeight) <= lines);
            for (int line = 0; line < lines; ++line) {
                final int[] ink = raster.ink(line * lineHeight, (line + 1) * lineHeight);
                final int leftGap = ink[0];
                final int rightGap = raster.width() - ink[2];
                final boolean placed = switch (alignment) {
                    case LEFT -> leftGap <= size / 8;
                    case RIGHT -> rightGap <= size / 8;
                    default -> Math.abs(leftGap - rightGap) <= size / 8;
                };
                check(what + ": line " + line + " has gaps " + leftGap + " and " + rightGap,
                        ink[2] > ink[0] && placed);
            }
        }
    }

    /**
     * Scripts that join or combine letters come out shaped: a word differs from the same letters
     * kept apart by zero-width non-joiners (U+200C), which draw nothing themselves but stop
     * Arabic letters joining and a Devanagari virama forming a conjunct. A host that set the
     * letters one by one would draw both alike.
     */
    private static void shaping() {
        final String[][] cases = {
            {"Arabic", "مرحبا", "م\u200cر\u200cح\u200cب\u200cا", "Sans"},
            {"Devanagari", "क्षत्रिय", "क्\u200cषत्\u200cरिय", "Cars"},
        };
        for (final String[] c : cases) {
            final LabelRaster shaped = LabelRaster.draw(c[1], c[3], 40f, 0f, 0f, LEFT);
            final LabelRaster apart = LabelRaster.draw(c[2], c[3], 40f, 0f, 0f, LEFT);
            check(c[0] + " is drawn shaped: the word and its letters kept apart should differ",
                    shaped.hasInk() && apart.hasInk() && (shaped.width() != apart.width()
                            || !java.util.Arrays.equals(shaped.pixels(), apart.pixels())));
        }
    }

    /**
     * A text that starts in Arabic reads right to left as a whole: its Latin word comes last,
     * on the left (the columns of the picture's left end match the word drawn alone, not its
     * right end).
     */
    private static void direction() {
        final LabelRaster word = LabelRaster.draw("Nails", "Sans", 30f, 0f, 0f, LEFT);
        final String[][] cases = {{"مرحبا Nails", "left"}, {"Hello مرحبا Nails", "right"}};
        for (final String[] c : cases) {
            final LabelRaster mixed = LabelRaster.draw(c[0], "Sans", 30f, 0f, 0f, LEFT);
            final int left = columnDifference(mixed, word, 0);
            final int right = columnDifference(mixed, word, mixed.width() - word.width());
            check("'" + c[0] + "' should show Nails on the " + c[1] + ": the left end differs "
                    + "by " + left + ", the right end by " + right,
                    c[1].equals("left") ? left < right : right < left);
        }
    }

    /** How much the columns of {@code whole} from {@code at} differ from those of {@code part}. */
    private static int columnDifference(LabelRaster whole, LabelRaster part, int at) {
        final int[] wholeColumns = whole.columns();
        final int[] partColumns = part.columns();
        int difference = 0;
        for (int x = 0; x < partColumns.length; ++x) {
            final int column = at + x;
            final int there =
                    column >= 0 && column < wholeColumns.length ? wholeColumns[column] : 0;
            difference += Math.abs(there - partColumns[x]);
        }
        return difference;
    }

    private static byte[] picture(int width, int height, int... rgba) {
        final ByteBuffer buffer = ByteBuffer.allocate(8 + rgba.length);
        buffer.putInt(width).putInt(height);
        for (final int value : rgba) {
            buffer.put((byte) value);
        }
        return buffer.array();
    }

    /**
     * The host's answer checked by the library: each one replaces drawText's for a 3 x 1 box
     * (0 x 0 where the case says so); what the label gets and the line it logs.
     */
    private static void answers() {
        final Supplier<byte[]> thrower = () -> {
            throw new IllegalStateException("host text failure");
        };
        final Object[][] cases = {
            // name, answer, box asked, box got, picture size, first pixels (straight RGBA), log
            {"a premultiplied picture", (Supplier<byte[]>) () -> picture(3, 1, 128, 128, 128, 128,
                    0, 0, 0, 0, 64, 32, 0, 128), new float[] {3, 1}, new float[] {3, 1},
                new int[] {3, 1}, new int[] {255, 255, 255, 128, 0, 0, 0, 0, 128, 64, 0, 128},
                null},
            {"the text's own size", (Supplier<byte[]>) () -> picture(2, 1, 255, 255, 255, 255,
                    10, 10, 10, 10), new float[] {0, 0}, new float[] {2, 1}, new int[] {2, 1},
                new int[] {255, 255, 255, 255, 255, 255, 255, 10}, null},
            {"nothing drawn", (Supplier<byte[]>) () -> null, new float[] {3, 1},
                new float[] {3, 1}, new int[] {0, 0}, new int[0], null},
            {"an empty text", (Supplier<byte[]>) () -> picture(0, 30), new float[] {0, 0},
                new float[] {0, 30}, new int[] {0, 0}, new int[0], null},
            {"a short header", (Supplier<byte[]>) () -> new byte[5], new float[] {3, 1},
                new float[] {3, 1}, new int[] {0, 0}, new int[0], "less than its header"},
            {"too few pixels", (Supplier<byte[]>) () -> picture(3, 1, 1, 2, 3, 4),
                new float[] {3, 1}, new float[] {3, 1}, new int[] {0, 0}, new int[0],
                "has 12 bytes, not 20"},
            {"a negative width", (Supplier<byte[]>) () -> picture(-3, 1), new float[] {0, 0},
                new float[] {0, 0}, new int[] {0, 0}, new int[0], "of -3 x 1"},
            {"a width other than the box", (Supplier<byte[]>) () -> picture(2, 1, new int[8]),
                new float[] {3, 1}, new float[] {3, 1}, new int[] {0, 0}, new int[0],
                "for a box of 3 x 1"},
            {"too big for a texture", (Supplier<byte[]>) () -> picture(9000, 1),
                new float[] {0, 0}, new float[] {9000, 1}, new int[] {0, 0}, new int[0],
                "too big for a texture"},
            {"a throwing host", thrower, new float[] {3, 1}, new float[] {3, 1},
                new int[] {0, 0}, new int[0], "Java exception java.lang.IllegalStateException"},
        };
        for (final Object[] c : cases) {
            @SuppressWarnings("unchecked")
            final Supplier<byte[]> answer = (Supplier<byte[]>) c[1];
            final float[] asked = (float[]) c[2];
            final float[] box = (float[]) c[3];
            final int[] size = (int[]) c[4];
            final int[] first = (int[]) c[5];
            EngineText.overrideAnswer(answer);
            final LabelRaster raster =
                    LabelRaster.draw("Hi", "Sans", 20f, asked[0], asked[1], CENTRE);
            EngineText.overrideAnswer(null);
            final String what = "answer " + c[0];
            check(what + ": box " + raster.boxWidth() + " x " + raster.boxHeight(),
                    raster.boxWidth() == box[0] && raster.boxHeight() == box[1]);
            check(what + ": picture " + raster.width() + " x " + raster.height(),
                    raster.width() == size[0] && raster.height() == size[1]);
            for (int i = 0; i < first.length / 4; ++i) {
                final int pixel = raster.pixels()[i];
                final int[] got = {pixel >>> 24, (pixel >>> 16) & 0xFF, (pixel >>> 8) & 0xFF,
                    pixel & 0xFF};
                check(what + ": pixel " + i + " " + Arrays.toString(got),
                        Arrays.equals(got, Arrays.copyOfRange(first, i * 4, i * 4 + 4)));
            }
            expectLog(what, (String) c[6]);
        }

        // A box no texture can hold is not asked for at all.
        final int calls = EngineText.calls();
        final LabelRaster huge = LabelRaster.draw("Hi", "Sans", 20f, 10000f, 10f, CENTRE);
        check("a box of 10000 x 10 asks the host nothing", EngineText.calls() == calls);
        check("a box of 10000 x 10 stays the label's box",
                huge.boxWidth() == 10000 && huge.boxHeight() == 10 && huge.width() == 0);
        expectLog("a box of 10000 x 10", "too big for a texture");
        check("a label after the failures is drawn",
                LabelRaster.draw("Hi", "Sans", 20f, 0f, 0f, CENTRE).hasInk());
    }

    /** One sound call of the table: what the engine is asked, what the host must record. */
    private record SoundCase(String op, String file, float volume, int id, boolean loop,
            List<EngineSound.Call> host, double answer, String log) {}

    private static SoundCase sound(String op, String file, float volume, int id, boolean loop,
            List<EngineSound.Call> host, double answer, String log) {
        return new SoundCase(op, file, volume, id, loop, host, answer, log);
    }

    private static EngineSound.Call host(String op, String file, float volume, int id,
            boolean loop) {
        return EngineSound.call(op, file, volume, id, loop);
    }

    /**
     * Every sound call reaches the host with its arguments, in order; refused ones (an empty
     * file, a NaN volume, id 0) reach nothing and log; the volumes read back are the last set.
     */
    private static void sounds() {
        final float nan = Float.NaN;
        final SoundCase[] cases = {
            sound("musicVolume", "", 0, 0, false, List.of(), 1, null),
            sound("effectsVolume", "", 0, 0, false, List.of(), 1, null),
            sound("playMusic", "BG.ogg", 0, 0, true, List.of(host("playMusic", "BG.ogg", 0, 0,
                    true)), 0, null),
            sound("playMusic", "Music/é💅.ogg", 0, 0, false, List.of(host("playMusic",
                    "Music/é💅.ogg", 0, 0, false)), 0, null),
            sound("playMusic", "", 0, 0, true, List.of(), 0, "playMusic: refusing an empty file"),
            sound("stopMusic", "", 0, 0, false, List.of(host("stopMusic", "", 0, 0, false)), 0,
                    null),
            sound("setMusicVolume", "", 10, 0, false, List.of(host("setMusicVolume", "", 10, 0,
                    false)), 0, null),
            sound("setMusicVolume", "", nan, 0, false, List.of(), 0, "refusing a NaN volume"),
            sound("musicVolume", "", 0, 0, false, List.of(), 10, null),
            sound("setEffectsVolume", "", 0, 0, false, List.of(host("setEffectsVolume", "", 0, 0,
                    false)), 0, null),
            sound("setEffectsVolume", "", nan, 0, false, List.of(), 0, "refusing a NaN volume"),
            sound("effectsVolume", "", 0, 0, false, List.of(), 0, null),
            sound("preloadEffect", "Sounds/tap.ogg", 0, 0, false, List.of(host("preloadEffect",
                    "Sounds/tap.ogg", 0, 0, false)), 0, null),
            sound("preloadEffect", "", 0, 0, false, List.of(), 0, "refusing an empty file"),
            sound("playEffect", "Sounds/tap.ogg", 0, 0, false, List.of(host("playEffect",
                    "Sounds/tap.ogg", 0, 1, false)), 1, null),
            sound("playEffect", "spray.ogg", 0, 0, true, List.of(host("playEffect", "spray.ogg",
                    0, 2, true)), 2, null),
            sound("playEffect", "", 0, 0, false, List.of(), 0, "playEffect: refusing an empty"),
            sound("stopEffect", "", 0, 2, false, List.of(host("stopEffect", "", 0, 2, false)), 0,
                    null),
            sound("stopEffect", "", 0, 0, false, List.of(), 0, "refusing id 0"),
            sound("stopAllEffects", "", 0, 0, false, List.of(host("stopAllEffects", "", 0, 0,
                    false)), 0, null),
        };
        EngineSound.take();
        for (final SoundCase c : cases) {
            final double answer = HostCallDriver.sound(c.op(), c.file(), c.volume(), c.id(),
                    c.loop(), 1);
            final String what = c.op() + "('" + c.file() + "', " + c.volume() + ", " + c.id()
                    + ", " + c.loop() + ")";
            check(what + " answers " + answer, answer == c.answer());
            final List<EngineSound.Call> calls = EngineSound.take();
            check(what + ": the host got " + calls + ", not " + c.host(), calls.equals(c.host()));
            expectLog(what, c.log());
        }

        // A host method that throws: the call counts as not played, and the next one works.
        EngineSound.throwFrom = "playEffect";
        final double thrown = HostCallDriver.sound("playEffect", "tap.ogg", 0, 0, false, 1);
        EngineSound.throwFrom = null;
        check("a throwing playEffect answers 0, not " + thrown, thrown == 0);
        expectLog("a throwing playEffect", "Java exception java.lang.IllegalStateException");
        final double next = HostCallDriver.sound("playEffect", "tap.ogg", 0, 0, false, 1);
        final List<EngineSound.Call> calls = EngineSound.take();
        check("after a throw the host got " + calls + " and the id " + next,
                calls.size() == 2 && calls.get(1).id() == next && next > 0);
    }

    /**
     * Ten thousand labels and sound calls in one native frame each: under -Xcheck:jni the VM
     * reports any local reference they leave behind ("JNI local refs: N, exceeds capacity").
     * The host answers every label with the picture it drew once, so that the JDK's own text
     * natives stay out of the ten thousand calls.
     */
    private static void manyCallsInOneFrame() {
        final int count = 10_000;
        final byte[] picture =
                EngineText.drawText("Choose Your Stickers", "Carter One", 32f, 0, 0, CENTRE, -1);
        EngineText.overrideAnswer(() -> picture);
        final int before = EngineText.calls();
        final long[] nanos =
                HostCallDriver.drawLabels("Choose Your Stickers", "Carter One", 32f, count);
        final int drawn = EngineText.calls() - before;
        EngineText.overrideAnswer(null);
        check(count + " labels timed: " + nanos.length, nanos.length == count);
        check(count + " labels asked of the host: " + drawn, drawn == count);
        check("the label's picture has pixels: " + picture.length + " bytes", picture.length > 8);
        final String[][] sounds = {
            {"playEffect", "tap.ogg"}, {"playMusic", "BG.ogg"}, {"preloadEffect", "tap.ogg"},
            {"stopEffect", ""}, {"setMusicVolume", ""},
        };
        for (final String[] sound : sounds) {
            HostCallDriver.sound(sound[0], sound[1], 10, 1, false, count);
            final List<EngineSound.Call> calls = EngineSound.take();
            check(count + " of " + sound[0] + " reached the host: " + calls.size(),
                    calls.size() == count && calls.get(count - 1).op().equals(sound[0]));
        }
        expectLog("many calls in one frame", null);
    }

    /** Exactly one warning or error line containing {@code fragment}, or none when it is null. */
    private static void expectLog(String what, String fragment) {
        final List<String> problems = new ArrayList<>();
        for (final String line : HostCallDriver.takeLogLines()) {
            if (line.startsWith("W ") || line.startsWith("E ")) {
                problems.add(line);
            }
        }
        final boolean held = fragment == null ? problems.isEmpty()
                : problems.size() == 1 && problems.get(0).contains(fragment);
        check(what + ": expected " + (fragment == null ? "no warning" : "one line with '"
                + fragment + "'") + ", logged " + problems, held);
    }

    private static void expectNone(String what, List<String> texts) {
        check(what + ": " + texts, texts.isEmpty());
    }

    private static void check(String what, boolean held) {
        if (!held) {
            failures.add(what);
        }
    }
}
