#include "kestrel/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "AtomicFile.h"
#include "Utf8.h"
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

// Deeper nesting than any property list needs; libplist's binary reader and
// its tree's destructor recurse once per level, and so does the reading here,
// so a file nested deeply enough would exhaust the stack.
constexpr int kMaxDepth = 512;
const char* const kTooDeep = "its arrays and dictionaries nest more than 512 deep";

// The objects of a binary property list as its trailer and offset table place
// them. Only what lies inside the file is looked at: libplist refuses the
// rest itself.
class BinaryObjects {
  public:
    BinaryObjects(const unsigned char* data, std::size_t size) : data_(data), end_(0) {
        constexpr std::size_t kHeader = 8, kTrailer = 32;
        if (size < kHeader + kTrailer || std::memcmp(data, "bplist00", kHeader) != 0) return;
        const std::size_t trailer = size - kTrailer;
        offsetSize_ = data[trailer + 6];
        refSize_ = data[trailer + 7];
        const std::uint64_t objects = number(trailer + 8, 8);
        root_ = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        if (offsetSize_ == 0 || offsetSize_ > 8 || refSize_ == 0 || refSize_ > 8 ||
            table_ >= trailer)
            return;
        end_ = trailer;
        count_ = std::min<std::uint64_t>(objects, (end_ - table_) / offsetSize_);
    }

    std::uint64_t count() const { return count_; }
    std::uint64_t root() const { return root_; }
    // Where object i starts; 0 when outside the file.
    std::size_t offset(std::uint64_t i) const {
        const std::uint64_t at = number(std::size_t(table_ + i * offsetSize_), offsetSize_);
        return at >= 8 && at < end_ ? std::size_t(at) : 0;
    }
    unsigned kind(std::size_t at) const { return data_[at] >> 4; }
    // The object's element count and where its contents start; false when
    // they run past the file.
    bool contents(std::size_t at, std::uint64_t* count, std::size_t* start) const {
        *count = data_[at] & 0x0f;
        *start = at + 1;
        if (*count == 0x0f) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (*start >= end_ || kind(*start) != 1 || (data_[*start] & 0x0f) > 3) return false;
            const std::size_t bytes = std::size_t(1) << (data_[*start] & 0x0f);
            if (*start + 1 + bytes > end_) return false;
            *count = number(*start + 1, bytes);
            *start += 1 + bytes;
        }
        return true;
    }
    std::size_t end() const { return end_; }
    std::size_t refSize() const { return refSize_; }
    std::uint64_t number(std::size_t at, std::size_t bytes) const {
        std::uint64_t n = 0;
        for (std::size_t i = 0; i < bytes; ++i) n = n << 8 | data_[at + i];
        return n;
    }

  private:
    const unsigned char* data_;
    std::size_t end_;
    std::size_t offsetSize_ = 0, refSize_ = 0;
    std::uint64_t count_ = 0, root_ = 0, table_ = 0;
};

// Whether a UTF-16 string (a dictionary key perhaps) holds U+0000.
bool binaryTextHoldsNul(const BinaryObjects& objects, const unsigned char* data) {
    for (std::uint64_t i = 0; i < objects.count(); ++i) {
        const std::size_t at = objects.offset(i);
        std::uint64_t count = 0;
        std::size_t start = 0;
        if (!at || objects.kind(at) != 6 || !objects.contents(at, &count, &start)) continue;
        const std::uint64_t units = std::min<std::uint64_t>(count, (objects.end() - start) / 2);
        for (std::uint64_t u = 0; u < units; ++u)
            if (data[start + 2 * u] == 0 && data[start + 2 * u + 1] == 0) return true;
    }
    return false;
}

// How the containers reached from the root nest: too deep, or holding
// themselves (which would be endless). Each object's height is worked out
// once, so shared objects cost nothing more.
const char* binaryNestingFault(const BinaryObjects& objects) {
    if (objects.root() >= objects.count()) return nullptr;
    constexpr int kOnPath = -2, kUnknown = -1;
    std::vector<int> height(std::size_t(objects.count()), kUnknown);
    struct Frame {
        std::uint64_t index;
        std::size_t next, end;
        int height;
    };
    std::vector<Frame> path;
    // Arrays, sets and dictionaries (keys and values) hold references.
    auto enter = [&](std::uint64_t index) {
        const std::size_t at = objects.offset(index);
        std::uint64_t count = 0;
        std::size_t start = 0;
        const unsigned kind = at ? objects.kind(at) : 0;
        if ((kind != 0xa && kind != 0xc && kind != 0xd) || !objects.contents(at, &count, &start)) {
            height[std::size_t(index)] = 0;
            return;
        }
        const std::uint64_t refs = kind == 0xd ? count * 2 : count;
        const std::uint64_t room = (objects.end() - start) / objects.refSize();
        const std::size_t end = start + std::size_t(std::min(refs, room)) * objects.refSize();
        height[std::size_t(index)] = kOnPath;
        path.push_back({index, start, end, 1});
    };
    enter(objects.root());
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next >= top.end) {
            const Frame done = top;
            path.pop_back();
            height[std::size_t(done.index)] = done.height;
            if (!path.empty()) path.back().height = std::max(path.back().height, done.height + 1);
            continue;
        }
        const std::uint64_t child = objects.number(top.next, objects.refSize());
        top.next += objects.refSize();
        if (child >= objects.count()) continue;
        if (height[std::size_t(child)] == kOnPath) return "a container holds itself";
        if (height[std::size_t(child)] == kUnknown) {
            enter(child);
            if (int(path.size()) > kMaxDepth) return kTooDeep;
            // A container entered; its height comes once it is done.
            if (height[std::size_t(child)] == kOnPath) continue;
        }
        const int known = height[std::size_t(child)];
        path.back().height = std::max(path.back().height, known + 1);
        if (int(path.size()) + known > kMaxDepth) return kTooDeep;
    }
    return nullptr;
}

