#include "net/scrambling.h"

#include "base/json.h"
#include "base/unicode.h"
#include "net/project_setting.h"

#include <algorithm>
#include <array>

namespace {

struct EncryptMsgData {
    std::optional<std::string> msg;
    REFLECT(EncryptMsgData, msg)
};

constexpr std::string_view WrapperStart = R"({"msg":")";
constexpr std::string_view WrapperEnd = R"("})";
constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";
constexpr uint8_t NoHexDigit = 0xFF;

constexpr auto HexDigitValues = [] {
    std::array<uint8_t, 256> values;
    values.fill(NoHexDigit);
    for (uint8_t i = 0; i < 16; ++i) values[UpperHexDigits[i]] = values["0123456789abcdef"[i]] = i;
    return values;
}();

constexpr char AsAscii(char32_t character) { return character < 0x80 ? char(character) : '?'; }

}  // namespace

std::string Scrambling::XORencrypt(std::string_view text, std::string_view key) {
    std::string hex;
    hex.reserve(text.size() * 2);
    for (size_t offset = 0, count = 0; offset < text.size(); ++count) {
        const uint8_t byte = AsAscii(NextCodePoint(text, offset)) ^ key.at(count % key.size());
        hex += UpperHexDigits[byte >> 4];
        hex += UpperHexDigits[byte & 15];
    }
    return hex;
}

std::optional<std::string> Scrambling::XORdecrypt(std::string_view hex, std::string_view key) {
    // One pass for each turn of the key, with no test inside it: a digit that is no digit marks the high bits of
    // `digits`, which are looked at once at the end.
    std::string text(hex.size() / 2, '\0');
    const auto* digit = reinterpret_cast<const uint8_t*>(hex.data());
    uint8_t digits = 0;
    for (size_t done = 0; done < text.size();) {
        const size_t turn = std::min(key.size(), text.size() - done);
        char* out = text.data() + done;
        for (size_t i = 0; i < turn; ++i) {
            const uint8_t high = HexDigitValues[digit[2 * i]];
            const uint8_t low = HexDigitValues[digit[2 * i + 1]];
            digits |= high | low;
            out[i] = AsAscii(uint8_t(AsAscii(char32_t(high << 4 | low)) ^ key[i]));
        }
        done += turn;
        digit += 2 * turn;
    }
    if (digits & ~0xF) return std::nullopt;
    return text;
}

std::string Scrambling::Wrap(std::string_view json) {
    return std::string(WrapperStart).append(XORencrypt(json, CProjectSetting::MessageKey())).append(WrapperEnd);
}

std::optional<std::string> Scrambling::Unwrap(std::string_view body) {
    if (body.empty() || body == "null") return std::string(body);
    const std::string_view key = CProjectSetting::MessageKey();

    // The usual spelling needs no parser, and a large answer no copy.
    const size_t frame = WrapperStart.size() + WrapperEnd.size();
    if (body.size() >= frame && body.starts_with(WrapperStart) && body.ends_with(WrapperEnd)) {
        if (auto text = XORdecrypt(body.substr(WrapperStart.size(), body.size() - frame), key)) return text;
    }

    const auto wrapper = TryFromJson<EncryptMsgData>(body);
    return wrapper && wrapper->msg ? XORdecrypt(*wrapper->msg, key) : std::nullopt;
}
