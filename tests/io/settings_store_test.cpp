/*
 * Runs the settings store against real files in a scratch directory and checks values, file bytes,
 * neighbouring files and log lines. The usual path is open, set, flush, then a second store that
 * opens the same file, so that nothing is proved from memory alone. Sets change memory and reach
 * the file only on flush. What open returns decides the rest: a sound file loads, a damaged one is
 * moved to a numbered copy with or without salvaged entries, and one that cannot be read blocks
 * flush so that it is never replaced.
 */
#include "petal/settings_store.h"

#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>

#include "io/io_test_support.h"
#include "petal/random_source.h"

namespace petal {
namespace {

using test::LogCapture;
using test::readFile;
using test::writeFile;

constexpr const char* kFile = "UserDefault.xml";

class SettingsStoreTest : public test::SharedFilesTest {
  protected:
    // The store is given the bare file name while the tests touch the file through this full path,
    // so both must lead to the writable directory of the fixture.
    std::string filePath() const { return writable() + "/" + kFile; }
};

TEST_F(SettingsStoreTest, WritesTheHostPreferencesForm) {
    SettingsStore store;
    EXPECT_EQ(store.open(kFile), SettingsLoad::Missing);
    EXPECT_TRUE(store.setFloat("Scale_Ratio", 0.91f));
    EXPECT_TRUE(store.setInt("MyLanguageCode", 4));
    EXPECT_TRUE(store.setBool("IsLocalAppLanguage", true));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(filePath()),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
              "<map>\n"
              "    <boolean name=\"IsLocalAppLanguage\" value=\"true\" />\n"
              "    <int name=\"MyLanguageCode\" value=\"4\" />\n"
              "    <float name=\"Scale_Ratio\" value=\"0.91\" />\n"
              "</map>\n");
    // A flush must leave nothing beside the settings file, such as a temporary it wrote first.
    EXPECT_EQ(test::listDir(writable()), std::vector<std::string>{kFile});

    // With no entries the root collapses to a self-closed element, and toXml works without any
    // open file.
    SettingsStore empty;
    EXPECT_EQ(empty.toXml(), "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map />\n");
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // These keys need escaping inside an attribute or are easily altered by a parser. "&amp;
    // literally" must be written with its ampersand escaped again, otherwise it would come back as
    // "& literally". The trailing blank and the doubled one show that names are not trimmed or
    // collapsed.
    const std::vector<std::string> keys = {
        "plain",          "quote\"d",        "amp&ersand",
        "<tag attr='x'>", "apostrophe's",    "Ünïcödé 日本語 🎨",
        "two  spaces ",   "&amp; literally", "tab\u00a0nbsp",
    };
    // Edge values for the shortest-text conversion: negative zero, the smallest subnormal
    // (1e-45f), both ends of the normal range, and 16777217, which a float cannot hold and which
    // is therefore already 16777216 here.
    std::vector<float> floats = {0.91f,       1.0f,    -0.0f,        0.1f,         1e-45f,
                                 FLT_MIN,     FLT_MAX, -FLT_MAX,     1.17549e-38f, 16777217.0f,
                                 3.14159265f, 1e10f,   -123456.789f, 100.0f};
    RandomSource random(7);
    while (floats.size() < 400) {
        // Random bit patterns cover the exponents far more evenly than random decimal values
        // would. Patterns that are infinite or NaN are skipped because setFloat refuses them,
        // which would fail the assertion below. The fixed seed makes a failing value come back on
        // the next run.
        const float value = std::bit_cast<float>(random.nextUint32());
        if (std::isfinite(value)) {
            floats.push_back(value);
        }
    }
    const std::vector<int> ints = {
        0, 1, -1, 10, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};

    SettingsStore store;
    store.open(kFile);
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(store.setBool(keys[i] + ".bool", i % 2 == 0));
        // There are nine keys and six ints, so the index wraps: key 6 gets ints[0] and key 8 gets
        // ints[2], which is -1. The check after the reload has to use the same formula. The type
        // suffix keeps the bool and the int of one key apart, since a key holds one entry.
        ASSERT_TRUE(store.setInt(keys[i] + ".int", ints[i % ints.size()]));
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        ASSERT_TRUE(store.setFloat("f" + std::to_string(i), floats[i]));
    }
    ASSERT_TRUE(store.flush());

