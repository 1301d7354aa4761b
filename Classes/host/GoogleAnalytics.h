// GoogleAnalytics.h - the game's analytics calls, passed to the host's analytics class.
//
// setTrackerWithTrackingId is called once at launch with the build's tracking identifier
// (NAILART_ANALYTICS_TRACKING_ID, a CMake cache variable); sendScreen once at the end of each
// screen's set-up with "Tessaloo_" and the screen's class name (Phase1 sends
// "Tessaloo_MiniGame_Phase1"; the splash screen sends none). When the host lacks the method, the
// Debug line "Failed to find static method of <method>" is written under "GoogleAnalyticsJni" and
// nothing else happens. Call from the engine's rendering thread.
#pragma once

class GoogleAnalytics {
  public:
    /// Gives the host's analytics its tracking identifier.
    static void setTrackerWithTrackingId(const char* trackingId);
    /// Reports that screen `screenName` is shown.
    static void sendScreen(const char* screenName);

    /// The tracking identifier this build was configured with.
    static const char* buildTrackingId();

    /// Log tag of the analytics lines.
    static constexpr const char* kLogTag = "GoogleAnalyticsJni";
    /// Every screen name starts with this.
    static constexpr const char* kScreenNamePrefix = "Tessaloo_";
};
