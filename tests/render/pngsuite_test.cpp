// Every PngSuite image against the pixels of its JSON file, and every damaged one refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "petal/png_codec.h"
#include "support/log_capture.h"

namespace petal {
namespace {

namespace fs = std::filesystem;

// Both tests draw their file names from one directory listing, split by a leading "x". Valid
// images are loaded and compared sample by sample with reference values, within a tolerance that
// depends on where those values came from. Damaged ones must give an empty image and a single log
// line. Each test first asserts how many names it got, so absent data fails instead of quietly
// testing less.
const fs::path kSuite = fs::path(TEST_DATA_DIR) / "render" / "pngsuite";

// Reads a flat JSON array of non-negative integers ("[0, 12, 255, ...]").
std::vector<int> readJsonNumbers(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> numbers;
    const std::string s = text.str();
    // The loop has no step of its own: strtol's end pointer moves past a whole number, and other
    // characters are skipped singly. "[0, 12]" yields 0 and 12. A file that cannot be opened
    // yields an empty list.
    for (size_t i = 0; i < s.size();) {
        if (s[i] >= '0' && s[i] <= '9') {
            char* end = nullptr;
            numbers.push_back(static_cast<int>(std::strtol(s.c_str() + i, &end, 10)));
            i = static_cast<size_t>(end - s.c_str());
        } else {
            ++i;
        }
    }
    return numbers;
}

std::vector<std::string> imageNames(bool damaged) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kSuite / "png")) {
        const std::string name = entry.path().stem().string();
        if ((name[0] == 'x') == damaged) {
            names.push_back(name);
        }
    }
    // Directory iteration has no specified order; sorting keeps runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}

struct Expected {
    std::vector<int> rgba;  // 8-bit values
    int tolerance = 0;
};

// The 8-bit reference of an image: its own JSON, or the "_to8" reduction of a 16-bit image, or
// (where the suite has no reduction) the 16-bit values rounded here.
Expected expectedPixels(const std::string& name) {
    const bool sixteenBit = name.find("16") != std::string::npos;
    const fs::path reduced = kSuite / "json" / (name + "_to8.json");
    if (fs::exists(reduced)) {
        return {readJsonNumbers(reduced), 1};
    }
    std::vector<int> values = readJsonNumbers(kSuite / "json" / (name + ".json"));
    if (sixteenBit) {
        for (int& v : values) {
            // Adding half the divisor rounds to nearest: 128 becomes 0, 129 becomes 1 and 65535
            // becomes 255. The largest product, about 16.7 million, fits an int.
            v = (v * 255 + 32767) / 65535;
        }
    }
    return {values, sixteenBit ? 1 : 0};
}

TEST(PngSuite, EveryValidImageDecodesToItsReferencePixels) {
    const std::vector<std::string> names = imageNames(false);
    ASSERT_EQ(names.size(), 161u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Image image = loadPngFile((kSuite / "png" / (name + ".png")).string());
        const Expected expected = expectedPixels(name);
        ASSERT_FALSE(image.isEmpty());
        // Must stop here on a mismatch, since the loop below indexes both arrays with one counter.
        ASSERT_EQ(image.pixels().size(), expected.rgba.size());
        int worst = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < expected.rgba.size(); ++i) {
            const int difference = std::abs(image.pixels()[i] - expected.rgba[i]);
            if (difference > worst) {
                worst = difference;
                worstAt = i;
            }
        }
        // One report per image, at the first sample with the largest difference. Index 9 is pixel
        // 2, channel 1.
        EXPECT_LE(worst, expected.tolerance)
            << "pixel " << worstAt / 4 << " channel " << worstAt % 4 << ": got "
            << int{image.pixels()[worstAt]} << ", want " << expected.rgba[worstAt];
    }
}

TEST(PngSuite, EveryDamagedImageIsRefusedWithALogLine) {
    const std::vector<std::string> names = imageNames(true);
    ASSERT_EQ(names.size(), 14u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        const std::string path = (kSuite / "png" / (name + ".png")).string();
        const Image image = loadPngFile(path);
        EXPECT_TRUE(image.isEmpty());
        ASSERT_EQ(log.count("petal.png"), 1u);
        // Searching backwards from position 0 can match only there, so this tests for a prefix.
        EXPECT_EQ(log.lines()[0].text.rfind(path + ": ", 0), 0u) << log.lines()[0].text;
    }
}

}  // namespace
}  // namespace petal
