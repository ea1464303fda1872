// A run of a dungeon: its start pays the ticket, its completion grants the rewards and records the clear.

#include "data/dungeons/dungeon_records.h"
#include "foundation/common_define.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/handler.h"

namespace {

/// The dungeon being fought, and the clears of each dungeon.
struct DungeonRunRecord {
    int RunningDungeonID = 0;  ///< 0 while none has been started.
    std::vector<WSDungeonData> Clears;
    REFLECT(DungeonRunRecord, RunningDungeonID, Clears)
};

/// The first battle is fought before the account exists and reports nothing, so every account starts with it behind
/// it, which opens its successor, the first stage of the story.
void RecordFirstBattle(Account& account) {
    WSDungeonData& first = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID,
                                       CCommonDefine::TUTORIAL_DUNGEON_ID);
    first.ClearCount = std::max(first.ClearCount, 1);
}

const NewAccountStep s_FirstBattle(RecordFirstBattle);

}  // namespace

HANDLE(CWebREQ_DungeonStart) {
    const auto dungeon = Require(Tables().GetDungeonTemplet(request.DungeonID), "there is no such dungeon");
    const int cost = dungeon->GetRequireValue();
    if (cost > 0) account.Pay(dungeon->RequireTicket, cost);
    account.Get<DungeonRunRecord>().RunningDungeonID = dungeon->ID;
    answer.Seed = static_cast<int>(Random::Rules().Range(1, 1 << 30));
}

HANDLE(CWebREQ_DungeonComplete) {
    DungeonRunRecord& runs = account.Get<DungeonRunRecord>();
    Require(request.DungeonID != 0 && runs.RunningDungeonID == request.DungeonID, "the dungeon was not started");
    const auto dungeon = Require(Tables().GetDungeonTemplet(request.DungeonID), "there is no such dungeon");
    runs.RunningDungeonID = 0;
    answer.DungeonID = dungeon->ID;
    answer.PlayTime = request.PlayTime;
    answer.TotalDamage = request.TotalDamage;
    if (request.IsClear != 1) return;

    WSDungeonData& clear = EnsureEntry(runs.Clears, &WSDungeonData::DungeonID, dungeon->ID);
    const bool first = clear.ClearCount == 0;
    ++clear.ClearCount;
    ++clear.ClearCountDaily;
    clear.MissionClear.resize(std::max(clear.MissionClear.size(), request.CompleteMissionList.size()));
    for (size_t i = 0; i < request.CompleteMissionList.size(); ++i)
        clear.MissionClear[i] = std::max(clear.MissionClear[i], request.CompleteMissionList[i]);

    if (first && dungeon->FirstRewardID != 0) account.GrantReward(dungeon->FirstRewardID);
    if (dungeon->RewardID != 0) account.GrantReward(dungeon->RewardID);
    WSRewardData reward = account.Granted();
    reward.RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList = {reward};
}

HANDLE(CWebREQ_DungeonInfo) { answer.DungeonList = account.Get<DungeonRunRecord>().Clears; }
