/*
 * Settles the language column first, then reads that column from the array stored under the key.
 * The column lives in the global LanguageID, where a stored choice overwrites the device's column
 * before the lookup.
 */
#include "shell/ZulMultiLanguageString.h"

#include "kestrel/Dictionary.h"
#include "kestrel/Log.h"
#include "kestrel/UserDefaults.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/LanguageCodes.h"

using namespace kestrel;

namespace {

const Value* textAt(const Value& translations, int column) {
    // A negative column would turn into a huge index in the cast below.
    if (column < 0) return nullptr;
    const Value& text = translations.get(static_cast<std::size_t>(column));
    return text.isString() ? &text : nullptr;
}

}  // namespace

std::string ZulMultiLanguageString(const std::string& key) {
    LanguageID = GameApp::getCurrentLanguageID();
    UserDefaults& defaults = UserDefaults::shared();
    if (defaults.getBool("IsLocalAppLanguage", false)) {
        LanguageID = defaults.getInt("MyMultiLanguageID", 0);
        KLOG("value of Language id in zulmultilanguage string is=%d", LanguageID);
        // The setting holds the player's choice number, not a column, so it is converted before it
        // can index the array.
        LanguageID = LanguageCodes::columnForChoice(LanguageID);
        KLOG("value of Language id in zulmultilanguage string is after condition=%d", LanguageID);
    }

    Dictionary* table = Dictionary::createFromFile("MultiLanguage.plist");
    const Value& translations = table->get(key);
    if (const Value* text = textAt(translations, LanguageID)) return text->asString();
    // LanguageID keeps the column that had no text, and the log line names it.
    if (const Value* english = textAt(translations, LanguageCodes::kEnglishColumn)) {
        KLOG("MultiLanguage.plist has no text for \"%s\" in column %d; English is shown",
             key.c_str(), LanguageID);
        return english->asString();
    }
    KLOG("MultiLanguage.plist has no text for \"%s\"; the key is shown", key.c_str());
    return key;
}
