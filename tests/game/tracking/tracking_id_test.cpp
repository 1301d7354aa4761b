// The analytics tracking identifier is a build setting: this program is built from the game's
// analytics sources with the setting given on the command line (tests/CMakeLists.txt), and the
// host must hear exactly that text, whatever the cache default is.
#include <gtest/gtest.h>

#include "host/GoogleAnalytics.h"
#include "host/HostClasses.h"
#include "petal/doubles/simulated_host.h"

namespace {

TEST(TrackingIdTest, TheHostHearsTheIdentifierTheBuildWasGiven) {
    petal::SimulatedHost host;
    petal::HostBridge* old = petal::HostBridge::setShared(&host);
    GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::buildTrackingId());
    petal::HostBridge::setShared(old);

    const std::vector<petal::HostCall> expected = {{HostClass::kAnalytics,
                                                    "setTrackerWithTrackingId",
                                                    HostClass::kStringToVoid,
                                                    {"UA-12345678-9"}}};
    EXPECT_EQ(host.calls(), expected);
}

}  // namespace
