// Encoding (exact round trips through libpng and libspng at every size, content, format and band
// split), damaged input beyond the suite's samples, and atomic saving.
#include "petal/png_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "png_test_support.h"
#include "support/log_capture.h"
#include "support/scratch_dir.h"

namespace petal {
namespace {

namespace fs = std::filesystem;
using test::Content;
using test::decodeWithSpng;
using test::flattenedOntoBlack;
using test::pictureOf;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3 x 2 picture with every kind of alpha the codec must keep apart.
Image sampleImage() {
    Image image = Image::blank(3, 2);
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(1, 0, {0, 255, 0, 128});
    image.setPixel(2, 0, {0, 0, 255, 0});
    image.setPixel(0, 1, {10, 20, 30, 1});
    image.setPixel(1, 1, {200, 100, 50, 254});
    image.setPixel(2, 1, {255, 255, 255, 255});
    return image;
}

TEST(PngCodec, EverySizeContentFormatAndBandSplitDecodesExactlyThroughLibpngAndLibspng) {
    struct Size {
        int width, height;
    };
    // 1 x 1; tiny; odd widths, so no band holds a round number of bytes; a picture of fewer
    // rows than there are threads; one of several default bands (about 128 KiB each).
    const Size sizes[] = {{1, 1}, {3, 7}, {37, 5}, {1001, 3}, {613, 301}};
    // Default bands, one band a row (more bands than threads), bands that do not divide the
    // height, and one band for the whole picture.
    const int bandRowsTried[] = {0, 1, 3, 1 << 20};
    for (const Size size : sizes) {
        for (const Content content :
             {Content::Flat, Content::Speckled, Content::Noisy, Content::Translucent}) {
            const Image image = pictureOf(content, size.width, size.height);
            for (const PngFormat format : {PngFormat::Rgba, PngFormat::Rgb}) {
                const Image expected =
                    format == PngFormat::Rgba ? image : flattenedOntoBlack(image);
                for (const int bandRows : bandRowsTried) {
                    for (const PngCompression compression :
                         {PngCompression::Fast, PngCompression::Compact, PngCompression::None}) {
                        const std::vector<uint8_t> bytes = encodePng(
                            image,
                            {.format = format, .compression = compression, .bandRows = bandRows});
                        const auto where = ::testing::Message()
                                           << size.width << " x " << size.height << " content "
                                           << static_cast<int>(content) << " format "
                                           << static_cast<int>(format) << " bandRows " << bandRows
                                           << " compression " << static_cast<int>(compression);
                        ASSERT_EQ(decodePng(bytes, "bands"), expected) << where;
                        ASSERT_EQ(decodeWithSpng(bytes), expected) << where;
                        // The colour type is the one asked for (RGB files stay RGB).
                        ASSERT_EQ(bytes[25], format == PngFormat::Rgba ? 6 : 2) << where;
                    }
                }
            }
        }
    }
}

TEST(PngCodec, FileBytesDoNotDependOnTheThreadCount) {
    const Image image = pictureOf(Content::Translucent, 613, 301);
    for (const int bandRows : {0, 1, 7}) {
        const std::vector<uint8_t> alone = encodePng(image, {.bandRows = bandRows, .threads = 1});
        for (const int threads : {2, 3, 8, 64}) {
            EXPECT_EQ(encodePng(image, {.bandRows = bandRows, .threads = threads}), alone)
                << "bandRows " << bandRows << " threads " << threads;
        }
    }
}

TEST(PngCodec, BandsReachBackIntoTheRowsAboveThem) {
    // Noise whose rows repeat every 8 rows compresses only by pointing 8 rows back. Each band's
    // deflate stream is primed with the data before it, so bands of 16 rows still find the
    // first 8 of their rows in the band above and cost little more than one stream; unprimed,
    // half of every band would be stored as noise.
    const Image tile = pictureOf(Content::Noisy, 640, 8);
    Image image = Image::blank(640, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            image.setPixel(x, y, tile.pixelAt(x, y % 8));
        }
    }
    const PngEncodeOptions banded{.compression = PngCompression::Compact, .bandRows = 16};
    const PngEncodeOptions whole{.compression = PngCompression::Compact, .bandRows = 1 << 20};
    const size_t bandedBytes = encodePng(image, banded).size();
    const size_t wholeBytes = encodePng(image, whole).size();
    EXPECT_LT(bandedBytes, wholeBytes + wholeBytes / 10);
    EXPECT_EQ(decodeWithSpng(encodePng(image, banded)), image);
}

TEST(PngCodec, RgbaRoundTripIsExact) {
    const Image image = sampleImage();
    const std::vector<uint8_t> bytes = encodePng(image);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(decodePng(bytes, "sample"), image);
    // The same with every compression, and the compressions differ in size as they promise.
    const std::vector<uint8_t> none = encodePng(image, {.compression = PngCompression::None});
    const std::vector<uint8_t> compact = encodePng(image, {.compression = PngCompression::Compact});
    EXPECT_EQ(decodePng(none, "none"), image);
    EXPECT_EQ(decodePng(compact, "compact"), image);
    Image big = Image::blank(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            big.setPixel(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 9, 255});
        }
    }
    const size_t storedBytes = encodePng(big, {.compression = PngCompression::None}).size();
    const size_t fastBytes = encodePng(big).size();
    const size_t compactBytes = encodePng(big, {.compression = PngCompression::Compact}).size();
    EXPECT_GT(storedBytes, 64u * 64u * 4u);
    EXPECT_LT(fastBytes, storedBytes / 4);
    EXPECT_LE(compactBytes, fastBytes);
    EXPECT_EQ(decodePng(encodePng(big), "big"), big);
}

