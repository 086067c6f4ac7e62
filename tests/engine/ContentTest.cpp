// Checks the built content folder: against the manifests it was made from,
// against the list of every file the game names, and against the sizes and
// transparency the scenes' hit tests and layouts rely on.

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Manifest.h"

namespace fs = std::filesystem;

namespace {

// File names are appended to this folder directly, so it must end with a slash. The source folder
// below is joined with a leading slash instead.
const std::string kContent = TEST_CONTENT_DIR;
const std::string kSource = TEST_SOURCE_DIR;

// Reads in binary so that picture and sound bytes arrive unchanged. It fails only when the file
// cannot be opened; an empty file gives true and an empty string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::vector<std::string> manifestFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(kSource + "/assets")) {
        if (e.path().extension() == ".manifest") files.push_back(e.path().string());
    }
    // A directory is listed in no fixed order. Sorting makes the manifests load, and any error
    // appear, in the same order in each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Loads the manifests on first use and keeps them for the other tests of the run. The flag is set
// before the attempt, so a failure is reported once, in the test that asked first. Later callers
// then get an empty list, which their checks on the number of pictures or sounds turn into
// failures.
const std::vector<assetgen::Entry>& entries() {
    static std::vector<assetgen::Entry> all;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = true;
        if (!assetgen::loadManifests(manifestFiles(), all, error)) {
            ADD_FAILURE() << error;
            all.clear();
        }
    }
    return all;
}

// The size from a PNG's header or a baseline/progressive JPEG's frame.
bool pictureSize(const std::string& bytes, bool jpeg, int& w, int& h) {
    // A plain char may be signed, in which case 0xFF would read as -1; the cast makes both the
    // comparisons and the shifts work on 0 to 255.
    auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (!jpeg) {
        static const char sig[] = "\x89PNG\r\n\x1a\n";
        // The 24 bytes are the 8-byte signature, the length and type of the first chunk, and its
        // width and height. The size check comes first so that the reads after it stay inside the
        // string.
        if (bytes.size() < 24 || bytes.compare(0, 8, sig, 8) != 0 ||
            bytes.compare(12, 4, "IHDR") != 0) {
            return false;
        }
        // PNG numbers are big-endian: the bytes 00 00 03 00 give 768.
        w = (u8(16) << 24) | (u8(17) << 16) | (u8(18) << 8) | u8(19);
        h = (u8(20) << 24) | (u8(21) << 16) | (u8(22) << 8) | u8(23);
        return true;
    }
    if (bytes.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return false;
    std::size_t i = 2;
    // Walks from segment to segment until it meets the frame header. The limit keeps i + 8, the
    // last byte read for the size, inside the file, so a file that is cut short ends the loop and
    // returns false.
    while (i + 9 < bytes.size()) {
        if (u8(i) != 0xFF) return false;
        int marker = u8(i + 1);
        int length = (u8(i + 2) << 8) | u8(i + 3);
        // These are the baseline, extended and progressive frame headers. After marker and length
        // comes one byte of sample precision, then the height before the width, hence the offsets
        // 5 and 7.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            h = (u8(i + 5) << 8) | u8(i + 6);
            w = (u8(i + 7) << 8) | u8(i + 8);
            return true;
        }
        // The stored length counts its own two bytes but not the two of the marker. A segment at 2
        // with length 16 is followed by the next one at 20.
        i += 2 + static_cast<std::size_t>(length);
    }
    return false;
}

// The expected format follows from the name, so a PNG saved under a .jpg name fails, and so does
// the reverse. On false, w and h keep their old values and must not be used.
bool builtSize(const std::string& name, int& w, int& h) {
    std::string bytes;
    bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    return readFile(kContent + name, bytes) && pictureSize(bytes, jpeg, w, h);
}

// A decoded picture with four bytes per pixel, rows from the top. at() does not check its
// arguments, so callers must compare them with w and h first.
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * w + x) * 4];
    }
};

bool decodePng(const std::string& name, Rgba& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (kContent + name).c_str())) return false;
    // The format has to be set before PNG_IMAGE_SIZE is used, because the buffer size depends on
    // the bytes per pixel: a 10 x 10 picture needs 400. The alpha is kept and the colour stays
    // straight, not multiplied by it.
    image.format = PNG_FORMAT_RGBA;
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    out.px.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr) != 0;
}

// Both ends are included, so "level_%d.png" from 1 to 6 gives six names. The pattern must hold
// exactly one %d.
std::vector<std::string> numbered(const char* pattern, int from, int to) {
    std::vector<std::string> names;
    char buffer[256];
    for (int i = from; i <= to; ++i) {
        std::snprintf(buffer, sizeof buffer, pattern, i);
        names.emplace_back(buffer);
    }
    return names;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

}  // namespace

