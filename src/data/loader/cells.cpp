#include "data/loader/cells.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/reflect.h"
#include "base/strings.h"
#include "data/splitter.h"
#include "foundation/conversions.h"
#include "foundation/symbol.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void RefuseCell(const TypeInfo& type, std::string_view text) {
    throw std::invalid_argument(Format("\"{0}\" is no {1}", text, type.Name));
}

/// Nearly every cell is a few bare digits, and this is the inner loop of the whole load.
template <class T>
bool ReadIntegerCell(const TypeInfo&, void* value, std::string_view text) {
    // Up to nine bare digits: a 32-bit sum that cannot overflow, and no second look.
    if (!text.empty() && text.size() <= 9) {
        uint32_t number = 0;
        bool isDigits = true;
        for (const char c : text) {
            const uint32_t digit = uint32_t(c) - '0';
            isDigits &= digit < 10;
            number = number * 10 + digit;
        }
        if (isDigits && std::in_range<T>(number)) [[likely]] {
            *static_cast<T*>(value) = T(number);
            return true;
        }
    }

    uint64_t digits = 0;
    bool isPlain = !text.empty() && text.size() <= 18;
    for (const char c : text) {
        isPlain &= IsAsciiDigit(c);
        digits = digits * 10 + uint64_t(c - '0');
    }

    const std::optional<int64_t> number = isPlain ? int64_t(digits) : ParseInt64(text);
    const bool fits = number && std::in_range<T>(*number);
    *static_cast<T*>(value) = fits ? T(*number) : T(0);
    return fits;
}

template <CellReader Read>
bool ReadOrRefuseCell(const TypeInfo& type, void* value, std::string_view text) {
    if (!Read(type, value, text)) RefuseCell(type, text);
    return true;
}

/// Ten to the power of each count of decimals up to nine, every one exact in a float.
constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};

/// A cell such as "12.5" or "-3": a sign, digits and at most one point between digits, nine characters at most. Below
/// 2^24 its digits make an exact float, as does its power of ten, and so one division rounds it as a full parse would.
bool ReadPlainDecimal(std::string_view text, float& number) {
    const bool isNegative = !text.empty() && text[0] == '-';
    if (isNegative) text.remove_prefix(1);
    if (text.empty() || text.size() > 9) return false;

    uint32_t digits = 0;
    size_t point = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t digit = uint32_t(static_cast<unsigned char>(text[i])) - '0';
        if (digit < 10) {
            digits = digits * 10 + digit;
        } else if (text[i] == '.' && point == std::string_view::npos && i > 0 && i + 1 < text.size()) {
            point = i;
        } else {
            return false;
        }
    }
    if (digits > (1u << 24)) return false;
    const float magnitude =
        point == std::string_view::npos ? float(digits) : float(digits) / PowersOfTen[text.size() - 1 - point];
    number = isNegative ? -magnitude : magnitude;
    return true;
}

bool ReadFloatCell(const TypeInfo&, void* value, std::string_view text) {
    if (float plain; ReadPlainDecimal(text, plain)) [[likely]] {
        *static_cast<float*>(value) = plain;
        return true;
    }
    const std::optional<float> number = ParseFloat(text);
    *static_cast<float*>(value) = number.value_or(0);
    return number.has_value();
}

bool ReadBoolCell(const TypeInfo&, void* value, std::string_view text) {
    const std::optional<bool> flag = text == "True" ? true : text == "False" ? false : ParseBool(text);
    *static_cast<bool*>(value) = flag.value_or(false);
    return flag.has_value();
}

bool ReadTextCell(const TypeInfo&, void* value, std::string_view text) {
    *static_cast<std::string*>(value) = text;
    return true;
}

bool ReadEnumCell(const TypeInfo& type, void* value, std::string_view text) {
    const std::optional<int64_t> number = type.Enum->Find(text);
    if (!number) return ParseValue(type, value, text);
    StoreInteger(type, value, *number);
    return true;
}

