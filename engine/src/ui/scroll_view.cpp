// The scroll view's geometry, touch handling and motion (glides, springs, animated offsets).
#include "petal/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "petal/log.h"
#include "petal/scheduler.h"
#include "petal/touch.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.scrollview";
// Shortest time a move is taken to span when speeds are measured (one frame at 60 Hz).
constexpr float kMinMoveInterval = 1.0f / 60.0f;
// Past an edge the content follows the finger at this fraction of its travel.
constexpr float kEdgeResistance = 0.5f;
// Fraction of a glide's speed kept per second while the content is past an edge.
constexpr float kOvershootKeepPerSecond = 1.0e-6f;

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// NaN fails the greater-than tests by itself; the isfinite tests are there for infinity, which
// would pass them.
bool isGoodViewSize(Size size) {
    return size.width > 0.0f && size.height > 0.0f && std::isfinite(size.width) &&
           std::isfinite(size.height);
}

// The offset on one axis pulled past [lo, hi] by the rubber band: half the travel beyond.
float band(float raw, float lo, float hi) {
    if (raw > hi) {
        return hi + (raw - hi) * kEdgeResistance;
    }
    if (raw < lo) {
        return lo + (raw - lo) * kEdgeResistance;
    }
    return raw;
}

// Inverse of band(). With hi = 0, a raw offset of 40 is shown at 20, and unband(20) gives 40 back.
// The two must change together.
float unband(float offset, float lo, float hi) {
    if (offset > hi) {
        return hi + (offset - hi) / kEdgeResistance;
    }
    if (offset < lo) {
        return lo + (offset - lo) / kEdgeResistance;
    }
    return offset;
}

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(Size viewSize) {
    return createWithContainer(viewSize, nullptr);
}

// Both checks run before the view is made, so a refused container is left as it was. A null
// container is allowed: setUp then makes an empty one.
ScrollView* ScrollView::createWithContainer(Size viewSize, Node* container) {
    if (!isGoodViewSize(viewSize)) {
        logWarning(kTag, "create: refused a view of %g x %g", static_cast<double>(viewSize.width),
                   static_cast<double>(viewSize.height));
        return nullptr;
    }
    if (container != nullptr && container->parent() != nullptr) {
        logWarning(kTag, "create: the container already has a parent");
        return nullptr;
    }
    ScrollView* view = createNode<ScrollView>();
    if (view != nullptr && !view->setUp(viewSize, container)) {
        return nullptr;
    }
    return view;
}

bool ScrollView::init() {
    if (!Layer::init()) {
        return false;
    }
    setAnchorPoint({0.0f, 0.0f});
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

bool ScrollView::setUp(Size viewSize, Node* container) {
    viewSize_ = viewSize;
    // container_ has to be set before setContentSize below, which passes the size on to it. A
    // given container keeps its own size; a new one takes the view's, which leaves nothing to
    // scroll until the content size grows.
    container_.reset(container != nullptr ? container : Node::create());
    if (!container_) {
        return false;
    }
    container_->setIgnoresAnchorForPosition(true);
    container_->setPosition({0.0f, 0.0f});
    addChild(container_.get(), 0);
    setContentSize(container != nullptr ? container->contentSize() : viewSize);
    return true;
}

// ---- Geometry --------------------------------------------------------------------------------

bool ScrollView::setViewSize(Size size) {
    if (!isGoodViewSize(size)) {
        logWarning(kTag, "setViewSize: refused %g x %g", static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return false;
    }
    viewSize_ = size;
    return true;
}

void ScrollView::setContentSize(Size size) {
    // The negated comparison also refuses NaN. Zero is allowed here, unlike for the view size.
    if (!(size.width >= 0.0f && size.height >= 0.0f) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        logWarning(kTag, "setContentSize: refused %g x %g", static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return;
    }
    Layer::setContentSize(size);
    if (container_) {
        // The scroll limits are worked out from the container's size, not the layer's, so the two
        // have to stay equal.
        container_->setContentSize(size);
    }
}

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2{};
}

// Lowest offset at which the content's far edge still reaches the view's. A view 300 wide over
// content 500 wide gives -200; at scale 0.5 the content covers only 250, and min() gives 0 instead
// of 50. fabs gives a mirrored container the same extent. Since the limit is computed on each
// call, a change of size or scale counts at once.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) {
        return {};
    }
    const Size content = container_->contentSize();
    return {std::min(0.0f, viewSize_.width - content.width * std::fabs(container_->scaleX())),
            std::min(0.0f, viewSize_.height - content.height * std::fabs(container_->scaleY()))};
}

