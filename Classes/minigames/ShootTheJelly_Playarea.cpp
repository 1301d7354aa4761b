/*
 * Runs a shooting game in which jellies fall on a timer and touches turn a girl and fire her gun.
 * init() builds the scene and startPlay() starts the drops; Create_Jelly() and Shoot() then append
 * sprites to jellies_ and shots_. update() compares the two lists each frame, lets burst() score
 * and park every pair that meets, and ends the game when a jelly gets too low. Nothing leaves the
 * lists, so parked sprites must keep failing those tests by their position alone.
 */
#include "minigames/ShootTheJelly_Playarea.h"

#include <cmath>
#include <numbers>

#include "helpers/ZukAhead.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/layer.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/sprite.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kBackground{
    ShootTheJelly_Playarea::kRules.background, {384.0f, 512.0f}, ZukStretch()};
// The character layer turns about (384, 102.4).
constexpr petal::Vec2 kCharacterAnchor{0.5f, 0.1f};

// One part of the girl and its two motions. A moving part goes to y + amplitude then
// y - amplitude (times sy); a breathing part scales to amplitude x s then back to s.
struct GirlPart {
    const char* image;
    petal::Vec2 at;
    int z;
    float rotation;
    bool breathes;
    // For a moving part this is a distance, and a negative one starts the swing downwards; for a
    // breathing part it is a scale factor, so 1.05 swells it by 5 percent.
    float idle;
    float excited;
};
constexpr GirlPart kGirl[ShootTheJelly_Playarea::kGirlParts] = {
    {"shootjelly_shoes.png", {394.0f, 231.0f}, 0, 0.0f, false, -2.0f, -4.0f},
    {"shootjelly_cloth.png", {391.0f, 241.0f}, 10, 0.0f, true, 1.05f, 1.1f},
    {"shootjelly_left_hand.png", {377.0f, 212.0f}, 0, 35.0f, false, 3.0f, 5.0f},
    {"shootjelly_right_hand.png", {440.0f, 210.0f}, 0, 0.0f, false, 3.0f, 5.0f},
    {"shootjelly_gun.png", {430.0f, 271.0f}, 0, 0.0f, false, 3.0f, 4.0f},
    {"shootjelly_hair.png", {393.0f, 169.0f}, 0, 0.0f, true, 1.05f, 1.1f},
};
// Indices into kGirl and therefore into parts_; they must follow any reordering of the table.
constexpr size_t kGun = 4;
constexpr size_t kHair = 5;
constexpr float kIdleStepSeconds = 0.3f;
constexpr float kExcitedStepSeconds = 0.2f;

constexpr const char* kMarker = "CloseNormal.png";
// The muzzle sits at the gun's size divided by these.
constexpr petal::Vec2 kMuzzleDivisors{2.0f, 1.1f};
// In the character layer's own coordinates, so the point swings round with the layer and gives
// shots their direction.
constexpr petal::Vec2 kFarPointAt{384.0f, 1500.0f};

constexpr const char* kShotPicture = "Phase2_ball.png";
constexpr const char* kShotSound = "gun shot.ogg";
constexpr const char* kFlashParticles = "Ice_particle1.plist";
constexpr int kFlashZ = 10;

constexpr const char* kJellyPictures = "jellie_%d.png";
constexpr int kJellyKinds = 11;
// A jelly covers 1100 units and meets the losing line at 350 after 850 of them, about 77 percent
// of its fall: 5.4 seconds for the fastest, 9.3 for the slowest.
constexpr float kDropFromY = 1200.0f;
constexpr float kDropToY = 100.0f;
constexpr int kDropMinX = 100;
constexpr int kDropSpanX = 601;
constexpr int kFallMinSeconds = 7;
constexpr int kFallSpanSeconds = 6;
constexpr float kWobbleSeconds = 0.15f;
constexpr float kWobbleSquash = 0.9f;

