/*
 * Shows the ruin island's battle popups, for a spot, the main boss and a sub-boss, and fills the
 * island's panel in the team window. Open keeps the battle's data, and OnOpen draws the enemies,
 * rewards and buttons from it and then checks the result. A battle already cleared starts a
 * routine that reports it through CRuinIslandData and closes the popup. The boss popups share the
 * base's drawing helpers but replace the test for play and the result routine. OnClose drops the
 * battle's data, so a routine that needs it across a wait copies what it uses first.
 */
#include "ui/ruin_island/ruin_island_battle_popups.h"

#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/debug.h"
#include "foundation/shop_checks.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_info_popup_data.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"

namespace {

CRuinIslandData& IslandOfPopups() { return *CDataManager::m_RuinIsland(); }

Row<CExplorationStageTemplet> StageOf(const CRuinIslandSpotData& spot) {
    return ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(spot.m_ExlporationStageTempletID);
}

/// The four stat advantages that a battle's enemies are spawned with.
struct SpawnRates {
    int Atk = 0;
    int Def = 0;
    int Spd = 0;
    int HP = 0;
};

// The stage and dungeon rows are unrelated types with the same four rates; the two overloads bring
// them to one shape. The values are matched by position, so their order must follow the fields of
// SpawnRates.
SpawnRates RatesOf(const CExplorationStageTemplet& stage) {
    return {stage.SpawnAdvantageRate_Atk, stage.SpawnAdvantageRate_Def, stage.SpawnAdvantageRate_Spd,
            stage.SpawnAdvantageRate_HP};
}

SpawnRates RatesOf(const CDungeonTemplet& dungeon) {
    return {dungeon.SpawnAdvantageRate_Atk, dungeon.SpawnAdvantageRate_Def, dungeon.SpawnAdvantageRate_Spd,
            dungeon.SpawnAdvantageRate_HP};
}

/// A tap on an enemy opens its information at the level and with the advantages that it fights with.
Shared<CUIMonsterSlotData> WithInfo(const CUIMonsterSlotData& slot, int level, SpawnRates rates) {
    // The tap comes long after this call, so the callback captures plain values instead of the
    // slot's reference.
    const int monsterID = slot.MonsterId;
    return CUIMonsterSlotDataBuilder()
        .Copy(slot)
        .SetMonsterLevel(level)
        .SetClickCallback([monsterID, level, rates] {
            // The popup takes the level as a uint8_t, so it is clamped first: 300 becomes 255,
            // where a bare cast would wrap to 44. The slot itself keeps the level unclamped.
            CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(
                CUICHaracterInfoPopupDataBuilder()
                    .SetCharacterID(monsterID)
                    .SetLevel(uint8_t(std::clamp(level, 0, 255)))
                    .SetSpawnAdvantageRate_Atk(rates.Atk)
                    .SetSpawnAdvantageRate_Def(rates.Def)
                    .SetSpawnAdvantageRate_Spd(rates.Spd)
                    .SetSpawnAdvantageRate_HP(rates.HP)
                    .Build());
        })
        .Build();
}

void BackToIsland() {
    if (const auto scene = CRuinIslandScene::Instance()) scene->BackMainCamera();
}

}  // namespace

// The battle popup

void CUIRuinIslandBattlePopup::Open(Shared<CRuinIslandBattleData> battle) {
    // A null battle opens nothing, which is why OnOpen can read m_BattleData without a check.
    if (!battle) return;
    m_BattleData = std::move(battle);
    // The dungeon may be missing; ShownMonsters then returns an empty list and the skip button is
    // hidden.
    m_DungeonTemplet = StageTables::Instance().GetDungeonTemplet(m_BattleData->DungeonID);
    OpenUI();
}

