// The menu screens walked through the real `nailart --headless` program (menu_walk.txt): the
// trace must show, line by line of the script, what a person or the host would observe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/scripts/tagged_walk.h"

namespace runner::test {
namespace {

// Carries the script's path as a type, because TaggedWalkSuite takes a type argument and reads
// which walk to use from it. WALK_SCRIPT is a macro that must be defined when this test is
// compiled.
struct MenuWalkScript {
    static constexpr const char* kPath = WALK_SCRIPT;
};

// Adds short static forwards so the tests can name a tag without going through walk_. Static
// functions can reach walk_ only because it is a static member, so the tests share it and should
// only read from it.
class MenuWalkTest : public TaggedWalkSuite<MenuWalkScript> {
  protected:
    static std::vector<std::string> eventsOf(const std::string& tag) {
        return walk_->eventsOf(tag);
    }
    static std::vector<std::string> eventsOf(const std::string& tag,
                                             std::initializer_list<std::string> parts) {
        return walk_->eventsOf(tag, parts);
    }
    // Positions count from the start of the tag's own events, so two of them compare only within
    // the same tag. The tests take a negative result as "not found".
    static int positionIn(const std::string& tag, std::initializer_list<std::string> parts) {
        return walk_->positionIn(tag, parts);
    }
};

// A fragment of a trace line, kept raw so the JSON quotes need no escapes. It has to follow the
// trace's field order and spacing exactly.
const std::string kTitleSound = R"("op":"playEffect","file":"Tessaloo.ogg")";
const std::string kClick = R"("op":"playEffect","file":"Button.ogg")";

TEST_F(MenuWalkTest, TheWholeWalkRunsAndEveryExpectHolds) {
    EXPECT_EQ(walk_->result().status, 0) << walk_->result().printed();
    EXPECT_FALSE(walk_->trace().empty());
    for (const char* shot :
         {"splash.png", "home.png", "settings.png", "language.png", "home-russian.png"}) {
        EXPECT_TRUE(std::filesystem::exists(walk_->shot(shot))) << shot;
    }
}

TEST_F(MenuWalkTest, SplashOpensHomeOnlyForATouchEndingOnPlay) {
    EXPECT_TRUE(eventsOf("ends-outside", {R"("ev":"audio")"}).empty());
    EXPECT_TRUE(eventsOf("ends-outside", {R"("ev":"scene")"}).empty());
    const int music =
        positionIn("ends-on-play", {R"("op":"playMusic","file":"BG.ogg")", R"("loop":true)"});
    const int volume = positionIn("ends-on-play", {R"("op":"setMusicVolume","volume":10)"});
    const int home = positionIn("ends-on-play", {R"("ev":"scene","class":"HomeScreen")"});
    // This check must come before the next one: with no music event (-1) and the volume event
    // first (0), volume == music + 1 would still hold.
    ASSERT_GE(music, 0);
    EXPECT_EQ(volume, music + 1);
    EXPECT_GT(home, volume);
    EXPECT_EQ(eventsOf("ends-on-play", {R"("analytics","screen":"Tessaloo_HomeScreen")"}).size(),
              1u);
    // The count is exact, so a repeated call fails just as a missing one does.
    EXPECT_EQ(eventsOf("ends-on-play", {R"("method":"call_multilang")", R"("args":["10"])"}).size(),
              2u);
}

TEST_F(MenuWalkTest, TitleWaitsFiveSecondsThenSqueezesOncePerSecond) {
    EXPECT_TRUE(eventsOf("title-early", {kTitleSound}).empty());
    // The sound belongs to one stretch only: 0, then 1, then 0 plays. This match also shows that
    // the pattern fits the trace, which gives the two empty results their meaning.
    EXPECT_EQ(eventsOf("title-squeeze", {kTitleSound}).size(), 1u);
    EXPECT_TRUE(eventsOf("title-again", {kTitleSound}).empty());
}

TEST_F(MenuWalkTest, GearClicksStopTheLastClickAndTheSoundSwitchFollowsBackground) {
    EXPECT_EQ(eventsOf("gear-open", {kClick}).size(), 1u);
    // Position 0 makes the stop the first event of the tag, hence ahead of the new click counted
    // below.
    EXPECT_EQ(positionIn("gear-close", {R"("op":"stopEffect")"}), 0);
    EXPECT_EQ(eventsOf("gear-close", {kClick}).size(), 1u);

    struct Step {
        const char* tag;
        std::vector<std::string> volumes;  // the volume events of that line, in order
    };
    // Going to the background and back must leave the volumes alone while the sound is off, hence
    // the empty lists. With the sound on, the same two steps give 0 and then 10 for music and
    // effects.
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
        // The pattern is left open after "set" so that it catches both the music and the effects
        // volume.
        const std::vector<std::string> volumes = eventsOf(step.tag, {R"("op":"set)"});
        // Stops the test on a mismatch, since the loop below indexes step.volumes by the position
        // in volumes.
        ASSERT_EQ(volumes.size(), step.volumes.size());
        for (size_t i = 0; i < volumes.size(); ++i) {
            // Comparing the end of the line includes the closing brace, so an expected 10 cannot
            // match 100.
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
    // Only the first position needs its own check. Each later one must be greater than the one
    // before, so a missing event (-1) breaks the chain.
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
    // The flag is stored first, then the code, and both come before the new home screen appears.
    ASSERT_GE(local, 0);
    EXPECT_GT(code, local);
    EXPECT_GT(home, code);
    // Both keys reach the disk in one write, so a kill cannot leave the flag without its code.
    EXPECT_EQ(eventsOf("russian", {R"("ev":"file","path":"UserDefault.xml")"}).size(), 1u);
    // The argument is the same 4 that was stored under MyLanguageCode above; the first home screen
    // passed 10.
    EXPECT_EQ(eventsOf("russian", {R"("method":"call_multilang")", R"("args":["4"])"}).size(), 2u);
}

TEST_F(MenuWalkTest, ChooserPlayAndTheBackKeys) {
    EXPECT_EQ(eventsOf("chooser-open", {R"("screen":"Tessaloo_MiniGame_LevelScreen")"}).size(), 1u);
    EXPECT_EQ(eventsOf("chooser-open", {R"("method":"showInterstitialAd")"}).size(), 1u);
    const int popupOn = positionIn("chooser-back", {R"("method":"mainScreenTrue")"});
    // Without this, a missing mainScreenTrue (-1) would let any showMore position pass the order
    // check.
    ASSERT_GE(popupOn, 0);
    EXPECT_GT(positionIn("chooser-back", {R"("method":"showMore")"}), popupOn);

    EXPECT_GE(positionIn("play", {R"("ev":"scene","class":"Phase1")"}), 0);
    EXPECT_EQ(eventsOf("play", {R"("screen":"Tessaloo_MiniGame_Phase1")"}).size(), 1u);
    EXPECT_GE(positionIn("phase1-back", {R"("ev":"scene","class":"HomeScreen")"}), 0);

    const int stop = positionIn("home-back", {R"("op":"stopAllEffects")"});
    const int handed = positionIn("home-back", {R"("method":"getInstance")"});
    ASSERT_GE(stop, 0);
    // The effects must be stopped before the back key's getInstance call reaches the host.
    EXPECT_GT(handed, stop);
}

}  // namespace
}  // namespace runner::test
