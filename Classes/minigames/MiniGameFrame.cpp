/*
 * Carries a mini-game from its help picture through play to the game-over panel, with a
 * MiniGameRules value choosing the variations. finishFrame builds the display, the pause panel and
 * the help; dismissing the help starts play, directly or after a countdown, and TimerMethod then
 * counts down until it calls Open_Game_Complete. Score and seconds live either in the frame or in
 * shared slots named by the rules, so code here reaches them through score() and secondsSlot().
 * While a panel or the help covers a halted game, the layers beneath are drawn from a kept picture
 * that must be marked whenever something in it changes.
 */
#include "minigames/MiniGameFrame.h"

#include <string>

#include "helpers/ZukAhead.h"
#include "helpers/ZukMultiLanguageString.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "host/demoClass.h"
#include "minigames/MiniGameState.h"
#include "minigames/StartMini.h"
#include "petal/action_ease.h"
#include "petal/actions_interval.h"
#include "petal/director.h"
#include "petal/label_bmfont.h"
#include "petal/label_ttf.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/settings_store.h"
#include "petal/sprite.h"
#include "petal/touch.h"
#include "petal/transition.h"

namespace {

constexpr const char* kTag = "MiniGameFrame";

// ---- Layout, in build order --------------------------------------------------------------------

// The display; x of the pause button, clock panel and clock label and every y follow the rules.
constexpr ZukSpriteSpec kScorePlate{"Panel_penal.png", {384.0f, 950.0f}, ZukStretch(), 50};
constexpr ZukSpriteSpec kPauseButton{"FallDown_Pause.png", {650.0f, 970.0f}, ZukUniform(), 50};
constexpr ZukSpriteSpec kClockPanel{"Panel_clock.png", {100.0f, 970.0f}, ZukStretch(), 50};
constexpr petal::Vec2 kClockLabelAt{190.0f, 966.0f};
constexpr float kClockLabelScale = 0.7f;
constexpr ZukSpriteSpec kScoreFrame{"Panel_score.png", {384.0f, 950.0f}, ZukStretch(), 50};
constexpr petal::Vec2 kScoreCaptionAt{384.0f, 995.0f};
constexpr float kScoreCaptionSize = 40.0f;
constexpr petal::Vec2 kScoreLabelAt{384.0f, 946.0f};
constexpr float kScoreLabelScale = 0.5f;
constexpr const char* kDisplayFont = "MyFont.fnt";
constexpr float kDisplayLineWidth = 20.0f;
constexpr const char* kCaptionFont = "Cars";

// The pause panel, on its own layer.
constexpr ZukButtonSpec kPauseBackground{"Pausegame_Bg.png", nullptr, {384.0f, 512.0f}};
constexpr ZukSpriteSpec kBox{"Pausegame_Box.png", {384.0f, 512.0f}, ZukStretch()};
constexpr ZukButtonSpec kClose{"Pausegame_Close.png", nullptr, {625.0f, 800.0f},
                               ZukStretch(),          0,       MiniGameFrame::kCloseTag};
constexpr ZukButtonSpec kRestart{"Pausegame_Button.png", nullptr, {384.0f, 612.0f},
                                 ZukStretch(),           0,       MiniGameFrame::kRestartTag};
constexpr float kRestartCaptionSize = 50.0f;
constexpr ZukButtonSpec kQuit{"Pausegame_Button.png", nullptr, {384.0f, 412.0f},
                              ZukStretch(),           0,       MiniGameFrame::kQuitTag};
constexpr float kQuitCaptionSize = 60.0f;
constexpr ZukSpriteSpec kHighScoreBox{"GameOver_Score.png", {384.0f, 485.0f}, ZukStretch()};
constexpr ZukSpriteSpec kYourScoreBox{"GameOver_Score.png", {384.0f, 635.0f}, ZukStretch()};
// Where a score box's number sits, as divisors of the box's size.
constexpr petal::Vec2 kScoreValueDivisors{2.0f, 2.5f};
constexpr float kPanelPopScale = 0.8f;
constexpr float kPanelPopSeconds = 0.5f;

// The game-over captions.
constexpr petal::Vec2 kHighScoreCaptionAt{384.0f, 560.0f};
constexpr petal::Vec2 kYourScoreCaptionAt{384.0f, 715.0f};
constexpr float kGameOverCaptionSize = 50.0f;

// The help picture, on a full-screen background; the picture sits this far above its centre.
constexpr ZukButtonSpec kHelpBackground{"Pausegame_Bg.png", nullptr, {384.0f, 512.0f}, {}, 50};
constexpr float kHelpPictureRaise = 44.0f;

constexpr const char* kButtonSound = "Button_Sound_5.ogg";
constexpr const char* kPanelSound = "pop up_2.ogg";
constexpr float kClockSeconds = 1.0f;

// The plus part does not grow with the window. With times 1 and plus 0.2, a window scale of 1
// gives 1.2 and a scale of 2 gives 2.2.
void applyScale(petal::Node* node, const MiniGameScale& scale, const ZukWindow& w) {
    node->setScaleX(scale.times.x * w.sx + scale.plus.x);
    node->setScaleY(scale.times.y * w.sy + scale.plus.y);
}

// The label comes back black and without a parent; the caller places it and adds it to a node.
petal::LabelTTF* caption(const char* key, float size) {
    petal::LabelTTF* label =
        petal::LabelTTF::create(ZukMultiLanguageString(key), kCaptionFont, size);
    label->setColor(petal::Color3B::black());
    return label;
}

// A caption centred on `item`.
void addCaption(petal::MenuItemImage* item, const char* key, float size) {
    petal::LabelTTF* label = caption(key, size);
    const petal::Size box = item->contentSize();
    // The position is in the item's own unscaled coordinates, so the caption follows when the
    // button moves or pops.
    label->setPosition({box.width / 2.0f, box.height / 2.0f});
    item->addChild(label);
}

// The "0" stands until Open_Game_Complete writes the real numbers. A box of 200 by 100 puts the
// label at (100, 40).
petal::LabelBMFont* addScoreValue(petal::Sprite* box) {
    petal::LabelBMFont* label = petal::LabelBMFont::create("0", kDisplayFont);
    const petal::Size size = box->contentSize();
    label->setPosition({size.width / kScoreValueDivisors.x, size.height / kScoreValueDivisors.y});
    box->addChild(label);
    return label;
}

}  // namespace

