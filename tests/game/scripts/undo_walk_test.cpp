// Undo on both drawing screens through the real `nailart --headless` program (undo_walk.txt): a
// stroke and its undo leave the screen as it was before the stroke, the undo clicks, and a tap
// with nothing left to undo plays nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/scripts/tagged_walk.h"
#include "petal/png_codec.h"

namespace runner::test {
namespace {

struct UndoScript {
    static constexpr const char* kPath = UNDO_WALK_SCRIPT;
};
using UndoWalkTest = TaggedWalkSuite<UndoScript>;

// Pixels of `a` and `b` (384 x 512 frames, half a design unit each) that differ inside the box
// from design (x0, y0) to (x1, y1).
int differing(const petal::Image& a, const petal::Image& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = (1024 - y1) / 2; y < (1024 - y0) / 2; ++y) {
        for (int x = x0 / 2; x < x1 / 2; ++x) {
            count += a.pixelAt(x, y) == b.pixelAt(x, y) ? 0 : 1;
        }
    }
    return count;
}

TEST_F(UndoWalkTest, EachScreensStrokeIsTakenBackWithAClickAndAnEmptyUndoIsSilent) {
    ASSERT_EQ(walk_->result().status, 0) << walk_->result().printed();
    const std::string click = R"("op":"playEffect","file":"Button.ogg")";
    for (const char* screen : {"nail", "portrait"}) {
        SCOPED_TRACE(screen);
        const std::string name(screen);
        EXPECT_EQ(walk_->eventsOf(name + "-undo", {click}).size(), 1u);
        EXPECT_TRUE(walk_->eventsOf(name + "-empty", {R"("op":"playEffect")"}).empty());
        const petal::Image before = petal::loadPngFile(walk_->shot(name + "-before.png"));
        const petal::Image stroke = petal::loadPngFile(walk_->shot(name + "-stroke.png"));
        const petal::Image undone = petal::loadPngFile(walk_->shot(name + "-undone.png"));
        ASSERT_FALSE(before.isEmpty());
        ASSERT_FALSE(undone.isEmpty());
        // The close-up's nail and what lies round it (its back arrow squashes now and then); the
        // whole of the portrait.
        const bool nail = name == "nail";
        const int box[4] = {nail ? 200 : 0, nail ? 250 : 0, nail ? 595 : 768, nail ? 900 : 1024};
        EXPECT_GT(differing(before, stroke, box[0], box[1], box[2], box[3]), 0);
        EXPECT_EQ(differing(before, undone, box[0], box[1], box[2], box[3]), 0);
    }
}

}  // namespace
}  // namespace runner::test
