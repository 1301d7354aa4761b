/*
 * Runs one round of the sum game, from building the pit to replacing the scene. init creates the
 * world and the hidden reference box, then createNoofBox fills the pit and shows a target. From
 * then on update moves the sprites after the physics, while touchBeganInPlay collects a choice and
 * either releases or clears it. Clearing starts two timers, one that lets taps in again and one
 * that draws the next target from the boxes marked in alive_. boxes_, boxLabels_ and alive_ share
 * one index, which also gives the tags of a box and its twin.
 */
#include "minigames/SumOn_Playarea.h"

#include <algorithm>
#include <string>
#include <utility>

#include "helpers/ZukAhead.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukSound.h"
#include "minigames/AddBox.h"
#include "minigames/PhysicsWorld.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/director.h"
#include "petal/label_bmfont.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/sprite.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kBackground{
    SumOn_Playarea::kRules.background, {384.0f, 512.0f}, ZukStretch()};
constexpr petal::Vec2 kTargetPanelAt{384.0f, 851.0f};
constexpr const char* kTargetPanel = "sumon_target.png";
// The target's number on the panel, at the panel's size divided by these.
constexpr petal::Vec2 kTargetLabelDivisors{1.6f, 2.25f};
constexpr float kTargetLabelWidth = 10110.0f;
constexpr float kTargetLabelScale = 0.5f;
constexpr float kTargetPulseScale = 0.6f;
constexpr float kTargetPulseSeconds = 0.3f;
constexpr const char* kBoxPicture = "Color_box1.png";
constexpr petal::Vec2 kReferenceBoxAt{188.0f, 370.0f};
constexpr const char* kNumberFont = "font.fnt";
constexpr float kBoxLabelWidth = 10.0f;
constexpr float kBoxLabelScale = 0.8f;
constexpr int kBoxZ = 3;
constexpr int kBoxFirstTag = 10;
constexpr int kLabelZ = 20001;
constexpr int kClearedTwinZ = 1000;

// The box that hops away when cleared.
constexpr float kHopSeconds = 1.0f;
constexpr float kHopDrop = 800.0f;
constexpr float kHopHeight = 500.0f;
constexpr float kHopTurn = 360.0f;

constexpr const char* kTapParticles = "Tap_on_number_particale.plist";
constexpr const char* kPressSound = "number press.ogg";
constexpr const char* kClearSound = "Partical.ogg";

// Doubles as the chosen mark: no other field records which boxes are chosen, so a box must not
// take this opacity for another reason.
constexpr uint8_t kChosenOpacity = 100;

// The four pits: grid, reference box, floor, walls (layout units). A fourth edge closes the top.
// The first column sits one cell right of the reference box. Four columns of 134 units do not fit
// from there before the right wall (668), so the four-column pits put their reference box where
// the grid lies centred between the walls: every box starts inside the pit.
struct PitLayout {
    int columns;
    int rows;
    petal::Vec2 referenceBox;
    float floorY;
    float leftX;
    float rightX;
};
constexpr PitLayout kPits[] = {
    {3, 3, {130.0f, 370.0f}, 200.0f, 180.0f, 600.0f},
    {4, 3, {59.0f, 370.0f}, 200.0f, 120.0f, 668.0f},
    {4, 4, {59.0f, 370.0f}, 200.0f, 120.0f, 668.0f},
    {3, 4, {130.0f, 320.0f}, 150.0f, 180.0f, 600.0f},
};
constexpr int kEdgeGroup = -1;
constexpr int kPitWorld = 2;

// Targets are drawn from a padded list: the first kShuffled entries are shuffled and the first
// kTargetTerms summed.
constexpr int kValueListSize = 100;
// The first target comes from the first eight boxes at most: in a 3 x 3 pit the ninth value is
// left out of the draw. Later targets shuffle all the boxes left.
constexpr int kShuffled = 8;
constexpr int kTargetTerms = 3;

std::optional<SumOnPitRecipe>& nextPit() {
    static std::optional<SumOnPitRecipe> recipe;
    return recipe;
}

int randomBelow(int n) {
    return petal::RandomSource::shared().nextRand() % n;
}

// Shuffles the first `count` entries of `values` and sums the first kTargetTerms.
int drawTarget(std::array<int, kValueListSize>& values, int count) {
    for (int i = count - 1; i > 0; --i) {
        std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(randomBelow(i + 1))]);
    }
    int target = 0;
    // Adds three entries whatever the count, which is why the list must be padded with zeros: with
    // only 4 and 7 left the sum is 4 + 7 + 0 = 11, and with no box left it is 0.
    for (int i = 0; i < kTargetTerms; ++i) {
        target += values[static_cast<size_t>(i)];
    }
    return target;
}