MiniGameFrame::~MiniGameFrame() = default;

// A game calls this from its init. The scale is set on the whole layer, so it shrinks or enlarges
// the display and panels along with the game.
void MiniGameFrame::finishFrame() {
    setScale(rules_.layerScale);
    Create_Gameover_PauseScreen();
    sendScreenName(rules_.screenName);
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
}

// ---- Building ----------------------------------------------------------------------------------

void MiniGameFrame::Create_Gameover_PauseScreen() {
    // Just the frame's own values are reset here. A shared slot keeps what it holds, so a score or
    // time can carry over from one screen to the next until resetShared clears it.
    if (rules_.scoreSlot == nullptr) {
        score_ = 0;
    }
    if (rules_.secondsSlot == nullptr) {
        seconds_ = kMiniGameSeconds;
    }
    // All the parts must exist before the help check below, because Hint_Method uses the help menu
    // and may switch the still picture.
    buildDisplay();
    buildPausePanel();
    buildHelp();
    // True means the help is still due, and the game lies still beneath it until the tap. False
    // runs the tap's handler straight away; it ignores its sender, so null will do.
    if (petal::SettingsStore::shared().getBool(rules_.helpKey)) {
        drawStillThrough(helpMenu_);
    } else {
        Hint_Method(nullptr);
    }
}

