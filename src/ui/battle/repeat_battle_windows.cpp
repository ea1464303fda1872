/*
 * Runs the small windows around a repeat run: a countdown that answers its caller when it ends, a
 * banner with the run's progress, and a list of the rewards so far. They share the run's state
 * through the static fields of CRepeatBattleManager, where the banner raises the end request that
 * the countdown polls. The banner opens the reward list and gives it its own end handler, so
 * ending from either window takes the same path. The kind of dungeon, tower, continuing or
 * ordinary, selects the wording throughout.
 */
#include "ui/battle/repeat_battle_windows.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/dungeon_modes.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/repeat_auto_continue.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/repeat_battle_settings.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"

// The small windows of a repeat run: the count before each battle, the banner over it and the list of its rewards.

namespace {

// The row is looked up afresh on each call, so it follows the player's current dungeon ID. It can
// be empty, which is why the two tests below check it before reading the mode and answer false
// without one.
Row<CDungeonTemplet> CurrentDungeon() { return StageTables::Instance().GetDungeonTemplet(CPlayer::CurrentDungeonID); }

bool IsTowerRun(Row<CDungeonTemplet> dungeon) { return dungeon && CExtension::IsTowerModes(dungeon->DungeonMode); }

bool IsContinuingRun(Row<CDungeonTemplet> dungeon) {
    return dungeon && CExtension::IsStoryAutoContinueModes(dungeon->DungeonMode);
}

}  // namespace

// --- The count

Shared<WindowResult<bool>> CUIRepeatBattleCount::Open() {
    // The result is made before the window opens, because the count started by OnOpen finishes by
    // writing to it.
    const auto result = NewResult();
    OpenUI(false, true);
    return result;
}

void CUIRepeatBattleCount::OnOpen() {
    m_InfoText->SetText(GetML(IsTowerRun(CurrentDungeon()) ? "SYS_CONTINUOUSCOMBAT_NEXT" : "SYS_REPEATCOMBAT_NEXT"));
    Run(CoCount());
}

Routine CUIRepeatBattleCount::CoCount() {
    // Each number stays for one second, so a COUNT_NUM of 3 would show 3, 2, 1 and finish after
    // three seconds.
    for (int count = COUNT_NUM; count >= 1; --count) {
        // The end request is looked at once per number, so it can take up to a second to be
        // noticed. It only cuts the count short: the code after the loop still runs, and the
        // waiting caller gets its answer.
        if (CRepeatBattleManager::IsRepeatBattleEndCall) break;
        m_CountText->SetText(std::to_string(count));
        co_await WaitSeconds(1);
    }
    RepeatBattleStart();
}

void CUIRepeatBattleCount::RepeatBattleStart() {
    m_Result->Value = true;
    Close();
}

// --- The banner

void CUIRepeatBattleInfo::OnOpen() {
    SetBlock(false);
    RefreshRepeatBattleInfo();
    const Handle<Node> parent = m_RepeatCountInfoText->GetNode()->Parent();
    const Handle<RectTransform> rect = parent ? RectTransform::Of(parent) : nullptr;
    if (!rect) return;
    // The window can be opened again after its text panel has been moved. The first opening
    // records the panel's position and later ones put it back, so offsets do not add up.
    if (!m_HasOriginPos) {
        originPos = rect->AnchoredPosition();
        m_HasOriginPos = true;
    } else {
        rect->SetAnchoredPosition(originPos);
    }
}

void CUIRepeatBattleInfo::RefreshRepeatBattleInfo() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeon();
    if (IsTowerRun(dungeon)) return SetRepeatTowerText(dungeon);
    m_RepeatCountInfoText->SetText(CRepeatBattleManager::GetProgressText());
}

void CUIRepeatBattleInfo::SetRepeatTowerText(Row<CDungeonTemplet>) {
    using RM = CRepeatBattleManager;
    // Both ends are counted from the starting floor. With a start of 11, a maximum of 10 and 3
    // battles counted, the text gets 14 and 20; the -1 is there because the starting floor is
    // itself one of the ten.
    const std::string floors =
        GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO", RM::RepeatTowerStartCount + RM::CurrentRepeatCount,
              RM::RepeatTowerStartCount + RM::RepeatMaxCount - 1);
    m_RepeatCountInfoText->SetText(GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_FLOOR_VARIABLE", floors));
}