void CUIRuinIslandBattlePopup::OnOpen() {
    PopupWindow::OnOpen();
    // The flag belongs to one opening: OnClickSkip sets it and OnClose reads it to decide about
    // the camera.
    m_EventSkip = false;
    SetSubTitle(GetML("SYS_DISCOVERED_ENEMIE"));
    const auto stage = m_BattleData->SpotData ? StageOf(*m_BattleData->SpotData) : nullptr;
    // Every enemy of a spot fights at its stage's level; without the stage, at its own.
    SetMonsters(ShownMonsters(stage ? std::optional(stage->ExplorationStageLevel) : std::nullopt, true));
    SetReward(m_BattleData->RewardID);
    // IsCheckPlay is overridden by the boss popups, so a derived class's rule decides here.
    if (m_TeamBtn) m_TeamBtn->SetInteractable(IsCheckPlay());
    CheckBattleResult();
    if (m_Skip)
        m_Skip->SetActive(m_DungeonTemplet && m_DungeonTemplet->DungeonMode == DUNGEON_MODE::DM_EXPLORATION_NORMAL);
}

void CUIRuinIslandBattlePopup::OnClose() {
    if (m_MonsterScrollView) m_MonsterScrollView->Release();
    if (m_ItemScollView) m_ItemScollView->Release();
    m_BattleData = nullptr;
    m_DungeonTemplet = nullptr;
    // After an event skip the story popup has taken over, so the camera is left where it is.
    if (!m_EventSkip) BackToIsland();
}

void CUIRuinIslandBattlePopup::SetSubTitle(const std::string& text) {
    if (m_SubTitleText) m_SubTitleText->SetText(text);
}

void CUIRuinIslandBattlePopup::SetMonsters(const std::vector<Shared<CUIMonsterSlotData>>& monsters) {
    if (m_MonsterScrollView) m_MonsterScrollView->SetData(monsters);
}

std::vector<Shared<CUIMonsterSlotData>> CUIRuinIslandBattlePopup::ShownMonsters(std::optional<int> level,
                                                                                bool stageRates) const {
    std::vector<Shared<CUIMonsterSlotData>> shown;
    if (!m_DungeonTemplet) return shown;
    // A spot's enemies take its stage's advantages; a main boss's, those of its dungeon.
    const auto stage =
        stageRates && m_BattleData && m_BattleData->SpotData ? StageOf(*m_BattleData->SpotData) : nullptr;
    // There are three cases: a stage that was found gives its own rates, a stage that was asked
    // for but is missing gives zeros, and the dungeon's rates serve only when stageRates is false.
    const SpawnRates rates = stage ? RatesOf(*stage) : stageRates ? SpawnRates{} : RatesOf(*m_DungeonTemplet);
    // With a level of 30 given, an enemy of level 12 is shown at 30; without one it stays at 12.
    // Null entries are left out.
    for (const auto& monster : CDungeonDataManager::Instance().GetDungeonMonsters(m_DungeonTemplet, true))
        if (monster) shown.push_back(WithInfo(*monster, level.value_or(monster->MonsterLevel), rates));
    return shown;
}

void CUIRuinIslandBattlePopup::SetReward(int rewardID) { ShowRewards(rewardID, false); }

void CUIRuinIslandBattlePopup::ShowRewards(int rewardID, bool ignoreTeamBuff) {
    if (!m_ItemScollView) return;
    // A reward ID of zero or less gives an empty list, which still goes to the scroll view and
    // replaces what it held.
    auto items = rewardID > 0 ? CUtilUI::GetDisplayItemListFromRewardID(rewardID) : DisplayItemList{};
    const CRuinIslandData& island = IslandOfPopups();
    for (const auto& item : items) {
        if (!item) continue;
        // Gifts are told by their template ID, the other group by its reward type. For both, the
        // count worked out by the island's data replaces the table's on the item itself; other
        // items keep theirs.
        if (CRuinIslandData::IsGiftItem(item->m_nTempletID))
            item->m_nCount = island.GetAddGiftRewardCount(item->m_nTempletID, item->m_nCount, ignoreTeamBuff);
        else if (CRuinIslandData::IsEffection(item->m_eRewardItemType))
            item->m_nCount = island.GetAddCraftRewardCount(item->m_eRewardItemType, item->m_nCount, ignoreTeamBuff);
    }
    m_ItemScollView->SetData(items);
}

bool CUIRuinIslandBattlePopup::IsCheckPlay() const {
    // A battle without a spot cannot be played under this rule. The main boss popup has a rule of
    // its own that asks for no spot.
    if (!m_BattleData || !m_BattleData->SpotData) return false;
    const auto state = m_BattleData->SpotData->m_SpotState;
    return state != EXPLORATION_SPOT_STATE::FINISH && state != EXPLORATION_SPOT_STATE::BOSS_APPEARED;
}