TEST(ContentTest, EveryManifestPictureIsBuiltWithItsSize) {
    // Problems are gathered and reported together at the end, so one run lists all pictures that
    // need attention instead of only the first.
    std::vector<std::string> bad;
    int pictures = 0;
    for (const auto& e : entries()) {
        if (e.kind != assetgen::Entry::Kind::Picture) continue;
        ++pictures;
        int w = 0, h = 0;
        if (!builtSize(e.name, w, h)) {
            bad.push_back(e.name + ": missing or not a picture of its kind");
        } else if (w != e.picture.width || h != e.picture.height) {
            bad.push_back(e.name + ": " + std::to_string(w) + "x" + std::to_string(h));
        }
    }
    // Without a lower limit an empty or unreadable manifest would pass, since the loop would then
    // find nothing wrong.
    EXPECT_GT(pictures, 500);
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(ContentTest, EveryManifestSoundIsAWavOfItsLength) {
    std::vector<std::string> bad;
    int sounds = 0;
    for (const auto& e : entries()) {
        if (e.kind != assetgen::Entry::Kind::Sound) continue;
        ++sounds;
        std::string b;
        // WAV numbers are little-endian: the bytes 40 1F give 0x1F40, which is 8000. The lambda
        // refers to b, so it may be called only after the file has been read and its size checked.
        auto le = [&](std::size_t i, int n) {
            unsigned v = 0;
            for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[i + k]);
            return v;
        };
        // The order matters: the length is tested before any compare, because compare throws when
        // its start lies past the end. Asking for "data" at 36 means that the plain 44-byte header
        // is accepted and no extra chunk before the samples.
        if (!readFile(kContent + e.name, b) || b.size() < 44 || b.compare(0, 4, "RIFF") != 0 ||
            b.compare(8, 4, "WAVE") != 0 || b.compare(12, 4, "fmt ") != 0 ||
            b.compare(36, 4, "data") != 0) {
            bad.push_back(e.name + ": not a WAV file");
            continue;
        }
        unsigned rate = le(24, 4), bytesPerSecond = le(28, 4);
        unsigned format = le(20, 2), channels = le(22, 2), bits = le(34, 2), data = le(40, 4);
        // At 8000 samples per second and one byte per sample, a sound of 0.25 s must hold 2000
        // bytes.
        auto expected = static_cast<unsigned>(std::lround(e.seconds * 8000));
        // The size stored at 4 leaves out the first 8 bytes of the file, so adding them must give
        // the file's length. That length may exceed 44 plus the data, which leaves room for the
        // pad byte that follows an odd number of samples.
        if (format != 1 || channels != 1 || rate != 8000 || bits != 8 || bytesPerSecond != 8000 ||
            data != expected || b.size() < 44 + data || le(4, 4) + 8 != b.size()) {
            bad.push_back(e.name + ": not an 8 kHz 8-bit mono WAV of " + std::to_string(e.seconds) +
                          " s");
        }
    }
    // An exact count, so a sound added to or dropped from the manifests has to be matched by a
    // change here.
    EXPECT_EQ(sounds, 95);
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(ContentTest, EveryFileTheGameNamesIsThere) {
    std::string list;
    ASSERT_TRUE(readFile(kSource + "/tests/engine/content_names.txt", list));
    std::istringstream in(list);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    // A shortened or badly read list would make the test check less and still pass; the fixed
    // count prevents that.
    ASSERT_EQ(names.size(), 620u);
    // The names the content chose: the round fade, the value-0 pictures a
    // swap may load while the part is hidden, the particle textures, the
    // atlas pages and the fonts the labels ask for.
    for (const char* n : {"round_fade.png", "dressup glowes0.png", "dressup eye-shedow_0.png",
                          "Hair_band_inuse0.png", "dressup_necklace_inuse0.png", "particle_dot.png",
                          "particle_hair.png", "Girl 1.png", "Girl 2.png", "Back_Side.png",
                          "GROBOLD.ttf", "rial Rounded MT Bold.ttf"}) {
        names.emplace_back(n);
    }
    std::vector<std::string> missing;
    for (const auto& n : names) {
        std::error_code ec;
        // The calls that take an error code report a missing file without throwing. An empty file
        // counts as missing too.
        if (!fs::is_regular_file(kContent + n, ec) || fs::file_size(kContent + n, ec) == 0) {
            missing.push_back(n);
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
    // The two tap sounds differ only in case: both must be there, apart.
    std::string upper, lower;
    ASSERT_TRUE(readFile(kContent + "Tap button.mp3", upper));
    ASSERT_TRUE(readFile(kContent + "tap button.mp3", lower));
    // On a file system that ignores case both names would open one and the same file and the sizes
    // would be equal, so different sizes show that there are two.
    EXPECT_NE(upper.size(), lower.size());
}

namespace {

struct Emitter {
    const char* file;
    double minDuration, maxDuration;  // -1 twice: endless
    double maxLife;                   // lifespan plus its variance, 0 for any
    int positionType;                 // -1: any
};

// What the scenes expect of each description.
const Emitter kEmitters[] = {
    {"shineOnChandelier.plist", -1, -1, 0, -1},
    {"shineparticles2.plist", -1, -1, 0, -1},
    {"shine_level.plist", -1, -1, 0, -1},
    {"Tool_Completion_Particle.plist", 0.3, 0.5, 1.0, -1},
    {"PhaseCompleteParticle.plist", 1.0, 1.5, 1.5, -1},
    {"shower_view1_particle.plist", -1, -1, 0, 0},
    {"eating1.plist", 0.2, 0.3, 0, -1},
    {"Eye_Bro_Fall.plist", -1, -1, 0, 0},
    {"Smoke_New.plist", -1, -1, 0, -1},
    {"shower2.plist", -1, -1, 0, -1},
    {"drier.plist", -1, -1, 0, 2},
    {"magic.plist", -1, -1, 0, -1},
    {"TapPartical.plist", 0.2, 0.4, 0, -1},
    {"hiddenobj.plist", -1, -1, 0, 0},
};

// Keys that each description must have as numbers, including those to which no test sets a limit.
// The tests look values up in a map filled from this list, and a key left out of it would read as
// 0 there.
const char* const kNumberKeys[] = {"duration",
                                   "maxParticles",
                                   "particleLifespan",
                                   "particleLifespanVariance",
                                   "angle",
                                   "angleVariance",
                                   "speed",
                                   "speedVariance",
                                   "gravityx",
                                   "gravityy",
                                   "sourcePositionVariancex",
                                   "sourcePositionVariancey",
                                   "startParticleSize",
                                   "startParticleSizeVariance",
                                   "finishParticleSize",
                                   "finishParticleSizeVariance",
                                   "startColorRed",
                                   "startColorGreen",
                                   "startColorBlue",
                                   "startColorAlpha",
                                   "startColorVarianceRed",
                                   "startColorVarianceGreen",
                                   "startColorVarianceBlue",
                                   "startColorVarianceAlpha",
                                   "finishColorRed",
                                   "finishColorGreen",
                                   "finishColorBlue",
                                   "finishColorAlpha",
                                   "finishColorVarianceRed",
                                   "finishColorVarianceGreen",
                                   "finishColorVarianceBlue",
                                   "finishColorVarianceAlpha",
                                   "emitterType",
                                   "positionType",
                                   "blendFuncSource",
                                   "blendFuncDestination",
                                   "maxRadius",
                                   "minRadius",
                                   "radialAcceleration",
                                   "tangentialAcceleration",
                                   "rotatePerSecond"};

// Accepts reals and integers alike, since a whole number may be written either way. When the key
// is absent or holds another type, out keeps its value.
bool number(plist_t dict, const char* key, double& out) {
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr) return false;
    if (plist_get_node_type(node) == PLIST_REAL) {
        plist_get_real_val(node, &out);
        return true;
    }
    if (plist_get_node_type(node) == PLIST_UINT) {  // integers, negative ones included
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // A negative integer comes back as its unsigned bit pattern, so it goes through int64_t
        // first: 2^64 - 1 becomes -1. Converted directly it would be a huge positive number, and
        // an endless duration written as an integer would be missed.
        out = static_cast<double>(static_cast<int64_t>(v));
        return true;
    }
    return false;
}

}  // namespace

TEST(ContentTest, ParticleDescriptionsAreWhatTheScenesExpect) {
    for (const Emitter& want : kEmitters) {
        SCOPED_TRACE(want.file);
        std::string xml;
        ASSERT_TRUE(readFile(kContent + want.file, xml));
        plist_t root = nullptr;
        // Root stays null when the text cannot be parsed, which the next line relies on.
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        ASSERT_NE(root, nullptr) << "not a property list";
        ASSERT_EQ(plist_get_node_type(root), PLIST_DICT);
        std::map<std::string, double> v;
        for (const char* key : kNumberKeys) {
            double d = 0;
            EXPECT_TRUE(number(root, key, d)) << key << " missing or not a number";
            v[key] = d;
        }
        plist_t texture = plist_dict_get_item(root, "textureFileName");
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(plist_get_node_type(texture), PLIST_STRING);
        char* name = nullptr;
        // The library hands out a copy of the string that the caller must free. The tree itself is
        // released by plist_free, after which neither root nor texture may be used; the numbers
        // were copied into v before that.
        plist_get_string_val(texture, &name);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(fs::is_regular_file(kContent + name)) << name;
        std::free(name);
        plist_free(root);

        if (want.minDuration < 0) {
            EXPECT_EQ(v["duration"], -1.0) << "should emit for ever";
        } else {
            EXPECT_GE(v["duration"], want.minDuration);
            EXPECT_LE(v["duration"], want.maxDuration);
        }
        // The limit applies to the longest-lived particle, so the variance is added: 0.75 with a
        // variance of 0.25 just meets a limit of 1.0.
        if (want.maxLife > 0) {
            EXPECT_LE(v["particleLifespan"] + v["particleLifespanVariance"], want.maxLife);
        }
        if (want.positionType >= 0) {
            EXPECT_EQ(v["positionType"], want.positionType);
        }
        EXPECT_GT(v["maxParticles"], 0);
        EXPECT_GT(v["particleLifespan"], 0);
        EXPECT_EQ(v["emitterType"], 0);
    }
}

TEST(ContentTest, ParticleLooksKeepTheirPlaces) {
    // Fills v with the numbers of one description and returns false when the file cannot be read
    // or parsed. Absent keys are not reported here; ParticleDescriptionsAreWhatTheScenesExpect
    // does that.
    auto load = [](const char* file, std::map<std::string, double>& v) {
        std::string xml;
        plist_t root = nullptr;
        if (readFile(kContent + file, xml)) {
            plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        }
        if (root == nullptr) return false;
        for (const char* key : kNumberKeys) number(root, key, v[key]);
        plist_free(root);
        return true;
    };
    // The chandelier sparkle marks a lamp in the backgrounds: within 60 of it.
    std::map<std::string, double> shine;
    ASSERT_TRUE(load("shineOnChandelier.plist", shine));
    // The greatest speed times the longest life gives how far a particle gets. With speed 10 and
    // variance 5, life 1 and variance 0.5, that is 15 x 1.5 = 22.5. The start may already lie off
    // the centre, so the larger of the two position variances is added.
    double reach = (shine["speed"] + shine["speedVariance"]) *
                   (shine["particleLifespan"] + shine["particleLifespanVariance"]);
    EXPECT_LE(std::max(shine["sourcePositionVariancex"], shine["sourcePositionVariancey"]) + reach,
              60.0);
    // The celebration reads as full-screen from (512, 384).
    std::map<std::string, double> phase;
    ASSERT_TRUE(load("PhaseCompleteParticle.plist", phase));
    // A variance spreads to both sides, so 350 gives a source at least 700 wide, and 450 one at
    // least 900 high.
    EXPECT_GE(phase["sourcePositionVariancex"], 350);
    EXPECT_GE(phase["sourcePositionVariancey"], 450);
    // Water falls, steam rises, the dryer blows along the node's up.
    std::map<std::string, double> v;
    for (const char* down :
         {"shower_view1_particle.plist", "shower2.plist", "Eye_Bro_Fall.plist"}) {
        ASSERT_TRUE(load(down, v));
        // Both are checked, the starting direction and the pull, because particles sent downwards
        // with an upward gravity would turn round.
        EXPECT_LT(v["gravityy"], 0) << down;
        EXPECT_EQ(v["angle"], 270) << down;
    }
    ASSERT_TRUE(load("Smoke_New.plist", v));
    EXPECT_EQ(v["angle"], 90);
    ASSERT_TRUE(load("drier.plist", v));
    EXPECT_EQ(v["angle"], 90);
}

namespace {

struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Atlas {
    std::string page;
    int w = 0, h = 0;
    std::map<std::string, AtlasRegion> regions;
};

// The spaces in the format match any amount of white space, also none, so "10,20" and " 10, 20"
// both work. Fewer than two numbers give false.
bool twoInts(const std::string& value, int& a, int& b) {
    return std::sscanf(value.c_str(), "%d , %d", &a, &b) == 2;
}

// Reads an atlas with a single page. A line without a colon is a name, the first one that of the
// page and each later one that of a region. A line with a colon is a property, of the page when it
// starts at the margin and of the latest region when it starts with a space. So "  xy: 2, 4" sets
// the position of the region named last.
bool parseAtlas(const std::string& text, Atlas& atlas) {
    std::istringstream in(text);
    std::string line, region;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::size_t colon = line.find(':');
        bool indented = line[0] == ' ';
        if (colon == std::string::npos) {
            if (atlas.page.empty()) {
                atlas.page = line;
            } else {
                region = line;
                // Creates the entry at once, so a region without any properties is kept too. Its
                // size stays 0, which the skeleton test rejects.
                atlas.regions[region];
            }
            continue;
        }
        // The indentation is cut off so that page and region keys compare alike; whether the line
        // was indented was noted before and decides whose "size" it is.
        std::string key =
            line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
        std::string value = line.substr(colon + 1);
        if (!indented && key == "size" && !twoInts(value, atlas.w, atlas.h)) return false;
        // An indented property before any region name has no owner, so the text is refused.
        if (indented && region.empty()) return false;
        if (indented && key == "xy" &&
            !twoInts(value, atlas.regions[region].x, atlas.regions[region].y)) {
            return false;
        }
        if (indented && key == "size" &&
            !twoInts(value, atlas.regions[region].w, atlas.regions[region].h)) {
            return false;
        }
    }
    // A page name, a page size and at least one region are required. An empty text therefore fails
    // here although no line in it was wrong.
    return !atlas.page.empty() && atlas.w > 0 && atlas.h > 0 && !atlas.regions.empty();
}

struct Figure {
    const char* name;
    std::vector<std::string> animations;
    double height;  // about the proposed height
};

// The length is the latest key time found in any bone's timelines. A key without a time counts as
// 0, so an animation with a single key at the start has length 0. The animation must have "bones",
// because reading an absent key from a constant json object is not allowed.
double animationLength(const nlohmann::json& a) {
    double length = 0;
    for (const auto& [bone, timelines] : a["bones"].items()) {
        for (const auto& [kind, keys] : timelines.items()) {
            for (const auto& k : keys) length = std::max(length, k.value("time", 0.0));
        }
    }
    return length;
}

}  // namespace

TEST(ContentTest, SkeletonsCarryTheirAnimationsAndMatchTheirAtlases) {
    const std::vector<std::string> expressions = {"Eye_Animation_EB",
                                                  "Eye_Animation",
                                                  "Eye_Animation_Happy",
                                                  "Eye_Animation_Happy_EB",
                                                  "Ideal_Happy",
                                                  "Ideal_Happy_EB",
                                                  "Eye_Animation_Fold_Hand",
                                                  "Eye_Animation_Fold_Hand_EB",
                                                  "Eye_Animation_Happy_Fold_Hand",
                                                  "Eye_Animation_Happy_Fold_Hand_EB",
                                                  "Ideal_Happy_Fold_Hand",
                                                  "Ideal_Happy_Fold_Hand_EB",
                                                  "Ideal"};
    // This figure has all the shared expressions and four more. The shared list stays separate
    // because the time limit on idle expressions further down applies only to names in it.
    std::vector<std::string> girl1 = expressions;
    for (const char* n : {"Sew", "Sew_EB", "Ideal_Sad", "Ideal_Sad_EB"}) girl1.emplace_back(n);
    const Figure figures[] = {
        {"Girl 2",
         {"Sew", "Sew_EB", "Thinking", "Thinking_EB", "Ideal_Angry", "Ideal_Angry_EB",
          "Ideal_Happy", "Ideal_Happy_EB"},
         620},
        {"Girl 1", girl1, 760},
        {"Back_Side", {"idal", "Cloth_1", "Measurement_1"}, 760},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        std::string text, atlasText;
        ASSERT_TRUE(readFile(kContent + f.name + ".json", text));
        ASSERT_TRUE(readFile(kContent + f.name + ".atlas", atlasText));
        // With exceptions turned off, bad text gives a discarded value, which fails the test with
        // a message instead of throwing out of it.
        auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "not JSON";
        Atlas atlas;
        ASSERT_TRUE(parseAtlas(atlasText, atlas));
        EXPECT_EQ(atlas.page, std::string(f.name) + ".png");
        int pw = 0, ph = 0;
        ASSERT_TRUE(builtSize(atlas.page, pw, ph));
        // Regions are given in pixels of the page, so they fit only a picture of exactly the size
        // the atlas states.
        EXPECT_EQ(pw, atlas.w);
        EXPECT_EQ(ph, atlas.h);
        for (const auto& [name, r] : atlas.regions) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= atlas.w &&
                        r.y + r.h <= atlas.h)
                << name << " lies outside the page";
        }
        EXPECT_NEAR(doc["skeleton"].value("height", 0.0), f.height, 40);

        std::set<std::string> bones;
        for (const auto& b : doc["bones"]) {
            std::string parent = b.value("parent", "");
            // A bone's parent must have been read before it. Only the first bone may lack one,
            // since the set is empty only then, and a second root fails. The name is inserted
            // after the check, so a bone cannot pass as its own parent.
            EXPECT_TRUE(parent.empty() ? bones.empty() : bones.count(parent) == 1)
                << b.value("name", "") << " comes before its parent";
            bones.insert(b.value("name", ""));
        }
        ASSERT_TRUE(doc["skins"].is_array());
        const auto& skin = doc["skins"][0];
        EXPECT_EQ(skin.value("name", ""), "default");
        for (const auto& slot : doc["slots"]) {
            std::string s = slot.value("name", ""), a = slot.value("attachment", "");
            EXPECT_EQ(bones.count(slot.value("bone", "")), 1u) << s;
            // ASSERT is needed here because the next line looks both names up by index, which
            // requires them to exist.
            ASSERT_TRUE(skin["attachments"].contains(s) && skin["attachments"][s].contains(a)) << s;
            const auto& att = skin["attachments"][s][a];
            // Stops before regions[a] is used, as that would quietly add an empty region for an
            // unknown name. Attachment and region share one name.
            ASSERT_EQ(atlas.regions.count(a), 1u) << a << " has no region";
            // Equal sizes mean that the attachment is shown at one unit per pixel of the page,
            // without stretching.
            EXPECT_EQ(att.value("width", 0), atlas.regions[a].w) << a;
            EXPECT_EQ(att.value("height", 0), atlas.regions[a].h) << a;
        }
        for (const auto& name : f.animations) {
            ASSERT_TRUE(doc["animations"].contains(name)) << name;
            const auto& a = doc["animations"][name];
            double length = animationLength(a);
            // Zero would mean that no bone has a key after the start, so nothing would move.
            EXPECT_GT(length, 0) << name;
            for (const auto& [bone, timelines] : a["bones"].items()) {
                EXPECT_EQ(bones.count(bone), 1u) << name << " moves no bone " << bone;
            }
            // Queues stay sensible: short sewing loops, idle expressions
            // that end before the next draw 4 s later.
            if (name == "Sew") {
                EXPECT_LE(length, 1.0) << name;
            }
            if (name == "Sew_EB") {
                EXPECT_LE(length, 0.8) << name;
            }
            // Only names from the shared list are limited; this figure's sewing and sad animations
            // are not. Ending by 3.5 s leaves half a second before the next draw.
            if (std::string(f.name) == "Girl 1" &&
                std::find(expressions.begin(), expressions.end(), name) != expressions.end()) {
                EXPECT_LE(length, 3.5) << name;
            }
        }
    }
}

