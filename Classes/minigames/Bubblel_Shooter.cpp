/*
 * Launches each balloon with an unseen hit zone and each arrow with an unseen shot, then tests
 * zones against shots on the frame step. Play opens in startPlay, which sets the balloon timer; a
 * touch turns the bow layer through aimAt, and Shoot then reads the turned layer for the arrow's
 * start, target and angle. hitZones_ and balloons_ share one index, shots_ and arrows_ another,
 * and popIfHit relies on this to find the picture that belongs to a hit. Spent objects are moved
 * far away instead of erased, so the indices stay valid.
 */
#include "minigames/Bubblel_Shooter.h"

#include <cmath>
#include <numbers>

#include "helpers/ZukAhead.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "petal/layer.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/sprite.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kBackground{
    Bubblel_Shooter::kRules.background, {384.0f, 512.0f}, ZukStretch()};
// The bow layer turns about (0.18, 0.22) of the window: (138.24, 225.28).
constexpr petal::Vec2 kBowPivot{0.18f, 0.22f};
constexpr ZukSpriteSpec kBow{"Baloon_bow-1.png", {128.0f, 217.0f}, ZukStretch()};
constexpr ZukSpriteSpec kString{"Baloong_rop.png", {122.0f, 216.0f}, ZukStretch()};
constexpr ZukSpriteSpec kLoadedArrow{"Arroow.png", {134.0f, 221.0f}, ZukStretch()};
// Invisible markers: where shots start (the loaded arrow's centre) and where they fly to.
constexpr const char* kMarker = "CloseNormal.png";
// The aim point is kAimTimes times the window scale plus kAimPlus, so just the first part grows
// with the window: scale 1 gives (1200, 830), scale 2 gives (1800, 1210).
constexpr petal::Vec2 kAimTimes{600.0f, 380.0f};
constexpr petal::Vec2 kAimPlus{600.0f, 450.0f};

// The loaded arrow rests pointing this many degrees clockwise from straight up.
constexpr float kArrowRestDegrees = 65.0f;

// ---- Balloons ----------------------------------------------------------------------------------

constexpr const char* kBalloonPictures = "balloon%d.png";
constexpr int kBalloonKinds = 3;
constexpr int kShortestClimb = 7;  // seconds; the climb lasts 7 to 12
constexpr int kClimbSpread = 6;
constexpr float kLeftmostX = 250.0f;  // x runs from 250 to 700
constexpr int kXSpread = 451;
constexpr float kLaunchY = -100.0f;
constexpr float kLeaveY = 1200.0f;
constexpr float kWobbleSeconds = 0.15f;
constexpr float kWobbleSquash = 0.9f;
// The hit zone: its picture's size is the balloon's, starting up and left of the balloon.
constexpr const char* kHitZonePicture = "57_size.png";
// The offset applies to the start alone. Balloon and zone climb to the same point, so a zone that
// starts 40 left and 40 up closes in on its balloon on the way.
constexpr petal::Vec2 kHitZoneOffset{-40.0f, 40.0f};
constexpr float kHitZoneScale = 0.75f;

constexpr const char* kPopParticles = "Explosion.plist";
constexpr int kPopZ = 4;

constexpr const char* kBowSound = "Bow release.ogg";
constexpr const char* kPopSound = "balloon pop.ogg";

// Gives 0 to n - 1 as long as nextRand is not negative; n must not be 0.
int randomBelow(int n) {
    return petal::RandomSource::shared().nextRand() % n;
}

// For ever: squashed to (sx, 0.9 sy) and back to (sx, sy).
void wobble(petal::Node* node, float sx, float sy) {
    ZukPulseXY(node, {sx, sy}, {sx, kWobbleSquash * sy}, kWobbleSeconds);
}

// The position is in the parent's coordinates, so the marker moves and turns with its parent.
petal::Sprite* hiddenMarker(petal::Node* parent, petal::Vec2 at) {
    petal::Sprite* marker = petal::Sprite::createWithFile(kMarker);
    marker->setPosition(at);
    marker->setVisible(false);
    parent->addChild(marker);
    return marker;
}

}  // namespace

void Bubblel_Shooter::prepareAhead() {
    prefetchPictures(kRules);
    ZukPicturesAhead({kBow.file, kString.file, kLoadedArrow.file, kMarker});
}