constexpr const char* kBurstSounds[] = {"Monster  kill (1).ogg", "Monster  kill (2).ogg"};
constexpr const char* kBurstParticles = "Explosion.plist";
constexpr int kBurstZ = 4;

int randomBelow(int n) {
    return petal::RandomSource::shared().nextRand() % n;
}

// Starts the part's motion for ever on `node`: idle or excited.
void startMotion(petal::Node* node, const GirlPart& part, bool excited, float sy, float s) {
    const float step = excited ? kExcitedStepSeconds : kIdleStepSeconds;
    const float amplitude = excited ? part.excited : part.idle;
    if (part.breathes) {
        ZukPulse(node, s, amplitude * s, step);
        return;
    }
    // The targets are absolute, built from the table's position, so repeating the swing for ever
    // cannot make the part drift.
    node->runAction(petal::RepeatForever::create(petal::Sequence::create({
        petal::MoveTo::create(step, {part.at.x, part.at.y + amplitude * sy}),
        petal::MoveTo::create(step, {part.at.x, part.at.y - amplitude * sy}),
    })));
}

}  // namespace

void ShootTheJelly_Playarea::prepareAhead() {
    prefetchPictures(kRules);
    for (const GirlPart& part : kGirl) {
        ZukPicturesAhead({part.image});
    }
    ZukPicturesAhead({kMarker});
}

bool ShootTheJelly_Playarea::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    nextJellyTag_ = kFirstJellyTag;
    nextShotTag_ = kFirstShotTag;
    placeSprite(kBackground);
    buildGirl();
    finishFrame();
    return true;
}

// ---- The girl ----------------------------------------------------------------------------------

void ShootTheJelly_Playarea::buildGirl() {
    const ZukWindow& w = window();
    character_ = petal::Layer::create();
    character_->setAnchorPoint(kCharacterAnchor);
    addChild(character_);
    for (size_t k = 0; k < parts_.size(); ++k) {
        const GirlPart& part = kGirl[k];
        petal::Sprite* sprite = petal::Sprite::createWithFile(part.image);
        sprite->setPosition(part.at);
        sprite->setScaleX(w.sx);
        sprite->setScaleY(w.sy);
        sprite->setRotation(part.rotation);
        character_->addChild(sprite, part.z);
        parts_[k] = sprite;
    }
    startIdle();

    petal::Sprite* gun = parts_[kGun];
    // An invisible marker. As a child of the gun it follows the gun's bobbing and the layer's
    // turning, so muzzlePoint() needs no geometry of its own.
    muzzle_ = petal::Sprite::createWithFile(kMarker);
    const petal::Size size = gun->contentSize();
    muzzle_->setPosition({size.width / kMuzzleDivisors.x, size.height / kMuzzleDivisors.y});
    muzzle_->setVisible(false);
    gun->addChild(muzzle_);

    // This marker hangs on the character layer instead of the gun, so a shot's destination turns
    // with the aim but ignores the bobbing.
    farPoint_ = petal::Sprite::createWithFile(kMarker);
    farPoint_->setPosition(kFarPointAt);
    farPoint_->setVisible(false);
    character_->addChild(farPoint_);
}

void ShootTheJelly_Playarea::startIdle() {
    const ZukWindow& w = window();
    for (size_t k = 0; k < parts_.size(); ++k) {
        startMotion(parts_[k], kGirl[k], false, w.sy, w.s);
    }
}

// Nothing is stopped here: the motions run beside the idle ones until calmDown() clears both.
void ShootTheJelly_Playarea::characterAction() {
    const ZukWindow& w = window();
    for (size_t k = 0; k < parts_.size(); ++k) {
        startMotion(parts_[k], kGirl[k], true, w.sy, w.s);
    }
}

void ShootTheJelly_Playarea::calmDown() {
    for (size_t k = 0; k < parts_.size(); ++k) {
        parts_[k]->stopAllActions();
        // A motion stopped in mid-swing leaves the part off its place, so the position is put back
        // before the idle motion starts again.
        parts_[k]->setPosition(kGirl[k].at);
    }
    startIdle();
}

