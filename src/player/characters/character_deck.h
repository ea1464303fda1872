#pragma once

#include "net/wire/deck_records.h"
#include "net/wire/reward_records.h"
#include "player/characters/character_data.h"

class CDungeonTeamBanInfo;
struct WSPVPDeckData;
struct WSPVPReaTimeTacticsDeckData;

/// What a side story's bonuses give one character.
struct DeckIncreaseRates {
    int ExpRate = 0;
    int GoldRate = 0;
    int StatRate = 0;

    bool operator==(const DeckIncreaseRates&) const = default;
};

/// One team of four. Its chain order never goes to the server: the device stores it under the team's number.
class CCharacterDeck {
public:
    static constexpr int SlotCount = 4;
    static constexpr uint8_t MonadGateDeckNum = 201;
    static constexpr uint8_t UnsavedDeckNum = 255;

    CCharacterDeck() = default;

    /// Copies the number, members, supporter and chain order, and nothing else.
    explicit CCharacterDeck(const Shared<CCharacterDeck>& source);

    /// A slot for each id; 0 leaves it empty.
    static Shared<CCharacterDeck> FromNPCs(const std::vector<int>& npcIDs);
    static Shared<CCharacterDeck> FromMonadGate(const std::vector<int64_t>& uids);

    // Slots

    /// Places one of the player's characters or a supporter; UID 0 empties the slot. A refusal changes nothing.
    void AddCharactrer(int index, int64_t uid);

    /// Places anybody, unchecked.
    void AddCharactrer(int index, int64_t uid, Shared<CCharacterData> character);

    void RemoveCharacter(int index);
    void RemoveAll();

    /// Empties every slot whose character is not the player's.
    void RemoveSupporter();

    void AutoSetting(const CDungeonTeamBanInfo* rules = nullptr) { FillAutomatically(rules, false); }
    void AutoSettingMonad(const CDungeonTeamBanInfo* rules = nullptr) { FillAutomatically(rules, true); }
    void SetUseItemDatas(std::vector<WSItemData> items) { UseItemDataList = std::move(items); }
    void SetAwakeningNodeDatas(std::vector<WSGiftData> nodes) { UseAwakeningNodeList = std::move(nodes); }
    void SetStatDirty();

    /// For a copy that is thrown away. It is left without slots.
    void Release();

    // On the wire

    void SetDeckData(const WSDeckData& data);
    void SetDeckData(const WSPVPDeckData& data);

    /// `presetCharacters` are those of the real-time battle's equipment presets. `MemberList` stays as it is.
    void SetDeckData(const WSPVPReaTimeTacticsDeckData& data, const CharacterList& presetCharacters);

    /// The supporter is left out. With `notSaved`, the server uses the team without storing it.
    WSDeckData GetDeckData(bool notSaved = false);

    // Queries. A position that is not found is -1.

    int MemberCount() const { return int(AvailableMemberList().size()); }
    int CharacterCount() const { return MemberCount(); }
    std::vector<int64_t> AvailableMemberList() const;
    int64_t GetCharacter(int index) const;
    int GetPosition(int64_t uid) const;
    int GetPositionByID(int id) const;
    Shared<CCharacterData> GetCharacterDataByIndex(int index, bool withSupporter = true) const;
    Shared<CCharacterData> GetCharacterDataByUID(int64_t uid, bool withSupporter = true) const;
    const CharacterList& GetCharacterDataList() const { return UseCharacterDataList; }

    /// `SlotCount` when the team is full.
    int GetEmptyCharacterSlot() const;

    bool IsExistCharacter(int id) const { return id != 0 && GetPositionByID(id) >= 0; }
    int GetClassTypeMemberCount(CHARACTER_CLASS_TYPE type) const;
    int GetElementTypeMemberCount(CHARACTER_ELEMENT_TYPE element) const;
    int GetIsLimitCharacterCount() const;
    std::pair<int, int> GetAvgLevelAndBattlePower(bool withSupporter = true) const;
    void CalcBattlePower(bool withSupporter = true) { BattlePower = GetAvgLevelAndBattlePower(withSupporter).second; }
    int GetChargeCPValue() const;
    std::string GetShowDeckName() const;
    bool IsNPCDeck() const { return m_IsNPCDeck; }

    /// By character UID.
    OrderedMap<int64_t, DeckIncreaseRates> GetCharacterIncreaseValue(const std::vector<int>& increaseIDs) const;

    // The chain order

    /// A full team without one gets the recommended one.
    const std::vector<int>& GetChainSequenceList();

    void SetChainSequenceList(std::vector<int> positions, bool save);
    void MakeRecommendedChainSequence();
    void SaveChainSequenceList() const;

    /// Stores the order that the world boss keeps for this team's number.
    void SaveRecordChainSequenceList() const;

    /// Adds it to the orders of several teams, under the keys from ten times the team's number.
    void GetChain(OrderedMap<int, int>& chains) const;

    // As in "2,0,1,3".
    std::string GetChainSeqStr() const;
    void SetChainSeq(std::string_view text);

    uint8_t Num = 0;
    std::string DeckName;
    std::vector<int64_t> MemberList = std::vector<int64_t>(SlotCount);
    CharacterList UseCharacterDataList = CharacterList(SlotCount);
    bool IsModified = false;
    bool IgnoreModify = false;  ///< The next search for changed teams passes this one over.
    int64_t SupporterUserUID = 0;
    int64_t SupporterCharUID = 0;
    std::vector<WSItemData> UseItemDataList;       ///< An opponent's.
    std::vector<WSGiftData> UseAwakeningNodeList;  ///< An opponent's.
    std::vector<int> ChainSequenceList;            ///< Slot positions, the first to act first; empty for none.
    int BattlePower = 0;
    std::vector<uint8_t> BlindDeck = std::vector<uint8_t>(SlotCount);  ///< 1 hides a slot from opponents.

private:
    bool CheckIndex(int index) const;
    bool IsSupporterUID(int64_t uid) const { return uid != 0 && uid == SupporterCharUID; }
    void ForgetSupporter() { SupporterUserUID = SupporterCharUID = 0; }
    CharacterList Members() const;
    void PlaceAll(const std::vector<std::string>& uids);
    void LoadChainSequence();
    void FillAutomatically(const CDungeonTeamBanInfo* rules, bool monadGate);

    bool m_IsNPCDeck = false;
};
