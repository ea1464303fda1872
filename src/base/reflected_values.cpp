/*
 * Converts values known only by a TypeInfo and an address to text and back. ParseValue and
 * PrintValue switch on the kind: integers and enums go through WithIntegerType, lists and
 * nullables recurse into their elements, and Value kinds use the Parse and Print hooks that the
 * DescribeType overloads install. Text that cannot be read gives false, and the helpers here write
 * to the target only once the whole text has been accepted.
 */
#include "base/color.h"
#include "base/date_time.h"
#include "base/geometry.h"
#include "base/numeric.h"
#include "base/reflect.h"
#include "base/strings.h"

#include <fmt/format.h>
#include <cstring>
#include <utility>

namespace {

/// Calls `use` with a zero of the integer type that holds a value of `type`.
template <class F>
auto WithIntegerType(const TypeInfo& type, const F& use) {
    // The return type is deduced, so `use` must give the same type for each width; LoadInteger
    // widens to int64_t for that reason.
    switch (type.Kind == TypeKind::Enum ? type.Underlying : type.Kind) {
        case TypeKind::Int8: return use(int8_t{});
        case TypeKind::UInt8: return use(uint8_t{});
        case TypeKind::Int16: return use(int16_t{});
        case TypeKind::UInt16: return use(uint16_t{});
        case TypeKind::Int32: return use(int32_t{});
        case TypeKind::UInt32: return use(uint32_t{});
        case TypeKind::Int64: return use(int64_t{});
        case TypeKind::UInt64: return use(uint64_t{});
        default: throw std::logic_error(std::string(type.Name) + " is not an integer");
    }
}

template <class T>
bool StoreParsed(void* value, const std::optional<T>& parsed) {
    // The cast is unchecked: T, taken from the parser's result, must be exactly the type stored at
    // `value`.
    if (parsed) *static_cast<T*>(value) = *parsed;
    return parsed.has_value();
}

bool StoreIfFits(const TypeInfo& type, void* value, std::optional<int64_t> number) {
    // The range check has to come first, as StoreInteger narrows silently: 300 for a UInt8 is
    // refused here instead of being stored as 44.
    if (!number || !FitsInteger(type, *number)) return false;
    StoreInteger(type, value, *number);
    return true;
}

/// Builds the container apart, so that a bad element leaves the old one as it was.
bool ParseContainer(const TypeInfo& type, void* value, std::string_view text) {
    // Without Assign the finished container could not be moved into place, so nothing is built.
    if (!type.Assign) return false;

    const AnyValue parsed(type);
    if (type.Kind == TypeKind::Nullable) {
        // A nullable gives its whole text to the element: commas are not split here, and blank
        // text is not taken as null.
        if (!ParseValue(type.Element(), type.Ensure(parsed.Get()), text)) return false;
    } else if (!Trim(text).empty()) {
        size_t index = 0;
        for (const std::string& item : Split(text, ',')) {
            void* element = type.At(parsed.Get(), index++);
            // At may give null for an index, which rejects the whole text. Items are trimmed, so
            // strings in a list lose their outer blanks, while a string parsed on its own keeps
            // them.
            if (!element || !ParseValue(type.Element(), element, Trim(item))) return false;
        }
    }
    type.Assign(value, parsed.Get());
    return true;
}

/// Empty if any part is not a number.
std::vector<float> ParseFloats(std::string_view text) {
    std::vector<float> numbers;
    // Skipping empty parts makes a run of separators count as one, so "1, 2" gives two numbers.
    for (const std::string& part : SplitAny(text, ", \t\r\n", EmptyParts::Skip)) {
        const std::optional<float> number = ParseFloat(part);
        // Returning the numbers read so far would let "1 2 3 x" pass for a valid triple.
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

/// For types that are nothing but floats.
template <class T>
void DescribeFloats(TypeInfo& type, std::string_view name) {
    // Values are copied as raw bytes, so T must be trivially copyable floats without padding.
    constexpr size_t count = sizeof(T) / sizeof(float);
    type.Kind = TypeKind::Value;
    type.Name = name;
    type.Parse = [](void* value, std::string_view text) {
        std::vector<float> numbers = ParseFloats(text);
        // One number fills all components: "2" becomes 2 2 2 for a type of three. The braces make
        // a copy, because assign must not be given a reference into the vector it overwrites.
        if (numbers.size() == 1) numbers.assign(count, float{numbers[0]});
        if (numbers.size() != count) return false;
        std::memcpy(value, numbers.data(), sizeof(T));
        return true;
    };
    type.Print = [](const void* value) {
        // Separated by blanks, which ParseFloats splits on, so the text can be read back.
        return fmt::to_string(fmt::join(std::span(static_cast<const float*>(value), count), " "));
    };
}

}  // namespace

int64_t LoadInteger(const TypeInfo& type, const void* value) {
    return WithIntegerType(type, [&](auto number) {
        // Copying bytes avoids reading an enum through a pointer to a different type.
        std::memcpy(&number, value, sizeof number);
        // A UInt64 above the int64_t range turns negative here, which is why PrintValue handles
        // that kind itself.
        return static_cast<int64_t>(number);
    });
}

void StoreInteger(const TypeInfo& type, void* value, int64_t number) {
    WithIntegerType(type, [&]<class T>(T narrow) {
        narrow = static_cast<T>(number);
        std::memcpy(value, &narrow, sizeof narrow);
    });
}

bool FitsInteger(const TypeInfo& type, int64_t number) {
    // The argument only carries the type. std::in_range compares by value across signedness, so -1
    // does not fit a UInt32.
    return WithIntegerType(type, [&]<class T>(T) { return std::in_range<T>(number); });
}

bool ParseValue(const TypeInfo& type, void* value, std::string_view text) {
    switch (type.Kind) {
        case TypeKind::Bool: return StoreParsed(value, ParseBool(text));
        // Has its own parser because the int64_t used for the other integers cannot hold the upper
        // half of the range.
        case TypeKind::UInt64: return StoreParsed(value, ParseUInt64(text));
        case TypeKind::Float: return StoreParsed(value, ParseFloat(text));
        case TypeKind::Double: return StoreParsed(value, ParseDouble(text));
        // Taken as it is, blanks included, so this never fails.
        case TypeKind::String: static_cast<std::string*>(value)->assign(text); return true;
        case TypeKind::Enum: return StoreIfFits(type, value, type.Enum->Parse(text));
        case TypeKind::Value: return type.Parse && type.Parse(value, Trim(text));
        case TypeKind::Nullable:
        case TypeKind::List: return ParseContainer(type, value, text);
        // Asking IsInteger first makes other kinds, such as records, give false rather than reach
        // the throw in WithIntegerType.
        default: return type.IsInteger() && StoreIfFits(type, value, ParseInt64(text));
    }
}

std::string PrintValue(const TypeInfo& type, const void* value) {
    switch (type.Kind) {
        case TypeKind::Bool: return *static_cast<const bool*>(value) ? "true" : "false";
        case TypeKind::UInt64: return std::to_string(*static_cast<const uint64_t*>(value));
        case TypeKind::Float: return fmt::to_string(*static_cast<const float*>(value));
        case TypeKind::Double: return fmt::to_string(*static_cast<const double*>(value));
        case TypeKind::String: return *static_cast<const std::string*>(value);
        case TypeKind::Enum: return type.Enum->ToString(LoadInteger(type, value));
        case TypeKind::Value: return type.Print ? type.Print(value) : "";
        case TypeKind::Nullable:
        case TypeKind::List: {
            std::vector<std::string> items;
            type.ForEach(value, [&](const void*, void* item) { items.push_back(PrintValue(type.Element(), item)); });
            // An empty list prints as empty text, which ParseContainer reads as an empty list
            // again.
            return Join(items, ",");
        }
        default: return type.IsInteger() ? std::to_string(LoadInteger(type, value)) : "";
    }
}

void DescribeType(TypeInfo& type, TypeTag<DateTime>) {
    type.Kind = TypeKind::Value;
    type.Parse = [](void* value, std::string_view text) { return StoreParsed(value, DateTime::Parse(text)); };
    type.Print = [](const void* value) {
        const DateTime& time = *static_cast<const DateTime*>(value);
        // The zero padding keeps the place value: a remainder of 1200 ticks gives ".0001200", then
        // ".00012" once trimmed. With no fraction, ".0000000" is trimmed away entirely, since the
        // point is in the trimmed set too.
        const std::string fraction = fmt::format(".{:07}", time.Ticks() % TimeSpan::TicksPerSecond);
        return time.ToString("s") + std::string(TrimEnd(fraction, ".0"));
    };
}

void DescribeType(TypeInfo& type, TypeTag<TimeSpan>) {
    type.Kind = TypeKind::Value;
    type.Parse = [](void* value, std::string_view text) { return StoreParsed(value, TimeSpan::Parse(text)); };
    type.Print = [](const void* value) { return static_cast<const TimeSpan*>(value)->ToString(); };
}

void DescribeType(TypeInfo& type, TypeTag<Color>) {
    // Must come before Parse is set below, as it installs a Parse of its own. Its Print is kept.
    DescribeFloats<Color>(type, "Color");
    type.Parse = [](void* value, std::string_view text) {
        const std::vector<float> n = ParseFloats(text);
        // Three numbers get a fourth component of 1. Any other count goes to Color::Parse, so a
        // single number is not spread over the components as it is for the vectors.
        if (n.size() != 3 && n.size() != 4) return StoreParsed(value, Color::Parse(text));
        *static_cast<Color*>(value) = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1};
        return true;
    };
}

void DescribeType(TypeInfo& type, TypeTag<Vec2>) { DescribeFloats<Vec2>(type, "Vec2"); }

void DescribeType(TypeInfo& type, TypeTag<Vec3>) { DescribeFloats<Vec3>(type, "Vec3"); }

void DescribeType(TypeInfo& type, TypeTag<Vec4>) { DescribeFloats<Vec4>(type, "Vec4"); }

void DescribeType(TypeInfo& type, TypeTag<Rect>) { DescribeFloats<Rect>(type, "Rect"); }

void DescribeType(TypeInfo& type, TypeTag<Quat>) {
    type.Kind = TypeKind::Value;
    type.Name = "Quat";
    type.Parse = [](void* value, std::string_view text) {
        const std::vector<float> n = ParseFloats(text);
        // Three numbers go to Euler; four are x y z w, while the constructor takes w first, so "0
        // 0 0 1" becomes Quat(1, 0, 0, 0). Print writes the same x y z w order.
        if (n.size() != 3 && n.size() != 4) return false;
        *static_cast<Quat*>(value) = n.size() == 3 ? Euler(n[0], n[1], n[2]) : Quat(n[3], n[0], n[1], n[2]);
        return true;
    };
    type.Print = [](const void* value) {
        const Quat& rotation = *static_cast<const Quat*>(value);
        return fmt::format("{} {} {} {}", rotation.x, rotation.y, rotation.z, rotation.w);
    };
}
