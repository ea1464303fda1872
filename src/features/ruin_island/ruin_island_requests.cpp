/*
 * Sends the island's requests and feeds the answers into CRuinIslandData through SetInfo,
 * SetProgress, SettingSpots and SetOrderData. Most routines stop without touching that state when
 * no answer comes; CoRequestInfo differs, as it clears before it asks. Where an answer brings
 * rewards, the popup is awaited first, so the island's data changes only after the player has
 * closed it. RequestBossSpotStart applies nothing and hands its request to the caller. The daily
 * and weekly checks reload through CoRequestInfo, which also moves on the refresh times they test.
 */
#include "data/modes/exploration_tables.h"
#include "features/progression/tasks/task_contents.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/characters/deck.h"
#include "player/messages/answer_steps.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

namespace {

/// Ends when the popup is closed. Nothing is shown for no lines.
Routine ShowIslandReward(RewardInfoList lines, std::string titleKey = "SYS_REWARD_ITEM", std::string message = {}) {
    if (lines.empty()) co_return;
    const Handle<CUIRewardPopup> popup = CUIManager::Instance().OpenReward(std::move(lines));
    // Without a popup the routine just ends, so the caller goes on to apply its answer.
    if (!popup) co_return;
    co_await popup->SetTitleMessage(Symbol(titleKey), message)->RewardResult();
}

DateTime NextIslandReset(DateTime last, int days) {
    // The limit is moved back instead of the date forward, so the test itself cannot run past the
    // greatest date. A reset at or near that maximum stays there.
    return last < DateTime::Max().AddDays(-days) ? last.AddDays(days) : DateTime::Max();
}

}  // namespace

Routine CRuinIslandData::CoRequestInfo() {
    Clear();
    const auto answer = co_await CNetwork::Request(CWebREQ_ExplorationInfo());
    // Both times move on before the answer is checked, so they are renewed after a failed request
    // as well.
    m_WeeklyRefreshTime = NextIslandReset(CPlayer::m_ResetTimeWeekly, 7);
    m_DailyRefreshTime = NextIslandReset(CPlayer::m_ResetTimeDaily, 1);
    if (!answer) co_return;

    SetInfo(answer->ExplorationInfo);
    // Stored positions come before SettingSpots because a spot's position is drawn only once and
    // then kept.
    LoadPositions();
    SetProgress(answer->ExplorationProgressInfo);
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList);
    SetOrderData(answer->ExplorationOrderList);
}

Routine CRuinIslandData::CoDailyCheckRequestInfo() {
    if (!CExtension::IsRemainTime(m_DailyRefreshTime)) co_await CoRequestInfo();
}

Routine CRuinIslandData::CoWeeklyCheckRequestInfo() {
    if (CExtension::IsRemainTime(m_WeeklyRefreshTime)) co_return;

    // The first-time keys go before the reload, so spots and weather that arrive with the new week
    // can be presented as new.
    ResetKeyData();
    NotifyScene(IEventType::RUIN_ISLAND_WEEKLY_CHECK_OK);
    co_await CoRequestInfo();
}

Routine CRuinIslandData::CoRequestStart(std::vector<int64_t> characterUIDs) {
    CWebREQ_ExplorationSpotStart request;
    request.CharUIDList = std::move(characterUIDs);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    SetInfo(answer->ExplorationInfo);
    SettingSpots(answer->ExplorationSpotList, {});
    // Comes after SettingSpots, so that positions drawn for the new spots are saved too.
    SavePositions();
}

Routine CRuinIslandData::CoRequestCompleteSpot(int spotID, int eventID, std::string rewardPopupMsg, bool isSweep,
                                               uint8_t finishType, int autoClear) {
    CWebREQ_ExplorationSpotComplete request;
    // The id is sent as one byte and has to stay within 0 to 255; 256 would arrive as 0.
    request.SpotID = uint8_t(spotID);
    request.EventID = eventID;
    request.IsSweep = isSweep;
    request.FinishType = finishType;
    request.AutoClear = autoClear;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    co_await ShowIslandReward(answer->ResultInfoList, "SYS_REWARD_ITEM", rewardPopupMsg);
    // The scene is looked up after the popup, as the player may have left the island while it was
    // open.
    if (FindReward(answer->RewardList) && CRuinIslandScene::Instance()) {
        NotifyScene(IEventType::RUIN_ISLAND_SPOT_COMPLEATE);
        CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_SPOT_COMPLEATE);
    }

    // The spot is read before SettingSpots brings in the new list. No SetInfo follows in this
    // routine, so a battle spot finished without a sweep opens sweeping here directly.
    if (const CRuinIslandSpotDataBuilder* spot = isSweep ? nullptr : m_SpotDataDic.Find(spotID)) {
        const auto stage =
            ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot->Build()->m_ExlporationStageTempletID);
        if (stage && stage->SpotType == CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_BATTLE) m_IsSweepable = true;
    }
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList);
    SetProgress(answer->ExplorationProgressInfo);
}

Routine CRuinIslandData::CoRequestCompleteExploration() {
    if (!m_IsPlayExploration) co_return;

    const auto answer = co_await CNetwork::Request(CWebREQ_ExplorationComplete());
    if (!answer) co_return;

    ResetKeyData();
    // Old positions are dropped before SettingSpots, so the next spots draw fresh ones; clearing
    // afterwards would lose those just drawn.
    m_SpotPosDic.clear();
    m_SpotBossPosDic.clear();
    SetInfo(answer->ExplorationInfo);
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList);
    CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_COMPLETE_MSG"));
    // Holds back whoever awaits this routine while the message is on screen.
    co_await WaitSeconds(2);
}