    SettingsStore reloaded;
    ASSERT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(reloaded.getBool(keys[i] + ".bool"), i % 2 == 0);
        EXPECT_EQ(reloaded.getInt(keys[i] + ".int"), ints[i % ints.size()]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        const float read = reloaded.getFloat("f" + std::to_string(i));
        // Bits are compared instead of values because 0.0f == -0.0f is true, so a lost sign would
        // pass an ordinary comparison.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i]))
            << "float " << floats[i] << " came back as " << read;
    }
    // Equal text shows that loading and writing again is stable, including the order of entries.
    EXPECT_EQ(reloaded.toXml(), store.toXml());
}

TEST_F(SettingsStoreTest, AbsentKeysAndOtherTypesReadAsDefaults) {
    SettingsStore store;
    store.open(kFile);
    EXPECT_FALSE(store.getBool("BicycleHelp"));
    EXPECT_EQ(store.getInt("PlayareaHighScore"), 0);
    EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.0f);
    EXPECT_FALSE(store.hasKey("Scale_Ratio"));

    // A key has a single slot whatever its type. Reading it as another type gives that type's
    // default and converts nothing: the stored 7 reads as false and as 0.0. Each later set with a
    // new type takes the slot over, so after int, float and bool there is still one entry.
    store.setInt("key", 7);
    EXPECT_FALSE(store.getBool("key"));
    EXPECT_EQ(store.getFloat("key"), 0.0f);
    store.setFloat("key", 2.5f);  // another type replaces the entry
    EXPECT_EQ(store.getInt("key"), 0);
    EXPECT_EQ(store.getFloat("key"), 2.5f);
    store.setBool("key", true);
    EXPECT_TRUE(store.getBool("key"));
    EXPECT_EQ(store.entries().size(), 1u);
    ASSERT_TRUE(store.flush());
    EXPECT_NE(readFile(filePath()).find("<boolean name=\"key\" value=\"true\" />"),
              std::string::npos);
    // The float must be gone from the file as well, or the next open would find the key twice.
    EXPECT_EQ(readFile(filePath()).find("<float"), std::string::npos);
}

