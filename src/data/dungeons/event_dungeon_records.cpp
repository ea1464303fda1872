/*
 * Decides whether an event's time window holds the present moment and which bonus a character
 * earns. Start dates pass through setters that turn "0" into the earliest date, and the checks
 * then compare both ends with the server's clock.
 */
#include "data/dungeons/event_dungeon_records.h"

#include "foundation/conversions.h"
#include "player/player.h"

#include <algorithm>

namespace {

/// Elsewhere "0" is a date that never comes; an event with that start has always been on.
DateTime ParseEventStart(std::string_view text) {
    return text == "0" ? DateTime::Min() : CExtension::ParseDateTime(text);
}

}  // namespace

bool CEventDungeonTemplet::IsEnableTime() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Each end is waived on its own: with a start in 1999 and an end in 2030, only the end is
    // tested.
    return (StartDateTime.Year() < 2000 || StartDateTime <= now) && (EndDateTime.Year() < 2000 || now <= EndDateTime);
}

void CEventDungeonTemplet::SetStartDate(std::string_view text) { StartDateTime = ParseEventStart(text); }

bool CEventDungeonChapterTemplet::HasAlwaysEventCoin() const {
    using enum ASSET_TYPE;
    return AssetType == AT_ALWAYS_EVENT_COIN_1 || AssetType == AT_ALWAYS_EVENT_COIN_2 ||
           AssetType == AT_ALWAYS_EVENT_COIN_3 || AssetType == AT_ALWAYS_EVENT_COIN_4;
}

int CEventDungeonChapterTemplet::GetBonusValue(int characterID) const {
    const size_t position = std::ranges::find(BonusCharIDsList, characterID) - BonusCharIDsList.begin();
    // A character that is not listed gets the list's size as position and fails this test. So does
    // one without a matching value: with three characters and two values, the third gets 0.
    return position < std::min(BonusCharIDsList.size(), BonusValueList.size()) ? BonusValueList[position] : 0;
}

bool CEventDungeonChapterTemplet::IsValidDateTime() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return StartDateTime <= now && now <= EndDateTime;
}

void CEventDungeonChapterTemplet::SetStartDate(std::string_view text) { StartDateTime = ParseEventStart(text); }

void CEventBossDungeonTemplet::SetStartDate(std::string_view text) { StartDateTime = ParseEventStart(text); }
