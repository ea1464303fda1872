// What the manager knows of the season, the users, the bans and the rewards.

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/scene/clock.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"

namespace {

// CanGetReward compares against this strictly: a week reward given 6 days 23 hours ago can still
// be taken, one given exactly 7 days ago cannot.
constexpr int WeekRewardDays = 7;

// Fractions are dropped, so the span between two readings can be off by just under a second.
int64_t WholeSecondsSinceStart() { return int64_t(Time::RealNow()); }

}  // namespace

// The season that was entered

const CPVPRealTimeScheduleTemplet& CPVPRealTimeManager::Season() const {
    // A reference is returned, so the blank record has to outlive the call. Without an entered
    // season, callers read its default fields and need no null check.
    static const CPVPRealTimeScheduleTemplet blank;
    const auto schedule = PVPRealTimeScheduleTemplet();
    return schedule ? *schedule : blank;
}

Row<CPVPRealTimeScheduleTemplet> CPVPRealTimeManager::PVPRealTimeScheduleTemplet() const {
    return m_PvpRealtimeEnterData ? m_PvpRealtimeEnterData->m_RealTimeScheduleTemplet : nullptr;
}

// With no league entered, the master league's schedule is looked up instead, so a week can be
// found before the player has entered. GetPVPRealTimeCharacterList has no such substitute and
// passes LeagueType as it is.
Row<CPVPRealTimeScheduleTemplet> CPVPRealTimeManager::CurrentWeekSchedule() const {
    const PVP_REALTIME_LEAGUE_TYPE entered = LeagueType();
    return PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(
        entered == PVP_REALTIME_LEAGUE_TYPE::NONE ? PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE : entered, true);
}

bool CPVPRealTimeManager::IsSeasonPlaying() const {
    // Both a missing week and a preseason week count as not playing.
    const auto week = CurrentWeekSchedule();
    return week && !week->IsPreSeason;
}

int CPVPRealTimeManager::PLACEMENT_COUNT() const {
    // The constants are named the other way round from the leagues' numbers.
    switch (LeagueType()) {
        case PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_2);
        case PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE:
            return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_1);
        default: return 0;
    }
}

// The server's date is moved on by the local seconds passed since SetPvpServerTime stored it.
// Stored at second 100 and asked for at second 160, it comes back 60 seconds later. DateTime::Min
// stands for a time not yet set and is returned unchanged, so callers can still recognise it.
DateTime CPVPRealTimeManager::PvpServerTime() const {
    if (m_PvpServerDate == DateTime::Min()) return DateTime::Min();
    return m_PvpServerDate.AddSeconds(double(WholeSecondsSinceStart() - m_nPvpDeltaUnscaledTime));
}

// The date and the clock reading belong together. Changing one without the other would shift every
// later result of PvpServerTime.
void CPVPRealTimeManager::SetPvpServerTime(DateTime time) {
    m_PvpServerDate = time;
    m_nPvpDeltaUnscaledTime = WholeSecondsSinceStart();
}

// Users

Shared<CPvpRealtimeUserData> CPVPRealTimeManager::AddUserData(const WSPvpUserBaseData& data) {
    // A known user keeps the same shared object and is only updated, so holders of the pointer see
    // the new data. The update runs for a newly made user too.
    auto user = m_PvpRealtimeUserInfoDic.ValueOr(data.MatchUserUID);
    if (!user) {
        user = MakeShared<CPvpRealtimeUserData>(data);
        m_PvpRealtimeUserInfoDic.insert_or_assign(data.MatchUserUID, user);
    }
    user->UpdateUserData(data);
    return user;
}

void CPVPRealTimeManager::SetUserDataList(const std::vector<WSPvpRealtimeUserData>& users) {
    for (const auto& user : users) AddUserData(user);
}

// The own user goes into the same dictionary as the others, and MyMatchUserUID is the key that
// finds it there.
void CPVPRealTimeManager::SetMyUserInfo(const WSPvpMatchUserData& data) {
    MyMatchUserUID = data.UserData.MatchUserUID;
    AddUserData(data.UserData);
    IsLogin = true;
}

// Bans

void CPVPRealTimeManager::SetGlobalBanInfo(std::vector<CPVPRealtimeBanInfo> bans) {
    GlobalBanInfoList = std::move(bans);
    GlobalBanCharacterList.clear();
    // The sort is stable, so bans with the same reason stay in the order in which they were
    // received.
    std::ranges::stable_sort(GlobalBanInfoList, {}, &CPVPRealtimeBanInfo::BanReasonType);
    for (const auto& ban : GlobalBanInfoList) {
        // A ban whose CharID is 0 or less names no character. It stays in the info list but is
        // kept out of the character set.
        if (ban.CharID > 0) GlobalBanCharacterList.insert(ban.CharID);
    }
}

