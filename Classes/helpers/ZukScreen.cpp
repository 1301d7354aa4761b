/*
 * Prepares a layer's engine part, inputs and window factors, then records its touches and reports
 * its screen name.
 */
#include "helpers/ZukScreen.h"

#include <string>

#include "host/GoogleAnalytics.h"
#include "petal/touch.h"

bool ZukLayer::beginScreen(ZukInputs inputs) {
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(inputs.keypad);
    if (inputs.touches) {
        setTouchEnabled(true);
    }
    // The placing helpers scale by this copy, so they must be called after beginScreen.
    window_ = ZukWindow::current();
    return true;
}

void ZukLayer::recordTouch(const petal::TouchSet& touches) {
    if (!touches.empty()) {
        touchPoint_ = convertToNodeSpace(touches.front()->location());
    }
}

void ZukLayer::sendScreenName(const char* screenName) {
    const std::string name = std::string(GoogleAnalytics::kScreenNamePrefix) + screenName;
    GoogleAnalytics::sendScreen(name.c_str());
}