petal::LabelBMFont* numberLabel(petal::Sprite* box, int value, float s) {
    petal::LabelBMFont* label =
        petal::LabelBMFont::create(ZukNumberedFile("%d", value), kNumberFont, kBoxLabelWidth);
    label->setColor(petal::Color3B::white());
    label->setScale(kBoxLabelScale * s);
    const petal::Size size = box->contentSize();
    label->setPosition({size.width / 2.0f, size.height / 2.0f});
    box->addChild(label, kLabelZ);
    return label;
}

}  // namespace

SumOn_Playarea::SumOn_Playarea() = default;
SumOn_Playarea::~SumOn_Playarea() = default;

void SumOn_Playarea::setNextPit(std::optional<SumOnPitRecipe> recipe) {
    nextPit() = std::move(recipe);
}

void SumOn_Playarea::prepareAhead() {
    prefetchPictures(kRules);
    ZukPicturesAhead({kTargetPanel, kBoxPicture});
    ZukBitmapFontAhead(kNumberFont);
}

bool SumOn_Playarea::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    const ZukWindow& w = window();
    tapsAllowed_ = 1;
    lastBoxTag_ = kFirstBoxTag - 1;
    lastTwinTag_ = 200;
    boxIndex_ = 0;
    target_ = 0;
    selectionSum_ = 0;
    alive_.fill(1);
    // createNoofBox builds the pit's edges only while var_type has this value, so it is set before
    // that call.
    var_type = kPitWorld;

    placeSprite(kBackground);

    targetPanel_ = ZukImage::imageAdd(this, kTargetPanel, kTargetPanelAt.x, kTargetPanelAt.y);
    ZukImage::applyScaleX(targetPanel_, w.sx);
    ZukImage::applyScaleY(targetPanel_, w.sy);
    targetLabel_ = petal::LabelBMFont::create("0", kNumberFont, kTargetLabelWidth);
    targetLabel_->setColor(petal::Color3B::white());
    targetLabel_->setScale(kTargetLabelScale);
    const petal::Size panel = targetPanel_->contentSize();
    targetLabel_->setPosition(
        {panel.width / kTargetLabelDivisors.x, panel.height / kTargetLabelDivisors.y});
    targetPanel_->addChild(targetLabel_);

    world_ = std::make_unique<PhysicsWorld>();

    referenceBox_ = ZukImage::imageAdd(this, kBoxPicture, kReferenceBoxAt.x, kReferenceBoxAt.y);
    ZukImage::applyScaleX(referenceBox_, w.sx);
    ZukImage::applyScaleY(referenceBox_, w.sy);
    // Never shown: this box serves as a ruler, its content size giving the grid's cell and its
    // position the grid's origin.
    referenceBox_->setVisible(false);

    createNoofBox();
    finishFrame();
    return true;
}

// ---- The pit -----------------------------------------------------------------------------------

void SumOn_Playarea::createNoofBox() {
    // Empties the slot while reading it, so a recipe shapes one pit and the next goes back to
    // chance. A layout out of range is clamped: 7 gives the last row of the table, 3.
    std::optional<SumOnPitRecipe> recipe = std::exchange(nextPit(), std::nullopt);
    const int r = recipe ? std::clamp(recipe->layout, 0, 3) : randomBelow(4);
    const PitLayout& pit = kPits[r];
    columns_ = pit.columns;
    rows_ = pit.rows;
    ZukImage::applyPosition(referenceBox_, pit.referenceBox.x, pit.referenceBox.y);

    if (var_type == kPitWorld) {
        createEdge(0.0f, pit.floorY, kZukDesignWidth, pit.floorY, kEdgeGroup);
        createEdge(pit.leftX, 0.0f, pit.leftX, kZukDesignWidth, kEdgeGroup);
        createEdge(0.0f, kZukDesignHeight, kZukDesignWidth, kZukDesignHeight, kEdgeGroup);
        createEdge(pit.rightX, kZukDesignHeight, pit.rightX, 0.0f, kEdgeGroup);
    }

    boxCount_ = columns_ * rows_;
    if (recipe) {
        // A recipe shorter than the grid leaves the remaining cells empty, and extra values are
        // ignored: 5 values on a 3 x 3 grid fill the lowest row and two cells of the next.
        boxCount_ = std::min(boxCount_, static_cast<int>(recipe->values.size()));
    }
    boxes_.reserve(static_cast<size_t>(boxCount_));
    boxLabels_.reserve(static_cast<size_t>(boxCount_));
    twinLabels_.reserve(static_cast<size_t>(boxCount_));

    const ZukWindow& w = window();
    const petal::Size cell = referenceBox_->contentSize();
    const petal::Vec2 origin = referenceBox_->position();
    for (int i = 0; i < rows_ && boxIndex_ < boxCount_; ++i) {
        for (int j = 1; j <= columns_ && boxIndex_ < boxCount_; ++j) {
            const int value =
                recipe ? recipe->values[static_cast<size_t>(boxIndex_)] : randomBelow(9) + 1;
            // With cells of 134 units and a scale of 1, four columns from 59 are centred at 193,
            // 327, 461 and 595. The boxes then span 126 to 662, between the walls at 120 and 668.
            const petal::Vec2 at{origin.x + static_cast<float>(j) * cell.width * w.sx,
                                 origin.y + static_cast<float>(i) * cell.height * w.sy};
            addBox(at, value);
            ++boxIndex_;
        }
    }

    std::array<int, kValueListSize> values{};
    for (int k = 0; k < boxIndex_ && k < kValueListSize; ++k) {
        values[static_cast<size_t>(k)] = boxes_[static_cast<size_t>(k)]->value();
    }
    const int drawn = drawTarget(values, std::min(kShuffled, boxIndex_));
    showTarget(recipe && recipe->target > 0 ? recipe->target : drawn);
}

