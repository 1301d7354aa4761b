/*
 * Runs a three-lane bicycle ride in which the rider stays at one x while the road, hurdles,
 * watches and arrows slide left past it. init builds the screen; a lane press starts the timers
 * through startPlay if they are not yet running. From then on one timer scrolls, one adds things
 * beyond the newest hurdle, one looks for hits and one counts the hurdles passed. Things are
 * appended to hurdles_, watches_ and arrows_ by place and not taken out again: tags, the next
 * hurdle's position and the score depend on it. lane_ and the rider's height must change together,
 * as hits are tested on both.
 */
#include "minigames/Bicycle_Playarea.h"

#include <string>

#include "helpers/ZukAhead.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukMultiLanguageString.h"
#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "petal/director.h"
#include "petal/label_ttf.h"
#include "petal/layer.h"
#include "petal/menu.h"
#include "petal/random_source.h"
#include "petal/sprite.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr int kRoadZ = 1;
constexpr petal::Vec2 kRoadAt{-100.0f, 1.0f};
constexpr const char* kRoadTile = Bicycle_Playarea::kRules.background;
constexpr float kRoadTileScale = 1.2f;
constexpr float kRoadTileY = 512.0f;
constexpr int kRoadTileZ = 6;
// In design units, scaled by sx before use: with sx 0.5 a tile is moved to the back at x -512 or
// less.
constexpr float kRoadWrapX = -1024.0f;

constexpr ZukSpriteSpec kRider{
    "char_ani_1.png", {Bicycle_Playarea::kRiderX, 420.0f}, ZukStretch(), 5};
// The tyres sit between the road (z 1) and the rider: under the road they would not show.
constexpr ZukSpriteSpec kFrontTyre{"tyre.png", {306.0f, 340.0f}, ZukUniform(), 2};
constexpr ZukSpriteSpec kBackTyre{"tyre.png", {227.0f, 340.0f}, ZukUniform(), 2};
// Tyres sit this far under the rider's centre.
constexpr float kTyreDrop = 75.0f;
constexpr float kTyreTurn = 90.0f;
constexpr float kTyreTurnSeconds = 0.1f;

constexpr ZukButtonSpec kUpButton{"L10_Up.png", "L10_Up.png", {160.0f, 140.0f}, ZukUniform(), 30};
constexpr ZukButtonSpec kDownButton{
    "L10_Down.png", "L10_Down.png", {634.0f, 140.0f}, ZukUniform(), 30};
constexpr float kPressSeconds = 0.1f;
constexpr float kPressSquash = 0.9f;

constexpr const char* kHurdlePattern = "L10_Hurdle_%d.png";
constexpr int kHurdleKinds = 4;  // L10_Hurdle_1 .. _4
constexpr petal::Vec2 kFirstHurdleAt{2024.0f, 350.0f};
constexpr const char* kWatchPicture = "L10_Watch.png";
constexpr const char* kArrowPicture = "L10_aRROW.png";
constexpr int kThingZ = 3;
constexpr int kHitZ = 15;
// Watches and arrows come this far past the newest hurdle, plus up to kBonusSpread.
constexpr float kBonusGap = 200.0f;
constexpr float kBonusSpread = 600.0f;
// Far off to the left, and at a height in no lane window, so a collected thing cannot be hit
// again.
constexpr petal::Vec2 kParked{-1000000.0f, 1000000.0f};

constexpr const char* kBonusFont = "Brady Bunch Remastered";
constexpr float kBonusFontSize = 50.0f;
constexpr petal::Vec2 kBonusAt{572.0f, 652.0f};
constexpr int kBonusZ = 26;
constexpr float kBonusRise = 100.0f;
constexpr float kBonusRiseSeconds = 0.5f;
constexpr float kBonusLingerSeconds = 0.1f;

constexpr float kHurdleFallTurn = 180.0f;
constexpr float kHurdleFallSeconds = 0.5f;
constexpr float kHurdleDrop = 100.0f;
constexpr float kHurdleDropSeconds = 0.1f;
constexpr float kScrollSeconds = 0.2f;

constexpr float kGenerateSeconds = 0.2f;
constexpr float kCheckSeconds = 0.1f;
constexpr float kScoreSeconds = 0.5f;
constexpr float kClockSeconds = 1.0f;