void CUIRepeatBattleInfo::SetBlock(bool block) { CExtension::SetActive(m_BlockObject, block); }

void CUIRepeatBattleInfo::OnClickRepeatEndBtn() {
    // The flag goes up first, so whatever the following calls trigger already sees the run as
    // ending. The option panel may not exist at this point, hence the test.
    CRepeatBattleManager::IsRepeatBattleEndCall = true;
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetRepeatBattleEnd();
    CUIManager::Instance().SimpleMessage(CRepeatBattleManager::GetRunNameText() + GetML("SYS_REPEATCOMBAT_TOOLTIP_END"),
                                         {}, 2, SIMPLE_MESSAGE_POS::TOP);
    CRepeatBattleManager::SetSleepModeEnd();
    Close();
}

void CUIRepeatBattleInfo::OnClickShowRewardBtn() {
    // A run that has earned nothing yet may have no list, so an empty one is created and kept in
    // the manager. The popup receives that same shared list, not a copy.
    if (!CRepeatBattleManager::RepeatRewardInfosList)
        CRepeatBattleManager::RepeatRewardInfosList = MakeShared<RewardInfoList>();
    CUIManager::Instance().GetUI<CUIRepeatBattleRewardPopup>()->Open(false, CRepeatBattleManager::RepeatRewardInfosList,
                                                                     Guard([this] { OnClickRepeatEndBtn(); }), "");
}

void CUIRepeatBattleInfo::OnClickRepeatBattleOption() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const Row<CDungeonTemplet> dungeon = scene ? scene->DungeonTemplet : Row<CDungeonTemplet>();
    const int id = dungeon ? dungeon->ID : 0;
    // Modes that continue by themselves have their own settings popup; other modes, and a missing
    // dungeon, get the repeat settings.
    if (IsContinuingRun(dungeon))
        CUIManager::Instance().GetUI<CUIAutoContinueBattleSettingPopup>()->Open(id, false);
    else
        CUIManager::Instance().GetUI<CUIRepeatBattleSettingPopup>()->Open(REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE, id);
}

void CUIRepeatBattleInfo::OnClickEnterEnergySaving() {
    // The time stamp is moved a day into the past before sleep mode is switched on, so idle time
    // measured from it comes out at 24 hours or more, beyond a shorter wait.
    CRepeatBattleManager::RepeatSleepModeTime = CPlayer::ServerTime_RealTime() - TimeSpan::FromDays(1);
    CRepeatBattleManager::SetSleepMode(true);
}

void CUIRepeatBattleInfo::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseUI();
}

// --- The reward list

Shared<WindowResult<bool>> CUIRepeatBattleRewardPopup::Open(bool isResult, Shared<RewardInfoList> lines,
                                                            std::function<void()> endAction, std::string reason) {
    const auto result = NewResult();
    // These fields must be filled before OpenUI, since OnOpen builds the texts and the list from
    // them.
    m_bIsResult = isResult;
    m_RewardInfoList = std::move(lines);
    m_RepeatBattleEndAction = std::move(endAction);
    m_InfoString = std::move(reason);
    OpenUI();
    return result;
}

void CUIRepeatBattleRewardPopup::OnOpen() {
    // Both flags survive from the previous use of the window. Left set, m_IsClosing would make the
    // next Close return at once.
    m_bOnClickClose = false;
    m_IsClosing = false;
    PlayOpenTween(UI_SOUND_TYPE::POPUP_OPEN);
    SetTexts();
    if (m_RewardInfoList) m_ScrollView->SetData(m_RewardInfoList, false, true);
    // A null list and an empty one look the same to the player: the notice replaces the scroll
    // view.
    const bool none = !m_RewardInfoList || m_RewardInfoList->empty();
    CExtension::SetActive(m_NoRewardObject, none);
    m_ScrollView->GetNode()->SetActive(!none);
}

