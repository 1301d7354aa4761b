// The menu screens walked through the real `nailart --headless` program (menu_walk.txt): the
// trace must show, line by line of the script, what a person or the host would observe.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

const std::string kWalkScript = WALK_SCRIPT;

// The script's tagged lines: "[tag]" in a line's comment names that line.
std::map<std::string, int> scriptTags(const std::string& script) {
    std::map<std::string, int> tags;
    int number = 0;
    size_t start = 0;
    while (start < script.size()) {
        const size_t end = script.find('\n', start);
        const std::string line = script.substr(start, end - start);
        ++number;
        const size_t open = line.find("# [");
        if (open != std::string::npos) {
            const size_t close = line.find(']', open);
            tags[line.substr(open + 3, close - open - 3)] = number;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return tags;
}

class MenuWalkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDir();
        const std::string script = readFile(kWalkScript);
        tags_ = new std::map<std::string, int>(scriptTags(script));
        const std::string trace = *scratch_ / "trace.jsonl";
        result_ = new ProcessResult(
            runProcess({kProgram, "--headless", "--assets", kAssets, "--data", *scratch_ / "data",
                        "--frame", "384x512", "--lang", "en", "--script", kWalkScript, "--trace",
                        trace, "--shots", *scratch_ / "shots"},
                       *scratch_, {}, 240));
        trace_ = new std::vector<std::string>(readLines(trace));
    }
    static void TearDownTestSuite() {
        delete trace_;
        delete result_;
        delete tags_;
        delete scratch_;
    }

    /// The trace lines written while the script line tagged `tag` ran (from its "script" line to
    /// the next one).
    static std::vector<std::string> eventsOf(const std::string& tag) {
        const auto found = tags_->find(tag);
        EXPECT_NE(found, tags_->end()) << "no line tagged " << tag;
        if (found == tags_->end()) {
            return {};
        }
        const std::string marker =
            "\"ev\":\"script\",\"line\":" + std::to_string(found->second) + ",";
        std::vector<std::string> events;
        bool inside = false;
        for (const std::string& line : *trace_) {
            if (line.find("\"ev\":\"script\"") != std::string::npos) {
                if (inside) {
                    break;
                }
                inside = line.find(marker) != std::string::npos;
                continue;
            }
            if (inside) {
                events.push_back(line);
            }
        }
        return events;
    }
    /// The events of `tag` that contain every one of `parts`.
    static std::vector<std::string> eventsOf(const std::string& tag,
                                             std::initializer_list<std::string> parts) {
        return linesWith(eventsOf(tag), parts);
    }
    /// Position of the first event of `tag` with all `parts` among that line's events; -1 if none.
    static int positionIn(const std::string& tag, std::initializer_list<std::string> parts) {
        return indexOf(eventsOf(tag), parts);
    }

    static ScratchDir* scratch_;
    static std::map<std::string, int>* tags_;
    static ProcessResult* result_;
    static std::vector<std::string>* trace_;
};

ScratchDir* MenuWalkTest::scratch_ = nullptr;
std::map<std::string, int>* MenuWalkTest::tags_ = nullptr;
ProcessResult* MenuWalkTest::result_ = nullptr;
std::vector<std::string>* MenuWalkTest::trace_ = nullptr;

const std::string kTitleSound = R"("op":"playEffect","file":"Tessaloo.ogg")";
const std::string kClick = R"("op":"playEffect","file":"Button.ogg")";

TEST_F(MenuWalkTest, TheWholeWalkRunsAndEveryExpectHolds) {
    EXPECT_EQ(result_->status, 0) << result_->printed();
    EXPECT_FALSE(trace_->empty());
    for (const char* shot :
         {"splash.png", "home.png", "settings.png", "language.png", "home-russian.png"}) {
        EXPECT_TRUE(std::filesystem::exists(*scratch_ / "shots" + "/" + shot)) << shot;
    }
}

TEST_F(MenuWalkTest, SplashOpensHomeOnlyForATouchEndingOnPlay) {
    EXPECT_TRUE(eventsOf("ends-outside", {R"("ev":"audio")"}).empty());
    EXPECT_TRUE(eventsOf("ends-outside", {R"("ev":"scene")"}).empty());
    const int music =
        positionIn("ends-on-play", {R"("op":"playMusic","file":"BG.ogg")", R"("loop":true)"});
    const int volume = positionIn("ends-on-play", {R"("op":"setMusicVolume","volume":10)"});
    const int home = positionIn("ends-on-play", {R"("ev":"scene","class":"HomeScreen")"});
    ASSERT_GE(music, 0);
    EXPECT_EQ(volume, music + 1);
    EXPECT_GT(home, volume);
    EXPECT_EQ(eventsOf("ends-on-play", {R"("analytics","screen":"Tessaloo_HomeScreen")"}).size(),
              1u);
    EXPECT_EQ(eventsOf("ends-on-play", {R"("method":"call_multilang")", R"("args":["10"])"}).size(),
              2u);
}

TEST_F(MenuWalkTest, TitleWaitsFiveSecondsThenSqueezesOncePerSecond) {
    EXPECT_TRUE(eventsOf("title-early", {kTitleSound}).empty());
    EXPECT_EQ(eventsOf("title-squeeze", {kTitleSound}).size(), 1u);
    EXPECT_TRUE(eventsOf("title-again", {kTitleSound}).empty());
}

