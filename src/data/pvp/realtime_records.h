#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/pvp/pvp_enums.h"
#include "data/record.h"

/// What a screen shows of a buff.
struct PvpBuffInfo {
    std::string Icon;
    std::string Name;
    std::string Desc;
};

/// One week of a season of one real-time league. A date before the year 2000 is not set.
struct CPVPRealTimeScheduleTemplet {
    int ID = 0;
    int SeasonID = 0;
    int SeasonWeekNum = 0;
    PVP_REALTIME_LEAGUE_TYPE LeagueType{};
    bool IsPreSeason = false;
    std::string Name;
    std::string Icon;
    DateTime ExchangeDateTime;
    bool AutoBanResetType = false;
    DateTime WeekStartDateTime;
    DateTime WeekEndDateTime;
    DateTime StartDateTime;
    DateTime EndDateTime;
    std::vector<std::string> DayNameList;  ///< As written.
    std::vector<DAY_OF_WEEK> DayList;
    std::string BuffID;
    std::vector<int> GlobalBanCharacterList;
    std::vector<std::string> BanCharacterReasonList;
    std::string GlobalBanElement;  ///< As written; the list holds the names that are elements.
    std::vector<CHARACTER_ELEMENT_TYPE> GlobalBanElementList;
    std::string GlobalBanClass;  ///< As written; the list holds the names that are classes.
    std::vector<CHARACTER_CLASS_TYPE> GlobalBanClassList;
    std::string BuffIcon;
    std::string BuffName;
    std::string BuffDesc;
    int FieldSkillGroupID = 0;
    std::string BannerImage;
    std::string DissonanceCommonBuffDesc;
    std::string Dissonance3BuffIcon;
    std::vector<std::string> Dissonance3BuffIDList;
    std::string Dissonance3BuffDesc;
    std::string Dissonance3BuffName;
    std::string Dissonance4BuffIcon;
    std::vector<std::string> Dissonance4BuffIDList;
    std::string Dissonance4BuffDesc;
    std::string Dissonance4BuffName;
    std::string TacticsLeaugeStatCap;
    REFLECT(CPVPRealTimeScheduleTemplet, ID, SeasonID, SeasonWeekNum, LeagueType, IsPreSeason, Name, Icon,
            Setter("ExchangeDate", SetOptionalDate<&CPVPRealTimeScheduleTemplet::ExchangeDateTime>), AutoBanResetType,
            Setter("WeekStartDate", SetOptionalDate<&CPVPRealTimeScheduleTemplet::WeekStartDateTime>),
            Setter("WeekEndDate", SetOptionalDate<&CPVPRealTimeScheduleTemplet::WeekEndDateTime>),
            Setter("StartDate", SetStartDate), Setter("EndDate", SetEndDate), Setter("DayOfWeek", SetDays), BuffID,
            GlobalBanCharacterList, BanCharacterReasonList, Setter("GlobalBanElement", SetBannedElements),
            Setter("GlobalBanClass", SetBannedClasses), BuffIcon, BuffName, BuffDesc, FieldSkillGroupID, BannerImage,
            DissonanceCommonBuffDesc, Dissonance3BuffIcon, Dissonance3BuffIDList, Dissonance3BuffDesc,
            Dissonance3BuffName, Dissonance4BuffIcon, Dissonance4BuffIDList, Dissonance4BuffDesc, Dissonance4BuffName,
            TacticsLeaugeStatCap)

    /// The row of friendly matches, which belongs to no season.
    static constexpr int FriendlyMatchID = 9999;

    // The dates as the table writes them.
    std::string ExchangeDate() const { return ExchangeDateTime.ToString("G"); }
    std::string WeekStartDate() const { return WeekStartDateTime.ToString("G"); }
    std::string WeekEndDate() const { return WeekEndDateTime.ToString("G"); }
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }

    bool IsOpenDay() const;
    bool IsCurrentSchedule() const;

    // Dissonance is the debuff of a team with three, or four and more, limited characters. Its infos hold text keys.
    int GetDissonanceBuffLevel(int limitedCount) const;
    std::vector<std::string> GetDissonanceBuffIDList(int limitedCount) const;
    PvpBuffInfo GetDissonanceBuffInfo(int limitedCount) const;
    PvpBuffInfo GetDissonanceRuleInfo() const;

    // These give words in the current language.
    std::string GetLeagueTypeText() const;
    std::string GetDisplayName() const;
    std::string GetOpenDayText() const;
    std::string GetDisplayPeriodText(std::string_view dateFormat) const;
    PvpBuffInfo GetPvpRealTimeLeagueBuffInfo() const;

private:
    static DateTime ReadDate(std::string_view text);

    template <auto Field>
    void SetOptionalDate(std::string_view text) {
        this->*Field = text.empty() ? DateTime::Min() : ReadDate(text);
    }

    void SetStartDate(std::string_view text) { StartDateTime = ReadDate(text); }
    void SetEndDate(std::string_view text) { EndDateTime = ReadDate(text); }
    void SetDays(std::string_view text);
    void SetBannedElements(std::string_view text);
    void SetBannedClasses(std::string_view text);
};

