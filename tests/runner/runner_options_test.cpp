// The command line: accepted forms, defaults, and a one-line reason for each refusal.
#include <gtest/gtest.h>

#include "common/runner_options.h"

namespace runner {
namespace {

// Lets a case leave out the error pointer: parseRunnerOptions still gets a string to write its
// reason into, a local one that is dropped on return. Cases that check the reason pass their own
// string.
std::optional<RunnerOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string ignored;
    return parseRunnerOptions(args, error != nullptr ? error : &ignored);
}

// Here --data and --lang use the NAME=VALUE form and the other options with a value take the next
// argument. --headless has to stay in the list: --script and --monkey are refused without it, as
// the refusal table below checks.
TEST(RunnerOptionsTest, ReadsEveryOptionInBothForms) {
    const std::optional<RunnerOptions> options = parse({"--headless",
                                                        "--assets",
                                                        "/a",
                                                        "--data=/d",
                                                        "--frame",
                                                        "1080x1920",
                                                        "--lang=PT",
                                                        "--seed",
                                                        "18446744073709551615",
                                                        "--host-missing",
                                                        "showMore,hideMore",
                                                        "--trace",
                                                        "-",
                                                        "--pictures",
                                                        "/p",
                                                        "--quit-after",
                                                        "2.5",
                                                        "--screenshot",
                                                        "s.png",
                                                        "--script",
                                                        "-",
                                                        "--shots",
                                                        "out",
                                                        "--monkey",
                                                        "20000",
                                                        "--record",
                                                        "r.txt",
                                                        "--verbose"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->verbose);
    EXPECT_EQ(options->assetDirectory, "/a");
    EXPECT_EQ(options->dataDirectory, "/d");
    EXPECT_EQ(options->frameWidth, 1080);
    EXPECT_EQ(options->frameHeight, 1920);
    // The argument was "PT", so the code is stored in lower case whatever the case typed.
    EXPECT_EQ(options->languageCode, "pt");
    // This is 2^64 - 1, the largest value a 64-bit seed can hold; it must come through without
    // rounding or a sign. The refusal table has a 20-digit number beyond it.
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_EQ(options->missingHostMethods, (std::vector<std::string>{"showMore", "hideMore"}));
    // A lone "-" after an option is read as that option's value, not as the start of another
    // option. --trace and --script take it, while --record refuses it.
    EXPECT_EQ(options->tracePath, "-");
    EXPECT_EQ(options->picturesDirectory, "/p");
    EXPECT_EQ(options->quitAfterSeconds, 2.5);
    EXPECT_EQ(options->screenshotPath, "s.png");
    EXPECT_EQ(options->scriptPath, "-");
    EXPECT_EQ(options->shotsDirectory, "out");
    EXPECT_EQ(options->monkeyEvents, 20000);
    EXPECT_EQ(options->recordPath, "r.txt");
}

// Zero, an empty string and an empty optional all stand for "not given". describeRunnerSession
// relies on that to fill the gaps, for example 768x1024 for a headless run without --frame.
TEST(RunnerOptionsTest, DefaultsLeaveChoicesToTheRunner) {
    const std::optional<RunnerOptions> options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->frameWidth, 0);
    // An optional rather than 0, since 0 is itself a seed that can be asked for.
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->quitAfterSeconds);
    EXPECT_TRUE(options->languageCode.empty());
    // Asking for help is a successful parse with a flag set, not a refusal, so a caller has to
    // look at the flag itself.
    EXPECT_TRUE(parse({"--help"})->help);
}

// --lang reads a locale name as LANG does (the same reader): the region is dropped.
TEST(RunnerOptionsTest, LangTakesLanguagesAndLocaleNames) {
    // The region and the encoding are cut off and the rest is lowered: "KO_kr" gives "ko".
    // "C.UTF-8" is the exception to the two-letter rule, as the plain C locale means English.
    const struct {
        const char* value;
        const char* code;
    } cases[] = {
        {"fr", "fr"},          {"pt_BR", "pt"}, {"pt-BR", "pt"},
        {"zh_CN.UTF-8", "zh"}, {"KO_kr", "ko"}, {"C.UTF-8", "en"},
    };
    for (const auto& c : cases) {
        const std::optional<RunnerOptions> options = parse({"--lang", c.value});
        ASSERT_TRUE(options) << c.value;
        EXPECT_EQ(options->languageCode, c.code) << c.value;
        EXPECT_EQ(parse({std::string("--lang=") + c.value})->languageCode, c.code) << c.value;
    }
    // In order: a list of locales, a single letter, a space instead of a separator, a digit, and a
    // language part longer than two letters. A valid region after it does not rescue a bad
    // language part.
    for (const char* bad : {"pt_BR:en", "p", "pt BR", "9_BR", "portuguese_BR"}) {
        std::string error;
        EXPECT_FALSE(parse({"--lang", bad}, &error)) << bad;
        EXPECT_NE(error.find("--lang: expected a two-letter language code"), std::string::npos)
            << error;
    }
}

TEST(RunnerOptionsTest, RefusesBadFormsWithTheOptionNamed) {
    // Several rows sit on an edge. A seed of "-1" must not wrap round to 18446744073709551615, and
    // "nan" compares false with both bounds, so a check for "below 0 or above 86400" alone would
    // let it pass. The "--monkey 0" row carries --headless so that the count is what gets refused,
    // not the missing --headless.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frame", "768"}, "--frame: expected WxH"},
        {{"--frame", "0x1024"}, "--frame: expected WxH"},
        {{"--frame", "9000x10"}, "--frame: expected WxH"},
        {{"--frame", "-5x10"}, "--frame: expected WxH"},
        {{"--lang", "english"}, "--lang: expected a two-letter language code"},
        {{"--lang", "f1"}, "--lang: expected a two-letter language code"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "99999999999999999999"}, "--seed: expected a whole number"},
        {{"--host-missing", "a,,b"}, "--host-missing: expected NAME[,NAME...]"},
        {{"--host-missing", "a/b"}, "--host-missing: expected NAME[,NAME...]"},
        {{"--quit-after", "nan"}, "--quit-after: expected seconds 0..86400"},
        {{"--quit-after", "-1"}, "--quit-after: expected seconds 0..86400"},
        {{"--headless", "--monkey", "0"}, "--monkey: expected a count 1..10000000"},
        {{"--data"}, "--data: missing value"},
        {{"--data="}, "--data: expected a non-empty value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"script.txt"}, "unexpected argument 'script.txt'"},
        {{"--script", "s.txt"}, "--script: only with --headless"},
        {{"--monkey", "5"}, "--monkey: only with --headless"},
        {{"--headless", "--stats"}, "--stats: only with --trace"},
        {{"--record", "-"}, "--record: expected a file name"},
        {{"--record="}, "--record: expected a non-empty value"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
        // Matched as a part of the message, so a row may hold just its start and the wording after
        // it can change.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace runner
