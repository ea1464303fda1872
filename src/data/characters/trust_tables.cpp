/*
 * Registers the trust and voice tables and answers the lookups that need more than a plain search
 * by id. Questions about one part of a trust voice first find the row by id, then let the row
 * choose the list. That choice, made by the two CTrustVoiceTemplet methods, is defined here
 * although the type is declared with the other records.
 */
#include "data/characters/trust_tables.h"

#include "data/loader/table_registry.h"

// Parts count from 0 but the members from 1, so part 2 is VoiceFile3List.
const std::vector<std::string>* CTrustVoiceTemplet::VoiceFileList(int part) const {
    switch (part) {
        case 0: return &VoiceFile1List;
        case 1: return &VoiceFile2List;
        case 2: return &VoiceFile3List;
        case 3: return &VoiceFile4List;
        default: return nullptr;
    }
}

// Uses the same numbering as VoiceFileList, so one part number gives matching files and subtitles.
const std::vector<std::string>* CTrustVoiceTemplet::VoiceMentIDList(int part) const {
    switch (part) {
        case 0: return &VoiceMent1IDList;
        case 1: return &VoiceMent2IDList;
        case 2: return &VoiceMent3IDList;
        case 3: return &VoiceMent4IDList;
        default: return nullptr;
    }
}

// Each name is that of a table member without its m_dic prefix. A new table needs a line here as
// well as its member.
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
    int count = 0;
    for (const auto* files :
         {&voice->VoiceFile1List, &voice->VoiceFile2List, &voice->VoiceFile3List, &voice->VoiceFile4List}) {
        // The empty test must come first, as front() on an empty vector is undefined. Silent parts
        // may lie between played ones: {"a"}, {"NONE"}, {"b"} and an empty list give 2, yet the
        // second played part has index 2. Do not use the count as a bound for part numbers.
        if (!files->empty() && files->front() != "NONE") ++count;
    }
    return count;
}

const std::vector<std::string>* TrustTables::GetTrustVoiceTempletVoiceFileIndex(int id, int part) const {
    const auto voice = GetTrustVoiceTemplet(id);
    return voice ? voice->VoiceFileList(part) : nullptr;
}

const std::vector<std::string>* TrustTables::GetTrustVoiceTempletVoiceMentIndex(int id, int part) const {
    const auto voice = GetTrustVoiceTemplet(id);
    return voice ? voice->VoiceMentIDList(part) : nullptr;
}

Row<CTrustDialogueTemplet> TrustTables::GetTrustDialoguesTemplet(int characterID, int sceneID) const {
    return m_dicTrustDialogueTemplet.First(
        [&](const auto& row) { return row.CharacterID == characterID && row.QuestionID == sceneID; });
}
