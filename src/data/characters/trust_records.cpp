/*
 * Turns the text of table columns into voice lists, mute chances and vectors, and answers which
 * voice files belong to an occasion. One static table ties an occasion to the members of
 * CVoiceTemplet that hold its files and its mute chance. Loading goes through it in SetMutableList
 * to write those members, and VoiceList and MuteValue go through it to read them back, so both
 * sides agree on the member. The vector columns take a separate path, through one template that
 * serves both sizes.
 */
#include "data/characters/trust_records.h"

#include "base/strings.h"

namespace {

// Works for a vector type that has a static length() and an index operator; here Vec2 and Vec3.
// "(1.5,2,0)" read as a Vec3 loses its brackets, splits into three parts and gives 1.5, 2, 0.
// "(1,2)" read as a Vec3 has only two parts and gives 0, 0, 0.
template <class Vector>
Vector ReadBracketedVector(std::string_view text) {
    const std::string numbers = Replace(Replace(text, "(", ""), ")", "");
    Vector vector{0};
    // The count is checked before the loop below indexes the parts by the vector's length. The
    // zero vector returned here still overwrites the field, so a default such as the 1 of
    // TouchItemScaleVector does not survive a wrong count.
    if (Split(numbers, ',').size() != size_t(Vector::length())) return vector;

    const std::vector<float> parts = CSplitter::Split<float>(numbers);
    for (int i = 0; i < Vector::length(); ++i) vector[i] = parts[i];
    return vector;
}

// Holds pointers to members, not to data, so one constant row serves every CVoiceTemplet object.
struct VoiceColumn {
    VOICE_TYPE Occasion;
    CVoiceTemplet::Files CVoiceTemplet::* List;
    // Null for an occasion that has no mute chance; test it before use.
    uint8_t CVoiceTemplet::* Mute;
};

// An occasion needs a row here to be found by VoiceList. One whose column is read by SetMutable
// also needs a mute member here, because SetMutableList uses it unchecked. Keep one row for each
// occasion, since the search stops at the first match.
constexpr VoiceColumn s_VoiceColumns[] = {
    {VOICE_TYPE::VT_BATTLE_ENTRY, &CVoiceTemplet::BattleEntryList, &CVoiceTemplet::BattleEntryMuteValue},
    {VOICE_TYPE::VT_BATTLE_ENTRY_PVP, &CVoiceTemplet::BattleEntryPVPList, &CVoiceTemplet::BattleEntryPVPMuteValue},
    {VOICE_TYPE::VT_SKILL01, &CVoiceTemplet::Skill01List, &CVoiceTemplet::Skill01MuteValue},
    {VOICE_TYPE::VT_SKILL02, &CVoiceTemplet::Skill02List, &CVoiceTemplet::Skill02MuteValue},
    {VOICE_TYPE::VT_SKILL03, &CVoiceTemplet::Skill03List, &CVoiceTemplet::Skill03MuteValue},
    {VOICE_TYPE::VT_SKILL_BURST_TOUCH, &CVoiceTemplet::SkillBurstTouchList, &CVoiceTemplet::SkillBurstMuteValue},
    {VOICE_TYPE::VT_SKILL_BURST_USE, &CVoiceTemplet::SkillBurstUseList, &CVoiceTemplet::SkillBurstUseMuteValue},
    {VOICE_TYPE::VT_SKILL05, &CVoiceTemplet::Skill05List, &CVoiceTemplet::Skill05MuteValue},
    {VOICE_TYPE::VT_SKILL06, &CVoiceTemplet::Skill06List, &CVoiceTemplet::Skill06MuteValue},
    {VOICE_TYPE::VT_SKILL07, &CVoiceTemplet::Skill07List, &CVoiceTemplet::Skill07MuteValue},
    {VOICE_TYPE::VT_SKILL_CHAIN_READY, &CVoiceTemplet::SkillChainReadyList, nullptr},
    {VOICE_TYPE::VT_BATTLE_RESULT, &CVoiceTemplet::BattleResultList, nullptr},
    {VOICE_TYPE::VT_DEATH, &CVoiceTemplet::DeathList, &CVoiceTemplet::DeathMuteValue},
    {VOICE_TYPE::VT_DEFEAT, &CVoiceTemplet::DefeatList, nullptr},
    {VOICE_TYPE::VT_GET_TURN_NORMAL, &CVoiceTemplet::GetTurnNormalList, nullptr},
    {VOICE_TYPE::VT_GET_TURN_STUN, &CVoiceTemplet::GetTurnStunList, nullptr},
    {VOICE_TYPE::VT_GET_TURN_CHAIN_READY, &CVoiceTemplet::GetTurnChainReadyList, nullptr},
    {VOICE_TYPE::VT_GET_TURN_HP_LOW, &CVoiceTemplet::GetTurnHPLowList, nullptr},
    {VOICE_TYPE::VT_HIT_SMALL, &CVoiceTemplet::HitSmallList, &CVoiceTemplet::HitSmallMuteValue},
    {VOICE_TYPE::VT_HIT_BIG, &CVoiceTemplet::HitBigList, &CVoiceTemplet::HitBigMuteValue},
    {VOICE_TYPE::VT_FIRST_MEET, &CVoiceTemplet::FirstMeetList, nullptr},
    {VOICE_TYPE::VT_LOBBY_GREET01, &CVoiceTemplet::LobbyGreet01List, nullptr},
    {VOICE_TYPE::VT_LOBBY_GREET02, &CVoiceTemplet::LobbyGreet02List, nullptr},
    {VOICE_TYPE::VT_LOBBY_GREET03, &CVoiceTemplet::LobbyGreet03List, nullptr},
    {VOICE_TYPE::VT_LOBBY_GREET04, &CVoiceTemplet::LobbyGreet04List, nullptr},
    {VOICE_TYPE::VT_LOBBY_COME_BACK, &CVoiceTemplet::LobbyComeBackList, nullptr},
    {VOICE_TYPE::VT_LOBBY_TOUCH01, &CVoiceTemplet::LobbyTouch01List, nullptr},
    {VOICE_TYPE::VT_LOBBY_TOUCH02, &CVoiceTemplet::LobbyTouch02List, nullptr},
    {VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH01, &CVoiceTemplet::SpecialLobbyTouch01List, nullptr},
    {VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH02, &CVoiceTemplet::SpecialLobbyTouch02List, nullptr},
    {VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH03, &CVoiceTemplet::SpecialLobbyTouch03List, nullptr},
    {VOICE_TYPE::VT_LOBBY_IDLE, &CVoiceTemplet::LobbyIdleList, nullptr},
    {VOICE_TYPE::VT_LOBBY_ENTRY, &CVoiceTemplet::LobbyEntryList, nullptr},
    {VOICE_TYPE::VT_LOBBY_REP, &CVoiceTemplet::LobbyRepList, nullptr},
    {VOICE_TYPE::VT_LOBBY_LVUP, &CVoiceTemplet::LobbyLVUPList, nullptr},
    {VOICE_TYPE::VT_LOBBY_EVOLUTION, &CVoiceTemplet::LobbyEvolutionList, nullptr},
    {VOICE_TYPE::VT_PRIVATE_EQUIP, &CVoiceTemplet::PrivateEquipList, nullptr},
    {VOICE_TYPE::VT_ENHANCE_SKILL, &CVoiceTemplet::EnhanceSkillList, nullptr},
    {VOICE_TYPE::VT_TRANSCENDENT, &CVoiceTemplet::TranscendentList, nullptr},
    {VOICE_TYPE::VT_GIFT_LIKE, &CVoiceTemplet::GiftLIkeList, nullptr},
    {VOICE_TYPE::VT_GIFT_NORMAL, &CVoiceTemplet::GiftNormalList, nullptr},
    {VOICE_TYPE::VT_GIFT_DISLIKE, &CVoiceTemplet::GiftDislikeList, nullptr},
    {VOICE_TYPE::VT_TRUST_UP, &CVoiceTemplet::TrustUPList, nullptr},
    {VOICE_TYPE::VT_TRUST_MAX, &CVoiceTemplet::TrustMaxList, nullptr},
    {VOICE_TYPE::VT_BIRTHDAY_MESSAGE, &CVoiceTemplet::BirthdayMessageList, nullptr},
    {VOICE_TYPE::VT_INTERVIEW_LIKE, &CVoiceTemplet::InterViewLikeList, nullptr},
    {VOICE_TYPE::VT_INTERVIEW_DISLIKE, &CVoiceTemplet::InterViewDisLikeList, nullptr},
    {VOICE_TYPE::VT_INTERVIEW_CONCERN, &CVoiceTemplet::InterViewConcernList, nullptr},
    {VOICE_TYPE::VT_INTERVIEW_GOAL, &CVoiceTemplet::InterViewGoalList, nullptr},
    {VOICE_TYPE::VT_GACHACOMMENT, &CVoiceTemplet::GachaCommentList, nullptr},
};

// A linear search; the result points into the static table, so it stays valid for the whole run.
const VoiceColumn* FindVoiceColumn(VOICE_TYPE occasion) {
    for (const VoiceColumn& column : s_VoiceColumns) {
        if (column.Occasion == occasion) return &column;
    }
    return nullptr;
}

}  // namespace

