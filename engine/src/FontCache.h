#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

// The font files the text rasteriser has opened, kept open between renders,
// the fallback font and chain, and which refusals have been logged already.
class FontCache {
  public:
    using ChainFaces = std::vector<std::pair<std::string, FT_Face>>;

    static FontCache& shared();

    // Nothing when the file cannot be read as a font; the reason in *why. A
    // file that would not open is not tried again until close().
    FT_Face open(const std::string& path, std::string* why);
    // The chain's usable faces, opened when a text first needs them; those
    // that are missing or unreadable logged in one line once.
    const ChainFaces& openChain();
    // True the first time the key is given since forgetReports().
    bool reportOnce(const std::string& key) { return reported_.insert(key).second; }
    void forgetReports() { reported_.clear(); }
    // Closes every face and FreeType itself.
    void close();

    const std::string& fallback() const { return fallback_; }
    void setFallback(const std::string& path) { fallback_ = path; }
    const std::vector<std::string>& chain() const { return chain_; }
    void setChain(std::vector<std::string> files);

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

  private:
    FontCache();
    ~FontCache();

    FT_Library library_ = nullptr;
    bool libraryFailed_ = false;
    // Open faces by file; a file that would not open is remembered as null.
    std::map<std::string, FT_Face> faces_;
    std::set<std::string> reported_;
    std::string fallback_;
    std::vector<std::string> chain_;
    bool chainOpened_ = false;
    ChainFaces chainFaces_;
};

}  // namespace kestrel
