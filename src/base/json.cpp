/*
 * Reads and edits a JSON value held in one variant. The As methods throw JsonError on the wrong
 * kind, while Find and the index operator answer quietly when a key is missing. Set and Add turn a
 * null into an object or array first, so a document can be built up from an empty value.
 */
#include "base/json.h"

#include <algorithm>

namespace {

template <class T, class Variant>
auto& JsonAlternative(Variant& value, const char* wanted) {
    // The deduced return type keeps constness, so the same helper serves readers and editors.
    if (auto* held = std::get_if<T>(&value)) return *held;
    throw JsonError(std::string("The JSON value is not ") + wanted);
}

}  // namespace

// Unsigned only where it has to be, so that equal numbers compare equal.
Json::Json(uint64_t number) {
    // 5 is stored signed, and only numbers from 2^63 up stay unsigned.
    if (std::in_range<int64_t>(number))
        m_Value = static_cast<int64_t>(number);
    else
        m_Value = number;
}

std::string Json::ToString(JsonOptions options) const { return ToJson(*this, options); }

bool Json::AsBool() const { return JsonAlternative<bool>(m_Value, "true or false"); }

int64_t Json::AsInt64() const { return JsonAlternative<int64_t>(m_Value, "a 64-bit integer"); }

uint64_t Json::AsUInt64() const {
    // A negative number falls through and throws, as does a double, even a whole one.
    if (const auto* number = std::get_if<int64_t>(&m_Value); number && *number >= 0)
        return static_cast<uint64_t>(*number);
    return JsonAlternative<uint64_t>(m_Value, "an unsigned integer");
}

double Json::AsDouble() const {
    // Integers beyond 2^53 may be rounded.
    if (const auto* number = std::get_if<int64_t>(&m_Value)) return static_cast<double>(*number);
    if (const auto* number = std::get_if<uint64_t>(&m_Value)) return static_cast<double>(*number);
    return JsonAlternative<double>(m_Value, "a number");
}

const std::string& Json::AsString() const { return JsonAlternative<std::string>(m_Value, "a string"); }

const Json::Array& Json::AsArray() const { return JsonAlternative<Array>(m_Value, "an array"); }

const Json::Object& Json::AsObject() const { return JsonAlternative<Object>(m_Value, "an object"); }

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // A linear search, in which the first of duplicate names wins.
    for (const auto& [name, value] : AsObject())
        if (name == key) return &value;
    return nullptr;
}

const Json& Json::operator[](std::string_view key) const {
    // One shared value stands for every missing key, so lookups can be chained through absent
    // objects.
    static const Json absent;
    const Json* found = Find(key);
    return found ? *found : absent;
}

void Json::Set(std::string_view key, Json value) {
    if (IsNull()) m_Value = Object();
    // An existing key keeps its place. On a value that is neither null nor an object, Find gives
    // null and the last branch throws.
    if (const Json* existing = Find(key))
        *const_cast<Json*>(existing) = std::move(value);
    else
        JsonAlternative<Object>(m_Value, "an object").emplace_back(key, std::move(value));
}

void Json::Add(Json value) {
    if (IsNull()) m_Value = Array();
    JsonAlternative<Array>(m_Value, "an array").push_back(std::move(value));
}

// The held kinds must match too, so the integer 1 differs from the double 1.0.
bool Json::operator==(const Json& other) const { return m_Value == other.m_Value; }

void DescribeType(TypeInfo& type, TypeTag<Json>) { type.Kind = TypeKind::Custom; }
