/*
 * Drives the row of battle controls from the options kept in COption, and refuses input at moments
 * when a control must not act. Initialize settles for the battle at hand what is shown, locked or
 * forced off; the click handlers then change one option each and bring the widgets into line. Most
 * handlers first check for an open scenario dialog. The pause button and the app going to the
 * background share one path, OnBtnPause, so the same refusals hold for both. The scene is looked
 * up anew in each call and may be null.
 */
#include "ui/battle/hud_option_panel.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "scenes/loading_scene.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_pause.h"
#include "ui/battle/hud_status_board.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_settings.h"
#include "ui/battle/repeat_power_saving.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"

using HudAccess::Scene;

namespace {

// Practice mode is tested before the dungeon record, so a practice scene counts even when it has
// no DungeonTemplet. Without a scene the answer is false, and Initialize then goes by the content
// locks alone.
bool IsSkillPracticeOrTutorialArea() {
    const auto* scene = Scene();
    if (!scene) return false;
    if (scene->IsSkillPracticeMode) return true;
    return scene->DungeonTemplet && CDungeonDataManager::IsBattleTutorialArea(scene->DungeonTemplet->AreaID);
}

void ShortOptionMessage(const char* key) { CUIManager::Instance().SimpleMessage(GetML(key), 2); }

// Both conditions must hold: the battle state is the current one and its sub-state is COMMAND. A
// missing scene or state counts as no.
bool InCommand() {
    const auto* scene = Scene();
    const auto* state = scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
    return state && state->CurSubState == CStateBattle::SUB_STATE::COMMAND;
}

bool IsFirstTutorialDungeon() {
    const auto* scene = Scene();
    return scene && scene->DungeonTemplet && scene->DungeonTemplet->ID == 1;
}

void OpenStatusBoard() {
    const auto* scene = Scene();
    if (scene && scene->Hud && scene->Hud->m_HudStatusBoard) scene->Hud->m_HudStatusBoard->Open();
}

}  // namespace

void CHudOptionPanel::OnCreated() {
    CanvasBehaviour::OnCreated();
    s_Instance = GetComponent<CHudOptionPanel>();
}

void CHudOptionPanel::OnDestroy() {
    // Only the registered panel clears the handle. If another panel has registered itself in
    // OnCreated before this one is destroyed, Instance() must go on returning that newer one.
    if (s_Instance.Get() == this) s_Instance = nullptr;
    CanvasBehaviour::OnDestroy();
}

bool CHudOptionPanel::IsOpenScenarioDialog() { return CUIManager::Instance().IsOpen("CUIScenarioDialog"); }

// The lock has two causes, the same two that Initialize tells apart. A practice or tutorial area
// closes automatic play whatever the player has unlocked, so naming an unlock condition there
// would mislead; elsewhere the content lock explains itself.
void CHudOptionPanel::OnClickLockAuto() {
    if (IsOpenScenarioDialog()) return;
    if (IsSkillPracticeOrTutorialArea())
        ShortOptionMessage("SYS_CONTENTS_CLOSE_TOOLTIP");
    else
        CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_AUTO);
}

void CHudOptionPanel::OnClickLockSpeed() { CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_SPEED); }

void CHudOptionPanel::SetIsTouchAble(bool value) {
    // The flag is kept beside the widgets so that IsTouchAble answers for the panel as a whole,
    // while Initialize also sets single controls on their own.
    m_bIsTouchAble = value;
    m_BattleSetupButton->SetInteractable(value);
    m_TglAuto->SetInteractable(value);
    m_SpeedButton->SetInteractable(value);
    m_PauseButton->SetInteractable(value);
    m_SkillSkip->SetInteractable(value);
}

void CHudOptionPanel::SetIsShow(bool value) {
    m_ShowUI = value;
    const auto* scene = Scene();
    const bool story = scene && scene->GetCurrentState() == BATTLE_STATE::SCENARIO;
    // The option group can outlive the rest of the panel. With BattleOptionShow on and value
    // false, a scene in BATTLE gives this group alpha 1 and the normal group 0; the same call in
    // SCENARIO gives 0 for both. With value true both are at 1 in either state.
    m_BattleOptionShowGroup->SetAlpha(COption::BattleOptionShow() && !story ? 1.f : value ? 1.f : 0.f);
    m_NormalGroup->SetAlpha(value ? 1 : 0);
}

