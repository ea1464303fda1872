#pragma once

#include "base/date_time.h"
#include "base/reflect.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// One argument of `Format`: a number, a text, a bool, a date, a span, an enumerator, or anything with a `ToString()`
/// member. It owns its value, so arguments can be collected in a list.
class FormatArg {
public:
    FormatArg(std::string text) : m_Value(std::move(text)) {}
    FormatArg(std::string_view text) : m_Value(std::string(text)) {}
    FormatArg(const char* text) : m_Value(std::string(text ? text : "")) {}
    FormatArg(char character) : m_Value(std::string(1, character)) {}
    FormatArg(float value) : m_Value(value) {}
    FormatArg(double value) : m_Value(value) {}
    FormatArg(DateTime value) : m_Value(value) {}
    FormatArg(TimeSpan value) : m_Value(value) {}

    template <std::integral T>
    FormatArg(T value) {
        if constexpr (std::same_as<T, bool>) {
            m_Value = std::string(value ? "True" : "False");
        } else {
            m_Value = Integer{uint64_t(value), std::is_signed_v<T>, sizeof(T), {}};
        }
    }

    /// Shows the enumerator's name where it has one, and its number otherwise or under "D".
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : FormatArg(std::underlying_type_t<T>(value) + 0) {
        if constexpr (requires { EnumName(value); }) std::get<Integer>(m_Value).name = EnumName(value);
    }

    template <class T>
        requires requires(const T& value) { std::string(value.ToString()); }
    FormatArg(const T& value) : m_Value(std::string(value.ToString())) {}

    /// The value under the part of a placeholder that follows the colon.
    std::string Text(std::string_view specifier = {}) const;

private:
    struct Integer {
        uint64_t bits;
        bool isSigned;
        size_t bytes;
        std::string name;
    };

    std::variant<std::string, Integer, float, double, DateTime, TimeSpan> m_Value;
};

/// `Format` for arguments gathered at run time. `error`, if given, says where a malformed format went wrong.
std::string FormatList(std::string_view format, std::span<const FormatArg> args, std::string* error = nullptr);

/// Fills `{index[,width][:specifier]}` placeholders; `{{` and `}}` are braces. This is for texts that the player reads,
/// whose formats come from tables, so a malformed format or a missing argument gives the format back as it is.
///
/// Numbers take D, F, G, N, P and X with an optional precision, or a picture such as "00", "0.##", "#,##0" and "0%".
/// Decimals round half away from zero. A bare float shows 7 significant digits and a bare double 15.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(format, list);
}

/// One value: `FormatValue(1234, "N0")` is "1,234".
inline std::string FormatValue(const FormatArg& value, std::string_view specifier = {}) {
    return value.Text(specifier);
}