TEST(PngCodec, RgbDropsAlphaByFlatteningOntoBlack) {
    const Image decoded = decodePng(encodePng(sampleImage(), {.format = PngFormat::Rgb}), "rgb");
    ASSERT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(decoded.pixelAt(1, 0), (Color4B{0, 128, 0, 255}));
    EXPECT_EQ(decoded.pixelAt(2, 0), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(decoded.pixelAt(1, 1), (Color4B{199, 100, 50, 255}));
}

TEST(PngCodec, EmptyImageIsNotEncoded) {
    test::LogCapture log;
    EXPECT_TRUE(encodePng(Image()).empty());
    EXPECT_TRUE(log.has("petal.png", "empty image"));
}

TEST(PngCodec, EveryTruncationAndEveryFlippedByteIsSafe) {
    const std::vector<uint8_t> good = encodePng(sampleImage());
    test::LogCapture log;
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_TRUE(decodePng(cut, "cut.png").isEmpty()) << "length " << length;
    }
    EXPECT_EQ(log.count("petal.png"), good.size());
    EXPECT_TRUE(log.has("petal.png", "cut.png: "));
    // Every single-byte change is either refused or decodes to some 3 x 2 image; never a crash.
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x5a;
        const Image image = decodePng(bad, "bad.png");
        EXPECT_TRUE(image.isEmpty() || image.pixels().size() == 3 * 2 * 4) << "byte " << at;
    }
}

TEST(PngCodec, OversizedHeaderIsRefusedBeforeAllocating) {
    std::vector<uint8_t> bytes = encodePng(sampleImage());
    // IHDR width and height (bytes 16..23) claim 20000 x 20000.
    const uint8_t side[4] = {0x00, 0x00, 0x4e, 0x20};
    std::copy(side, side + 4, bytes.begin() + 16);
    std::copy(side, side + 4, bytes.begin() + 20);
    test::LogCapture log;
    EXPECT_TRUE(decodePng(bytes, "huge.png").isEmpty());
    EXPECT_TRUE(log.has("petal.png", "huge.png: "));
}

TEST(PngCodec, SaveWritesAtomicallyAndLoadReadsBack) {
    const test::ScratchDir dir;
    const std::string path = dir.file("picture.png");
    ASSERT_TRUE(savePngFile(sampleImage(), path));
    EXPECT_EQ(loadPngFile(path), sampleImage());

    // Overwriting replaces the content and leaves no temporary file beside it.
    Image red = Image::blank(4, 4);
    red.fill({255, 0, 0, 255});
    ASSERT_TRUE(savePngFile(red, path, {.format = PngFormat::Rgb}));
    EXPECT_EQ(loadPngFile(path), red);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // A failed save (empty image, missing directory) keeps the earlier file as it was.
    const std::vector<uint8_t> before = fileBytes(path);
    test::LogCapture log;
    EXPECT_FALSE(savePngFile(Image(), path));
    EXPECT_FALSE(savePngFile(red, dir.file("missing/picture.png")));
    EXPECT_FALSE(savePngFile(red, ""));
    // A picture of many bands fails the same way, and so does a path that is a directory.
    const Image big = pictureOf(Content::Noisy, 512, 512);
    EXPECT_FALSE(savePngFile(big, dir.file("missing/big.png")));
    fs::create_directory(dir.file("taken"));
    EXPECT_FALSE(savePngFile(big, dir.file("taken")));
    EXPECT_TRUE(fs::is_directory(dir.file("taken")));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_TRUE(log.has("petal.png", "missing/picture.png: "));
}

// A named pipe without a writer is refused at once rather than waited on.
TEST(PngCodec, MissingOrNonPngFileGivesEmptyImageWithReason) {
    const test::ScratchDir dir;
    fs::create_directory(dir.file("folder.png"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    std::ofstream(dir.file("text.png")) << "hello";
    struct Case {
        std::string name;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"absent.png", "absent.png: cannot open: No such file or directory"},
        {"folder.png", "folder.png: cannot open: a directory, not a regular file"},
        {"pipe.png", "pipe.png: cannot open: a named pipe, not a regular file"},
        {"text.png", "text.png: not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        EXPECT_TRUE(loadPngFile(dir.file(c.name)).isEmpty());
        EXPECT_TRUE(log.has("petal.png", c.logged)) << log.dump();
    }
}

}  // namespace
}  // namespace petal