// An axis that doesn't scroll passes through unclamped, so an offset set on it by code is never
// taken for an overshoot and sprung back.
Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    if (scrollsX()) {
        offset.x = std::clamp(offset.x, lo.x, hi.x);
    }
    if (scrollsY()) {
        offset.y = std::clamp(offset.y, lo.y, hi.y);
    }
    return offset;
}

// Takes the unresisted offset, never one that is already banded, or the resistance would be
// applied twice. Without bounce the edge is a hard stop.
Vec2 ScrollView::rubberBand(Vec2 raw) const {
    if (!bounceable_) {
        return clampedOffset(raw);
    }
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return {band(raw.x, lo.x, hi.x), band(raw.y, lo.y, hi.y)};
}

Vec2 ScrollView::unRubberBand(Vec2 offset) const {
    if (!bounceable_) {
        return offset;
    }
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    return {unband(offset.x, lo.x, hi.x), unband(offset.y, lo.y, hi.y)};
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().applyToRect({{0.0f, 0.0f}, viewSize_});
}

// Dragging, glides, tweens and setContentOffset all move the content through here, so the delegate
// hears of each real change once, with the new position already in place. An unchanged offset is
// not reported.
void ScrollView::moveContainer(Vec2 offset) {
    if (!container_ || offset == container_->position()) {
        return;
    }
    container_->setPosition(offset);
    if (delegate_ != nullptr) {
        delegate_->scrollViewDidScroll(*this);
    }
}

// Stops any glide or tween, then takes the offset as given: it isn't clamped, and no spring is
// started for one past an edge.
void ScrollView::setContentOffset(Vec2 offset) {
    if (!isFinite(offset)) {
        logWarning(kTag, "setContentOffset: refused a non-finite offset");
        return;
    }
    motion_ = Motion::None;
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!isFinite(offset) || !(seconds >= 0.0f) || !std::isfinite(seconds)) {
        logWarning(kTag, "setContentOffsetInDuration: refused offset (%g, %g) over %g s",
                   static_cast<double>(offset.x), static_cast<double>(offset.y),
                   static_cast<double>(seconds));
        return;
    }
    // A zero duration jumps at once, which also keeps stepTween from dividing by zero.
    if (seconds == 0.0f) {
        setContentOffset(offset);
        return;
    }
    startTween(offset, seconds);
}

// ---- Touches ---------------------------------------------------------------------------------

bool ScrollView::hasVisibleAncestors() const {
    for (const Node* node = parent(); node != nullptr; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ScrollView::touchBegan(Touch* touch) {
    // One finger at a time: while a touch is tracked, others are turned down. The touch location
    // is in world space, hence the world rectangle here and the conversion to node space below.
    if (touch == nullptr || tracked_ || !isRunning() || !isVisible() || !hasVisibleAncestors() ||
        !viewRectInWorld().containsPoint(touch->location())) {
        return false;
    }
    tracked_.reset(touch);
    lastTouch_ = convertToNodeSpace(touch->location());
    // rawOffset_ is the finger's travel before resistance. If content caught 20 past an edge were
    // stored as 20, the first move would band it again and make it jump to 10.
    rawOffset_ = unRubberBand(contentOffset());
    velocity_ = {};
    sinceMove_ = 0.0f;
    motion_ = Motion::None;  // a finger catches a glide or a spring
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (touch == nullptr || touch != tracked_.get()) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touch->location());
    Vec2 travel = point - lastTouch_;
    lastTouch_ = point;
    // Travel on a locked axis is dropped before it reaches rawOffset_ or velocity_, so that axis
    // can't pick up a glide either.
    if (!scrollsX()) {
        travel.x = 0.0f;
    }
    if (!scrollsY()) {
        travel.y = 0.0f;
    }
    rawOffset_ = rawOffset_ + travel;
    const Vec2 banded = rubberBand(rawOffset_);
    // Starting from the current offset keeps a locked axis exactly where it is, even if
    // rubberBand() would have shifted it.
    Vec2 offset = contentOffset();
    if (scrollsX()) {
        offset.x = banded.x;
    }
    if (scrollsY()) {
        offset.y = banded.y;
    }
    // update() advances sinceMove_, so several moves within one frame see zero here. The floor
    // avoids the division by zero: a travel of 10 then counts as 600 per second. The speed comes
    // from the finger's travel, not the resisted one.
    velocity_ = travel * (1.0f / std::max(sinceMove_, kMinMoveInterval));
    sinceMove_ = 0.0f;
    moveContainer(offset);
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch != nullptr && touch == tracked_.get()) {
        letGo(true);
    }
}