void MiniGameFrame::buildDisplay() {
    const ZukWindow& w = window();
    const float raise = rules_.displayRaise;
    // The layout is taken by value, so the constants stay as they are. With a raise of 50 and a
    // pause button x of 700, the button moves from (650, 970) to (700, 1020).
    const auto raised = [raise](ZukSpriteSpec layout, float x) {
        layout.position = {x, layout.position.y + raise};
        return layout;
    };
    placeSprite(raised(kScorePlate, kScorePlate.position.x));
    pauseButton_ = placeSprite(raised(kPauseButton, rules_.pauseButtonX));
    placeSprite(raised(kClockPanel, rules_.clockPanelX));

    // When false, the labels show fixed texts until the first tick or score change. When true,
    // they show the current values, which matters if a shared slot already holds some.
    const bool values = rules_.showsValuesAtStart;
    clockLabel_ = petal::LabelBMFont::create(
        values ? ZukNumberedFile("%d", remainingSeconds()) : "60", kDisplayFont, kDisplayLineWidth);
    clockLabel_->setPosition({rules_.clockLabelX, kClockLabelAt.y + raise});
    clockLabel_->setScaleX(kClockLabelScale * w.sx);
    clockLabel_->setScaleY(kClockLabelScale * w.sy);
    addChild(clockLabel_, kFrameZ);

    placeSprite(raised(kScoreFrame, kScoreFrame.position.x));

    petal::LabelTTF* scoreCaption = caption("Score", kScoreCaptionSize);
    scoreCaption->setColor(petal::Color3B::white());
    scoreCaption->setPosition({kScoreCaptionAt.x, kScoreCaptionAt.y + raise});
    scoreCaption->setScaleX(w.sx);
    scoreCaption->setScaleY(w.sy);
    addChild(scoreCaption, kFrameZ);

    scoreLabel_ = petal::LabelBMFont::create(values ? ZukNumberedFile("%d", score()) : "00",
                                             kDisplayFont, kDisplayLineWidth);
    scoreLabel_->setPosition({kScoreLabelAt.x, kScoreLabelAt.y + raise});
    scoreLabel_->setScaleX(kScoreLabelScale * w.sx);
    scoreLabel_->setScaleY(kScoreLabelScale * w.sy);
    addChild(scoreLabel_, kFrameZ);
}

void MiniGameFrame::buildPausePanel() {
    const ZukWindow& w = window();
    pauseLayer_ = petal::Layer::create();
    addChild(pauseLayer_, kFrameZ);

    // The panel's buttons share one handler, which tells them apart by the tags in their layouts.
    const auto button = [this, &w](const ZukButtonSpec& layout) {
        return ZukPlaceButton(pauseLayer_, layout,
                              petal::menuHandler(this, &MiniGameFrame::PauseGameMethods), w);
    };
    const ZukPlacedButton background = button(kPauseBackground);
    applyScale(background.item, rules_.pauseBackground, w);
    pauseBackground_ = background.menu;
    box_ = ZukPlaceSprite(pauseLayer_, kBox, w);

    const ZukPlacedButton close = button(kClose);
    closeItem_ = close.item;
    closeMenu_ = close.menu;
    const ZukPlacedButton restart = button(kRestart);
    restartItem_ = restart.item;
    restartMenu_ = restart.menu;
    addCaption(restartItem_, "Restart", kRestartCaptionSize);
    const ZukPlacedButton quit = button(kQuit);
    quitItem_ = quit.item;
    quitMenu_ = quit.menu;
    addCaption(quitItem_, "Quit", kQuitCaptionSize);

    highScoreBox_ = ZukPlaceSprite(pauseLayer_, kHighScoreBox, w);
    // The score boxes are built hidden with the panel and appear at game over.
    highScoreBox_->setVisible(false);
    highScoreLabel_ = addScoreValue(highScoreBox_);
    yourScoreBox_ = ZukPlaceSprite(pauseLayer_, kYourScoreBox, w);
    yourScoreBox_->setVisible(false);
    yourScoreLabel_ = addScoreValue(yourScoreBox_);

    // The panel's visibility doubles as the flag for an open panel: pauseIfHit refuses to pause
    // while it is set.
    pauseLayer_->setVisible(false);
    pauseLayer_->setTouchEnabled(false);
}

void MiniGameFrame::buildHelp() {
    const ZukPlacedButton help = placeButton(kHelpBackground, &MiniGameFrame::Hint_Method);
    helpMenu_ = help.menu;
    applyScale(help.item, rules_.helpBackground, window());
    petal::Sprite* picture = petal::Sprite::createWithFile(rules_.helpPicture);
    const petal::Size size = help.item->contentSize();
    // In the button's own coordinates: an item of 768 by 1024 puts the picture at (384, 556).
    picture->setPosition({size.width / 2.0f, size.height / 2.0f + kHelpPictureRaise});
    help.item->addChild(picture);
}

// ---- Help, countdown and clock -----------------------------------------------------------------

