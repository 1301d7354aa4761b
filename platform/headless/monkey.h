// monkey.h - random play for finding crashes: taps, drags, waits, back keys and host calls.
//
// Each event is drawn from a PCG32 source seeded with the runner's seed, so the same seed and
// count play the same game. Per thousand events, about: 480 taps anywhere in the design area,
// 220 drags (2..8 moves), 250 waits (mostly 1..6 frames, sometimes 0.5..2 s so that screens
// that wait before taking touches get their turn), 25 back keys, 15 host callbacks (banner
// room 0..120, advertisement available / shown, share done) and 10 trips to the background.
// When the game hands the back key to the host on the splash or home screen, the app finishes;
// the monkey then launches it again, as a player would, and goes on.
#pragma once

#include <cstdint>
#include <string>

#include "petal/random_source.h"

namespace runner {

class GameSession;

/// What a monkey run did.
struct MonkeyReport {
    long events = 0;
    long taps = 0;
    long drags = 0;
    long waits = 0;
    long backs = 0;
    long hostCallbacks = 0;
    long backgroundTrips = 0;
    long relaunches = 0;
    long frames = 0;
};

class Monkey {
  public:
    explicit Monkey(uint64_t seed);

    /// Plays `events` events on `session`.
    MonkeyReport run(GameSession& session, long events);

  private:
    void tap(GameSession& session, MonkeyReport& report);
    void drag(GameSession& session, MonkeyReport& report);
    void wait(GameSession& session, MonkeyReport& report);
    void hostCallback(GameSession& session);
    void frames(GameSession& session, int count, MonkeyReport& report);
    float randomX();
    float randomY();

    petal::RandomSource random_;
};

/// Two lines: the counts, and the screens visited with how often ("HomeScreen 4, ...").
std::string formatMonkeySummary(const MonkeyReport& report, const GameSession& session);

}  // namespace runner
