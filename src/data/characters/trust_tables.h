/*
 * Keeps the tables behind a character's trust and voices and offers read access to them. Tables
 * enter through RegisterTables, and the lookups then search them by row id, by character or by a
 * pair of values. Single lookups return a Row, which may be empty and has to be tested before use;
 * the others return a RowList. No lookup compares a trust level, so callers must do that
 * themselves.
 */
#pragma once

#include "data/characters/trust_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Trust rewards, voices, expressions and touch interactions.
class TrustTables {
public:
    /// The game's one, which CTempletManager holds.
    static TrustTables& Instance();

    // The id is the character's own, unlike in the reward table below.
    Row<CTrustTemplet> GetTrustTemplet(int id) const { return m_dicTrustTemplet.Find(id); }
    Row<CTrustRewardTemplet> GetTrustRewardTemplet(int id) const { return m_dicTrustRewardTemplet.Find(id); }
    // Gives the character's rewards for all trust levels; compare TrustLevel to pick one.
    RowList<CTrustRewardTemplet> GetTrustRewardsTempletList(int characterID) const {
        return m_dicTrustRewardTemplet.Where(&CTrustRewardTemplet::CharacterID, characterID);
    }
    Row<CTrustBuffTemplet> GetTrustBuffTemplet(int id) const { return m_dicTrustBuffTemplet.Find(id); }
    Row<CTrustInterReactionTemplet> GetTrustInterReactionTemplet(int id) const {
        return m_dicTrustInterReactionTemplet.Find(id);
    }

    Row<CTrustVoiceTemplet> GetTrustVoiceTemplet(int id) const { return m_dicTrustVoiceTemplet.Find(id); }
    RowList<CTrustVoiceTemplet> GetTrustVoicesTempletList(int characterID) const {
        return m_dicTrustVoiceTemplet.Where(&CTrustVoiceTemplet::CharacterID, characterID);
    }
    // Gives the first row that fits both values. If a character has several lines of one type, the
    // others are reached through GetTrustVoicesTempletList.
    Row<CTrustVoiceTemplet> GetTrustVoicesTempletMent(int characterID, VOICE_TYPE type) const;

    /// How many of the four parts are played.
    int GetTrustVoiceTempletVoiceFileCount(int id) const;

    // Null for an unknown id, or a part outside 0 to 3.
    const std::vector<std::string>* GetTrustVoiceTempletVoiceFileIndex(int id, int part) const;
    // The subtitle keys for the part that has the same number in
    // GetTrustVoiceTempletVoiceFileIndex.
    const std::vector<std::string>* GetTrustVoiceTempletVoiceMentIndex(int id, int part) const;

    // Takes the id of the dialogue row, not of its story scene.
    Row<CTrustDialogueTemplet> GetTrustDialogueTemplet(int id) const { return m_dicTrustDialogueTemplet.Find(id); }
    RowList<CTrustDialogueTemplet> GetTrustDialoguesTempletList(int characterID) const {
        return m_dicTrustDialogueTemplet.Where(&CTrustDialogueTemplet::CharacterID, characterID);
    }
    // Matches `sceneID` with QuestionID. The range from NeedTrust_Min to NeedTrust_Max is not
    // tested, so a question can be returned that the character does not ask yet.
    Row<CTrustDialogueTemplet> GetTrustDialoguesTemplet(int characterID, int sceneID) const;

    // Here the id is a character's; the row covers all of that character's occasions.
    Row<CVoiceTemplet> GetVoiceTemplet(int id) const { return m_dicVoiceTemplet.Find(id); }
    Row<CVoiceEtcTemplet> GetVoiceEtcTemplet(int id) const { return m_dicVoiceEtcTemplet.Find(id); }
    Row<CExpressionTemplet> GetExpressionTemplet(int id) const { return m_dicExpressionTemplet.Find(id); }
    RowList<CExpressionTemplet> GetExpressionTempletList() const { return m_dicExpressionTemplet.All(); }
    Row<CEmotionConnectTemplet> GetEmotionConnectTemplet(int id) const { return m_dicEmotionConnectTemplet.Find(id); }
    RowList<CEmotionConnectTemplet> GetEmotionConnectTempletList() const { return m_dicEmotionConnectTemplet.All(); }
    // Includes interactions whose NeedTrustLevel the character has not reached.
    RowList<CEmotionConnectTemplet> GetEmotionConnectTempletListByCharacterID(int characterID) const {
        return m_dicEmotionConnectTemplet.Where(&CEmotionConnectTemplet::CharacterID, characterID);
    }

protected:
    // Protected, so outside code cannot register the tables; a derived class can.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CTrustTemplet> m_dicTrustTemplet;
    Table<CTrustRewardTemplet> m_dicTrustRewardTemplet;
    Table<CTrustVoiceTemplet> m_dicTrustVoiceTemplet;
    Table<CTrustDialogueTemplet> m_dicTrustDialogueTemplet;
    Table<CTrustBuffTemplet> m_dicTrustBuffTemplet;
    Table<CTrustInterReactionTemplet> m_dicTrustInterReactionTemplet;
    Table<CVoiceTemplet> m_dicVoiceTemplet;
    Table<CVoiceEtcTemplet> m_dicVoiceEtcTemplet;
    Table<CExpressionTemplet> m_dicExpressionTemplet;
    Table<CEmotionConnectTemplet> m_dicEmotionConnectTemplet;
};