void MiniGameFrame::Hint_Method(petal::Ref* /*sender*/) {
    // With a countdown, the clock waits for startGame and the game stays a still picture up to the
    // countdown's background. Without one, the clock and frame step start at the end of this
    // method, and startPlay is not called.
    if (rules_.countdown) {
        countdown_ = StartMini::create();
        addChild(countdown_, StartMini::kZ);
        drawStillThrough(countdown_->background());
        scheduleOnce(&MiniGameFrame::startGame, StartMini::kSecondsToPlay);
    }
    ZukSound::playEffect(kButtonSound);
    petal::SettingsStore& store = petal::SettingsStore::shared();
    // Saved as seen, so a restart goes straight on without the help; leave() sets it again for the
    // next visit.
    store.setBool(rules_.helpKey, false);
    store.flush();
    // Disabled as well as hidden, so that another tap cannot set off a second start.
    helpMenu_->setEnabled(false);
    helpMenu_->setVisible(false);
    if (!rules_.countdown) {
        drawStillThrough(nullptr);
        playing_ = true;
        schedule(&MiniGameFrame::TimerMethod, kClockSeconds);
        scheduleUpdate();
    }
}

void MiniGameFrame::startGame(float /*dt*/) {
    if (countdown_ != nullptr) {
        // The countdown is moved out of sight and remains a child of this layer.
        countdown_->setPosition(rules_.countdownParking);
    }
    // The still picture has to go before play begins, or the moving game would stay hidden behind
    // it.
    drawStillThrough(nullptr);
    playing_ = true;
    schedule(&MiniGameFrame::TimerMethod, kClockSeconds);
    scheduleUpdate();
    // The game's own hook comes last and finds the clock and the frame step already scheduled.
    startPlay();
}

void MiniGameFrame::TimerMethod(float /*dt*/) {
    // A reference into the slot, so the decrement and the reset below change the stored time
    // itself, shared or not.
    int& seconds = secondsSlot();
    --seconds;
    clockLabel_->setString(ZukNumberedFile("%d", seconds));
    still_.markChanged();
    // The label is written before this check, so the last tick shows 0, even where the slot is
    // then set back to kMiniGameSeconds.
    if (seconds > 0) {
        return;
    }
    switch (rules_.clockEnd) {
        case MiniGameClockEnd::FreezeAllHideEnemies:
        case MiniGameClockEnd::FreezeAll:
            // These endings halt the direct children too and drop the layer's timers for good. The
            // ResetSecondsFreezeLayer case merely pauses the layer, so actions running on its
            // children go on.
            freeze(true);
            unscheduleAllTimers();
            if (rules_.clockEnd == MiniGameClockEnd::FreezeAllHideEnemies) {
                hideEnemies();
            }
            break;
        case MiniGameClockEnd::ResetSecondsFreezeLayer:
            seconds = kMiniGameSeconds;
            freeze(false);
            break;
    }
    Open_Game_Complete();
}

// Goes to the shared slot if the rules name one, otherwise to the frame's own score. The label
// must already exist, so this cannot be called before finishFrame.
void MiniGameFrame::setScore(int score) {
    (rules_.scoreSlot ? *rules_.scoreSlot : score_) = score;
    scoreLabel_->setString(ZukNumberedFile("%d", score));
    still_.markChanged();
}

// There is no upper limit: 4 seconds added at 58 show as 62. Like setScore, it needs the display
// to be built.
void MiniGameFrame::addSeconds(int seconds) {
    int& slot = secondsSlot();
    slot += seconds;
    clockLabel_->setString(ZukNumberedFile("%d", slot));
    still_.markChanged();
}

// ---- Freezing ----------------------------------------------------------------------------------

void MiniGameFrame::freeze(bool children) {
    // Reaches this layer and, if asked, its direct children, but not what lies deeper. The pause
    // panel's box and buttons are deeper, which lets their pop animation run in a frozen game.
    pauseTimersAndActions();
    if (children) {
        for (petal::Node* child : this->children()) {
            child->pauseTimersAndActions();
        }
    }
}

// Must be given the same argument as the freeze it undoes, or children stay halted. It resumes all
// direct children, including one that was paused separately.
void MiniGameFrame::thaw(bool children) {
    resumeTimersAndActions();
    if (children) {
        for (petal::Node* child : this->children()) {
            child->resumeTimersAndActions();
        }
    }
}

// ---- Still picture -----------------------------------------------------------------------------

void MiniGameFrame::drawStillThrough(const petal::Node* last) {
    // Nodes up to and including this one come from the kept picture and later ones are drawn live;
    // null returns to normal drawing.
    stillThrough_ = last;
    if (last == nullptr) {
        still_.release();
    } else {
        // The picture may date from an earlier state or end at another node, so it has to be made
        // afresh.
        still_.markChanged();
    }
}