void CUIRuinIslandBattlePopup::CheckBattleResult() {
    // This routine and the one from OnClickSkip are held in the same m_CoClearBattle, so the popup
    // keeps track of one completion at a time.
    if (m_BattleData && m_BattleData->IsClear)
        CExtension::StopAndStartCoroutine(this, m_CoClearBattle, CoCompleteSpot(false));
}

Routine CUIRuinIslandBattlePopup::CoCompleteSpot(bool skipped) {
    // The local copy keeps the battle alive while the request runs, even if OnClose clears the
    // member meanwhile.
    const auto battle = m_BattleData;
    if (!battle || !battle->SpotData) co_return;
    // A skip sends 1 and 0 as its last two values, whatever the battle holds; a fought battle
    // sends its own FinishType and AutoClear.
    co_await IslandOfPopups().CoRequestCompleteSpot(battle->SpotData->m_SpotID, 0, {}, skipped,
                                                    skipped ? 1 : battle->FinishType, skipped ? 0 : battle->AutoClear);
    Close();
}

void CUIRuinIslandBattlePopup::OnClickTeamSetting() {
    if (!IsCheckPlay() || !m_DungeonTemplet) return;
    // The ID is kept in the island's data because Close() below drops this popup's battle.
    IslandOfPopups().CurrentSelectedBattleID = m_BattleData->ID;

    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    const int dungeonID = m_DungeonTemplet->ID;
    Shared<CDungeonData> data = dungeons.GetDungeonData(dungeonID);
    // A dungeon with no data yet gets an entry with three zero missions and is then looked up
    // again, so the team window receives the manager's own object.
    if (!data) {
        dungeons.SetDungeonNextData(dungeonID, WSDungeonData{.DungeonID = dungeonID, .MissionClear = {0, 0, 0}});
        data = dungeons.GetDungeonData(dungeonID);
    }
    if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->OpenRuinIslandBattle(data);
    Close();
}

void CUIRuinIslandBattlePopup::OnClickSkip() {
    CRuinIslandData& island = IslandOfPopups();
    if (!island.IsSweepUnlocked()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_MSG_EXPLORATION_SKIP_DESC"));
        return;
    }
    if (!m_BattleData || !m_BattleData->SpotData) return;
    const auto spot = m_BattleData->SpotData;
    const auto stage = StageOf(*spot);
    // Only an event spot goes on to a story. Other spots, and one whose stage is not found, are
    // completed as skipped straight away.
    if (!stage || stage->SpotType != CEnums::EXPLORATION_SPOT_STAGE_TYPE::ST_EVENT) {
        CExtension::StopAndStartCoroutine(this, m_CoClearBattle, CoCompleteSpot(true));
        return;
    }
    const auto event =
        ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(spot->m_ExlporationEventTempletID);
    // The spot itself is moved to the first follow-up event before the story popup receives it. An
    // event that is missing or has no follow-up leaves the spot's event as it was.
    if (event && !event->MoveEventIDList.empty()) spot->m_ExlporationEventTempletID = event->MoveEventIDList.front();
    if (const auto story = CUIManager::Instance().GetUI<CUIRuinIslandEventStoryPopup>()) story->Open(spot);
    // Set before Close(), because OnClose reads it.
    m_EventSkip = true;
    Close();
}

// The main boss

void CUIRuinIslandMainBossBattlePopup::OnOpen() {
    // This calls the window's OnOpen and not the battle popup's, which would draw the enemies at a
    // stage's level and rates. Here they keep their own levels and take the dungeon's rates.
    PopupWindow::OnOpen();
    m_EventSkip = false;
    SetSubTitle(GetML("SYS_DISCOVERED_ENEMIE"));
    SetMonsters(ShownMonsters(std::nullopt, false));
    SetReward(m_BattleData->RewardID);
    if (m_TeamBtn) m_TeamBtn->SetInteractable(IsCheckPlay());
    CheckBattleResult();
}

bool CUIRuinIslandMainBossBattlePopup::IsCheckPlay() const {
    // The main boss is judged by its index and not by a spot's state, and a cleared battle cannot
    // be entered again.
    return m_BattleData && !m_BattleData->IsClear && IslandOfPopups().IsBattleableMainBoss(m_BattleData->MainBossIndex);
}

