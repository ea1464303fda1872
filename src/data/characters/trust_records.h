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
    REFLECT(CTrustRewardTemplet, ID, CharacterID, TrustLevel, RewardID, As("RewardVoiceID", RewardVoiceGroupIDList),
            RewardExpressionIDList, RewardBuffIDList, RewardDialogueIDList, RewardInteractionIDList,
            RewardScenarioIDList)
};

/// A trust voice line, played in up to four parts.
struct CTrustVoiceTemplet {
    int ID = 0;
    int CharacterID = 0;
    VOICE_TYPE VoiceType{};
    std::array<std::vector<std::string>, 4> VoiceFileLists;    ///< A part that starts with "NONE" is not played.
    std::array<std::vector<std::string>, 4> VoiceMentIDLists;  ///< The keys of the subtitles.
    int ExpressionID = 0;
    REFLECT(CTrustVoiceTemplet, ID, CharacterID, VoiceType, As("VoiceFile_#1", VoiceFileLists),
            As("VoiceMentID_#1", VoiceMentIDLists), ExpressionID)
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

/// The voice files of the character `ID`, by occasion.
struct CVoiceTemplet {
    int ID = 0;
    REFLECT(
        CVoiceTemplet, ID, Setter("BattleEntry", SetMutable<VOICE_TYPE::VT_BATTLE_ENTRY>),
        Setter("BattleEntryPVP", SetMutable<VOICE_TYPE::VT_BATTLE_ENTRY_PVP>),
        Setter("Skill01", SetMutable<VOICE_TYPE::VT_SKILL01>), Setter("Skill02", SetMutable<VOICE_TYPE::VT_SKILL02>),
        Setter("Skill03", SetMutable<VOICE_TYPE::VT_SKILL03>),
        Setter("SkillBurstTouch", SetMutable<VOICE_TYPE::VT_SKILL_BURST_TOUCH>),
        Setter("SkillBurstUse", SetMutable<VOICE_TYPE::VT_SKILL_BURST_USE>),
        Setter("Skill05", SetMutable<VOICE_TYPE::VT_SKILL05>), Setter("Skill06", SetMutable<VOICE_TYPE::VT_SKILL06>),
        Setter("Skill07", SetMutable<VOICE_TYPE::VT_SKILL07>),
        Setter("SkillChainReady", SetFiles<VOICE_TYPE::VT_SKILL_CHAIN_READY>),
        Setter("BattleResult", SetFiles<VOICE_TYPE::VT_BATTLE_RESULT>),
        Setter("Death", SetMutable<VOICE_TYPE::VT_DEATH>), Setter("Defeat", SetFiles<VOICE_TYPE::VT_DEFEAT>),
        Setter("GetTurnNormal", SetFiles<VOICE_TYPE::VT_GET_TURN_NORMAL>),
        Setter("GetTurnStun", SetFiles<VOICE_TYPE::VT_GET_TURN_STUN>),
        Setter("GetTurnChainReady", SetFiles<VOICE_TYPE::VT_GET_TURN_CHAIN_READY>),
        Setter("GetTurnHPLow", SetFiles<VOICE_TYPE::VT_GET_TURN_HP_LOW>),
        Setter("HitSmall", SetMutable<VOICE_TYPE::VT_HIT_SMALL>), Setter("HitBig", SetMutable<VOICE_TYPE::VT_HIT_BIG>),
        Setter("FirstMeet", SetFiles<VOICE_TYPE::VT_FIRST_MEET>),
        Setter("LobbyGreet01", SetFiles<VOICE_TYPE::VT_LOBBY_GREET01>),
        Setter("LobbyGreet02", SetFiles<VOICE_TYPE::VT_LOBBY_GREET02>),
        Setter("LobbyGreet03", SetFiles<VOICE_TYPE::VT_LOBBY_GREET03>),
        Setter("LobbyGreet04", SetFiles<VOICE_TYPE::VT_LOBBY_GREET04>),
        Setter("LobbyComeBack", SetFiles<VOICE_TYPE::VT_LOBBY_COME_BACK>),
        Setter("LobbyTouch01", SetFiles<VOICE_TYPE::VT_LOBBY_TOUCH01>),
        Setter("LobbyTouch02", SetFiles<VOICE_TYPE::VT_LOBBY_TOUCH02>),
        Setter("SpecialLobbyTouch01", SetFiles<VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH01>),
        Setter("SpecialLobbyTouch02", SetFiles<VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH02>),
        Setter("SpecialLobbyTouch03", SetFiles<VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH03>),
        Setter("LobbyIdle", SetFiles<VOICE_TYPE::VT_LOBBY_IDLE>),
        Setter("LobbyEntry", SetFiles<VOICE_TYPE::VT_LOBBY_ENTRY>),
        Setter("LobbyRep", SetFiles<VOICE_TYPE::VT_LOBBY_REP>),
        Setter("LobbyLVUP", SetFiles<VOICE_TYPE::VT_LOBBY_LVUP>),
        Setter("LobbyEvolution", SetFiles<VOICE_TYPE::VT_LOBBY_EVOLUTION>),
        Setter("PrivateEquip", SetFiles<VOICE_TYPE::VT_PRIVATE_EQUIP>),
        Setter("EnhanceSkill", SetFiles<VOICE_TYPE::VT_ENHANCE_SKILL>),
        Setter("Transcendent", SetFiles<VOICE_TYPE::VT_TRANSCENDENT>),
        Setter("GiftLIke", SetFiles<VOICE_TYPE::VT_GIFT_LIKE>),
        Setter("GiftNormal", SetFiles<VOICE_TYPE::VT_GIFT_NORMAL>),
        Setter("GiftDislike", SetFiles<VOICE_TYPE::VT_GIFT_DISLIKE>),
        Setter("TrustUP", SetFiles<VOICE_TYPE::VT_TRUST_UP>), Setter("TrustMax", SetFiles<VOICE_TYPE::VT_TRUST_MAX>),
        Setter("BirthdayMessage", SetFiles<VOICE_TYPE::VT_BIRTHDAY_MESSAGE>),
        Setter("InterViewLike", SetFiles<VOICE_TYPE::VT_INTERVIEW_LIKE>),
        Setter("InterViewDisLike", SetFiles<VOICE_TYPE::VT_INTERVIEW_DISLIKE>),
        Setter("InterViewConcern", SetFiles<VOICE_TYPE::VT_INTERVIEW_CONCERN>),
        Setter("InterViewGoal", SetFiles<VOICE_TYPE::VT_INTERVIEW_GOAL>),
        Setter("GachaComment", SetFiles<VOICE_TYPE::VT_GACHACOMMENT>))

    /// Empty for an occasion without a list.
    const std::vector<std::string>& Files(VOICE_TYPE occasion) const { return Find(occasion).Files; }

    /// The chance in per cent of staying silent.
    int MuteValue(VOICE_TYPE occasion) const { return Find(occasion).MuteValue; }

private:
    struct Occasion {
        std::vector<std::string> Files;
        uint8_t MuteValue = 0;
    };

    const Occasion& Find(VOICE_TYPE occasion) const;

    template <VOICE_TYPE Type>
    void SetFiles(std::string_view text) {
        m_Occasions[size_t(Type)].Files = CSplitter::Split<std::string>(text);
    }

    template <VOICE_TYPE Type>
    void SetMutable(std::string_view text) {
        Occasion& occasion = m_Occasions[size_t(Type)];
        occasion.Files = CSplitter::SplitVoice(text, occasion.MuteValue);
    }

    std::array<Occasion, size_t(VOICE_TYPE::VT_SPECIAL_LOBBY_TOUCH03) + 1> m_Occasions;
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
