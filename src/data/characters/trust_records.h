#pragma once

#include "data/characters/voice_enums.h"
#include "data/enums/item_enums.h"
#include "data/record.h"
#include "data/splitter.h"

/// The taste in presents of the character `ID`.
struct CTrustTemplet {
    int ID = 0;
    ITEM_SUB_TYPE PresentTypeLike{};
    ITEM_SUB_TYPE PresentTypeDislike{};
    REFLECT(CTrustTemplet, ID, PresentTypeLike, PresentTypeDislike)
};

/// What one trust level of a character unlocks. An id of 0 unlocks nothing.
struct CTrustRewardTemplet {
    int ID = 0;
    int CharacterID = 0;
    int TrustLevel = 0;
    int RewardID = 0;
    std::vector<int> RewardVoiceGroupIDList;
    std::vector<int> RewardExpressionIDList;
    std::vector<int> RewardBuffIDList;
    std::vector<int> RewardDialogueIDList;
    std::vector<int> RewardInteractionIDList;
    std::vector<int> RewardScenarioIDList;
    REFLECT(CTrustRewardTemplet, ID, CharacterID, TrustLevel, RewardID,
            Setter("RewardVoiceID", SetUnlocks<&CTrustRewardTemplet::RewardVoiceGroupIDList>),
            Setter("RewardExpressionID", SetUnlocks<&CTrustRewardTemplet::RewardExpressionIDList>), RewardBuffIDList,
            RewardDialogueIDList, RewardInteractionIDList, RewardScenarioIDList)

private:
    // A level that unlocks no voice or face writes 0 there; it must not show as an unlock.
    template <auto Field>
    void SetUnlocks(std::string_view text) {
        this->*Field = CSplitter::Split<int>(text);
        std::erase(this->*Field, 0);
    }
};

/// A trust voice line, played in up to four parts.
struct CTrustVoiceTemplet {
    int ID = 0;
    int CharacterID = 0;
    VOICE_TYPE VoiceType{};
    // The file names of each part; a part that starts with "NONE" is not played.
    std::vector<std::string> VoiceFile1List;
    std::vector<std::string> VoiceFile2List;
    std::vector<std::string> VoiceFile3List;
    std::vector<std::string> VoiceFile4List;
    // The keys of each part's subtitles.
    std::vector<std::string> VoiceMent1IDList;
    std::vector<std::string> VoiceMent2IDList;
    std::vector<std::string> VoiceMent3IDList;
    std::vector<std::string> VoiceMent4IDList;
    int ExpressionID = 0;
    REFLECT(CTrustVoiceTemplet, ID, CharacterID, VoiceType, As("VoiceFile_1", VoiceFile1List),
            As("VoiceFile_2", VoiceFile2List), As("VoiceFile_3", VoiceFile3List), As("VoiceFile_4", VoiceFile4List),
            As("VoiceMentID_1", VoiceMent1IDList), As("VoiceMentID_2", VoiceMent2IDList),
            As("VoiceMentID_3", VoiceMent3IDList), As("VoiceMentID_4", VoiceMent4IDList), ExpressionID)

    /// Part 0 to 3; null for another.
    const std::vector<std::string>* VoiceFileList(int part) const;
    const std::vector<std::string>* VoiceMentIDList(int part) const;
};

/// A question that a character asks from `NeedTrust_Min` to `NeedTrust_Max`, both included.
struct CTrustDialogueTemplet {
    int ID = 0;
    int CharacterID = 0;
    int QuestionID = 0;  ///< Its story scene.
    int NeedTrust_Min = 0;
    int NeedTrust_Max = 0;
    int GoodChoiceReward = 0;
    int BadChoiceReward = 0;
    REFLECT(CTrustDialogueTemplet, ID, CharacterID, QuestionID, NeedTrust_Min, NeedTrust_Max, GoodChoiceReward,
            BadChoiceReward)
};

struct CTrustBuffTemplet {
    int ID = 0;
    std::string BuffID;
    std::string Buff_Desc;
    REFLECT(CTrustBuffTemplet, ID, BuffID, Buff_Desc)
};

struct CTrustInterReactionTemplet {
    int ID = 0;
    std::string ReactionType;
    std::string ReactionType_Desc;
    REFLECT(CTrustInterReactionTemplet, ID, ReactionType, ReactionType_Desc)
};

/// The voice files of the character `ID`, by occasion. A column that a row leaves out leaves its list empty: that
/// occasion plays nothing.
struct CVoiceTemplet {
    using Files = std::vector<std::string>;