void ScrollView::touchCancelled(Touch* touch) {
    if (touch != nullptr && touch == tracked_.get()) {
        letGo(false);
    }
}

// Ends the claim first, because update() runs no motion while a touch is tracked. A glide needs a
// recent last move as well as enough speed, so a finger that rests before lifting doesn't fling
// the content. Otherwise the content springs back if it lies past an edge.
void ScrollView::letGo(bool mayGlide) {
    tracked_.reset();
    if (mayGlide && sinceMove_ < kGlideWindow && velocity_.length() >= kRestSpeed) {
        motion_ = Motion::Glide;
        return;
    }
    velocity_ = {};
    springBackIfNeeded();
}

// ---- Motion ----------------------------------------------------------------------------------

void ScrollView::startTween(Vec2 target, float seconds) {
    // Starting from the current offset lets a tween take over from another motion without a jump.
    tweenFrom_ = contentOffset();
    tweenTo_ = target;
    tweenTime_ = 0.0f;
    tweenDuration_ = seconds;
    motion_ = Motion::Tween;
}

void ScrollView::springBackIfNeeded() {
    const Vec2 here = contentOffset();
    const Vec2 inside = clampedOffset(here);
    // Exact comparison is fine here: clamping returns a value within the limits unchanged.
    if (inside == here) {
        motion_ = Motion::None;
        return;
    }
    startTween(inside, kBounceDuration);
}

void ScrollView::update(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    // While a finger is down the frame time only measures the gap since its last move, for
    // touchMoved and letGo.
    if (tracked_) {
        sinceMove_ += dt;
        return;
    }
    if (motion_ == Motion::Glide) {
        stepGlide(dt);
    } else if (motion_ == Motion::Tween) {
        stepTween(dt);
    }
}

void ScrollView::stepGlide(float dt) {
    Vec2 offset = contentOffset() + velocity_ * dt;
    // Raising the kept fraction to the power dt makes the decay independent of frame rate: two
    // steps of 1/60 s keep as much speed as one of 1/30 s.
    velocity_ = velocity_ * std::pow(kDecelerationPerSecond, dt);
    const Vec2 inside = clampedOffset(offset);
    if (bounceable_) {
        // Past an edge the glide dies out quickly, then the spring takes over.
        const float overshootKeep = std::pow(kOvershootKeepPerSecond, dt);
        // At 1/60 s the extra factor is about 0.79 a frame, on top of the normal slowdown. Each
        // axis is treated alone, so a glide past the side edge keeps its vertical speed.
        if (inside.x != offset.x) {
            velocity_.x *= overshootKeep;
        }
        if (inside.y != offset.y) {
            velocity_.y *= overshootKeep;
        }
    } else {
        if (inside.x != offset.x) {
            velocity_.x = 0.0f;
        }
        if (inside.y != offset.y) {
            velocity_.y = 0.0f;
        }
        offset = inside;
    }
    moveContainer(offset);
    // The combined speed of both axes decides, so the spring waits until the whole glide has
    // nearly stopped. springBackIfNeeded also ends the glide when nothing is out of bounds.
    if (velocity_.length() < kRestSpeed) {
        velocity_ = {};
        springBackIfNeeded();
    }
}

void ScrollView::stepTween(float dt) {
    tweenTime_ += dt;
    const float progress = std::min(1.0f, tweenTime_ / tweenDuration_);
    // Eases out: fast at first, slowing towards the target. Half the time covers 0.75 of the way.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    if (progress >= 1.0f) {
        // Motion is cleared before the move, so a new motion started by the delegate in its
        // callback isn't wiped out. Using tweenTo_ itself lands on the target without rounding
        // error.
        motion_ = Motion::None;
        moveContainer(tweenTo_);
        return;
    }
    moveContainer(tweenFrom_ + (tweenTo_ - tweenFrom_) * eased);
}

// ---- Running ---------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Layer::onEnter();
    if (!Scheduler::shared().isUpdateScheduled(this)) {
        scheduleUpdate();
    }
}

// motion_ is left as it is, so a glide or spring that was under way, including one started by
// letGo here, goes on after the next onEnter.
void ScrollView::onExit() {
    if (tracked_) {
        letGo(false);  // the dispatcher forgets our claim without a cancel
    }
    unscheduleUpdate();
    Layer::onExit();
}

}  // namespace petal
