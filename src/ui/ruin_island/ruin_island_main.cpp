/*
 * Fills the ruin island screen from the island's data and the exploration tables, and turns
 * notifications into refreshes or timed effects. Opening attaches the window to the UI events and
 * draws everything once; after that HandleEvent is the way in, and most routines it starts have a
 * handle, so a repeated event replaces the running one. The boss marks share the scene's set of
 * announced bosses and raise their warning as a notification, which the window plays while the
 * mark waits for the same length of time. Requests go through the island data's own routines, and
 * the screen re-reads that data afterwards.
 */
#include "ui/ruin_island/ruin_island_main.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/animation/animator.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/shop/model/product_data.h"
#include "foundation/shop_checks.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "scenes/lobby_scene.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/tween.h"
#include "ui/display/icons.h"
#include "ui/display/number_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/ruin_island/ruin_island_common.h"
#include "ui/ruin_island/ruin_island_entry_popups.h"
#include "ui/ruin_island/ruin_island_explorer_popup.h"
#include "ui/ruin_island/ruin_island_grade_popups.h"
#include "ui/ruin_island/ruin_island_order_popup.h"
#include "ui/ruin_island/ruin_island_rewards.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"

namespace {

// The pointer is dereferenced without a test, so the island's data has to exist before anything on
// this screen runs.
CRuinIslandData& MainIsland() { return *CDataManager::m_RuinIsland(); }

// Looked up afresh on each call, since the current grade can change while the screen is open. The
// row is empty when the table lacks the grade, so callers test it first.
Row<CExplorationTemplet> CurrentGrade() {
    return ExplorationTables::Instance().m_dicExplorationTemplet.Find(MainIsland().m_CurGrade);
}

std::string WeatherName(CEnums::EXPLORATION_WEATHER_TYPE weather) {
    return GetML(CSystemString::EXPLORATION_WEATHER_TYPENAMES[weather]);
}

// Takes an unset handle quietly, which lets callers pass parts that are optional in the
// reflection.
void ShowMainPart(Handle<Node> part, bool shown) {
    if (part) part->SetActive(shown);
}

// Null stands for a weather without a sound of its own; CoWeatherEffect then shows the effect
// silently.
const char* WeatherSound(CEnums::EXPLORATION_WEATHER_TYPE weather) {
    using enum CEnums::EXPLORATION_WEATHER_TYPE;
    switch (weather) {
        case WT_EARTHQUAKE: return "UI_RUINISLAND_WHEATHER_EARTHQUAKE";
        case WT_TORNADO: return "UI_RUINISLAND_WHEATHER_TORNADO";
        case WT_HEATWAVE: return "UI_RUINISLAND_WHEATHER_HOT";
        case WT_SUNNY: return "UI_RUINISLAND_WHEATHER_SUNNY";
        case WT_DARK: return "UI_RUINISLAND_WHEATHER_DARK";
        default: return nullptr;
    }
}

}  // namespace

// A main boss

void CUIRuinIslandMainBoss::SetData(int index) {
    // Kept even if the mark turns out invalid, because OnClick does its own range check on it.
    m_Index = index;
    const auto grade = CurrentGrade();
    const CRuinIslandData& island = MainIsland();
    // The order of the tests matters: the grade comes before its lists and the sizes before the
    // indexing. Both lists must reach the index. With three point steps and two dungeons, index 2
    // passes the first bound (2 < 3) but fails the second (2 < 2), so that mark is hidden. A
    // dungeon ID of 0 is an empty place. Negative indices are not tested, so callers pass only
    // positions from 0 up.
    const bool valid = grade && index < int(grade->ExplorationAchievementExpList.size()) &&
                       index < int(grade->BossDungeonIDList.size()) && grade->BossDungeonIDList[size_t(index)] != 0 &&
                       island.GetRuinIslandBattleData(grade->BossDungeonIDList[size_t(index)]);
    GetNode()->SetActive(valid);
    if (!valid) return;
    ShowMainPart(m_OnImg, island.IsActiveMainBoss(index));
    ShowMainPart(m_OffImg, !island.IsActiveMainBoss(index));
    ShowMainPart(m_ClearImg, island.IsClearMainBoss(index));
    // Runs on every refresh. If one comes during the warning wait, the boss is already in the
    // scene's set, so the new routine skips the warning and shows the effect at once.
    CExtension::StopAndStartCoroutine(this, m_CoOpenEffect, CoOpenEffect(index));
}

