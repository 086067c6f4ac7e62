// Writes the hand-made seed inputs of every fuzz target: pictures in every
// PNG and JPEG layout the decoders know, property lists of every kind in both
// forms, particle descriptions with an embedded picture, atlases in both
// header styles, runner scripts, banner texts and text in many scripts. The
// run script adds the real content files.
//   fuzz_seeds OUTPUT_FOLDER
#include <plist/plist.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

// Root of the output tree. main sets it before the first generator runs, because save reads it and
// the generators pass only a target and a file name.
std::string out;

// Writes one seed to out/target/name, where target is a fuzz program's name without its prefix,
// such as image for fuzz_image. Folders that exist are kept and a file of the same name is
// replaced, so a second run into the same folder is fine.
void save(const std::string& target, const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(out) / target;
    std::filesystem::create_directories(folder);
    // Binary mode keeps line feeds and carriage returns as they are, which the pictures and the
    // CRLF atlas depend on.
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// --- pictures ---------------------------------------------------------------

void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    // The I/O pointer is the string that png() registers with png_set_write_fn. libpng hands over
    // a picture in many pieces, so each one is appended.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}
// Must exist although it does nothing: given a null flush function, libpng may fall back to its
// own, which treats the I/O pointer as a FILE.
void pngFlush(png_structp) {}

// A small picture of the colour type and depth; samples from a pattern.
std::string png(int colorType, int depth, bool interlaced, bool transparency, int w = 7,
                int h = 5) {
    // The depth must be one that PNG allows for the colour type, and transparency must be false
    // for types with an alpha channel, because PNG forbids a tRNS chunk there.
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to precede the calls that can fail.
    // Aborting means a half-written picture is never returned as a seed.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &bytes, pngWrite, pngFlush);
    png_set_IHDR(png, info, w, h, depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for each value a sample can take, 2 at depth 1 and 256 at depth 8, so the byte
        // pattern used as pixels cannot index past the palette.
        const int entries = 1 << depth;
        png_color palette[256];
        for (int i = 0; i < entries; ++i)
            palette[i] = {png_byte(i * 16), png_byte(255 - i), png_byte(i * 7)};
        png_set_PLTE(png, info, palette, entries);
        if (transparency) {
            // A tRNS chunk may be shorter than the palette, and the remaining entries are opaque.
            // pal1 has two colours and gets only 0 and 64; pal8 gets all four alphas and keeps 252
            // opaque entries.
            png_byte alpha[4] = {0, 64, 128, 200};
            png_set_tRNS(png, info, alpha, std::min(entries, 4), nullptr);
        }
    } else if (transparency) {
        png_color_16 key{};
        // Samples equal to this key become transparent. 1 is the highest gray value at depth 1, so
        // the same key is in range at every depth.
        key.gray = 1;
        key.red = key.green = key.blue = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("fuzz seed");
    png_set_text(png, info, &text, 1);
    png_set_gAMA(png, info, 0.45455);
    // Writes the chunks that come before the pixels, so the palette, transparency, text and gamma
    // have to be set by now.
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colorType == PNG_COLOR_TYPE_RGB     ? 3
                         : colorType == PNG_COLOR_TYPE_GA      ? 2
                                                               : 1;
    // Rounds up to whole bytes, since each PNG row starts on a byte boundary. Seven 1-bit gray
    // pixels take (7 + 7) / 8 = 1 byte, seven 16-bit RGB pixels (336 + 7) / 8 = 42.
    const std::size_t rowBytes = (std::size_t(w) * channels * depth + 7) / 8;
    std::vector<png_byte> pixels(rowBytes * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = png_byte(i * 37 + (i >> 3));
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + rowBytes * y;
    // Takes the whole picture and makes the Adam7 passes itself, so the same row pointers serve
    // interlaced and plain output.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Compresses a patterned picture in memory. components is 1 for gray, 4 for CMYK and otherwise
// must be 3, as every other value is declared RGB. restart counts the MCUs between restart
// markers, with 0 for none. The default 19 by 11 is no multiple of the 8-sample block, so the edge
// blocks are partly filled.
std::string jpeg(int components, bool progressive, bool arithmetic, int restart, int w = 19,
                 int h = 11) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal error, which is why the calls below have no
    // checks.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // Derives the file's colour space from in_color_space, so that must be set first. It also
    // resets the coding options, so quality, progression, arithmetic coding and restarts have to
    // follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    cinfo.restart_interval = restart;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * components);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and shifts the pattern
    // from row to row. jpeg_finish_compress needs every row to have been written.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = JSAMPLE((i * 13 + cinfo.next_scanline * 29) & 0xff);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress. The buffer was allocated by
    // jpeg_mem_dest and belongs to the caller, so it is copied here and freed separately from
    // cinfo.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

void pictures() {
    struct Layout {
        const char* name;
        int type, depth;
    };
    const Layout layouts[] = {
        {"gray1", PNG_COLOR_TYPE_GRAY, 1},        {"gray2", PNG_COLOR_TYPE_GRAY, 2},
        {"gray4", PNG_COLOR_TYPE_GRAY, 4},        {"gray8", PNG_COLOR_TYPE_GRAY, 8},
        {"gray16", PNG_COLOR_TYPE_GRAY, 16},      {"ga8", PNG_COLOR_TYPE_GA, 8},
        {"ga16", PNG_COLOR_TYPE_GA, 16},          {"rgb8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16}, {"pal1", PNG_COLOR_TYPE_PALETTE, 1},
        {"pal2", PNG_COLOR_TYPE_PALETTE, 2},      {"pal4", PNG_COLOR_TYPE_PALETTE, 4},
        {"pal8", PNG_COLOR_TYPE_PALETTE, 8},
    };
    // Fifteen layouts give 41 files: a plain and an interlaced one each, and a tRNS one for the
    // eleven without an alpha channel.
    for (const Layout& l : layouts) {
        const bool alpha = l.type & PNG_COLOR_MASK_ALPHA;
        save("image", std::string(l.name) + ".png", png(l.type, l.depth, false, false));
        save("image", std::string(l.name) + "-adam7.png", png(l.type, l.depth, true, false));
        if (!alpha)
            save("image", std::string(l.name) + "-trns.png", png(l.type, l.depth, false, true));
    }
    save("image", "one-pixel.png", png(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 1, 1));
    // At a width of one pixel, Adam7 passes 2, 4 and 6 hold no columns, so a decoder has to skip
    // empty passes.
    save("image", "tall.png", png(PNG_COLOR_TYPE_GRAY, 8, true, false, 1, 40));
    save("image", "baseline.jpg", jpeg(3, false, false, 0));
    save("image", "gray.jpg", jpeg(1, false, false, 0));
    save("image", "progressive.jpg", jpeg(3, true, false, 0));
    save("image", "progressive-gray.jpg", jpeg(1, true, false, 0));
    save("image", "arithmetic.jpg", jpeg(3, false, true, 0));
    // With the default chroma sampling an MCU covers 16 by 16 pixels. The 19 by 11 picture
    // therefore has two, and an interval of 1 puts a marker between them.
    save("image", "restart.jpg", jpeg(3, false, false, 1));
    save("image", "cmyk.jpg", jpeg(4, false, false, 0));
    save("image", "one-pixel.jpg", jpeg(3, false, false, 0, 1, 1));
}

// --- property lists ---------------------------------------------------------

std::string xml(plist_t node) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &bytes, &length);
    std::string s(bytes, length);
    // plist_to_xml allocates the text and leaves it to the caller, so it is released once copied.
    std::free(bytes);
    return s;
}

std::string binary(plist_t node) {
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    // The binary form contains zero bytes, so the string must be built from the length and not up
    // to a terminator.
    std::string s(bytes, length);
    std::free(bytes);
    return s;
}

// Builds a dictionary with many node kinds and nested containers. Setting or appending an item
// hands it to its container, so the caller frees only the returned root.
plist_t everyKind() {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "yes", plist_new_bool(1));
    plist_dict_set_item(root, "no", plist_new_bool(0));
    plist_dict_set_item(root, "small", plist_new_uint(7));
    plist_dict_set_item(root, "negative", plist_new_uint(uint64_t(-42)));
    plist_dict_set_item(root, "huge", plist_new_uint(0xffffffffffffffffULL));
    plist_dict_set_item(root, "real", plist_new_real(0.91));
    plist_dict_set_item(root, "tiny", plist_new_real(1e-300));
    plist_dict_set_item(root, "text", plist_new_string("caf\xc3\xa9 <&> \xe6\x97\xa5\xe6\x9c\xac"));
    plist_dict_set_item(root, "empty", plist_new_string(""));
    // The length is passed because the data itself begins with a zero byte.
    plist_dict_set_item(root, "bytes", plist_new_data("\x00\x01\xfe\xff", 4));
    plist_dict_set_item(root, "when", plist_new_date(600000000, 5));
    plist_dict_set_item(root, "uid", plist_new_uid(3));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string("a"));
    plist_array_append_item(list, plist_new_real(-1.5));
    plist_t inner = plist_new_dict();
    plist_dict_set_item(inner, "deep", plist_new_array());
    plist_array_append_item(list, inner);
    plist_dict_set_item(root, "list", list);
    return root;
}

void propertyLists() {
    // Shared by the plist and user_defaults seeds, so it is freed only at the end.
    plist_t root = everyKind();
    save("plist", "every-kind.xml", xml(root));
    save("plist", "every-kind.bin", binary(root));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string("root is a list"));
    // A list at the root parses as a property list, yet fuzz_plist still demands a dictionary from
    // loadFromMemory.
    save("plist", "array-root.xml", xml(list));
    save("plist", "array-root.bin", binary(list));
    plist_free(list);
    plist_t empty = plist_new_dict();
    save("plist", "empty.xml", xml(empty));
    save("plist", "empty.bin", binary(empty));
    plist_free(empty);
    save("plist", "bom.xml", "\xEF\xBB\xBF" + xml(root));

    // The store the game writes, and the same store in binary form.
    plist_t store = plist_new_dict();
    // These are the four keys that fuzz_user_defaults reads before it touches whatever else the
    // file holds.
    plist_dict_set_item(store, "Ad_Gravity_Bottom", plist_new_bool(1));
    plist_dict_set_item(store, "Scale_Ratio", plist_new_real(0.91));
    plist_dict_set_item(store, "isAdColonyAdAvailable", plist_new_bool(0));
    plist_dict_set_item(store, "Sound", plist_new_uint(1));
    save("user_defaults", "store.xml", xml(store));
    save("user_defaults", "store.bin", binary(store));
    save("user_defaults", "every-kind.xml", xml(root));
    save("user_defaults", "every-kind.bin", binary(root));
    // The cut comes before the closing tag, so the XML is incomplete. For a store that fails to
    // parse, fuzz_user_defaults demands a byte-for-byte copy under the corrupt suffix.
    save("user_defaults", "truncated.xml", xml(store).substr(0, 120));
    plist_free(store);
    plist_free(root);
}

