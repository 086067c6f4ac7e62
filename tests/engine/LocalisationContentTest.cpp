// Checks the shipped localisation table on its own, with a tiny XML reader of
// its own, so that a broken table is caught even while the engine's
// property-list reader is broken or missing.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Length that each row of the table must have, so valid column indexes run from 0 to 54.
constexpr int kColumns = 55;
// Zero-based index of the column whose text must equal the key itself.
constexpr int kEnglishColumn = 13;

// A parent owns its children, so references into the tree are good only while the root lives. Text
// directly inside an element is joined into one string, including the blanks between its children.
struct Element {
    std::string name;
    std::string text;
    std::vector<std::unique_ptr<Element>> children;
};

// Just enough XML for a property list: the prolog, a doctype, comments,
// elements without attributes that matter, character data and the five
// named entities plus numeric ones. Anything else makes parse() fail.
class XmlScan {
  public:
    // Takes its own copy of the source, so the scan does not depend on the caller's string. One
    // scanner serves one parse(), as pos_ is not rewound.
    explicit XmlScan(std::string source) : src_(std::move(source)) {}

    // Expects exactly one root with only blanks, comments and the like around it. Null means
    // failure, and error() then tells why and where.
    std::unique_ptr<Element> parse() {
        skipMisc();
        auto root = element();
        if (!root) return nullptr;
        skipMisc();
        if (pos_ != src_.size()) return fail("junk after the root element");
        return root;
    }

    const std::string& error() const { return error_; }

  private:
    std::unique_ptr<Element> fail(const std::string& why) {
        // Only the first reason is kept. It comes from the innermost element, and callers further
        // out pass the null along.
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
        return nullptr;
    }

    // Near the end of the source compare() sees a shorter piece and simply reports a difference.
    // It would throw if pos_ were beyond the end, so steps that move pos_ must stop at the size at
    // the latest.
    bool startsWith(const char* s) const { return src_.compare(pos_, length(s), s) == 0; }

    // Leaves pos_ untouched when the end mark is missing, so the caller can still report the place
    // where the construct began.
    bool skipPast(const char* end) {
        std::size_t at = src_.find(end, pos_);
        if (at == std::string::npos) return false;
        pos_ = at + length(end);
        return true;
    }

