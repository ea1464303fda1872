#pragma once

#include "base/reflect.h"

#include <utility>
#include <variant>

// JSON for any reflected type. A record is an object with all its readable members in declaration order; an
// enumeration is its number; a date is ISO 8601 text; a map's keys are text; an empty std::optional or Shared is null.
//
// Reading matches keys exactly, then regardless of case. It ignores unknown keys and leaves absent members alone. Null
// empties a string, list, map or record, and is an error for a number, flag, enumeration or date. A string member also
// takes a number or flag as its text, and an enumeration also takes a name.

/// The message says where: a line and column, or the path to the member.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct JsonOptions {
    /// Writes everything beyond ASCII as \uXXXX.
    bool escapeNonAscii = false;
    bool indent = false;
};

/// A JSON value of any shape. Objects keep their order. It can be a reflected field too.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool flag) : m_Value(flag) {}
    Json(int number) : m_Value(int64_t{number}) {}
    Json(int64_t number) : m_Value(number) {}
    Json(uint64_t number);
    Json(double number) : m_Value(number) {}
    Json(const char* text) : m_Value(std::string(text)) {}
    Json(std::string text) : m_Value(std::move(text)) {}
    Json(Array items) : m_Value(std::move(items)) {}
    Json(Object members) : m_Value(std::move(members)) {}

    /// Throws `JsonError`.
    static Json Parse(std::string_view text);
    std::string ToString(JsonOptions options = {}) const;

    bool IsNull() const { return m_Value.index() == 0; }
    bool IsBool() const { return std::holds_alternative<bool>(m_Value); }
    bool IsInteger() const {
        return std::holds_alternative<int64_t>(m_Value) || std::holds_alternative<uint64_t>(m_Value);
    }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(m_Value); }
    bool IsString() const { return std::holds_alternative<std::string>(m_Value); }
    bool IsArray() const { return std::holds_alternative<Array>(m_Value); }
    bool IsObject() const { return std::holds_alternative<Object>(m_Value); }

    /// Each throws `JsonError` for a value of another kind.
    bool AsBool() const;
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    /// Null when absent, or when this is no object.
    const Json* Find(std::string_view key) const;

    /// A null value when absent.
    const Json& operator[](std::string_view key) const;

    /// A null value first becomes an object or an array.
    void Set(std::string_view key, Json value);
    void Add(Json value);

    bool operator==(const Json& other) const;

private:
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Object> m_Value;
};

void DescribeType(TypeInfo& type, TypeTag<Json>);

/// For types known only at run time, such as `ReflectObject` gives. Reading throws `JsonError`, and may have filled
/// part of the value by then.
std::string WriteJson(const TypeInfo& type, const void* value, JsonOptions options = {});
void ReadJson(const TypeInfo& type, void* value, std::string_view text);

template <class T>
std::string ToJson(const T& value, JsonOptions options = {}) {
    return WriteJson(TypeOf<T>(), &value, options);
}

/// Throws `JsonError`.
template <class T>
T FromJson(std::string_view text) {
    T value{};
    ReadJson(TypeOf<T>(), &value, text);
    return value;
}

/// Nothing for text that cannot be read as a `T`; `error` then says why.
template <class T>
std::optional<T> TryFromJson(std::string_view text, std::string* error = nullptr) {
    try {
        return FromJson<T>(text);
    } catch (const JsonError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}