OrderedSet<int> CPVPRealTimeManager::GetTotalBan() const {
    // Works on a copy, so the season's bans do not leak into the global set. A character banned in
    // both appears once.
    OrderedSet<int> bans = GlobalBanCharacterList;
    for (const int id : SeasonBanCharacterList()) bans.insert(id);
    return bans;
}

// One match is enough, either the element or the class. An ID without a character record counts as
// not banned.
bool CPVPRealTimeManager::IsElementOrClassBanned(int characterID) const {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character) return false;
    return std::ranges::find(BanElementList(), character->Element) != BanElementList().end() ||
           std::ranges::find(BanClassList(), character->Class) != BanClassList().end();
}

std::vector<Row<CCharacterTemplet>> CPVPRealTimeManager::GetPVPRealTimeCharacterList(DRAFT_STATE state) const {
    const auto week = PvpTables::Instance().GetCurrentPvpRealtimeWeekSchedule(LeagueType(), true);
    const RowList<CCharacterTemplet> playable = CharacterTables::Instance().GetPlayerableCharacters();
    std::vector<Row<CCharacterTemplet>> characters;

    // In the tactics league the draft state plays no part: the playable characters that have a
    // preset are listed, owned or not.
    if (week && week->LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) {
        const auto& presets = PvpTables::Instance().GetPVPPresetCharacterTemplets();
        for (const auto& character : playable) {
            if (presets.First(&CPVPPresetCharacterTemplet::Char_ID, character->ID)) characters.push_back(character);
        }
        return characters;
    }
    // A week of any other league yields an empty list. No week at all falls through to the rules
    // of the master league below.
    if (week && week->LeagueType != PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) return characters;

    for (const auto& character : playable) {
        // Any playable character can be banned, but only one in the player's inventory can be
        // picked. Other draft states leave the list empty.
        if (state == DRAFT_STATE::BANPHASE ||
            (state == DRAFT_STATE::PICKPHASE && CPlayer::CharacterInventory().GetCharacterByID(character->ID)))
            characters.push_back(character);
    }
    return characters;
}

Handle<CUIIllust> CPVPRealTimeManager::GetPVPIllust(Handle<CUIIllust> illust, Handle<Node> parent, int characterID,
                                                    bool draftPlacement, bool draftScale) {
    const Handle<CUIIllust> shown = CUIIllust::GetIllist(illust, characterID, ILLUST_TYPE::VIEW_VERTICAL,
                                                         parent ? parent->GetComponent<RectTransform>() : nullptr);
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // Null is returned when either the picture or the character record is missing, so the caller
    // has to check the result.
    if (!shown || !character) return nullptr;
    shown->SetRealPVPCharacter(character, draftPlacement, draftScale);
    return shown;
}

// Rankings and rewards

void CPVPRealTimeManager::SetMatchFirstRewardInfo(std::vector<WSMatchFirstRewardData> first,
                                                  std::vector<WSMatchFirstRewardData> season) {
    MatchFirstRewardInfoList = std::move(first);
    MatchSeasonFirstRewardInfoList = std::move(season);
}

bool CPVPRealTimeManager::CanGetReward(const WSMatchRewardData& reward, bool weekReward) {
    // A reward value of 1 marks one already received, as ReceiveMatchReward writes it, and 0 is no
    // reward. Only values from 2 up can be taken.
    if (!weekReward) return reward.SeasonID > 0 && reward.SeasonTier > 0 && reward.SeasonReward > 1;
    if (reward.WeekSeasonID <= 0 || reward.WeekTier <= 0 || reward.WeekReward <= 1) return false;
    const DateTime given = CExtension::ParseDateTime(reward.WeekRewardTime);
    return CPlayer::ServerTime_RealTime() - given < TimeSpan::FromDays(WeekRewardDays);
}

// The result points into MatchRewardDataList and is no copy, so it must not be kept across a
// change of that list. The first reward that qualifies wins.
const WSMatchRewardData* CPVPRealTimeManager::GetMatchRewardData(bool weekReward) const {
    const auto found =
        std::ranges::find_if(MatchRewardDataList, [&](const auto& reward) { return CanGetReward(reward, weekReward); });
    return found == MatchRewardDataList.end() ? nullptr : &*found;
}

// Only the local record changes here. From then on CanGetReward refuses this reward for the chosen
// kind, while the other kind stays open.
void CPVPRealTimeManager::ReceiveMatchReward(WSMatchRewardData& reward, bool weekReward) {
    (weekReward ? reward.WeekReward : reward.SeasonReward) = 1;
}
