/*
 * Opens font files through FreeType on demand and keeps the faces for reuse. open() records both
 * successes and failures by path, and openChain() builds the ordered list of fallback faces on top
 * of it. faces_ owns the handles; chainFaces_ merely repeats some of them, so close() releases
 * them through faces_ alone.
 */
#include "FontCache.h"

#include <filesystem>

#include "kestrel/Log.h"

#ifndef KESTREL_FALLBACK_FONT
#define KESTREL_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
// Files separated by '|'.
#ifndef KESTREL_FALLBACK_CHAIN
#define KESTREL_FALLBACK_CHAIN                        \
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|" \
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"
#endif

namespace kestrel {
namespace {

// Empty pieces are skipped: "a||b" gives "a" and "b", and an empty string gives no files.
std::vector<std::string> splitChain(const std::string& joined) {
    std::vector<std::string> files;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        if (end > start) files.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

}  // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache()
    : fallback_(KESTREL_FALLBACK_FONT), chain_(splitChain(KESTREL_FALLBACK_CHAIN)) {}

FontCache::~FontCache() { close(); }

void FontCache::close() {
    chainOpened_ = false;
    chainFaces_.clear();
    // Faces go before the library they were created from, because FT_Done_FreeType() would
    // invalidate them.
    for (auto& entry : faces_)
        if (entry.second) FT_Done_Face(entry.second);
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
    libraryFailed_ = false;
}

// Faces of the former chain stay open in faces_, so handles already given out remain valid until
// close().
void FontCache::setChain(std::vector<std::string> files) {
    chain_ = std::move(files);
    chainOpened_ = false;
    chainFaces_.clear();
}

FT_Face FontCache::open(const std::string& path, std::string* why) {
    auto found = faces_.find(path);
    if (found != faces_.end()) {
        // The first failure gives its exact reason; repeats get this general one, since just the
        // null is stored.
        if (!found->second) *why = "not a readable font file";
        return found->second;
    }
    // FreeType starts with the first file asked for, and a failed start is not retried until
    // close().
    if (!library_ && !libraryFailed_) libraryFailed_ = FT_Init_FreeType(&library_) != 0;
    FT_Face face = nullptr;
    std::error_code ec;
    if (!library_) {
        *why = "FreeType could not start";
    } else if (!std::filesystem::is_regular_file(path, ec)) {
        *why = "no such file";
    } else if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
        face = nullptr;
        *why = "not a readable font file";
    } else if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
        *why = "not a scalable font";
    }
    faces_[path] = face;
    return face;
}

const FontCache::ChainFaces& FontCache::openChain() {
    if (chainOpened_) return chainFaces_;
    chainOpened_ = true;
    // The key spells out the whole chain, so a different list gets its own report.
    std::string missing, key = "chain:";
    for (const std::string& file : chain_) {
        key += file + "|";
        std::string why;
        if (FT_Face face = open(file, &why))
            chainFaces_.emplace_back(file, face);
        else
            missing += (missing.empty() ? "\"" : ", \"") + file + "\" (" + why + ")";
    }
    // A machine without some of these fonts still draws everything else.
    if (!missing.empty() && reportOnce(key))
        KLOG("Fallback fonts skipped: %s; characters only they have draw as boxes",
             missing.c_str());
    return chainFaces_;
}

}  // namespace kestrel