    int ID = 0;
    Files BattleEntryList;
    Files BattleEntryPVPList;
    Files Skill01List;
    Files Skill02List;
    Files Skill03List;
    Files SkillBurstTouchList;
    Files SkillBurstUseList;
    Files Skill05List;
    Files Skill06List;
    Files Skill07List;
    Files SkillChainReadyList;
    Files BattleResultList;
    Files DeathList;
    Files DefeatList;
    Files GetTurnNormalList;
    Files GetTurnStunList;
    Files GetTurnChainReadyList;
    Files GetTurnHPLowList;
    Files HitSmallList;
    Files HitBigList;
    Files FirstMeetList;
    Files LobbyGreet01List;
    Files LobbyGreet02List;
    Files LobbyGreet03List;
    Files LobbyGreet04List;
    Files LobbyComeBackList;
    Files LobbyTouch01List;
    Files LobbyTouch02List;
    Files SpecialLobbyTouch01List;
    Files SpecialLobbyTouch02List;
    Files SpecialLobbyTouch03List;
    Files LobbyIdleList;
    Files LobbyEntryList;
    Files LobbyRepList;
    Files LobbyLVUPList;
    Files LobbyEvolutionList;
    Files PrivateEquipList;
    Files EnhanceSkillList;
    Files TranscendentList;
    Files GiftLIkeList;
    Files GiftNormalList;
    Files GiftDislikeList;
    Files TrustUPList;
    Files TrustMaxList;
    Files BirthdayMessageList;
    Files InterViewLikeList;
    Files InterViewDisLikeList;
    Files InterViewConcernList;
    Files InterViewGoalList;
    Files GachaCommentList;
    // The chance in per cent of staying silent, for the battle occasions that have one.
    uint8_t BattleEntryMuteValue = 0;
    uint8_t BattleEntryPVPMuteValue = 0;
    uint8_t Skill01MuteValue = 0;
    uint8_t Skill02MuteValue = 0;
    uint8_t Skill03MuteValue = 0;
    uint8_t SkillBurstMuteValue = 0;
    uint8_t SkillBurstUseMuteValue = 0;
    uint8_t Skill05MuteValue = 0;
    uint8_t Skill06MuteValue = 0;
    uint8_t Skill07MuteValue = 0;
    uint8_t DeathMuteValue = 0;
    uint8_t HitSmallMuteValue = 0;
    uint8_t HitBigMuteValue = 0;
    REFLECT(CVoiceTemplet, ID, Setter("BattleEntry", SetMutable<VOICE_TYPE::VT_BATTLE_ENTRY>),
            Setter("BattleEntryPVP", SetMutable<VOICE_TYPE::VT_BATTLE_ENTRY_PVP>),
            Setter("Skill01", SetMutable<VOICE_TYPE::VT_SKILL01>),
            Setter("Skill02", SetMutable<VOICE_TYPE::VT_SKILL02>),
            Setter("Skill03", SetMutable<VOICE_TYPE::VT_SKILL03>),
            Setter("SkillBurstTouch", SetMutable<VOICE_TYPE::VT_SKILL_BURST_TOUCH>),
            Setter("SkillBurstUse", SetMutable<VOICE_TYPE::VT_SKILL_BURST_USE>),
            Setter("Skill05", SetMutable<VOICE_TYPE::VT_SKILL05>),
            Setter("Skill06", SetMutable<VOICE_TYPE::VT_SKILL06>),
            Setter("Skill07", SetMutable<VOICE_TYPE::VT_SKILL07>), SkillChainReadyList, BattleResultList,
            Setter("Death", SetMutable<VOICE_TYPE::VT_DEATH>), DefeatList, GetTurnNormalList, GetTurnStunList,
            GetTurnChainReadyList, GetTurnHPLowList, Setter("HitSmall", SetMutable<VOICE_TYPE::VT_HIT_SMALL>),
            Setter("HitBig", SetMutable<VOICE_TYPE::VT_HIT_BIG>), FirstMeetList, LobbyGreet01List, LobbyGreet02List,
            LobbyGreet03List, LobbyGreet04List, LobbyComeBackList, LobbyTouch01List, LobbyTouch02List,
            SpecialLobbyTouch01List, SpecialLobbyTouch02List, SpecialLobbyTouch03List, LobbyIdleList, LobbyEntryList,
            LobbyRepList, LobbyLVUPList, LobbyEvolutionList, PrivateEquipList, EnhanceSkillList, TranscendentList,
            GiftLIkeList, GiftNormalList, GiftDislikeList, TrustUPList, TrustMaxList, BirthdayMessageList,
            InterViewLikeList, InterViewDisLikeList, InterViewConcernList, InterViewGoalList, GachaCommentList)