    void skipBlanks() {
        while (pos_ < src_.size() && isBlank(src_[pos_])) ++pos_;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipMisc() {
        for (;;) {
            skipBlanks();
            if (startsWith("<?") || startsWith("<!DOCTYPE")) {
                // An unclosed prolog stops the skipping with pos_ still on its '<'. element() then
                // finds no '>' and reports an unterminated tag, so nothing is lost by returning
                // quietly.
                if (!skipPast(">")) return;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return;
            } else {
                return;
            }
        }
    }

    // Recursive descent: it reads one start tag, then gathers text and children until the matching
    // end tag, calling itself for each nested '<'. On success pos_ is just behind the element.
    std::unique_ptr<Element> element() {
        if (!startsWith("<")) return fail("expected an element");
        std::size_t close = src_.find('>', pos_);
        if (close == std::string::npos) return fail("unterminated tag");
        std::string tag = src_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        bool empty = !tag.empty() && tag.back() == '/';
        // Dropping the slash first lets the name be cut at a blank: "dict /" becomes "dict " and
        // then "dict". A tag without blanks is taken whole.
        if (empty) tag.pop_back();
        auto node = std::make_unique<Element>();
        node->name = tag.substr(0, tag.find_first_of(" \t\r\n"));
        // A leading '/' means an end tag where an element should start, for example at the very
        // beginning of the source.
        if (node->name.empty() || node->name[0] == '/') return fail("bad tag <" + tag + ">");
        if (empty) return node;
        for (;;) {
            // Tested before the branches below, since they read src_[pos_] and need a character to
            // be there.
            if (pos_ >= src_.size()) return fail("<" + node->name + "> is never closed");
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (startsWith("</")) {
                std::string end = "</" + node->name + ">";
                // The end tag must match to the letter, without blanks before '>'. This is what
                // catches a forgotten inner end tag, since the parent's end tag turns up in its
                // place.
                if (!startsWith(end.c_str())) return fail("mismatched end of <" + node->name + ">");
                pos_ += end.size();
                return node;
            } else if (startsWith("<")) {
                auto child = element();
                // The child has already recorded its error, so no second message is made.
                if (!child) return nullptr;
                node->children.push_back(std::move(child));
            } else if (src_[pos_] == '&') {
                if (!entity(node->text)) return fail("bad entity");
            } else if (src_[pos_] == '>') {
                return fail("raw '>' in text");
            } else {
                node->text += src_[pos_++];
            }
        }
    }

    // Called with pos_ on the '&'. It appends the decoded character as UTF-8 and moves behind the
    // ';', or returns false, which ends the parse.
    bool entity(std::string& out) {
        std::size_t semi = src_.find(';', pos_);
        // The distance limit stops a bare '&' from pairing with a ';' much later in the text. It
        // also leaves at most 7 hex or 8 decimal digits, too few to overflow cp below. The longest
        // code point in hex, "&#x10FFFF;", has a distance of 9 and fits.
        if (semi == std::string::npos || semi - pos_ > 10) return false;
        std::string name = src_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        static const std::map<std::string, std::string> named = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        auto it = named.find(name);
        if (it != named.end()) {
            out += it->second;
            return true;
        }
        if (name.size() < 2 || name[0] != '#') return false;
        bool hex = name[1] == 'x';
        std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        unsigned long cp = 0;
        for (char d : digits) {
            int v = d >= '0' && d <= '9'          ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
            // Without the leading 'x' the letters count as bad digits, so "&#4A;" is refused while
            // "&#x4A;" gives 74.
            if (v < 0) return false;
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
        }
        if (cp == 0 || cp > 0x10FFFF) return false;
        // The ranges pick the number of UTF-8 bytes, with six bits in each one after the first.
        // &#xE9; is 233: 233 >> 6 is 3, giving 0xC3, and the low six bits are 0x29, giving 0xA9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    static std::size_t length(const char* s) { return std::char_traits<char>::length(s); }

    std::string src_;
    // Index of the next unread byte. It only moves forward.
    std::size_t pos_ = 0;
    std::string error_;
};

// Walks from lead byte to lead byte. The top bits of a lead tell how many bytes must follow, and
// each of those has to look like 10xxxxxx. An empty string passes.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        std::size_t more;
        if (lead < 0x80) {
            more = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            // The length is tested first, so a character cut off at the end of the text fails
            // without reading beyond it.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += more + 1;
    }
    return true;
}

// The printf conversions of a text, so a translation cannot drop or reorder
// a "%d" the caller fills in.
std::vector<std::string> conversions(const std::string& s) {
    // In order of appearance, because printf arguments are matched by position. "%02d of 50%%"
    // gives just {"%02d"}.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        std::size_t j = i + 1;
        // Flags, width, precision and length modifiers are stepped over, and the next character is
        // taken as the conversion letter.
        while (j < s.size() && std::string("0123456789.-+ #lh").find(s[j]) != std::string::npos)
            ++j;
        if (j < s.size() && s[j] != '%') found.push_back(s.substr(i, j - i + 1));
        // Jumping to j steps over the second sign of "%%", which would otherwise start a
        // conversion of its own.
        i = j;
    }
    return found;
}

using Table = std::map<std::string, std::vector<std::string>>;

// Loads the table anew for each test and checks its shape on the way. A fatal failure in SetUp
// keeps the test body from running, so the tests can count on a well-formed table.
class LocalisationContent : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(TEST_CONTENT_DIR "MultiLanguage.plist", std::ios::binary);
        ASSERT_TRUE(in) << "no MultiLanguage.plist in " TEST_CONTENT_DIR;
        std::stringstream buffer;
        buffer << in.rdbuf();
        raw_ = buffer.str();
        XmlScan scan(raw_);
        auto root = scan.parse();
        ASSERT_TRUE(root) << "MultiLanguage.plist is not well formed: " << scan.error();
        ASSERT_EQ(root->name, "plist");
        ASSERT_EQ(root->children.size(), 1u);
        const Element& dict = *root->children[0];
        ASSERT_EQ(dict.name, "dict");
        ASSERT_EQ(dict.children.size() % 2, 0u) << "a key without a value";
        // Keys and values are siblings in a property list, so they are read in pairs. The even
        // count checked above makes i + 1 a valid index.
        for (std::size_t i = 0; i < dict.children.size(); i += 2) {
            const Element& key = *dict.children[i];
            const Element& value = *dict.children[i + 1];
            ASSERT_EQ(key.name, "key");
            ASSERT_EQ(value.name, "array") << "value of \"" << key.text << "\"";
            // Must come before the table_[...] below, which would create the key or quietly add to
            // an existing row.
            ASSERT_EQ(table_.count(key.text), 0u) << "\"" << key.text << "\" twice";
            std::vector<std::string>& row = table_[key.text];
            for (const auto& entry : value.children) {
                ASSERT_EQ(entry->name, "string") << "in \"" << key.text << "\"";
                row.push_back(entry->text);
            }
        }
    }

    // The undecoded file, kept because the encoding check needs the bytes as they are on disk.
    std::string raw_;
    Table table_;
};

