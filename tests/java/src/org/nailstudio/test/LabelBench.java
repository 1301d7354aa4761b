package org.nailstudio.test;

import java.util.Arrays;
import org.nailstudio.engine.EngineText;

/**
 * The cost of one TTF label drawn by the host: the library's rasterizer calls EngineText.drawText
 * (java.awt layout and drawing, the byte[] answer, its checks and un-premultiplying), timed on
 * the native side for each draw, the text cache bypassed. Prints the median and the 95th
 * percentile after a warm-up.
 *
 * <p>Arguments: --library PATH (the test library) [--count N] [--text TEXT] [--font FAMILY]
 * [--size PIXELS]. The default label is the sticker panel's title, 20 characters.
 */
public final class LabelBench {
    private LabelBench() {}

    public static void main(String[] args) {
        String library = null;
        int count = 2000;
        String text = "Choose Your Stickers";
        String font = "Carter One";
        float size = 32f;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--library" -> library = args[++i];
                case "--count" -> count = Integer.parseInt(args[++i]);
                case "--text" -> text = args[++i];
                case "--font" -> font = args[++i];
                case "--size" -> size = Float.parseFloat(args[++i]);
                default -> throw new IllegalArgumentException("unknown argument " + args[i]);
            }
        }
        if (library == null || count <= 0) {
            throw new IllegalArgumentException("usage: --library PATH [--count N] [--text TEXT]"
                    + " [--font FAMILY] [--size PIXELS]");
        }
        System.load(library);
        HostCallDriver.drawLabels(text, font, size, Math.max(200, count / 5));
        final long[] nanos = HostCallDriver.drawLabels(text, font, size, count);
        Arrays.sort(nanos);
        final LabelRaster raster = LabelRaster.draw(text, font, size, 0f, 0f, 1);
        if (!raster.hasInk() || !EngineText.takeBlankTexts().isEmpty()) {
            System.out.println("label bench: the label came out empty");
            System.exit(1);
        }
        System.out.printf("label bench: median %.3f ms over %d (p95 %.3f ms) for '%s' (%d"
                + " characters) in %s at %.0f px, %d x %d pixels%n",
                nanos[count / 2] / 1e6, count, nanos[(int) (count * 0.95)] / 1e6, text,
                text.codePointCount(0, text.length()), font, size, raster.width(), raster.height());
    }
}