constexpr const char* kLaneSound = "number press.ogg";
constexpr const char* kHurdleSound = "Cycle passing.ogg";
constexpr const char* kWatchSound = "time collect.ogg";

// Lane windows, (low, high): lanes 1 and 3 are open at both ends, lane 2 includes its top.
struct LaneWindow {
    float above;
    float below;
    bool includesTop;
};
// Indexed by lane - 1, in design units. The first hurdle, at y 350, falls in lane 1, where the
// ride begins.
constexpr LaneWindow kLaneWindows[] = {
    {299.0f, 355.0f, false},
    {454.0f, 505.0f, true},
    {604.0f, 656.0f, false},
};

petal::RandomSource& chance() {
    return petal::RandomSource::shared();
}

float randomRow(float sy) {
    // 0 is the top row, 2 the bottom.
    const int pick = chance().nextRand() % 3;
    return Bicycle_Playarea::kLaneRows[static_cast<size_t>(2 - pick)] * sy;
}

float randomSpread() {
    // Gives 0 to 1: a draw of 2147483648 makes 0.5, and the very highest draws round up to exactly
    // 1 as a float.
    return static_cast<float>(static_cast<double>(chance().nextUint32()) / 4294967296.0);
}

// The caption shown when a watch is caught.
std::string bonusText() {
    return std::string("+4 \n ") + ZukMultiLanguageString("seconds");
}

}  // namespace

Bicycle_Playarea::Bicycle_Playarea() = default;
Bicycle_Playarea::~Bicycle_Playarea() = default;

bool Bicycle_Playarea::inLaneWindow(int lane, float y) {
    // lane must be 1 to 3, as it indexes the table unchecked. A y of 505 is inside lane 2, while
    // 355 is outside lane 1.
    const LaneWindow& window = kLaneWindows[lane - 1];
    return y > window.above && (window.includesTop ? y <= window.below : y < window.below);
}

void Bicycle_Playarea::prepareAhead() {
    prefetchPictures(kRules);
    ZukPicturesAhead({kRider.file, kFrontTyre.file, kUpButton.normal, kDownButton.normal});
    // The first hurdle is one of them, drawn at random as the road is built.
    for (int kind = 1; kind <= kHurdleKinds; ++kind) {
        ZukPictureAhead(ZukNumberedFile(kHurdlePattern, kind));
    }
    ZukLabelAhead(bonusText(), kBonusFont, kBonusFontSize);
}

bool Bicycle_Playarea::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    started_ = 0;
    lane_ = 1;
    boosted_ = false;
    Current_Level_Score = 0;

    buildRoad();
    buildRider();

    const ZukWindow& w = window();
    // Room for about 205 s of riding: the first hurdle and 1023 more, one every 0.2 s. A longer
    // ride only makes the vector grow.
    hurdles_.reserve(1024);
    // fun_Generate_Pattern measures from hurdles_.back(), so one hurdle must exist before its
    // timer starts.
    place(hurdles_, kFirstHurdleTag,
          ZukNumberedFile(kHurdlePattern, chance().nextRand() % kHurdleKinds + 1).c_str(),
          {kFirstHurdleAt.x, kFirstHurdleAt.y * w.sy}, false);

    bonusLabel_ = petal::LabelTTF::create(bonusText(), kBonusFont, kBonusFontSize);
    bonusLabel_->setScale(w.s);
    bonusLabel_->setPosition(kBonusAt);
    bonusLabel_->setColor({255, 255, 0});
    bonusLabel_->setVisible(false);
    addChild(bonusLabel_, kBonusZ);

    finishFrame();
    return true;
}

void Bicycle_Playarea::buildRoad() {
    const ZukWindow& w = window();
    road_ = petal::Layer::create();
    road_->setPosition({kRoadAt.x * w.sx, kRoadAt.y * w.sy});
    addChild(road_, kRoadZ);
    float x = 0.0f;
    for (int i = 0; i < kRoadTiles; ++i) {
        petal::Sprite* tile = petal::Sprite::createWithFile(kRoadTile);
        tile->setScaleX(kRoadTileScale * w.sx);
        tile->setScaleY(kRoadTileScale * w.sy);
        // With the anchor on the left edge, x is where a tile begins, which the running sum here
        // and the wrap in scroll both rely on.
        tile->setAnchorPoint({0.0f, 0.5f});
        // Every second tile is mirrored, so neighbours meet at the same edge of the picture. The
        // count of tiles must stay even, or two tiles facing the same way would meet after a wrap.
        tile->setFlipX(i % 2 == 1);
        tile->setPosition({x, kRoadTileY});
        road_->addChild(tile, kRoadTileZ);
        x += tile->boundingBox().size.width;
        tiles_[static_cast<size_t>(i)] = tile;
    }
}