TEST_F(SettingsStoreTest, ReloadAfterFlushSeesTheLastValues) {
    SettingsStore first;
    first.open(kFile);
    first.setBool("isAdColonyAdAvailable", true);
    first.setInt("SumOn_PlayareaHighScore", 12);
    ASSERT_TRUE(first.flush());
    // Changed after the flush, so these two values live only in memory until the second flush. The
    // store opened next must still see true and 12.
    first.setBool("isAdColonyAdAvailable", false);
    first.setInt("SumOn_PlayareaHighScore", 40);

    SettingsStore beforeSecondFlush;
    ASSERT_EQ(beforeSecondFlush.open(kFile), SettingsLoad::Loaded);
    EXPECT_TRUE(beforeSecondFlush.getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(beforeSecondFlush.getInt("SumOn_PlayareaHighScore"), 12);

    ASSERT_TRUE(first.flush());
    EXPECT_EQ(first.open(kFile), SettingsLoad::Loaded);  // reopening replaces memory with the file
    EXPECT_FALSE(first.getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(first.getInt("SumOn_PlayareaHighScore"), 40);
}

// None of these files has a whole entry to rescue, so the result is Damaged and the store starts
// empty. The original bytes must survive in the numbered copy, and the warning has to name the
// file, the reason and the copy.
TEST_F(SettingsStoreTest, DamagedFilesAreSetAsideAndReported) {
    struct Case {
        const char* what;
        std::string content;
        std::string reason;
    };
    const std::string head = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";
    const std::vector<Case> cases = {
        {"empty file", "", "not XML"},
        {"not XML", "this is not xml at all", "not XML"},
        {"cut before its first entry", head + "<map>\n    <int name=\"a\" val", "not XML: line 3"},
        {"wrong root", head + "<prefs>\n</prefs>\n", "root element is <prefs>, expected <map>"},
        {"two roots", head + "<map />\n<map />\n", "line 3: a second root element <map>"},
        {"text inside", head + "<map>stray text</map>", "text inside <map>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty directory makes the copy number .damaged-1 in each case; a copy
        // left by the case before would push it to 2.
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        writeFile(filePath(), c.content);
        LogCapture log;
        SettingsStore store;
        EXPECT_EQ(store.open(kFile), SettingsLoad::Damaged);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_FALSE(std::filesystem::exists(filePath()));
        EXPECT_EQ(readFile(filePath() + ".damaged-1"), c.content);
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings",
                            {filePath(), c.reason, kFile + std::string(".damaged-1")}))
            << log.dump();
        // The store works from defaults and writes a sound file again.
        EXPECT_TRUE(store.setInt("i", 3));
        EXPECT_TRUE(store.flush());
        SettingsStore reloaded;
        EXPECT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
        EXPECT_EQ(reloaded.getInt("i"), 3);
    }
}

// One bad entry must not cost the player every high score: the good entries are kept.
TEST_F(SettingsStoreTest, BadEntriesAreDroppedAndLoggedAndTheGoodOnesKept) {
    struct Case {
        const char* what;
        std::string bad;  // an entry between two good ones
        std::string reason;
    };
    // The values sit just outside what is accepted: 2147483648 is one more than the largest int,
    // and 0,91 uses a decimal comma. In the last case the repeated key has another type, and the
    // first entry wins, which is why the score still reads 120 below.
    const std::vector<Case> cases = {
        {"bad bool", "<boolean name=\"b\" value=\"yes\" />",
         "line 4: bad value 'yes' for bool key 'b'"},
        {"bad int", "<int name=\"i\" value=\"4x\" />", "bad value '4x' for int key 'i'"},
        {"int too big", "<int name=\"i\" value=\"2147483648\" />",
         "bad value '2147483648' for int key 'i'"},
        {"bad float", "<float name=\"f\" value=\"0,91\" />", "bad value '0,91' for float key 'f'"},
        {"missing value", "<float name=\"f\" />", "bad value '' for float"},
        {"missing name", "<int value=\"1\" />", "<int> without a name"},
        {"unknown element", "<double name=\"d\" value=\"1\" />", "unknown element <double>"},
        {"key again", "<float name=\"PlayareaHighScore\" value=\"1.5\" />",
         "line 4: key 'PlayareaHighScore' given twice (int, then float)"},
    };
    const std::string head = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        const std::string content = head + "<int name=\"PlayareaHighScore\" value=\"120\" />\n" +
                                    c.bad +
                                    "\n<boolean name=\"SumOnHelp\" value=\"true\" />\n</map>\n";
        writeFile(filePath(), content);
        LogCapture log;
        SettingsStore store;
        EXPECT_EQ(store.open(kFile), SettingsLoad::Salvaged);
        EXPECT_EQ(store.entries().size(), 2u);
        EXPECT_EQ(store.getInt("PlayareaHighScore"), 120);
        EXPECT_TRUE(store.getBool("SumOnHelp"));
        // The copy holds the complete original, bad entry included, so salvaging loses nothing
        // that was on disk.
        EXPECT_EQ(readFile(filePath() + ".damaged-1"), content);
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {filePath(), "dropped", c.reason}))
            << log.dump();
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings",
                            {"kept 2 good entries", kFile + std::string(".damaged-1")}))
            << log.dump();
        // The next flush writes the salvaged entries as a sound file.
        ASSERT_TRUE(store.flush());
        SettingsStore reloaded;
        EXPECT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
        EXPECT_EQ(reloaded.getInt("PlayareaHighScore"), 120);
        EXPECT_EQ(test::listDir(writable()),
                  (std::vector<std::string>{kFile, kFile + std::string(".damaged-1")}));
    }
}