// The rules run from the general to the special, and a later one overrides an earlier: content
// locks, then a repeat run, then a real-time match. The skill toggle comes last because it depends
// on the visibility that the others left. Toggles are set without notification, so setting up the
// panel does not count as a click by the player.
void CHudOptionPanel::Initialize() {
    const auto* scene = Scene();
    const bool practice = scene && scene->IsSkillPracticeMode;

    m_BattleSetupButton->GetNode()->SetActive(!practice);
    if (!practice) {
        m_BattleSetupButton->SetInteractable(true);
        m_lockBattleSetup->SetActive(false);
    }

    if (IsSkillPracticeOrTutorialArea()) {
        // The backup has to be taken before the option is switched off a few lines down;
        // afterwards it could hold nothing but false.
        BattleAutoBackup = COption::AutoMode();
        m_TglAuto->SetInteractable(false);
        m_lockAuto->SetActive(true);
        m_TglAuto->SetIsOnWithoutNotify(false);
        COption::SetAutoMode(false);
        // The toggle was set silently, so OnToggleAuto does not do this part; without the call the
        // automatic target would outlast the option.
        CAIManager::Instance()->TurnOffAutoTarget();
    } else {
        const bool open = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO);
        m_TglAuto->SetInteractable(open);
        m_lockAuto->SetActive(!open);
        // The option is stored apart from the unlock and may still be on. It is forced off before
        // the toggle copies it on the next line.
        if (!open) COption::SetAutoMode(false);
        m_TglAuto->SetIsOnWithoutNotify(COption::AutoMode());
    }

    const bool speed = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_SPEED);
    m_SpeedButton->SetInteractable(speed);
    m_lockSpeed2X->SetActive(!speed);
    // A speed kept from earlier must not apply while the control is locked. The reset precedes the
    // image update, which reads the option again.
    if (!speed) COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC);
    SetSpeedBtnImage(int(COption::GameSpeedType()));

    m_PauseButton->SetInteractable(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_MENU));
    GetNode()->SetActive(true);
    // Taken once here and then kept, so clearing the tutorial step during the battle does not by
    // itself change how the speed and pause buttons behave.
    IsTutorialDungeonMode = !CTutorialManager::Instance().IsClearStep(CTutorialManager::TUTORIAL_STEP_DUNGEON_START);

    // A repeat run plays itself and keeps its own setting of the skill animations.
    const bool repeat = CRepeatBattleManager::IsRepeatBattle;
    // This follows the lock branch on purpose: a repeat run has automatic play on even if that
    // branch has just switched it off.
    if (repeat) {
        COption::SetAutoMode(true);
        m_TglAuto->SetIsOnWithoutNotify(true);
    }
    // Both toggles are set in either case, not merely hidden for a repeat run, so that
    // initializing again for an ordinary battle brings them back.
    m_TglAuto->GetNode()->SetActive(!repeat);
    m_SkillSkip->GetNode()->SetActive(!repeat);

    // A real-time match has the last word over the repeat run: automatic play goes off again and
    // its toggle is hidden along with the setup, speed and skill controls.
    if (scene && scene->IsPvpRealtime()) {
        COption::SetAutoMode(false);
        m_TglAuto->SetIsOnWithoutNotify(false);
        m_BattleSetupButton->GetNode()->SetActive(false);
        m_TglAuto->GetNode()->SetActive(false);
        m_SpeedButton->GetNode()->SetActive(false);
        m_SkillSkip->GetNode()->SetActive(false);
        SetSpeedBtnImage(int(COption::GameSpeedType()));
    }

    // The lock mark is cleared first, so a toggle hidden by a repeat run or a real-time match
    // leaves no mark behind. Only a toggle still visible is either refreshed or replaced by its
    // mark.
    m_SkillSkipLock->SetActive(false);
    if (m_SkillSkip->GetNode()->IsActive()) {
        if (CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO)) {
            UpdateSkillSkip();
        } else {
            m_SkillSkipLock->SetActive(true);
            m_SkillSkip->GetNode()->SetActive(false);
        }
    }
}

// A value outside 0 to 2 leaves both images as they were. At GST_BASIC neither comparison holds,
// so both images are hidden.
void CHudOptionPanel::SetSpeedBtnImage(int speed) {
    if (speed < 0 || speed > 2) return;
    m_Speed2XImage->GetNode()->SetActive(speed == int(COption::GAME_SPEED_TYPE::GST_2X));
    m_Speed4XImage->GetNode()->SetActive(speed == int(COption::GAME_SPEED_TYPE::GST_4X));
}

void CHudOptionPanel::OnBtnSpeed2X() {
    const auto* scene = Scene();
    if ((scene && scene->IsPvpRealtime()) || IsOpenScenarioDialog()) return;
    const COption::GAME_SPEED_TYPE now = COption::GameSpeedType();
    COption::GAME_SPEED_TYPE next;
    // The tutorial dungeon has two steps, the others three. From GST_2X, for instance, both go to
    // GST_4X, but from GST_BASIC the tutorial jumps straight to GST_4X where the others stop at
    // GST_2X. From GST_4X both return to GST_BASIC.
    if (IsTutorialDungeonMode)
        next = now == COption::GAME_SPEED_TYPE::GST_4X ? COption::GAME_SPEED_TYPE::GST_BASIC
                                                       : COption::GAME_SPEED_TYPE::GST_4X;
    else
        next = now == COption::GAME_SPEED_TYPE::GST_BASIC ? COption::GAME_SPEED_TYPE::GST_2X
               : now == COption::GAME_SPEED_TYPE::GST_2X  ? COption::GAME_SPEED_TYPE::GST_4X
                                                          : COption::GAME_SPEED_TYPE::GST_BASIC;
    // The option is stored before the time scale is refreshed, because neither of the two calls
    // that follow is handed the new speed.
    COption::SetGameSpeedType(next);
    auto timeScale = CTimeScaleManager::Instance();
    timeScale->ResetCustomBasicTimeScale();
    timeScale->SetBasicTimeScale();
    SetSpeedBtnImage(int(next));
}

