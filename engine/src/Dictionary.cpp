/*
 * Wraps a Value that is guaranteed to be a dictionary in autoreleased objects, built from a file,
 * a path, a given Value or nothing.
 */
#include "kestrel/Dictionary.h"

#include "kestrel/PropertyList.h"

namespace kestrel {

bool Dictionary::init(Value dictionary) {
    // A Value of another kind, such as an array, becomes an empty dictionary.
    value_ = dictionary.isDictionary() ? std::move(dictionary) : Value::emptyDictionary();
    return true;
}

Dictionary* Dictionary::createFromFile(const std::string& contentName) {
    return createAutoreleased<Dictionary>(PropertyList::loadFile(contentName));
}

Dictionary* Dictionary::createFromPath(const std::string& path) {
    return createAutoreleased<Dictionary>(PropertyList::loadPath(path));
}

Dictionary* Dictionary::create() {
    return createAutoreleased<Dictionary>(Value::emptyDictionary());
}

Dictionary* Dictionary::createWithValue(Value dictionary) {
    return createAutoreleased<Dictionary>(std::move(dictionary));
}

}  // namespace kestrel