bool Bubblel_Shooter::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    const ZukWindow& w = window();
    nextHitZoneTag_ = kFirstHitZoneTag;
    nextShotTag_ = kFirstShotTag;
    nextBalloonTag_ = kFirstBalloonTag;
    nextArrowTag_ = kFirstArrowTag;

    placeSprite(kBackground);

    bowLayer_ = petal::Layer::create();
    bowLayer_->setAnchorPoint(kBowPivot);
    addChild(bowLayer_);
    bow_ = ZukPlaceSprite(bowLayer_, kBow, w);
    ZukPlaceSprite(bowLayer_, kString, w);
    loadedArrow_ = ZukPlaceSprite(bowLayer_, kLoadedArrow, w);
    const petal::Size arrowSize = loadedArrow_->contentSize();
    // As a child of the loaded arrow, the marker follows the bow's turn; Shoot converts it to
    // world space to learn where the arrow is now.
    arrowTip_ = hiddenMarker(loadedArrow_, {arrowSize.width / 2.0f, arrowSize.height / 2.0f});
    aimPoint_ =
        hiddenMarker(bowLayer_, {kAimTimes.x * w.sx + kAimPlus.x, kAimTimes.y * w.sy + kAimPlus.y});

    canShoot_ = true;
    // Comes after the game's own set-up because it may dismiss the help at once and so begin the
    // way to play.
    finishFrame();
    return true;
}

// ---- Play --------------------------------------------------------------------------------------

void Bubblel_Shooter::startPlay() {
    // Touches neither aim nor shoot until this is set.
    playing_ = true;
    Create_Baloon();
    schedule(&Bubblel_Shooter::Create_Baloon, kBalloonSeconds);
}

// Both halves of a pair are pushed in the same call, which keeps balloons_[k] and hitZones_[k]
// together. Random values 3 and 100, for example, give a climb of 3 + 7 = 10 s at x 250 + 100 =
// 350 before window scaling.
void Bubblel_Shooter::Create_Baloon(float /*dt*/) {
    const ZukWindow& w = window();
    const float climb = static_cast<float>(randomBelow(kClimbSpread) + kShortestClimb);
    const int kind = randomBelow(kBalloonKinds) + 1;
    const float x = (kLeftmostX + static_cast<float>(randomBelow(kXSpread))) * w.sx;
    const petal::Vec2 top{x, kLeaveY * w.sy};

    petal::Sprite* balloon = petal::Sprite::createWithFile(ZukNumberedFile(kBalloonPictures, kind));
    balloon->setScaleX(w.sx);
    balloon->setScaleY(w.sy);
    balloon->setPosition({x, kLaunchY * w.sy});
    addChild(balloon, 0, nextBalloonTag_++);
    balloons_.push_back(balloon);
    wobble(balloon, w.sx, w.sy);
    balloon->runAction(petal::MoveTo::create(climb, top));

    petal::Sprite* zone = petal::Sprite::createWithFile(kHitZonePicture);
    zone->setVisible(false);
    zone->setScaleX(kHitZoneScale * w.sx);
    zone->setScaleY(kHitZoneScale * w.sy);
    zone->setPosition({x + kHitZoneOffset.x * w.sx, (kLaunchY + kHitZoneOffset.y) * w.sy});
    addChild(zone, 0, nextHitZoneTag_++);
    hitZones_.push_back(zone);
    wobble(zone, w.sx, w.sy);
    zone->runAction(petal::MoveTo::create(climb, top));
}

void Bubblel_Shooter::touchBeganInPlay(petal::Vec2 point) {
    // The frame opens the pause panel itself; a touch on its button only pauses.
    if (!playing_ || isGameOver() || pauseLayer()->isVisible() ||
        pauseButton()->boundingBox().containsPoint(point)) {
        return;
    }
    // Aim first: Shoot takes its direction from the bow layer's rotation.
    aimAt(point);
    Shoot();
}

// Dragging turns the bow without loosing an arrow.
void Bubblel_Shooter::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
    if (!touches.empty() && playing_ && !isGameOver() && !pauseLayer()->isVisible()) {
        aimAt(touchPoint());
    }
}