NetworkRequest<CWebRES_ExplorationSpotBossStart> CRuinIslandData::RequestBossSpotStart() const {
    const auto battle = GetCurrentRuinIslandBattleData();
    // A main boss has no spot data and is turned away here as well. The caller then gets an empty
    // request.
    if (!battle || !battle->SpotData) {
        CDebug::LogError("_battleData is null");
        return {};
    }

    CWebREQ_ExplorationSpotBossStart request;
    request.Deck = CPlayer::Deck().GetDeck()->GetDeckData();
    request.DungeonID = battle->DungeonID;
    request.SpotID = uint8_t(battle->SpotData->m_SpotID);
    return CNetwork::Request(request);
}

Routine CRuinIslandData::CoRequestCompleteSpotBoss(int64_t remainHP, bool isReset, uint8_t finishType, int autoClear) {
    // The current battle is fixed at this point, so selecting another one while the answer is
    // awaited does not change which is reported.
    co_await CoRequestCompleteSpotBoss(GetCurrentRuinIslandBattleData(), remainHP, isReset, finishType, autoClear);
}

RoutineOf<bool> CRuinIslandData::CoRequestCompleteSpotBoss(Shared<CRuinIslandBattleData> battle, int64_t remainHP,
                                                           bool isReset, uint8_t finishType, int autoClear) {
    if (!battle || !battle->SpotData) {
        CDebug::LogError("_battleData is null");
        co_return false;
    }

    CWebREQ_ExplorationSpotBossComplete request;
    request.DungeonID = battle->DungeonID;
    request.SpotID = uint8_t(battle->SpotData->m_SpotID);
    request.BossHP = remainHP;
    request.IsReset = isReset;
    request.FinishType = finishType;
    request.AutoClear = autoClear;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return false;
    // The answer brings bosses only, hence the empty spot list.
    SettingSpots({}, answer->ExplorationBossList);
    co_return true;
}

Routine CRuinIslandData::CoRequestRewardSpotBoss(int spotID) {
    CWebREQ_ExplorationSpotBossReward request;
    request.SpotID = uint8_t(spotID);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    co_await ShowIslandReward(answer->ResultInfoList);
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList);
}

RoutineOf<bool> CRuinIslandData::CoRequestProgressComplete() {
    // With every step claimed this counts as success without a request, which lets
    // CoRequestLastRewardBox go straight on to the grade change.
    if (IsClearLastReward()) co_return true;

    const auto answer = co_await CNetwork::Request(CWebREQ_ExplorationProgressComplete());
    if (!answer) co_return false;

    // The first-clear popup has to be closed before the ordinary one opens; an empty list passes
    // through at once. Progress is stored after both, so the step still counts as unclaimed while
    // they are up.
    co_await ShowIslandReward(answer->FirstClearResultInfoList, "SYS_EXPLORATION_FIRST_CLEAR_REWARD");
    co_await ShowIslandReward(answer->ResultInfoList);
    SetProgress(answer->ExplorationProgressInfo);
    co_return true;
}

Routine CRuinIslandData::CoRequestLastRewardBox(int level) {
    // A failed claim ends here, so the grade is not changed with its last reward still open.
    if (co_await CoRequestProgressComplete()) co_await CoRequestChangeGrade(level, false);
}

Routine CRuinIslandData::CoRequestChangeGrade(int level, bool isNotyMessage) {
    CWebREQ_ExplorationChangeLevel request;
    request.Level = uint8_t(level);
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    // Must run before SetInfo and SetProgress overwrite the grade just left. If grade 4 was the
    // highest and all its steps are claimed, the task gets 4 even when the answer raises the
    // maximum to 5.
    if (IsClearLastReward() && m_CurGrade == m_MaxGrade) {
        CTaskContents tasks;
        tasks.CustomTask[CONTENT_TASK_TYPE::CTT_EXPLORATION_LEVEL] = m_MaxGrade;
        AnswerSteps::FeedTasks(tasks);
    }

    ResetKeyData();
    SetInfo(answer->ExplorationInfo);
    SetProgress(answer->ExplorationProgressInfo);
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList);
    // Names the new grade, because SetProgress has already replaced m_CurGrade.
    if (isNotyMessage) CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_CHANGE_LEVEL", m_CurGrade));
    NotifyScene(IEventType::RUIN_ISLAND_CHANGE_GRADE_OK);
}

RoutineOf<bool> CRuinIslandData::CoRequestOrderBuy(std::vector<int> orderIDs,
                                                   CEnums::EXPLORATION_WEATHER_TYPE weather) {
    CWebREQ_ExplorationOrderBuy request;
    request.OrderIDList = std::move(orderIDs);
    request.WeatherType = int(weather);
    // The answer is only tested for having arrived; weather and orders come in with the full
    // reload below. The result stays true even if that reload gets no answer.
    if (!co_await CNetwork::Request(request)) co_return false;
    co_await CoRequestInfo();
    co_return true;
}

Routine CRuinIslandData::CoRequestSweep(OnAnswer<CWebRES_ExplorationSweep> callback) {
    const auto answer = co_await CNetwork::Request(CWebREQ_ExplorationSweep());
    if (!answer) co_return;

    SetInfo(answer->ExplorationInfo);
    SettingSpots(answer->ExplorationSpotList, answer->ExplorationBossList, false);
    SetProgress(answer->ExplorationProgressInfo);
    // Runs last so the callback sees the updated counts, spots and progress. It is not called when
    // the sweep gets no answer.
    if (callback) callback(answer.Result());
}