Routine CUIRuinIslandMainBoss::CoOpenEffect(int index) {
    // Read before the wait and used again after it, so the effect at the end follows the state at
    // the start.
    const bool battleable = MainIsland().IsBattleableMainBoss(index);
    const auto grade = CurrentGrade();
    const int id = grade && index < int(grade->BossDungeonIDList.size()) ? grade->BossDungeonIDList[size_t(index)] : 0;
    if (id < 1) co_return;
    const auto scene = CRuinIslandScene::Instance();
    if (battleable && scene && !scene->m_ActiveMainBossSet.contains(id)) {
        // Recorded before the notification and the wait; recorded later, a refresh in between
        // would announce the same boss a second time.
        scene->m_ActiveMainBossSet.insert(id);
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(id);
        EventArgs args;
        // Without a dungeon row the arguments stay empty; the window then plays the warning but
        // shows no name.
        if (dungeon) args.emplace_back(GetML(dungeon->NameIDSymbol));
        CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_WEANING_PRODUCTION, std::move(args));
        co_await WaitSeconds(scene->m_WarningEffectWaitForSecond);
    }
    // A boss that cannot be fought gets here without waiting and has its effect switched off.
    ShowMainPart(m_OpenEffect, battleable);
}

void CUIRuinIslandMainBoss::OnClick() {
    const auto grade = CurrentGrade();
    // Covers a click before SetData, when the index is still -1, and a grade that has since
    // changed to one with fewer bosses.
    if (!grade || m_Index < 0 || m_Index >= int(grade->BossDungeonIDList.size())) return;
    const auto battle = MainIsland().GetRuinIslandBattleData(grade->BossDungeonIDList[size_t(m_Index)]);
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandMainBossBattlePopup>()) popup->Open(battle);
}

// The window

TextHash CUIRuinIsland::GetWindowNameID() { return m_windowNameID; }

void CUIRuinIsland::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_TITLE, TT_ALL_MENU, TT_TEXT_BTN, TT_STAMINA};
}

std::string CUIRuinIsland::GetBgmGroupSound() {
    const auto lobby = CLobbyScene::Instance();
    const bool here = CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::LOBBY) && lobby &&
                      lobby->CurAdditiveScene() == ADDITIVE_SCENE_TYPE::RUIN_ISLAND;
    return here ? "RuinIsland" : std::string();
}

// Going to the adventure page puts the lobby's own scene back and is allowed without asking the
// base class, which decides on every other move.
bool CUIRuinIsland::OnBeforeMove(MENU_STATE state) {
    if (state != MENU_STATE::ADVENTURE_PAGE) return CUIWindow::OnBeforeMove(state);
    if (const auto lobby = CLobbyScene::Instance()) lobby->SetAdditiveSceneType(ADDITIVE_SCENE_TYPE::LOBBY);
    return true;
}

// Takes back one layer a press: first the sweep popup, then a camera that stands at a spot, and
// last the island itself. Only that last step returns true.
bool CUIRuinIsland::OnTopMenuBackStep() {
    if (m_SweepPopup && m_SweepPopup->IsOpen()) {
        m_SweepPopup->Close();
        return false;
    }
    const auto scene = CRuinIslandScene::Instance();
    // Without a scene there is no camera to bring back, so this counts as leaving the island.
    if (!scene || !scene->IsCameraRuinSpot()) {
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetAdditiveSceneType(ADDITIVE_SCENE_TYPE::LOBBY);
        return true;
    }
    scene->BackMainCamera();
    // Selecting a spot hid the button; it comes back only if no exploration is running.
    ShowMainPart(m_ExplorationBtn, !MainIsland().m_IsPlayExploration);
    return false;
}

void CUIRuinIsland::OnAwake() {
    m_windowNameID = Symbol::GetCustomHashCode("SYS_RUIN_ISLAND_EXPLORATION");
    m_HashStart = AnimatorHash("Start");
    // Measured once here so that playing an effect later needs no walk through its particles.
    // Weathers without an effect get no entry.
    for (const auto weather : m_WeatherEffectEnumList.sEnumList())
        if (const Handle<Node> effect = m_WeatherEffectEnumList.GetValue(weather))
            m_WeatherWaitForSecondDic[weather] = CUtilUI::GetTotalParticlesDuration(effect);
    // The first row of this type wins. Its ID is what the top menu's button hands to the buy
    // popup, and 0 means that the table has none.
    const auto order =
        ExplorationTables::Instance().m_dicExplorationOrderTemplet.First([](const CExplorationOrderTemplet& row) {
            return row.ExplorationOrderType == EXPLORATION_ORDER_TYPE::EOT_BUY_EXPLORATION_COUNT;
        });
    m_BuyExplorationCountOrderTempletID = order ? order->ID : 0;
}

