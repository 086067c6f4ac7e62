#pragma once

#include <string>

// The device language codes whose order defines the localisation columns, and
// the eleven languages a player can choose explicitly (choice numbers 0..10,
// the numbers the host understands).
class LanguageCodes {
  public:
    static constexpr int kColumnCount = 55;
    static constexpr int kEnglishColumn = 13;
    static constexpr int kChoiceCount = 11;
    static constexpr int kEnglishChoice = 10;

    // The code at a column, exactly as the table holds it (three codes carry
    // a leading blank); empty outside 0..54.
    static std::string codeAt(int column);
    // Whole-string match against the table; no match (an empty code too)
    // gives English.
    static int columnForCode(const std::string& code);
    // A stored choice outside 0..9 gives English.
    static int columnForChoice(int choice);
    // A column that is not one of the ten other choosable languages gives
    // the English choice.
    static int choiceForColumn(int column);
};
