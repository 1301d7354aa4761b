/*
 * Sends analytics texts to the host through callAnalytics, which drops a null text with a warning
 * and logs a method the host lacks.
 */
#include "host/GoogleAnalytics.h"

#include "host/HostCall.h"
#include "host/HostClasses.h"
#include "petal/log.h"

#ifndef NAILART_ANALYTICS_TRACKING_ID
#error "NAILART_ANALYTICS_TRACKING_ID must be set by the build (CMake cache variable)"
#endif

namespace {

void callAnalytics(const char* methodName, const char* argument) {
    // The argument becomes a std::string in the call below, which must not be built from a null
    // pointer.
    if (argument == nullptr) {
        petal::logWarning(GoogleAnalytics::kLogTag, "%s: no text given; nothing sent", methodName);
        return;
    }
    // A Refused result gets no line here.
    if (callHostMethod(HostClass::kAnalytics, methodName, HostClass::kStringToVoid, {argument}) ==
        HostCallResult::Missing) {
        petal::logDebug(GoogleAnalytics::kLogTag, "Failed to find static method of %s", methodName);
    }
}

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const char* trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::sendScreen(const char* screenName) {
    callAnalytics("sendScreen", screenName);
}

const char* GoogleAnalytics::buildTrackingId() {
    return NAILART_ANALYTICS_TRACKING_ID;
}
