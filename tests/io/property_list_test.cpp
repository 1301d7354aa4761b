/*
 * Checks the property list reader, the value type and the writer against each other. Stored files
 * and inline XML are parsed into PlistValue trees, whose lookups and conversions are compared with
 * expected values; malformed input must give an error with its line number and a null root. The
 * writer's output is compared as text and read back for equality. Reader and writer share one
 * limit on nesting, which is tested at the limit and just beyond it.
 */
#include "petal/property_list.h"

#include <cmath>
#include <limits>

#include "io/io_test_support.h"

namespace petal {
namespace {

using test::LogCapture;

class PropertyListTest : public test::SharedFilesTest {
  protected:
    void SetUp() override {
        SharedFilesTest::SetUp();
        // Moves the asset root to the stored test data once the base fixture has set its own. The
        // writable directory stays in the scratch area, so saving does not touch that data.
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(TEST_DATA_DIR "/io"));
    }
};

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

TEST_F(PropertyListTest, ReadsEveryValueKind) {
    const PlistReadResult read = loadPropertyList("all_types.plist");
    ASSERT_TRUE(read.ok()) << read.error;
    const PlistValue& root = read.root;
    ASSERT_TRUE(root.isDictionary());
    // The number of entries checked by name below, so an entry that is lost or added shows up
    // here.
    EXPECT_EQ(root.size(), 13u);
    EXPECT_EQ(root.atKey("name").asString(), "Nail & Art <3");
    EXPECT_EQ(root.atKey("count").type(), PlistType::Integer);
    EXPECT_EQ(root.atKey("count").asInt(), 42);
    EXPECT_EQ(root.atKey("negative").asInt(), -7);
    EXPECT_EQ(root.atKey("ratio").type(), PlistType::Real);
    EXPECT_DOUBLE_EQ(root.atKey("ratio").asDouble(), 0.91);
    EXPECT_TRUE(root.atKey("on").asBool());
    EXPECT_EQ(root.atKey("off").type(), PlistType::Boolean);
    EXPECT_FALSE(root.atKey("off").asBool());
    EXPECT_EQ(root.atKey("blob").type(), PlistType::Data);
    // For data, asString() gives the decoded bytes rather than the base64 text.
    EXPECT_EQ(root.atKey("blob").asString(), "Hello");
    EXPECT_EQ(root.atKey("when").type(), PlistType::Date);
    EXPECT_EQ(root.atKey("when").asString(), "2024-05-01T12:00:00Z");
    EXPECT_EQ(root.atKey("empty").type(), PlistType::String);
    EXPECT_EQ(root.atKey("empty").asString(), "");
    // Spaces at both ends of a string are content and must not be trimmed.
    EXPECT_EQ(root.atKey("spaces").asString(), "  two sides  ");
    EXPECT_EQ(root.atKey("cdata").asString(), "<raw> & ready");
    EXPECT_EQ(root.atKey("日本語").asString(), "こんにちは");

    const PlistValue& list = root.atKey("list");
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.atIndex(0).asString(), "zero");
    EXPECT_EQ(list.atIndex(1).asInt(), 1);
    EXPECT_TRUE(list.atIndex(2).isArray());
    EXPECT_TRUE(list.atIndex(3).isDictionary());
    // One past the last of the four elements.
    EXPECT_TRUE(list.atIndex(4).isNull());

    // Lookups that miss give the shared null value, never a crash.
    EXPECT_TRUE(root.atKey("missing").isNull());
    EXPECT_EQ(root.findKey("missing"), nullptr);
    // A miss returns a value that can itself be asked again, so callers may chain lookups without
    // checking each step.
    EXPECT_TRUE(root.atKey("missing").atKey("deeper").atIndex(3).isNull());
    // An index on a dictionary counts as a miss, and the size of a string is 0, not its length.
    EXPECT_TRUE(root.atIndex(0).isNull());
    EXPECT_EQ(root.atKey("name").size(), 0u);
}

