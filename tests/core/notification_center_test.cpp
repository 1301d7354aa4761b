/*
 * Checks that a post calls the callbacks registered under its name, in the order they were added,
 * and what happens when a callback changes the list during that post.
 */
#include "petal/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace petal {
namespace {

TEST(NotificationCenterTest, ObserversHearTheirNameInOrderOfAddition) {
    NotificationCenter center;
    std::vector<std::string> heard;
    center.addObserver(kEventComeToForeground, [&] { heard.push_back("first"); });
    center.addObserver("other", [&] { heard.push_back("other"); });
    const uint64_t second =
        center.addObserver(kEventComeToForeground, [&] { heard.push_back("second"); });
    center.post(kEventComeToForeground);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    center.removeObserver(second);
    center.removeObserver(12345);  // unknown: ignored
    heard.clear();
    center.post(kEventComeToForeground);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_EQ(center.observerCount(kEventComeToForeground), 1u);
    EXPECT_EQ(center.addObserver("", [] {}), 0u);
    EXPECT_EQ(center.addObserver("x", {}), 0u);
}

// A removal during a post takes effect at once, so "victim" is not called although it was
// registered when the post began. An addition waits, so "late" is not heard in the same post.
TEST(NotificationCenterTest, ChangesDuringAPostApplyAsDocumented) {
    NotificationCenter center;
    std::vector<std::string> heard;
    uint64_t victim = 0;
    center.addObserver("tick", [&] {
        heard.push_back("remover");
        center.removeObserver(victim);
        center.addObserver("tick", [&] { heard.push_back("late"); });
    });
    // The first callback captures `victim` by reference, so the id assigned here is the one it
    // removes when the post runs.
    victim = center.addObserver("tick", [&] { heard.push_back("victim"); });
    center.post("tick");
    EXPECT_EQ(heard, std::vector<std::string>{"remover"});
    heard.clear();
    center.removeAllObservers();
    center.post("tick");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace petal
