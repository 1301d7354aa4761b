// The pack's property lists parse with the engine's reader; the translation table holds every
// phrase the game looks up in all eleven languages, each in its own script; the particle files
// describe short bursts whose textures are in the pack.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "asset_pack.h"
#include "petal/property_list.h"

namespace assets_test {
namespace {

// Checks the pack's property lists as data, independent of the game. A file's text goes through
// petal's parser, and a read or parse failure is recorded without stopping the test, so a caller
// has to check that it got a dictionary before it relies on keys. The translation check turns each
// phrase into code points and looks for a character of the expected script. The particle check
// tests number ranges and then looks the texture name up in the pack's manifest.
petal::PlistValue load(const std::string& name) {
    const auto text = readFile(name);
    if (!text) {
        ADD_FAILURE() << name << " cannot be read";
        return {};
    }
    petal::PlistReadResult result = petal::parsePropertyList(*text);
    EXPECT_EQ(result.error, "") << name;
    return result.root;
}

TEST(PropertyLists, EveryPropertyListParsesToADictionary) {
    const std::vector<std::string> plists = namesEndingWith(".plist");
    // The count is exact, so a property list added to or dropped from the pack needs a change
    // here.
    ASSERT_EQ(plists.size(), 7u);
    for (const std::string& name : plists) {
        EXPECT_TRUE(load(name).isDictionary()) << name;
    }
}

// Keys the game passes to its translated-text lookup.
const char* const kLookedUp[] = {"Score",
                                 "High Score",
                                 "your score",
                                 "Restart",
                                 "Quit",
                                 "seconds",
                                 "Choose Your Stickers",
                                 "If you want to design your",
                                 "own nail art,These nail art",
                                 "stickers will be lost"};

// Expects well-formed UTF-8: the length of each sequence is taken from its lead byte alone and
// nothing is validated.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9, C3 gives 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        // The size check keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Both ends of the range count. One matching character is enough, so digits, spaces or foreign
// words in a phrase do no harm, and an empty string never matches.
bool anyIn(const std::string& s, char32_t lo, char32_t hi) {
    for (char32_t cp : codePoints(s)) {
        if (cp >= lo && cp <= hi) {
            return true;
        }
    }
    return false;
}

TEST(PropertyLists, TranslationTableHasEveryPhraseInElevenLanguagesEachInItsScript) {
    const petal::PlistValue table = load("MultiLanguage.plist");
    ASSERT_TRUE(table.isDictionary());
    // LanguageID order: zh fr de es ru ko ja nl ar hi en.
    const std::function<bool(const std::string&)> script[11] = {
        [](const std::string& s) { return anyIn(s, 0x4E00, 0x9FFF); },
        [](const std::string& s) { return anyIn(s, 'a', 'z'); },
        [](const std::string& s) { return anyIn(s, 'a', 'z'); },
        [](const std::string& s) { return anyIn(s, 'a', 'z'); },
        [](const std::string& s) { return anyIn(s, 0x0400, 0x04FF); },
        [](const std::string& s) { return anyIn(s, 0xAC00, 0xD7A3); },
        [](const std::string& s) { return anyIn(s, 0x3040, 0x30FF) || anyIn(s, 0x4E00, 0x9FFF); },
        [](const std::string& s) { return anyIn(s, 'a', 'z'); },
        [](const std::string& s) { return anyIn(s, 0x0600, 0x06FF); },
        [](const std::string& s) { return anyIn(s, 0x0900, 0x097F); },
        [](const std::string& s) { return anyIn(s, 'a', 'z'); },
    };
    for (const char* key : kLookedUp) {
        const petal::PlistValue* row = table.findKey(key);
        // This has to stop the test, because row is dereferenced right below.
        ASSERT_NE(row, nullptr) << "no entry for \"" << key << "\"";
        ASSERT_TRUE(row->isArray()) << key;
        // The position in a row is the language, so the length must match the script array before
        // both are indexed by lang.
        ASSERT_EQ(row->size(), 11u) << key;
        std::set<std::string> distinct;
        for (size_t lang = 0; lang < 11; ++lang) {
            const std::string text = row->atIndex(lang).asString();
            EXPECT_FALSE(text.empty()) << key << " in language " << lang;
            EXPECT_TRUE(script[lang](text))
                << key << " in language " << lang << " is not in its script: " << text;
            distinct.insert(text);
        }
        // The script check cannot tell one Latin-script language from another. If the English text
        // were copied into fr, de, es and nl, those five would count once, giving at most 1 + 6 =
        // 7 distinct texts, which fails. Up to three coincidences are allowed, for words that
        // languages share.
        EXPECT_GE(distinct.size(), 8u) << key << " looks untranslated";
    }
}

TEST(PropertyLists, ParticleFilesAreShortBurstsWithTheirTextures) {
    const std::set<std::string> pack(manifest().begin(), manifest().end());
    const char* const files[] = {"BGChange_Particle.plist",   "HandChange_Particle.plist",
                                 "RingChange_Particle.plist", "Explosion.plist",
                                 "Ice_particle1.plist",       "Tap_on_number_particale.plist"};
    // Both blend keys must hold one of these ten numbers.
    const std::set<int> blendFactors = {0,     1,     0x300, 0x301, 0x302,
                                        0x303, 0x304, 0x305, 0x306, 0x307};
    for (const char* name : files) {
        const petal::PlistValue p = load(name);
        ASSERT_TRUE(p.isDictionary()) << name;
        for (const char* key :
             {"maxParticles", "duration", "particleLifespan", "speed", "angle", "startParticleSize",
              "startColorRed", "startColorAlpha", "gravityx", "gravityy", "sourcePositionVariancex",
              "emitterType", "blendFuncSource", "blendFuncDestination", "textureFileName"}) {
            // A missing key does not stop the loop, so one run reports all the keys a file lacks.
            EXPECT_NE(p.findKey(key), nullptr) << name << " lacks " << key;
        }
        EXPECT_GT(p.atKey("maxParticles").asInt(), 0) << name;
        const double duration = p.atKey("duration").asDouble();
        // Zero and negative durations fail as well as long ones; exactly one second passes.
        EXPECT_TRUE(duration > 0.0 && duration <= 1.0)
            << name << " is not a short burst: " << duration;
        EXPECT_GT(p.atKey("particleLifespan").asDouble(), 0.0) << name;
        for (const char* channel :
             {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha"}) {
            const double v = p.atKey(channel).asDouble();
            EXPECT_TRUE(v >= 0.0 && v <= 1.0) << name << " " << channel;
        }
        EXPECT_EQ(blendFactors.count(p.atKey("blendFuncSource").asInt()), 1u) << name;
        EXPECT_EQ(blendFactors.count(p.atKey("blendFuncDestination").asInt()), 1u) << name;
        const std::string texture = p.atKey("textureFileName").asString();
        // The lookup compares whole names, so a difference in letter case counts as missing.
        EXPECT_EQ(pack.count(texture), 1u) << name << " names " << texture << ", not in the pack";
        EXPECT_GT(sizeOf(texture).width, 0) << texture;
    }
}

}  // namespace
}  // namespace assets_test