// atan2 gets x before y, which measures the angle clockwise from straight up. A touch level with
// the bow on its right gives 90, so the layer turns by 90 - 65 = 25 degrees; one straight above
// gives 0 and a turn of -65. The bow's position is local to its layer, so earlier turns do not
// shift the origin.
void Bubblel_Shooter::aimAt(petal::Vec2 point) {
    const petal::Vec2 from = bow_->position();
    const float degrees =
        std::atan2(point.x - from.x, point.y - from.y) * 180.0f / std::numbers::pi_v<float>;
    bowLayer_->setRotation(degrees - kArrowRestDegrees);
}

void Bubblel_Shooter::Shoot() {
    if (!canShoot_) {
        return;
    }
    const ZukWindow& w = window();
    canShoot_ = false;
    ZukSound::playEffect(kBowSound);
    // The world positions are used directly as positions in this layer, which is right only while
    // the layer itself is neither moved nor scaled.
    const petal::Vec2 start = loadedArrow_->convertToWorldSpace(arrowTip_->position());
    const petal::Vec2 target = bowLayer_->convertToWorldSpace(aimPoint_->position());

    // The unseen shot carries the hit test and the arrow below is what the player sees. Same
    // start, target and duration keep them together.
    petal::Sprite* shot = petal::Sprite::createWithFile(kMarker);
    shot->setVisible(false);
    shot->setPosition(start);
    shot->setScaleX(w.sx);
    shot->setScaleY(w.sy);
    addChild(shot, 0, nextShotTag_++);
    shots_.push_back(shot);
    shot->runAction(petal::MoveTo::create(kShotSeconds, target));

    petal::Sprite* arrow = petal::Sprite::createWithFile(kLoadedArrow.file);
    arrow->setPosition(start);
    arrow->setScaleX(w.sx);
    arrow->setScaleY(w.sy);
    arrow->setRotation(bowLayer_->rotation());
    addChild(arrow, 0, nextArrowTag_++);
    arrows_.push_back(arrow);
    arrow->runAction(petal::MoveTo::create(kShotSeconds, target));

    // The reload runs as an action of this layer, so freezing the layer holds it back as well.
    runAction(petal::Sequence::create(
        {petal::DelayTime::create(kReloadSeconds),
         petal::CallFunc::createWithMember(this, &Bubblel_Shooter::isShootMethod)}));
    loadedArrow_->setVisible(false);
}

void Bubblel_Shooter::isShootMethod() {
    canShoot_ = true;
    loadedArrow_->setVisible(true);
}

// ---- Hit test ----------------------------------------------------------------------------------

void Bubblel_Shooter::update(float /*dt*/) {
    for (size_t k = 0; k < hitZones_.size(); ++k) {
        popIfHit(k);
    }
}

// Pops balloon `k` by the first shot (in tag order) that meets its hit zone while the zone is
// below the top of the window. A popped shot is parked, so it cannot pop a second balloon.
bool Bubblel_Shooter::popIfHit(size_t k) {
    petal::Node* zone = hitZones_[k];
    // This also skips balloons already popped, since the parked y of 564564 lies above the window.
    if (zone->position().y >= window().size.height) {
        return false;
    }
    const petal::Rect zoneBox = zone->boundingBox();
    for (size_t j = 0; j < shots_.size(); ++j) {
        petal::Node* shot = shots_[j];
        if (!shot->boundingBox().intersectsRect(zoneBox)) {
            continue;
        }
        const ZukWindow& w = window();
        ZukSound::playEffect(kPopSound);
        petal::ParticleSystem* burst = petal::ParticleSystem::create(kPopParticles);
        // The burst must read the zone's position before the loop below parks the zone.
        burst->setPosition(zone->position());
        burst->setScaleX(w.sx);
        burst->setScaleY(w.sy);
        addChild(burst, kPopZ);
        for (petal::Node* spent : {zone, shot, balloons_[k], arrows_[j]}) {
            park(spent);
        }
        setScore(score() + 1);
        return true;
    }
    return false;
}

void Bubblel_Shooter::park(petal::Node* node) {
    node->setVisible(false);
    // A climb or flight still running would pull the node back from its parking place. Hiding
    // alone is not enough, because the hit test looks at boxes and not at visibility.
    node->stopAllActions();
    node->setPosition(kParkedAt);
}
