package org.nailstudio.engine;

import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.LineBreakMeasurer;
import java.awt.font.LineMetrics;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.text.AttributedString;
import java.text.Bidi;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.function.Supplier;

/**
 * The host's text drawing for TTF labels, with java.awt (headless): the text is laid out and
 * shaped by TextLayout (Arabic joined and right to left, Devanagari conjuncts), wrapped by
 * LineBreakMeasurer, and every character the label's font cannot show is drawn from a fallback
 * font of its script (Noto Sans Arabic, Noto Sans Devanagari, Noto Sans CJK). The game's family
 * names map to installed fonts as the asset pack's fonts.conf maps them.
 *
 * <p>The answer is what an Android host returns: width and height as big-endian ints, then
 * premultiplied RGBA rows, top-down. A picture too big for a texture is the header alone.
 *
 * <p>For the tests: the number of calls, the last request, the texts that had visible
 * characters but came out without a single pixel of ink, and an override of the answer.
 */
public final class EngineText {
    /** One drawText call's arguments. */
    public record Request(String text, String fontName, float fontSize, int boxWidth,
            int boxHeight, int alignment, int argbColor) {}

    private static final int MAX_SIDE = 8192;
    private static final long MAX_PIXELS = 8192L * 4096;
    private static final String DEFAULT_FAMILY = "DejaVu Sans";
    private static final FontRenderContext RENDER_CONTEXT = new FontRenderContext(null, true, true);

    /** The game's families and the installed faces that stand for them (assets/fonts.conf). */
    private static final Map<String, Face> GAME_FAMILIES = Map.of(
            "arial rounded mt bold", new Face("Comfortaa", Font.BOLD),
            "carter one", new Face("Leckerli One", Font.PLAIN),
            "cars", new Face("Lobster Two", Font.BOLD | Font.ITALIC),
            "brady bunch remastered", new Face("Comic Neue", Font.BOLD),
            "sans", new Face(DEFAULT_FAMILY, Font.PLAIN),
            "sans-serif", new Face(DEFAULT_FAMILY, Font.PLAIN));

    private record Face(String family, int style) {}

    /** A line laid out: null layout for an empty line. */
    private record Line(TextLayout layout, float ascent, float height) {}

    private static final Map<String, Font> fonts = new HashMap<>();
    private static Set<String> installedFamilies;
    private static Map<String, String> installedByLowerName;
    private static int calls;
    private static Request lastRequest;
    private static final List<String> blankTexts = new ArrayList<>();
    private static final List<String> textsMissingGlyphs = new ArrayList<>();
    private static int glyphsMissing;
    private static Supplier<byte[]> answerOverride;

    private EngineText() {}

    /**
     * Draws {@code text} in {@code fontName} at {@code fontSize} pixels to the em, in a box of
     * boxWidth x boxHeight pixels (0: as wide or as tall as the text; a width wraps at word
     * boundaries), lines aligned 0 left, 1 centre, 2 right, in {@code argbColor}.
     */
    public static synchronized byte[] drawText(String text, String fontName, float fontSize,
            int boxWidth, int boxHeight, int alignment, int argbColor) {
        ++calls;
        lastRequest = new Request(text, fontName, fontSize, boxWidth, boxHeight, alignment,
                argbColor);
        if (answerOverride != null) {
            return answerOverride.get();
        }
        final String shown = text == null ? "" : text;
        final Face face = faceFor(fontName == null ? "" : fontName);
        glyphsMissing = 0;
        final List<Line> lines = layOut(shown, face, fontSize, boxWidth);
        if (glyphsMissing > 0) {
            textsMissingGlyphs.add(shown);
        }
        float textWidth = 0;
        float textHeight = 0;
        for (final Line line : lines) {
            textWidth = Math.max(textWidth, line.layout() != null ? line.layout().getAdvance() : 0);
            textHeight += line.height();
        }
        final int width = boxWidth > 0 ? boxWidth : (int) Math.ceil(textWidth);
        final int height = boxHeight > 0 ? boxHeight : (int) Math.ceil(textHeight);
        if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE
                || (long) width * height > MAX_PIXELS) {
            if (width > 0 && height > 0 && hasVisibleCharacter(shown)) {
                blankTexts.add(shown);
            }
            return header(width, height, 0);
        }

