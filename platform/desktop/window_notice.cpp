/*
 * Builds a coloured band with two labels, adds it to the running scene and leaves the rest to
 * actions. The band and both labels wait and fade side by side; the band's sequence has one more
 * step that removes it, and its labels with it.
 */
#include "desktop/window_notice.h"

#include <limits>

#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "petal/director.h"
#include "petal/label_ttf.h"
#include "petal/layer_color.h"
#include "petal/log.h"
#include "petal/scene.h"

namespace runner {
namespace {

constexpr petal::Color4B kBandColour{45, 20, 70, 225};
constexpr float kBandHeight = 170.0f;
constexpr float kMargin = 24.0f;
constexpr const char* kFont = "Arial Rounded MT Bold";
constexpr float kTitleSize = 34.0f;
constexpr float kTextSize = 24.0f;
// The highest child order there is, so nodes of the scene with a lower order are drawn beneath the
// band.
constexpr int kOverEverything = std::numeric_limits<int>::max();

// A label in the notice's font and white; `width` is where long text wraps.
petal::LabelTTF* line(const std::string& text, float size, float width) {
    petal::LabelTTFDesc desc;
    desc.text = text;
    desc.fontFamily = kFont;
    desc.fontSize = size;
    desc.dimensions = {width, 0.0f};
    petal::LabelTTF* label = petal::LabelTTF::createWithDesc(desc);
    label->setColor(petal::Color3B::white());
    return label;
}

}  // namespace

petal::Node* showWindowNotice(const std::string& title, const std::string& text) {
    petal::Scene* scene = petal::Director::shared().runningScene();
    if (scene == nullptr) {
        petal::logWarning("nailart.window", "notice \"%s\" not shown: no scene runs",
                          title.c_str());
        return nullptr;
    }
    const petal::Size window = petal::Director::shared().winSize();
    petal::LayerColor* band =
        petal::LayerColor::createWithSize(kBandColour, {window.width, kBandHeight});
    band->setPosition({0.0f, window.height - kBandHeight});
    const float width = window.width - 2.0f * kMargin;
    petal::LabelTTF* heading = line(title, kTitleSize, width);
    // Positions are relative to the band: the heading sits at 170 - 24 - 17 = 129 and the body at
    // (170 - 24 - 34) / 2 = 56.
    heading->setPosition({window.width / 2.0f, kBandHeight - kMargin - kTitleSize / 2.0f});
    band->addChild(heading);
    petal::LabelTTF* body = line(text, kTextSize, width);
    body->setPosition({window.width / 2.0f, (kBandHeight - kMargin - kTitleSize) / 2.0f});
    band->addChild(body);
    scene->addChild(band, kOverEverything);

    // Makes a new fade on each call, so the three sequences do not share one action object.
    const auto fade = [] { return petal::FadeOut::create(kNoticeFadeSeconds); };
    heading->runAction(petal::Sequence::create({petal::DelayTime::create(kNoticeSeconds), fade()}));
    body->runAction(petal::Sequence::create({petal::DelayTime::create(kNoticeSeconds), fade()}));
    // Removal must come last, 5.5 seconds after the start; the returned pointer should not be used
    // after that.
    band->runAction(petal::Sequence::create(
        {petal::DelayTime::create(kNoticeSeconds), fade(),
         petal::CallFunc::createWithNode([](petal::Node* node) { node->removeFromParent(); })}));
    return band;
}

}  // namespace runner
