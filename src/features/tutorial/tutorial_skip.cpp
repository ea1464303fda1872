/*
 * Marks tutorial steps as done without playing them, either because the player skips or because a
 * step's own condition is met. Skip first releases what the running step holds in the battle, then
 * collects the step's uncleared skip ids. With none left it finishes the step through CheckNext;
 * otherwise SaveSkipSteps saves them as a routine on the UI root and moves CurrentTutorialStep on.
 * CheckAutoSkip walks the whole tutorial table instead, with one request in flight at a time.
 */
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/common_define.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_skill_deck.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <climits>

namespace {

/// Its skip takes the player back to the lobby first.
constexpr int LobbyReturnStep = 41;

Routine NothingToDo() { co_return; }

/// What the skipped steps would have given the battle: its end let go, and in two tutorial battles the gauges.
void ReleaseBattleForSkip() {
    CDungeonScene* scene = CDungeonScene::Instance();
    CStateBattle* battle = scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
    // The HOLD_BATTLE_ROUND_END trigger installs this callback. Left in place, the battle could
    // still enter the pause of a step that is being skipped.
    if (battle) battle->OnStopBattleEnd = nullptr;
    // A missing scene gives 0, so using `scene` after the return below relies on neither dungeon
    // constant being 0.
    const int dungeon = scene && scene->DungeonTemplet ? scene->DungeonTemplet->ID : 0;
    if (dungeon != CTutorialManager::TUTORIAL_STEP_DUNGEON_1_10 &&
        dungeon != CTutorialManager::TUTORIAL_STEP_DUNGEON_1_4)
        return;
    Handle<CUIHud> hud;
    CUIManager::Instance().GetUI("CUIHud", hud);
    if (hud && hud->m_HudCP) hud->m_HudCP->InitializeTutorial();
    if (dungeon == CTutorialManager::TUTORIAL_STEP_DUNGEON_1_10) {
        scene->m_UserTeam.SetCP(100);
    } else {
        for (CCharacterBattle* unit : BattleUnits()) {
            if (unit->TeamType == TEAM_TYPE::USER) unit->SetAP(CCommonDefine::MAX_AP());
        }
    }
    // Runs after the gauges are filled, so the skill buttons are set from the new values, and only
    // while a unit of the user's team is choosing its command.
    CCharacterBattle* active = battle ? battle->ActiveCharacter.Get() : nullptr;
    if (battle && battle->CurSubState == CStateBattle::SUB_STATE::COMMAND && active &&
        active->TeamType == TEAM_TYPE::USER) {
        if (CHudSkillDeckPanel* deck = CHudSkillDeckPanel::Instance()) deck->SetSkillButtons(active);
    }
}
}  // namespace

void CTutorialManager::Skip() {
    std::vector<int> ids;
    // With a skip list of 12, 13, 14 and step 12 already cleared, `ids` becomes 13, 14.
    if (const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(CurrentTutorialStep)) {
        for (const int id : row->SkipIDList) {
            if (!IsClearStep(id)) ids.push_back(id);
        }
    }
    if (CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::DUNGEON)) {
        // OnPauseBattleEnd loops while this flag is set, so clearing it lets a battle paused there
        // go on.
        IsDungeonBattleEndPause = false;
        ReleaseBattleForSkip();
    }
    if (CurrentTutorialStep == LobbyReturnStep && CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY)) {
        CUIManager::MoveWindow(MENU_STATE::LOBBY);
    }
    if (ids.empty()) {
        // Nothing left to save: the step finishes as if its last action had ended.
        CurrentActionIndex = int(Actions().size()) - 1;
        CheckNext();
        return;
    }
    CUIRoot::Instance()->Run(SaveSkipSteps(std::move(ids)));
}

// Takes the list by value because the routine outlives the call that started it. The list must not
// be empty: front and back are read without a check, and Skip returns early in that case.
Routine CTutorialManager::SaveSkipSteps(std::vector<int> ids) {
    if (ids.size() == 1) {
        const int id = ids.front();
        // Set before the save, since the result callback below marks CurrentTutorialStep as
        // cleared.
        CurrentTutorialStep = id;
        const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(id);
        const bool show = row && row->IsRewardPopup;
        SaveFromCheckNext(id, [this, show](const std::string& text, const RewardInfoList& rewards) {
            SetResult(text, rewards, show, [this] {
                IsResultOpen = false;
                // Marked before CheckStart, so that the search for something to start already sees
                // this step as cleared.
                SetClearStep(CurrentTutorialStep, true);
                ClosePopup();
                CheckStart();
            });
        });
        co_return;
    }

    // A list that runs to the end of the chain has no step after it: save up to the end and let the chain say what is
    // current, instead of leaving the player on step 0 with nothing saved.
    const Row<CTutorialTemplet> last = StoryTables::Instance().GetTutorialTemplet(ids.back());
    // For ids 13, 14 where step 14 has NextID 20, the save gets 13 and 20 and step 20 becomes
    // current. With NextID 0 it gets 13 and INT_MAX, and CheckNextTutorialStep(14) picks the step.
    const int end = last ? last->NextID : 0;
    co_await RequestAndSave(ids.front(), end > 0 ? end : INT_MAX);
    IsTutorial = false;
    CurrentActionIndex = 0;
    CurrentTutorialStep = end > 0 ? end : CheckNextTutorialStep(ids.back());
    CheckFirstTutorialDungeonSkip();
}

bool CTutorialManager::IsAutoSkip(const CTutorialTemplet& row) {
    switch (row.AutoSkipType) {
        case TUTORIAL_AUTOSKIP_TYPE::CLEAR_DUNGEON: {
            const Shared<CDungeonData> data = CDungeonDataManager::Instance().GetDungeonData(row.AutoSkipTypeValue);
            return data && data->IsClear();
        }
        case TUTORIAL_AUTOSKIP_TYPE::GET_ITEM: {
            // This condition holds when the player has none of the item: no entry at all, or an
            // entry with quantity 0.
            const Shared<CItem> item = CPlayer::ItemInventory().GetItemFromTempleteID(row.AutoSkipTypeValue);
            return !item || item->Quantity == 0;
        }
        default: return false;
    }
}

Routine CTutorialManager::CheckAutoSkip() {
    if (CurrentTutorialStep == MAX_STEP) co_return;
    bool found = false;
    for (const int id : StoryTables::Instance().GetTutorialIds()) {
        if (IsClearStep(id)) continue;
        const Row<CTutorialTemplet> row = StoryTables::Instance().GetTutorialTemplet(id);
        if (!row || !IsAutoSkip(*row) || IsTutorialDungeonPlayMode(*row)) continue;
        CUIManager::Instance().Indicator(true);
        found = true;
        // A refused answer leaves the step uncleared, and the walk still goes on to the next id.
        const bool sent = SendComplete(id, [this, id](bool ok, const RewardInfoList&) {
            if (ok) CompleteStep(id);
        });
        // A request that was not sent ends the walk; the steps completed before it stay completed.
        if (!sent) break;
        while (IsRequest) co_await EndOfFrame();
    }
    CUIManager::Instance().Indicator(false);
    // Worked out once after the walk, because several steps may have been completed in it.
    if (found) CurrentTutorialStep = FindCurrentTutorialStep();
}

// Each id is followed by a separator, the last one too: steps 3 and 5 give "3, 5, ".
std::string CTutorialManager::TutorialCompleteList() const {
    std::string text;
    for (const int id : CompletedSteps()) text += Format("{0}, ", id);
    return text;
}

void CTutorialManager::AllCompleteCheat() { CUIRoot::Instance()->Run(NothingToDo()); }