void Bicycle_Playarea::buildRider() {
    rider_ = placeSprite(kRider);
    frontTyre_ = placeSprite(kFrontTyre);
    backTyre_ = placeSprite(kBackTyre);
    const ZukPlacedButton up = placeButton(kUpButton, &Bicycle_Playarea::fun_btn_UpAction);
    upItem_ = up.item;
    upMenu_ = up.menu;
    // Anchored at the bottom, so the squash on a press lowers the top edge and leaves the bottom
    // in place.
    upItem_->setAnchorPoint({0.5f, 0.0f});
    const ZukPlacedButton down = placeButton(kDownButton, &Bicycle_Playarea::fun_btn_DownAction);
    downItem_ = down.item;
    downMenu_ = down.menu;
    downItem_->setAnchorPoint({0.5f, 0.0f});
}

// ---- The ride ----------------------------------------------------------------------------------

void Bicycle_Playarea::startPlay() {
    if (started_ == 0) {
        started_ = 1;
        fun_Start_game();
    }
}

void Bicycle_Playarea::fun_Start_game() {
    schedule(&Bicycle_Playarea::fun_backGround_Move, kMoveSeconds);
    schedule(&Bicycle_Playarea::fun_Generate_Pattern, kGenerateSeconds);
    schedule(&Bicycle_Playarea::fun_Check_InterSect, kCheckSeconds);
    schedule(&Bicycle_Playarea::fun_ProgressFill, kScoreSeconds);
    schedule(&MiniGameFrame::TimerMethod, kClockSeconds);
    turnTyres();
}

// Callers must have stopped any spin still running, or the turns would add up; changeLane does so
// even when its own startPlay has just begun one.
void Bicycle_Playarea::turnTyres() {
    for (petal::Sprite* tyre : {frontTyre_, backTyre_}) {
        tyre->runAction(
            petal::RepeatForever::create(petal::RotateBy::create(kTyreTurnSeconds, kTyreTurn)));
    }
}

void Bicycle_Playarea::fun_btn_UpAction(petal::Ref* /*sender*/) {
    changeLane(upItem_, 1);
}

void Bicycle_Playarea::fun_btn_DownAction(petal::Ref* /*sender*/) {
    changeLane(downItem_, -1);
}

void Bicycle_Playarea::changeLane(petal::MenuItemImage* button, int step) {
    ZukSound::playEffect(kLaneSound);
    // The ride starts even if the press cannot move the rider: Down in lane 1 makes next 0 and
    // returns below, with the timers running.
    startPlay();
    const int next = lane_ + step;
    if (next < 1 || next > static_cast<int>(kLaneRows.size())) {
        return;
    }
    const ZukWindow& w = window();
    // A quick second press may catch the button half squashed, so it goes back to full scale
    // before the new squash.
    button->stopAllActions();
    button->setScaleX(w.sx);
    button->setScaleY(w.sy);
    button->runAction(petal::Sequence::create({
        petal::ScaleTo::createXY(kPressSeconds, w.sx, kPressSquash * w.sy),
        petal::ScaleTo::create(kPressSeconds, w.s),
    }));
    rider_->stopAllActions();
    const petal::Vec2 riderAt = rider_->position() + petal::Vec2{0.0f, step * kLaneStep * w.sy};
    rider_->setPosition(riderAt);
    for (petal::Sprite* tyre : {frontTyre_, backTyre_}) {
        tyre->stopAllActions();
        tyre->setPosition({tyre->position().x, riderAt.y - kTyreDrop * w.sy});
    }
    turnTyres();
    lane_ = next;
}

void Bicycle_Playarea::fun_backGround_Move(float /*dt*/) {
    scroll(kMoveStep);
}

