/*
 * Encodes an RGBA canvas as PNG or JPEG in memory and builds silent WAV data. Both picture
 * encoders clear the output, then feed their C library one row at a time. A library error jumps
 * back to the encoder's setjmp, which releases the library's state, fills in the reason and
 * returns false. PNG bytes reach the output through a callback; JPEG bytes are copied from
 * libjpeg's own buffer at the end.
 */
#include "Encode.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace assetgen {
namespace {

extern "C" void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

extern "C" void flushNothing(png_structp) {}

// The manager must stay the first member: libjpeg hands back a pointer to it, which
// jumpOnJpegError casts to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, hence the jump; the 1 makes setjmp yield
// non-zero.
extern "C" void jumpOnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Lowest byte first: 8000 (0x1F40) in 4 bytes becomes 40 1F 00 00.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

// Only plain values live in these frames across setjmp, so the error jumps
// skip no destructor.
bool encodePng(const Canvas& canvas, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures; the destroy call then frees the write struct if that one
    // was made.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    // After a jump here the output may already hold part of a picture, so its bytes count only
    // when the result is true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed to encode";
        return false;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width),
                 static_cast<png_uint_32>(canvas.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat placeholders: the up filter turns repeated rows into zeros, which
    // the fastest deflate level packs almost as well as the slowest.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(
                               &canvas.rgba[static_cast<std::size_t>(y) * canvas.width * 4]));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool encodeJpeg(const Canvas& canvas, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    std::vector<JSAMPLE> row(static_cast<std::size_t>(canvas.width) * 3);
    jpeg_compress_struct info;
    JpegError err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = jumpOnJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        error = "libjpeg failed to encode";
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(canvas.width);
    info.image_height = static_cast<JDIMENSION>(canvas.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set a quality, so
    // ours must follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* src =
            &canvas.rgba[static_cast<std::size_t>(info.next_scanline) * canvas.width * 4];
        for (int x = 0; x < canvas.width; ++x) {
            int a = src[x * 4 + 3];
            for (int k = 0; k < 3; ++k) {
                // Blends over white: 100 at alpha 128 gives (12800 + 32385) / 255 = 177. Alpha 255
                // keeps the value, alpha 0 gives 255.
                row[x * 3 + k] = static_cast<JSAMPLE>((src[x * 4 + k] * a + 255 * (255 - a)) / 255);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress; the copy must precede the free.
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

std::vector<std::uint8_t> encodeSilentWav(double seconds) {
    const std::uint32_t rate = 8000;
    auto samples = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t{44} + samples);
    putTag(out, "RIFF");
    std::uint32_t pad = samples & 1u;  // RIFF chunks have even lengths
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
    // then samples and pad. Three samples give 40, in a file of 48 bytes.
    putLe(out, 36 + samples + pad, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, rate, 4);
    putLe(out, rate, 4);  // bytes per second
    putLe(out, 1, 2);     // block align
    putLe(out, 8, 2);     // bits per sample
    putTag(out, "data");
    putLe(out, samples, 4);
    out.insert(out.end(), samples, 0x80);  // unsigned 8-bit silence
    if (pad) out.push_back(0);
    return out;
}

}  // namespace assetgen