namespace {

// Limits for one picture, all inclusive. Giving the same number as maximum and minimum fixes the
// size: four times 70 allows only 70 x 70. A minimum of 0 holds for any picture.
struct Bound {
    const char* name;
    int maxW, maxH;  // 0: no bound
    int minW, minH;
};

// Sizes the scenes' hit tests and layouts need. Each bound follows from where
// a scene puts the picture and at which scale.
const Bound kBounds[] = {
    {"round_fade.png", 0, 0, 1024, 1024},                // black over the window at scale 1
    {"MainScreen_play-button.png", 328, 0, 0, 0},        // left edge clears the sound item
    {"MainScreen_sound-on.png", 136, 0, 0, 0},           // within x 0..136 at (68, 494)
    {"setting_button.png", 120, 0, 0, 0},                // on screen from x 60
    {"Spa_pimple-remover.png", 70, 70, 70, 70},          // the probe is 70 x scale
    {"Spa_Left_Up_EyeBrow Hair_ (1).png", 0, 0, 0, 61},  // reach over the box offset
    {"Spa_Left_Down_eyeBrow Hair_ (1).png", 0, 0, 0, 61},
    {"Spa_Right_Up_EyeBrowHair_ (1).png", 0, 0, 0, 61},
    {"Spa_Right_Down_EyeBrow Hair_ (1).png", 0, 0, 0, 61},
    {"Spa_Use_shower.png", 0, 0, 1060, 1060},  // reaches from the hand back to the head
    {"Spa_Use_Cucumber.png", 226, 0, 0, 0},    // never holds both eye spots
    {"Spa_cocumber.png", 89, 0, 0, 0},         // slices stand 90 apart
    {"Spa_Mask_3.png", 0, 0, 400, 444},        // the face area holds every pimple and drop
    {"Spa_Mask_1.png", 0, 0, 400, 444},
    {"Spa_Green_mask.png", 0, 220, 0, 0},  // inside the tray band
    {"Spa_shower.png", 0, 220, 0, 0},
    {"Spa_napkin.png", 0, 220, 0, 0},
    {"Next_Button.png", 64, 0, 0, 0},          // on screen at x 736
    {"Prev_Button.png", 60, 0, 0, 0},          // on screen at x 30
    {"Panel_Dryer.png", 0, 119, 0, 0},         // below Next's box (y 235) from y 175
    {"Panel_SoftCurly.png", 167, 0, 0, 0},     // left of Next's box (x 711) from x 627
    {"Color_Bottle_Part1.png", 114, 0, 0, 0},  // at 0.75, 115 apart, clear of Next
    {"Color_Bottle_Part2.png", 114, 0, 0, 0},
    {"Straight_Hair_1.png", 142, 0, 0, 0},       // no root inside (0, 0, w, h)
    {"Dressup_Front_hair_0.png", 0, 0, 0, 718},  // reaches over the crown
    {"done-button.png", 136, 0, 0, 0},           // on screen at x 700
    {"menu-button.png", 99, 0, 0, 0},            // 100 apart from the share button
    {"share-button.png", 99, 0, 0, 0},
    {"PopUp_Close.png", 100, 0, 0, 0},        // on screen at x 718
    {"sewing_Shape.png", 96, 0, 0, 0},        // on screen at x 48
    {"sewing_Status_Bar.png", 353, 0, 0, 0},  // right of the share button (402)
    {"black-bg.png", 0, 0, 154, 205},         // at scale 5 it covers the window
    {"hidden_pannel.png", 0, 0, 774, 0},      // both edges covered from x 381
    // Make-up and dress-up trays: stacks fit their containers, widths the window.
    {"hair_thumb_1.png", 100, 169, 0, 0},
    {"EYEBALL_1.png", 210, 187, 0, 0},
    {"LIps_thumb_1.png", 116, 107, 0, 0},
    {"eyeani_thumb_1.png", 210, 187, 0, 0},
    {"eyebrow_thumb_1.png", 116, 103, 0, 0},
    {"cheek_thumb_1.png", 116, 103, 0, 0},
    {"dressup_dressthumb1.png", 100, 109, 0, 0},
    {"dressup_hairthumb1.png", 100, 169, 0, 0},
    {"thumb_dressup_necklace1.png", 100, 101, 0, 0},
    {"thumb_dressup_hairband1.png", 100, 69, 0, 0},
    {"thumb_dressup_shoes2.png", 100, 84, 0, 0},
};

}  // namespace