void Bicycle_Playarea::fun_SpeedAction(float /*dt*/) {
    scroll(kBoostStep);
}

void Bicycle_Playarea::scroll(float step) {
    const ZukWindow& w = window();
    const float dx = step * w.sx;
    for (petal::Sprite* tile : tiles_) {
        tile->runAction(
            petal::MoveTo::create(kScrollSeconds, tile->position() - petal::Vec2{dx, 0.0f}));
    }
    // A tile gone past the left end follows the one before it in the strip (tile 1 follows 4).
    // Its move, begun from the old place, would pull it back: it starts again from the new one.
    for (int i = 0; i < kRoadTiles; ++i) {
        petal::Sprite* tile = tiles_[static_cast<size_t>(i)];
        if (tile->position().x <= kRoadWrapX * w.sx) {
            const petal::Sprite* before =
                tiles_[static_cast<size_t>((i + kRoadTiles - 1) % kRoadTiles)];
            // The right edge of the tile before. Both tiles are sent left by the same dx, so the
            // join stays closed.
            const petal::Vec2 to{before->position().x + before->boundingBox().size.width,
                                 tile->position().y};
            tile->stopAllActions();
            tile->setPosition(to);
            tile->runAction(petal::MoveTo::create(kScrollSeconds, to - petal::Vec2{dx, 0.0f}));
        }
    }
    for (const std::vector<petal::Sprite*>* kind : {&hurdles_, &watches_, &arrows_}) {
        for (petal::Sprite* thing : *kind) {
            thing->runAction(
                petal::MoveTo::create(kScrollSeconds, thing->position() - petal::Vec2{dx, 0.0f}));
        }
    }
}

void Bicycle_Playarea::fun_Reset_Speed(float /*dt*/) {
    endBoost();
}

// Must work with no boost running too: knockOver calls it for each hurdle hit, and the reset timer
// may fire after that.
void Bicycle_Playarea::endBoost() {
    unschedule(&Bicycle_Playarea::fun_SpeedAction);
    boosted_ = false;
    schedule(&Bicycle_Playarea::fun_backGround_Move, kMoveSeconds);
}

// ---- Placing things ----------------------------------------------------------------------------

petal::Sprite* Bicycle_Playarea::place(std::vector<petal::Sprite*>& kind, int firstTag,
                                       const char* file, petal::Vec2 at, bool uniformScale) {
    const ZukWindow& w = window();
    petal::Sprite* thing = ZukImage::imageAdd(file);
    thing->setPosition(at);
    if (uniformScale) {
        thing->setScale(w.s);
    } else {
        thing->setScaleX(w.sx);
        thing->setScaleY(w.sy);
    }
    // The tag comes from the list's size before the push: the third hurdle gets kFirstHurdleTag +
    // 2. As nothing is taken out, no tag repeats within a kind.
    addChild(thing, kThingZ, firstTag + static_cast<int>(kind.size()));
    kind.push_back(thing);
    return thing;
}

void Bicycle_Playarea::fun_Generate_Pattern(float /*dt*/) {
    const ZukWindow& w = window();
    // Measured from where the newest hurdle is now, so the spacing holds however far the road has
    // scrolled.
    const float hurdleX = hurdles_.back()->position().x + kHurdleSpacing * w.sx;
    const std::string hurdle =
        ZukNumberedFile(kHurdlePattern, chance().nextRand() % kHurdleKinds + 1);
    place(hurdles_, kFirstHurdleTag, hurdle.c_str(), {hurdleX, randomRow(w.sy)}, false);
    if (chance().nextRand() % 6 == 2) {
        // With a random spread of 0.5 the watch lands 200 + 600 * 0.5 = 500 design units past the
        // new hurdle.
        const float x = hurdleX + (kBonusGap + kBonusSpread * randomSpread()) * w.sx;
        place(watches_, kFirstWatchTag, kWatchPicture, {x, randomRow(w.sy)}, true);
    }
    const int bits = chance().nextRand() & 7;
    // Two of the eight values, so about one call in four adds an arrow, whether or not a watch
    // came.
    if (bits == 2 || bits == 5) {
        const float x = hurdleX + (kBonusGap + kBonusSpread * randomSpread()) * w.sx;
        place(arrows_, kFirstArrowTag, kArrowPicture, {x, randomRow(w.sy)}, false);
    }
}