void CUIRuinIslandMainBossBattlePopup::CheckBattleResult() {
    if (m_BattleData && m_BattleData->IsClear) CExtension::StopAndStartCoroutine(this, m_CoClearBattle, CoProgress());
}

Routine CUIRuinIslandMainBossBattlePopup::CoProgress() {
    // The request takes nothing from the battle, so no copy is needed here, unlike in
    // CoCompleteSpot.
    co_await IslandOfPopups().CoRequestProgressComplete();
    Close();
}

// The sub-boss

bool CUIRuinIslandSubBossBattlePopup::IsSubBossCheckPlay(bool isMessage) const {
    return m_BattleData && m_BattleData->IsSubBossCheckPlay(isMessage);
}

bool CUIRuinIslandSubBossBattlePopup::IsCheckPlay() const {
    // Both rules must hold: the spot's state from the base, and the sub-boss's own check. It
    // passes false because it is asked while the popup is drawn, whereas a tap on the team button
    // passes true.
    return CUIRuinIslandBattlePopup::IsCheckPlay() && IsSubBossCheckPlay(false);
}

void CUIRuinIslandSubBossBattlePopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto spot = m_BattleData->SpotData;
    m_ExlporationBossTemplet =
        spot ? ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(spot->m_ExlporationBossTempletID)
             : nullptr;
    // The spot's own sub-boss dungeon replaces the one that Open looked up from the battle. The
    // boss, its rates and the team window all use this one.
    m_DungeonTemplet = spot ? StageTables::Instance().GetDungeonTemplet(int(spot->m_SubBossDungeonTempletID)) : nullptr;
    // CoReward hides the body, so each opening has to show it again.
    if (m_MainObj) m_MainObj->SetActive(true);

    const auto boss = ClearDeckHistory::FindBoss(m_DungeonTemplet);
    // The boss's slot is read for the name and the enemy list, so the drawing ends here without
    // one.
    if (!boss) {
        CDebug::LogError(
            Format("Not found Boss Monster. dungeon id : {0}", spot ? spot->m_SubBossDungeonTempletID : 0));
        return;
    }
    const auto character = CharacterTables::Instance().GetCharacterTemplet(boss->MonsterId);
    SetSubTitle(character ? GetML(character->NameIDSymbol) : std::string());
    SetMonsters({WithInfo(*boss, boss->MonsterLevel, RatesOf(*m_DungeonTemplet))});
    // The reward comes from the boss's row, not from the battle's RewardID as in the other two
    // popups; without a row the list is empty.
    SetReward(m_ExlporationBossTemplet ? m_ExlporationBossTemplet->SpotRewardID : 0);

    const bool playable = IsCheckPlay();
    if (m_TeamBtn) m_TeamBtn->SetInteractable(playable);
    // The two buttons exclude each other: giving up is offered exactly when the boss cannot be
    // fought.
    if (m_GiveUpBtn) m_GiveUpBtn->SetInteractable(!playable);
    const int most = m_ExlporationBossTemplet ? m_ExlporationBossTemplet->BossLimitCount : 0;
    const int full = m_ExlporationBossTemplet ? m_ExlporationBossTemplet->ExplorationBossHP : 0;
    const int left = spot ? spot->m_RemainBossHP : 0;
    if (m_TryCountText)
        m_TryCountText->SetText(GetML("SYS_EXPLORATION_TOOLTIP_BOSS_COUNT", spot ? spot->m_RemainPlayCount : 0, most));
    if (m_BossHPText) m_BossHPText->SetText(Format("{0} / {1}", left, full));
    // With 2500 left of 10000 the slider stands at 0.25. The casts avoid an integer division,
    // which would give 0 for any wounded boss, and a full value of 0 gives 0 instead of a division
    // by zero.
    if (m_BossHPSlider) m_BossHPSlider->SetValueWithoutNotify(full > 0 ? float(left) / float(full) : 0);
    CheckBattleResult();
}

void CUIRuinIslandSubBossBattlePopup::OnClose() {
    CUIRuinIslandBattlePopup::OnClose();
    m_ExlporationBossTemplet = nullptr;
    // The base brings the camera back only when the flag is not set. This covers the other case,
    // so closing a sub-boss popup returns to the island either way, and does so once.
    if (m_EventSkip) BackToIsland();
}

