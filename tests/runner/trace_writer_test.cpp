// Trace lines: the {"t","ev",...} form, JSON escaping of outside text, numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "common/json_line.h"
#include "common/trace_writer.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

// Text and numbers are turned into JSON fields by appendJsonString and JsonLine, and TraceWriter
// puts a time and an event name in front of them to make one object per line. Escaping keeps line
// breaks inside a value from splitting an object. The writer tests go through a real file, which
// is closed before it is read.
TEST(JsonLineTest, EscapesEverythingThatCouldBreakALine) {
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"two\nlines\r\tend", R"("two\nlines\r\tend")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"\x7f", R"("\u007f")"},
        {"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x92\x85",
         "\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x92\x85\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe4\xb8", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, because appendJsonString adds to what is there.
        std::string out;
        appendJsonString(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

TEST(JsonLineTest, FieldsOfEveryKind) {
    // fields() gives the list without braces, in the order added. JSON has no NaN, so that number
    // becomes null, and an empty list stays as [].
    JsonLine line;
    line.addString("s", "x")
        .addNumber("n", 0.25)
        .addNumber("bad", std::nan(""))
        .addInteger("i", -3)
        .addBool("b", true)
        .addStrings("a", {"p", "q\"r"})
        .addStrings("none", {});
    EXPECT_EQ(line.fields(),
              R"("s":"x","n":0.25,"bad":null,"i":-3,"b":true,"a":["p","q\"r"],"none":[])");
}

TEST(TraceWriterTest, WritesOneStampedObjectALine) {
    test::ScratchDir scratch;
    const std::string path = scratch / "trace.jsonl";
    TraceWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, &error)) << error;
    writer.write(0.0, "launch");
    // Times are rounded to four decimals without trailing zeros: 1/60 = 0.01666... is written as
    // 0.0167, and 210/60 as 3.5.
    writer.write(1.0 / 60.0, "scene", JsonLine().addString("class", "HomeScreen"));
    writer.write(210.0 / 60.0, "log", JsonLine().addString("text", "a\nb"));
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(test::readFile(path), R"({"t":0,"ev":"launch"}
{"t":0.0167,"ev":"scene","class":"HomeScreen"}
{"t":3.5,"ev":"log","text":"a\nb"}
)");
}

TEST(TraceWriterTest, ReportsAFileItCannotCreate) {
    test::ScratchDir scratch;
    TraceWriter writer;
    std::string error;
    EXPECT_FALSE(writer.open(scratch / "no/such/folder/trace.jsonl", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writer.isOpen());
    writer.write(0.0, "ignored");  // not open: nothing happens
}

}  // namespace
}  // namespace runner
