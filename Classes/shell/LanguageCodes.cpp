#include "shell/LanguageCodes.h"

namespace {

// " hr", " lv" and " th" keep their leading blank: devices reporting those
// languages get English, as players of the earlier releases always did.
const char* const kCodes[LanguageCodes::kColumnCount] = {
    "ad", "af",  "ar",  "be", "bg", "bn", "bs", "ca", "cs", "da",   // 0..9
    "de", "el",  "em",  "en", "eo", "es", "et", "fa", "fi", "fr",   // 10..19
    "he", "hi",  " hr", "hu", "id", "it", "ja", "ka", "kn", "ko",   // 20..29
    "lt", " lv", "mk",  "mr", "nl", "no", "pa", "pl", "pt", "px",   // 30..39
    "ro", "ru",  "sk",  "sl", "sq", "sr", "sv", "ta", "te", " th",  // 40..49
    "tr", "uk",  "ur",  "vi", "zh",                                 // 50..54
};

// Choice number -> column: zh, fr, de, es, ru, ko, ja, nl, ar, hi, en.
const int kChoiceColumns[LanguageCodes::kChoiceCount] = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};

}  // namespace

std::string LanguageCodes::codeAt(int column) {
    if (column < 0 || column >= kColumnCount) return std::string();
    return kCodes[column];
}

int LanguageCodes::columnForCode(const std::string& code) {
    for (int column = 0; column < kColumnCount; ++column)
        if (code == kCodes[column]) return column;
    return kEnglishColumn;
}

int LanguageCodes::columnForChoice(int choice) {
    if (choice < 0 || choice > 9) return kEnglishColumn;
    return kChoiceColumns[choice];
}

int LanguageCodes::choiceForColumn(int column) {
    for (int choice = 0; choice <= 9; ++choice)
        if (kChoiceColumns[choice] == column) return choice;
    return kEnglishChoice;
}
