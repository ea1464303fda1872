#pragma once

#include "base/date_time.h"
#include "base/unicode.h"
#include "engine/ui/text.h"
#include "foundation/conversions.h"
#include "foundation/language.h"
#include "foundation/text.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace CExtension {

// These do nothing to a missing label. A written "\n" becomes a line break.

/// The words themselves, not a key.
void SetText(Handle<Text> label, std::string_view words);

/// The hash 0 leaves the label as it is.
void SetText(Handle<Text> label, TextHash key);
void SetText(Handle<Text> label, const Symbol& key);

/// One line for each.
void SetText(Handle<Text> label, const std::vector<Symbol>& keys);

/// Fills the placeholders of the words, or of the text of a hash or symbol.
template <class Source, class... Args>
    requires(sizeof...(Args) > 0)
void SetText(Handle<Text> label, const Source& source, const Args&... args) {
    if constexpr (std::same_as<Source, TextHash>) {
        if (source) SetText(label, GetML(source, args...));
    } else if constexpr (std::same_as<Source, Symbol>) {
        SetText(label, GetML(source, args...));
    } else {
        SetText(label, Format(source, args...));
    }
}

/// "1,234" and "12.50%".
void SetUnitText(Handle<Text> label, int64_t amount);
void SetPersentTex(Handle<Text> label, float amount);

/// Wraps what the label shows in a colour such as "#E65666".
void SetTextColor(Handle<Text> label, std::string_view color);

/// `source`, cut short with "..." if it would fill the label's width.
std::string SubDotStr(Handle<Text> label, std::string_view source);

/// The display's remaining-time text, for the code that reaches texts through here.
std::string GetRemainTimeText(TimeSpan remaining);

template <class... Args>
std::string GetText(TextHash key, const Args&... args) {
    return GetML(key, args...);
}

/// "1,234,567".
template <class Number>
    requires std::is_arithmetic_v<Number>
std::string ToCurrency(Number value) {
    return FormatValue(value, "N0");
}

/// "123.45K" from 100,000 on, then M, G and T. Decimals are cut, not rounded.
std::string ToShortString(int64_t value);

/// The first `length` characters of the number.
std::string ToString(float value, int length);

/// From the server's texts by language number: the current language's, else the English, else the Korean one.
template <class Map>
std::string GetEventString(const Map& texts, bool isBase64 = false) {
    using enum COption::LANGUAGE_TYPE;
    for (const COption::LANGUAGE_TYPE language : {COption::LanguageType(), ENGLISH, KOREAN}) {
        for (const auto& [number, text] : texts) {
            if (int(number) == int(language) && !IsBlank(text)) return isBase64 ? DecodeBase64(text) : text;
        }
    }
    return {};
}

}  // namespace CExtension