/// A real-time tier.
struct CPVPRealTimeRankTemplet {
    int ID = 0;
    RANK_METHOD_TYPE RankMethodType{};
    int Min = 0;
    int Max = 0;
    int Point = 0;
    int MMR = 0;
    int PointBatch = 0;
    int MMRBatch = 0;
    std::string RankingIcon;
    Symbol NameIDSymbol;
    REFLECT(CPVPRealTimeRankTemplet, ID, RankMethodType, Min, Max, Point, MMR, PointBatch, MMRBatch, RankingIcon,
            As("Name", NameIDSymbol))
};

/// The rewards of a tier in one league and season.
struct CPVPRealTimeRewardTemplet {
    int ID = 0;
    int SeasonID = 0;
    PVP_REALTIME_LEAGUE_TYPE LeagueType{};
    int Tier = 0;
    int VictoryPoint = 0;
    int DefeatPoint = 0;
    int FirstRewardID = 0;
    int SeasonFirstRewardID = 0;
    int WeekRewardID = 0;
    int SeasonRewardID = 0;
    REFLECT(CPVPRealTimeRewardTemplet, ID, SeasonID, LeagueType, Tier, VictoryPoint, DefeatPoint, FirstRewardID,
            SeasonFirstRewardID, WeekRewardID, SeasonRewardID)
};

/// One stage of the field skill, in force from `Turn` on. The amounts are per mille.
struct CPVPRealTimeFieldSkillTemplet {
    int ID = 0;
    int FieldSkillGroupID = 0;
    int Turn = 0;
    int DMG = 0;
    int ReduceReceiveHeal = 0;
    int BuffChance = 0;
    std::vector<std::string> BuffIDList;
    std::string BuffDesc;
    REFLECT(CPVPRealTimeFieldSkillTemplet, ID, FieldSkillGroupID, Turn, DMG, ReduceReceiveHeal, BuffChance, BuffIDList,
            BuffDesc)
};

/// The buffs of a side whose leader has this class.
struct CPVPRealTimeLeaderBuffTemplet {
    int ID = 0;
    CHARACTER_CLASS_TYPE Class{};
    std::vector<std::string> BuffIDList;
    std::string Desc;
    std::string Icon;
    std::string Name;
    REFLECT(CPVPRealTimeLeaderBuffTemplet, ID, Class, BuffIDList, Desc, Icon, Name)
};

/// A fixed character build of the tactics league.
struct CPVPPresetCharacterTemplet {
    int ID = 0;
    int Char_ID = 0;
    int LV = 0;
    int Evolution_LV = 0;
    int TransStar = 0;
    int Skill_LV = 0;
    bool Is_Fusion = false;
    int Fusion_LV = 0;
    int Default_Equip_Preset_G_ID = 0;
    std::vector<int> Selectable_Weapon_Preset_G_IDList;
    std::vector<int> Selectable_Acc_Preset_G_IDList;
    std::vector<int> Selectable_ArmorSet_G_IDList;
    std::vector<int> Selectable_Talisman_Preset_IDList;
    std::vector<int> Selectable_Exclusive_Preset_IDList;
    REFLECT(CPVPPresetCharacterTemplet, ID, Char_ID, LV, Evolution_LV, TransStar, Skill_LV, Is_Fusion, Fusion_LV,
            Default_Equip_Preset_G_ID, Selectable_Weapon_Preset_G_IDList, Selectable_Acc_Preset_G_IDList,
            Selectable_ArmorSet_G_IDList, Selectable_Talisman_Preset_IDList, Selectable_Exclusive_Preset_IDList)

    /// Every selectable group, once.
    std::vector<int> TotalPresetGroupIDList() const;
};

struct CPVPPresetEquipTemplet {
    int ID = 0;
    PRESET_EQUIP_TYPE PresetType{};
    int GroupID = 0;
    int WeaponID = 0;
    int AccessaryID = 0;
    int HelmetID = 0;
    int ArmorID = 0;
    int GlovesID = 0;
    int ShoesID = 0;
    int TalismanID = 0;
    int ExclusiveID = 0;
    int NormalEquipGrade = 0;
    int NormalEquipBreakLimit = 0;
    int TalismanGrade = 0;
    int ExclusiveGrade = 0;
    REFLECT(CPVPPresetEquipTemplet, ID, PresetType, GroupID, WeaponID, AccessaryID, HelmetID, ArmorID, GlovesID,
            ShoesID, TalismanID, ExclusiveID, NormalEquipGrade, NormalEquipBreakLimit, TalismanGrade, ExclusiveGrade)

    /// 0 for a slot that the preset leaves empty.
    int GetItemID(ITEM_SUB_TYPE slot) const;
    std::vector<int> GetItemIDList() const;
};
