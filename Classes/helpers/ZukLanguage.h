// ZukLanguage.h - which language the game speaks, and what the host is told of it.
//
// The player's stored choice wins ("IsLocalAppLanguage" true: "MyLanguageCode"); otherwise the
// device's two-letter language code decides by this table, anything else being English:
//     zh 0, fr 1, de 2, es 3, ru 4, ko 5, ja 6, nl 7, ar 8, hi 9, other 10
// The home screen resolves the language on every set-up; the language pop-up stores the choice.
#pragma once

#include <optional>
#include <string_view>

/// The game's language number for a device language code as petal::HostBridge::languageCode()
/// gives it (lower case, region dropped: "fr", "pt"); 10 for any other code, empty included.
int ZukLanguageIDForDeviceCode(std::string_view code);

/// The player's stored choice: "IsLocalAppLanguage" true with "MyLanguageCode" an int in 0..10.
/// A flag without a usable code (absent, stored as another type, out of range) is no choice, and
/// a Warning under "ZukLanguage" names what was found.
std::optional<int> ZukStoredLanguageChoice();

/// Stores the player's choice: both keys in one flush, so the file holds both or neither.
void ZukStoreLanguageChoice(int languageID);

/// Sets LanguageID from the stored choice or the device language (Debug line "LanguageID
/// IsLocalAppLanguage true|false %d" under "ZukLanguage") and tells the host
/// (demoClass::My_LanguageCodeIs).
void ZukResolveLanguageID();

/// The number the home screen passes to the host after its title pictures: LanguageID itself
/// for 0..9, 10 for every other value.
int ZukHostLanguageNumber(int languageID);