std::string base64(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits, then emits four 6-bit digits. The uint8_t casts
        // stop bytes above 127 from being sign-extended over their neighbours. A missing byte
        // counts as zero and its digit becomes padding: the single byte 0x4d gives indexes 19 and
        // 16, so TQ==.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
        s += alphabet[(n >> 18) & 63];
        s += alphabet[(n >> 12) & 63];
        s += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        s += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return s;
}

std::string gzip(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 selects a gzip header and trailer instead of zlib's. This
    // must precede deflateBound, whose answer depends on the stream's settings.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    // The output has room for the worst case, so one call with Z_FINISH completes the stream, and
    // total_out is then the real length.
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string zlibPacked(const std::string& bytes) {
    uLongf size = compressBound(bytes.size());
    std::string packed(size, '\0');
    // size goes in as the buffer's capacity and comes back as the packed length, to which the
    // string is then cut.
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    packed.resize(size);
    return packed;
}

// Builds a full description; radius switches the emitter type, position type, duration and final
// size together. Every number is stored as a real, even the ones used as counts or types. The
// caller owns the result.
plist_t particle(bool radius) {
    plist_t d = plist_new_dict();
    auto real = [&](const char* key, double v) { plist_dict_set_item(d, key, plist_new_real(v)); };
    real("duration", radius ? 2 : -1);
    real("maxParticles", 40);
    real("particleLifespan", 1);
    real("particleLifespanVariance", 0.5);
    real("angle", 90);
    real("angleVariance", 30);
    real("speed", 60);
    real("speedVariance", 10);
    real("gravityx", 0);
    real("gravityy", -40);
    real("sourcePositionVariancex", 8);
    real("sourcePositionVariancey", 8);
    real("startParticleSize", 12);
    real("startParticleSizeVariance", 4);
    real("finishParticleSize", radius ? 2 : -1);
    for (const char* prefix : {"startColor", "finishColor"})
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
            // Forms keys such as startColorRed and, on the next line, startColorVarianceRed: two
            // prefixes by four channels give sixteen.
            real((std::string(prefix) + channel).c_str(), 0.8);
            real((std::string(prefix) + "Variance" + channel).c_str(), 0.2);
        }
    real("rotationStart", 0);
    real("rotationEnd", 180);
    real("radialAcceleration", 5);
    real("tangentialAcceleration", -5);
    real("maxRadius", 40);
    real("minRadius", 4);
    real("rotatePerSecond", 90);
    real("emitterType", radius ? 1 : 0);
    real("positionType", radius ? 2 : 1);
    return d;
}

