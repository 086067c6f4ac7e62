/*
 * Pins the tables that link language codes, their columns and the choice numbers a player's
 * setting is stored as. Codes and choices both lead to a column, and a column leads back to its
 * code or choice. English is the common fallback: column 13 for an unknown code or choice, and
 * choice 10 for a column that cannot be chosen.
 */
#include <gtest/gtest.h>

#include "shell/LanguageCodes.h"

namespace {

struct CodeCase {
    const char* code;
    int column;
};

TEST(LanguageCodes, DeviceCodesGiveTheirColumn) {
    const CodeCase cases[] = {
        {"de", 10},
        {"en", 13},
        {"zh", 54},
        {"pt", 38},
        {"ad", 0},
        {"fr", 19},
        {"ru", 41},
        {"ko", 29},
        {"ja", 26},
        {"nl", 34},
        {"ar", 2},
        {"hi", 21},
        {"es", 15},
        {"tr", 50},
        {"vi", 53},
        {"px", 39},
        {"em", 12},
        {"sv", 46},
        // The three codes with a leading blank match nothing a device reports.
        {"hr", 13},
        {"lv", 13},
        {"th", 13},
        {" hr", 22},
        {" lv", 31},
        {" th", 49},
        // Whole-string, case-sensitive comparison; no match is English.
        {"", 13},
        {"DE", 13},
        {"de-DE", 13},
        {"d", 13},
        {"xx", 13},
    };
    // The quotes in the failure message make a leading blank in a code visible.
    for (const CodeCase& c : cases)
        EXPECT_EQ(LanguageCodes::columnForCode(c.code), c.column) << '"' << c.code << '"';
}

TEST(LanguageCodes, EveryColumnHasADistinctCode) {
    // A round trip from column to code and back. If two columns shared a code, columnForCode could
    // return only one of them and the other would fail here.
    for (int column = 0; column < LanguageCodes::kColumnCount; ++column) {
        const std::string code = LanguageCodes::codeAt(column);
        ASSERT_FALSE(code.empty()) << column;
        EXPECT_EQ(LanguageCodes::columnForCode(code), column) << code;
    }
    EXPECT_EQ(LanguageCodes::codeAt(-1), "");
    EXPECT_EQ(LanguageCodes::codeAt(55), "");
}

TEST(LanguageCodes, ChoicesAndColumnsMapBothWays) {
    struct ChoiceCase {
        int choice;
        int column;
        const char* code;
    };
    const ChoiceCase choices[] = {
        {0, 54, "zh"}, {1, 19, "fr"}, {2, 10, "de"}, {3, 15, "es"}, {4, 41, "ru"},  {5, 29, "ko"},
        {6, 26, "ja"}, {7, 34, "nl"}, {8, 2, "ar"},  {9, 21, "hi"}, {10, 13, "en"},
    };
    // The row for choice 10 survives the trip both ways although 10 is also the fallback: it gives
    // column 13, and 13 gives 10 again.
    for (const ChoiceCase& c : choices) {
        EXPECT_EQ(LanguageCodes::columnForChoice(c.choice), c.column) << c.choice;
        EXPECT_EQ(LanguageCodes::choiceForColumn(c.column), c.choice) << c.column;
        EXPECT_EQ(LanguageCodes::codeAt(c.column), c.code);
    }
    // A stored choice outside 0..9 is English.
    for (int choice : {10, 11, -1, 55, 1000})
        EXPECT_EQ(LanguageCodes::columnForChoice(choice), 13) << choice;
    // A column that is not one of the ten other choosable ones reports choice 10.
    for (int column : {13, 22, 0, 38, 53, -1, 55})
        EXPECT_EQ(LanguageCodes::choiceForColumn(column), 10) << column;
}

}  // namespace