// Adds the visible box and its hidden twin in step, so index i has the box tag 10001 + i and the
// twin tag 201 + i. Both counters must advance together, because twinOf computes one tag from the
// other.
void SumOn_Playarea::addBox(petal::Vec2 at, int value) {
    const ZukWindow& w = window();
    AddBox* box = AddBox::createWithFile(kBoxPicture);
    addChild(box, kBoxZ, kBoxFirstTag);
    box->setTag(++lastBoxTag_);
    box->setPosition(at);
    box->setBody(*world_, at.x, at.y, value, w.sx, w.sy);
    boxes_.push_back(box);
    boxLabels_.push_back(numberLabel(box, value, w.s));

    petal::Sprite* twin = petal::Sprite::createWithFile(kBoxPicture);
    twin->setPosition(at);
    twin->setVisible(false);
    addChild(twin, 0, ++lastTwinTag_);
    twinLabels_.push_back(numberLabel(twin, value, w.s));
}

void SumOn_Playarea::createEdge(float x1, float y1, float x2, float y2, int group) {
    const ZukWindow& w = window();
    world_->addEdge({.from = {x1 * w.sx, y1 * w.sy},
                     .to = {x2 * w.sx, y2 * w.sy},
                     .friction = 0.2f,
                     .restitution = 0.0f,
                     .groupIndex = group});
}

void SumOn_Playarea::showTarget(int target) {
    target_ = target;
    targetLabel_->setString(ZukNumberedFile("%d", target));
}

// Finds the twin by tag arithmetic: index 2 gives 10001 + 2 - 9800 = 203. The result is null when
// no child has that tag or the child is not a sprite, so callers test it.
petal::Sprite* SumOn_Playarea::twinOf(int index) const {
    return dynamic_cast<petal::Sprite*>(childByTag(kFirstBoxTag + index - kTwinOffset));
}

// ---- Play --------------------------------------------------------------------------------------

void SumOn_Playarea::update(float dt) {
    // Steps first, so that the sprites take this frame's positions and not the last one's. The
    // cast below is unchecked: a body given an owner in this world must belong to an AddBox.
    world_->step(dt);
    world_->forEachOwnedBody([](void* owner, petal::Vec2 /*at*/, float /*degrees*/) {
        static_cast<AddBox*>(owner)->followBody();
    });
}

void SumOn_Playarea::draw(petal::Renderer& renderer, const petal::Affine& nodeToWorld) {
    if (debugView_) {
        world_->drawDebug(renderer, nodeToWorld);
    }
}

void SumOn_Playarea::touchBeganInPlay(petal::Vec2 point) {
    if (tapsAllowed_ != 1) {
        return;
    }
    for (int k = 0; kFirstBoxTag + k <= lastBoxTag_; ++k) {
        AddBox* box = boxes_[static_cast<size_t>(k)];
        const petal::Node* hit = childByTag(kFirstBoxTag + k);
        // Passes over cleared boxes and boxes already chosen, so a second tap on a dimmed box
        // neither adds its value again nor undoes the choice.
        if (!box->isExist() || box->opacity() == kChosenOpacity || hit == nullptr ||
            !hit->boundingBox().containsPoint(point)) {
            continue;
        }
        chooseBox(k);
        // Compared after each choice. With a target of 12 and a 5 chosen, a 7 makes 12 and clears
        // both; a 9 makes 14 and releases both, the one just tapped included; a 4 makes 9 and the
        // choice stays open.
        if (selectionSum_ > target_) {
            releaseChosen();
        } else if (selectionSum_ == target_) {
            clearChosen();
        }
    }
}

