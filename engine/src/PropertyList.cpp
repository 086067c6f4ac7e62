#include "kestrel/PropertyList.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "AtomicFile.h"
#include "kestrel/Log.h"
#include "kestrel/Paths.h"

namespace kestrel {
namespace {
// Owns a libplist tree.
struct Tree {
    plist_t node = nullptr;
    ~Tree() {
        if (node) plist_free(node);
    }
};

Value fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            // Integers are kept as 64 bits; negative ones come back in two's
            // complement.
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return Value(static_cast<long long>(static_cast<std::int64_t>(u)));
        }
        case PLIST_REAL: {
            double r = 0.0;
            plist_get_real_val(node, &r);
            return Value(r);
        }
        case PLIST_STRING: {
            char* s = nullptr;
            plist_get_string_val(node, &s);
            Value v(s ? s : "");
            std::free(s);
            return v;
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            Value::Bytes data;
            if (bytes) data.assign(bytes, bytes + length);
            std::free(bytes);
            return Value(std::move(data));
        }
        case PLIST_ARRAY: {
            Value::Array array;
            const std::uint32_t n = plist_array_get_size(node);
            array.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i)
                array.push_back(fromNode(plist_array_get_item(node, i)));
            return Value(std::move(array));
        }
        case PLIST_DICT: {
            Value::Map map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                map[key ? key : ""] = fromNode(item);
                std::free(key);
            }
            std::free(it);
            return Value(std::move(map));
        }
        default:
            return Value();
    }
}

plist_t toNode(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            // A property list has no null; an empty string is the closest.
            return plist_new_string("");
        case Value::Type::Boolean:
            return plist_new_bool(value.toBool() ? 1 : 0);
        case Value::Type::Integer:
            return plist_new_uint(static_cast<std::uint64_t>(value.toInteger()));
        case Value::Type::Real:
            return plist_new_real(value.toDouble());
        case Value::Type::String:
            return plist_new_string(value.asString().c_str());
        case Value::Type::Data: {
            const Value::Bytes& d = value.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : value.asArray()) plist_array_append_item(array, toNode(item));
            return array;
        }
        case Value::Type::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : value.asMap())
                plist_dict_set_item(dict, key.c_str(), toNode(item));
            return dict;
        }
    }
    return plist_new_string("");
}

PropertyList::Result failure(PropertyList::Status status, std::string reason) {
    PropertyList::Result r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

Value loggedDictionary(PropertyList::Result result, const std::string& origin) {
    if (result.ok()) return std::move(result.value);
    Log::write("plist: %s: %s; using an empty dictionary", origin.c_str(), result.reason.c_str());
    return Value::emptyDictionary();
}
}  // namespace

PropertyList::Result PropertyList::parse(const void* bytes, std::size_t size,
                                         bool requireDictionary) {
    const char* text = static_cast<const char*>(bytes);
    if (size == 0 || !text) return failure(Status::Empty, "the file is empty");
    // Editors on some systems start UTF-8 text with a byte-order mark, which
    // the XML reader does not accept.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }
    if (size > std::numeric_limits<std::uint32_t>::max())
        return failure(Status::Malformed, "too large for a property list");
    Tree tree;
    plist_from_memory(text, static_cast<std::uint32_t>(size), &tree.node);
    if (!tree.node)
        return failure(Status::Malformed, "not a property list (malformed or truncated)");
    Result r;
    r.value = fromNode(tree.node);
    if (requireDictionary && !r.value.isDictionary()) {
        return failure(Status::WrongRoot, std::string("holds ") + Value::typeName(r.value.type()) +
                                              ", not a dictionary");
    }
    return r;
}

PropertyList::Result PropertyList::readPath(const std::string& path, bool requireDictionary) {
    std::string bytes, error;
    bool missing = false;
    if (!readWholeFile(path, &bytes, &error, &missing))
        return failure(missing ? Status::Missing : Status::Unreadable, error);
    return parse(bytes.data(), bytes.size(), requireDictionary);
}

Value PropertyList::loadFile(const std::string& contentName) {
    return loadPath(Paths::contentPath(contentName));
}

Value PropertyList::loadPath(const std::string& path) {
    return loggedDictionary(readPath(path, true), "'" + path + "'");
}

Value PropertyList::loadFromMemory(const void* bytes, std::size_t size, const std::string& origin) {
    return loggedDictionary(parse(bytes, size, true), origin);
}

namespace {

using Writer = void (*)(plist_t node, char** bytes, std::uint32_t* length);

// The value as one of libplist's writers puts it.
std::string written(const Value& root, Writer write) {
    Tree tree;
    tree.node = toNode(root);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    write(tree.node, &bytes, &length);
    std::string out(bytes ? bytes : "", bytes ? length : 0);
    std::free(bytes);
    return out;
}

}  // namespace

// Through lambdas: libplist's writers return nothing in some versions and an
// error code in others.
std::string PropertyList::toXml(const Value& root) {
    return written(root, [](plist_t node, char** bytes, std::uint32_t* length) {
        plist_to_xml(node, bytes, length);
    });
}

std::string PropertyList::toBinary(const Value& root) {
    return written(root, [](plist_t node, char** bytes, std::uint32_t* length) {
        plist_to_bin(node, bytes, length);
    });
}

bool PropertyList::saveXml(const Value& root, const std::string& path) {
    const std::string xml = toXml(root);
    if (xml.empty()) {
        Log::write("plist: cannot write '%s': nothing to write", path.c_str());
        return false;
    }
    std::string error;
    if (!writeFileAtomically(path, xml.data(), xml.size(), &error)) {
        Log::write("plist: cannot save '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    Paths::reportFileWritten(path);
    return true;
}

}  // namespace kestrel
