#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// Growing or changing one character. `Asset_0` is the new total of gold and `Asset_8` that of memory stars; the
// item lists of the answers hold what is left of the materials.

struct CWebRES_CharacterLevelup : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::vector<WSItemSimpleData> ItemList;
    REFLECT(CWebRES_CharacterLevelup, Character, ItemList)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterLevelup : CWebCommand<"character/levelup", CWebRES_CharacterLevelup> {
    std::string CharUID;
    std::vector<WSItemSimpleData> ItemList;
    REFLECT(CWebREQ_CharacterLevelup, CharUID, ItemList)
};

struct CWebRES_CharacterLevelExtend : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::vector<WSItemSimpleData> ItemList;
    std::optional<WSCharacterPieceData> CharBreakPieceInfo;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_CharacterLevelExtend, Character, ItemList, CharBreakPieceInfo, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

/// Raises the level cap by one step.
struct CWebREQ_CharacterLevelExtend : CWebCommand<"character/levelExtend", CWebRES_CharacterLevelExtend> {
    int64_t CharUID = 0;
    REFLECT(CWebREQ_CharacterLevelExtend, CharUID)
};

struct CWebRES_CharacterEvolution : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::vector<WSItemSimpleData> Item;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_CharacterEvolution, Character, Item, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterEvolution : CWebCommand<"character/evolution", CWebRES_CharacterEvolution> {
    std::string CharUID;
    int Evolution = 0;
    REFLECT(CWebREQ_CharacterEvolution, CharUID, Evolution)
};

struct CWebRES_CharacterEvolutionSpecial : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::optional<WSItemSimpleData> Item;
    REFLECT(CWebRES_CharacterEvolutionSpecial, Character, Item)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterEvolutionSpecial
    : CWebCommand<"character/evolutionSpecial", CWebRES_CharacterEvolutionSpecial> {
    std::string CharUID;
    std::string ItemUID;
    REFLECT(CWebREQ_CharacterEvolutionSpecial, CharUID, ItemUID)
};

