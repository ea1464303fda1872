/*
 * Tracks the player's side of the event boss and applies the server's answers about it. An
 * information answer works out whether a personal reward is waiting and stores that in the shared
 * CEventBoss, where IsNoti later combines it with the remaining plays and the missions. A reward
 * answer books each reward and passes the resulting changes on to the package checker and the
 * tasks.
 */
#include "features/event_dungeons/event_boss.h"

#include "data/config/game_config_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/shop/model/condition_package_checker.h"

#include <algorithm>

int CEventBoss::DailyPlayLimitCount() {
    // The limit is read from the configuration on first use; -1 marks it as not yet read.
    if (_DailyPlayLimitCount == -1) {
        _DailyPlayLimitCount = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EVENT_BOSS_ENTRANCE_LIMIT);
    }
    return _DailyPlayLimitCount;
}

bool CEventBoss::IsNoti() {
    // Without cached information DailyPlayCount keeps its earlier value. With a limit of 3, a
    // count of 2 raises the mark, while a count of 3 leaves it to the reward and the missions.
    if (m_EventBossInfoCached && m_EventBossInfoCached->EventBossInfo) {
        DailyPlayCount = m_EventBossInfoCached->EventBossInfo->DailyPlayCount;
    }
    return hasReward || DailyPlayCount < DailyPlayLimitCount() ||
           CMissionManager::Instance().CheckEventBossMissionNoti();
}

int CEventBoss::GetBonus(int charID, int star) const {
    if (std::ranges::count(m_listBonusChar, charID) == 0) return 0;
    const auto bonus = EventDungeonTables::Instance().GetEventBossBonusTypeTempletByStar(star);
    return bonus ? bonus->BonusRate : 0;
}

void CWebRES_EventBossInfoForLobby::OnApply(const CWebRequestBase&) {
    const auto isClaimable = [&](Row<CEventBossRewardTemplet> reward) {
        // The threshold is inclusive: a reward at 1000 is open once all players together have
        // 1000.
        return reward->Type == CEnums::EventBossRewardType::PERSONAL && reward->WorldScore <= TotalPoint &&
               std::ranges::count(EventBossRewardList, reward->ID) == 0;
    };
    // Assigned afresh each time, so the mark also goes out once the last open reward is in the
    // received list.
    CPlayer::EventBoss().hasReward =
        std::ranges::any_of(EventDungeonTables::Instance().GetEventBossRewardTemplets(), isClaimable);
}

void CWebRES_EventBossReward::OnApply(const CWebRequestBase& request) {
    if (!dynamic_cast<const CWebREQ_EventBossReward*>(&request)) return;
    // Starts from empty, so applying the answer again does not list lines twice.
    ResultInfoList.clear();
    for (const WSRewardData& reward : RewardList) {
        RewardInfoList lines;
        const RewardChanges changes = ReceiveReward(reward, lines);
        ResultInfoList.insert(ResultInfoList.end(), lines.begin(), lines.end());
        if (!changes.NewCharacters.empty())
            CConditionPackageChecker::Instance().CheckPackageShowLobbyCharactersGet(changes.NewCharacters);

        // Built anew for each reward, so the changes of one are not reported again with the next.
        CTaskContents tasks;
        tasks.SetAsset(changes.Assets);
        tasks.SetTicket(changes.Tickets);
        CContentTaskManager::Instance().ProcessMission(tasks);
    }
}
