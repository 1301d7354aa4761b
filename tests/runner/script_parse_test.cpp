// Script checking: what each command reads, comments and line ends, and the first bad line.
#include <gtest/gtest.h>

#include "headless/script.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

TEST(ScriptParseTest, ReadsEveryCommand) {
    const ScriptParse parse = parseScript(
        "# a comment line\n"
        "wait 1.5\r\n"
        "  tap 398 177   # trailing comment\n"
        "down -10 2e2\nmove 3 4\nup 5 6\n"
        "drag 1 2 3 4\ndrag 1 2 3 4 7\n"
        "\n\tback\nbackground\nforeground\n"
        "host ScaleMyView 89\nhost isAdColonyAdAvailable\n"
        "shot home-1.png\nexpect scene Design_Portrait\nexpect layer LanguageSelection\n"
        "open GameCompliteScreen\n"
        "expect  no\tlayer MiniGame_LevelScreen\n"
        "frame 450x600\n",
        {.shotsAllowed = true});
    ASSERT_TRUE(parse.ok()) << parse.errorLine << ": " << parse.error;
    const std::vector<ScriptCommand>& c = parse.commands;
    ASSERT_EQ(c.size(), 18u);
    EXPECT_EQ(c[0].op, ScriptOp::Wait);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].op, ScriptOp::Tap);
    // The kept text has lost its indentation and the trailing comment.
    EXPECT_EQ(c[1].text, "tap 398 177");
    EXPECT_EQ(c[1].from, (petal::Vec2{398, 177}));
    EXPECT_EQ(c[2].op, ScriptOp::Down);
    // Coordinates may be negative or written with an exponent: "2e2" is 200.
    EXPECT_EQ(c[2].from, (petal::Vec2{-10, 200}));
    EXPECT_EQ(c[3].op, ScriptOp::Move);
    EXPECT_EQ(c[4].op, ScriptOp::Up);
    EXPECT_EQ(c[5].op, ScriptOp::Drag);
    EXPECT_EQ(c[5].to, (petal::Vec2{3, 4}));
    // The drag without STEPS gets 10; the one after it asks for 7.
    EXPECT_EQ(c[5].steps, 10);
    EXPECT_EQ(c[6].steps, 7);
    EXPECT_EQ(c[7].op, ScriptOp::Back);
    EXPECT_EQ(c[7].line, 10);
    EXPECT_EQ(c[8].op, ScriptOp::Background);
    EXPECT_EQ(c[9].op, ScriptOp::Foreground);
    EXPECT_EQ(c[10].op, ScriptOp::Host);
    EXPECT_EQ(c[10].name, "ScaleMyView");
    EXPECT_EQ(c[10].args, (std::vector<std::string>{"89"}));
    EXPECT_TRUE(c[11].args.empty());
    EXPECT_EQ(c[12].op, ScriptOp::Shot);
    EXPECT_EQ(c[12].name, "home-1.png");
    EXPECT_EQ(c[13].op, ScriptOp::ExpectScene);
    EXPECT_EQ(c[13].name, "Design_Portrait");
    EXPECT_EQ(c[13].line, 16);
    EXPECT_EQ(c[14].op, ScriptOp::ExpectLayer);
    EXPECT_EQ(c[14].name, "LanguageSelection");
    EXPECT_EQ(c[15].op, ScriptOp::Open);
    EXPECT_EQ(c[15].name, "GameCompliteScreen");
    EXPECT_EQ(c[16].op, ScriptOp::ExpectNoLayer);
    EXPECT_EQ(c[16].name, "MiniGame_LevelScreen");
    // Words may be separated by several spaces or a tab, and the line number is still that of the
    // file after all the skipped lines.
    EXPECT_EQ(c[16].line, 19);
    EXPECT_EQ(c[17].op, ScriptOp::Frame);
    EXPECT_EQ(c[17].frameWidth, 450);
    EXPECT_EQ(c[17].frameHeight, 600);
}

