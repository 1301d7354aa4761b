// The nail design state's events in sequence: each sequence starts from the start values and is
// checked against the whole state it must leave (every finger, every flag), so an event that
// writes too much shows up as well as one that writes too little.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "state/NailDesignEvents.h"
#include "state/NailDesignState.h"
#include "support/log_capture.h"

namespace {

// The whole state, fingers 1..5.
struct Hand {
    // A default Hand is the expected start state: the four choices at 1 and every finger bare. The
    // expected values below therefore set only what their events change.
    int background = 1, hand = 1, shape = 1, paintFinger = 1;
    std::array<int, 5> rings{};
    std::array<bool, 5> painted{};
    std::array<int, 5> patterns{};
    std::array<int, 5> upPatterns{};
    bool readymade = false;

    // Compares every member, so a field added here is checked in all cases, provided current()
    // fills it too.
    bool operator==(const Hand&) const = default;
};

Hand current() {
    // Filled by position, so the order must follow Hand's declaration: the four members are all
    // int, and a swapped pair would still compile.
    Hand now{Selected_BG, Selected_Finger, Selected_Nail_Shape, selected_finger_for_paint};
    // The state arrays are indexed by finger number, Hand's arrays from 0: finger 4 lands at index
    // 3.
    for (int f = 1; f <= 5; ++f) {
        now.rings[f - 1] = selected_ring[f];
        now.painted[f - 1] = nail_painted[f];
        now.patterns[f - 1] = selected_pattern_for_finger[f];
        now.upPatterns[f - 1] = selected_up_pattern_for_finger[f];
    }
    now.readymade = readymade_nail;
    return now;
}

// Makes a mismatch readable, as GoogleTest has no printer for Hand and would show raw bytes.
// Finger 2 of the painted hand reads "f2 ring 0 painted pat 20/2", the pattern before the slash
// and the up pattern after it.
std::string describe(const Hand& h) {
    std::string text = "bg " + std::to_string(h.background) + " hand " + std::to_string(h.hand) +
                       " shape " + std::to_string(h.shape) + " paint " +
                       std::to_string(h.paintFinger) + (h.readymade ? " readymade" : "");
    for (int i = 0; i < 5; ++i) {
        text += " | f" + std::to_string(i + 1) + " ring " + std::to_string(h.rings[i]) +
                (h.painted[i] ? " painted" : "") + " pat " + std::to_string(h.patterns[i]) + "/" +
                std::to_string(h.upPatterns[i]);
    }
    return text;
}

// Two painted nails with patterns (fingers 2 and 4) and rings on fingers 1 and 3.
void paintTwoNailsWithRings() {
    putRingOnFinger(7, 1);
    putRingOnFinger(12, 3);
    for (const int finger : {2, 4}) {
        // Must come before the two pattern calls, which take no finger and act on the one chosen
        // here. The last pass leaves 4 as the paint finger.
        choosePaintFinger(finger);
        // The values differ by finger and by kind (20 and 2, then 40 and 4), so a pattern written
        // to the wrong finger or array shows up.
        choosePatternForPaintFinger(finger * 10);
        chooseUpPatternForPaintFinger(finger);
        markNailPainted(finger);
    }
}

class NailDesignEventsTest : public ::testing::Test {
  protected:
    // The state is global and outlives the fixture, so it is reset on both sides of a test.
    void SetUp() override { resetNailDesignState(); }
    void TearDown() override { resetNailDesignState(); }
    petal::test::LogCapture log_;
};

TEST_F(NailDesignEventsTest, EachSequenceLeavesExactlyItsState) {
    Hand painted;
    painted.paintFinger = 4;
    painted.rings = {7, 0, 12, 0, 0};
    painted.painted = {false, true, false, true, false};
    painted.patterns = {0, 20, 0, 40, 0};
    painted.upPatterns = {0, 2, 0, 4, 0};

    // Copied from the painted hand, so the rings and paint finger 4 are expected to survive the
    // art.
    Hand readymade = painted;
    readymade.painted = {};
    readymade.patterns = {};
    readymade.upPatterns = {};
    readymade.readymade = true;

    Hand plainShape6 = readymade;
    plainShape6.readymade = false;
    plainShape6.shape = 6;

    Hand choices;
    choices.background = 4;
    choices.hand = 3;

    Hand twoRings;
    twoRings.rings = {0, 9, 0, 0, 0};

    struct Case {
        const char* what;
        std::function<void()> events;
        Hand want;
    };
    const std::vector<Case> cases = {
        {"start values", [] {}, Hand{}},
        {"two painted nails and two rings", paintTwoNailsWithRings, painted},
        {"ready-made art clears the painting, keeps the rings",
         [] {
             paintTwoNailsWithRings();
             chooseReadymadeArt();
         },
         readymade},
        {"a nail shape after the art ends it, nails plain, rings kept",
         [] {
             paintTwoNailsWithRings();
             chooseReadymadeArt();
             chooseNailShape(6);
         },
         plainShape6},
        {"the reset pop-up's yes drops the art",
         [] {
             paintTwoNailsWithRings();
             chooseReadymadeArt();
             dropReadymadeArt();
         },
         [&] {
             // Called on the spot while the table is built, so capturing by reference is fine. The
             // painting that the art cleared is not expected back.
             Hand h = readymade;
             h.readymade = false;
             return h;
         }()},
        {"yes without an art changes nothing",
         [] {
             paintTwoNailsWithRings();
             dropReadymadeArt();
         },
         painted},
        {"background and hand only replace themselves",
         [] {
             // 4 and 3 differ from the start value 1 and from each other, so a swapped write
             // cannot pass.
             chooseBackground(4);
             chooseHand(3);
         },
         choices},
        {"ring 7 then ring 9 on finger 2 leaves 9",
         [] {
             putRingOnFinger(7, 2);
             putRingOnFinger(9, 2);
         },
         twoRings},
        {"remove-rings takes every ring, nothing else",
         [] {
             paintTwoNailsWithRings();
             removeAllRings();
         },
         [&] {
             Hand h = painted;
             h.rings = {};
             return h;
         }()},
        {"home clears fingers and art, keeps the choices",
         [] {
             chooseBackground(4);
             chooseHand(3);
             paintTwoNailsWithRings();
             chooseReadymadeArt();
             clearNailDesignForNewHand();
         },
         [&] {
             Hand h = choices;
             // The paint finger survives going home, although the rings, painting and art are
             // gone.
             h.paintFinger = 4;
             return h;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so each case needs its own reset.
        resetNailDesignState();
        c.events();
        EXPECT_EQ(current(), c.want) << describe(current()) << "\nwant " << describe(c.want);
    }
}

// A finger outside 1..5 never reaches the arrays (their slots 0 and 6..9 stay untouched).
TEST_F(NailDesignEventsTest, FingersOutsideTheHandAreIgnoredAndLogged) {
    // 0, 6 and 9 are valid slots but no fingers; 10, -1 and 1000 lie outside the arrays
    // altogether.
    for (const int finger : {0, 6, 9, 10, -1, 1000}) {
        SCOPED_TRACE(finger);
        putRingOnFinger(5, finger);
        choosePaintFinger(finger);
        markNailPainted(finger);
        EXPECT_EQ(current(), Hand{});
        // current() copies only slots 1 to 5, so a stray write to slot 0 or 6 to 9 would go unseen
        // without this loop.
        for (int slot = 0; slot < kFingerSlots; ++slot) {
            EXPECT_EQ(selected_ring[slot], 0);
            EXPECT_FALSE(nail_painted[slot]);
        }
    }
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "NailDesign", {"no finger 6"}));
}

}  // namespace
