/*
 * Checks the reset functions for the game's global variables by spoiling them, running one reset
 * and reading them back. A table pairs each single variable with a writer, a reader and its start
 * text, while the per-finger arrays are spoiled and rendered together as one string. The tests
 * differ in the reset they run: shared state alone, the whole game, or a new hand. The globals
 * outlive a test, so later tests in the same process see what one leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameReset.h"
#include "minigames/MiniGameState.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

// A variable, a way to spoil it and how to read it back as text against its start value.
struct Variable {
    const char* name;
    // Must store a value that differs from `start`: with an equal one the reset tests would pass
    // without any reset, and the new-hand test's inequality check would fail.
    std::function<void()> spoil;
    // Looks at the global when called, not when the table is built, so one table serves before and
    // after a reset.
    std::function<std::string()> read;
    std::string start;
};

std::vector<Variable> everyVariable() {
    // Values are compared as to_string text: a bool gives "0" or "1" and a float gets six
    // decimals, so ScalePixels starts as "100.000000" and its start value goes through this lambda
    // too. The readers copy the lambda because it is gone once the function returns.
    const auto text = [](auto value) { return std::to_string(value); };
    return {
        {"LanguageID", [] { LanguageID = 3; }, [=] { return text(LanguageID); }, "10"},
        {"is_Sound_on", [] { is_Sound_on = 0; }, [=] { return text(is_Sound_on); }, "1"},
        {"ScalePixels", [] { ScalePixels = 89.0f; }, [=] { return text(ScalePixels); },
         text(100.0f)},
        {"isIphone5", [] { isIphone5 = 1; }, [=] { return text(isIphone5); }, "0"},
        {"I5_Width", [] { I5_Width = 44; }, [=] { return text(I5_Width); }, "0"},
        {"I5_Height", [] { I5_Height = 44; }, [=] { return text(I5_Height); }, "0"},
        {"I5", [] { I5 = 88; }, [=] { return text(I5); }, "0"},
        {"checkwinsize", [] { checkwinsize = 1; }, [=] { return text(checkwinsize); }, "2"},
        {"isOpenMore", [] { isOpenMore = 1; }, [=] { return text(isOpenMore); }, "0"},
        {"isLangOpen", [] { isLangOpen = 1; }, [=] { return text(isLangOpen); }, "0"},
        {"Which_Phase", [] { Which_Phase = 2; }, [=] { return text(Which_Phase); }, "0"},
        {"Selected_BG", [] { Selected_BG = 4; }, [=] { return text(Selected_BG); }, "1"},
        {"Selected_Finger", [] { Selected_Finger = 3; }, [=] { return text(Selected_Finger); },
         "1"},
        {"Selected_Nail_Shape", [] { Selected_Nail_Shape = 12; },
         [=] { return text(Selected_Nail_Shape); }, "1"},
        {"selected_finger_for_paint", [] { selected_finger_for_paint = 5; },
         [=] { return text(selected_finger_for_paint); }, "1"},
        {"readymade_nail", [] { readymade_nail = true; }, [=] { return text(readymade_nail); },
         "0"},
    };
}

// Every slot 0..9 of every per-finger array, as one text: "ring painted pattern up" per slot.
std::string perFingerSlots() {
    std::string slots;
    for (int slot = 0; slot < kFingerSlots; ++slot) {
        // A spoiled slot reads "7189": ring 7, painted true as 1, pattern 8, up pattern 9.
        slots += std::to_string(selected_ring[slot]) + std::to_string(nail_painted[slot]) +
                 std::to_string(selected_pattern_for_finger[slot]) +
                 std::to_string(selected_up_pattern_for_finger[slot]) + " ";
    }
    return slots;
}

void spoilEveryFingerSlot() {
    for (int slot = 0; slot < kFingerSlots; ++slot) {
        selected_ring[slot] = 7;
        nail_painted[slot] = true;
        selected_pattern_for_finger[slot] = 8;
        selected_up_pattern_for_finger[slot] = 9;
    }
}

// Ten groups, each with the trailing space that perFingerSlots() writes; another value of
// kFingerSlots needs this text and the one in the new-hand test changed too.
constexpr const char* kUntouchedSlots = "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 ";

TEST(SharedStateTest, ResetPutsEveryVariableBackToItsStartValue) {
    for (const Variable& variable : everyVariable()) {
        variable.spoil();
    }
    spoilEveryFingerSlot();
    // The address of an int serves only as a non-null value here: the reset may overwrite these
    // two pointers but must not follow or delete them.
    miniGame = reinterpret_cast<MiniGame_LevelScreen*>(&LanguageID);
    multi = reinterpret_cast<LanguageSelection*>(&LanguageID);

    resetSharedState();

    for (const Variable& variable : everyVariable()) {
        EXPECT_EQ(variable.read(), variable.start) << variable.name;
    }
    EXPECT_EQ(perFingerSlots(), kUntouchedSlots);
    EXPECT_EQ(miniGame, nullptr);
    EXPECT_EQ(multi, nullptr);
}

TEST(SharedStateTest, GameResetAlsoPutsTheMiniGamesBack) {
    std::vector<Variable> variables = everyVariable();
    const auto text = [](int value) { return std::to_string(value); };
    variables.push_back({"Current_Level_Score", [] { Current_Level_Score = 40; },
                         [=] { return text(Current_Level_Score); }, "0"});
    variables.push_back(
        {"var_timer", [] { var_timer = 12; }, [=] { return text(var_timer); }, "60"});
    variables.push_back(
        {"var_score", [] { var_score = 30; }, [=] { return text(var_score); }, "0"});
    variables.push_back({"var_type", [] { var_type = 2; }, [=] { return text(var_type); }, "0"});
    for (const Variable& variable : variables) {
        variable.spoil();
    }
    spoilEveryFingerSlot();

    resetGameState();

    for (const Variable& variable : variables) {
        EXPECT_EQ(variable.read(), variable.start) << variable.name;
    }
    EXPECT_EQ(perFingerSlots(), kUntouchedSlots);
}

TEST(SharedStateTest, ANewHandClearsFingersOneToFiveOnly) {
    resetSharedState();
    for (const Variable& variable : everyVariable()) {
        variable.spoil();
    }
    spoilEveryFingerSlot();

    clearNailDesignForNewHand();

    // Slot 0 and slots 6..9 are never used and keep what they held; so do the choices of
    // background, hand, shape and the finger to paint, and every shared variable.
    EXPECT_EQ(perFingerSlots(), "7189 0000 0000 0000 0000 0000 7189 7189 7189 7189 ");
    for (const Variable& variable : everyVariable()) {
        if (std::string(variable.name) == "readymade_nail") {
            EXPECT_EQ(variable.read(), "0");
        } else {
            // Still spoiled: Selected_BG, for example, reads "4" and not "1".
            EXPECT_NE(variable.read(), variable.start) << variable.name;
        }
    }
    // The new-hand call leaves most globals spoiled, so they are put back for tests that run later
    // in this process.
    resetSharedState();
}

}  // namespace