struct CWebRES_CharacterSkillEnchant : CWebResponseBase {
    // The server has kept the new level before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::vector<WSItemSimpleData> ItemList;
    int64_t Asset_0 = 0;
    REFLECT(CWebRES_CharacterSkillEnchant, Character, ItemList, Asset_0)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterSkillEnchant : CWebCommand<"character/skillEnchant", CWebRES_CharacterSkillEnchant> {
    std::string CharUID;
    int SkillType = 0;
    int SkillLevel = 0;
    REFLECT(CWebREQ_CharacterSkillEnchant, CharUID, SkillType, SkillLevel)
};

struct CWebRES_CharacterTranscendent : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::optional<WSCharacterData> Character;
    std::optional<WSCharacterPieceData> CharacterPiece;
    int64_t Asset_0 = 0;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_CharacterTranscendent, Character, CharacterPiece, Asset_0, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterTranscendent : CWebCommand<"character/transcendent", CWebRES_CharacterTranscendent> {
    int64_t CharUID = 0;
    REFLECT(CWebREQ_CharacterTranscendent, CharUID)
};

struct CWebRES_CharacterFusion : CWebResponseBase {
    // The server has kept the fusion before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    std::vector<WSRewardData> RewardList;
    std::vector<WSItemData> UpdateItemList;
    std::optional<WSCharacterData> CharData;
    std::optional<std::vector<WSSynchroData>> SynchroList;
    REFLECT(CWebRES_CharacterFusion, RewardList, UpdateItemList, CharData, SynchroList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterFusion : CWebCommand<"character/fusion", CWebRES_CharacterFusion> {
    std::string CharUID;
    uint8_t Count = 0;
    REFLECT(CWebREQ_CharacterFusion, CharUID, Count)
};

struct CWebRES_CharacterFusionChange : CWebResponseBase {
    std::optional<WSCharacterData> CharData;
    REFLECT(CWebRES_CharacterFusionChange, CharData)

    Shared<CCharacterData> ChangedCharacterData;  ///< Takes the place of the old object.

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterFusionChange : CWebCommand<"character/fusionChange", CWebRES_CharacterFusionChange> {
    std::string CharUID;
    REFLECT(CWebREQ_CharacterFusionChange, CharUID)
};

struct CWebRES_CharacterSummon : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::optional<WSCharacterData> Character;
    std::optional<WSCharacterPieceData> CharacterPiece;
    REFLECT(CWebRES_CharacterSummon, Character, CharacterPiece)

    void OnApply(const CWebRequestBase& request) override;
};

/// Recruits a character with its pieces.
struct CWebREQ_CharacterSummon : CWebCommand<"character/summon", CWebRES_CharacterSummon> {
    int CharID = 0;
    REFLECT(CWebREQ_CharacterSummon, CharID)
};

struct CWebRES_CharacterPieceTransform : CWebResponseBase {
    // The server has taken the pieces before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::vector<WSCharacterPieceData> CharacterPiece;
    int64_t Asset_8 = 0;
    REFLECT(CWebRES_CharacterPieceTransform, CharacterPiece, Asset_8)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

/// Turns pieces into memory stars.
struct CWebREQ_CharacterPieceTransform : CWebCommand<"character/pieceTransform", CWebRES_CharacterPieceTransform> {
    std::vector<WSCharacterPieceData> PieceList;
    REFLECT(CWebREQ_CharacterPieceTransform, PieceList)
};

struct CWebRES_CharacterRecall : CWebResponseBase {
    // The server has kept the growth before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;

    std::vector<WSAssetData> AssetDataList;
    std::vector<WSItemData> GetItemList;
    REFLECT(CWebRES_CharacterRecall, AssetDataList, GetItemList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

/// Undoes a character's growth and refunds the materials.
struct CWebREQ_CharacterRecall : CWebCommand<"character/recall", CWebRES_CharacterRecall> {
    std::string CharUID;
    std::string ExItemUID;
    REFLECT(CWebREQ_CharacterRecall, CharUID, ExItemUID)
};

struct CWebRES_CharacterTrustEnchant : CWebResponseBase {
    std::optional<WSCharacterData> Character;
    std::vector<WSItemData> ItemList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_CharacterTrustEnchant, Character, ItemList, RewardList)

    RewardInfoList RewardInfos;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterTrustEnchant : CWebCommand<"character/trustEnchant", CWebRES_CharacterTrustEnchant> {
    std::string CharUID;
    std::vector<WSItemSimpleData> ItemList;
    REFLECT(CWebREQ_CharacterTrustEnchant, CharUID, ItemList)
};

struct CWebRES_CharacterInteractionTalk : CWebResponseBase {
    std::optional<WSCharacterData> CharData;
    std::vector<int64_t> DailyTalkCharUIDList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_CharacterInteractionTalk, CharData, DailyTalkCharUIDList, RewardList)

    RewardInfoList RewardInfos;
    int PrevLevel = -1;  ///< The trust level before the talk.

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterInteractionTalk : CWebCommand<"character/interactionTalk", CWebRES_CharacterInteractionTalk> {
    std::string CharUID;
    int QuestionID = 0;
    /// Travels as "Answer", which would hide the command's answer type here.
    bool IsGoodAnswer = false;
    REFLECT(CWebREQ_CharacterInteractionTalk, CharUID, QuestionID, As("Answer", IsGoodAnswer))
};

struct CWebRES_CharacterInteractionGift : CWebResponseBase {
    std::optional<WSCharacterData> Character;
    std::vector<int64_t> DailyGiftCharUIDList;
    REFLECT(CWebRES_CharacterInteractionGift, Character, DailyGiftCharUIDList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterInteractionGift : CWebCommand<"character/interactionGift", CWebRES_CharacterInteractionGift> {
    std::string CharUID;
    REFLECT(CWebREQ_CharacterInteractionGift, CharUID)
};

struct CWebRES_CharacterCostume : CWebResponseBase {
    // The server has kept the change before it answers: an answer that cannot be read is mended by a reload.
    static constexpr bool ReloadWhenUnreadable = true;
    REFLECT(CWebRES_CharacterCostume)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_CharacterCostume : CWebCommand<"character/costume", CWebRES_CharacterCostume> {
    std::string CharUID;
    int CostumeID = 0;
    REFLECT(CWebREQ_CharacterCostume, CharUID, CostumeID)
};

struct CWebRES_CharacterInfo : CWebResponseBase {
    std::optional<WSCharacterData> Character;
    std::vector<WSItemData> ItemList;
    int ArchiveCompleteCount = 0;
    REFLECT(CWebRES_CharacterInfo, Character, ItemList, ArchiveCompleteCount)

    void OnApply(const CWebRequestBase& request) override;
};

/// Another player's character, which becomes the supporter.
struct CWebREQ_CharacterInfo : CWebCommand<"character/info", CWebRES_CharacterInfo> {
    std::string UserUID;
    std::string CharUID;
    REFLECT(CWebREQ_CharacterInfo, UserUID, CharUID)
};
