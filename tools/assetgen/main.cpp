// velvetine-assetgen: makes the placeholder pictures and sounds of the content
// folder from the manifests.
//   velvetine-assetgen --out DIR MANIFEST...
// A file is rewritten only when its bytes change, so a rebuild leaves the
// content folder's times alone. The names made are kept in DIR/.assetgen-made;
// a file made by an earlier run and no longer in any manifest is removed, so
// that a dropped entry cannot hide behind an old copy. A file changed since
// that run (a committed file copied in under the same name) is left alone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Encode.h"
#include "Manifest.h"
#include "Picture.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

bool sameAsFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> old(bytes.size());
    in.read(reinterpret_cast<char*>(old.data()), static_cast<std::streamsize>(old.size()));
    return in.gcount() == static_cast<std::streamsize>(old.size()) && old == bytes;
}

// Writes through a temporary file so that an interrupted run leaves no
// half-written picture behind.
bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: velvetine-assetgen --out DIR MANIFEST...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            manifests.push_back(arg);
        }
    }
    if (outDir.empty() || manifests.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    std::vector<Entry> entries;
    std::string error;
    if (!loadManifests(manifests, entries, error)) {
        std::fprintf(stderr, "velvetine-assetgen: %s\n", error.c_str());
        return 1;
    }
    LabelFont font;
    if (!font.open(ASSETGEN_FONT)) {
        std::fprintf(stderr, "velvetine-assetgen: no font at %s; pictures get no labels\n",
                     ASSETGEN_FONT);
    }

    // name -> the file's time when the last run made or checked it
    const fs::path listPath = fs::path(outDir) / ".assetgen-made";
    std::map<std::string, long long> before;
    {
        std::ifstream in(listPath);
        for (std::string line; std::getline(in, line);) {
            std::size_t blank = line.find(' ');
            if (blank == std::string::npos) continue;
            before[line.substr(blank + 1)] = std::atoll(line.substr(0, blank).c_str());
        }
    }
    auto timeOf = [](const fs::path& path) {
        std::error_code ec;
        auto t = fs::last_write_time(path, ec);
        return ec ? -1LL : static_cast<long long>(t.time_since_epoch().count());
    };
    std::ostringstream list;

    int pictures = 0, sounds = 0, written = 0, removed = 0;
    Canvas canvas;
    std::vector<std::uint8_t> bytes;
    for (const Entry& e : entries) {
        if (e.kind == Entry::Kind::Sound) {
            bytes = encodeSilentWav(e.seconds);
            ++sounds;
        } else {
            render(e.picture, font, canvas);
            bool jpeg = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".jpg") == 0;
            bool ok = jpeg ? encodeJpeg(canvas, bytes, error) : encodePng(canvas, bytes, error);
            if (!ok) {
                std::fprintf(stderr, "velvetine-assetgen: %s:%d: %s: %s\n", e.file.c_str(), e.line,
                             e.name.c_str(), error.c_str());
                return 1;
            }
            ++pictures;
        }
        fs::path path = fs::path(outDir) / e.name;
        if (!sameAsFile(path, bytes)) {
            if (!writeFile(path, bytes, error)) {
                std::fprintf(stderr, "velvetine-assetgen: %s\n", error.c_str());
                return 1;
            }
            ++written;
        }
        list << timeOf(path) << ' ' << e.name << '\n';
    }
    std::set<std::string> made;
    for (const Entry& e : entries) made.insert(e.name);
    for (const auto& [name, time] : before) {
        fs::path stale = fs::path(outDir) / name;
        std::error_code ec;
        if (made.count(name) == 0 && timeOf(stale) == time && fs::remove(stale, ec)) ++removed;
    }
    std::string text = list.str();
    std::vector<std::uint8_t> listBytes(text.begin(), text.end());
    if (!sameAsFile(listPath, listBytes) && !writeFile(listPath, listBytes, error)) {
        std::fprintf(stderr, "velvetine-assetgen: %s\n", error.c_str());
        return 1;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("velvetine-assetgen: %d pictures, %d sounds, %d written, %d removed, in %.0f ms\n",
                pictures, sounds, written, removed, ms);
    return 0;
}