void CUIRuinIsland::OnOpen() {
    // Attached before the refreshes below, because SetProgress starts the boss marks, and a mark
    // may at once raise a warning that this window has to receive.
    CUIManager::Instance().AttachEvent(this);
    ShowMainPart(m_ExplorationStartEffect, false);
    m_ToolTipOrder->Close();
    m_ToolTipWeather->Close();
    m_ToolTipGrade->Close();
    ShowMainPart(m_ExplorationBtn, !MainIsland().m_IsPlayExploration);
    // OnClose leaves the reward and sweep popups as they were, so they are closed on the way in.
    m_LevelReward->Close();
    m_SweepPopup->Close();
    // Comes before SetProgress, whose boss marks consult the scene's set of announced bosses.
    if (const auto scene = CRuinIslandScene::Instance()) scene->InitActiveMainBossData();
    RefreshWeather();
    UpdateTopProperty();
    SetProgress();
}

void CUIRuinIsland::OnClose() {
    // Undoes the attachment made in OnOpen; without it a closed window would go on answering
    // notifications.
    CUIManager::Instance().DetachEvent(this);
    m_ToolTipOrder->Close();
    m_ToolTipWeather->Close();
    m_ToolTipGrade->Close();
}

void CUIRuinIsland::RefreshProgress() {
    UpdateTopProperty();
    SetProgress();
}

// Redraws the weather from the island's data and plays its effect only on the very first visit.
// The package is refreshed along with it, which is why OnOpen does not call UpdatePackageUI
// itself.
void CUIRuinIsland::RefreshWeather() {
    const CRuinIslandData& island = MainIsland();
    const std::string& icon = m_WeatherIconEnumList.GetValue(island.m_CurWeatherType);
    // A weather without an icon name leaves the earlier sprite in place.
    if (!icon.empty())
        m_WeatherIconImg->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, icon));
    // Every effect goes off, since the one still lit may belong to the weather before.
    for (const auto weather : m_WeatherEffectEnumList.sEnumList())
        ShowMainPart(m_WeatherEffectEnumList.GetValue(weather), false);
    ShowMainPart(m_WarningEffectObj, false);

    const bool fixed =
        CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_WEATHER_FIX);
    std::string text = WeatherName(island.m_CurWeatherType) + " (" +
                       GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", island.m_CurGrade) + ")";
    if (fixed) text += " (" + GetML("SYS_EXPLORATION_WEATHER_FIX") + ")";
    m_WeatherText->SetText(text);
    ShowMainPart(m_WeatherLockObj, fixed);

    // Only the key's presence counts, not its value. Once it is stored, the effect plays only when
    // an order changes the weather.
    if (!Preferences().HasKey(CRuinIslandData::m_FirstWeatherEffectKey)) {
        CExtension::StopAndStartCoroutine(this, m_CoEffect, CoWeatherEffect());
        Preferences().SetString(CRuinIslandData::m_FirstWeatherEffectKey, "true");
    }
    UpdatePackageUI();
}

void CUIRuinIsland::UpdateTopProperty() {
    const auto top = CUIManager::Instance().m_UITopMenu;
    // The top menu may not be there yet; the count is then left until the next refresh.
    if (!top) return;
    const CRuinIslandData& island = MainIsland();
    top->UpdatePropertyTextAndBTN(
        CUITopMenu::PLAYER_PROPERTY_UI::PPU_TEXT_BTN,
        GetML("SYS_EXPLORATION_TRY_COUNT", island.m_RemainExplorationCount, island.m_MaxExplorationCount),
        Guard([this] {
            // The order ID is read at the click, not when the button is set up.
            if (const auto popup = CUIManager::Instance().GetUI<CUIExplorationBuyCountPopup>())
                popup->Open(m_BuyExplorationCountOrderTempletID);
        }));
    top->Refresh();
    top->InitHotTimeByDungeonMode({DUNGEON_MODE::DM_EXPLORATION_NORMAL, DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS,
                                   DUNGEON_MODE::DM_EXPLORATION_MAIN_BOSS},
                                  0);
}

