package org.nailstudio.test;

import java.util.Arrays;

/**
 * A label as the library's installed rasterizer gave it back (HostCallDriver.rasterize): its box
 * in design units and its straight-alpha picture, each pixel 0xRRGGBBAA.
 */
public record LabelRaster(float boxWidth, float boxHeight, int width, int height, int[] pixels) {
    /** Draws one label through the installed rasterizer. */
    public static LabelRaster draw(String text, String font, float size, float boxWidth,
            float boxHeight, int alignment) {
        final int[] answer =
                HostCallDriver.rasterize(text, font, size, boxWidth, boxHeight, alignment);
        return new LabelRaster(Float.intBitsToFloat(answer[0]), Float.intBitsToFloat(answer[1]),
                answer[2], answer[3], Arrays.copyOfRange(answer, 4, answer.length));
    }

    /** The alpha at column x, row y. */
    public int alpha(int x, int y) {
        return pixels[y * width + x] & 0xFF;
    }

    /** {left, top, right, bottom} of the pixels with alpha, right and bottom exclusive. */
    public int[] ink() {
        return ink(0, height);
    }

    /** {left, top, right, bottom} of the pixels with alpha in rows [from, to). */
    public int[] ink(int from, int to) {
        int left = width;
        int top = height;
        int right = 0;
        int bottom = 0;
        for (int y = Math.max(from, 0); y < Math.min(to, height); ++y) {
            for (int x = 0; x < width; ++x) {
                if (alpha(x, y) > 0) {
                    left = Math.min(left, x);
                    top = Math.min(top, y);
                    right = Math.max(right, x + 1);
                    bottom = Math.max(bottom, y + 1);
                }
            }
        }
        return new int[] {left, top, right, bottom};
    }

    /** The alpha of each column, summed over the rows. */
    public int[] columns() {
        final int[] sums = new int[width];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                sums[x] += alpha(x, y);
            }
        }
        return sums;
    }

    /** True when some pixel has alpha. */
    public boolean hasInk() {
        return Arrays.stream(pixels).anyMatch(p -> (p & 0xFF) > 0);
    }

    /** Pixels with alpha whose colour is not white (the text is asked in white). */
    public long notWhite() {
        return Arrays.stream(pixels).filter(p -> (p & 0xFF) > 0 && (p >>> 8) != 0xFFFFFF).count();
    }

    @Override
    public String toString() {
        return "box " + boxWidth + " x " + boxHeight + ", picture " + width + " x " + height;
    }
}
