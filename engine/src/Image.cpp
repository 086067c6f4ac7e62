#include "kestrel/Image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "kestrel/Paths.h"

namespace kestrel {
namespace {

// Both decoders leave their C frames by longjmp, so the frames that call
// setjmp hold nothing with a destructor: their results go into a Decoded
// owned by the caller.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t*> rows;
    char message[JMSG_LENGTH_MAX > 256 ? JMSG_LENGTH_MAX : 256] = {};
};

void setMessage(Decoded* out, const char* message) {
    std::snprintf(out->message, sizeof out->message, "%s", message);
}

bool sizeIsSane(Decoded* out, unsigned long width, unsigned long height) {
    if (width == 0 || height == 0) {
        setMessage(out, "the picture has no pixels (zero width or height)");
        return false;
    }
    if (width > unsigned(Image::kMaxSide) || height > unsigned(Image::kMaxSide)) {
        std::snprintf(out->message, sizeof out->message,
                      "the picture claims %lu x %lu pixels (at most %d on a side)", width, height,
                      Image::kMaxSide);
        return false;
    }
    return true;
}

// --- PNG ---------------------------------------------------------------

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct PngSource {
    const uint8_t* data;
    std::size_t size;
    std::size_t position;
    Decoded* out;
};

void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    setMessage(source->out, message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) png_error(png, "the file ends early (truncated)");
    std::memcpy(into, source->data + source->position, count);
    source->position += count;
}

// libpng sizes a chunk's buffer from the length its header claims before it
// reads the chunk (a claim beyond its limits is only a warning), so a few bytes
// claiming 2 GB would cost 2 GB. Every chunk before the pixel data, which
// png_read_info reads whole, must fit in the file.
bool chunksFit(const uint8_t* data, std::size_t size, Decoded* out) {
    std::size_t at = sizeof kPngSignature;
    while (size - at >= 8) {
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) return true;
        const std::size_t length = std::size_t(data[at]) << 24 | std::size_t(data[at + 1]) << 16 |
                                   std::size_t(data[at + 2]) << 8 | data[at + 3];
        // The length, the type, the data and the CRC.
        if (length + 12 > size - at) {
            setMessage(out, "a chunk claims more bytes than the file holds (truncated or corrupt)");
            return false;
        }
        at += 12 + length;
    }
    // A chunk header cut short is libpng's to report.
    return true;
}

bool decodePng(png_structp png, png_infop info, PngSource* source) {
    Decoded* out = source->out;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, pngRead);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (!sizeIsSane(out, width, height)) return false;
    // Deflate packs at most about 1032 bytes into one, so a file far smaller
    // than its stated picture is truncated; refusing it here keeps a broken
    // header from costing a huge allocation.
    const unsigned channels = png_get_channels(png, info);
    const std::size_t rawBytes =
        std::size_t(height) * (1 + (std::size_t(width) * channels * depth + 7) / 8);
    if (rawBytes / 1100 > source->size) {
        setMessage(out, "the file is far too short for its picture size (truncated)");
        return false;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) {
        setMessage(out, "unsupported PNG pixel layout");
        return false;
    }
    out->rgba.resize(std::size_t(width) * height * 4);
    out->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        out->rows[y] = out->rgba.data() + std::size_t(y) * width * 4;
    png_read_image(png, out->rows.data());
    // What follows the pixel data (IEND, text chunks) is not needed, so a
    // file cut just after its pixels still shows.
    out->width = int(width);
    out->height = int(height);
    return true;
}

