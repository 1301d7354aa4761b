// The notice the desktop window shows for a message box: a band across the top of the running
// scene with the title and the text, over everything, letting taps reach the game under it, and
// gone once its time is up.
#include <gtest/gtest.h>

#include "core/runtime_fixture.h"
#include "desktop/window_notice.h"
#include "petal/label_ttf.h"
#include "petal/view.h"
#include "support/log_capture.h"

namespace runner {
namespace {

class WindowNoticeTest : public petal::test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(director().view().setFrameSize({600.0f, 800.0f}));
        director().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                  petal::ResolutionPolicy::ExactFit);
    }

    petal::test::LogCapture log_;
};

TEST_F(WindowNoticeTest, ABandAcrossTheTopLetsTapsThroughAndGoesAfterItsTime) {
    EXPECT_EQ(showWindowNotice("Picture saved", "no scene yet"), nullptr);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "nailart.window", {"no scene runs"}));

    petal::test::EventLog log;
    petal::test::RecordingLayer* game = petal::test::RecordingLayer::create(&log, "game");
    game->setTouchEnabled(true);
    petal::Scene* scene = runSceneWith(game);
    petal::Node* band = showWindowNotice("Picture saved", "Saved as a.png\nin /home/me/Pictures");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->parent(), scene);
    EXPECT_EQ(scene->children().back(), band);  // drawn over everything
    const petal::Rect box = band->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(box.size.width, 768.0f);
    EXPECT_FLOAT_EQ(box.origin.y + box.size.height, 1024.0f);  // along the top
    std::vector<std::string> texts;
    for (const petal::Node* child : band->children()) {
        if (const auto* label = dynamic_cast<const petal::LabelTTF*>(child)) {
            texts.push_back(label->string());
        }
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Picture saved", "Saved as a.png\nin /home/me/Pictures"}));

    tap(viewOf({384.0f, box.origin.y + box.size.height / 2.0f}));  // on the band
    EXPECT_EQ(log, (petal::test::EventLog{"game:setBegan1", "game:setEnded1"}));

    runSeconds(kNoticeSeconds);
    EXPECT_EQ(band->parent(), scene);  // still there, fading
    runSeconds(kNoticeFadeSeconds + 0.1);
    EXPECT_EQ(scene->children().size(), 1u);  // the game alone
}

}  // namespace
}  // namespace runner
