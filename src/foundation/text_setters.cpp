#include "foundation/text_setters.h"

#include "base/strings.h"

void CExtension::SetText(Handle<Text> label, std::string_view words) {
    if (label) label->SetText(Replace(words, "\\n", "\n"));
}

void CExtension::SetText(Handle<Text> label, TextHash key) {
    if (key) SetText(label, GetML(key));
}

void CExtension::SetText(Handle<Text> label, const Symbol& key) { SetText(label, GetML(key)); }

void CExtension::SetText(Handle<Text> label, const std::vector<Symbol>& keys) {
    std::vector<std::string> lines;
    for (const Symbol& key : keys) lines.push_back(GetML(key));
    SetText(label, Join(lines, "\n"));
}

void CExtension::SetUnitText(Handle<Text> label, int64_t amount) { SetText(label, "{0:#,##0}", amount); }

void CExtension::SetPersentTex(Handle<Text> label, float amount) { SetText(label, "{0:F2}%", amount); }

void CExtension::SetTextColor(Handle<Text> label, std::string_view color) {
    if (label) SetText(label, "<color={0}>{1}</color>", color, label->GetText());
}

std::string CExtension::SubDotStr(Handle<Text> label, std::string_view source) {
    const float room = label->GetRect()->Size().x;
    const std::u32string characters = ToUtf32(source);
    std::string counted;
    int count = 0;
    for (const char32_t character : characters) {
        if (character == '\n') continue;
        AppendUtf8(counted, character);
        ++count;
        if (label->Measure(counted).x >= room) return ToUtf8(characters.substr(0, std::max(count - 3, 0))) + "...";
    }
    return std::string(source);
}

std::string CExtension::ToShortString(int64_t value) {
    struct Unit {
        int64_t from;
        int64_t hundredth;
        char letter;
    };
    constexpr Unit units[] = {{1'000'000'000'000, 10'000'000'000, 'T'},
                              {1'000'000'000, 10'000'000, 'G'},
                              {1'000'000, 10'000, 'M'},
                              {100'000, 10, 'K'}};
    for (const Unit& unit : units) {
        if (value >= unit.from) return Format("{0:0.##}{1}", float(value / unit.hundredth) * 0.01f, unit.letter);
    }
    return ToCurrency(value);
}

std::string CExtension::ToString(float value, int length) { return FormatValue(value).substr(0, std::max(length, 0)); }
