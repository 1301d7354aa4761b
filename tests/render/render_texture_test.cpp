// Render textures: clearing, row order, nesting, the flipped display sprite, saving and the
// draw-read-save-load round trip.
#include "petal/render_texture.h"

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "petal/file_utils.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "png_test_support.h"
#include "support/log_capture.h"
#include "support/scratch_dir.h"

namespace petal {
namespace {

using test::GlTest;
using test::near;
using test::quadOver;
using test::solidImage;

// Drives off-screen drawing from begin to end, then checks the pixels read back against values
// worked out by hand, an earlier read-back or a saved file. Drawing counts y upwards from the
// target's lower left, while an Image has its top row first, so expected positions are turned over
// between the two. Targets hold premultiplied colour; readImage and the RGBA files give straight
// colour. The fixture points the writable directory at a scratch directory, so a bare name given
// to savePng is found again through dir_.file.
class RenderTextureTest : public GlTest {
  protected:
    // The base fixture goes first. A failed ASSERT here keeps the test body from running, so no
    // test saves into some other directory.
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(FileUtils::shared().setWritableDirectory(dir_.path()));
    }
    // The shared cache goes before the base teardown because its textures own GL objects; a later
    // test also starts with nothing cached.
    void TearDown() override {
        TextureCache::discardShared();
        GlTest::TearDown();
    }
    // As a member of the fixture it is made anew for each test and outlives TearDown.
    test::ScratchDir dir_;
};

// A quad of plain colour over design rectangle `rect`.
void fill(Rect rect, Color4B color) {
    // Replace blending stores the four values as given, alpha included. So {0, 0, 0, 0} cuts a
    // hole, and a translucent colour is taken as already premultiplied. The quad lands in
    // whichever target is begun.
    Renderer::current()->drawColorQuad(quadOver(rect, color), BlendFunc::replace());
}

TEST_F(RenderTextureTest, StartsTransparentAndClearsBegunOrNot) {
    RenderTexture* target = RenderTexture::create(5, 3);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->contentSize(), (Size{5.0f, 3.0f}));
    EXPECT_TRUE(near(target->readImage().pixelAt(4, 2), {0, 0, 0, 0}, 0));
    // Cleared without begin: the call has to reach this target by itself.
    target->clear(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(near(target->readImage().pixelAt(2, 1), {255, 0, 0, 255}, 0));
    ASSERT_TRUE(target->beginAndClear(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_TRUE(target->isDrawing());
    target->end();
    EXPECT_FALSE(target->isDrawing());
    // The clear colour is premultiplied, so blue 0.5 at alpha 0.5 reads back as straight blue 255.
    // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of one.
    EXPECT_TRUE(near(target->readImage().pixelAt(0, 0), {0, 0, 255, 128}, 1));
}

TEST_F(RenderTextureTest, ReadBackIsTopDownAndUnitsArePixelsFromTheLowerLeft) {
    RenderTexture* target = RenderTexture::create(4, 6);
    target->beginAndClear(0, 0, 0, 1);
    fill({{0.0f, 4.0f}, {4.0f, 2.0f}}, {255, 0, 0, 255});  // top two rows
    fill({{1.0f, 0.0f}, {1.0f, 1.0f}}, {0, 255, 0, 255});  // one pixel at (1, 0) from below
    target->end();
    const Image image = target->readImage();
    // A pixel at height y from below is in image row 6 - 1 - y: heights 5 and 4 are rows 0 and 1,
    // and the green pixel at height 0 is row 5.
    EXPECT_EQ(image.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(3, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(0, 2), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(1, 5), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(image.pixelAt(0, 5), (Color4B{0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, NestedTargetsReturnToTheOuterOne) {
    RenderTexture* outer = RenderTexture::create(2, 2);
    RenderTexture* inner = RenderTexture::create(2, 2);
    outer->beginAndClear(0, 0, 0, 0);
    fill({{0.0f, 0.0f}, {1.0f, 2.0f}}, {255, 0, 0, 255});
    // Begun while the outer target is still open, so its end has to bring back the outer one
    // rather than the frame.
    inner->beginAndClear(0, 0, 1, 1);
    fill({{0.0f, 0.0f}, {2.0f, 2.0f}}, {0, 255, 0, 255});
    inner->end();
    // Tells whether the outer target came back: had drawing stayed in the inner one, its right
    // column would turn blue and the outer one's would stay clear.
    fill({{1.0f, 0.0f}, {1.0f, 2.0f}}, {0, 0, 255, 255});
    outer->end();
    EXPECT_EQ(renderer_->targetDepth(), 0);
    const Image image = outer->readImage();
    EXPECT_EQ(image.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(1, 0), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(inner->readImage().pixelAt(1, 1), (Color4B{0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, DisplaySpriteShowsThePictureUprightWithItsOwnBlend) {
    RenderTexture* source = RenderTexture::create(2, 2);
    source->beginAndClear(0, 0, 1, 1);
    fill({{0.0f, 1.0f}, {2.0f, 1.0f}}, {255, 0, 0, 255});  // top row red, bottom blue
    source->end();
    // The texture's rows run from the bottom up, so the sprite has to flip them to stand upright.
    EXPECT_TRUE(source->sprite()->isFlipY());
    EXPECT_EQ(source->sprite()->blendFunc(), BlendFunc::premultiplied());
    // Centred at (1, 1), the 2 x 2 picture covers the 2 x 2 copy pixel for pixel.
    source->setPosition({1.0f, 1.0f});  // placed by its centre

    RenderTexture* copy = RenderTexture::create(2, 2);
    copy->begin();
    source->visit(*renderer_, Affine::identity());
    copy->end();
    const Image image = copy->readImage();
    EXPECT_EQ(image.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(0, 1), (Color4B{0, 0, 255, 255}));

    // Its own blend: (ZERO, ONE_MINUS_SRC_ALPHA) of an opaque picture erases what lies below.
    source->sprite()->setBlendFunc({kBlendZero, kBlendOneMinusSrcAlpha});
    // Plain begin asks for no clear, so the opaque picture from the first visit lies underneath.
    // With source alpha 1 it is kept by a factor of 1 - 1 = 0, and the source adds nothing.
    copy->begin();
    source->visit(*renderer_, Affine::identity());
    copy->end();
    EXPECT_EQ(copy->readImage().pixelAt(1, 1), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, DrawReadSaveLoadRoundTripIsWithinOneStep) {
    // A picture with many colours and alphas, drawn premultiplied into a render texture.
    Image picture = Image::blank(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Alpha runs from 15 to 15 + 15 * 15 = 240 and is never 0, since a pixel of alpha 0
            // would lose its colour when premultiplied and could not be compared.
            picture.setPixel(x, y,
                             {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16),
                              static_cast<uint8_t>(255 - x * 8), static_cast<uint8_t>(15 + x * y)});
        }
    }
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(picture));
    sprite->setPosition({8.0f, 8.0f});
    // Replace copies texels with their alpha; blending would mix them with the target's contents.
    sprite->setBlendFunc(BlendFunc::replace());
    RenderTexture* first = RenderTexture::create(16, 16);
    first->begin();
    sprite->visit(*renderer_, Affine::identity());
    first->end();
    const Image drawn = first->readImage();
    ASSERT_TRUE(first->savePng("round.png", PngFormat::Rgba));

    Sprite* loaded = Sprite::createWithFile(dir_.file("round.png"));
    ASSERT_EQ(loaded->contentSize(), (Size{16.0f, 16.0f}));
    loaded->setPosition({8.0f, 8.0f});
    loaded->setBlendFunc(BlendFunc::replace());
    RenderTexture* second = RenderTexture::create(16, 16);
    second->begin();
    loaded->visit(*renderer_, Affine::identity());
    second->end();
    const Image again = second->readImage();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both pictures went through the same premultiplying, so saving and loading may add
            // one step at most.
            ASSERT_TRUE(near(again.pixelAt(x, y), drawn.pixelAt(x, y), 1)) << x << ", " << y;
            // Premultiplied colour is coarser the lower the alpha: one held step is 255 / alpha
            // steps of straight colour. The limit is 255 / 15 + 1 = 18 at (0, 0) and 255 / 240 + 1
            // = 2 at (15, 15).
            ASSERT_TRUE(near(drawn.pixelAt(x, y), picture.pixelAt(x, y), 255 / (15 + x * y) + 1))
                << x << ", " << y;
        }
    }
}

TEST_F(RenderTextureTest, SavedPhotographDecodesToExactlyThePixelsReadBack) {
    // A window-sized frame of translucent noise: every band of the encoder and every kind of
    // alpha, read back as the game photographs a screen, saved both ways, decoded both ways.
    const int wide = 768;
    const int high = 1024;
    Sprite* sprite = Sprite::createWithTexture(
        Texture::createWithImage(test::pictureOf(test::Content::Translucent, wide, high)));
    sprite->setPosition({wide / 2.0f, high / 2.0f});
    sprite->setBlendFunc(BlendFunc::replace());
    RenderTexture* target = RenderTexture::create(wide, high);
    ASSERT_NE(target, nullptr);
    target->begin();
    sprite->visit(*renderer_, Affine::identity());
    target->end();
    const Image readBack = target->readImage();
    ASSERT_EQ(readBack.width(), wide);
    ASSERT_TRUE(target->savePng("photo-rgba.png", PngFormat::Rgba));
    ASSERT_TRUE(target->savePng("photo-rgb.png", PngFormat::Rgb));
    // A file without alpha keeps the colours as they look over black, so the expected picture is
    // flattened the same way.
    const Image flat = test::flattenedOntoBlack(readBack);
    // PNG is lossless, so equality is exact here, with no tolerance.
    EXPECT_EQ(loadPngFile(dir_.file("photo-rgba.png")), readBack);
    EXPECT_EQ(loadPngFile(dir_.file("photo-rgb.png")), flat);
    // The raw bytes go to a second decoder, so a mistake shared by the engine's own writer and
    // reader would still show.
    const auto rgba = FileUtils::shared().readBytes(dir_.file("photo-rgba.png"));
    const auto rgb = FileUtils::shared().readBytes(dir_.file("photo-rgb.png"));
    EXPECT_EQ(test::decodeWithSpng(rgba), readBack);
    EXPECT_EQ(test::decodeWithSpng(rgb), flat);
}

TEST_F(RenderTextureTest, SavesWithOrWithoutAlphaIntoTheWritableDirectory) {
    RenderTexture* target = RenderTexture::create(3, 2);
    target->clear(0.5f, 0.0f, 0.0f, 0.5f);  // premultiplied: straight red at half alpha
    ASSERT_TRUE(target->savePng("with.png", PngFormat::Rgba));
    // A full path is accepted as well as a bare name, as long as it lies inside the writable
    // directory.
    ASSERT_TRUE(target->savePng(dir_.file("without.png"), PngFormat::Rgb));
    const Image with = loadPngFile(dir_.file("with.png"));
    const Image without = loadPngFile(dir_.file("without.png"));
    ASSERT_EQ(with.width(), 3);
    EXPECT_TRUE(near(with.pixelAt(2, 1), {255, 0, 0, 128}, 1));
    // Without alpha the held red of 0.5 stays about 128 instead of being divided back to 255.
    EXPECT_TRUE(near(without.pixelAt(2, 1), {128, 0, 0, 255}, 1));

    test::LogCapture log;
    EXPECT_FALSE(target->savePng("../outside.png", PngFormat::Rgba));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(dir_.path()) / ".." / "outside.png"));
    EXPECT_TRUE(log.has("petal.rendertexture", "not written"));
}

TEST_F(RenderTextureTest, MisuseIsRefusedWithALogLine) {
    test::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
    EXPECT_EQ(RenderTexture::create(5, 1 << 20), nullptr);
    RenderTexture* target = RenderTexture::create(2, 2);
    // An end without a begin is logged and must not take the target depth below zero.
    target->end();
    ASSERT_TRUE(target->begin());
    // The refused second begin must not add a level: the single end below has to bring the depth
    // back to 0.
    EXPECT_FALSE(target->begin());
    target->end();
    EXPECT_EQ(renderer_->targetDepth(), 0);
    // Two refused sizes, the stray end and the second begin make four lines; the matched begin and
    // end log nothing.
    EXPECT_EQ(log.count("petal.rendertexture"), 4u);
}

// A kept picture moves onto a plain texture between frames: the same Texture, the same pixels
// shown and read back, its opaque rectangles found; no more drawing into it.
TEST_F(RenderTextureTest, AKeptPictureShowsAndReadsAsBeforeFromAPlainTexture) {
    constexpr int kWide = 160;
    constexpr int kHigh = 120;
    RenderTexture* picture = RenderTexture::create(kWide, kHigh);
    picture->beginAndClear(0.1f, 0.6f, 0.3f, 1.0f);
    fill({{40.0f, 20.0f}, {60.0f, 80.0f}}, {0, 0, 0, 0});   // a clear hole
    fill({{0.0f, 0.0f}, {10.0f, 10.0f}}, {90, 0, 0, 200});  // a translucent corner, bottom left
    picture->end();
    picture->setPosition({kWide / 2.0f, kHigh / 2.0f});
    // Shows the picture over opaque yellow, so that the hole and the translucent corner come out
    // in the result. Used before and after the move to compare the two.
    const auto shown = [&] {
        RenderTexture* copy = RenderTexture::create(kWide, kHigh);
        copy->beginAndClear(1, 1, 0, 1);
        picture->visit(*renderer_, Affine::identity());
        copy->end();
        return copy->readImage();
    };
    const Image before = picture->readImage();
    const Image shownBefore = shown();
    Texture* texture = picture->texture();
    const uint32_t drawnInto = texture->bindableName();

    // This only asks for the move; betweenFrames carries it out, which is why isKept is still
    // false after two requests.
    ASSERT_TRUE(picture->keepPicture());
    EXPECT_TRUE(picture->keepPicture()) << "asked twice";
    EXPECT_FALSE(picture->isKept()) << "only between frames";
    renderer_->betweenFrames();
    ASSERT_TRUE(picture->isKept());
    // The Texture object stays, so whoever holds the pointer keeps a valid picture, while the GL
    // name beneath it changes.
    EXPECT_EQ(picture->texture(), texture);
    EXPECT_NE(texture->bindableName(), drawnInto);
    EXPECT_FALSE(texture->isOpaque());
    // Rows of the texture run from the drawing's bottom: the hole is rows 20..100 from there.
    // Largest first; the two bands above and below it are as large, the lower one found first.
    const std::vector<Texture::TexelRect> want{
        {100, 0, 60, 120}, {0, 10, 40, 110}, {40, 0, 60, 20}, {40, 100, 60, 20}};
    // The hole spans columns 40..100. Right of it lie 60 x 120 = 7200 texels; left of it 40 x 110
    // = 4400, starting at row 10 to avoid the translucent corner; each band has 60 x 20 = 1200.
    // The 30 x 10 piece beside the corner is not listed.
    EXPECT_EQ(texture->opaqueRects(), want);
    EXPECT_TRUE(test::samePixels(picture->readImage(), before));
    EXPECT_TRUE(test::samePixels(shown(), shownBefore));

    test::LogCapture log;
    EXPECT_FALSE(picture->begin());
    // clear returns nothing, so its refusal shows only in the log and in the unchanged pixels.
    picture->clear(0, 0, 0, 0);
    EXPECT_TRUE(log.has("petal.rendertexture", "kept"));
    EXPECT_TRUE(test::samePixels(picture->readImage(), before)) << "nothing drawn over it";
}

TEST_F(RenderTextureTest, RewrittenFileIsSeenAfterThePurgeWhileOldSpritesKeepTheirPicture) {
    const std::string path = dir_.file("Nail_Painted3.png");
    ASSERT_TRUE(savePngFile(solidImage(2, 2, {255, 0, 0, 255}), path));
    // The RefPtr keeps this sprite, and through it the old texture, alive when the pool is drained
    // below.
    const RefPtr<Sprite> before(Sprite::createWithFile(path));
    before->setPosition({1.0f, 1.0f});
    Texture* first = before->texture();
    EXPECT_EQ(TextureCache::shared().load(path), first);  // loaded once

    ASSERT_TRUE(savePngFile(solidImage(2, 2, {0, 0, 255, 255}), path));
    EXPECT_EQ(TextureCache::shared().load(path), first);  // still the cached picture
    TextureCache::shared().removeAll();
    // Emptying the cache drops only its own reference. Those waiting in the pool must go too
    // before the count of 1 can be checked.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(TextureCache::shared().count(), 0u);
    EXPECT_EQ(first->referenceCount(), 1);  // the sprite's only

    Sprite* after = Sprite::createWithFile(path);
    after->setPosition({1.0f, 1.0f});
    EXPECT_NE(after->texture(), first);
    RenderTexture* target = RenderTexture::create(2, 2);
    target->begin();
    before->visit(*renderer_, Affine::identity());
    target->end();
    EXPECT_EQ(target->readImage().pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    target->begin();
    after->visit(*renderer_, Affine::identity());
    target->end();
    EXPECT_EQ(target->readImage().pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
}

// A rectangle read back is the held bytes (premultiplied, rows bottom-up); written back after a
// clear it gives those bytes again, and the picture's content rectangle takes it in again.
TEST_F(RenderTextureTest, ARectangleReadBackIsWrittenBackExactly) {
    RenderTexture* target = RenderTexture::create(8, 6);
    ASSERT_NE(target, nullptr);
    target->beginAndClear(0, 0, 0, 0);
    fill({{1.0f, 1.0f}, {4.0f, 3.0f}}, {30, 20, 10, 40});  // translucent: premultiplied stays
    fill({{3.0f, 2.0f}, {1.0f, 1.0f}}, {0, 255, 0, 255});
    target->end();
    const PixelRect rect{1, 1, 4, 3};
    std::vector<uint8_t> held;
    // Taken just before the read, so the difference is the cost of this one rectangle: a single
    // wait for the GL.
    const int syncs = renderer_->stats().syncCalls;
    ASSERT_TRUE(target->readPixelsIn(rect, held));
    EXPECT_EQ(renderer_->stats().syncCalls, syncs + 1);
    ASSERT_EQ(held.size(), 4u * 3u * 4u);
    // Row 1 of the rectangle (its second from the bottom), column 2: the green pixel at (3, 2).
    const size_t green = (1 * 4 + 2) * 4;
    // Index (1 * 4 + 2) * 4 = 24 is the pixel's first byte, so green is byte 25 and alpha byte 27.
    EXPECT_EQ(held[green + 1], 255);
    EXPECT_EQ(held[green + 3], 255);
    const Image drawn = target->readImage();

    target->clear(0, 0, 0, 0);
    // A fully transparent clear leaves no content, so the rectangle checked at the end can only
    // come from the write.
    EXPECT_EQ(target->texture()->contentRect().width, 0);
    ASSERT_TRUE(target->writePixelsIn(rect, held));
    std::vector<uint8_t> again;
    ASSERT_TRUE(target->readPixelsIn(rect, again));
    EXPECT_EQ(again, held);
    EXPECT_EQ(target->readImage(), drawn);
    EXPECT_EQ(target->texture()->contentRect(), (Texture::TexelRect{1, 1, 4, 3}));
}

TEST_F(RenderTextureTest, RectanglesOutsideOrOfTheWrongSizeAreRefusedWithALogLine) {
    test::LogCapture log;
    RenderTexture* target = RenderTexture::create(4, 4);
    // Filled beforehand, so that finding it empty shows a refused read clears the caller's buffer.
    std::vector<uint8_t> pixels(4, 7);
    // Columns 3 and 4 are asked for, but a target 4 wide ends at column 3.
    EXPECT_FALSE(target->readPixelsIn({3, 3, 2, 1}, pixels));
    EXPECT_TRUE(pixels.empty());
    EXPECT_FALSE(target->readPixelsIn({0, 0, 0, 1}, pixels));
    // 2 x 2 pixels of 4 bytes need 16, one more than given.
    EXPECT_FALSE(target->writePixelsIn({0, 0, 2, 2}, std::vector<uint8_t>(15)));
    ASSERT_TRUE(target->begin());
    // The size is right this time; the write is refused because the target is being drawn into.
    EXPECT_FALSE(target->writePixelsIn({0, 0, 1, 1}, std::vector<uint8_t>(4)));
    target->end();
    EXPECT_EQ(log.count("petal.rendertexture"), 4u);
    EXPECT_EQ(target->texture()->contentRect().width, 0) << "nothing was written";
}

}  // namespace
}  // namespace petal
