/*
 * Converts between cell texts and numbers, points or joined strings. Both vector readers go
 * through one helper that checks the number of parts before they index it, and the point list
 * builds on the two-part reader.
 */
#include "data/splitter.h"

#include "foundation/conversions.h"

#include <stdexcept>

namespace {

std::vector<float> VectorParts(std::string_view text, size_t needed) {
    std::vector<float> numbers;
    for (const std::string& part : Split(Replace(text, " ", ""), ',')) numbers.push_back(CExtension::ParseFloat(part));
    // Only too few parts fail; extra ones are ignored, so "1, 2, 3" read as a `Vec2` gives (1, 2).
    if (numbers.size() < needed) throw std::invalid_argument(Format("\"{0}\" is not {1} numbers", text, needed));
    return numbers;
}

}  // namespace

std::string CSplitter::JoinNumbers(const std::vector<int>& numbers) {
    std::vector<std::string> parts;
    for (const int number : numbers) parts.push_back(std::to_string(number));
    return Join(parts, ",");
}

void CSplitter::TakeMutePrefix(std::vector<std::string>& parts, uint8_t& muteValue) {
    muteValue = 0;
    if (parts.empty() || !Contains(parts.front(), "MUTE")) return;
    if (parts.size() < 2) throw std::invalid_argument("A mute prefix needs its number");
    ReadPlainElement(TypeOf<uint8_t>(), &muteValue, parts[1]);
    // Marker and number go together: "MUTE", "30", "a" leaves "a", with `muteValue` at 30.
    parts.erase(parts.begin(), parts.begin() + 2);
}

std::string CSplitter::Concat(std::initializer_list<std::string_view> texts) {
    // The buffer is emptied before the texts are read, so none of them may be a view into `s_SB`.
    s_SB.clear();
    for (const std::string_view text : texts) s_SB += text;
    return s_SB;
}

Vec3 CSplitter::StringToVector3(std::string_view text) {
    const std::vector<float> parts = VectorParts(text, 3);
    return {parts[0], parts[1], parts[2]};
}

Vec2 CSplitter::StringToVector2(std::string_view text) {
    const std::vector<float> parts = VectorParts(text, 2);
    return {parts[0], parts[1]};
}

std::vector<Vec2> CSplitter::SplitPoints(std::string_view text) {
    std::vector<Vec2> points;
    // Skipping empty parts lets "1,2/3,4/" give two points; an empty part would throw for want of
    // numbers.
    for (const std::string& point : ::Split(text, '/', EmptyParts::Skip)) points.push_back(StringToVector2(point));
    return points;
}