void MiniGameFrame::visit(petal::Renderer& renderer, const petal::Affine& parentToWorld) {
    if (stillThrough_ == nullptr) {
        ZukLayer::visit(renderer, parentToWorld);
        return;
    }
    still_.visit(renderer, *this, parentToWorld, stillThrough_);
}

// ---- Touches -----------------------------------------------------------------------------------

void MiniGameFrame::touchesBegan(const petal::TouchSet& touches) {
    recordTouch(touches);
    if (touches.empty()) {
        return;
    }
    // The game sees the touch before the pause check, so a touch on the pause button reaches it
    // too. A game that acts on touches must leave that button out itself, as Bubblel_Shooter does.
    touchBeganInPlay(touchPoint());
    // Either the start or the end of a touch can pause, never both, so one tap is checked once.
    if (!rules_.pausesOnTouchEnd) {
        pauseIfHit(touchPoint());
    }
}

void MiniGameFrame::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    if (!touches.empty() && rules_.pausesOnTouchEnd) {
        pauseIfHit(touchPoint());
    }
}

// Before play the countdown lies over the panel and takes its taps (and closing the panel would
// start the clock early): the pause waits for play.
void MiniGameFrame::pauseIfHit(petal::Vec2 point) {
    if (gameOver_ || pauseLayer_->isVisible() ||
        !pauseButton_->boundingBox().containsPoint(point)) {
        return;
    }
    if (!playing_) {
        petal::logDebug(kTag, "pause refused: play has not begun");
        return;
    }
    ZukSound::playEffect(kButtonSound);
    // Frozen before the panel opens, so the still picture taken for it shows a halted game.
    if (rules_.pauseFreezes) {
        freeze(true);
    }
    Open_Pause_Screen();
}

// ---- Pictures ahead
// ------------------------------------------------------------------------------

void MiniGameFrame::prepareFrameAhead() {
    // The lower score box uses the same picture as the high score box, and the panel's background
    // is the help's, which prefetchPictures queues; neither needs an entry here.
    ZukPicturesAhead({kScorePlate.file, kPauseButton.file, kClockPanel.file, kScoreFrame.file,
                      kBox.file, kClose.normal, kRestart.normal, kQuit.normal, kHighScoreBox.file});
    ZukBitmapFontAhead(kDisplayFont);
    ZukLabelAhead(ZukMultiLanguageString("Score"), kCaptionFont, kScoreCaptionSize);
    ZukLabelAhead(ZukMultiLanguageString("Restart"), kCaptionFont, kRestartCaptionSize);
    ZukLabelAhead(ZukMultiLanguageString("Quit"), kCaptionFont, kQuitCaptionSize);
    ZukFramePictureAhead();  // the still picture of the game under its help picture
}

void MiniGameFrame::prefetchPictures(const MiniGameRules& rules) {
    ZukPicturesAhead({rules.background, rules.helpPicture, kHelpBackground.normal});
}

// ---- Pause panel -------------------------------------------------------------------------------

void MiniGameFrame::Open_Pause_Screen() {
    // Only a frozen game may be replaced by a picture. Where the rules let it run on, it must
    // still be seen moving behind the panel.
    if (rules_.pauseFreezes) {
        drawStillThrough(pauseBackground_);
    }
    pauseLayer_->setVisible(true);
    pauseLayer_->setTouchEnabled(true);
    const ZukWindow& w = window();
    for (petal::Node* node :
         {static_cast<petal::Node*>(box_), static_cast<petal::Node*>(closeItem_),
          static_cast<petal::Node*>(restartItem_), static_cast<petal::Node*>(quitItem_)}) {
        // The scale is set back on each opening because the last animation left it at full size.
        // At a window scale of 1 the parts bounce from 0.8 to 1 within half a second.
        node->setScaleX(kPanelPopScale * w.sx);
        node->setScaleY(kPanelPopScale * w.sy);
        node->runAction(petal::EasedAction::createBounceOut(
            petal::ScaleTo::createXY(kPanelPopSeconds, w.sx, w.sy)));
    }
    if (rules_.pauseStopsClock) {
        // Closing schedules the clock anew, so the part of a second already waited is not counted.
        unschedule(&MiniGameFrame::TimerMethod);
    }
    ZukSound::playEffect(kPanelSound);
}