// ---- Collisions and score ----------------------------------------------------------------------

petal::Sprite* Bicycle_Playarea::firstHit(const std::vector<petal::Sprite*>& kind) const {
    const petal::Rect rider = rider_->boundingBox();
    const float sy = window().sy;
    for (petal::Sprite* thing : kind) {
        // The lane test comes on top of the box test because a tall picture may reach into the
        // next lane. Dividing by sy brings y back to the design units of the windows.
        if (inLaneWindow(lane_, thing->position().y / sy) &&
            thing->boundingBox().intersectsRect(rider)) {
            return thing;
        }
    }
    return nullptr;
}

// At most one thing of each kind is handled per call. The hurdle comes first, so an arrow met in
// the same call still starts its boost after knockOver has ended the old one.
void Bicycle_Playarea::fun_Check_InterSect(float /*dt*/) {
    if (petal::Sprite* hurdle = firstHit(hurdles_)) {
        knockOver(hurdle);
    }
    if (petal::Sprite* watch = firstHit(watches_)) {
        collectWatch(watch);
    }
    if (petal::Sprite* arrow = firstHit(arrows_)) {
        collectArrow(arrow);
    }
}

void Bicycle_Playarea::knockOver(petal::Sprite* hurdle) {
    ZukSound::playEffect(kHurdleSound);
    hurdle->stopAllActions();
    reorderChild(hurdle, kHitZ);
    const petal::Vec2 at = hurdle->position();
    // The turn and the drop start together, the drop lasting only 0.1 s. A hurdle at 350 heads for
    // 250, under lane 1's lower bound of 299, where it no longer counts as a hit.
    hurdle->runAction(petal::Spawn::create({
        petal::RotateTo::create(kHurdleFallSeconds, kHurdleFallTurn),
        petal::MoveTo::create(kHurdleDropSeconds, {at.x, at.y - kHurdleDrop * window().sy}),
    }));
    endBoost();
}

void Bicycle_Playarea::collectWatch(petal::Sprite* watch) {
    ZukSound::playEffect(kWatchSound);
    const petal::Vec2 at = watch->position();
    watch->stopAllActions();
    reorderChild(watch, kHitZ);
    watch->setVisible(false);
    const ZukWindow& w = window();
    watch->setPosition({kParked.x * w.sx, kParked.y * w.sy});
    addSeconds(kWatchSeconds);
    // An older caption still running would end with Hide and blank the new one.
    bonusLabel_->stopAllActions();
    bonusLabel_->runAction(petal::Sequence::create({
        petal::Hide::create(),
        petal::Place::create(at),
        petal::ScaleTo::create(0.0f, w.s / 2.0f),
        petal::Show::create(),
        petal::Spawn::create({
            petal::ScaleTo::create(kBonusRiseSeconds, w.s),
            petal::MoveTo::create(kBonusRiseSeconds, {at.x, at.y + kBonusRise * w.sy}),
        }),
        petal::DelayTime::create(kBonusLingerSeconds),
        petal::Hide::create(),
    }));
}

void Bicycle_Playarea::collectArrow(petal::Sprite* arrow) {
    arrow->stopAllActions();
    reorderChild(arrow, kHitZ);
    arrow->setVisible(false);
    const ZukWindow& w = window();
    arrow->setPosition({kParked.x * w.sx, kParked.y * w.sy});
    boosted_ = true;
    // The first fast step comes at once. The normal move stays scheduled, so both timers scroll
    // during a boost.
    fun_SpeedAction(0.0f);
    schedule(&Bicycle_Playarea::fun_SpeedAction, kMoveSeconds);
    scheduleOnce(&Bicycle_Playarea::fun_Reset_Speed, kBoostSeconds);
}

void Bicycle_Playarea::fun_ProgressFill(float /*dt*/) {
    int passed = 0;
    // Counts afresh each time, so no hurdle scores twice. Knocked-over hurdles count too once
    // their x is below 0, and taking hurdles out of the list would lower the score.
    for (const petal::Sprite* hurdle : hurdles_) {
        passed += hurdle->position().x < 0.0f ? 1 : 0;
    }
    setScore(passed);
}
