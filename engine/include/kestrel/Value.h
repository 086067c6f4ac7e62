#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

// A property-list value: null, boolean, integer, real, string, data, array or
// dictionary. Lookups never fail loudly: asking a value for something it does
// not hold gives an empty string, an empty container, the null value or the
// fallback the caller names, so chains like get(key).get(i).asString() are
// always safe.
class Value {
  public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Array, Dictionary };
    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value>;
    using Bytes = std::vector<std::uint8_t>;

    Value();
    Value(bool b);
    Value(int i);
    Value(long i);
    Value(long long i);
    Value(unsigned i);
    // Beyond the largest 64-bit signed integer the value is clamped to it.
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(float r);
    Value(double r);
    Value(const char* s);
    Value(std::string s);
    Value(Bytes data);
    Value(Array array);
    Value(Map map);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value emptyArray() { return Value(Array{}); }
    static Value emptyDictionary() { return Value(Map{}); }
    // The shared null value that failed lookups hand out.
    static const Value& null();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Boolean; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isData() const { return type_ == Type::Data; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDictionary() const { return type_ == Type::Dictionary; }

    // Booleans, integers and reals convert into one another (a number is true
    // when it is not zero); anything else gives the fallback. Reals become
    // integers by truncation, clamped to the integer's range; NaN gives the
    // fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInteger(std::int64_t fallback = 0) const;
    int toInt(int fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    float toFloat(float fallback = 0.0f) const;

    // Empty unless the value holds that kind.
    const std::string& asString() const;
    const Bytes& asData() const;
    const Array& asArray() const;
    const Map& asMap() const;

    // Elements of an array or entries of a dictionary; 0 for anything else.
    std::size_t size() const;
    // The element at index, or null when out of range or not an array.
    const Value& get(std::size_t index) const;
    // The entry under key, or null when absent or not a dictionary.
    const Value& get(const std::string& key) const;
    const Value* find(const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

    // Building: a value that is not a dictionary (or array) becomes an empty
    // one first.
    void set(const std::string& key, Value value);
    bool erase(const std::string& key);
    void append(Value value);
    Map& mutableMap();
    Array& mutableArray();

    // Deep comparison; an integer never equals a real.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Short text of a scalar: true/false, the integer in decimal, the real in
    // %g form, the string itself; containers and data give a summary.
    std::string toText() const;
    static const char* typeName(Type type);

  private:
    void clear();
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type type_ = Type::Null;
    bool boolean_ = false;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    std::string string_;
    std::unique_ptr<Bytes> data_;
    std::unique_ptr<Array> array_;
    std::unique_ptr<Map> map_;
};

}  // namespace kestrel