void MiniGameFrame::Close_Pause_Screen() {
    drawStillThrough(nullptr);
    pauseLayer_->setVisible(false);
    pauseLayer_->setTouchEnabled(false);
    // Undoes the freeze made in pauseIfHit, with the same argument.
    if (rules_.pauseFreezes) {
        thaw(true);
    }
    if (rules_.pauseStopsClock) {
        schedule(&MiniGameFrame::TimerMethod, kClockSeconds);
    }
}

void MiniGameFrame::PauseGameMethods(petal::Ref* sender) {
    // A new panel button needs a tag in its layout and a row here.
    static constexpr ZukTagAction<MiniGameFrame> kActions[] = {
        {kCloseTag, kCloseTag, &MiniGameFrame::closePanel},
        {kRestartTag, kRestartTag, &MiniGameFrame::restart},
        {kQuitTag, kQuitTag, &MiniGameFrame::quit},
    };
    ZukDispatchByTag(this, sender, kActions);
}

void MiniGameFrame::closePanel(int /*tag*/) {
    ZukSound::playEffect(kButtonSound);
    Close_Pause_Screen();
}

void MiniGameFrame::restart(int /*tag*/) {
    ZukSound::playEffect(kButtonSound);
    // The slots are cleared before freshScene() builds the next game, whose display may read them
    // at once. Replacing the scene keeps the one below in place, so leaving the new game still
    // returns there.
    resetShared();
    petal::Director::shared().replaceScene(
        petal::TransitionFade::create(kRestartFadeSeconds, freshScene()));
}

void MiniGameFrame::quit(int /*tag*/) {
    demoClass::ShowFullScreenAd();
    ZukSound::playEffect(kButtonSound);
    leave();
}

// Does the same as Quit except for the button sound, and also works before play has begun.
void MiniGameFrame::keyBackClicked() {
    demoClass::ShowFullScreenAd();
    leave();
}

void MiniGameFrame::resetShared() const {
    if (rules_.scoreSlot != nullptr) {
        *rules_.scoreSlot = 0;
    }
    if (rules_.secondsSlot != nullptr) {
        *rules_.secondsSlot = kMiniGameSeconds;
    }
}

void MiniGameFrame::leave() {
    // Without this rule the shared score and time survive the exit.
    if (rules_.leavingResetsShared) {
        resetShared();
    }
    petal::SettingsStore& store = petal::SettingsStore::shared();
    store.setBool(rules_.helpKey, true);
    store.flush();
    petal::Director::shared().popScene();
}

// ---- Game over ---------------------------------------------------------------------------------

void MiniGameFrame::Open_Game_Complete() {
    // The panel and score captions belong over the live final state, so a kept picture is dropped
    // first.
    drawStillThrough(nullptr);
    if (rules_.gameOverFreezesAll) {
        freeze(true);
    }
    // From here on pauseIfHit refuses to pause, whatever the panel shows.
    gameOver_ = true;
    pauseLayer_->setVisible(true);
    pauseLayer_->setTouchEnabled(true);

    petal::SettingsStore& store = petal::SettingsStore::shared();
    int best = store.getInt(rules_.highScoreKey);
    // Saved only when beaten. With a best of 12, a score of 15 is stored and shown in both boxes,
    // while a score of 12 writes nothing.
    if (best < score()) {
        best = score();
        store.setInt(rules_.highScoreKey, best);
        store.flush();
    }
    highScoreLabel_->setString(ZukNumberedFile("%d", best));
    yourScoreLabel_->setString(ZukNumberedFile("%d", score()));
    highScoreBox_->setVisible(true);
    yourScoreBox_->setVisible(true);

    // A finished game can be neither resumed nor restarted from the panel, which leaves Quit.
    for (petal::Menu* menu : {closeMenu_, restartMenu_}) {
        menu->setVisible(false);
        menu->setEnabled(false);
    }
    quitMenu_->setPosition({quitMenu_->position().x, kGameOverQuitY});

    const ZukWindow& w = window();
    // The captions are created on each call, so a second call in the same game would lay another
    // pair over the first.
    for (const auto& [key, at] : {std::pair{"High Score", kHighScoreCaptionAt},
                                  std::pair{"your score", kYourScoreCaptionAt}}) {
        petal::LabelTTF* label = caption(key, kGameOverCaptionSize);
        label->setPosition(at);
        label->setScaleX(w.sx);
        label->setScaleY(w.sy);
        pauseLayer_->addChild(label);
    }
    ZukSound::playEffect(kPanelSound);
}
