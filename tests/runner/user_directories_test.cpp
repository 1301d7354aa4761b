// Where the runners keep a player's files and which language they report, from the environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/user_directories.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

// An environment of exactly `variables`.
EnvironmentLookup environment(const std::map<std::string, std::string>& variables) {
    // The map is captured by copy because callers pass temporaries. The returned pointer points
    // into that copy, so it is good only while the lookup lives. An unset variable gives nullptr,
    // which differs from one set to an empty string.
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(UserDirectoriesTest, DataFollowsTheXdgRule) {
    EXPECT_EQ(userDataDirectory(environment({{"HOME", "/home/kim"}})),
              "/home/kim/.local/share/nailart");
    // An absolute XDG_DATA_HOME replaces the whole "$HOME/.local/share" part, and only "nailart"
    // is added to it.
    EXPECT_EQ(userDataDirectory(environment({{"HOME", "/home/kim"}, {"XDG_DATA_HOME", "/d"}})),
              "/d/nailart");
    // A relative XDG_DATA_HOME is not a valid setting and is ignored.
    EXPECT_EQ(userDataDirectory(environment({{"HOME", "/home/kim"}, {"XDG_DATA_HOME", "d"}})),
              "/home/kim/.local/share/nailart");
}

TEST(UserDirectoriesTest, PicturesComeFromUserDirsOrDefault) {
    test::ScratchDir scratch;
    const std::string config = scratch / "config";
    std::filesystem::create_directories(config);
    const auto env = environment({{"HOME", "/home/kim"}, {"XDG_CONFIG_HOME", config}});
    // The config folder exists but holds no user-dirs.dirs yet, so the answer is "Pictures" under
    // HOME.
    EXPECT_EQ(userPicturesDirectory(env), "/home/kim/Pictures");

    // The same env serves the whole test: the file is read again on each call, so every rewrite
    // shows in the next result. "$HOME" is filled in from the lookup, not from the real
    // environment.
    test::writeFile(config + "/user-dirs.dirs",
                    "# written by xdg-user-dirs-update\n"
                    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(userPicturesDirectory(env), "/home/kim/Bilder");

    test::writeFile(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(userPicturesDirectory(env), "/srv/photos");

    // Malformed entries are skipped: unquoted, relative, "$HOMEx".
    test::writeFile(config + "/user-dirs.dirs",
                    "XDG_PICTURES_DIR=$HOME/x\nXDG_PICTURES_DIR=\"rel\"\n"
                    "XDG_PICTURES_DIR=\"$HOMEx\"\n");
    // None of the three entries counts, so the result is the same default as with no file at all.
    EXPECT_EQ(userPicturesDirectory(env), "/home/kim/Pictures");
}

// The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE may be a list, whose
// first entry "pt_BR" gives "pt"; when empty it is passed over. If nothing names a language, as
// with "x1_YY" and "1", the result is "en".
TEST(UserDirectoriesTest, LanguageFromTheLocaleVariables) {
    const struct {
        std::map<std::string, std::string> env;
        const char* code;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "de_DE"}, {"LC_ALL", "ko_KR"}, {"LC_MESSAGES", "ja_JP"}}, "ko"},
        {{{"LANGUAGE", "pt_BR:pt:en"}, {"LC_ALL", "ko_KR"}}, "pt"},
        {{{"LANGUAGE", ""}, {"LANG", "hi_IN"}}, "hi"},
        {{{"LANG", "zh_CN@pinyin"}}, "zh"},
        {{{"LANG", "x1_YY"}, {"LC_ALL", "1"}}, "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageFromEnvironment(environment(c.env)), c.code);
    }
}

// One reading of locale names for the environment and --lang: the language, lower case,
// whatever region, codeset or modifier follows; anything else names no language.
TEST(UserDirectoriesTest, LanguageOfLocaleNames) {
    // Two outcomes must stay apart: "C" and "POSIX" mean English, while an empty code means that
    // the name is no locale. The language part has two or three letters, so "fil" passes but "e"
    // and "english" do not. What follows is checked too: a space, slash or colon rejects the whole
    // name, so a LANGUAGE list cannot be passed here unsplit.
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"fr", "fr"},
        {"PT", "pt"},
        {"fil", "fil"},
        {"pt_BR", "pt"},
        {"pt-BR", "pt"},
        {"zh_CN.UTF-8", "zh"},
        {"de_DE.ISO-8859-15@euro", "de"},
        {"sr@latin", "sr"},
        {"en.UTF-8", "en"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", ""},
        {"e", ""},
        {"english", ""},
        {"f1", ""},
        {"_BR", ""},
        {"1_FR", ""},
        {"fr FR", ""},
        {"fr_FR UTF-8", ""},
        {"fr/FR", ""},
        {"fr_FR:de", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageOfLocale(c.locale), c.code) << "'" << c.locale << "'";
    }
}

TEST(UserDirectoriesTest, AssetPackDefaultIsTheBuiltOneWhenPresent) {
    test::ScratchDir scratch;
    // A folder that exists is returned unchanged, even an empty one like this.
    EXPECT_EQ(defaultAssetDirectory(scratch.path()), scratch.path());
    // Neither the given folder nor "assets" beside the test program exist.
    EXPECT_EQ(defaultAssetDirectory(scratch / "gone"), "");
    // The folder depends on where the test program was built, so only its presence is checked.
    EXPECT_FALSE(executableDirectory().empty());
}

}  // namespace
}  // namespace runner