TEST(ContentTest, PicturesKeepTheSizesTheScenesNeed) {
    std::vector<std::string> bad;
    // Notes a missing picture and returns false. Callers put it first in their conditions, so that
    // no comparison is made with the width and height left over from the picture before.
    auto size = [&](const std::string& name, int& w, int& h) {
        if (builtSize(name, w, h)) return true;
        bad.push_back(name + ": missing");
        return false;
    };
    int w = 0, h = 0;
    for (const char* full :
         {"splash_quillmoss_portarit.png", "MainScreen_bg.png", "level_screen_bg.png",
          "Spa_i-pad.png", "makeup_view_bg_i-pad.png", "Hairsalon_bg.png", "Dressup_i-pad.png",
          "sewing_BG.png", "hidden_bkgrd.png"}) {
        if (size(full, w, h) && (w != 768 || h != 1024))
            bad.push_back(std::string(full) + ": not 768x1024");
    }
    for (const Bound& b : kBounds) {
        if (!size(b.name, w, h)) continue;
        // A maximum counts only when it is not 0, while the minima need no such test. A picture
        // exactly at a limit passes.
        if ((b.maxW && w > b.maxW) || (b.maxH && h > b.maxH) || w < b.minW || h < b.minH) {
            bad.push_back(std::string(b.name) + ": " + std::to_string(w) + "x" + std::to_string(h));
        }
    }
    // The chooser's centred page must lie inside the accepted tap rectangle at
    // 0.9, and its neighbours at 0.45 must not reach it.
    for (const auto& page : numbered("level_%d.png", 1, 6)) {
        // At 0.9 the largest page is about 498 x 578. The third condition adds half the centred
        // page's width at 0.9, which is 0.45 w, to half a neighbour's at 0.45, which is 0.225 w.
        // Together that is 0.675 w and must not exceed 384.
        if (size(page, w, h) && (w > 553 || h > 642 || 0.675 * w > 384)) bad.push_back(page);
    }
    // The settings fan: buttons 0.87 gear widths apart, the home button also
    // pulsing to 1.1.
    int gear = 0, gh = 0;
    // The limits depend on the gear's own width, so they can be checked only once that is known. A
    // gear 100 wide allows buttons of 87, and a home button of 79, since 1.1 x 79 is 86.9.
    if (size("setting_button.png", gear, gh)) {
        for (const char* b : {"menu_Setting.png", "sound_on_Setting.png", "sound_off_Setting.png",
                              "share_Setting.png"}) {
            if (size(b, w, h) && w > 0.87 * gear)
                bad.push_back(std::string(b) + ": wider than the fan step");
        }
        if (size("menu_Setting.png", w, h) && 1.1 * w > 0.87 * gear)
            bad.push_back("menu_Setting.png pulsed");
    }
    // The dress-up bar buttons spin 720 degrees 150 apart at x 63.
    for (const char* b : {"dresup_dress.png", "dresup_hair.png", "dresup_neackless.png",
                          "dresup_hair--band.png", "dresup_shoes.png"}) {
        // A spinning button sweeps a circle as wide as its diagonal, so diagonals under 150 keep
        // two equal neighbours from touching at any angle. At x 63 a width of 126 just reaches the
        // screen's edge.
        if (size(b, w, h) && (std::hypot(w, h) >= 150 || w > 126)) bad.push_back(b);
    }
    // Close hidden objects must not overlap at 0.8: 3 and 10 are 62 apart in
    // x (34 in y), 5 and 14 are 72 apart (50 in y).
    int w3, h3, w10, h10, w5, h5, w14, h14;
    // 0.4 is half of the 0.8 scale, so 0.4 x (w3 + w10) adds up both half widths. Boxes overlap
    // only when they do so in x and in y, so it is enough to be clear in one direction. Two
    // pictures 70 wide need 56 of the 62 and pass whatever their height.
    if (size("hidden_object3.png", w3, h3) && size("hidden_object10.png", w10, h10) &&
        0.4 * (w3 + w10) > 62 && 0.4 * (h3 + h10) > 34) {
        bad.push_back("hidden objects 3 and 10 overlap");
    }
    if (size("hidden_object5.png", w5, h5) && size("hidden_object14.png", w14, h14) &&
        0.4 * (w5 + w14) > 72 && 0.4 * (h5 + h14) > 50) {
        bad.push_back("hidden objects 5 and 14 overlap");
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(ContentTest, SpaTrayToolsStayApartOnTheirPages) {
    // A picture and the point at which its centre stands, with y counted upwards.
    struct Item {
        const char* name;
        double x, y;
    };
    // Page contents at their page positions; overlaps across pages are
    // harmless, and a brush may overlap its own jar (both pick one tool).
    const std::vector<std::vector<Item>> pages = {
        {{"Spa_Green_mask.png", 100, 165},
         {"Spa_shower.png", 370, 165},
         {"Spa_napkin.png", 620, 165}},
        {{"Spa_Green_brush.png", 140, 125}, {"Spa_shower.png", 370, 165}},
        {{"Spa_Blue_brush.png", 140, 125}, {"Spa_shower.png", 380, 165}},
        {{"Spa_Blue_Mask.png", 100, 165},
         {"Spa_shower.png", 380, 165},
         {"Spa_napkin.png", 630, 165}},
        {{"Spa_pimple-removel.png", 110, 165},
         {"Spa_Use_plucker.png", 380, 145},
         {"Spa_eye-black-part--remover.png", 630, 145}},
        {{"Spa_cocumber.png", 75, 160},
         {"Spa_cocumber.png", 165, 160},
         {"Spa_shower.png", 380, 165},
         {"Spa_napkin.png", 620, 165}},
        {{"Spa_Streamer.png", 250, 195}, {"Spa_napkin.png", 530, 165}},
    };
    for (const auto& page : pages) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            int wi, hi;
            ASSERT_TRUE(builtSize(page[i].name, wi, hi)) << page[i].name;
            // A tool 220 high at y 165 reaches exactly 275, which is where the limit of 220 on
            // some tray tools comes from. Moving a tool up means that its picture has to shrink.
            EXPECT_LE(page[i].y + hi / 2.0, 275) << page[i].name << " leaves the tray band";
            EXPECT_GE(page[i].y - hi / 2.0, 0) << page[i].name << " leaves the tray band";
            // Starts after i, so each pair is looked at once and no tool is compared with itself.
            for (std::size_t j = i + 1; j < page.size(); ++j) {
                int wj, hj;
                ASSERT_TRUE(builtSize(page[j].name, wj, hj));
                // Two boxes are apart when their centres are at least half of both sizes away from
                // each other in one direction. Touching edges count as apart: the two slices stand
                // 90 apart and could be up to 90 wide.
                bool apart = std::abs(page[i].x - page[j].x) >= (wi + wj) / 2.0 ||
                             std::abs(page[i].y - page[j].y) >= (hi + hj) / 2.0;
                EXPECT_TRUE(apart) << page[i].name << " overlaps " << page[j].name;
            }
        }
    }
}

