// Every sound of the pack is Ogg Vorbis that decodes to the end and is audible; the music loops
// without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "asset_pack.h"

namespace assets_test {
namespace {

// Decodes the pack's sounds with vorbisfile and judges the resulting samples. A decode counts as
// ok once the stream's end is reached, and just the first channel is kept, so the number of
// samples divided by the rate is the length in seconds. The tests assert ok before they use the
// rate or the samples.
struct Decoded {
    bool ok = false;
    std::string error;
    int rate = 0;
    std::vector<float> samples;  // first channel
};

Decoded decodeOgg(const std::string& name) {
    Decoded out;
    OggVorbis_File file;
    if (ov_fopen(pathOf(name).c_str(), &file) != 0) {
        out.error = "not an Ogg Vorbis file";
        return out;
    }
    const vorbis_info* info = ov_info(&file, -1);
    out.rate = static_cast<int>(info->rate);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        // Zero means the end of the stream and a negative value an error, so only a full decode
        // sets ok.
        if (n == 0) {
            out.ok = true;
            break;
        }
        if (n < 0) {
            out.error = "damaged stream";
            break;
        }
        // n counts samples per channel. The buffer belongs to vorbisfile and is valid until the
        // next read, hence the copy.
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return out;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

TEST(Sounds, EverySoundDecodesToTheEndAndIsAudible) {
    const std::vector<std::string> sounds = namesEndingWith(".ogg");
    ASSERT_EQ(sounds.size(), 36u);
    for (const std::string& name : sounds) {
        const Decoded d = decodeOgg(name);
        ASSERT_TRUE(d.ok) << name << ": " << d.error;
        ASSERT_GT(d.rate, 0) << name;
        const double seconds = static_cast<double>(d.samples.size()) / d.rate;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 30.0) << name;
        EXPECT_GT(peak(d.samples), 0.1f) << name << " is (almost) silent";
    }
}

TEST(Sounds, MusicLoopsWithoutAClick) {
    const Decoded d = decodeOgg("BG.ogg");
    ASSERT_TRUE(d.ok) << d.error;
    // This also guarantees that front() and back() below have a sample to return.
    ASSERT_GT(d.samples.size(), static_cast<size_t>(d.rate) * 10) << "the melody is under 10 s";
    // Where the end joins the start again, both sides are near silence and close together.
    const float first = d.samples.front();
    const float last = d.samples.back();
    EXPECT_LT(std::fabs(first), 0.02f);
    EXPECT_LT(std::fabs(last), 0.02f);
    // Ends of 0.015 and -0.015 pass both checks above but are 0.03 apart, a jump that this one
    // catches.
    EXPECT_LT(std::fabs(first - last), 0.02f);
}

}  // namespace
}  // namespace assets_test