// Points are held between 0 and the last step, so overshooting shows a full gauge. For steps {10,
// 30, 100} the middle values are 10 and 30 and the end is 100: 250 points count as 100, and 10
// points fill one part of three rather than a tenth. The steps must rise, and the last may not be
// negative, since std::clamp needs its upper bound at or above the lower.
float CUIRuinIsland::GaugeRatio(int points, const std::vector<int>& steps) {
    // Has to come first: back() and size() - 1 below need at least one step.
    if (steps.empty()) return 0;
    const std::span<const int> middle(steps.data(), steps.size() - 1);
    return CUtilUI::CalculateRatioByMidValues(std::clamp(points, 0, steps.back()), 0, middle, steps.back());
}

void CUIRuinIsland::SetProgress() {
    const CRuinIslandData& island = MainIsland();
    m_ExplorationGradeText->SetText(GetML("SYS_EXPLORATION_GRADE", island.m_CurGrade));
    const auto grade = CurrentGrade();
    // A grade missing from the table shows an empty gauge instead of keeping the old one.
    const float ratio = grade ? GaugeRatio(island.m_CurPoint, grade->ExplorationAchievementExpList) : 0;
    // The ratio runs from 0 to 1 and the text wants a percentage with two decimals: 0.5 becomes
    // "50.00".
    m_ExplorationGagueText->SetText(GetML("SYS_EXPLORATION_PERCENT_COMPLETE", Format("{0:F2}", ratio * 100)));
    // Set without notifying, as this only displays the value and is not a move by the player.
    m_GagueSlider->SetValueWithoutNotify(ratio);
    // Until a main boss of the grade falls, the gauge glows on an island with more than one grade.
    const bool glow = island.m_CurProgress < 1 && island.m_MaxGrade > 1;
    if (m_ExplorationFade) {
        m_ExplorationFade->GetNode()->SetActive(glow);
        if (glow) m_ExplorationFade->Play();
    }
    SettingBtns();
}

// Runs at the end of every progress refresh, so marks, reward images and the reward ID all follow
// the same grade.
void CUIRuinIsland::SettingBtns() {
    CExtension::StopAndStartCoroutine(this, m_CoMainBossSetting, CoMainBossSetting());
    const CRuinIslandData& island = MainIsland();
    ShowMainPart(m_RewardBtnOnImg, island.IsCompleteLastReward());
    ShowMainPart(m_RewardBtnOffImg, !island.IsCompleteLastReward());
    ShowMainPart(m_RewardClearImg, island.IsClearLastReward());
    const auto grade = CurrentGrade();
    // The button offers the last reward in the grade's list; 0 means that there is none, and the
    // click then does nothing.
    m_LevelRewardID = grade && !grade->CompleteRewardList.empty() ? grade->CompleteRewardList.back() : 0;
}

// Gives each mark its position in the list as the boss index. Unset entries are skipped without
// shifting the others, and marks beyond the grade's bosses hide themselves in SetData. The wait
// comes after the loop, so the marks are all filled in one go.
Routine CUIRuinIsland::CoMainBossSetting() {
    for (size_t index = 0; index < m_MainBossList.size(); ++index)
        if (m_MainBossList[index]) m_MainBossList[index]->SetData(int(index));
    co_await NextFrame();
}

void CUIRuinIsland::OnClickLevelReward() {
    if (m_LevelRewardID != 0) m_LevelReward->Open(m_LevelRewardID);
}

void CUIRuinIsland::UpdatePackageUI() {
    const auto product = RuinIslandSubscription();
    // At least one whole day must be left. With 36 hours (1.5 days) the remaining time is shown;
    // with 23 hours (about 0.96) the sale mark is back although some time remains.
    const bool subscribed = product && CUtils::GetSubScripbeRemainTime(product).TotalDays() >= 1;
    if (subscribed) m_RemainTime->SetText(CUtilUI::GetLastConnectTimeText(CUtils::GetSubScripbeRemainTime(product)));
    ShowMainPart(m_Package, true);
    ShowMainPart(m_Sale, !subscribed);
    m_RemainTime->GetNode()->SetActive(subscribed);
}

void CUIRuinIsland::OnClickBuyPackage() {
    const auto product = RuinIslandSubscription();
    if (!product || !product->IsValidProduct()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_DISABLE"));
        return;
    }
    // Nothing is refreshed here, because HandleEvent updates the package when
    // UI_SUBSCRIBE_POPUP_BUY arrives.
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandSubScribeBuyPopup>())
        popup->Open(CUIRuinIslandSubScribeBuyPopupDataBuilder()
                        .SetProductData(product)
                        .SetProductListData(RuinIslandSubscriptionList())
                        .Build());
}

