// The user-default store reading whatever file it finds, then used and
// flushed as the game does. Nothing stored may be lost: a file that reads is
// written back with every value in it, and one that does not is kept aside
// byte for byte.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "kestrel/PropertyList.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"

using namespace kestrel;

namespace {

// The same value, but a null (a date, say) may come back as anything: a
// property list has no null to write it as.
bool sameOrNull(const Value& before, const Value& after) {
    if (before.isNull()) return true;
    if (before.type() != after.type()) return false;
    if (before.isArray()) {
        if (before.size() != after.size()) return false;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!sameOrNull(before.get(i), after.get(i))) return false;
        return true;
    }
    if (before.isDictionary()) {
        if (before.size() != after.size()) return false;
        for (const auto& [key, value] : before.asMap())
            if (!after.find(key) || !sameOrNull(value, after.get(key))) return false;
        return true;
    }
    return before == after;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    const std::string& folder = fuzz::writableFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = folder + UserDefaults::kFileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    const PropertyList::Result before = PropertyList::parse(bytes.data(), bytes.size(), true);

    UserDefaults& defaults = UserDefaults::shared();
    kestrel::testing::reset(defaults);
    // The keys the game reads, in the kinds it reads them.
    defaults.getBool("Ad_Gravity_Bottom", false);
    defaults.getFloat("Scale_Ratio", 1);
    defaults.getBool("isAdColonyAdAvailable");
    defaults.getInt("Sound", 1);
    for (const auto& [key, value] : before.value.asMap()) {
        defaults.getInt(key);
        defaults.getFloat(key);
        defaults.getBool(key);
    }
    defaults.setInt("fuzz.written", 7);
    if (!defaults.flush()) std::abort();

    const PropertyList::Result after = PropertyList::readPath(path, true);
    if (!after.ok() || after.value.get("fuzz.written").toInt() != 7) std::abort();
    if (before.ok()) {
        for (const auto& [key, value] : before.value.asMap())
            if (key != "fuzz.written" && !sameOrNull(value, after.value.get(key))) std::abort();
    } else if (readFile(path + UserDefaults::kCorruptSuffix) != bytes) {
        std::abort();
    }
    kestrel::testing::reset(defaults);
    fuzz::tearDownInput();
    return 0;
}