TEST(ScriptParseTest, WaitsAreWholeFramesOfTheFixedClock) {
    // Seconds round to the nearest frame; the frames form is exact, as recordings need it.
    const ScriptParse parse =
        parseScript("wait 1.5\nwait 0.02\nwait 0.0083\nwait 7 frames\nwait 0 frames\n", {});
    ASSERT_TRUE(parse.ok()) << parse.error;
    // At 60 frames a second, 1.5 s is 90 frames, 0.02 s is 1.2 and rounds to 1, and 0.0083 s is
    // 0.498 and rounds to 0. A wait of 0 frames is therefore valid in either form.
    const int frames[] = {90, 1, 0, 7, 0};
    // Checked before the loop, which indexes both lists by the same number.
    ASSERT_EQ(parse.commands.size(), std::size(frames));
    for (size_t i = 0; i < std::size(frames); ++i) {
        EXPECT_EQ(parse.commands[i].op, ScriptOp::Wait);
        EXPECT_EQ(parse.commands[i].frames, frames[i]) << parse.commands[i].text;
    }
}

// The header is the run of blank and comment lines before the first command. A "name: value"
// comment in it becomes two arguments, "--name" and the value, with the spaces and the carriage
// return trimmed. The title without a colon and the "note" line give nothing, and "# seed: 7"
// comes too late, after the tap.
TEST(ScriptParseTest, HeaderNamesTheOptionsOfARecording) {
    const std::vector<std::string> args = scriptHeaderArguments(
        "\n# nailart recording\n#seed: 42\n# frame:  600x800 \r\n# lang: fr\n"
        "# note: not an option\n# host-missing: showMore,hideMore\n"
        "tap 1 2\n# seed: 7\n");
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "42", "--frame", "600x800", "--lang", "fr",
                                              "--host-missing", "showMore,hideMore"}));
    // A command on the first line means there is no header at all.
    EXPECT_TRUE(scriptHeaderArguments("wait 1\n# seed: 3\n").empty());
}

// A script with nothing to do is valid, so a caller can't take an empty command list as a sign of
// an error and has to ask ok().
TEST(ScriptParseTest, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    for (const char* text : {"", "\n\n", "# only\n   # comments\n", "   \t  \r\n"}) {
        const ScriptParse parse = parseScript(text, {});
        EXPECT_TRUE(parse.ok()) << parse.error;
        EXPECT_TRUE(parse.commands.empty());
    }
}