void CUIRuinIsland::OnClickExplorationTeamSetting() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandExplorerPopup>()) popup->Open();
}

void CUIRuinIsland::OnClickOrder() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandExplorationOrderPopup>()) popup->Open();
}

void CUIRuinIsland::OnClickGift() { CUIManager::MoveWindow(MENU_STATE::CHARACTER_AWAKENING); }

void CUIRuinIsland::OnClickSweep() { m_SweepPopup->Open(); }

void CUIRuinIsland::OnClickWeatherInfo() {
    const CRuinIslandData& island = MainIsland();
    const auto grade = CurrentGrade();
    // The weather's record depends on the stage group of the grade as well; without a grade the
    // search uses group 0, and without a record no tooltip opens.
    const auto weather = ExplorationTables::Instance().GetExplorationWeatherTemplet(
        island.m_CurWeatherType, grade ? grade->ExplorationStageGroupID : 0);
    if (!weather) return;
    std::vector<std::optional<std::string>> lines{GetML("SYS_EXPLORATION_WEATHER_INFO_DESC")};
    for (const auto& key : weather->OptionID1DescList) lines.emplace_back(GetML(key));
    for (const auto& key : weather->OptionID2DescList) lines.emplace_back(GetML(key));
    // These lines come as finished text, while the option lists above hold keys that still need
    // GetML.
    for (const auto& line : island.GetExplorationCharEfcDescs(island.m_ExplorationCharUIDList))
        lines.emplace_back(line);
    const std::string title =
        GetML("SYS_EXPLORATION_WEATHER_INFO", WeatherName(island.m_CurWeatherType) + " (" +
                                                  GetML("SYS_EXPLORATION_TOOLTIP_GRADE_INFO", island.m_CurGrade) + ")");
    m_ToolTipWeather->Open(title, lines);
}

void CUIRuinIsland::OnClickChangeGrade() {
    // The grade can be changed only until a main boss of it falls, the same limit that SetProgress
    // uses for the glow.
    if (MainIsland().m_CurProgress < 1) return m_ToolTipGrade->Open();
    CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_GRADE_CHANGE_WARNNING"));
}

// Arguments are read by position and type, so a sender must pass just the type named here, such as
// a std::vector<int> of order IDs for RUIN_ISLAND_ACTIVE_ORDER.
void CUIRuinIsland::HandleEvent(IEventType type, const EventArgs& args) {
    CRuinIslandData& island = MainIsland();
    switch (type) {
        case IEventType::UI_SUBSCRIBE_POPUP_BUY: UpdatePackageUI(); break;
        case IEventType::RUIN_ISLAND_SPOT_SELECTED: ShowMainPart(m_ExplorationBtn, false); break;
        case IEventType::RUIN_ISLAND_ACTIVE_ORDER:
            CExtension::StopAndStartCoroutine(this, m_CoOrder, CoOrderActive(EventArg<std::vector<int>>(args, 0)));
            break;
        case IEventType::RUIN_ISLAND_EXPLORATION_START:
            CExtension::StopAndStartCoroutine(this, m_CoExplorationStart,
                                              CoExplorationStart(EventArg<std::vector<int64_t>>(args, 0)));
            break;
        // Retry asks for the box with the current grade and next with the one above: on grade 3
        // they send 3 and 4. They share a handle, so the later choice replaces the earlier.
        case IEventType::RUIN_ISLAND_GRADE_REWARD_RETRY:
            CExtension::StopAndStartCoroutine(this, m_CoRewardBox, island.CoRequestLastRewardBox(island.m_CurGrade));
            break;
        case IEventType::RUIN_ISLAND_GRADE_REWARD_NEXT:
            CExtension::StopAndStartCoroutine(this, m_CoRewardBox,
                                              island.CoRequestLastRewardBox(island.m_CurGrade + 1));
            break;
        case IEventType::RUIN_ISLAND_GRADE_REWARD_CHANGE:
            CExtension::StopAndStartCoroutine(this, m_CoChanageGrade,
                                              island.CoRequestChangeGrade(EventArg<int>(args, 0), true));
            break;
        case IEventType::RUIN_ISLAND_SPOT_COMPLEATE: UpdateTopProperty(); break;
        case IEventType::RUIN_ISLAND_SET_PROGRESS: RefreshProgress(); break;
        case IEventType::RUIN_ISLAND_ORDER_WEATHER_PRODUCTION:
            // Must come before the effect is started, because it switches all weather effects off.
            RefreshWeather();
            CExtension::StopAndStartCoroutine(this, m_CoEffect, CoWeatherEffect());
            break;
        case IEventType::RUIN_ISLAND_WEANING_PRODUCTION:
            CExtension::StopAndStartCoroutine(
                this, m_CoWarningEffect,
                CoWarningEffect(args.empty() ? std::string() : EventArg<std::string>(args, 0)));
            break;
        // Runs without a handle, so unlike the cases above a repeat does not stop the earlier run.
        case IEventType::RUIN_ISLAND_EXPLORER_LEVEL_REWARD_OK: Run(CoLevelRewardOk()); break;
        case IEventType::RUIN_ISLAND_SET_INFO:
            RefreshWeather();
            ShowMainPart(m_ExplorationBtn, !island.m_IsPlayExploration);
            break;
        default: break;
    }
}

