// ZukMultiLanguageString.h - a phrase of the translation table in the current language.
//
// The table is the asset "MultiLanguage.plist": a dictionary whose keys are the English phrases
// and whose values are arrays of strings indexed by LanguageID (0..10, entry 10 English). The
// file is read again on every call (screens look up a few phrases while they are built, never per
// frame). Two Debug lines under "ZukMultiLanguageString" show the text ("String %s") and the
// position read ("LanguageID %d"); LanguageID 11 is read as 10.
//
// Faults never crash or give garbage: for a missing table, a missing key, an entry that is not an
// array, an array too short for LanguageID, or a LanguageID outside 0..11 (the launch may hold the
// platform's own language number), the English entry is returned, else the key itself; each
// distinct fault is logged once as a Warning.
#pragma once

#include <string>

/// The text of `key` in language LanguageID. The text is owned by the engine's autorelease pool:
/// valid until the end of the frame, so copy it at once (into a label or a formatted string).
const char* ZukMultiLanguageString(const std::string& key);

/// Asset name of the translation table.
inline constexpr const char* kMultiLanguageTableName = "MultiLanguage.plist";
/// Index of the English entry of every array, and the highest LanguageID.
inline constexpr int kEnglishLanguageID = 10;
