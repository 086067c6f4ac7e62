#pragma once

#include <string>

// The text for key in the player's language, from "MultiLanguage.plist": the
// device's language, or the stored choice when one was made. Each call
// leaves the column it used in LanguageID.
//
// The result is the caller's own copy. A key the file lacks, or a translation
// array too short for the column, gives the English column instead, and
// failing that the key itself, with a log line.
std::string ZulMultiLanguageString(const std::string& key);
