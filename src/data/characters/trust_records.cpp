#include "data/characters/trust_records.h"

#include "base/strings.h"

namespace {

template <class Vector>
Vector ReadBracketedVector(std::string_view text) {
    const std::string numbers = Replace(Replace(text, "(", ""), ")", "");
    Vector vector{0};
    if (Split(numbers, ',').size() != size_t(Vector::length())) return vector;

    const std::vector<float> parts = CSplitter::Split<float>(numbers);
    for (int i = 0; i < Vector::length(); ++i) vector[i] = parts[i];
    return vector;
}

}  // namespace

const CVoiceTemplet::Occasion& CVoiceTemplet::Find(VOICE_TYPE occasion) const {
    static const Occasion silence;
    return size_t(occasion) < m_Occasions.size() ? m_Occasions[size_t(occasion)] : silence;
}

void CEmotionConnectTemplet::ReadVector(std::string_view text, Vec2& vector) {
    vector = ReadBracketedVector<Vec2>(text);
}

void CEmotionConnectTemplet::ReadVector(std::string_view text, Vec3& vector) {
    vector = ReadBracketedVector<Vec3>(text);
}