void particles() {
    // A 4 by 4 picture keeps the embedded text short. The same bytes are wrapped as gzip, as zlib
    // and not at all, so the variants differ only in packing.
    const std::string picture = png(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 4, 4);
    struct Embedded {
        const char* name;
        std::string data;
    };
    const Embedded embedded[] = {
        {"embedded-gzip", base64(gzip(picture))},
        {"embedded-zlib", base64(zlibPacked(picture))},
        {"embedded-plain", base64(picture)},
        {"embedded-jpeg", base64(gzip(jpeg(3, false, false, 0, 4, 4)))},
    };
    for (const Embedded& e : embedded) {
        plist_t d = particle(false);
        plist_dict_set_item(d, "textureImageData", plist_new_string(e.data.c_str()));
        save("particles", std::string(e.name) + ".plist", xml(d));
        plist_free(d);
    }
    plist_t radius = particle(true);
    // Names a file instead of embedding data; fuzz_particles copies that picture into its content
    // beforehand.
    plist_dict_set_item(radius, "textureFileName", plist_new_string("particle_dot.png"));
    save("particles", "radius.plist", xml(radius));
    save("particles", "radius.bin", binary(radius));
    plist_free(radius);
}

// --- text formats -----------------------------------------------------------

void atlases() {
    // Region a gives its place with bounds and offsets, b with separate xy and size lines, so one
    // file covers both spellings. A blank line sets off the second page.
    save("atlas", "new-style.atlas",
         "\npage.png\nsize: 64, 64\nfilter: Linear, Linear\npma: true\n"
         "a\n  bounds: 0, 0, 16, 8\n  offsets: 1, 2, 18, 12\n  rotate: 90\n"
         "b\n  xy: 16, 0\n  size: 8, 8\n  split: 1, 1, 1, 1\n  pad: 0, 0, 0, 0\n  index: 3\n"
         "\nsecond.png\nsize: 32,32\nc\n  bounds: 1, 1, 4, 4\n");
    save("atlas", "crlf.atlas", "page.png\r\nsize: 8, 8\r\nr\r\n  xy: 0, 0\r\n  size: 8, 8\r\n");
}

