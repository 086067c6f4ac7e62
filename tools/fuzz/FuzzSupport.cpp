/*
 * Gives the fuzz targets a small engine set-up and scratch folders to feed it files from. setUp()
 * must run first, since the other functions build paths from the two folder names it fills in.
 * Targets then write or copy input files and may call tearDownInput() after each input. The
 * folders last for the whole process, so files stay until overwritten or removed at exit.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kestrel/AutoreleasePool.h"
#include "kestrel/Director.h"
#include "kestrel/GraphicsView.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"
#include "kestrel/Random.h"
#include "kestrel/TextureCache.h"

namespace fuzz {
namespace {

std::string content;
std::string writable;

std::string scratchFolder(const char* kind) {
    // Memory-backed when the machine has it: every input is written out.
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // mkdtemp replaces the X's in place, so the string must be writable. The trailing slash added
    // below lets callers append a file name directly.
    std::string pattern = (base / (std::string("velvetine-fuzz-") + kind + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

void removeScratch() {
    std::error_code ec;
    if (!content.empty()) std::filesystem::remove_all(content, ec);
    if (!writable.empty()) std::filesystem::remove_all(writable, ec);
}

}  // namespace

void setUp() {
    // A filled-in name doubles as the mark that set-up is done.
    if (!content.empty()) return;
    if (!std::getenv("FUZZ_LOG")) kestrel::Log::setEchoToStderr(false);
    content = scratchFolder("content");
    writable = scratchFolder("writable");
    // Registered after the two strings were constructed, so it runs before they are destroyed.
    std::atexit(removeScratch);
    kestrel::Paths::setContentFolder(content);
    kestrel::Paths::setWritableFolder(writable);
    // A fixed seed helps an input behave alike on each run.
    kestrel::Random::seed(1);
    kestrel::GraphicsView& view = kestrel::GraphicsView::shared();
    // A small surface keeps every frame drawn cheap.
    view.setFrameSize(96, 128);
    view.setDesignResolutionSize(768, 1024, kestrel::GraphicsView::ResolutionPolicy::ExactFit);
    kestrel::Director::shared().setGraphicsView(&view);
}

void writeContent(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::filesystem::path path = content + name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeContent(const std::string& name, const std::string& bytes) {
    writeContent(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void copyRealContent(const std::string& name) {
    std::error_code ec;
    // Errors are ignored, and folders are not created: a subfolder in the name must already exist.
    std::filesystem::copy_file(std::string(FUZZ_CONTENT_DIR) + name, content + name,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

const std::string& contentFolder() { return content; }
std::string realContentFolder() { return FUZZ_CONTENT_DIR; }
const std::string& writableFolder() { return writable; }

void tearDownInput() {
    kestrel::AutoreleasePool::drain();
    kestrel::TextureCache::shared().removeAllTextures();
}

}  // namespace fuzz