/// A text key is the text as it stands: unlike a number or an enumerator, blanks around it are part of the key.
bool ReadSymbolCell(const TypeInfo&, void* value, std::string_view text) {
    *static_cast<Symbol*>(value) = Symbol::Parse(text);
    return true;
}

bool ReadDateCell(const TypeInfo&, void* value, std::string_view text) {
    *static_cast<DateTime*>(value) = CExtension::ParseDateTime(text, false);
    return true;
}

/// A missing or unreadable part is 0.
bool ReadVector3Cell(const TypeInfo&, void* value, std::string_view text) {
    std::vector<std::string> parts = Split(text, ',');
    parts.resize(3);
    for (int i = 0; i < 3; ++i) (*static_cast<Vec3*>(value))[i] = CExtension::ParseFloat(parts[i]);
    return true;
}

bool ReadVector2Cell(const TypeInfo&, void* value, std::string_view text) {
    *static_cast<Vec2*>(value) = CSplitter::StringToVector2(text);
    return true;
}

bool ReadOptionalCell(const TypeInfo& type, void* value, std::string_view text) {
    return CellReaderFor(type.Element())(type.Element(), type.Ensure(value), text);
}

bool ReadListCell(const TypeInfo& type, void* list, std::string_view text) {
    type.Clear(list);
    if (text.empty()) return true;

    const TypeInfo& element = type.Element();
    const CellReader read = CellReaderFor(element);
    std::string_view rest = text;
    for (size_t index = 0;; ++index) {
        const size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);

        void* value = type.At(list, index);
        if (!value) RefuseCell(type, text);
        if (element.Kind == TypeKind::UInt8)
            ReadListElement(element, value, part);
        else if (!read(element, value, part))
            RefuseCell(element, part);

        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

/// A column of a type that no cell is read as is logged, and left at the type's empty value.
bool ReadUnsupportedCell(const TypeInfo& type, void* value, std::string_view) {
    if (type.Construct && type.Assign) {
        const AnyValue empty(type);
        type.Assign(value, empty.Get());
    }
    return false;
}

}  // namespace

CellReader CellReaderFor(const TypeInfo& type) {
    switch (type.Kind) {
        case TypeKind::Int32: return ReadIntegerCell<int32_t>;
        case TypeKind::Int64: return ReadIntegerCell<int64_t>;
        case TypeKind::UInt16: return ReadIntegerCell<uint16_t>;
        case TypeKind::Int16: return ReadOrRefuseCell<ReadIntegerCell<int16_t>>;
        case TypeKind::UInt8: return ReadOrRefuseCell<ReadIntegerCell<uint8_t>>;
        case TypeKind::Float: return ReadFloatCell;
        case TypeKind::Bool: return ReadOrRefuseCell<ReadBoolCell>;
        case TypeKind::String: return ReadTextCell;
        case TypeKind::Enum: return ReadOrRefuseCell<ReadEnumCell>;
        case TypeKind::Nullable: return ReadOptionalCell;
        case TypeKind::List: return ReadListCell;
        case TypeKind::Value:
            if (&type == &TypeOf<Symbol>()) return ReadSymbolCell;
            if (&type == &TypeOf<DateTime>()) return ReadDateCell;
            if (&type == &TypeOf<Vec3>()) return ReadVector3Cell;
            if (&type == &TypeOf<Vec2>()) return ReadVector2Cell;
            return ReadOrRefuseCell<ParseValue>;
        default: return ReadUnsupportedCell;
    }
}

void ReadListElement(const TypeInfo& type, void* value, std::string_view text) {
    // In a list, a small number may be written in any form that makes a whole number, such as "3.0".
    if (type.Kind == TypeKind::UInt8) {
        const double number = ParseDouble(text).value_or(-1);
        if (number < 0 || number > 255 || number != uint8_t(number)) RefuseCell(type, text);
        *static_cast<uint8_t*>(value) = uint8_t(number);
    } else {
        ReadPlainElement(type, value, text);
    }
}

void ReadPlainElement(const TypeInfo& type, void* value, std::string_view text) {
    if (!CellReaderFor(type)(type, value, text)) RefuseCell(type, text);
}