void CHudOptionPanel::OnToggleAuto(bool on) {
    COption::SetAutoMode(on);
    // Switching on needs only the option. Switching off must also drop the scene's AutoModeCheck
    // and the automatic target, or parts of the automatic play would stay behind.
    if (on) return;
    if (auto* scene = Scene()) scene->AutoModeCheck = false;
    CAIManager::Instance()->TurnOffAutoTarget();
}

void CHudOptionPanel::SkilSkip(bool on) {
    const auto* scene = Scene();
    if (IsOpenScenarioDialog() || !scene || scene->GetCurrentState() != BATTLE_STATE::BATTLE) {
        // The toggle has already flipped on screen when this handler runs. A refused change is
        // undone from the stored option, silently, so that the correction does not call this
        // handler again.
        m_SkillSkip->SetIsOnWithoutNotify(COption::SkipSkillType() == COption::SKILL_SKIP_TYPE::ON);
        return;
    }
    COption::SetSkipSkillType(on ? COption::SKILL_SKIP_TYPE::ON : COption::SKILL_SKIP_TYPE::OFF);
    COption::SaveAll();
    CUIManager::Instance().SimpleCommonMessage(GetML(on ? "SYS_SKILL_SKIP_ON_DESC_1" : "SYS_SKILL_SKIP_ON_DESC_2"));
}

void CHudOptionPanel::UpdateSkillSkip() {
    const bool on = COption::SkipSkillType() == COption::SKILL_SKIP_TYPE::ON;
    m_SkillSkip->SetIsOnWithoutNotify(on);
    // The previous call is silent, so the toggle's own change method is called by hand with the
    // same value.
    m_SkillSkip->CUIToggleValueChanged(on);
}

// Undoes the hiding that Initialize did for a repeat run. The skill toggle is refreshed as well,
// since Initialize skips that for a hidden toggle.
void CHudOptionPanel::SetRepeatBattleEnd() {
    m_TglAuto->GetNode()->SetActive(true);
    m_SkillSkip->GetNode()->SetActive(true);
    UpdateSkillSkip();
}

// Asking has a side effect, the message. OnBtnPause therefore puts this test last in its chain:
// behind a loading screen or a dialog the chain ends earlier and no message appears.
bool CHudOptionPanel::CheckTutorialDungeon() const {
    if (!IsTutorialDungeonMode) return false;
    ShortOptionMessage("SYS_CONTENTS_CLOSE_TOOLTIP");
    return true;
}

void CHudOptionPanel::OnBtnPause() {
    // Behind the loading screen the pause would stop the clock that the screen's own leaving waits for, and the player
    // would be left before a loading screen for good: the back key and the background wait until the battle shows.
    if (CLoadingScene::Instance() || IsOpenScenarioDialog() || CheckTutorialDungeon()) return;
    // A lesson under way lets the battle be paused only at its battle-start step.
    if (const CTutorialManager& tutorial = CTutorialManager::Instance();
        tutorial.IsTutorial && !tutorial.IsDungeonStartActionTrigger())
        return;
    const auto* scene = Scene();
    // A guild raid can be paused only while CStateBattle is the current state.
    if (scene && scene->IsGuildRaid() && !scene->GetCurrentState<CStateBattle>()) return;
    // Once the battle is at its result there is nothing left to pause or give up: a give-up would report its end twice.
    if (scene && scene->IsAtResult()) return;
    // The clock is not stopped here but by the window itself as it opens; if no window is found,
    // the battle simply runs on.
    if (const auto pause = CUIManager::Instance().GetUI<CUIPause>()) pause->OpenUI();
}

void CHudOptionPanel::OnBtnBattleSetup() {
    if (IsOpenScenarioDialog()) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIRepeatBattleSettingPopup>())
        popup->Open(REPEATBATTLE_TAB_TYPE::AUTO_BATTLE, 0);
}

void CHudOptionPanel::OnBtnStatusBoard() {
    if (IsOpenScenarioDialog() || IsFirstTutorialDungeon()) return;
    // The board opens only while the battle waits for a command and automatic play is off; at
    // other times the click is ignored without a message.
    if (InCommand() && !COption::AutoMode()) OpenStatusBoard();
}

void CHudOptionPanel::OnClickLockSkilSkip() {
    if (!IsOpenScenarioDialog()) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::BATTLE_ULTIMATE_SKIP);
}

// Only the way into the background acts; coming back leaves the window for the player to close.
// Going through OnBtnPause keeps its refusals, so a loading screen or a finished battle is not
// paused this way either.
void CHudOptionPanel::OnAppPause(bool paused) {
    CanvasBehaviour::OnAppPause(paused);
    if (!paused) return;
    // The player coming back finds the pause, not the dark screen over it.
    if (CUIManager& ui = CUIManager::Instance(); ui.IsOpen<CUIPowerSavingMode>())
        ui.GetUI<CUIPowerSavingMode>()->Close();
    OnBtnPause();
}