void CUIRuinIslandSubBossBattlePopup::OnClickTeamSetting() {
    if (!IsSubBossCheckPlay(true)) return;
    // The base asks IsCheckPlay again, which resolves to this class's override, so the spot's
    // state is tested too.
    CUIRuinIslandBattlePopup::OnClickTeamSetting();
}

void CUIRuinIslandSubBossBattlePopup::CheckBattleResult() {
    if (m_BattleData && m_BattleData->IsClear) CExtension::StopAndStartCoroutine(this, m_CoClearBattle, CoReward());
}

Routine CUIRuinIslandSubBossBattlePopup::CoReward() {
    const auto battle = m_BattleData;
    if (!battle || !battle->SpotData) co_return;
    // The ID is taken before the first wait and serves both the lookup in the scene and the
    // request.
    const int spotID = battle->SpotData->m_SpotID;
    const auto scene = CRuinIslandScene::Instance();
    const auto boss = scene ? scene->m_ActiveBossSpotByIDDic.ValueOr(spotID) : nullptr;
    // While the chest opens, the body would stand in its way; without the chest there is nothing to wait for, so
    // the popup goes on as if it had opened rather than keep the screen with its body hidden.
    if (m_MainObj) m_MainObj->SetActive(false);
    if (boss) co_await boss->CoRewardProduction();
    // The request follows the chest's production, and the spot is set to FINISH only once the
    // request has come back.
    co_await IslandOfPopups().CoRequestRewardSpotBoss(spotID);
    if (boss) boss->SetState(EXPLORATION_SPOT_STATE::FINISH);
    Close();
}

void CUIRuinIslandSubBossBattlePopup::OnClickGiveUp() {
    // Giving up has its own handle, so starting it does not replace a result routine held in
    // m_CoClearBattle.
    CExtension::StopAndStartCoroutine(this, m_CoGiveUp, CoGiveUp());
}

Routine CUIRuinIslandSubBossBattlePopup::CoGiveUp() {
    const bool yes = co_await CUIMessageBox::QuestionMessage(GetML("SYS_EXPLORATION_BOSS_GIVEUP_POPUP_NAME"),
                                                             GetML("SYS_EXPLORATION_BOSS_GIVEUP_POPUP_DESC"))
                         ->ResultButton();
    if (!yes) co_return;
    // The battle is read after the answer: if the popup was closed while the question stood open,
    // the member is null and the routine ends here.
    const auto battle = m_BattleData;
    if (!battle || !battle->SpotData) co_return;
    const int spotID = battle->SpotData->m_SpotID;
    const bool given =
        co_await IslandOfPopups().CoRequestCompleteSpotBoss(battle, battle->SpotData->m_RemainBossHP, true, 0, 0);
    // Only a request that returns true finishes the spot and shows the message; the popup closes
    // in both cases.
    if (given) {
        const auto scene = CRuinIslandScene::Instance();
        if (const auto boss = scene ? scene->m_ActiveBossSpotByIDDic.ValueOr(spotID) : nullptr)
            boss->SetState(EXPLORATION_SPOT_STATE::FINISH);
        CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_BOSS_GIVEUP_POPUP_RESULT"));
    }
    Close();
}

// The pre-battle team window's panel

void CUIRuinIslandDungeonTeamInfo::SetData() {
    // One weather value gives both lines: its own name, and the element recommended against it.
    // The inner GetML turns a name's key into text before the outer one sets it into the sentence.
    const auto weather = IslandOfPopups().m_CurWeatherType;
    if (m_WeaherText)
        m_WeaherText->SetText(GetML("SYS_EXPLORATION_DUNGEON_TEAM_WEATHER",
                                    GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[weather])));
    const CHARACTER_ELEMENT_TYPE element = CUtils::ExplorationWeatherTypeToCounterElement(weather);
    if (m_RecommendTeamElementText)
        m_RecommendTeamElementText->SetText(
            GetML("SYS_EXPLORATION_RECOMMEND_ELEMENT", GetML(CSystemString::CHARACTER_ELEMENT_NAMES[element])));
}