// A flush that stopped part way (a full disk, a copy cut short) must not cost the player every
// entry it had written whole: the file is cut at every byte of its last two entries and its end.
TEST_F(SettingsStoreTest, AFileCutShortKeepsEveryWholeEntryBeforeTheCut) {
    const std::string head = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    const std::string first = "    <int name=\"PlayareaHighScore\" value=\"120\" />\n";
    const std::string second = "    <string name=\"host\">a &gt; b</string>\n";
    const std::string third = "    <boolean name=\"SumOnHelp\" value=\"true\" />\n";
    const std::string whole = head + first + second + third + "</map>\n";
    const size_t secondStarts = head.size() + first.size();
    const size_t thirdStarts = secondStarts + second.size();
    // The loop starts once the indentation of the second entry is in the file. It stops before
    // whole.size() - 1 because a file that lacks only its last newline is complete XML and would
    // load as sound; the longest cut tried ends in "</map" without its bracket.
    for (size_t cut = secondStarts + 4; cut < whole.size() - 1; ++cut) {
        const std::string content = whole.substr(0, cut);
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: ..." +
                     content.substr(secondStarts));
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        writeFile(filePath(), content);
        LogCapture log;
        SettingsStore store;
        ASSERT_EQ(store.open(kFile), SettingsLoad::Salvaged) << log.dump();
        // An entry is whole once its tag is closed ("/>", or its end tag).
        const bool secondWhole = cut >= thirdStarts - 1;
        const bool thirdWhole = cut >= whole.size() - std::string("</map>\n").size() - 1;
        // The two flags add 0 or 1 each, so the expected count grows from 1 to 3 as the cut moves
        // towards the end.
        EXPECT_EQ(store.entries().size(), 1u + secondWhole + thirdWhole);
        EXPECT_EQ(store.getInt("PlayareaHighScore"), 120);
        EXPECT_EQ(store.hasKey("host"), secondWhole);
        EXPECT_EQ(store.getBool("SumOnHelp"), thirdWhole);
        EXPECT_EQ(readFile(filePath() + ".damaged-1"), content);
        EXPECT_TRUE(
            log.has(LogLevel::Warning, "petal.settings", {filePath(), "ends inside an entry"}))
            << log.dump();
        // The next flush writes the whole entries back as a sound file, the host's one unchanged.
        ASSERT_TRUE(store.flush());
        SettingsStore reloaded;
        EXPECT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
        EXPECT_EQ(reloaded.getInt("PlayareaHighScore"), 120);
        if (secondWhole) {
            EXPECT_NE(readFile(filePath()).find("<string name=\"host\">a &gt; b</string>"),
                      std::string::npos);
        }
    }
    // Damage before the last entry is no cut: the file is set aside whole, as before.
    writeFile(filePath(), head + "    <int name=\"a\" value=\"1\" /\n" + third);
    SettingsStore damaged;
    EXPECT_EQ(damaged.open(kFile), SettingsLoad::Damaged);
}

// The copies 1 and 2 already exist, so the third damaged file must become number 3 and leave them
// as they are. After two more the directory holds 3, 4 and 5: the numbers count on from the
// highest, and the oldest copies are the ones removed.
TEST_F(SettingsStoreTest, SettingAsideNeverOverwritesAndKeepsTheNewestThree) {
    writeFile(filePath() + ".damaged-1", "first");
    writeFile(filePath() + ".damaged-2", "second");
    writeFile(filePath(), "third");
    SettingsStore store;
    EXPECT_EQ(store.open(kFile), SettingsLoad::Damaged);
    EXPECT_EQ(readFile(filePath() + ".damaged-1"), "first");
    EXPECT_EQ(readFile(filePath() + ".damaged-2"), "second");
    EXPECT_EQ(readFile(filePath() + ".damaged-3"), "third");

    // Damage on every launch: only the newest three copies stay, numbered on.
    for (const char* content : {"fourth", "fifth"}) {
        writeFile(filePath(), content);
        EXPECT_EQ(store.open(kFile), SettingsLoad::Damaged);
    }
    const std::string name = kFile;
    EXPECT_EQ(
        test::listDir(writable()),
        (std::vector<std::string>{name + ".damaged-3", name + ".damaged-4", name + ".damaged-5"}));
    EXPECT_EQ(readFile(filePath() + ".damaged-5"), "fifth");
}