    /// The list of an occasion; null for one that no column answers to.
    const std::vector<std::string>* VoiceList(VOICE_TYPE occasion) const;

    /// The chance in per cent of staying silent; 0 for an occasion without one.
    int MuteValue(VOICE_TYPE occasion) const;

private:
    template <VOICE_TYPE Occasion>
    void SetMutable(std::string_view text) {
        SetMutableList(Occasion, text);
    }
    void SetMutableList(VOICE_TYPE occasion, std::string_view text);
};

/// Voice files for a special moment.
struct CVoiceEtcTemplet {
    int ID = 0;
    bool KeepIndex = false;  ///< Picks the file that ends like the last battle voice, not a random one.
    std::vector<std::string> VoiceFileList;
    REFLECT(CVoiceEtcTemplet, ID, KeepIndex, VoiceFileList)
};

struct CExpressionTemplet {
    int ID = 0;
    EXPRESSION_TYPE ExpressionType{};
    REFLECT(CExpressionTemplet, ID, ExpressionType)
};

/// One touch interaction of a character in the affinity scene.
struct CEmotionConnectTemplet {
    int ID = 0;
    int CharacterID = 0;
    std::vector<std::string> BuffIDList;
    std::string BoneName;
    Vec3 TouchItemOffsetVector{0};
    Vec3 TouchItemScaleVector{1};
    Vec2 ReadyUIEffectOffsetVector{0};
    ::TouchActionGuideType TouchActionGuideType{};
    Vec2 TouchGuideUIEffectOffsetVector{0};
    int NeedTrustLevel = 0;
    TouchActionType ActionType{};
    float ActionGaugeValue = 0;  ///< How much one gesture fills.
    int CameraAnimtorValue = 0;
    Vec3 CameraPositionOffsetVector{0};
    int ReadyStateTrigger = 0;
    Vec3 CharPositionOffsetVector{0};
    Vec3 CharRotationOffsetVector{0};
    Vec3 CharLocalScaleOffsetVector{0};
    std::string ReadyStateName;
    std::string ResultStateName;
    std::string InteractStandText;
    std::string InteractReadyText;
    std::string InteractResultText;
    std::string InteractionTypeText;
    std::string Expression_Ready;
    std::string Expression_Touch;
    std::string Touch_Sound;
    REFLECT(CEmotionConnectTemplet, ID, CharacterID, BuffIDList, BoneName,
            Setter("TouchItemOffset", SetVector<&CEmotionConnectTemplet::TouchItemOffsetVector>),
            Setter("TouchItemScale", SetVector<&CEmotionConnectTemplet::TouchItemScaleVector>),
            Setter("ReadyUIEffectOffset", SetVector<&CEmotionConnectTemplet::ReadyUIEffectOffsetVector>),
            TouchActionGuideType,
            Setter("TouchGuideUIEffectOffset", SetVector<&CEmotionConnectTemplet::TouchGuideUIEffectOffsetVector>),
            NeedTrustLevel, ActionType, ActionGaugeValue, CameraAnimtorValue,
            Setter("CameraPositionOffset", SetVector<&CEmotionConnectTemplet::CameraPositionOffsetVector>),
            ReadyStateTrigger,
            Setter("CharPositionOffset", SetVector<&CEmotionConnectTemplet::CharPositionOffsetVector>),
            Setter("CharRotationOffset", SetVector<&CEmotionConnectTemplet::CharRotationOffsetVector>),
            Setter("CharLocalScaleOffset", SetVector<&CEmotionConnectTemplet::CharLocalScaleOffsetVector>),
            ReadyStateName, ResultStateName, InteractStandText, InteractReadyText, InteractResultText,
            InteractionTypeText, Expression_Ready, Expression_Touch, Touch_Sound)

private:
    /// Brackets are ignored, and the wrong number of parts gives the zero vector.
    static void ReadVector(std::string_view text, Vec2& vector);
    static void ReadVector(std::string_view text, Vec3& vector);

    template <auto Field>
    void SetVector(std::string_view text) {
        ReadVector(text, this->*Field);
    }
};
