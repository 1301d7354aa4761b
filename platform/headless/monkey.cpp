/*
 * Turns a stream of random numbers into play: each round of the loop in run() draws one event,
 * queues its touches, key or host call on the session, and runs frames so that the game reacts
 * before the next draw. The helpers share one random source and one report, so the order of the
 * draws is part of the result: an added, removed or swapped draw changes everything that follows
 * for a given seed. The report is then turned into text together with the session's own clock and
 * screen counts.
 */
#include "headless/monkey.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "common/game_session.h"
#include "headless/design_touch.h"
#include "petal/director.h"

namespace runner {
namespace {

// Mixes the runner's seed so the monkey's choices differ from the game's own draws.
constexpr uint64_t kSeedMix = 0x6d6f6e6b6579ull;

}  // namespace

Monkey::Monkey(uint64_t seed) : random_(seed ^ kSeedMix) {}

float Monkey::randomX() {
    return random_.nextFloat() * GameApplication::kDesignWidth;
}

float Monkey::randomY() {
    return random_.nextFloat() * GameApplication::kDesignHeight;
}

// The frames asked for by the events all pass through here, which keeps the report's frame count
// in step with what was run.
void Monkey::frames(GameSession& session, int count, MonkeyReport& report) {
    session.runFrames(count);
    report.frames += count;
}

void Monkey::tap(GameSession& session, MonkeyReport& report) {
    // Braces evaluate left to right, so x is drawn before y; plain function arguments would leave
    // that order open and could break repeatability.
    const petal::Vec2 point{randomX(), randomY()};
    queueDesignTouch(session, petal::TouchPhase::Began, point);
    frames(session, 1, report);
    queueDesignTouch(session, petal::TouchPhase::Ended, point);
    frames(session, 1, report);
    ++report.taps;
}

void Monkey::drag(GameSession& session, MonkeyReport& report) {
    const petal::Vec2 from{randomX(), randomY()};
    const petal::Vec2 to{randomX(), randomY()};
    const int steps = random_.nextInt(2, 8);
    queueDesignTouch(session, petal::TouchPhase::Began, from);
    frames(session, 1, report);
    for (int step = 1; step <= steps; ++step) {
        // Runs from 1/steps to exactly 1: with 4 steps the moves lie at 0.25, 0.5, 0.75 and 1, so
        // the last move is already at the point where the finger lifts.
        const float f = static_cast<float>(step) / static_cast<float>(steps);
        queueDesignTouch(session, petal::TouchPhase::Moved, from + (to - from) * f);
        frames(session, 1, report);
    }
    queueDesignTouch(session, petal::TouchPhase::Ended, to);
    frames(session, 1, report);
    ++report.drags;
}

void Monkey::wait(GameSession& session, MonkeyReport& report) {
    const bool longWait = random_.nextInt(0, 99) < 15;
    frames(session, longWait ? random_.nextInt(30, 120) : random_.nextInt(1, 6), report);
    ++report.waits;
}

// Only makes the call; run() adds the frame after it and counts it.
void Monkey::hostCallback(GameSession& session) {
    switch (random_.nextInt(0, 3)) {
        case 0:
            session.host().playCallback("ScaleMyView", {std::to_string(random_.nextInt(0, 120))});
            break;
        case 1:
            session.host().playCallback("isAdColonyAdAvailable");
            break;
        case 2:
            session.host().playCallback("AdColonyVideoShown");
            break;
        default:
            session.host().playCallback("saveShareCallback");
            break;
    }
}

MonkeyReport Monkey::run(GameSession& session, long events) {
    MonkeyReport report;
    for (long i = 0; i < events; ++i) {
        const int pick = random_.nextInt(0, 999);
        // The bounds are cumulative, so the share of an event is the distance to the bound before
        // it: 700 up to 950 gives waits 250 in 1000. Moving one bound changes two shares.
        if (pick < 480) {
            tap(session, report);
        } else if (pick < 700) {
            drag(session, report);
        } else if (pick < 950) {
            wait(session, report);
        } else if (pick < 975) {
            session.queueKeyBack();
            frames(session, 1, report);
            ++report.backs;
        } else if (pick < 990) {
            hostCallback(session);
            frames(session, 1, report);
            ++report.hostCallbacks;
        } else {
            session.enterBackground();
            frames(session, random_.nextInt(1, 3), report);
            session.enterForeground();
            frames(session, 1, report);
            ++report.backgroundTrips;
        }
        ++report.events;
        // Tested after each event, the last one included, so a finished app does not take further
        // events and the run ends on a launched one.
        if (session.host().finishRequested()) {
            session.relaunch();
            ++report.relaunches;
        }
    }
    return report;
}

std::string formatMonkeySummary(const MonkeyReport& report, const GameSession& session) {
    char counts[512];
    std::snprintf(counts, sizeof counts,
                  "monkey: %ld events in %ld frames (%.1f s of clock): %ld taps, %ld drags, "
                  "%ld waits, %ld back keys, %ld host callbacks, %ld background trips; "
                  "%ld relaunches\n",
                  report.events, report.frames, session.clockSeconds(), report.taps, report.drags,
                  report.waits, report.backs, report.hostCallbacks, report.backgroundTrips,
                  report.relaunches);
    std::string summary = counts;
    summary += "monkey: screens visited:";
    bool first = true;
    for (const auto& [name, count] : session.screenVisits()) {
        summary += first ? " " : ", ";
        summary += name + " " + std::to_string(count);
        first = false;
    }
    summary += "\n";
    return summary;
}

}  // namespace runner