TEST_F(SettingsStoreTest, AFilePastTheSizeLimitIsSetAsideUnread) {
    // Exactly at the limit is still read: a sound file padded with blanks.
    std::string sound = "<map><int name=\"i\" value=\"7\" /></map>";
    // Blanks after the root element are allowed in XML, so the padding changes the size and not
    // the content. This pins the limit as inclusive: a file of exactly kMaxFileBytes loads.
    sound.resize(SettingsStore::kMaxFileBytes, ' ');
    writeFile(filePath(), sound);
    SettingsStore store;
    EXPECT_EQ(store.open(kFile), SettingsLoad::Loaded);
    EXPECT_EQ(store.getInt("i"), 7);

    // 400 MB (sparse, so the test stays cheap): refused without being read.
    constexpr uintmax_t kHuge = 400u * 1024u * 1024u;
    // Growing the file keeps its sound beginning. The log must give the size, 400 * 1024 * 1024 =
    // 419430400 bytes, as the reason, which shows that the size is checked before the content.
    std::filesystem::resize_file(filePath(), kHuge);
    LogCapture log;
    EXPECT_EQ(store.open(kFile), SettingsLoad::Damaged);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    // The copy has the full size, so the file is set aside complete and not shortened to the
    // limit.
    EXPECT_EQ(std::filesystem::file_size(filePath() + ".damaged-1"), kHuge);
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings",
                        {filePath(), "419430400 bytes, past the limit of 1048576", ".damaged-1"}))
        << log.dump();
}

TEST_F(SettingsStoreTest, HostEntriesOfOtherTypesAreKept) {
    const std::string content =
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n"
        "<map>\n"
        "    <string name=\"host_token\">a &amp; b &lt;c&gt;</string>\n"
        "    <long name=\"installed_at\" value=\"1700000000000\" />\n"
        "    <set name=\"seen\">\n        <string>one</string>\n        <string>two</string>\n"
        "    </set>\n"
        "    <int name=\"MyLanguageCode\" value=\"+3\" />\n"
        "    <boolean name=\"Ad_Gravity_Bottom\" value=\"TRUE\" />\n"
        "    <float name=\"Scale_Ratio\" value=\"Infinity\" />\n"
        "</map>\n";
    writeFile(filePath(), content);
    SettingsStore store;
    ASSERT_EQ(store.open(kFile), SettingsLoad::Loaded);
    // Reading is more lenient than writing: "+3" counts as 3, "TRUE" as true, and "Infinity" loads
    // although setFloat refuses infinite values. An entry the host wrote must not be dropped over
    // such differences.
    EXPECT_EQ(store.getInt("MyLanguageCode"), 3);
    EXPECT_TRUE(store.getBool("Ad_Gravity_Bottom"));
    EXPECT_TRUE(std::isinf(store.getFloat("Scale_Ratio")));
    EXPECT_TRUE(store.hasKey("host_token"));
    // The key holds a long whose value does not fit an int. It reads as the default, not as a
    // truncated number, and the entry itself stays for the next flush.
    EXPECT_EQ(store.getInt("installed_at"), 0);
    store.setInt("MyLanguageCode", 5);
    ASSERT_TRUE(store.flush());

    SettingsStore reloaded;
    ASSERT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
    EXPECT_EQ(reloaded.getInt("MyLanguageCode"), 5);
    // The kept text is compared between the two stores as well as in the file, so an escape added
    // or lost on each round trip would show.
    EXPECT_EQ(reloaded.entries().at("host_token").text, store.entries().at("host_token").text);
    const std::string written = readFile(filePath());
    EXPECT_NE(written.find("<string name=\"host_token\">a &amp; b &lt;c&gt;</string>"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<long name=\"installed_at\" value=\"1700000000000\""),
              std::string::npos);
    // Kept as written, its inner lines too.
    EXPECT_NE(written.find("    <set name=\"seen\">\n        <string>one</string>\n        "
                           "<string>two</string>\n    </set>\n"),
              std::string::npos);
    EXPECT_NE(written.find("<float name=\"Scale_Ratio\" value=\"Infinity\" />"), std::string::npos);
}

