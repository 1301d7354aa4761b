/*
 * Looks up phrases by key and language number in a plist table written afresh for each test, and
 * checks the text that comes back together with the warnings and debug lines logged on the way.
 * The tests set the global LanguageID before calling the lookup, which reads the table through the
 * asset root. Where no entry can be used, the key itself is the text shown.
 */
#include "helpers/ZukMultiLanguageString.h"

#include "game/game_test_support.h"

namespace game::test {
namespace {

// Each entry ends in its own index, so the text a lookup returns tells which entry was read: a
// stem of "new-" and a count of 3 give new-0, new-1, new-2.
petal::PlistValue phraseRow(const std::string& stem, int count) {
    petal::PlistValue row = petal::PlistValue::makeArray();
    for (int i = 0; i < count; ++i) {
        row.append(petal::PlistValue::makeString(stem + std::to_string(i)));
    }
    return row;
}

class TranslatedTextTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        petal::PlistValue table = petal::PlistValue::makeDictionary();
        table.set("Score", phraseRow("score-", 11));
        // Five entries end at index 4, so neither language 7 nor the fallback index 10 exists in
        // this row.
        table.set("Short", phraseRow("short-", 5));
        table.set("Twelve", phraseRow("twelve-", 12));
        table.set("Flat", petal::PlistValue::makeString("not a row"));
        writeAssetPlist(kMultiLanguageTableName, table);
    }

    int warningsUnder(const std::string& tag) const {
        int count = 0;
        for (const petal::LogLine& line : log_.lines()) {
            // The comparison adds 1 for a line that matches both level and tag, and 0 otherwise.
            count += line.level == petal::LogLevel::Warning && line.tag == tag;
        }
        return count;
    }
};

TEST_F(TranslatedTextTest, ReadsTheEntryOfTheCurrentLanguage) {
    struct Case {
        std::string key;
        int languageID;
        std::string expected;
        bool warns;
    };
    const Case cases[] = {
        {"Score", 0, "score-0", false},
        {"Score", 4, "score-4", false},
        {"Score", 10, "score-10", false},
        {"Score", 11, "score-10", false},    // 11 reads 10
        {"Twelve", 11, "twelve-10", false},  // even when the row has an entry 11
        {"Score", 12, "score-10", true},
        {"Score", -1, "score-10", true},
        {"Score", 13, "score-10", true},
        {"Short", 2, "short-2", false},
        {"Short", 7, "Short", true},  // no entry 7 and no English: the key
        {"Missing key", 3, "Missing key", true},
        {"Flat", 1, "Flat", true},
    };
    for (const Case& c : cases) {
        LanguageID = c.languageID;
        // Dropping the lines of the case before keeps its warnings from counting for this one.
        log_.clear();
        EXPECT_STREQ(ZukMultiLanguageString(c.key), c.expected.c_str())
            << c.key << " at " << c.languageID;
        EXPECT_EQ(warningsUnder("ZukMultiLanguageString") > 0, c.warns)
            << c.key << " at " << c.languageID << "\n"
            << log_.dump();
        EXPECT_EQ(LanguageID, c.languageID) << "the lookup leaves LanguageID alone";
    }
}

TEST_F(TranslatedTextTest, WritesTheTextAndItsPositionAsDebugLines) {
    LanguageID = 11;
    ZukMultiLanguageString("Score");
    EXPECT_TRUE(log_.has(petal::LogLevel::Debug, "ZukMultiLanguageString", {"String score-10"}));
    // The logged number is the index actually read, 10, not the 11 held in LanguageID.
    EXPECT_TRUE(log_.has(petal::LogLevel::Debug, "ZukMultiLanguageString", {"LanguageID 10"}));
}

TEST_F(TranslatedTextTest, EachFaultIsLoggedOnce) {
    LanguageID = 3;
    ZukMultiLanguageString("Nowhere to be found");
    ZukMultiLanguageString("Nowhere to be found");
    LanguageID = 42;
    ZukMultiLanguageString("Score");
    ZukMultiLanguageString("Score");
    // Four calls with two distinct faults, the absent key and the out-of-range 42, leave two
    // warnings. Neither value is used by another test here, so the count does not hang on what
    // those tests logged.
    EXPECT_EQ(warningsUnder("ZukMultiLanguageString"), 2) << log_.dump();
}

TEST_F(TranslatedTextTest, TheTableIsReadOnEveryCallAndTheTextLivesUntilTheFrameEnds) {
    LanguageID = 1;
    const char* before = ZukMultiLanguageString("Score");
    petal::PlistValue table = petal::PlistValue::makeDictionary();
    table.set("Score", phraseRow("new-", 11));
    writeAssetPlist(kMultiLanguageTableName, table);
    const char* after = ZukMultiLanguageString("Score");
    // Both texts are still readable: the pool holds them until it drains.
    EXPECT_STREQ(before, "score-1");
    EXPECT_STREQ(after, "new-1");
    EXPECT_GE(petal::AutoreleasePool::shared().pendingCount(), 2u);
}

TEST_F(TranslatedTextTest, AMissingTableShowsTheKeys) {
    // Moving the asset root to the writable directory puts the table from SetUp out of the
    // lookup's reach.
    ASSERT_TRUE(petal::FileUtils::shared().setAssetRoot(writable()));
    LanguageID = 0;
    EXPECT_STREQ(ZukMultiLanguageString("Quit"), "Quit");
}

}  // namespace
}  // namespace game::test
