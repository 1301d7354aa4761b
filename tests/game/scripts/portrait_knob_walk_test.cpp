// The portrait's brush-size knob dragged from its centre, through the real `nailart --headless`
// program (portrait_knob.txt): the knob leaves its place and shows where the drag ended, and the
// bottom bar's button hidden under it is not pressed.
#include <gtest/gtest.h>

#include <string>

#include "game/scripts/tagged_walk.h"
#include "petal/png_codec.h"

namespace runner::test {
namespace {

// Pixels of the 384 x 512 frame: half a design unit each, y from the top.
constexpr int kKnobRow = (1024 - 207) / 2;
constexpr int kKnobStartColumn = 366 / 2;
constexpr int kKnobEndColumn = 480 / 2;

struct PortraitKnobScript {
    static constexpr const char* kPath = PORTRAIT_KNOB_SCRIPT;
};
using PortraitKnobWalkTest = TaggedWalkSuite<PortraitKnobScript>;

TEST_F(PortraitKnobWalkTest, ADragFromTheKnobsCentreMovesItAndPressesNothingUnderIt) {
    ASSERT_EQ(walk_->result().status, 0) << walk_->result().printed();
    EXPECT_TRUE(walk_->eventsOf("knob", {R"("op":"playEffect")"}).empty());
    EXPECT_EQ(walk_->eventsOf("close", {R"("op":"playEffect","file":"Button.ogg")"}).size(), 1u);

    const petal::Image before = petal::loadPngFile(walk_->shot("knob-before.png"));
    const petal::Image after = petal::loadPngFile(walk_->shot("knob-after.png"));
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    for (const int column : {kKnobStartColumn, kKnobEndColumn}) {
        SCOPED_TRACE(column);
        EXPECT_NE(before.pixelAt(column, kKnobRow), after.pixelAt(column, kKnobRow));
    }
    // The knob's picture went with it: what showed at its start now shows at its end.
    EXPECT_EQ(after.pixelAt(kKnobEndColumn, kKnobRow), before.pixelAt(kKnobStartColumn, kKnobRow));
}

}  // namespace
}  // namespace runner::test
