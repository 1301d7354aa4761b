// The design flow walked through the real `nailart --headless` program (design_walk.txt): the
// trace must show the screens in the flow's order, the first design screen's photograph before
// the portrait, and the portrait's own picture (with alpha) saved before the game complete screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runner/runner_test_support.h"

namespace runner::test {
namespace {

class DesignWalkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDir();
        const std::string trace = *scratch_ / "trace.jsonl";
        result_ = new ProcessResult(
            runProcess({kProgram, "--headless", "--assets", kAssets, "--data", *scratch_ / "data",
                        "--frame", "384x512", "--lang", "en", "--script", DESIGN_WALK_SCRIPT,
                        "--trace", trace, "--shots", *scratch_ / "shots"},
                       *scratch_, {}, 240));
        trace_ = new std::vector<std::string>(readLines(trace));
    }
    static void TearDownTestSuite() {
        delete trace_;
        delete result_;
        delete scratch_;
    }
    /// Position in the trace of the first event from `from` on with every one of `parts`.
    static int find(std::initializer_list<std::string> parts, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < trace_->size(); ++i) {
            if (!linesWith({(*trace_)[i]}, parts).empty()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static ScratchDir* scratch_;
    static ProcessResult* result_;
    static std::vector<std::string>* trace_;
};

ScratchDir* DesignWalkTest::scratch_ = nullptr;
ProcessResult* DesignWalkTest::result_ = nullptr;
std::vector<std::string>* DesignWalkTest::trace_ = nullptr;

std::string scene(const std::string& name) {
    return R"("ev":"scene","class":")" + name + "\"";
}
const std::string kSavedPicture = R"("ev":"file","path":"Image_Save.png")";

TEST_F(DesignWalkTest, GoesFromHomeThroughBothScreensAndThePortraitBackHome) {
    ASSERT_EQ(result_->status, 0) << result_->printed();
    int at = 0;
    for (const char* name :
         {"HomeScreen", "Phase1", "Design_Portrait", "GameCompliteScreen", "HomeScreen"}) {
        SCOPED_TRACE(name);
        at = find({scene(name)}, at);
        ASSERT_GE(at, 0);
        ++at;
    }
    for (const char* shot : {"portrait-drawn.png", "complete.png"}) {
        EXPECT_TRUE(std::filesystem::exists(*scratch_ / "shots" + "/" + shot)) << shot;
    }
}

TEST_F(DesignWalkTest, EachForwardArrowSavesThePictureBeforeTheNextScreen) {
    const int phase1 = find({scene("Phase1")});
    const int handPhoto = find({kSavedPicture}, phase1);
    const int portrait = find({scene("Design_Portrait")}, phase1);
    ASSERT_GE(handPhoto, 0);
    EXPECT_LT(handPhoto, portrait);
    EXPECT_GT(find({R"("analytics","screen":"Tessaloo_Design_Portrait")"}, handPhoto), 0);

    const int portraitPhoto = find({kSavedPicture}, portrait);
    const int captured = find({R"("text":"Image Captured Successfully")"}, portrait);
    const int complete = find({scene("GameCompliteScreen")}, portrait);
    ASSERT_GE(portraitPhoto, 0);
    EXPECT_LT(portraitPhoto, captured);
    EXPECT_LT(captured, complete);
    EXPECT_EQ(find({kSavedPicture}, portraitPhoto + 1), -1);  // one save only

    // The portrait's picture keeps its alpha (the hand's photograph has none).
    const std::string bytes = readFile(*scratch_ / "data" + "/Image_Save.png");
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << "PNG colour type: RGBA";
}

}  // namespace
}  // namespace runner::test