// A host's file holds types the game never writes; all of them must survive the game's flush,
// or the host loses its own settings the first time the game saves a high score.
TEST_F(SettingsStoreTest, AnAndroidPreferencesFileOfEveryTypeKeepsEveryEntry) {
    const std::string head = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    // Each entry as the host writes it, one line (or more for a set) each.
    const std::vector<std::string> entries = {
        "    <boolean name=\"Ad_Gravity_Bottom\" value=\"true\" />\n",
        "    <float name=\"Scale_Ratio\" value=\"0.91\" />\n",
        "    <null name=\"cleared_token\" />\n",
        "    <set name=\"empty_set\" />\n",
        "    <string name=\"empty_text\"></string>\n",
        "    <long name=\"installed_at\" value=\"-1700000000000\" />\n",
        "    <int name=\"MyLanguageCode\" value=\"4\" />\n",
        "    <set name=\"seen\">\n        <string>one &amp; &lt;two&gt;</string>\n"
        "        <string>\"three\"</string>\n    </set>\n",
        "    <string name=\"token &quot;x&quot;\">a &amp; b &lt;c&gt; 'd' \xc3\xa9</string>\n",
    };
    struct Case {
        const char* what;
        std::vector<size_t> order;  // of `entries` in the file
        bool sorted;                // in the store's own (key) order: the file comes back whole
    };
    // Key order compares bytes, so capitals come before small letters and Scale_Ratio precedes
    // cleared_token. Only a file already in that order can come back byte for byte; the other case
    // checks that each entry survives although the flush sorts them.
    const Case cases[] = {
        {"in key order", {0, 6, 1, 2, 3, 4, 5, 7, 8}, true},
        {"in the host's own order", {8, 7, 5, 4, 3, 2, 1, 0, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        std::string content = head;
        for (const size_t i : c.order) {
            content += entries[i];
        }
        content += "</map>\n";
        writeFile(filePath(), content);

        LogCapture log;
        SettingsStore store;
        ASSERT_EQ(store.open(kFile), SettingsLoad::Loaded);
        EXPECT_EQ(store.entries().size(), entries.size());
        // Types the game has no getter for share the type Other, so what tells a null from a set
        // or a long is their kept text.
        EXPECT_EQ(store.entries().at("cleared_token").type, SettingType::Other);
        EXPECT_EQ(store.getInt("MyLanguageCode"), 4);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(test::listDir(writable()), std::vector<std::string>{kFile}) << "no damaged copy";
        // Foreign types are normal in a host's file, so loading and flushing them must not produce
        // a single log line.
        EXPECT_TRUE(log.lines().empty()) << log.dump();

        const std::string written = readFile(filePath());
        if (c.sorted) {
            EXPECT_EQ(written, content);
        }
        for (const std::string& entry : entries) {
            EXPECT_NE(written.find(entry), std::string::npos) << entry << "in\n" << written;
        }
        SettingsStore reloaded;
        ASSERT_EQ(reloaded.open(kFile), SettingsLoad::Loaded);
        EXPECT_EQ(reloaded.toXml(), written);

        // A game write changes its own line and no other.
        ASSERT_TRUE(reloaded.setInt("MyLanguageCode", 7));
        ASSERT_TRUE(reloaded.flush());
        std::string expected = written;
        const std::string line = entries[6];
        // The expected file is the earlier text with one line exchanged, 4 becoming 7. Comparing
        // the whole file then catches a change to any neighbouring entry.
        expected.replace(expected.find(line), line.size(),
                         "    <int name=\"MyLanguageCode\" value=\"7\" />\n");
        EXPECT_EQ(readFile(filePath()), expected);
    }
}

// The game reads each key with one type; a key a host (or an old version) stored with another
// reads as the default and says so once, not on every read.
TEST_F(SettingsStoreTest, AReadOfAnotherTypeGivesTheDefaultAndLogsOncePerKeyAndType) {
    enum class Read { Bool, Int, Float };
    struct Case {
        std::string entry;
        Read read;
        std::string logged;  // after "key '<name>' is stored as "
        // It must differ from `read` too, because a repeated question for the same type would add
        // no second log line.
        Read other;          // another type that is not the stored one
    };
    const Case cases[] = {
        {"<int name=\"IsLocalAppLanguage\" value=\"1\" />", Read::Bool, "int, read as bool",
         Read::Float},
        {"<string name=\"IsLocalAppLanguage\">true</string>", Read::Bool, "string, read as bool",
         Read::Int},
        {"<int name=\"Ad_Gravity_Bottom\" value=\"1\" />", Read::Bool, "int, read as bool",
         Read::Float},
        {"<float name=\"PlayareaHighScore\" value=\"120.0\" />", Read::Int, "float, read as int",
         Read::Bool},
        {"<string name=\"SumOn_PlayareaHighScore\">12</string>", Read::Int, "string, read as int",
         Read::Float},
        {"<long name=\"BubbleShooterHighScore\" value=\"5\" />", Read::Int, "long, read as int",
         Read::Bool},
        {"<null name=\"ShootTheJellyHighScore\" />", Read::Int, "null, read as int", Read::Float},
        {"<set name=\"BicycleHelp\"><string>a</string></set>", Read::Bool, "set, read as bool",
         Read::Int},
        {"<boolean name=\"Scale_Ratio\" value=\"true\" />", Read::Float, "bool, read as float",
         Read::Int},
        {"<int name=\"Scale_Ratio\" value=\"1\" />", Read::Float, "int, read as float", Read::Bool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        writeFile(filePath(), "<map>" + c.entry + "<int name=\"right\" value=\"3\" /></map>");
        SettingsStore store;
        ASSERT_EQ(store.open(kFile), SettingsLoad::Loaded);
        // Entries are sorted by key, and the keys under test all begin with a capital, so the
        // first entry is the tested one and "right" comes after it.
        const std::string key = store.entries().begin()->first;
        // Turns the result of all three getters into a float so that one comparison with 0 covers
        // each default. The stored values are not zero or false, so a getter that converted
        // between int, float and bool would be noticed.
        const auto read = [&](Read type) {
            switch (type) {
                case Read::Bool:
                    return store.getBool(key) ? 1.0f : 0.0f;
                case Read::Int:
                    return static_cast<float>(store.getInt(key));
                case Read::Float:
                    return store.getFloat(key);
            }
            return -1.0f;
        };
        const std::string line = "key '" + key + "' is stored as " + c.logged;

        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read(c.read), 0.0f);
        }
        // A read with the right type and a read of an absent key are both silent, so the count
        // stays at the one line from the three wrong reads.
        EXPECT_EQ(store.getInt("right"), 3);
        EXPECT_FALSE(store.getBool("absent"));
        ASSERT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {line, "reading the default"}))
            << log.dump();

        // Another wrong type asked is another line; a new open may say it again.
        read(c.other);
        read(c.other);
        EXPECT_EQ(log.lines().size(), 2u) << log.dump();
        ASSERT_EQ(store.open(kFile), SettingsLoad::Loaded);
        read(c.read);
        EXPECT_EQ(log.lines().size(), 3u) << log.dump();
    }
}

