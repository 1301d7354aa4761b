// petal/runner/jni_text_rasterizer.h - TTF labels drawn by the Java host.
//
// A phone has no Pango: the host library hands each label to the host's static method
//
//   org.nailstudio.engine.EngineText.drawText(String text, String fontName, float fontSize,
//                                             int boxWidth, int boxHeight, int alignment,
//                                             int argbColor)
//   JNI signature (Ljava/lang/String;Ljava/lang/String;FIIII)[B
//
// with the label's text and family, its em size in pixels (a point size at 72 dpi), its
// dimensions rounded up to whole pixels (0: as wide or as tall as the text), the alignment in
// petal::TextAlignment order (0 left, 1 centre, 2 right) and opaque white (0xFFFFFFFF: the
// node's colour tints the picture). The answer is a byte[]: the width and the height as 4-byte
// big-endian ints, then width x height x 4 bytes of premultiplied RGBA, rows top-down (what
// ByteBuffer.putInt(w).putInt(h) and Bitmap.copyPixelsToBuffer give for an ARGB_8888 bitmap);
// null when nothing was drawn.
//
// The answer is checked (a length of 8 + width x height x 4, sizes not negative, a dimension
// asked for kept, pixels within kMaxImageSide and kMaxImagePixels) and un-premultiplied into the
// raster's straight-alpha image. The box is the answer's size, or the rounded-up dimension
// where one was asked for. A width or height of 0 gives an empty image with that box (an empty
// text is one line high); a picture too big for a texture may come as the 8-byte header alone.
// Anything else is a Warning under "petal.label" and an empty image with the dimensions as box.
//
// The method is looked up once, the class held by a global reference. A host without it gets one
// Warning line, and from then on every label is empty (emptyTextRaster): the game goes on. A
// Java exception thrown by the host is cleared and logged (under "petal.jni"); every local
// reference a draw makes is deleted before it returns, and no exception is left pending.
//
// Uses the VM of JniHostBridge (set in JNI_OnLoad) from the director's thread.
#pragma once

#include "petal/text_rasterizer.h"

namespace petal {

class JniTextRasterizer final : public TextRasterizer {
  public:
    /// The JNI class path and method of the host's text drawing.
    static constexpr const char* kClassName = "org/nailstudio/engine/EngineText";
    static constexpr const char* kMethodName = "drawText";
    static constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;FIIII)[B";
    /// The colour the text is asked in: opaque white.
    static constexpr int kTextColor = static_cast<int>(0xFFFFFFFFu);

    /// The process's one JNI rasterizer.
    static JniTextRasterizer& instance();

    /// Asks the host to draw `desc` (see the file comment).
    TextRaster rasterize(const LabelTTFDesc& desc) override;

  private:
    JniTextRasterizer() = default;
};

}  // namespace petal