// Parsing is all or nothing: in the first row "wait 1" is fine, yet the bad second line leaves no
// commands. A script is thus never played up to its mistake.
TEST(ScriptParseTest, TheFirstBadLineIsReportedAndNothingKept) {
    constexpr const char* kExpectForms =
        "expect: expected 'expect scene CLASS', 'expect layer CLASS' or 'expect no layer CLASS'";
    // The two limits on waiting agree: 3600 seconds at 60 frames a second are 216000 frames.
    // Numbers just past a limit (3601, 216001, 1001 steps) are refused rather than clamped.
    // Commands are case-sensitive, so "Wait" is unknown.
    const struct {
        const char* text;
        int line;
        const char* error;
    } cases[] = {
        {"wait 1\nwait -1\n", 2, "wait: seconds must be 0..3600"},
        {"wait 3601\n", 1, "wait: seconds must be 0..3600"},
        {"wait 1 2\n", 1, "wait: expected 'wait SECONDS' or 'wait N frames'"},
        {"wait 1.5 frames\n", 1, "wait: frames must be a whole number 0..216000"},
        {"wait 216001 frames\n", 1, "wait: frames must be a whole number 0..216000"},
        {"wait -1 frames\n", 1, "wait: frames must be a whole number 0..216000"},
        {"wait 3 frame\n", 1, "wait: expected 'wait SECONDS' or 'wait N frames'"},
        {"tap 1 2 3\n", 1, "tap: expected 'tap X Y'"},
        {"move 1 inf\n", 1, "move: 'inf' is not a number"},
        {"up 200000 1\n", 1, "up: 200000 is outside -100000..100000"},
        {"drag 1 2 3\n", 1, "drag: expected 'drag X1 Y1 X2 Y2 [STEPS]'"},
        {"drag 1 2 3 4 1001\n", 1, "drag: STEPS must be a whole number 1..1000"},
        {"drag 1 2 3 4 2.5\n", 1, "drag: STEPS must be a whole number 1..1000"},
        {"back now\n", 1, "back: takes no arguments"},
        {"relaunch 2\n", 1, "relaunch: takes no arguments"},
        {"frame 300 400\n", 1, "frame: expected 'frame WxH'"},
        {"frame 0x400\n", 1, "frame: expected WxH with sides 1..8192, got '0x400'"},
        {"frame 300x9000\n", 1, "frame: expected WxH with sides 1..8192"},
        {"host\n", 1, "host: expected 'host CALLBACK [ARG]'"},
        {"host ScaleMyView 1 2\n", 1, "host: expected 'host CALLBACK [ARG]'"},
        {"host showMore\n", 1, "host: no callback named 'showMore' (known: ScaleMyView,"},
        {"shot a.png\n", 1, "shot: needs --shots DIR"},
        {"expect scene\n", 1, kExpectForms},
        {"expect node X\n", 1, kExpectForms},
        {"expect layer\n", 1, kExpectForms},
        {"expect scene A B\n", 1, kExpectForms},
        {"expect no layer\n", 1, kExpectForms},
        {"expect no scene HomeScreen\n", 1, kExpectForms},
        {"expect not layer HomeScreen\n", 1, kExpectForms},
        {"expect no layer A B\n", 1, kExpectForms},
        {"expect layer no HomeScreen\n", 1, kExpectForms},
        {"expect scene Home-Screen\n", 1, "expect: 'Home-Screen' is not a class name"},
        {"expect no layer 9Lives\n", 1, "expect: '9Lives' is not a class name"},
        {"open\n", 1, "open: expected 'open CLASS'"},
        {"open LanguageSelection\n", 1,
         "open: no screen named 'LanguageSelection' (known: SplashActivity,"},
        {"Wait 1\n", 1, "unknown command 'Wait'"},
        {"wait 1\n\x01\n", 2, "the line holds a control character"},
    };
    for (const auto& c : cases) {
        // The empty options leave shots off, which is what makes "shot a.png" fail with a valid
        // name.
        const ScriptParse parse = parseScript(c.text, {});
        EXPECT_FALSE(parse.ok()) << c.text;
        EXPECT_EQ(parse.errorLine, c.line) << c.text;
        // Matching a part of the message lets the rows with "known:" stop after the first name
        // instead of repeating the whole list.
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << "got: " << parse.error;
        EXPECT_TRUE(parse.commands.empty());
    }
}

TEST(ScriptParseTest, ShotNamesMustBeBareAndPlain) {
    // The refused names cover parent, absolute and nested paths, an upper-case or absent
    // extension, nothing before the extension, a leading dot or dash, and a space. Shots are
    // allowed below, so the name is the only reason left to refuse.
    for (const char* name : {"../x.png", "/tmp/x.png", "a/b.png", "x.PNG", "x", ".png",
                             ".hidden.png", "-x.png", "sp ace.png"}) {
        const ScriptParse parse =
            parseScript(std::string("shot ") + name + "\n", {.shotsAllowed = true});
        EXPECT_FALSE(parse.ok()) << name;
    }
}

TEST(ScriptParseTest, OverlongLinesAreRefused) {
    // The second line is one byte over the limit and holds only spaces. A blank line would
    // normally be skipped, so this shows that the length counts even there.
    const std::string text = "wait 1\n" + std::string(kMaxScriptLineBytes + 1, ' ') + "\n";
    const ScriptParse parse = parseScript(text, {});
    EXPECT_EQ(parse.errorLine, 2);
    EXPECT_NE(parse.error.find("longer than 4096 bytes"), std::string::npos);
}

TEST(ScriptParseTest, ReadsFilesAndRefusesWhatCannotBeRead) {
    test::ScratchDir scratch;
    test::writeFile(scratch / "s.txt", "wait 1\n");
    std::string text;
    std::string error;
    ASSERT_TRUE(readScriptFile(scratch / "s.txt", &text, &error)) << error;
    // The text comes back unchanged, line end included; splitting it is left to parseScript.
    EXPECT_EQ(text, "wait 1\n");
    EXPECT_FALSE(readScriptFile(scratch / "missing.txt", &text, &error));
    // The reason carries the system's own text for a missing file.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // On Linux a directory can be opened for reading and fails only when it is read, so a check on
    // opening alone would not be enough.
    EXPECT_FALSE(readScriptFile(scratch.path(), &text, &error));  // a directory
}

}  // namespace
}  // namespace runner