void scripts() {
    save("runner_script", "every-command.txt",
         "# every command once\n"
         "seed 42\nframes 3\nwait 0.5\ntap 384 512\ndown 10 20 1\nmove 11.5 21 1\n"
         "up 12 22 1\ncancel 0 0\ndrag 100 100 200 300 0.25 2\nback\nbackground\nforeground\n"
         "reinit\ncall ScaleMyView 89\ncall ScaleMyView \"  49 px # not a comment \\\" \"\n"
         "call ScaleMyView null\ncall ScaleMyView \"\"\ncall saveShareCallback\n"
         "call isAdColonyAdAvailable\ncall AdColonyVideoShown\nshot title screen\n");
    // If the second line is refused, fuzz_runner_script demands that the valid frames command
    // before it is withheld too.
    save("runner_script", "bad.txt", "frames 2\nwait -1\n");
    // The frame count is the largest unsigned 64-bit number, and the touch id is one past the
    // largest signed 32-bit number.
    save("runner_script", "numbers.txt",
         "wait 1e300\nframes 18446744073709551615\ndown 1 2 2147483648\n");
}

void bannerTexts() {
    const char* texts[] = {"89",         "  49px",     "-12",         "+7",
                           "2147483647", "2147483648", "-2147483648", "-99999999999999999999",
                           "abc",        "",           "\t\n 0x10"};
    int i = 0;
    // Numbered names avoid turning odd texts into file names. By expectedNumber in
    // fuzz_scale_text, text1 reads as 49, text5 is held at INT_MAX, text7 at INT_MIN, and the last
    // gives 0 because reading stops at the x.
    for (const char* t : texts) save("scale_text", "text" + std::to_string(i++), t);
}

