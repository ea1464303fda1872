/*
 * Turns the text columns of the real-time schedule into dates, days and bans, and answers from
 * them whether a season is open and how to show it. The setters store the written text beside the
 * list read from it, so both must be changed together. Buff lists and buff texts are chosen
 * through one shared level, which keeps them in agreement. The preset records at the end gather
 * their groups and item ids from separate columns.
 */
#include "data/pvp/realtime_records.h"

#include "base/strings.h"
#include "data/splitter.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/player.h"
#include "ui/display/period.h"
#include "ui/display/time_texts.h"

#include <algorithm>

namespace {

/// Names that are no enumerator are dropped.
template <class E>
std::vector<E> ReadKnownNames(std::string_view text) {
    std::vector<E> values;
    for (const std::string& name : Split(text, ',')) {
        // Trimmed before parsing, so a space after a comma does not cost a name.
        if (const std::optional<E> value = ParseEnum<E>(Trim(name))) values.push_back(*value);
    }
    return values;
}

}  // namespace

DateTime CPVPRealTimeScheduleTemplet::ReadDate(std::string_view text) {
    // A written 0 stands for no date and is kept away from the date parser.
    return text == "0" ? DateTime::Min() : CExtension::ParseDateTime(text);
}

void CPVPRealTimeScheduleTemplet::SetDays(std::string_view text) {
    DayNameList = CSplitter::Split<std::string>(text);
    // Read from the names just stored, so the order of these two lines matters.
    DayList = CSplitter::KnownEnums<DAY_OF_WEEK>(DayNameList);
}

void CPVPRealTimeScheduleTemplet::SetBannedElements(std::string_view text) {
    // The text is kept as written, including names that the list below drops.
    GlobalBanElement = text;
    GlobalBanElementList = ReadKnownNames<CHARACTER_ELEMENT_TYPE>(text);
}

void CPVPRealTimeScheduleTemplet::SetBannedClasses(std::string_view text) {
    GlobalBanClass = text;
    GlobalBanClassList = ReadKnownNames<CHARACTER_CLASS_TYPE>(text);
}

bool CPVPRealTimeScheduleTemplet::IsOpenDay() const {
    return IsOpenOn(DayList, CPlayer::ServerTime_RealTime().DayOfWeek());
}

bool CPVPRealTimeScheduleTemplet::IsCurrentSchedule() const {
    // One valid date is enough to make a period. With neither, the open days alone decide.
    const bool hasPeriod = CExtension::IsValidDateTime(StartDateTime) || CExtension::IsValidDateTime(EndDateTime);
    return (!hasPeriod || CUtilUI::IsValidPeriod(StartDateTime, EndDateTime)) && IsOpenDay();
}

int CPVPRealTimeScheduleTemplet::GetDissonanceBuffLevel(int limitedCount) const {
    // Exactly 3 can give level 3, and 4 or more can give level 4. A level without buffs gives 0: a
    // count of 5 with no level 4 buffs does not fall back to level 3.
    if (limitedCount > 3) return Dissonance4BuffIDList.empty() ? 0 : 4;
    return limitedCount == 3 && !Dissonance3BuffIDList.empty() ? 3 : 0;
}

std::vector<std::string> CPVPRealTimeScheduleTemplet::GetDissonanceBuffIDList(int limitedCount) const {
    // Takes the level from the same method as GetDissonanceBuffInfo, so the buffs applied match
    // the texts shown.
    switch (GetDissonanceBuffLevel(limitedCount)) {
        case 3: return Dissonance3BuffIDList;
        case 4: return Dissonance4BuffIDList;
        default: return {};
    }
}

PvpBuffInfo CPVPRealTimeScheduleTemplet::GetDissonanceBuffInfo(int limitedCount) const {
    switch (GetDissonanceBuffLevel(limitedCount)) {
        case 3: return {Dissonance3BuffIcon, Dissonance3BuffName, Dissonance3BuffDesc};
        case 4: return {Dissonance4BuffIcon, Dissonance4BuffName, Dissonance4BuffDesc};
        default: return {};
    }
}

PvpBuffInfo CPVPRealTimeScheduleTemplet::GetDissonanceRuleInfo() const {
    // Level 4 lends its icon and name only if level 3 has no buffs and, besides, level 4 has some
    // or level 3 has no icon. If both lists are empty but level 3 has an icon, level 3 is shown.
    // The description is the common one either way.
    if (Dissonance3BuffIDList.empty() && (!Dissonance4BuffIDList.empty() || Dissonance3BuffIcon.empty()))
        return {Dissonance4BuffIcon, Dissonance4BuffName, DissonanceCommonBuffDesc};
    return {Dissonance3BuffIcon, Dissonance3BuffName, DissonanceCommonBuffDesc};
}

