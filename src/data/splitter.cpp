#include "data/splitter.h"

#include "foundation/conversions.h"

#include <stdexcept>

namespace {

std::vector<float> VectorParts(std::string_view text, size_t needed) {
    std::vector<float> numbers;
    for (const std::string& part : Split(Replace(text, " ", ""), ',')) numbers.push_back(CExtension::ParseFloat(part));
    if (numbers.size() < needed) throw std::invalid_argument(Format("\"{0}\" is not {1} numbers", text, needed));
    return numbers;
}

}  // namespace

std::vector<std::string> CSplitter::SplitVoice(std::string_view value, uint8_t& muteValue) {
    std::vector<std::string> voices = Split<std::string>(value);
    if (voices.empty()) return voices;

    muteValue = 0;
    if (Contains(voices.front(), "MUTE")) {
        ReadListElement(TypeOf<uint8_t>(), &muteValue, voices.size() > 1 ? voices[1] : "");
        voices.erase(voices.begin(), voices.begin() + 2);
    }
    return voices;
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
    for (const std::string& point : ::Split(text, '/', EmptyParts::Skip)) points.push_back(StringToVector2(point));
    return points;
}
