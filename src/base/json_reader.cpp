// unity: off
#include "base/json.h"

#include "base/numeric.h"
#include "base/strings.h"

#include <fmt/format.h>
#include <boost/json.hpp>
#include <cmath>

namespace {

namespace json = boost::json;

constexpr int MaxDepth = 64;

json::value ParseDocument(std::string_view text, json::storage_ptr storage) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    json::parse_options options;
    options.max_depth = MaxDepth;
    json::parser parser(json::storage_ptr(), options);
    parser.reset(std::move(storage));
    json::error_code error;
    const size_t consumed = parser.write(text.data(), text.size(), error);
    if (!error) return parser.release();

    const std::string_view before = text.substr(0, consumed);
    throw JsonError(fmt::format("line {}, column {}: {}", 1 + std::ranges::count(before, '\n'),
                                before.size() - before.rfind('\n'), error.message()));
}

Json ToDynamic(const json::value& value) {
    switch (value.kind()) {
        case json::kind::null: return {};
        case json::kind::bool_: return value.get_bool();
        case json::kind::int64: return value.get_int64();
        case json::kind::uint64: return value.get_uint64();
        case json::kind::double_: return value.get_double();
        case json::kind::string: return std::string(value.get_string());
        case json::kind::array: {
            Json::Array items;
            for (const json::value& item : value.get_array()) items.push_back(ToDynamic(item));
            return items;
        }
        case json::kind::object: break;
    }
    Json::Object members;
    for (const auto& member : value.get_object()) members.emplace_back(member.key(), ToDynamic(member.value()));
    return members;
}

/// Collects its path on the way out, so that reading pays nothing for it.
struct Mismatch {
    std::string Problem;
    std::string Path;
};

[[noreturn]] void ThrowMismatch(const TypeInfo& type, const json::value& source) {
    const std::string found = source.is_number() ? json::serialize(source) : std::string(to_string(source.kind()));
    const std::string_view wanted = type.Kind == TypeKind::List  ? "array"
                                    : type.Kind == TypeKind::Map ? "object"
                                                                 : type.Name;
    throw Mismatch{fmt::format("expected {}, found {}", wanted, found)};
}

void ReadValue(const TypeInfo& type, void* value, const json::value& source);

bool ReadInteger(const TypeInfo& type, void* value, const json::value& source) {
    if (source.is_uint64() && type.Kind == TypeKind::UInt64) {
        *static_cast<uint64_t*>(value) = source.get_uint64();
        return true;
    }

    // Beyond 2^53 a number written with a fraction or an exponent has already lost digits.
    json::error_code error;
    const int64_t number = source.to_number<int64_t>(error);
    if (error || !FitsInteger(type, number) || (source.is_double() && std::abs(source.get_double()) > 0x1p53))
        return false;
    StoreInteger(type, value, number);
    return true;
}

template <class T>
bool ReadReal(void* value, const json::value& source) {
    if (!source.is_number()) return false;
    const double number = source.to_number<double>();
    if (!std::isfinite(static_cast<T>(number))) return false;
    *static_cast<T*>(value) = static_cast<T>(number);
    return true;
}

bool ReadString(std::string& text, const json::value& source) {
    if (source.is_structured()) return false;
    if (source.is_string())
        text.assign(source.get_string());
    else
        text = source.is_null()     ? ""
               : source.is_double() ? fmt::to_string(source.get_double())
                                    : json::serialize(source);
    return true;
}

void ReadList(const TypeInfo& type, void* list, const json::array& items) {
    const TypeInfo& elementType = type.Element();
    for (size_t i = 0; i < items.size(); ++i) {
        try {
            void* element = type.At(list, i);
            if (!element) throw Mismatch{"too many elements"};
            ReadValue(elementType, element, items[i]);
        } catch (Mismatch& mismatch) {
            mismatch.Path.insert(0, fmt::format("[{}]", i));
            throw;
        }
    }
}

void ReadEntry(const TypeInfo& type, void* object, std::string_view key, const json::value& source) {
    if (type.Kind == TypeKind::Map) {
        const AnyValue parsed(type.Key());
        if (!ParseValue(parsed.Type(), parsed.Get(), key))
            throw Mismatch{fmt::format("the key is not a valid {}", parsed.Type().Name)};
        return ReadValue(type.Element(), type.AtKey(object, parsed.Get()), source);
    }

    const Member* member = type.FindIgnoringCase(key);
    if (member && !member->IsHandler())
        member->Write(object, [&](void* value) { ReadValue(*member->Type, value, source); });
}

void ReadObject(const TypeInfo& type, void* object, const json::object& entries) {
    for (const auto& entry : entries) {
        try {
            ReadEntry(type, object, entry.key(), entry.value());
        } catch (Mismatch& mismatch) {
            mismatch.Path.insert(0, "." + std::string(entry.key()));
            throw;
        }
    }
}

bool TryReadValue(const TypeInfo& type, void* value, const json::value& source) {
    switch (type.Kind) {
        case TypeKind::Bool:
            if (source.is_bool()) *static_cast<bool*>(value) = source.get_bool();
            return source.is_bool();
        case TypeKind::Float: return ReadReal<float>(value, source);
        case TypeKind::Double: return ReadReal<double>(value, source);
        case TypeKind::String: return ReadString(*static_cast<std::string*>(value), source);
        case TypeKind::Enum:
            return source.is_string() ? ParseValue(type, value, source.get_string()) : ReadInteger(type, value, source);
        case TypeKind::Value: return source.is_string() && ParseValue(type, value, source.get_string());
        case TypeKind::Nullable:
            type.Clear(value);
            if (!source.is_null()) ReadValue(type.Element(), type.Ensure(value), source);
            return true;
        case TypeKind::List:
            type.Clear(value);
            if (source.is_array()) ReadList(type, value, source.get_array());
            return source.is_array() || source.is_null();
        case TypeKind::Map:
            type.Clear(value);
            if (source.is_object()) ReadObject(type, value, source.get_object());
            return source.is_object() || source.is_null();
        case TypeKind::Record:
            if (source.is_object()) ReadObject(type, value, source.get_object());
            if (source.is_null() && type.Assign) type.Assign(value, AnyValue(type).Get());
            return source.is_object() || source.is_null();
        case TypeKind::Custom:
            if (&type != &TypeOf<Json>()) return source.is_null();
            *static_cast<Json*>(value) = ToDynamic(source);
            return true;
        default: return ReadInteger(type, value, source);
    }
}

void ReadValue(const TypeInfo& type, void* value, const json::value& source) {
    if (!TryReadValue(type, value, source)) ThrowMismatch(type, source);
}

}  // namespace

Json Json::Parse(std::string_view text) {
    json::monotonic_resource memory;
    return ToDynamic(ParseDocument(text, &memory));
}

void ReadJson(const TypeInfo& type, void* value, std::string_view text) {
    json::monotonic_resource memory(text.size() * 2);
    const json::value document = ParseDocument(text, &memory);
    try {
        // A caller that can do without the record asks for an optional one.
        if (document.is_null() && type.Kind == TypeKind::Record) ThrowMismatch(type, document);
        ReadValue(type, value, document);
    } catch (const Mismatch& mismatch) {
        throw JsonError(fmt::format("${}: {}", mismatch.Path, mismatch.Problem));
    }
}