void ShootTheJelly_Playarea::aim(petal::Vec2 point) {
    const petal::Vec2 hair = parts_[kHair]->position();
    // With x passed first, the angle is measured clockwise from straight up, as setRotation
    // expects. From hair at (393, 169), a touch at (493, 269) gives atan2(100, 100), a turn of 45
    // degrees to the right.
    const float radians = std::atan2(point.x - hair.x, point.y - hair.y);
    character_->setRotation(radians * 180.0f / std::numbers::pi_v<float>);
}

// ---- Touches -----------------------------------------------------------------------------------

bool ShootTheJelly_Playarea::inPlay() const {
    // A touch that began before the game ended may still move: the gun stays quiet.
    return !isGameOver();
}

// With sy = 1, a touch at y 200 does nothing, one at 600 aims and fires, and one at 900 only aims
// and starts the excited motion.
void ShootTheJelly_Playarea::touchBeganInPlay(petal::Vec2 point) {
    const float sy = window().sy;
    if (!inPlay() || point.y < kAimFromY * sy) {
        return;
    }
    aim(point);
    characterAction();
    if (point.y < kFireBelowY * sy) {
        Shoot();
    }
}

void ShootTheJelly_Playarea::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
    const petal::Vec2 point = touchPoint();
    const float sy = window().sy;
    if (touches.empty() || !inPlay() || point.y < kAimFromY * sy) {
        return;
    }
    aim(point);
    if (point.y < kFireBelowY * sy) {
        Shoot();
        // The timer is scheduled once per touch. It calls Shoot() every frame, and the spacing
        // rule there decides which calls really fire.
        if (!isFiringContinuously()) {
            schedule(&ShootTheJelly_Playarea::shootTimer);
        }
    }
}

void ShootTheJelly_Playarea::touchesEnded(const petal::TouchSet& touches) {
    // Done without any condition, so a touch that outlasts the game still stops the firing.
    unschedule(&ShootTheJelly_Playarea::shootTimer);
    MiniGameFrame::touchesEnded(touches);
    calmDown();
}

bool ShootTheJelly_Playarea::isFiringContinuously() const {
    return isScheduled(petal::timerHandler(&ShootTheJelly_Playarea::shootTimer));
}

// ---- Firing ------------------------------------------------------------------------------------

petal::Vec2 ShootTheJelly_Playarea::muzzlePoint() const {
    // The marker's position is in the gun's space, while shots are children of this layer; going
    // through world space takes in the turning of the character layer.
    return convertToNodeSpace(parts_[kGun]->convertToWorldSpace(muzzle_->position()));
}

petal::Vec2 ShootTheJelly_Playarea::farPoint() const {
    return convertToNodeSpace(character_->convertToWorldSpace(farPoint_->position()));
}

void ShootTheJelly_Playarea::shootTimer(float /*dt*/) {
    Shoot();
}

void ShootTheJelly_Playarea::Shoot() {
    const ZukWindow& w = window();
    // Testing only the newest shot is enough because shots are appended in firing order. A burst
    // shot is parked far above the limit, so it frees the gun at once.
    if (!shots_.empty() && shots_.back()->position().y < kNextShotFromY * w.sy) {
        return;
    }
    ZukSound::playEffect(kShotSound);
    const petal::Vec2 start = muzzlePoint();
    petal::Sprite* shot = petal::Sprite::createWithFile(kShotPicture);
    shot->setPosition(start);
    shot->setScaleX(w.sx);
    shot->setScaleY(w.sy);
    addChild(shot, 0, nextShotTag_++);
    // The destination is read once at launch, so turning the girl later does not bend a shot in
    // flight.
    shot->runAction(petal::MoveTo::create(kShotSeconds, farPoint()));
    shots_.push_back(shot);

    petal::ParticleSystem* flash = petal::ParticleSystem::create(kFlashParticles);
    flash->setPosition(start);
    flash->setScaleX(w.sx);
    flash->setScaleY(w.sy);
    addChild(flash, kFlashZ);
}

