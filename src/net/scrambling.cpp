#include "net/scrambling.h"

#include "base/json.h"
#include "base/unicode.h"
#include "net/project_setting.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view WrapperStart = R"({"msg":")";
constexpr std::string_view WrapperEnd = R"("})";
constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";

constexpr char AsAscii(char32_t character) { return character < 0x80 ? char(character) : '?'; }

/// The value of a hexadecimal digit in either case. Anything else sets `faults`, and its value is of no use.
constexpr uint8_t DigitValue(uint8_t character, uint8_t& faults) {
    const uint8_t decimal = character - '0';
    const uint8_t letter = (character | 0x20) - 'a';
    faults |= decimal > 9 && letter > 5;
    return decimal <= 9 ? decimal : letter + 10;
}

}  // namespace

std::string Scrambling::ToHexString(std::span<const uint8_t> bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        hex += UpperHexDigits[byte >> 4];
        hex += UpperHexDigits[byte & 15];
    }
    return hex;
}

std::optional<std::string> Scrambling::FromHexString(std::string_view hex) {
    std::string text(hex.size() / 2, '\0');
    uint8_t faults = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto high = uint8_t(hex[2 * i]), low = uint8_t(hex[2 * i + 1]);
        text[i] = AsAscii(uint8_t(DigitValue(high, faults) << 4 | DigitValue(low, faults)));
    }
    if (faults) return std::nullopt;
    return text;
}

std::string Scrambling::XORencrypt(std::string_view text, std::string_view key) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    const auto append = [&](char character) {
        bytes.push_back(uint8_t(character ^ key.at(bytes.size() % key.size())));
    };
    for (size_t offset = 0; offset < text.size();) {
        // Characters are counted in UTF-16 units, so one outside the basic plane is sent as "??".
        const char32_t character = NextCodePoint(text, offset);
        if (character > 0xFFFF) append('?');
        append(AsAscii(character));
    }
    return ToHexString(bytes);
}

std::optional<std::string> Scrambling::XORdecrypt(std::string_view hex, std::string_view key) {
    // One pass for each turn of the key, with neither a table nor a test inside it, so that it can go many digits at a
    // time; a character that is no digit is noted on the way and judged at the end.
    // A short key is repeated to a few hundred bytes first, so that a turn is long enough for that.
    std::array<char, 512> repeated;
    if (!key.empty() && key.size() * 2 <= repeated.size()) {
        const size_t turns = repeated.size() / key.size();
        for (size_t i = 0; i < turns; ++i) std::memcpy(repeated.data() + i * key.size(), key.data(), key.size());
        key = {repeated.data(), turns * key.size()};
    }

    std::string text(hex.size() / 2, '\0');
    const auto* digit = reinterpret_cast<const uint8_t*>(hex.data());
    uint8_t faults = 0;
    for (size_t done = 0; done < text.size();) {
        const size_t turn = std::min(key.size(), text.size() - done);
        char* out = text.data() + done;
        for (size_t i = 0; i < turn; ++i) {
            const uint8_t byte = uint8_t(DigitValue(digit[2 * i], faults) << 4 | DigitValue(digit[2 * i + 1], faults));
            out[i] = AsAscii(uint8_t(AsAscii(byte) ^ key[i]));
        }
        done += turn;
        digit += 2 * turn;
    }
    if (faults) return std::nullopt;
    return text;
}

std::string Scrambling::Wrap(std::string_view json) {
    return std::string(WrapperStart).append(XORencrypt(json, CProjectSetting::MessageKey())).append(WrapperEnd);
}

std::optional<std::string> Scrambling::Unwrap(std::string_view body) {
    // Text that reads as no JSON value at all passes through as it came.
    const size_t first = body.find_first_not_of(" \t\r\n");
    const std::string_view value = first == std::string_view::npos
                                       ? std::string_view()
                                       : body.substr(first, body.find_last_not_of(" \t\r\n") + 1 - first);
    if (value.empty() || value == "null") return std::string(body);
    const std::string_view key = CProjectSetting::MessageKey();

    // The usual spelling needs no parser, and a large answer no copy.
    const size_t frame = WrapperStart.size() + WrapperEnd.size();
    if (body.size() >= frame && body.starts_with(WrapperStart) && body.ends_with(WrapperEnd)) {
        if (auto text = XORdecrypt(body.substr(WrapperStart.size(), body.size() - frame), key)) return text;
    }

    const auto wrapper = TryFromJson<EncryptMsgData>(body);
    return wrapper && wrapper->msg ? XORdecrypt(*wrapper->msg, key) : std::nullopt;
}