TEST_F(PropertyListTest, ParticleSettingsStoredAsStringsConvert) {
    const PlistReadResult read = loadPropertyList("particle_like.plist");
    ASSERT_TRUE(read.ok()) << read.error;
    const PlistValue& root = read.root;
    // The type is not checked here because these settings are strings; the conversion happens on
    // access, so callers need not care how a number was stored.
    EXPECT_EQ(root.atKey("maxParticles").asInt(), 120);
    EXPECT_FLOAT_EQ(root.atKey("duration").asFloat(), -1.0f);
    EXPECT_FLOAT_EQ(root.atKey("particleLifespan").asFloat(), 0.5f);
    EXPECT_FLOAT_EQ(root.atKey("angleVariance").asFloat(), 360.0f);
    EXPECT_EQ(root.atKey("blendFuncSource").asInt(), 770);
    EXPECT_TRUE(root.atKey("startColorAlpha").asBool());
    EXPECT_EQ(root.atKey("textureFileName").asString(), "particleTexture.png");

    const PlistReadResult table = loadPropertyList("multi_language.plist");
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(table.root.atKey("Score").size(), 11u);
    EXPECT_EQ(table.root.atKey("Score").atIndex(4).asString(), "Счёт");
}

TEST(PlistValueTest, ScalarConversions) {
    struct Case {
        PlistValue value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut towards zero: 3.7 gives 3 and -2.5 gives -2. Text is read up to the first
    // character that does not fit, so " 7 apples" is 7, and exponents count, so "1e3" is 1000.
    // Integers too large for int stop at its maximum, as with 1 << 40. Truth follows the full
    // number, not the integer: ".5" is true although asInt() gives 0. The words "TRUE" and "yes"
    // are true while their number is 0.
    const std::vector<Case> cases = {
        {PlistValue::makeString("12"), 12, 12.0, true, "12"},
        {PlistValue::makeString("3.7"), 3, 3.7, true, "3.7"},
        {PlistValue::makeString("-2.5"), -2, -2.5, true, "-2.5"},
        {PlistValue::makeString(" 7 apples"), 7, 7.0, true, " 7 apples"},
        {PlistValue::makeString("+4"), 4, 4.0, true, "+4"},
        {PlistValue::makeString("1e3"), 1000, 1000.0, true, "1e3"},
        {PlistValue::makeString(".5"), 0, 0.5, true, ".5"},
        {PlistValue::makeString("x"), 0, 0.0, false, "x"},
        {PlistValue::makeString(""), 0, 0.0, false, ""},
        {PlistValue::makeString("0"), 0, 0.0, false, "0"},
        {PlistValue::makeString("TRUE"), 0, 0.0, true, "TRUE"},
        {PlistValue::makeString("yes"), 0, 0.0, true, "yes"},
        {PlistValue::makeString("false"), 0, 0.0, false, "false"},
        {PlistValue::makeString("99999999999"), std::numeric_limits<int>::max(), 99999999999.0,
         true, "99999999999"},
        {PlistValue::makeInteger(-5), -5, -5.0, true, "-5"},
        {PlistValue::makeInteger(int64_t{1} << 40), std::numeric_limits<int>::max(),
         1099511627776.0, true, "1099511627776"},
        {PlistValue::makeReal(2.75), 2, 2.75, true, "2.75"},
        {PlistValue::makeReal(-0.5), 0, -0.5, true, "-0.5"},
        {PlistValue::makeReal(1e300), std::numeric_limits<int>::max(), 1e300, true, "1e+300"},
        {PlistValue::makeReal(0.1), 0, 0.1, true, "0.1"},
        {PlistValue::makeBoolean(true), 1, 1.0, true, "true"},
        {PlistValue::makeBoolean(false), 0, 0.0, false, "false"},
        {PlistValue(), 0, 0.0, false, ""},
        {PlistValue::makeArray(), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(plistTypeName(c.value.type())) + " " + c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        // The expected value is narrowed to float first, because 3.7 as a float differs from 3.7
        // as a double.
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // Kept out of the table because NaN equals nothing, itself included, so the comparison of
    // doubles would fail.
    const PlistValue notANumber = PlistValue::makeReal(nan);
    EXPECT_EQ(notANumber.asInt(), 0);
    EXPECT_FALSE(notANumber.asBool());
    EXPECT_EQ(notANumber.asString(), "nan");
}

TEST_F(PropertyListTest, MalformedInputNamesTheLine) {
    struct Case {
        std::string xml;
        std::string error;
    };
    const std::vector<Case> cases = {
        {wrap("<dict>\n<key>a</key>\n</dict>"), "line 4: <key> without a value in <dict>"},
        {wrap("<dict>\n<key>a</key>\n<key>b</key>\n<string/>\n</dict>"),
         "line 4: <key> without a value in <dict>"},
        {wrap("<dict>\n<string>lonely</string>\n</dict>"),
         "line 4: <string> without a <key> in <dict>"},
        {wrap("<array>\n<key>k</key>\n</array>"), "line 4: <key> in <array>"},
        {wrap("<key>k</key>"), "line 3: <key> outside a <dict>"},
        {wrap("<dict>\nloose text\n</dict>"), "line 4: text 'loose text' in <dict>"},
        {wrap("<array>\n<float>1</float>\n</array>"), "line 4: unknown element <float>"},
        {wrap("<integer>12a</integer>"), "line 3: bad number '12a' in <integer>"},
        {wrap("<integer>99999999999999999999</integer>"),
         "line 3: bad number '99999999999999999999' in <integer>"},
        {wrap("<integer></integer>"), "line 3: bad number '' in <integer>"},
        {wrap("<real>0,5</real>"), "line 3: bad number '0,5' in <real>"},
        {wrap("<data>SGVsbG8*</data>"), "line 3: bad base64 in <data>"},
        {wrap("<data>SGVsbG8=X</data>"), "line 3: bad base64 in <data>"},
        {wrap("<true>yes</true>"), "line 3: <true> holds text"},
        {wrap("<string>a<b/>c</string>"), "line 3: <string> holds an element <b>"},
        {wrap(""), "line 2: <plist> holds no value"},
        {wrap("<string/>\n<string/>"), "line 4: <plist> holds more than one value"},
        {wrap("text only"), "line 3: text 'text only' in <plist>"},
        {"<?xml version=\"1.0\"?>\n<dict/>\n", "line 2: root element is <dict>, expected <plist>"},
        {"<plist><string/></plist>\n<plist/>", "line 2: a second root element <plist>"},
        {wrap("<dict>\n<key>a</key>\n<string>unclosed\n</dict>"),
         "line 6: Start-end tags mismatch"},
        {"", "line 1: No document element found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        LogCapture log;
        const PlistReadResult read = parsePropertyList(c.xml);
        EXPECT_FALSE(read.ok());
        // A failed parse hands out no partial tree.
        EXPECT_TRUE(read.root.isNull());
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.line, std::stoi(c.error.substr(5)));
        EXPECT_TRUE(log.has(LogLevel::Warning, "petal.plist", {c.error})) << log.dump();
    }
}

std::string nested(int depth, const std::string& inner = "<string>deep</string>") {
    std::string xml;
    for (int i = 0; i < depth; ++i) {
        xml += i % 2 == 0 ? "<array>" : "<dict><key>k</key>";
    }
    xml += inner;
    // Runs backwards so that the innermost container is closed first.
    for (int i = depth - 1; i >= 0; --i) {
        xml += i % 2 == 0 ? "</array>" : "</dict>";
    }
    return wrap(xml);
}

TEST_F(PropertyListTest, NestingIsLimitedWithoutDeepRecursion) {
    const PlistReadResult deepest = parsePropertyList(nested(kPlistMaxDepth));
    ASSERT_TRUE(deepest.ok()) << deepest.error;
    const PlistValue* walk = &deepest.root;
    // Follows the same even and odd pattern as nested(). The limit counts containers, so a string
    // inside kPlistMaxDepth of them is still accepted.
    for (int i = 0; i < kPlistMaxDepth; ++i) {
        walk = i % 2 == 0 ? &walk->atIndex(0) : &walk->atKey("k");
    }
    EXPECT_EQ(walk->asString(), "deep");
    EXPECT_FALSE(formatPropertyList(deepest.root).empty());

    LogCapture log;
    // The message spells out the number, so a change to kPlistMaxDepth has to be carried over to
    // these texts.
    EXPECT_EQ(parsePropertyList(nested(kPlistMaxDepth + 1)).error,
              "line 3: nesting deeper than 256");
    // Far deeper input (a crafted file) is refused the same way, not by overflowing the stack.
    EXPECT_EQ(parsePropertyList(nested(200000)).error, "line 3: nesting deeper than 256");

    // Built from the inside out, with one array more than the limit. Moving the tree into each new
    // array avoids copying all the levels made so far.
    PlistValue tooDeep = PlistValue::makeString("leaf");
    for (int i = 0; i < kPlistMaxDepth + 1; ++i) {
        PlistValue outer = PlistValue::makeArray();
        outer.append(std::move(tooDeep));
        tooDeep = std::move(outer);
    }
    // A tree made in code never passed the parser's check, so the writer has to enforce the limit
    // itself.
    EXPECT_EQ(formatPropertyList(tooDeep), "");
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.plist", {"nesting deeper than 256"}));
}

TEST_F(PropertyListTest, WrittenListsReadBackEqual) {
    PlistValue inner = PlistValue::makeDictionary();
    // The two ends of the 64-bit range, which would lose digits if they passed through a double.
    inner.set("zeta", PlistValue::makeInteger(std::numeric_limits<int64_t>::min()));
    inner.set("alpha", PlistValue::makeInteger(std::numeric_limits<int64_t>::max()));
    inner.set("empty dict", PlistValue::makeDictionary());
    PlistValue list = PlistValue::makeArray();
    list.append(PlistValue::makeReal(0.1));
    // Negative zero equals zero, so the comparison of trees cannot see a lost sign; the signbit()
    // check further down does.
    list.append(PlistValue::makeReal(-0.0));
    // Smaller than the smallest normal double; some number readers report such values as out of
    // range.
    list.append(PlistValue::makeReal(1e-310));
    list.append(PlistValue::makeReal(std::numeric_limits<double>::infinity()));
    list.append(PlistValue::makeReal(-std::numeric_limits<double>::infinity()));
    list.append(PlistValue::makeBoolean(true));
    list.append(PlistValue::makeBoolean(false));
    list.append(PlistValue::makeArray());
    list.append(inner);
    std::string bytes;
    // All 256 byte values, NUL included. The length leaves one byte over after groups of three,
    // and "ab" below leaves two, so both forms of base64 padding occur.
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    PlistValue root = PlistValue::makeDictionary();
    root.set("markup <&> \"quotes\" 'apostrophes'", PlistValue::makeString("a < b && c > d"));
    // XML readers turn a raw carriage return into a line feed, and XML 1.0 does not allow the bell
    // character, so neither can be written as it is. The space after \x07 ends the escape; without
    // it the "e" of "end" would be read as another hex digit.
    root.set("controls", PlistValue::makeString("tab\tline\nreturn\rbell\x07 end "));
    root.set("  padded  ", PlistValue::makeString("  padded  "));
    root.set("unicode", PlistValue::makeString("Ünïcödé 日本語 العربية हिन्दी 🎨"));
    root.set("bytes", PlistValue::makeData(bytes));
    root.set("odd bytes", PlistValue::makeData("ab"));
    root.set("date", PlistValue::makeDate("2026-12-23T08:12:43Z"));
    root.set("list", list);
    root.set("empty", PlistValue::makeString(""));

    const std::string xml = formatPropertyList(root);
    ASSERT_FALSE(xml.empty());
    const PlistReadResult read = parsePropertyList(xml);
    ASSERT_TRUE(read.ok()) << read.error << "\n" << xml;
    EXPECT_TRUE(read.root == root) << xml;
    EXPECT_TRUE(std::signbit(read.root.atKey("list").atIndex(1).asDouble()));
    // Writing the parsed tree again must give identical text, so saving an unchanged list does not
    // alter it.
    EXPECT_EQ(formatPropertyList(read.root), xml);

    ASSERT_TRUE(savePropertyList("saved.plist", root));
    const PlistReadResult loaded =
        loadPropertyList(FileUtils::shared().writablePath() + "saved.plist");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_TRUE(loaded.root == root);
}

TEST_F(PropertyListTest, WriterFormAndRefusals) {
    PlistValue root = PlistValue::makeDictionary();
    // Set in the order b, a, and written as a, b: output follows the sorted keys, not the order of
    // insertion. An empty array becomes a single closed tag.
    root.set("b", PlistValue::makeArray());
    root.set("a", PlistValue::makeInteger(1));
    EXPECT_EQ(formatPropertyList(root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>b</key>\n"
              "\t<array/>\n"
              "</dict>\n"
              "</plist>\n");

    LogCapture log;
    // The explicit length of 10 keeps the NUL and what follows it; without it the string would end
    // after "nul".
    EXPECT_EQ(formatPropertyList(PlistValue::makeString(std::string("nul\0inside", 10))), "");
    PlistValue withNull = PlistValue::makeArray();
    // An array accepts a null element, but the writer has no form for one and refuses the whole
    // list.
    withNull.append(PlistValue());
    EXPECT_EQ(formatPropertyList(withNull), "");
    EXPECT_FALSE(savePropertyList("refused.plist", withNull));
    // A refused list leaves no file behind, not even an empty one.
    EXPECT_FALSE(FileUtils::shared().exists(FileUtils::shared().writablePath() + "refused.plist"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.plist", {"NUL"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.plist", {"null value"}));

    const PlistReadResult missing = loadPropertyList("no_such.plist");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.line, 0);
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.plist", {"no_such.plist"}));
}

TEST(PlistValueTest, DictionariesKeepOneSortedEntryPerKey) {
    // Key "b" occurs twice around "a", so one input covers both the order of entries and the
    // handling of duplicates.
    const PlistReadResult read = parsePropertyList(
        wrap("<dict><key>b</key><integer>1</integer><key>a</key><integer>2</integer>"
             "<key>b</key><integer>3</integer></dict>"));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.root.size(), 2u);
    EXPECT_EQ(read.root.entries()[0].key, "a");
    EXPECT_EQ(read.root.entries()[1].key, "b");
    EXPECT_EQ(read.root.atKey("b").asInt(), 3);  // the last entry wins

    PlistValue dictionary = PlistValue::makeDictionary();
    EXPECT_TRUE(dictionary.set("k", PlistValue::makeInteger(1)));
    EXPECT_TRUE(dictionary.set("k", PlistValue::makeInteger(2)));
    EXPECT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(dictionary.atKey("k").asInt(), 2);
    // Each container takes its own kind of insertion: append() fails on a dictionary and set() on
    // an array, and the array stays empty.
    EXPECT_FALSE(dictionary.append(PlistValue()));
    PlistValue array = PlistValue::makeArray();
    EXPECT_FALSE(array.set("k", PlistValue()));
    EXPECT_EQ(array.size(), 0u);
}

}  // namespace
}  // namespace petal