bool loadPng(const uint8_t* data, std::size_t size, Decoded* out) {
    if (!chunksFit(data, size, out)) return false;
    PngSource source{data, size, 0, out};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    if (!png) {
        setMessage(out, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    const bool ok = info && decodePng(png, info, &source);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

// --- JPEG --------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    Decoded* out;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->out->message);
    std::longjmp(errors->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // libjpeg pads a truncated file with grey and only warns; a cut picture
    // counts as corrupt here.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        setMessage(errors->out, "the file ends early (truncated)");
        std::longjmp(errors->jump, 1);
    }
}

bool decodeJpeg(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data,
                std::size_t size) {
    Decoded* out = errors->out;
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(cinfo);
    // Progressive files hold every coefficient in memory; this bounds what
    // a lying header can ask for.
    cinfo->mem->max_memory_to_use = 256L << 20;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    if (!sizeIsSane(out, cinfo->image_width, cinfo->image_height)) return false;
    if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
        setMessage(out, "CMYK JPEG files are not supported");
        return false;
    }
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    const std::size_t rowBytes = std::size_t(cinfo->output_width) * 4;
    // Rows are added as they decode, so a truncated file stops the growth
    // at the point where its data ends.
    while (cinfo->output_scanline < cinfo->output_height) {
        const std::size_t offset = std::size_t(cinfo->output_scanline) * rowBytes;
        out->rgba.resize(offset + rowBytes);
        JSAMPROW row = out->rgba.data() + offset;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    out->width = int(cinfo->output_width);
    out->height = int(cinfo->output_height);
    return true;
}

bool loadJpeg(const uint8_t* data, std::size_t size, Decoded* out) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegErrorExit;
    errors.manager.emit_message = jpegMessage;
    errors.out = out;
    const bool ok = decodeJpeg(&cinfo, &errors, data, size);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

// --- PNG writing -------------------------------------------------------

struct PngSink {
    std::FILE* file;
    char message[256];
};

void pngWriteError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

bool encodePng(png_structp png, png_infop info, PngSink* sink, int width, int height,
               uint8_t* const* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, sink->file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void Image::reset() {
    width_ = height_ = 0;
    rgba_.clear();
    rgba_.shrink_to_fit();
}

void Image::resize(int width, int height) {
    reset();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    width_ = width;
    height_ = height;
    rgba_.assign(std::size_t(width) * height * 4, 0);
}

bool Image::load(const std::string& path) {
    reset();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error_ = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // No picture within the size limit needs more than this.
        if (bytes.size() + got > (std::size_t(1) << 30)) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        error_ = "the file cannot be read";
        return false;
    }
    if (tooLarge) {
        error_ = "the file is too large for a picture";
        return false;
    }
    return loadFromMemory(bytes.data(), bytes.size());
}

bool Image::loadFromMemory(const uint8_t* data, std::size_t size) {
    reset();
    error_.clear();
    if (!data || size == 0) {
        error_ = "the file is empty";
        return false;
    }
    Decoded decoded;
    bool ok = false;
    if (size >= sizeof kPngSignature &&
        std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        ok = loadPng(data, size, &decoded);
    } else if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        ok = loadJpeg(data, size, &decoded);
    } else {
        setMessage(&decoded, "not a PNG or JPEG file");
    }
    if (!ok) {
        error_ = decoded.message[0] ? decoded.message : "the picture cannot be decoded";
        return false;
    }
    width_ = decoded.width;
    height_ = decoded.height;
    rgba_ = std::move(decoded.rgba);
    return true;
}

bool Image::savePng(const std::string& path) const {
    error_.clear();
    if (empty() || rgba_.size() != std::size_t(width_) * height_ * 4) {
        error_ = "nothing to save (the image is empty)";
        return false;
    }
    // Written beside the target and renamed over it, so that a failed save
    // never leaves half a picture in place of the previous one.
    const std::string temporary = path + ".part";
    PngSink sink{std::fopen(temporary.c_str(), "wb"), {}};
    if (!sink.file) {
        error_ = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t*> rows(static_cast<std::size_t>(height_));
    uint8_t* base = const_cast<uint8_t*>(rgba_.data());
    for (int y = 0; y < height_; ++y) rows[std::size_t(y)] = base + std::size_t(y) * width_ * 4;
    bool ok = false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngWriteError, pngWarning);
    if (png) {
        png_infop info = png_create_info_struct(png);
        ok = info && encodePng(png, info, &sink, width_, height_, rows.data());
        png_destroy_write_struct(&png, info ? &info : nullptr);
    }
    const bool flushed = std::fflush(sink.file) == 0 && !std::ferror(sink.file);
    const bool closed = std::fclose(sink.file) == 0;
    if (!ok || !flushed || !closed) {
        error_ = "cannot write " + path + ": " + (sink.message[0] ? sink.message : "write failed");
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error_ = "cannot write " + path + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    Paths::reportFileWritten(path);
    return true;
}

}  // namespace kestrel