void SumOn_Playarea::chooseBox(int index) {
    const ZukWindow& w = window();
    AddBox* box = boxes_[static_cast<size_t>(index)];
    petal::ParticleSystem* burst = petal::ParticleSystem::create(kTapParticles);
    burst->setPosition(box->position());
    burst->setScaleX(w.sx);
    burst->setScaleY(w.sy);
    addChild(burst);

    box->setOpacity(kChosenOpacity);
    boxLabels_[static_cast<size_t>(index)]->setOpacity(kChosenOpacity);
    ZukSound::playEffect(kPressSound);
    selectionSum_ += box->value();
}

void SumOn_Playarea::releaseChosen() {
    for (size_t k = 0; k < boxes_.size(); ++k) {
        if (boxes_[k]->opacity() == kChosenOpacity) {
            boxes_[k]->setOpacity(255);
            boxLabels_[k]->setOpacity(255);
        }
    }
    selectionSum_ = 0;
}

void SumOn_Playarea::clearChosen() {
    for (size_t k = 0; k < boxes_.size(); ++k) {
        AddBox* box = boxes_[k];
        if (box->opacity() != kChosenOpacity) {
            continue;
        }
        ZukSound::stopAllEffects();
        ZukSound::playEffect(kPressSound);
        ZukSound::playEffect(kClearSound);
        // Taps stay off for 1.5 s while the next target comes after 1.0 s, so the new number is up
        // for half a second before a tap counts.
        tapsAllowed_ = 0;
        scheduleOnce(&SumOn_Playarea::getingTouch, kTapPauseSeconds);

        alive_[k] = 0;
        // The body pointer is taken before death(), so that it can still be handed to destroyBody
        // whatever death() leaves in the box.
        b2Body* body = box->getBody();
        box->death();
        world_->destroyBody(body);
        box->setVisible(false);
        // Also ends the chosen mark. Left at 100, the box would be cleared and scored again when
        // the next target is reached.
        box->setOpacity(0);
        selectionSum_ = 0;

        if (petal::Sprite* twin = twinOf(static_cast<int>(k))) {
            // The twin was parked at the box's starting place, so it is first moved to where the
            // box has fallen to and hops away from there.
            const petal::Vec2 at = box->position();
            twin->setPosition(at);
            twin->setVisible(true);
            reorderChild(twin, kClearedTwinZ);
            twin->runAction(petal::Spawn::create({
                petal::JumpTo::create(kHopSeconds, {at.x, at.y - kHopDrop}, kHopHeight, 1),
                petal::RotateBy::create(kHopSeconds, kHopTurn),
            }));
        }

        setScore(var_score + kPointsPerBox);
        unschedule(&MiniGameFrame::TimerMethod);
        schedule(&MiniGameFrame::TimerMethod, 1.0f);
    }
    scheduleOnce(&SumOn_Playarea::createNextTarget, kNextTargetSeconds);
}

void SumOn_Playarea::getingTouch(float /*dt*/) {
    tapsAllowed_ = 1;
}

void SumOn_Playarea::createNextTarget(float /*dt*/) {
    selectionSum_ = 0;
    std::array<int, kValueListSize> values{};
    int count = 0;
    for (int k = 0; k < boxIndex_ && count < kValueListSize; ++k) {
        // Packs the remaining values at the front, so that count covers just these and a cleared
        // box cannot enter the draw. The target is then the sum of up to three boxes still in the
        // pit, so a choice that reaches it exists.
        if (alive_[static_cast<size_t>(k)] == 1) {
            values[static_cast<size_t>(count++)] = boxes_[static_cast<size_t>(k)]->value();
        }
    }
    showTarget(drawTarget(values, count));
    targetLabel_->runAction(petal::Sequence::create({
        petal::ScaleTo::create(kTargetPulseSeconds, kTargetPulseScale),
        petal::ScaleTo::create(kTargetPulseSeconds, kTargetLabelScale),
    }));
    // Values drawn by chance are 1..9, so a sum of 0 means that no box is left. Recipe values need
    // to be at least 1 for the same reason.
    if (target_ == 0) {
        unschedule(&MiniGameFrame::TimerMethod);
        petal::Director::shared().replaceScene(scene());
    }
}
