// Text of any bytes drawn by the text rasteriser, as labels draw it. The
// first byte picks the font and the alignment, the second the size.
#include <cstdlib>

#include "FuzzSupport.h"
#include "kestrel/Ref.h"
#include "kestrel/TextRasterizer.h"
#include "kestrel/Texture.h"

using namespace kestrel;

namespace {

void once() {
    static bool done = false;
    if (done) return;
    done = true;
    // The game's fonts; a name that is not there gives the fallback font.
    fuzz::copyRealContent("GROBOLD.ttf");
    fuzz::copyRealContent("rial Rounded MT Bold.ttf");
    fuzz::writeContent("Broken.ttf", "not a font at all");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    once();
    if (size < 2) return 0;
    static const char* const fonts[] = {"GROBOLD", "rial Rounded MT Bold", "Missing Font",
                                        "Broken.ttf"};
    const std::string font = fonts[data[0] % 4];
    const auto alignment = static_cast<TextAlignment>((data[0] >> 2) % 3);
    // Mostly label sizes; now and then anything the engine allows.
    const float pixelSize =
        (data[0] & 0xc0) == 0xc0 ? float(data[1]) * 4 + 0.5f : float(data[1] % 64) + 1;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    TextMetrics metrics;
    RefPtr<Texture> texture(TextRasterizer::render(text, font, pixelSize, alignment, &metrics));
    if (!texture || texture->pixelWidth() != metrics.width ||
        texture->pixelHeight() != metrics.height)
        std::abort();
    if (metrics.lineCount > 0 && std::size_t(metrics.lineCount) != metrics.lineWidths.size())
        std::abort();
    for (std::size_t i = 0; i < metrics.glyphFaces.size(); ++i) metrics.glyphFile(i);
    fuzz::tearDownInput();
    return 0;
}
