// velvetine-assetgen: makes the placeholder pictures and sounds of the content
// folder from the manifests.
//   velvetine-assetgen --out DIR MANIFEST...
// A file is rewritten only when its bytes change, so a rebuild leaves the
// content folder's times alone.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    return old == bytes;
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

    int pictures = 0, sounds = 0, written = 0;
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
        if (sameAsFile(path, bytes)) continue;
        if (!writeFile(path, bytes, error)) {
            std::fprintf(stderr, "velvetine-assetgen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("velvetine-assetgen: %d pictures, %d sounds, %d written, in %.0f ms\n", pictures,
                sounds, written, ms);
    return 0;
}