Routine CUIRuinIsland::CoLevelRewardOk() {
    const auto scene = CRuinIslandScene::Instance();
    // An active spot makes the player confirm first; refusing ends the routine with nothing
    // changed.
    if (scene && scene->IsActiveSpot()) {
        const bool yes = co_await CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_EXPLORATION_COMPLETE_WARNING_NAME"),
                                                                 GetML("SYS_POPUP_EXPLORATION_COMPLETE_WARNING_DESC"))
                             ->ResultButton();
        if (!yes) co_return;
    }
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandExplorationCompletePopup>()) popup->Open();
}

// Takes the IDs by value, because the event's arguments may be gone by the time the request goes
// out after the wait.
Routine CUIRuinIsland::CoExplorationStart(std::vector<int64_t> characterUIDs) {
    // Windows stay locked through both the effect and the request, so every path added below has
    // to reach the unlocking.
    CUIManager::Instance().LockWindows(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_ADV_START");
    ShowMainPart(m_ExplorationStartEffect, true);
    // Without an animator there is no wait, and the effect goes off again at once.
    if (m_ExplorationStartAnimator) {
        m_ExplorationStartAnimator->SetTrigger(m_HashStart);
        // The length is that of the state the animator is in as the trigger is set.
        co_await WaitSeconds(m_ExplorationStartAnimator->CurrentState().Length);
    }
    ShowMainPart(m_ExplorationStartEffect, false);
    co_await MainIsland().CoRequestStart(std::move(characterUIDs));
    // Whatever the answer was: a refused start still gives the windows back and tells the island.
    CUIManager::Instance().LockWindows(false);
    // Comes after the request so that it reads the count as the answer left it.
    UpdateTopProperty();
    // Sent to the scene and not through CUIManager, where this same event would start the routine
    // again.
    if (const auto scene = CRuinIslandScene::Instance()) scene->Notify(IEventType::RUIN_ISLAND_EXPLORATION_START);
    ShowMainPart(m_ExplorationBtn, false);
}

Routine CUIRuinIsland::CoOrderActive(std::vector<int> orderIDs) {
    // Each tooltip is awaited before the next opens, so several orders are shown one after
    // another.
    for (const int id : orderIDs) co_await m_ToolTipOrder->Open(id);
}

Routine CUIRuinIsland::CoWeatherEffect() {
    // Remembered across the wait, so the node switched off is the one switched on even if the
    // weather changes meanwhile.
    const auto weather = MainIsland().m_CurWeatherType;
    const Handle<Node> effect = m_WeatherEffectEnumList.GetValue(weather);
    if (!effect) co_return;
    if (const char* sound = WeatherSound(weather)) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, sound);
    effect->SetActive(true);
    // The one second applies when no duration was measured for this weather in OnAwake.
    co_await WaitSeconds(m_WeatherWaitForSecondDic.ValueOr(weather, 1.0f));
    // Tested again, since the node may have been destroyed during the wait.
    if (effect) effect->SetActive(false);
}

Routine CUIRuinIsland::CoWarningEffect(std::string name) {
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_RUINISLAND_BOSS_WARNING");
    ShowMainPart(m_WarningEffectObj, true);
    const auto scene = CRuinIslandScene::Instance();
    // The same time that the boss mark waits, so its open effect appears as the warning ends.
    co_await WaitSeconds(scene ? scene->m_WarningEffectWaitForSecond : 1);
    ShowMainPart(m_WarningEffectObj, false);
    if (!name.empty()) CUIManager::Instance().SimpleMessage(GetML("SYS_EXPLORATION_WARNING_NAME", name));
}