void texts() {
    // Two leading bytes: font and alignment, then size.
    const char* texts[] = {
        "Play",
        "Hello\nWorld\n\nagain",
        "caf\xc3\xa9 na\xc3\xafve",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
        "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
        "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80",
        "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9",
        "\xf0\x9f\x98\x80 emoji",
        "broken \xc3 \xe2\x82 \xf0\x9f\x98 \xff\xfe \xed\xa0\x80 \xc0\xaf",
        "tab\there\r\n\x01\x7f",
        "AV To Wa",
    };
    int i = 0;
    for (const char* t : texts) {
        // As fuzz_text decodes them, these give font 0 at size 21, font 1 at size 41 and the
        // missing font at size 34; the third also picks alignment 2. Each text is saved with all
        // three, making 33 files.
        const unsigned char control[][2] = {{0, 20}, {0x85, 40}, {0x0a, 33}};
        for (const auto& c : control)
            save("text", "text" + std::to_string(i++),
                 std::string(reinterpret_cast<const char*>(c), 2) + t);
    }
}

void hostEvents() {
    // A scene, frames, a tap in the middle, a drag across, the back key; then
    // the same with a touch at NaN and one far off the surface.
    for (int scene = 0; scene < 9; ++scene) {
        std::string e;
        e += char(scene);
        e += "\x00\x1f";                          // 32 frames
        e += "\x01\x00\x77\x77";                  // down in the middle
        e += "\x00\x05";                          // 6 frames
        e += "\x02\x00\x30\x77\x02\x00\xc0\x77";  // moves
        e += "\x03\x00\xc0\x77";                  // up
        e += "\x00\x1f\x05\x00\x1f";              // frames, back, frames
        save("host_events", "scene" + std::to_string(scene), e);
        std::string odd;
        // The top bit sets this first byte apart from the plain seed's, while the scene number
        // stays readable in the low bits: scene 3 becomes 0x83.
        odd += char(scene | 0x80);
        odd += "\x00\x1f";
        odd += std::string("\x01\x01\xf0\x00\x00\xc0\x7f\xf0\x00\x00\x80\x7f", 12);
        odd += "\x00\x02";
        odd += std::string("\x42\x02\xf0\xff\xff\x7f\x7f\x10\x03\xf0\x00\x00\x80\xff\x20", 15);
        odd += "\x06\x02\x86\x01\x07\x00\x07\x02\x04\x01\x77\x77";
        save("host_events", "odd" + std::to_string(scene), odd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    // Has to be set before the generators, which otherwise run in any order because each builds
    // and frees its own data.
    out = argv[1];
    pictures();
    propertyLists();
    particles();
    atlases();
    scripts();
    bannerTexts();
    texts();
    hostEvents();
    return 0;
}