// ---- Jellies -----------------------------------------------------------------------------------

void ShootTheJelly_Playarea::startPlay() {
    schedule(&ShootTheJelly_Playarea::Create_Jelly, kDropSeconds);
}

void ShootTheJelly_Playarea::Create_Jelly(float /*dt*/) {
    const ZukWindow& w = window();
    // Gives 1 to 11, matching the numbers in the picture names.
    const int kind = randomBelow(kJellyKinds) + 1;
    petal::Sprite* jelly = petal::Sprite::createWithFile(ZukNumberedFile(kJellyPictures, kind));
    jelly->setScaleX(w.sx);
    jelly->setScaleY(w.sy);
    // The offset runs from 0 to 600, so jellies start between x 100 and 700 in design units.
    const float x = static_cast<float>(kDropMinX + randomBelow(kDropSpanX)) * w.sx;
    jelly->setPosition({x, kDropFromY * w.sy});
    addChild(jelly, 0, nextJellyTag_++);
    ZukPulseXY(jelly, {w.sx, w.sy}, {w.sx, kWobbleSquash * w.sy}, kWobbleSeconds);
    // Gives 7 to 12 whole seconds, which is a speed of about 157 down to 92 design units per
    // second.
    const int seconds = randomBelow(kFallSpanSeconds) + kFallMinSeconds;
    jelly->runAction(petal::MoveTo::create(static_cast<float>(seconds), {x, kDropToY * w.sy}));
    jellies_.push_back(jelly);
}

void ShootTheJelly_Playarea::hideEnemies() {
    for (petal::Sprite* jelly : jellies_) {
        jelly->setVisible(false);
    }
}

// ---- The frame step ----------------------------------------------------------------------------

void ShootTheJelly_Playarea::update(float /*dt*/) {
    const float sy = window().sy;
    for (petal::Sprite* jelly : jellies_) {
        for (petal::Sprite* shot : shots_) {
            // The height test does more than protect jellies near the top. Burst jellies and used
            // shots are all parked at the same point, so their boxes overlap for good; only their
            // huge y keeps them from bursting and scoring again every frame.
            if (jelly->boundingBox().intersectsRect(shot->boundingBox()) &&
                jelly->position().y < kHitBelowY * sy) {
                burst(jelly, shot);
                // The jelly is already parked, so the remaining shots must not be tried on it; the
                // shot has moved away too and cannot take a second jelly.
                break;
            }
        }
    }
    // Runs after the hits, so a jelly shot in this same frame is already parked and cannot lose
    // the game.
    for (petal::Sprite* jelly : jellies_) {
        if (jelly->position().y <= kLosingY * sy) {
            unscheduleAllTimers();
            hideEnemies();
            Open_Game_Complete();
            // Leaves at the first jelly found, so several low ones still open the end screen once.
            return;
        }
    }
}

void ShootTheJelly_Playarea::burst(petal::Sprite* jelly, petal::Sprite* shot) {
    const ZukWindow& w = window();
    ZukSound::playEffect(kBurstSounds[randomBelow(2)]);
    petal::ParticleSystem* explosion = petal::ParticleSystem::create(kBurstParticles);
    // Has to be read before the loop below moves the jelly away.
    explosion->setPosition(jelly->position());
    explosion->setScaleX(w.sx);
    explosion->setScaleY(w.sy);
    addChild(explosion, kBurstZ);
    for (petal::Sprite* used : {jelly, shot}) {
        used->setVisible(false);
        // The move must stop before parking, or the still running MoveTo would pull the sprite
        // back into the window.
        used->stopAllActions();
        used->setPosition(kParking);
    }
    setScore(score() + kPointsPerJelly);
}
