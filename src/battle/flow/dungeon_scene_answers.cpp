#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_result.h"
#include "battle/rules/battle_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/pending.h"
#include "features/arena/pvp_manager.h"
#include "foundation/dungeon_modes.h"
#include "player/messages/dungeon_run_messages.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/result_window.h"
#include "ui/framework/ui_manager.h"

#include <string>

// The answers of a finished battle: the rewards for the result window, the result states told, and the music.

void CDungeonScene::ResponseDungeonComplete(const CWebRES_DungeonComplete& answer) {
    switch (FinishType) {
        case FINISH_TYPE::GIVE_UP: DirectMoveAction(); return;
        case FINISH_TYPE::FAIL: break;
        default:
            if (IsScenarioMode()) {
                // The story clear goes on in its own popup, which leaves the battle by itself.
                std::vector<WSRewardCharacterGrowthData> growth;
                for (const WSRewardData& reward : answer.RewardList)
                    if (reward.RewardType == REWARD_TYPE::RT_FIRST) growth = reward.CharGrowthResultList;
                CUIManager::Instance().GetUI<CUIScenarioDungeonClearPopup>()->Open(answer.RewardInfos, DungeonTemplet,
                                                                                   true, std::move(growth));
                return;
            }
            // The answer may come before the result state has opened its window: the window is fetched now so that
            // the rewards of the very first result are not lost.
            if (const Handle<CUIResultWindow> window = CUIManager::Instance().GetUI<CUIResultWindow>()) {
                CWebRES_DungeonComplete data = answer;
                if (data.CUIDungenResultData) {
                    data.CUIDungenResultData = MakeShared<::CUIDungenResultData>(*answer.CUIDungenResultData);
                    data.CUIDungenResultData->m_MissionClears = m_MissionClears;
                    data.CUIDungenResultData->m_ChangeMissionClears = m_ChangeMissionClears;
                }
                window->SetRewardData(data);
            }
            break;
    }
    if (CStateResult* result = GetCurrentState<CStateResult>()) result->OnResultDataReady();
}

void CDungeonScene::ResponsePvpComplete(const CWebRES_PVPFinish&) {
    Pending("CUIPvpResultWindow::SetPvpRewardData");
    if (CStateResultPvp* result = GetCurrentState<CStateResultPvp>()) result->OnResultDataReady();
}

void CDungeonScene::ResponsePvpArenaComplete(const CWebRES_PVPFinishArena&) {
    if (CPVPManager::SelectMatchTab == 0) Pending("CUIPvpResultWindow::SetPvpArenaRewardData");
    if (CStateResultPvp* result = GetCurrentState<CStateResultPvp>()) result->OnResultDataReady();
    CPVPManager::Instance().IsInitialized = false;
}

void CDungeonScene::ResponsePvpRealTimeComplete() {
    if (CStateResultPvpRealtime* result = GetCurrentState<CStateResultPvpRealtime>()) result->OnResultDataReady();
}

void CDungeonScene::DirectMoveAction() { Pending("CUIManager::MoveWindow, to the screen of the battle's mode"); }

void CDungeonScene::PlayDungeonBGM(bool playIntro) {
    if (!DungeonTemplet) return;
    const std::vector<std::string>& list = DungeonTemplet->BGMList;
    const bool tower = CExtension::IsTowerMode(DungeonTemplet->DungeonMode) ||
                       CExtension::IsTowerElementalMode(DungeonTemplet->DungeonMode);
    const std::string defaultIntro = tower ? "Battle_Tower_intro" : "Battle_01_Intro";
    const std::string defaultMain = tower ? "Battle_Tower" : "Battle_01";
    std::string intro;
    if (playIntro) intro = list.size() > 0 && !list[0].empty() ? list[0] : defaultIntro;
    const std::string main = list.size() > 1 && !list[1].empty() ? list[1] : defaultMain;
    CSoundManager::Instance()->PlayBGM(intro, main, 1);
}

void CDungeonScene::PlayDungeonBossBGM(CHARACTER_TYPE bossType) {
    if (!DungeonTemplet) return;
    const std::vector<std::string>& list = DungeonTemplet->BGMList;
    const bool hasIntro = list.size() > 2 && !list[2].empty();
    const bool hasMain = list.size() > 3 && !list[3].empty();
    if (bossType == CHARACTER_TYPE::CT_NAMED_MONSTER && hasMain) {
        PlayDungeonBGM(false);
        return;
    }
    std::string intro, main;
    switch (bossType) {
        case CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER: intro = "Boss_Season_01_intro", main = "Boss_Area_01"; break;
        case CHARACTER_TYPE::CT_AREA_BOSS_MONSTER:
            if (IsRaidBoss())
                intro = "Boss_Raid_01_intro", main = "Boss_Raid_01";
            else
                intro = "Boss_Area_01_intro", main = "Boss_Area_01";
            break;
        case CHARACTER_TYPE::CT_BOSS_MONSTER: intro = "Boss_Normal_01_intro", main = "Boss_Normal_01"; break;
        default: break;
    }
    if (hasIntro) intro = list[2];
    if (hasMain) main = list[3];
    CSoundManager::Instance()->PlayBGM(intro, main, 1);
}
