#include "features/realtime/messages/battle_server_records.h"

#include "base/format.h"
#include "features/realtime/messages/standing_records.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"

namespace {

/// What has been entered; none while there is no manager, which reading a record must not make.
PVP_REALTIME_LEAGUE_TYPE EnteredLeague() {
    return CPVPRealTimeManager::IsNull() ? PVP_REALTIME_LEAGUE_TYPE::NONE
                                         : CPVPRealTimeManager::PRMInstance().LeagueType();
}

int EnteredPlacementCount() {
    return CPVPRealTimeManager::IsNull() ? 0 : CPVPRealTimeManager::PRMInstance().PLACEMENT_COUNT();
}

}  // namespace

std::string CPVPRealtimeBanInfo::GetReasonText() const {
    if (BanReasonType < 1) return {};
    return GetML(Format("SYS_PVP_REALTIME_BAN_REASON_{0}", BanReasonType));
}

bool WSPvpUserPlayHistoryData::IsPlacement() const {
    return Rank == 0 || int64_t(Win) + Lose < EnteredPlacementCount();
}

const WSPvpUserPlayHistoryData* WSPvpUserBaseData::CurrentLeagueData() const {
    if (m_CurrentLeagueData == PVP_REALTIME_LEAGUE_TYPE::NONE) m_CurrentLeagueData = EnteredLeague();
    if (m_CurrentLeagueData == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) return &RankDataTactics;
    if (m_CurrentLeagueData == PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE) return &RankDataMaster;
    return nullptr;
}

bool WSMatchFirstRewardData::CanGetReward() const {
    // The server names a reward still waiting by a time that lies before any season, such as the first day.
    return FirstReward >= 1 && !CExtension::IsValidDateTime(CExtension::ParseDateTime(FirstRewardGetTime));
}