        final BufferedImage image =
                new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        final Graphics2D graphics = image.createGraphics();
        graphics.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
                RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS,
                RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING,
                RenderingHints.VALUE_ANTIALIAS_ON);
        graphics.setColor(new Color(argbColor, true));
        float top = 0;
        for (final Line line : lines) {
            if (top >= height) {
                break;
            }
            final TextLayout layout = line.layout();
            if (layout != null) {
                // Wrapped lines are aligned without the spaces they end in; a right-to-left
                // line has those on its left.
                final float advance = layout.getAdvance();
                final float shownWidth = boxWidth > 0 ? layout.getVisibleAdvance() : advance;
                final float free = width - shownWidth;
                final float x = switch (alignment) {
                    case 0 -> 0;
                    case 2 -> free;
                    default -> free / 2;
                };
                final float hidden = layout.isLeftToRight() ? 0 : advance - shownWidth;
                layout.draw(graphics, x - hidden, top + line.ascent());
            }
            top += line.height();
        }
        graphics.dispose();

        final int[] pixels = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        final byte[] answer = header(width, height, pixels.length);
        int at = 8;
        int ink = 0;
        for (final int argb : pixels) {
            answer[at] = (byte) (argb >> 16);
            answer[at + 1] = (byte) (argb >> 8);
            answer[at + 2] = (byte) argb;
            answer[at + 3] = (byte) (argb >>> 24);
            ink |= argb;
            at += 4;
        }
        if ((ink >>> 24) == 0 && hasVisibleCharacter(shown)) {
            blankTexts.add(shown);
        }
        return answer;
    }

    /** Number of drawText calls so far. */
    public static synchronized int calls() {
        return calls;
    }

    /** The arguments of the last drawText call, or null. */
    public static synchronized Request lastRequest() {
        return lastRequest;
    }

    /** Texts with visible characters that came out without a pixel of ink, since the last take. */
    public static synchronized List<String> takeBlankTexts() {
        final List<String> taken = new ArrayList<>(blankTexts);
        blankTexts.clear();
        return taken;
    }

    /** Texts with characters no installed font could show (drawn as boxes), since the last take. */
    public static synchronized List<String> takeTextsMissingGlyphs() {
        final List<String> taken = new ArrayList<>(textsMissingGlyphs);
        textsMissingGlyphs.clear();
        return taken;
    }

    /**
     * Makes drawText answer what {@code answer} gives (it may throw) instead of drawing; null
     * ends that.
     */
    public static synchronized void overrideAnswer(Supplier<byte[]> answer) {
        answerOverride = answer;
    }

    private static byte[] header(int width, int height, int pixelCount) {
        final byte[] answer = new byte[8 + pixelCount * 4];
        for (int i = 0; i < 4; ++i) {
            answer[i] = (byte) (width >>> (24 - 8 * i));
            answer[4 + i] = (byte) (height >>> (24 - 8 * i));
        }
        return answer;
    }

    private static List<Line> layOut(String text, Face face, float size, int boxWidth) {
        final Font primary = font(face.family(), face.style(), size);
        // The whole text reads in the direction of its first letter that has one.
        final boolean leftToRight =
                new Bidi(text, Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT).baseIsLeftToRight();
        final List<Line> lines = new ArrayList<>();
        for (final String paragraph : text.split("\n", -1)) {
            if (paragraph.isEmpty()) {
                final LineMetrics metrics = primary.getLineMetrics(" ", RENDER_CONTEXT);
                lines.add(new Line(null, metrics.getAscent(),
                        metrics.getAscent() + metrics.getDescent() + metrics.getLeading()));
                continue;
            }
            final AttributedString styled = styled(paragraph, primary, face.style(), size);
            styled.addAttribute(TextAttribute.RUN_DIRECTION, leftToRight
                    ? TextAttribute.RUN_DIRECTION_LTR : TextAttribute.RUN_DIRECTION_RTL);
            if (boxWidth > 0) {
                final LineBreakMeasurer measurer =
                        new LineBreakMeasurer(styled.getIterator(), RENDER_CONTEXT);
                while (measurer.getPosition() < paragraph.length()) {
                    lines.add(line(measurer.nextLayout(boxWidth)));
                }
            } else {
                lines.add(line(new TextLayout(styled.getIterator(), RENDER_CONTEXT)));
            }
        }
        return lines;
    }

    private static Line line(TextLayout layout) {
        return new Line(layout, layout.getAscent(),
                layout.getAscent() + layout.getDescent() + layout.getLeading());
    }

    /**
     * The paragraph with a font on every character: the label's font where it can show the
     * character, else its script's fallback. Spaces, punctuation and combining marks stay in
     * the run before them, so a word is shaped in one font.
     */
    private static AttributedString styled(String paragraph, Font primary, int style, float size) {
        final AttributedString styled = new AttributedString(paragraph);
        Font current = null;
        int runStart = 0;
        for (int at = 0; at < paragraph.length(); ) {
            final int codePoint = paragraph.codePointAt(at);
            final Character.UnicodeScript script = Character.UnicodeScript.of(codePoint);
            final boolean neutral = script == Character.UnicodeScript.COMMON
                    || script == Character.UnicodeScript.INHERITED;
            final Font chosen;
            if (neutral && current != null && current.canDisplay(codePoint)) {
                chosen = current;
            } else if (primary.canDisplay(codePoint)) {
                chosen = primary;
            } else {
                chosen = fallback(script, paragraph, style, size, codePoint);
            }
            if (!chosen.canDisplay(codePoint) && isVisible(codePoint)) {
                ++glyphsMissing;
            }
            if (chosen != current) {
                if (current != null) {
                    styled.addAttribute(TextAttribute.FONT, current, runStart, at);
                }
                current = chosen;
                runStart = at;
            }
            at += Character.charCount(codePoint);
        }
        if (current != null) {
            styled.addAttribute(TextAttribute.FONT, current, runStart, paragraph.length());
        }
        return styled;
    }

    private static Font fallback(Character.UnicodeScript script, String paragraph, int style,
            float size, int codePoint) {
        final String family = scriptFamily(script, paragraph);
        if (family != null && installed(family)) {
            final Font font = font(family, style, size);
            if (font.canDisplay(codePoint)) {
                return font;
            }
        }
        for (final String other : new String[] {"Noto Sans", DEFAULT_FAMILY}) {
            if (installed(other)) {
                final Font font = font(other, style, size);
                if (font.canDisplay(codePoint)) {
                    return font;
                }
            }
        }
        // The logical font falls back through the system's fonts on its own.
        return font(Font.DIALOG, style, size);
    }

    /** The installed family for a script the game's own fonts lack, or null. */
    private static String scriptFamily(Character.UnicodeScript script, String context) {
        return switch (script) {
            case ARABIC -> "Noto Sans Arabic";
            case DEVANAGARI -> "Noto Sans Devanagari";
            case HIRAGANA, KATAKANA -> "Noto Sans CJK JP";
            case HANGUL -> "Noto Sans CJK KR";
            case HAN -> hasScript(context, Character.UnicodeScript.HIRAGANA)
                            || hasScript(context, Character.UnicodeScript.KATAKANA)
                    ? "Noto Sans CJK JP"
                    : hasScript(context, Character.UnicodeScript.HANGUL) ? "Noto Sans CJK KR"
                    : "Noto Sans CJK SC";
            default -> null;
        };
    }

    private static boolean hasScript(String text, Character.UnicodeScript script) {
        return text.codePoints().anyMatch(c -> Character.UnicodeScript.of(c) == script);
    }

    private static boolean hasVisibleCharacter(String text) {
        return text.codePoints().anyMatch(EngineText::isVisible);
    }

    private static boolean isVisible(int codePoint) {
        return !Character.isWhitespace(codePoint) && !Character.isSpaceChar(codePoint)
                && !Character.isISOControl(codePoint)
                && Character.getType(codePoint) != Character.FORMAT;
    }

    private static Face faceFor(String fontName) {
        final String lower = fontName.toLowerCase(Locale.ROOT);
        final Face game = GAME_FAMILIES.get(lower);
        if (game != null) {
            return installed(game.family()) ? game : new Face(defaultFamily(), game.style());
        }
        final String family = installedFamily(lower);
        return new Face(family != null ? family : defaultFamily(), Font.PLAIN);
    }

    private static String defaultFamily() {
        return installed(DEFAULT_FAMILY) ? DEFAULT_FAMILY : Font.SANS_SERIF;
    }

    private static Font font(String family, int style, float size) {
        final String key = family + '\u0000' + style + '\u0000' + size;
        return fonts.computeIfAbsent(key, unused -> new Font(family, style, 1).deriveFont(size));
    }

    private static boolean installed(String family) {
        loadFamilies();
        return installedFamilies.contains(family);
    }

    private static String installedFamily(String lowerName) {
        loadFamilies();
        return installedByLowerName.get(lowerName);
    }

    private static void loadFamilies() {
        if (installedFamilies != null) {
            return;
        }
        installedFamilies = new HashSet<>();
        installedByLowerName = new HashMap<>();
        for (final String family : GraphicsEnvironment.getLocalGraphicsEnvironment()
                .getAvailableFontFamilyNames(Locale.ROOT)) {
            installedFamilies.add(family);
            installedByLowerName.put(family.toLowerCase(Locale.ROOT), family);
        }
    }
}