// Every text the game looks up, exactly as the callers spell it.
const char* const kKeys[] = {
    "Oh no!", "You've been cauht!", "Well done!", "The outfit is ruined!", "Time's up!",
};

// The columns a player can choose from the language menu, English last.
const int kChosenColumns[] = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};

TEST_F(LocalisationContent, HoldsEveryKeyTheGameLooksUp) {
    for (const char* key : kKeys) {
        EXPECT_EQ(table_.count(key), 1u) << "missing \"" << key << "\"";
    }
}

// A device may land on any column, so a short row or a blank entry would show
// nothing (or worse) for some player.
TEST_F(LocalisationContent, EveryRowHasAFilledTextForEveryColumn) {
    // Checked on the raw bytes, so keys, markup and comments are covered along with the
    // translations.
    EXPECT_TRUE(validUtf8(raw_)) << "MultiLanguage.plist is not UTF-8";
    // An empty table would let the loop below pass without having checked anything.
    ASSERT_FALSE(table_.empty());
    for (const auto& [key, row] : table_) {
        SCOPED_TRACE(key);
        EXPECT_EQ(row.size(), static_cast<std::size_t>(kColumns));
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& text = row[column];
            EXPECT_NE(text.find_first_not_of(" \t\r\n"), std::string::npos)
                << "empty text in column " << column;
            // The key doubles as the reference text: a key without conversions forbids them in
            // every column of its row.
            EXPECT_EQ(conversions(text), conversions(key)) << "column " << column;
        }
    }
}

TEST_F(LocalisationContent, ChoosableLanguagesAreTranslatedAndEnglishShowsTheKey) {
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        auto it = table_.find(key);
        // Guards the fixed indexes below, which go up to 54 and would run past the end of a short
        // row.
        if (it == table_.end() || it->second.size() != static_cast<std::size_t>(kColumns)) {
            continue;  // reported above
        }
        EXPECT_EQ(it->second[kEnglishColumn], key);
        for (int column : kChosenColumns) {
            // The English column has to equal the key, so it is left out of the test that demands
            // a difference.
            if (column == kEnglishColumn) continue;
            EXPECT_NE(it->second[column], key) << "column " << column << " is untranslated";
        }
    }
}

TEST(LocalisationScan, RejectsBrokenXml) {
    // In order: a missing end tag of dict, a bare '&', an array closed before its string, a second
    // root, and a numeric entity with bad digits.
    const char* const broken[] = {
        "<plist><dict><key>a</key></plist>",
        "<plist><dict><key>a & b</key></dict></plist>",
        "<plist><dict><key>a</key><array><string>x</array></dict></plist>",
        "<plist></plist><plist></plist>",
        "<plist><dict><key>&#xZZ;</key></dict></plist>",
    };
    for (const char* text : broken) {
        XmlScan scan(text);
        EXPECT_EQ(scan.parse(), nullptr) << text;
    }
    // The counterpart to the broken samples: a prolog, a named entity and a hex one in a single
    // text, so a scanner that refuses everything cannot pass.
    XmlScan good("<?xml version=\"1.0\"?><plist><dict><key>a &amp; &#x41;</key></dict></plist>");
    auto root = good.parse();
    ASSERT_TRUE(root) << good.error();
    EXPECT_EQ(root->children[0]->children[0]->text, "a & A");
}

}  // namespace
