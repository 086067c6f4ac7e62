/*
 * Implements a variant that holds null, a boolean, an integer, a real, a string, bytes, an array
 * or a dictionary, with type_ telling which member counts. Reading never fails: the conversions
 * return a fallback for types they cannot convert, and the accessors return shared empty objects
 * or the shared null. Writing through set or append turns the value into the container it needs,
 * discarding what it held. Copies are deep, and a moved-from value becomes null.
 */
#include "kestrel/Value.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace kestrel {
namespace {
const std::string& emptyString() {
    static const std::string s;
    return s;
}
const Value::Bytes& emptyBytes() {
    static const Value::Bytes b;
    return b;
}
const Value::Array& emptyArrayRef() {
    static const Value::Array a;
    return a;
}
const Value::Map& emptyMapRef() {
    static const Value::Map m;
    return m;
}
}  // namespace

Value::Value() = default;
Value::Value(bool b) : type_(Type::Boolean), boolean_(b) {}
Value::Value(int i) : type_(Type::Integer), integer_(i) {}
Value::Value(long i) : type_(Type::Integer), integer_(i) {}
Value::Value(long long i) : type_(Type::Integer), integer_(static_cast<std::int64_t>(i)) {}
Value::Value(unsigned i) : type_(Type::Integer), integer_(i) {}
// unsigned long may be 64 bits wide, so it takes the clamping path below.
Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}
// Integers are stored signed, so anything above 2^63 - 1 is clamped to that maximum instead of
// wrapping to a negative number.
Value::Value(unsigned long long i)
    : type_(Type::Integer),
      integer_(i > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(i)) {}
Value::Value(float r) : type_(Type::Real), real_(r) {}
Value::Value(double r) : type_(Type::Real), real_(r) {}
// A null pointer becomes an empty string, not a null value. Without this overload a string literal
// would convert to bool.
Value::Value(const char* s) : type_(Type::String), string_(s ? s : "") {}
Value::Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
Value::Value(Bytes data) : type_(Type::Data), data_(std::make_unique<Bytes>(std::move(data))) {}
Value::Value(Array array) : type_(Type::Array), array_(std::make_unique<Array>(std::move(array))) {}
Value::Value(Map map) : type_(Type::Dictionary), map_(std::make_unique<Map>(std::move(map))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: other may live inside this value.
        Value copy(other);
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Taken out before clear, because other may be an element of this value's own array or map
        // and would be destroyed with it.
        Value taken(std::move(other));
        clear();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() = default;

// One shared instance, so lookups can return a reference even when nothing was found. The
// reference stays valid for as long as the program uses it normally.
const Value& Value::null() {
    static const Value v;
    return v;
}

// Resets every member, not just the one in use, so nothing from the old type lingers under the new
// one.
void Value::clear() {
    type_ = Type::Null;
    boolean_ = false;
    integer_ = 0;
    real_ = 0.0;
    string_.clear();
    data_.reset();
    array_.reset();
    map_.reset();
}

// Expects a freshly constructed target: a container pointer that is null in other is not reset
// here. Array and dictionary elements are copied in turn through their own copy constructors.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    boolean_ = other.boolean_;
    integer_ = other.integer_;
    real_ = other.real_;
    string_ = other.string_;
    if (other.data_) data_ = std::make_unique<Bytes>(*other.data_);
    if (other.array_) array_ = std::make_unique<Array>(*other.array_);
    if (other.map_) map_ = std::make_unique<Map>(*other.map_);
}

void Value::moveFrom(Value& other) noexcept {
    type_ = other.type_;
    boolean_ = other.boolean_;
    integer_ = other.integer_;
    real_ = other.real_;
    string_ = std::move(other.string_);
    data_ = std::move(other.data_);
    array_ = std::move(other.array_);
    map_ = std::move(other.map_);
    // A moved-from string or number would otherwise keep its type; clearing leaves a proper null.
    other.clear();
}

// Strings and containers are not interpreted: the text "true" gives the fallback. NaN does too, as
// it is neither zero nor a meaningful yes.
bool Value::toBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return std::isnan(real_) ? fallback : real_ != 0.0;
        default:
            return fallback;
    }
}

// Reals are cut toward zero, so -2.7 gives -2, and those out of range are clamped first because
// casting them would be undefined.
std::int64_t Value::toInteger(std::int64_t fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::Integer:
            return integer_;
        case Type::Real: {
            if (std::isnan(real_)) return fallback;
            // 2^63 is exact in a double; anything at or past it does not fit.
            constexpr double limit = 9223372036854775808.0;
            if (real_ >= limit) return std::numeric_limits<std::int64_t>::max();
            // Strictly less, since -2^63 itself is representable and goes through the cast.
            if (real_ < -limit) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(real_);
        }
        default:
            return fallback;
    }
}