TEST_F(MenuWalkTest, GearClicksStopTheLastClickAndTheSoundSwitchFollowsBackground) {
    EXPECT_EQ(eventsOf("gear-open", {kClick}).size(), 1u);
    EXPECT_EQ(positionIn("gear-close", {R"("op":"stopEffect")"}), 0);
    EXPECT_EQ(eventsOf("gear-close", {kClick}).size(), 1u);

    struct Step {
        const char* tag;
        std::vector<std::string> volumes;  // the volume events of that line, in order
    };
    const Step steps[] = {
        {"sound-off",
         {R"("op":"setMusicVolume","volume":0})", R"("op":"setEffectsVolume","volume":0})"}},
        {"background-off", {}},
        {"foreground-off", {}},
        {"sound-on",
         {R"("op":"setMusicVolume","volume":10})", R"("op":"setEffectsVolume","volume":10})"}},
        {"background-on",
         {R"("op":"setMusicVolume","volume":0})", R"("op":"setEffectsVolume","volume":0})"}},
        {"foreground-on",
         {R"("op":"setMusicVolume","volume":10})", R"("op":"setEffectsVolume","volume":10})"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tag);
        const std::vector<std::string> volumes = eventsOf(step.tag, {R"("op":"set)"});
        ASSERT_EQ(volumes.size(), step.volumes.size());
        for (size_t i = 0; i < volumes.size(); ++i) {
            EXPECT_TRUE(volumes[i].ends_with(step.volumes[i])) << volumes[i];
        }
    }
    // The switch's click comes before the switch.
    EXPECT_LT(positionIn("sound-off", {kClick}), positionIn("sound-off", {R"("op":"set)"}));
}

TEST_F(MenuWalkTest, ShareWritesThePictureBeforeTheShareSheetAndShowsMoreLater) {
    const int hide = positionIn("share", {R"("method":"hideMore")"});
    const int file = positionIn("share", {R"("ev":"file","path":"Image_Save.png")"});
    const int captured = positionIn("share", {R"("text":"Image Captured Successfully")"});
    const int sheet =
        positionIn("share", {R"("method":"SaveImageAndroidJNI")", R"("args":["Image_Save.png"])"});
    const int copied = positionIn("share", {R"("ev":"share")"});
    ASSERT_GE(hide, 0);
    EXPECT_GT(file, hide);
    EXPECT_GT(captured, file);
    EXPECT_GT(sheet, captured);
    EXPECT_GT(copied, sheet);
    EXPECT_TRUE(eventsOf("share", {R"("method":"showMore")"}).empty());
    EXPECT_EQ(eventsOf("after-share", {R"("method":"showMore")"}).size(), 1u);
}

TEST_F(MenuWalkTest, LanguagePopUpClosesByBackOrCloseAndAChoiceIsStored) {
    EXPECT_EQ(eventsOf("language-open", {R"("screen":"Tessaloo_LanguageSelection")"}).size(), 1u);
    const int popupOff = positionIn("language-back", {R"("method":"mainScreenTrue")"});
    const int more = positionIn("language-back", {R"("method":"showMore")"});
    ASSERT_GE(popupOff, 0);
    EXPECT_GT(more, popupOff);  // the screen's handler first, then the pop-up's own

    EXPECT_GE(positionIn("language-close", {R"("method":"showMore")"}), 0);
    EXPECT_GE(positionIn("language-close", {R"("method":"mainScreenTrue")"}), 0);
    EXPECT_TRUE(eventsOf("language-close", {R"("ev":"scene")"}).empty());

    const int local =
        positionIn("russian", {R"("key":"IsLocalAppLanguage","type":"bool","value":"true")"});
    const int code = positionIn("russian", {R"("key":"MyLanguageCode","type":"int","value":"4")"});
    const int home = positionIn("russian", {R"("ev":"scene","class":"HomeScreen")"});
    ASSERT_GE(local, 0);
    EXPECT_GT(code, local);
    EXPECT_GT(home, code);
    // Both keys reach the disk in one write, so a kill cannot leave the flag without its code.
    EXPECT_EQ(eventsOf("russian", {R"("ev":"file","path":"UserDefault.xml")"}).size(), 1u);
    EXPECT_EQ(eventsOf("russian", {R"("method":"call_multilang")", R"("args":["4"])"}).size(), 2u);
}

TEST_F(MenuWalkTest, ChooserPlayAndTheBackKeys) {
    EXPECT_EQ(eventsOf("chooser-open", {R"("screen":"Tessaloo_MiniGame_LevelScreen")"}).size(), 1u);
    EXPECT_EQ(eventsOf("chooser-open", {R"("method":"showInterstitialAd")"}).size(), 1u);
    const int popupOn = positionIn("chooser-back", {R"("method":"mainScreenTrue")"});
    ASSERT_GE(popupOn, 0);
    EXPECT_GT(positionIn("chooser-back", {R"("method":"showMore")"}), popupOn);

    EXPECT_GE(positionIn("play", {R"("ev":"scene","class":"Phase1")"}), 0);
    EXPECT_EQ(eventsOf("play", {R"("screen":"Tessaloo_MiniGame_Phase1")"}).size(), 1u);
    EXPECT_GE(positionIn("phase1-back", {R"("ev":"scene","class":"HomeScreen")"}), 0);

    const int stop = positionIn("home-back", {R"("op":"stopAllEffects")"});
    const int handed = positionIn("home-back", {R"("method":"getInstance")"});
    ASSERT_GE(stop, 0);
    EXPECT_GT(handed, stop);
}

}  // namespace
}  // namespace runner::test