// Null means that the occasion has no row in the table, while a known occasion without files gives
// a pointer to an empty list. Callers have to allow for both. The pointer leads into this object
// and must not outlive it.
const std::vector<std::string>* CVoiceTemplet::VoiceList(VOICE_TYPE occasion) const {
    const VoiceColumn* column = FindVoiceColumn(occasion);
    if (!column) return nullptr;
    // The brackets are needed: a unary & binds tighter than ->*, and would otherwise apply to
    // `this`.
    return &(this->*column->List);
}

// Reached through SetMutable, whose uses in REFLECT name only occasions with both a list and a
// mute member. Another occasion must meet that condition too, as neither pointer is tested here.
void CVoiceTemplet::SetMutableList(VOICE_TYPE occasion, std::string_view text) {
    const VoiceColumn* column = FindVoiceColumn(occasion);
    // A single column text supplies the list, and SplitVoice is handed the mute member that
    // MuteValue later reads.
    this->*column->List = CSplitter::SplitVoice(text, this->*column->Mute);
}

int CVoiceTemplet::MuteValue(VOICE_TYPE occasion) const {
    const VoiceColumn* column = FindVoiceColumn(occasion);
    // Two cases end in 0: an occasion without a row, and one whose row has no mute member.
    // VT_DEFEAT is of the second kind, while VT_DEATH gives DeathMuteValue.
    return column && column->Mute ? this->*column->Mute : 0;
}

// The overloads keep the template out of the header; SetVector picks one by the type of its field.
void CEmotionConnectTemplet::ReadVector(std::string_view text, Vec2& vector) {
    vector = ReadBracketedVector<Vec2>(text);
}

void CEmotionConnectTemplet::ReadVector(std::string_view text, Vec3& vector) {
    vector = ReadBracketedVector<Vec3>(text);
}
