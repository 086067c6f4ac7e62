// Property lists, XML and binary, as every content file and the user-default
// store are read.
#include <cstdlib>

#include "FuzzSupport.h"
#include "kestrel/PropertyList.h"

using kestrel::PropertyList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::setUp();
    const PropertyList::Result any = PropertyList::parse(data, size, false);
    if (any.ok() != any.reason.empty()) std::abort();
    const kestrel::Value dictionary = PropertyList::loadFromMemory(data, size, "fuzz");
    if (!dictionary.isDictionary()) std::abort();
    if (any.ok()) {
        // What was read is written back the way the store writes it, and
        // reads again: otherwise a value read once would be lost at the next
        // flush.
        const std::string xml = PropertyList::toXml(any.value);
        const PropertyList::Result again = PropertyList::parse(xml.data(), xml.size(), false);
        if (!again.ok()) std::abort();
        const std::string binary = PropertyList::toBinary(any.value);
        if (!PropertyList::parse(binary.data(), binary.size(), false).ok()) std::abort();
    }
    fuzz::tearDownInput();
    return 0;
}