// How deeply arrays and dictionaries nest in XML text, by their tags alone.
bool xmlNestsTooDeep(const char* text, std::size_t size) {
    int depth = 0;
    for (const char* p = static_cast<const char*>(std::memchr(text, '<', size)); p;
         p = static_cast<const char*>(std::memchr(p + 1, '<', size - std::size_t(p + 1 - text)))) {
        const std::size_t left = size - std::size_t(p - text);
        const bool closing = left > 1 && p[1] == '/';
        const char* name = p + 1 + closing;
        const std::size_t room = left - 1 - closing;
        std::size_t length = 0;
        if (room > 5 && std::memcmp(name, "array", 5) == 0)
            length = 5;
        else if (room > 4 && std::memcmp(name, "dict", 4) == 0)
            length = 4;
        const char after = length ? name[length] : 'x';
        if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\r' &&
            after != '\n')
            continue;
        // The tag's end, unless another tag starts first: each byte is looked
        // at once.
        const char* end = name + length;
        while (end < text + size && *end != '>' && *end != '<') ++end;
        if (closing) {
            depth = std::max(0, depth - 1);
        } else if (!(end < text + size && *end == '>' && end[-1] == '/') && ++depth > kMaxDepth) {
            return true;
        }
    }
    return false;
}

// Text holding a NUL is not text a property list can carry: XML forbids the
// byte and Apple's writers never produce it. libplist reads it anyway, and its
// own string and key getters then abort the process, so such a file is
// refused as malformed (`nul` is set) before any key is read.
Value fromNode(plist_t node, bool* nul, bool* deep, int depth = 0) {
    const plist_type type = plist_get_node_type(node);
    if ((type == PLIST_ARRAY || type == PLIST_DICT) && ++depth > kMaxDepth) {
        *deep = true;
        return Value();
    }
    switch (type) {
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
            std::uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            if (!s) return Value("");
            if (strnlen(s, static_cast<std::size_t>(length)) < length) *nul = true;
            return Value(std::string(s, static_cast<std::size_t>(length)));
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
                array.push_back(fromNode(plist_array_get_item(node, i), nul, deep, depth));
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
                map[key ? key : ""] = fromNode(item, nul, deep, depth);
                std::free(key);
            }
            std::free(it);
            return Value(std::move(map));
        }
        default:
            return Value();
    }
}

// libplist's binary writer turns text that is not ASCII into UTF-16, and
// bytes that are not UTF-8 give an unreadable file or lost characters; for
// the binary form such text is made UTF-8 first (`utf8` is then set).
plist_t toNode(const Value& value, bool* utf8) {
    auto text = [utf8](const std::string& s) { return utf8 ? Utf8::repaired(s, utf8) : s; };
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
            return plist_new_string(text(value.asString()).c_str());
        case Value::Type::Data: {
            const Value::Bytes& d = value.asData();
            return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Array: {
            plist_t array = plist_new_array();
            for (const Value& item : value.asArray())
                plist_array_append_item(array, toNode(item, utf8));
            return array;
        }
        case Value::Type::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : value.asMap())
                plist_dict_set_item(dict, text(key).c_str(), toNode(item, utf8));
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
    const char* const kNul = "a string holds a NUL character";
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    const BinaryObjects objects(data, size);
    if (objects.count() > 0) {
        if (binaryTextHoldsNul(objects, data)) return failure(Status::Malformed, kNul);
        if (const char* fault = binaryNestingFault(objects))
            return failure(Status::Malformed, fault);
    } else if (xmlNestsTooDeep(text, size)) {
        return failure(Status::Malformed, kTooDeep);
    }
    Tree tree;
    plist_from_memory(text, static_cast<std::uint32_t>(size), &tree.node);
    if (!tree.node)
        return failure(Status::Malformed, "not a property list (malformed or truncated)");
    Result r;
    bool nul = false, deep = false;
    r.value = fromNode(tree.node, &nul, &deep);
    if (nul) return failure(Status::Malformed, kNul);
    if (deep) return failure(Status::Malformed, kTooDeep);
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
std::string written(const Value& root, Writer write, bool* utf8 = nullptr) {
    Tree tree;
    tree.node = toNode(root, utf8);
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
    bool replaced = false;
    std::string bytes = written(
        root,
        [](plist_t node, char** bytes, std::uint32_t* length) {
            plist_to_bin(node, bytes, length);
        },
        &replaced);
    if (replaced)
        Log::write(
            "plist: text that is not UTF-8 is written in binary form with U+FFFD for each "
            "broken sequence");
    return bytes;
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