TEST(ContentTest, SwappedPicturesShareOneSize) {
    // Pictures that take each other's place on screen. With one size per family, a swap neither
    // moves nor stretches what is shown.
    std::vector<std::vector<std::string>> families = {
        {"MainScreen_sound-on.png", "MainScreen_sound-off.png"},
        {"MainScreen_mashine-1].png", "MainScreen_machine-2].png"},
        {"sound_on_Setting.png", "sound_off_Setting.png"},
        {"Spa_eye-less.png", "Spa_eye-blink.png"},
        {"Spa_Plucker_Open.png", "Spa_Plucker_Close.png"},
        {"Eyebrow_Normal.png", "Eyebrow_Happy.png", "Eyebrow_Angry.png", "Eyebrow_Sad.png"},
        {"Lips_Normal.png", "Lips_Happy.png", "Lips_Angry.png"},
        {"Straight_Hair_1.png", "Straight_Hair_2.png", "Curl_Hair_1.png", "Curl_Hair_2.png",
         "Soft_Curl_Hair_1.png", "Soft_Curl_Hair_2.png"},
        {"sewing_dress_1.png", "sewing_dress_2.png"},
        {"hidden objt lip normal.png", "hidden objt lip smile.png"},
        {"dressup eyeblink.png", "dressup eyeblink1.png"},
        {"Dressup_back_hair_0.png", "Dressup_back_hair_2.png", "Dressup_back_hair_3.png",
         "Dressup_back_hair_5.png"},
    };
    struct Pattern {
        const char* pattern;
        int from, to;
    };
    for (const Pattern& p : std::vector<Pattern>{{"level_%d.png", 1, 6},
                                                 {"Eye-ball_%d.png", 0, 10},
                                                 {"cheek_image_%d.png", 0, 10},
                                                 {"eye-shedow_%d.png", 0, 10},
                                                 {"makeup_view_hair_%d.png", 0, 10},
                                                 {"lips_%d.png", 1, 10},
                                                 {"eye-less-_%d.png", 0, 10},
                                                 {"dressup glowes%d.png", 0, 10},
                                                 {"dressup eye-shedow_%d.png", 0, 10},
                                                 {"dressup eye-less-_%d.png", 0, 10},
                                                 {"dressup lips_%d.png", 1, 10},
                                                 {"dressup_eye-ball_%d.jpg", 0, 10},
                                                 {"Dressup_Front_hair_%d.png", 0, 10},
                                                 {"Hair_band_inuse%d.png", 0, 10},
                                                 {"dressup Shoes in use%d.png", 1, 10},
                                                 {"dressup dress in use%d.png", 0, 10},
                                                 {"dressup_necklace_inuse%d.png", 0, 10},
                                                 {"machine%d.png", 1, 4},
                                                 {"phase_1_%d.png", 1, 4}}) {
        families.push_back(numbered(p.pattern, p.from, p.to));
    }
    // Left and right eyelids go into one family, so all eight frames must agree and not only the
    // four of each side.
    auto eyelids = numbered("eye_ani_%d_L.png", 1, 4);
    for (const auto& r : numbered("eye_ani_%d_R.png", 1, 4)) eyelids.push_back(r);
    families.push_back(eyelids);
    // These names are already in a family above. They are repeated here to tie one more necklace
    // picture, whose name does not fit the pattern, to the same size.
    families.push_back(numbered("dressup_necklace_inuse%d.png", 1, 10));
    families.back().push_back("dress up neckless in use1.png");

    std::vector<std::string> bad;
    for (const auto& family : families) {
        // A negative width means that there is no reference yet. The first picture of the family
        // that can be read sets it, so one missing at the front does not make all the others
        // appear wrong.
        int w0 = -1, h0 = -1;
        for (const auto& name : family) {
            int w, h;
            if (!builtSize(name, w, h)) {
                bad.push_back(name + ": missing");
            } else if (w0 < 0) {
                w0 = w, h0 = h;
            } else if (w != w0 || h != h0) {
                bad.push_back(name + " differs from " + family.front());
            }
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

namespace {

// What a probed pixel must be. Light asks for a visible pixel with all three colours at 200 or
// more, since a tint multiplies and would hardly show on a dark one.
enum class Alpha { Clear, Solid, Partly, Light };

struct Probe {
    const char* name;
    double x, y;  // pixels from the top-left corner
    Alpha want;
};

// A point of a scene shown in a picture centred at `centre`, in pixels.
Probe inPicture(const char* name, double cx, double cy, double w, double h, double px, double py,
                Alpha want) {
    // Takes a scene point, with y upwards, to a pixel counted from the picture's top left. For a
    // picture of 480 x 520 centred at (384, 610), the point (270, 592) gives x 270 - 384 + 240 =
    // 126 and y 260 - (592 - 610) = 278. The size is passed in, so it must be that of the file, or
    // the probe lands in the wrong place.
    return Probe{name, px - cx + w / 2, h / 2 - (py - cy), want};
}

}  // namespace

TEST(ContentTest, PicturesAreClearWhereTheScenesLookThrough) {
    std::vector<Probe> probes = {
        // The round fade: a hole of at least 76 in the middle, black around.
        {"round_fade.png", 640, 640, Alpha::Clear},
        {"round_fade.png", 640 + 37, 640, Alpha::Clear},
        {"round_fade.png", 640, 640 - 37, Alpha::Clear},
        {"round_fade.png", 0, 0, Alpha::Solid},
        {"round_fade.png", 640, 760, Alpha::Solid},
        // The pimple and probe dot, and the brow hairs, inside clear boxes.
        {"Spa_pimple-remover.png", 35, 35, Alpha::Solid},
        {"Spa_pimple-remover.png", 3, 3, Alpha::Clear},
        {"Spa_pimple-remover.png", 35, 6, Alpha::Clear},
        {"Spa_Left_Up_EyeBrow Hair_ (1).png", 6, 32, Alpha::Solid},
        {"Spa_Left_Up_EyeBrow Hair_ (1).png", 6, 2, Alpha::Clear},
        {"Spa_Right_Down_EyeBrow Hair_ (1).png", 6, 61, Alpha::Clear},
        // The held shower: its head in the corner, the rest mostly clear.
        {"Spa_Use_shower.png", 30, 55, Alpha::Solid},
        {"Spa_Use_shower.png", 900, 200, Alpha::Clear},
        {"Spa_Use_shower.png", 200, 900, Alpha::Clear},
        {"black-bg.png", 80, 105, Alpha::Partly},
        // Tinted pictures are light, so that the tint shows.
        {"Color_Bottle_Part2.png", 56, 110, Alpha::Light},
        {"HairParticleImage.png", 20, 20, Alpha::Light},
        {"particle_dot.png", 16, 16, Alpha::Light},
    };
    for (const char* strand : {"Straight_Hair_1.png", "Straight_Hair_2.png", "Curl_Hair_1.png",
                               "Curl_Hair_2.png", "Soft_Curl_Hair_1.png", "Soft_Curl_Hair_2.png"}) {
        // The same spot is probed in all six, which works because SwappedPicturesShareOneSize
        // holds them to one size.
        probes.push_back({strand, 20, 300, Alpha::Light});
    }
    // Faces show the eye whites behind them through openings at the eyes;
    // the resting eyelid frames leave the eyes open.
    auto eyes = [&](const char* face, double cx, double cy, double w, double h,
                    std::vector<std::pair<double, double>> points, Alpha want) {
        for (auto [x, y] : points) probes.push_back(inPicture(face, cx, cy, w, h, x, y, want));
    };
    eyes("Spa_face.png", 384, 610, 480, 520, {{270, 592}, {496, 591}}, Alpha::Clear);
    // A solid point beside the openings is needed as well; without it a wholly transparent picture
    // would pass.
    eyes("Spa_face.png", 384, 610, 480, 520, {{384, 450}}, Alpha::Solid);
    eyes("Spa_eye-less.png", 386.5, 594, 360, 90, {{270, 592}, {496, 591}}, Alpha::Clear);
    eyes("makeup_view_face2.png", 374, 205, 440, 470, {{262, 177}, {486, 178}}, Alpha::Clear);
    eyes("makeup_view_face2.png", 374, 205, 440, 470, {{374, 80}}, Alpha::Solid);
    eyes("Character_face.png", 382.08, 561.92, 470, 500, {{275.24, 543.99}, {491.9, 543.99}},
         Alpha::Clear);
    // The eye's point is taken into the small 110 x 70 frame: x is 275.24 - 266.27 + 55 = 63.97
    // and y is 35 - 1.95 = 33.05, so pixel (63, 33) is read.
    eyes("eye_ani_1_L.png", 266.27, 542.04, 110, 70, {{275.24, 543.99}}, Alpha::Clear);
    eyes("eye_ani_1_R.png", 500.87, 542.04, 110, 70, {{491.9, 543.99}}, Alpha::Clear);
    eyes("dressup_face.png", 133, 120, 266, 240, {{85, 106}, {184, 106}}, Alpha::Clear);
    eyes("dressup eyeblink.png", 134, 105, 230, 50, {{83, 103}, {184, 104}}, Alpha::Clear);
    // Front hair frames the face: clear over its middle, hair over the crown.
    eyes("makeup_view_hair_0.png", 379, 127, 620, 760, {{374, 205}}, Alpha::Clear);
    eyes("makeup_view_hair_0.png", 379, 127, 620, 760, {{374, 460}}, Alpha::Solid);
    // The picture is centred far below the face, so both points fall in its upper part: the face
    // at row 161 and the crown at row 31.
    eyes("Dressup_Front_hair_0.png", 129.49, -118.58, 400, 800, {{133, 120}}, Alpha::Clear);
    eyes("Dressup_Front_hair_0.png", 129.49, -118.58, 400, 800, {{133, 250}}, Alpha::Solid);

    // Many pictures are probed more than once, so each is decoded once and kept. One that cannot
    // be decoded is not kept and is reported again for each of its probes.
    std::map<std::string, Rgba> decoded;
    std::vector<std::string> bad;
    for (const Probe& p : probes) {
        auto it = decoded.find(p.name);
        if (it == decoded.end()) {
            Rgba img;
            if (!decodePng(p.name, img)) {
                bad.push_back(std::string(p.name) + ": cannot decode");
                continue;
            }
            it = decoded.emplace(p.name, std::move(img)).first;
        }
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // Has to come before at(), which does not check. It also catches a picture smaller than
        // the layout assumes.
        if (x < 0 || y < 0 || x >= it->second.w || y >= it->second.h) {
            bad.push_back(std::string(p.name) + ": probe outside the picture");
            continue;
        }
        const unsigned char* c = it->second.at(x, y);
        bool ok = false;
        switch (p.want) {
            case Alpha::Clear:
                ok = c[3] == 0;
                break;
            case Alpha::Solid:
                ok = c[3] == 255;
                break;
            case Alpha::Partly:
                ok = c[3] > 0 && c[3] < 255;
                break;
            case Alpha::Light:
                // The decoded colour is not multiplied by alpha, so a faint but white pixel counts
                // as light. The colour of a wholly clear pixel means nothing, hence the test on
                // alpha.
                ok = c[3] > 0 && c[0] >= 200 && c[1] >= 200 && c[2] >= 200;
                break;
        }
        if (!ok) {
            bad.push_back(std::string(p.name) + " at (" + std::to_string(x) + ", " +
                          std::to_string(y) + "): alpha " + std::to_string(c[3]));
        }
    }
    // "None" pictures are wholly clear.
    for (const char* none :
         {"cheek_image_0.png", "eye-shedow_0.png", "eye-less-_0.png", "dressup eye-less-_0.png",
          "dressup glowes0.png", "dressup eye-shedow_0.png", "Hair_band_inuse0.png",
          "dressup_necklace_inuse0.png"}) {
        Rgba img;
        if (!decodePng(none, img)) {
            bad.push_back(std::string(none) + ": cannot decode");
            continue;
        }
        // Starts at the first alpha byte and goes on in steps of four, so only alpha is read;
        // colour left in a clear pixel does no harm. The first visible pixel ends the search,
        // which gives one message per picture.
        for (std::size_t i = 3; i < img.px.size(); i += 4) {
            if (img.px[i] != 0) {
                bad.push_back(std::string(none) + ": not clear");
                break;
            }
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}