// Clamps to the range of int instead of wrapping: with a 32-bit int, a stored 3000000000 gives
// 2147483647. A NaN real still ends in the fallback, by way of toInteger.
int Value::toInt(int fallback) const {
    if (!isNumber() && !isBool()) return fallback;
    const std::int64_t i = toInteger(fallback);
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

// Integers beyond 2^53 may be rounded to the nearest double. Unlike in toBool and toInteger, a
// stored NaN is returned as it is.
double Value::toDouble(double fallback) const {
    switch (type_) {
        case Type::Boolean:
            return boolean_ ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Real:
            return real_;
        default:
            return fallback;
    }
}

float Value::toFloat(float fallback) const {
    if (!isNumber() && !isBool()) return fallback;
    return static_cast<float>(toDouble(fallback));
}

// Does not convert: an integer gives an empty string, and toText is the way to get its digits. The
// reference points into this value, so it must not be used after the value is changed or
// destroyed.
const std::string& Value::asString() const {
    return type_ == Type::String ? string_ : emptyString();
}

const Value::Bytes& Value::asData() const {
    return type_ == Type::Data && data_ ? *data_ : emptyBytes();
}

const Value::Array& Value::asArray() const {
    return type_ == Type::Array && array_ ? *array_ : emptyArrayRef();
}

const Value::Map& Value::asMap() const {
    return type_ == Type::Dictionary && map_ ? *map_ : emptyMapRef();
}

// Counts elements of arrays and dictionaries only; strings and data report 0 whatever their
// length.
std::size_t Value::size() const {
    if (type_ == Type::Array) return asArray().size();
    if (type_ == Type::Dictionary) return asMap().size();
    return 0;
}

// An index past the end, or a value that is not an array, gives the shared null.
const Value& Value::get(std::size_t index) const {
    const Array& a = asArray();
    return index < a.size() ? a[index] : null();
}

const Value& Value::get(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : null();
}

// Returns nullptr for an absent key, so unlike get it tells a missing entry from one that holds
// null. The pointer is into the map and is lost when that entry is erased or the map replaced.
const Value* Value::find(const std::string& key) const {
    const Map& m = asMap();
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// Anything other than a dictionary is discarded here, so calling set on an integer or an array
// replaces it with a dictionary holding just the new entry.
Value::Map& Value::mutableMap() {
    if (type_ != Type::Dictionary || !map_) {
        clear();
        type_ = Type::Dictionary;
        map_ = std::make_unique<Map>();
    }
    return *map_;
}

Value::Array& Value::mutableArray() {
    if (type_ != Type::Array || !array_) {
        clear();
        type_ = Type::Array;
        array_ = std::make_unique<Array>();
    }
    return *array_;
}

void Value::set(const std::string& key, Value value) { mutableMap()[key] = std::move(value); }

// Never converts: on a value of another type it returns false and leaves the contents alone.
bool Value::erase(const std::string& key) {
    if (type_ != Type::Dictionary || !map_) return false;
    return map_->erase(key) > 0;
}

// The argument is taken by value, so appending a value to itself adds a copy made before the array
// changes.
void Value::append(Value value) { mutableArray().push_back(std::move(value)); }

// Types must match exactly, so integer 1 and real 1.0 differ. Arrays and dictionaries compare
// element by element through this same operator.
bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Boolean:
            return boolean_ == other.boolean_;
        case Type::Integer:
            return integer_ == other.integer_;
        case Type::Real:
            // Two NaNs count as equal, so that a value holding NaN equals its own copy.
            return real_ == other.real_ || (std::isnan(real_) && std::isnan(other.real_));
        case Type::String:
            return string_ == other.string_;
        case Type::Data:
            return asData() == other.asData();
        case Type::Array:
            return asArray() == other.asArray();
        case Type::Dictionary:
            return asMap() == other.asMap();
    }
    return false;
}

std::string Value::toText() const {
    char buffer[64];
    switch (type_) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        case Type::Integer:
            std::snprintf(buffer, sizeof buffer, "%" PRId64, integer_);
            return buffer;
        case Type::Real:
            std::snprintf(buffer, sizeof buffer, "%g", real_);
            return buffer;
        case Type::String:
            return string_;
        case Type::Data:
            std::snprintf(buffer, sizeof buffer, "<%zu bytes>", asData().size());
            return buffer;
        case Type::Array:
            std::snprintf(buffer, sizeof buffer, "<array of %zu>", size());
            return buffer;
        case Type::Dictionary:
            std::snprintf(buffer, sizeof buffer, "<dictionary of %zu>", size());
            return buffer;
    }
    return std::string();
}

const char* Value::typeName(Type type) {
    switch (type) {
        case Type::Null:
            return "nothing";
        case Type::Boolean:
            return "a boolean";
        case Type::Integer:
            return "an integer";
        case Type::Real:
            return "a real";
        case Type::String:
            return "a string";
        case Type::Data:
            return "data";
        case Type::Array:
            return "an array";
        case Type::Dictionary:
            return "a dictionary";
    }
    // Reached only if the argument is not one of the listed types.
    return "?";
}

}  // namespace kestrel
