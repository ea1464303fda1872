#include "data/characters/trust_tables.h"

#include "data/loader/table_registry.h"

#include <algorithm>

namespace {

const std::vector<std::string>* TrustVoicePart(const std::array<std::vector<std::string>, 4>& parts, int part) {
    return size_t(part) < parts.size() ? &parts[part] : nullptr;
}

}  // namespace

void TrustTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, TrustTemplet);
    FRESH_TABLE(tables, TrustRewardTemplet);
    FRESH_TABLE(tables, TrustVoiceTemplet);
    FRESH_TABLE(tables, TrustDialogueTemplet);
    FRESH_TABLE(tables, TrustBuffTemplet);
    FRESH_TABLE(tables, TrustInterReactionTemplet);
    FRESH_TABLE(tables, VoiceTemplet);
    FRESH_TABLE(tables, VoiceEtcTemplet);
    FRESH_TABLE(tables, ExpressionTemplet);
    FRESH_TABLE(tables, EmotionConnectTemplet);
}

Row<CTrustVoiceTemplet> TrustTables::GetTrustVoicesTempletMent(int characterID, VOICE_TYPE type) const {
    return m_dicTrustVoiceTemplet.First(
        [&](const auto& row) { return row.CharacterID == characterID && row.VoiceType == type; });
}

int TrustTables::GetTrustVoiceTempletVoiceFileCount(int id) const {
    const auto voice = GetTrustVoiceTemplet(id);
    if (!voice) return 0;
    return int(std::ranges::count_if(voice->VoiceFileLists,
                                     [](const auto& files) { return !files.empty() && files.front() != "NONE"; }));
}

const std::vector<std::string>* TrustTables::GetTrustVoiceTempletVoiceFileIndex(int id, int part) const {
    const auto voice = GetTrustVoiceTemplet(id);
    return voice ? TrustVoicePart(voice->VoiceFileLists, part) : nullptr;
}

const std::vector<std::string>* TrustTables::GetTrustVoiceTempletVoiceMentIndex(int id, int part) const {
    const auto voice = GetTrustVoiceTemplet(id);
    return voice ? TrustVoicePart(voice->VoiceMentIDLists, part) : nullptr;
}

Row<CTrustDialogueTemplet> TrustTables::GetTrustDialoguesTemplet(int characterID, int sceneID) const {
    return m_dicTrustDialogueTemplet.First(
        [&](const auto& row) { return row.CharacterID == characterID && row.QuestionID == sceneID; });
}
