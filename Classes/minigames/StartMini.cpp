/*
 * Plays the countdown on two independent timelines that init sets going: the picture's actions and
 * the scheduled voice. The picture runs a looping pulse and a one-shot run of frames side by side,
 * kept together by a common 1.2 s beat, while soundStep_ alone carries the voice from one timer
 * call to the next.
 */
#include "minigames/StartMini.h"

#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/animation.h"
#include "petal/sprite.h"

namespace {

// ---- Layout and timing, in build order ---------------------------------------------------------

constexpr ZukButtonSpec kBackground{"PopUp_Bg.png", nullptr, {384.0f, 512.0f}, ZukStretch()};
constexpr ZukSpriteSpec kNumber{"Count_3.png", {384.0f, 512.0f}, ZukUniform(), 10};

// The pulse: shrink to half over kShrinkSeconds, hold, snap back; one beat per picture.
constexpr float kShrinkSeconds = 0.5f;
constexpr float kHoldSeconds = 0.7f;
// Derived from the pulse, so a change to either part moves the picture change with it: 0.5 + 0.7 =
// 1.2 s. A separate number would let the pictures drift off the beat.
constexpr float kPictureSeconds = kShrinkSeconds + kHoldSeconds;
constexpr const char* kPictures[] = {"Count_3.png", "Count_2.png", "Count_1.png", "go.png"};

// The voice: first at kFirstWord, then one word a kWordSeconds; the last step says nothing.
constexpr float kFirstWord = 0.5f;
constexpr float kWordSeconds = 1.0f;
constexpr const char* kWords[] = {"Three_3.ogg", "Two_2.ogg", "One_1.ogg", "Go.ogg"};
constexpr int kWordCount = 4;

}  // namespace

StartMini::StartMini() = default;
StartMini::~StartMini() = default;

bool StartMini::init() {
    if (!beginScreen({.keypad = false})) {
        return false;
    }
    background_ = placeButton(kBackground, &StartMini::BlankAction).menu;

    const ZukWindow& w = window();
    number_ = placeSprite(kNumber);
    number_->runAction(petal::RepeatForever::create(petal::Sequence::create({
        petal::ScaleTo::createXY(kShrinkSeconds, 0.5f * w.sx, 0.5f * w.sy),
        petal::DelayTime::create(kHoldSeconds),
        petal::ScaleTo::createXY(0.0f, w.sx, w.sy),
    })));

    countdown_.reset(petal::Animation::create(kPictureSeconds));
    for (const char* picture : kPictures) {
        countdown_->addFrameWithFile(picture);
    }
    number_->runAction(petal::Animate::create(countdown_.get()));

    soundStep_ = 0;
    schedule(&StartMini::SoundAnimation, kWordSeconds, kWordCount, kFirstWord);
    return true;
}

void StartMini::SoundAnimation(float /*dt*/) {
    // The timer's repeat count comes on top of the first call, so four words get five calls. On
    // the fifth soundStep_ is 4, and this test keeps the index inside kWords.
    if (soundStep_ < kWordCount) {
        ZukSound::playEffect(kWords[soundStep_]);
        ++soundStep_;
    }
}

void StartMini::BlankAction(petal::Ref* /*sender*/) {}
