/*
 * Numbers the table files so that a file's group can be read from its value. Each begin marker is
 * a multiple of 1000 and the files count up from it, so LoadGroupOf just clears the last three
 * digits: ItemOptionTemplet is 2002, and 2002 / 1000 * 1000 gives 2000, ITEM_BEGIN. A group must
 * therefore stay under 1000 values, and a name put into the middle shifts those after it.
 * TextTables::RegisterTables relies on the unbroken run between the text markers and on the
 * bad-word files following each other by language. FindTempletType turns a file name into its
 * value.
 */
#pragma once

#include "base/reflect.h"

/// The table files: an enumerator's name is its file's name. The markers enclose the eleven groups that the parallel
/// road loads side by side; within a group, files load in this order.
// clang-format off
REFLECT_ENUM(TEMPLET_TYPE, int,
    None = 0,

    CHARACTER_BEGIN = 1000,
    CharacterTemplet, MonsterTemplet, CharacterAwakeningTemplet, CharacterAwakeningNodeTemplet,
    CharacterAwakeningLevelTemplet, CharacterMaxLevelTemplet,
    CHARACTER_END,

    ITEM_BEGIN = 2000,
    ItemTemplet, ItemOptionTemplet, ItemEnchantTemplet, ItemEnchantExpTemplet,
    ITEM_END,

    REWARD_BEGIN = 3000,
    RewardTemplet, RewardGroupTemplet, RewardGroupExpansionTemplet,
    REWARD_END,

    SKILL_BEGIN = 4000,
    CharacterSkillTemplet, MonsterSkillTemplet, CharacterSkillLevelTemplet, MonsterSkillLevelTemplet,
    SKILL_END,

    BUFF_BEGIN = 5000,
    BuffTemplet, BuffGroupTemplet, BuffToolTipTemplet, CharacterIgnoreBuffTypeTemplet,
    BUFF_END,

    TEXT_BEGIN = 6000,
    TextCharacter, TextSkill, TextItem, TextScenario, TextScenario2, TextScenario3, TextScenario4, TextScenario5,
    TextScenario6, TextScenario7, TextTutorial, TextStaff, TextCutScene, TextVoice,
    TEXT_END,

    BADWORD_BEGIN = 7000,
    BadWordChatTemplet, BadWordChatTemplet_0, BadWordChatTemplet_1, BadWordChatTemplet_2, BadWordChatTemplet_3,
    BadWordChatTemplet_4, BadWordChatTemplet_5, BadWordChatTemplet_6, BadWordNameTemplet, BadWordNameTemplet_0,
    BadWordNameTemplet_1, BadWordNameTemplet_2, BadWordNameTemplet_3, BadWordNameTemplet_4, BadWordNameTemplet_5,
    BadWordNameTemplet_6,
    BADWORD_END,

    ETC1_BEGIN = 10000,
    GameConfigTemplet, ExpCharacterTemplet, ExpAccountTemplet, StateTemplet, AreaTemplet, AreaRewardTemplet,
    DungeonTemplet, DungeonMissionTemplet, DungeonSpawnTemplet, DamageTypeTemplet, DungeonClearInfoTemplet,
    ETC1_END,

    ETC2_BEGIN = 11000,
    SideStoryTemplet, SideDungeonIncreaseTemplet, CharacterTranscendentTemplet, CharacterSkillEnchantTemplet,
    CharacterArchiveStatTemplet, ScenarioTemplet, InteractionScenarioTemplet, RecruitGroupTemplet,
    RecruitGradeRecipeTemplet, RecruitRecipeTemplet, ProductTemplet, PersonalProductTemplet, CharacterEvolutionTemplet,
    CharacterEvolutionStatTemplet, ItemSpecialOptionTemplet, ItemSmeltingTemplet, ArtifactTemplet, DetachmentTemplet,
    ChainCombinationTemplet, FacilityTemplet, FacilityCategoryTemplet, AetherTemplet, GuideCategoryTemplet,
    GuideTemplet, PVPRankTemplet, PVPArenaMemberTemplet, PVPArenaTemplet, ArchiveBonusTemplet, ArchiveCharacterTemplet,
    ArchiveCharacterProfileTemplet, ArchiveItemTemplet, ArchiveRelationTemplet, ArchiveCGTemplet, EmoticonTemplet,
    GuildMonolithTemplet, GuildMarkTemplet, SpeechActionTemplet, GuildDungeonTemplet, GuildDungeonLevelTemplet,
    GuildRaidTemplet, GuildRaidGradeTemplet, GuildRaidRankingRewardTemplet, GuildRaidGeisTemplet, GuildBuffTemplet,
    GuildRaidPointRewardTemplet, ProductShopTabGroupTemplet, ProductSubCategoryTemplet, RecruitItemRecipeTemplet,
    ETC2_END,

    ETC3_BEGIN = 12000,
    ItemMergeTemplet, TutorialTemplet, TutorialActionTemplet, TutorialMoveGroupTemplet, ContentLockTemplet,
    ItemBreakLimitTemplet, FormationTemplet, DungeonPVEGroupTemplet, EarlyClearBonusTemplet, TicketRestoreTemplet,
    RageTemplet, SideStoryBonusTemplet, MailTemplet, RewardViewTemplet, AttendanceScheduleTemplet,
    AttendanceRewardTemplet, MissionTemplet, ContentTaskTemplet, MissionTaskTemplet, GuideQuestGroupTemplet,
    RemainsFloorTemplet, RemainsNodeTemplet, RemainsRewardTemplet, ItemCraftRewardTemplet, ItemCraftTemplet,
    NPCCharacterTemplet, TrustTemplet, TrustRewardTemplet, TrustVoiceTemplet, TrustDialogueTemplet, TrustBuffTemplet,
    TrustInterReactionTemplet, SkipArtifactRewardTemplet, EventGameTemplet, BingoPageTemplet, BingoLineRewardTemplet,
    BingoNumberRewardTemplet, EventFireWorksTemplet, EventFireWorksEffectTemplet, EventGlobalTemplet,
    EventGlobalNodeTemplet, DrawLotsTemplet, DrawLotsRewardTemplet, AdventureTemplet, AdventureDungeonTemplet,
    AdventureLevelTemplet, UserNickNameTemplet, IrregularInfiltrateFloorTemplet, IrregularInfiltrateAreaTemplet,
    IrregularInfiltrateNodeTemplet, IrregularInfiltrateItemTemplet, IrregularInfiltrateEventTemplet,
    EventZivodoDemiurgeTemplet, EventRouletteTemplet, EventGachaTemplet, EventRPSTemplet, IrregularRewardBonusTemplet,
    ProductCategoryGroupTemplet, CharacterChangeTemplet, EventRecruitTemplet,
    ETC3_END,

    ETC4_BEGIN = 13000,
    CharacterDamageTemplet, MonsterDamageTemplet, ExpressionTemplet, EmotionConnectTemplet, VoiceTemplet,
    ItemGemMergeTemplet, VoiceEtcTemplet, EventDungeonTemplet, BattlePassTemplet, BattlePassGradeTemplet,
    BattlePassTaskTemplet, LoadingTemplet, ItemShortcutTemplet, ItemShortcutGroupTemplet, LobbyCustomResourceTemplet,
    CostumeTemplet, PieceTransformTemplet, RecruitConditionTemplet, ItemOptionChangeTemplet, ModelGroupTemplet,
    FrameTemplet, ProductPackageGroupTemplet, ProductPopupConditionTemplet, EventIntegrationCategoryTemplet,
    EventIntegrationTemplet, BuffSystemTemplet, ProductBannerTemplet, EventUITemplet, EventTimeRewardTemplet,
    EventDungeonChapterTemplet, EventRankChallengeTemplet, AdMobTemplet, ItemCraftCategoryTemplet,
    ItemCraftConsumeTemplet, ItemCraftRecycleTemplet, ItemRecycleMaterialGroupTemplet, PVPLeagueScheduleTemplet,
    PVPLeagueRankTemplet, DungeonTeamConditionTemplet, WorldBossTemplet, WorldBossGradeTemplet,
    WorldBossRankingTemplet, WorldBossLeagueTemplet, TowerElementalConfigTemplet, PVPRealTimeScheduleTemplet,
    PVPRealTimeRankTemplet, PVPRealTimeRewardTemplet, PVPRealTimeFieldSkillTemplet, PVPRealTimeLeaderBuffTemplet,
    ProductBuyBonusRewardTemplet, LimitedProductTemplet, LimitedProductLevelTemplet, ToolTipGroupTemplet,
    ToolTipGroupTemplet2, EventBossDungeonTemplet, EventBossBonusTypeTemplet, EventBossRewardTemplet,
    ExplorationTemplet, ExplorationStageTemplet, ExplorationBossTemplet, ExplorationEventTemplet,
    ExplorationOrderTemplet, ExplorationTeamTemplet, ExplorationWeatherTemplet, SynchroTemplet, CharacterExtraTemplet,
    SpecialEquipEnchantTemplet, IrregularChaseTemplet, IrregularChaseExchangeTemplet, MonadGateThemeTemplet,
    MonadGateThemeRuleTemplet, MonadGateEventTemplet, MonadGateDepthTemplet, MonadGateRouteTemplet,
    MonadGateNodeTemplet, MonadGateNodeStageTemplet, MonadGateEnchantNodeTemplet, MonadGateArtifactTemplet,
    MonadGateArtifactRegionTemplet, MonadGateCubeTemplet, MonadGateArtifactGroupTemplet, CharacterFusionTemplet,
    CharacterFusionLevelTemplet, EventLuckyBoxTemplet, PVPPresetCharacterTemplet, PVPPresetEquipTemplet,
    SingularityTemplet, SingularityDungeonGroupTemplet, SingularityRankingTemplet, SingularityGradeTemplet,
    SingularityEquipEnchantTemplet, SingularityOptionPopUpTemplet, CharacterExpansionTemplet,
    ItemSubOptionLevelTemplet, SingularityBossRankBuffTemplet,
    ETC4_END,

    // Tables of this game's own come after the fixed numbering; their value still places them in the last group.
    RhythmChartTemplet);
// clang-format on

/// The begin marker of the group that a file belongs to.
constexpr TEMPLET_TYPE LoadGroupOf(TEMPLET_TYPE type) { return TEMPLET_TYPE(int(type) / 1000 * 1000); }

/// By the exact name; a number is no name.
inline std::optional<TEMPLET_TYPE> FindTempletType(std::string_view fileName) {
    // The search uses the enum's reflected names, so a file added to the list above needs no
    // change here: "ItemTemplet" gives 2001, while the same name with a file extension gives
    // nothing. The markers and None stand in that list too, and this function does not tell them
    // from files, so a caller that needs a real file has to rule them out itself.
    const std::optional<int64_t> value = TypeOf<TEMPLET_TYPE>().Enum->Find(fileName);
    // The test asks whether a value was found, not whether it is nonzero, so a match on None,
    // which is 0, still counts as a result. The cast down from int64_t loses nothing, because the
    // enum's values are ints.
    return value ? std::optional(TEMPLET_TYPE(*value)) : std::nullopt;
}