void CUIRepeatBattleRewardPopup::SetTexts() {
    const Row<CDungeonTemplet> dungeon = CurrentDungeon();
    const bool tower = IsTowerRun(dungeon);
    // Tower takes precedence, so a mode that passes both tests is treated as a tower and the two
    // flags are never true together.
    const bool continuing = !tower && IsContinuingRun(dungeon);
    CExtension::SetActive(m_RepectBallteButtonObject, !m_bIsResult);
    const std::string end = GetML("SYS_REPEATCOMBAT_TOOLTIP_END");
    if (m_bIsResult) {
        if (continuing) {
            m_TitleText->SetText(GetML("SYS_CONTINUOUS_COMBAT_REWARD"));
            // The reason passed to Open is shown only for a continuing run's result; when it is
            // empty, a general ending line stands in.
            m_InfoText->SetText(m_InfoString.empty() ? GetML("SYS_CONTINUOUS_COMBAT") + end : m_InfoString);
        } else {
            const char* name = tower ? "SYS_CONTINUOUS_COMBAT" : "SYS_REPEAT_COMBAT";
            m_TitleText->SetText(GetML(tower ? "SYS_CONTINUOUS_COMBAT_REWARD" : "SYS_REPEAT_COMBAT_REWARD"));
            m_InfoText->SetText(GetML("SYS_REPEATCOMBAT_RESULT_COUNT", CRepeatBattleManager::CurrentRepeatCount) +
                                "\n" + GetML(name) + end);
        }
        return;
    }
    const bool longRun = tower || continuing;
    m_RepeatEndBtnText->SetText(GetML(longRun ? "SYS_CONTINUOUS_COMBAT_END" : "SYS_REPEAT_COMBAT_END"));
    m_TitleText->SetText(GetML(longRun ? "SYS_CONTINUOUS_COMBAT_RESULT" : "SYS_REPEAT_COMBAT_RESULT"));
    if (!tower) {
        m_InfoText->SetText(CRepeatBattleManager::GetProgressText());
        return;
    }
    // The list names the floors as a bare range; the banner above the battle calls them floors.
    using RM = CRepeatBattleManager;
    m_InfoText->SetText(GetML("SYS_CONTINUOUS_COMBAT") + GetML("SYS_REPEATCOMBAT_TOOLTIP_INFO",
                                                               RM::RepeatTowerStartCount + RM::CurrentRepeatCount,
                                                               RM::RepeatTowerStartCount + RM::RepeatMaxCount - 1));
}

void CUIRepeatBattleRewardPopup::OnClickRepeatBattleEnd() {
    m_bOnClickClose = true;
    // The action is copied to a local first because Close clears the field; a handler that led
    // back to Close would otherwise destroy the function while it runs.
    if (const auto action = m_RepeatBattleEndAction) action();
    Close();
}

void CUIRepeatBattleRewardPopup::Close() {
    // Closing waits for a tween, so a second click could arrive meanwhile. The flag stops the
    // cells and the answer from being handled twice.
    if (m_IsClosing) return;
    m_IsClosing = true;
    m_ScrollView->ReturnCells();
    m_ScrollView->Clear();
    // Sleep mode ends with a final result or the end button. Merely closing the list in the middle
    // of a run leaves it as it is, which is why the button sets its flag before calling Close.
    if (m_bIsResult || m_bOnClickClose) CRepeatBattleManager::SetSleepModeEnd();
    m_RepeatBattleEndAction = nullptr;
    // The callback runs later, so it carries its own copies of the flag and the result and does
    // not depend on fields that another Open may have replaced. Only a final result answers true.
    const bool result = m_bIsResult;
    CloseAfterTween(UI_SOUND_TYPE::NONE, [answer = m_Result, result] {
        if (result) answer->Done(true);
    });
}

void CUIRepeatBattleRewardPopup::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Finishes the result without giving a value, so a caller waiting on a list opened during the
    // run is released as well.
    m_Result->Done();
}

// Drops the shared list and the stored action, so neither is kept alive by a window that is no
// longer used.
void CUIRepeatBattleRewardPopup::Release() {
    m_RewardInfoList = nullptr;
    m_RepeatBattleEndAction = nullptr;
    m_ScrollView->ReturnCells();
}
