#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/reward_enums.h"
#include "data/record.h"

/// What may be granted: fixed amounts, and groups of entries. Only the server draws from it.
struct CRewardTemplet {
    int ID = 0;
    int CreditMin = 0;  ///< Without this there is no credit, whatever CreditMax says.
    int CreditMax = 0;
    int Crystal = 0;
    int Stamina = 0;
    int FriendPoint = 0;
    int FacilityPoint = 0;
    int GuildCoin = 0;
    int GuildMedal = 0;
    int PvPPoint = 0;
    int CharacterEXP = 0;
    int AccountEXP = 0;
    int EventCoin_1 = 0;
    int EventCoin_2 = 0;
    int EventCoin_3 = 0;
    int EventCoin_4 = 0;
    int EventCoin_5 = 0;
    int EventCoin_6 = 0;
    int ResearchCoin = 0;
    int PVPLeaguePoint = 0;
    int WorldBossCoin = 0;
    std::vector<int> RandomGroupIDList;  ///< Entries that may come.
    std::vector<int> StaticGroupIDList;  ///< Entries that all come.
    std::vector<int> EventGroupIDList;
    int GroupItemID = 0;  ///< A box item that is shown in place of the groups.
    int AlternativeGroupID = 0;
    REFLECT(CRewardTemplet, ID, CreditMin, CreditMax, Crystal, Stamina, FriendPoint, FacilityPoint, GuildCoin,
            GuildMedal, PvPPoint, CharacterEXP, AccountEXP, EventCoin_1, EventCoin_2, EventCoin_3, EventCoin_4,
            EventCoin_5, EventCoin_6, ResearchCoin, PVPLeaguePoint, WorldBossCoin,
            Setter("RandomGroupID", SetRandomGroupID), Setter("StaticGroupID", SetStaticGroupID),
            Setter("EventGroupID", SetEventGroupID), GroupItemID, AlternativeGroupID)

    /// A list that starts with 0 is read as an empty one.
    void SetRandomGroupID(std::string_view text);
    void SetStaticGroupID(std::string_view text);
    void SetEventGroupID(std::string_view text);
};

/// One entry of a reward group.
struct CRewardGroupTemplet {
    int ID = 0;
    int GroupID = 0;
    REWARD_ITEM_TYPE Type{};
    int TypeID = 0;  ///< An item, a character or an ASSET_TYPE, as Type says.
    int MinCount = 0;
    int MaxCount = 0;
    int RewardGroupExpansionID = 0;
    int RewardEquipSubOptionGroupID = 0;
    int AlternativeGroupID = 0;
    REFLECT(CRewardGroupTemplet, ID, GroupID, Type, TypeID, MinCount, MaxCount, RewardGroupExpansionID,
            RewardEquipSubOptionGroupID, AlternativeGroupID)
};

/// The fixed options of an equipment entry.
struct CRewardGroupExpansionTemplet {
    int ID = 0;
    std::vector<int> MainOptionIDList;
    std::vector<int> SubOptionIDList;
    std::vector<int> SubOptionLevelList;  ///< One for each sub option.
    REFLECT(CRewardGroupExpansionTemplet, ID, MainOptionIDList, SubOptionIDList, SubOptionLevelList)
};

/// A preview of the range of equipment that a reward may give.
struct CRewardViewTemplet {
    int ID = 0;
    int GroupID = 0;
    Symbol NameSymbol;
    std::string Icon;
    int MinItemID = 0;
    int MaxItemID = 0;
    std::vector<int> SetOptionList;
    int UniqueOptionID = 0;
    REFLECT(CRewardViewTemplet, ID, GroupID, As("NameID", NameSymbol), Icon, MinItemID, MaxItemID,
            As("SetOptionID", SetOptionList), UniqueOptionID)

    /// The key, not its text: "undefined" for a row without one.
    std::string_view NameID() const { return NameSymbol.Str(); }
};

struct CMailTemplet {
    int ID = 0;
    MAIL_TYPE Type{};
    Symbol SubjectTextSymbol;
    Symbol BodyTextSymbol;
    REFLECT(CMailTemplet, ID, Type, SubjectTextSymbol, BodyTextSymbol)

    std::string SubjectText() const { return SubjectTextSymbol.GetText(); }
    std::string BodyText() const { return BodyTextSymbol.GetText(); }
};

/// One attendance set.
struct CAttendanceScheduleTemplet {
    int ID = 0;
    ATTENDANCE_TYPE AttendanceType{};
    int AttendanceGroup = 0;
    int MaxDays = 0;
    std::string UIResource;  ///< The window that shows it.
    Symbol NameSymbol;
    DateTime StartDateTime;
    DateTime EndDateTime;
    DateTime ExpireDateTime;
    int Loop = 0;              ///< 1: it starts again after MaxDays.
    bool VouchReward = false;  ///< It may still be attended once expired.
    REFLECT(CAttendanceScheduleTemplet, ID, AttendanceType, AttendanceGroup, MaxDays, UIResource,
            As("TitleName", NameSymbol), StartDateTime, EndDateTime, ExpireDateTime, Loop, VouchReward)

    std::string TitleName() const { return NameSymbol.GetText(); }
    std::string StartDate() const { return StartDateTime.ToString("G"); }
};

struct CAttendanceRewardTemplet {
    int ID = 0;
    int AttendanceScheduleID = 0;
    int Day = 0;
    int RewardID = 0;
    int SpecialReward = 0;  ///< 1 highlights the day.
    REFLECT(CAttendanceRewardTemplet, ID, AttendanceScheduleID, Day, RewardID, SpecialReward)
};