TEST_F(SettingsStoreTest, BadKeysAndValuesAreRefusedWithoutChange) {
    SettingsStore store;
    store.open(kFile);
    store.setInt("kept", 1);
    // Seven sets follow and each must return false, log one line and leave the observer uncalled.
    // The observer is attached after "kept" is stored, so that first valid set is not in the list.
    std::vector<SettingChange> changes;
    store.setChangeObserver([&](const SettingChange& change) { changes.push_back(change); });
    LogCapture log;
    EXPECT_FALSE(store.setInt("", 1));
    EXPECT_FALSE(store.setBool("line\nbreak", true));
    // The length is passed explicitly because a string built from the literal alone would end at
    // the NUL and become the valid key "nul".
    EXPECT_FALSE(store.setBool(std::string("nul\0key", 7), true));
    EXPECT_FALSE(store.setInt("bad\xff utf8", 2));
    // The bytes c0 af encode a slash in two bytes where one is enough. UTF-8 forbids such overlong
    // forms, so checking only the lead and continuation bits would let this key through.
    EXPECT_FALSE(store.setInt("\xc0\xaf overlong", 2));
    EXPECT_FALSE(store.setFloat("kept", std::nanf("")));
    EXPECT_FALSE(store.setFloat("kept", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(store.entries().size(), 1u);
    // A float set on an int key normally replaces the entry, so the value has to be checked before
    // the old entry is touched.
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(log.lines().size(), 7u) << log.dump();
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {"refusing key"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {"not a finite number"}));
}

TEST_F(SettingsStoreTest, ObserverSeesEverySetAsFileText) {
    SettingsStore store;
    store.open(kFile);
    std::vector<SettingChange> changes;
    store.setChangeObserver([&](const SettingChange& change) { changes.push_back(change); });
    store.setBool("IsLocalAppLanguage", true);
    store.setInt("MyLanguageCode", 4);
    store.setFloat("Scale_Ratio", 1.0f);
    // The observer reports calls and not differences, so an equal value is passed on again and
    // four changes are expected. The value arrives as the text the file would hold, "1.0" and not
    // "1", which keeps a float recognisable.
    store.setFloat("Scale_Ratio", 1.0f);  // unchanged value: still a set
    ASSERT_EQ(changes.size(), 4u);
    const std::vector<std::tuple<std::string, SettingType, std::string>> expected = {
        {"IsLocalAppLanguage", SettingType::Bool, "true"},
        {"MyLanguageCode", SettingType::Int, "4"},
        {"Scale_Ratio", SettingType::Float, "1.0"},
        {"Scale_Ratio", SettingType::Float, "1.0"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].key, std::get<0>(expected[i]));
        EXPECT_EQ(changes[i].type, std::get<1>(expected[i]));
        EXPECT_EQ(changes[i].value, std::get<2>(expected[i]));
    }
    EXPECT_STREQ(settingTypeName(SettingType::Float), "float");
}