std::string CPVPRealTimeScheduleTemplet::GetLeagueTypeText() const {
    switch (LeagueType) {
        case PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE: return GetML("SYS_REALTIME_ARENA_LEAGUE_TITLE_01");
        case PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE: return GetML("SYS_REALTIME_ARENA_LEAGUE_TITLE_02");
        // Empty for NONE, which makes GetDisplayName leave out the league's brackets.
        default: return "";
    }
}

std::string CPVPRealTimeScheduleTemplet::GetDisplayName() const {
    const std::string name = GetML(Name);
    const std::string preSeason = GetML("SYS_REALTIME_ARENA_FREE_SEASON_MES");
    const std::string league = GetLeagueTypeText();

    std::vector<std::string> parts;
    // Skipped when the season's name is already the pre-season text, which would otherwise appear
    // twice.
    if (IsPreSeason && name != preSeason) parts.push_back("[" + preSeason + "]");
    if (!league.empty()) parts.push_back("[" + league + "]");
    if (!name.empty()) parts.push_back(name);
    // Joining only the parts that exist leaves no stray spaces. With all three the result is the
    // pre-season mark, the league and then the name.
    return Join(parts, " ");
}

std::string CPVPRealTimeScheduleTemplet::GetOpenDayText() const {
    // Open on all days is no restriction worth showing, even if single days are listed beside it.
    return std::ranges::count(DayList, DAY_OF_WEEK::DOW_ALL) > 0 ? "" : CUtilUI::GetWeekList(DayList);
}

std::string CPVPRealTimeScheduleTemplet::GetDisplayPeriodText(std::string_view dateFormat) const {
    const auto write = [&](DateTime date) {
        // A missing date becomes empty text, which the cases below rely on.
        return CExtension::IsValidDateTime(date) ? date.ToString(dateFormat) : "";
    };
    const std::string start = write(StartDateTime);
    const std::string end = write(EndDateTime);
    const std::string days = GetOpenDayText();

    if (start.empty() && end.empty()) return days.empty() ? "" : GetML("SYS_REALTIME_ARENA_OPEN_DAYS", days);
    // A single date keeps the tilde with one side blank, as in "~end". Days follow in brackets
    // when there are any.
    return start + "~" + end + (days.empty() ? "" : " (" + days + ")");
}

PvpBuffInfo CPVPRealTimeScheduleTemplet::GetPvpRealTimeLeagueBuffInfo() const {
    return {BuffIcon, GetML(BuffName), GetML(BuffDesc)};
}

std::vector<int> CPVPPresetCharacterTemplet::TotalPresetGroupIDList() const {
    std::vector<int> ids;
    // Walks pointers to the five lists, so none is copied. Their order here sets the order of the
    // result.
    for (const auto* list :
         {&Selectable_Weapon_Preset_G_IDList, &Selectable_Acc_Preset_G_IDList, &Selectable_ArmorSet_G_IDList,
          &Selectable_Talisman_Preset_IDList, &Selectable_Exclusive_Preset_IDList}) {
        for (const int id : *list) {
            // A group named in two lists is kept once: 1, 2 and 2, 3 give 1, 2, 3.
            if (std::ranges::count(ids, id) == 0) ids.push_back(id);
        }
    }
    return ids;
}

int CPVPPresetEquipTemplet::GetItemID(ITEM_SUB_TYPE slot) const {
    switch (slot) {
        case ITEM_SUB_TYPE::ITS_EQUIP_WEAPON: return WeaponID;
        case ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY: return AccessaryID;
        case ITEM_SUB_TYPE::ITS_EQUIP_HELMET: return HelmetID;
        case ITEM_SUB_TYPE::ITS_EQUIP_ARMOR: return ArmorID;
        case ITEM_SUB_TYPE::ITS_EQUIP_GLOVES: return GlovesID;
        case ITEM_SUB_TYPE::ITS_EQUIP_SHOES: return ShoesID;
        case ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE: return ExclusiveID;
        // The talisman is worn in the slot called OOPARTS.
        case ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS: return TalismanID;
        default: return 0;
    }
}

std::vector<int> CPVPPresetEquipTemplet::GetItemIDList() const {
    std::vector<int> ids;
    // BEGIN and END are markers and are left out. A new slot between them also needs its case in
    // GetItemID, or it yields 0 and is dropped.
    for (int slot = int(ITEM_SUB_TYPE::ITS_EQUIP_BEGIN) + 1; slot < int(ITEM_SUB_TYPE::ITS_EQUIP_END); ++slot) {
        // Empty slots are skipped, so a position in the list does not tell the slot.
        if (const int id = GetItemID(ITEM_SUB_TYPE(slot))) ids.push_back(id);
    }
    return ids;
}