TEST_F(SettingsStoreTest, FilesItCannotUseAreNeverReplaced) {
    LogCapture log;
    SettingsStore noFile;
    // Without an open file the store still accepts values in memory; only flush fails, as it has
    // no place to write.
    noFile.setInt("a", 1);
    EXPECT_FALSE(noFile.flush());
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {"no file is open"}));

    SettingsStore badName;
    // The name must be a plain file name. A path that climbs out of the writable directory or goes
    // into a subdirectory is refused, and the flush after it has no file to write either.
    EXPECT_EQ(badName.open("../UserDefault.xml"), SettingsLoad::Refused);
    EXPECT_EQ(badName.open("sub/UserDefault.xml"), SettingsLoad::Refused);
    EXPECT_FALSE(badName.flush());

    // A directory where the file should be: not readable, so never set aside nor replaced.
    std::filesystem::create_directories(filePath() + "/inside");
    SettingsStore blocked;
    EXPECT_EQ(blocked.open(kFile), SettingsLoad::Unreadable);
    blocked.setInt("a", 1);
    EXPECT_FALSE(blocked.flush());
    EXPECT_TRUE(std::filesystem::is_directory(filePath() + "/inside"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {"cannot read settings file"}));

    // A symlink to a device that reads for ever, and a named pipe no one writes: refused by their
    // kind at once, never read or waited on, never replaced.
    struct Device {
        const char* what;
        const char* kind;
    };
    for (const Device& device : {Device{"/dev/zero", "a character device, not a regular file"},
                                 Device{"fifo", "a named pipe, not a regular file"}}) {
        SCOPED_TRACE(device.what);
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        if (std::string_view(device.what) == "fifo") {
            // Opening a named pipe for reading normally waits until a writer appears, so a store
            // that opened it without looking at its kind first would hang this test instead of
            // failing it.
            ASSERT_EQ(::mkfifo(filePath().c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(device.what, filePath());
        }
        // One capture serves the whole test, so lines from the case before must go or they could
        // satisfy the checks below.
        log.clear();
        SettingsStore hostile;
        EXPECT_EQ(hostile.open(kFile), SettingsLoad::Unreadable);
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.settings", {filePath(), device.kind}))
            << log.dump();
        EXPECT_FALSE(log.has(LogLevel::Warning, "petal.settings", {"Is a directory"}));
        hostile.setInt("a", 1);
        EXPECT_FALSE(hostile.flush());
        // Only the original name remains, which shows that no damaged copy was made and no
        // temporary was left by the refused flush.
        EXPECT_EQ(test::listDir(writable()), (std::vector<std::string>{kFile}));
    }
}

// This load is all or nothing: one bad entry fails the call, while open would keep the good ones.
// A failed call leaves the stored 9 in place, and a successful one replaces the whole content
// instead of merging, so "kept" disappears. The reason argument may be left out.
TEST_F(SettingsStoreTest, LoadFromXmlLeavesTheStoreAloneOnDamage) {
    SettingsStore store;
    store.setInt("kept", 9);
    std::string reason;
    EXPECT_FALSE(store.loadFromXml("<map><int name=\"x\" value=\"y\"/></map>", &reason));
    EXPECT_EQ(reason, "line 1: bad value 'y' for int key 'x'");
    EXPECT_EQ(store.getInt("kept"), 9);
    EXPECT_TRUE(store.loadFromXml("<map><int name=\"x\" value=\"-5\"/></map>"));
    EXPECT_EQ(store.getInt("x"), -5);
    EXPECT_FALSE(store.hasKey("kept"));
}

}  // namespace
}  // namespace petal
