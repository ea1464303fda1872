/*
 * Runs the hall that leads to the monad gate and to the singularity, two faces of one window
 * chosen by the player's m_eMonadGateMode. UpdateMode redraws the face in force, and each face
 * hides the buttons, sets the scene's effects and sends the camera to the lobby; ShowLobby brings
 * the buttons back on arrival. The buttons mostly move the camera and act when it arrives or when
 * the server has answered. Two coroutines play the gate openings before the window changes, and
 * m_MonadGateLobbyEffect marks the gate's own opening, during which the back step is refused.
 */
#include "ui/monad_gate/monad_gate_lobby.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/challenge_records.h"
#include "engine/io/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/contents/singularity.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "scenes/loading_scene.h"
#include "scenes/monad_gate_scene.h"
#include "ui/battle/hud.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/monad_gate/monad_gate_weekly.h"
#include "ui/singularity/singularity_mock_battle.h"

namespace {

using Mode = CMonadGateScene::Mode;

/// How far above its object a label floats, in canvas units.
constexpr float LabelLift = 50;
// CheckSingularityEffect stores the time in this form and reads it back through ParseDateTime, so
// the two must go on agreeing.
constexpr std::string_view DateFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";
constexpr std::string_view EffectTimeKey = "Singularity_Effect_Time_{0}";
constexpr std::string_view EffectSeasonKey = "Singularity_Effect_Season_{0}";

Handle<CMonadGateData> LobbyGate() { return CDataManager::MonadGateData(); }

void PlayUiSound(std::string_view name) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, std::string(name));
}

void PauseMusic(bool pause) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PauseBGM(pause, true, 1);
}

// Puts the player's id into the key: for id 42, EffectTimeKey becomes Singularity_Effect_Time_42.
// Accounts on one device thus keep separate entries.
std::string UserKey(std::string_view key) { return Format(key, std::to_string(CPlayer::UserUID())); }

// Completed and done are different states: a completed task still has its reward to claim, a done
// one does not. A null task is neither.
bool IsDone(const Shared<CMissionTaskData>& task) { return task && task->TaskStatus == MISSION_TASK_STATUS::MST_DONE; }
bool IsClaimable(const Shared<CMissionTaskData>& task) {
    return task && task->TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED;
}

}  // namespace

// Combines the week's tasks with the one task for completing them all. With five weekly tasks,
// three of them done, Done is 3, and it becomes 4 when the completion task is done as well. A
// category without mission data adds nothing.
MonadGateRules::WeeklySummary MonadGateRules::SummariseWeekly(MISSION_CATEGORY_TYPE weekly,
                                                              MISSION_CATEGORY_TYPE complete) {
    const CMissionManager& missions = CMissionManager::Instance();
    WeeklySummary summary;
    if (const Shared<CMissionData> week = missions.GetMissionData(weekly)) {
        // Added to and not assigned, so the count the summary starts with is kept.
        summary.Total += int(week->MissionTaskList.size());
        summary.Done = int(std::ranges::count_if(week->MissionTaskList, IsDone));
        summary.Claimable = std::ranges::any_of(week->MissionTaskList, IsClaimable);
    }
    const Shared<CMissionData> all = missions.GetMissionData(complete);
    // Only the first task of the completion mission is looked at.
    const Shared<CMissionTaskData> last = all && !all->MissionTaskList.empty() ? all->MissionTaskList.front() : nullptr;
    if (IsDone(last)) ++summary.Done;
    summary.Claimable = summary.Claimable || IsClaimable(last);
    return summary;
}

// Due when the season has changed, or when more than seasonDays whole days have passed: with 28
// days, a showing 28 days ago is not yet due and one 29 days ago is.
bool MonadGateRules::IsGateEffectDue(DateTime lastShown, int storedSeasonID, DateTime now, int seasonID,
                                     int seasonDays) {
    return (now - lastShown).Days() > seasonDays || storedSeasonID != seasonID;
}

// Opening

void CUIMonadGate::Open() {
    // A plain opening never plays the gate's opening, so a mark left from before is cleared.
    m_MonadGateLobbyEffect = false;
    if (!IsSingularity()) {
        const auto gate = LobbyGate();
        // In the gate's face a running route skips the hall and goes straight to the node map. The
        // report cache is prepared on this path too, since the code below is not reached.
        if (gate && gate->IsRouteActive()) {
            if (gate->IsInitCacheReportExp()) gate->InitCacheReportExp();
            return CUIManager::MoveWindow(MENU_STATE::MONADGATE_NODE);
        }
        // With no theme running, theme 1 is cached before the window opens and reads the gate's
        // data.
        if (gate && !gate->IsThemeActive()) gate->SetCacheTheme(1);
        if (gate && gate->IsInitCacheReportExp()) gate->InitCacheReportExp();
    }
    OpenUI();
}

void CUIMonadGate::OpenLobbyToNodeShowEffect() {
    // The route is the gate's: its opening plays in the gate's face, whichever face the hall showed last.
    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    // Must be set before UpdateMode or OpenUI, because UpdateMonadGate would otherwise see the
    // active route and jump to the node map without the opening.
    m_MonadGateLobbyEffect = true;
    if (IsOpen) return UpdateMode();
    OpenUI();
}

void CUIMonadGate::OnOpen() {
    // OnTopMenuBackStep sets this when the player leaves; still set on the next opening, it would
    // block the back step.
    m_bLeaving = false;
    UpdateMode();
}

void CUIMonadGate::OnClose() {
    m_CoNextSingularity.Stop();
    m_CoNextSingularity = nullptr;
    // Left during the gate's opening, the hall would hold its back step the next time it shows.
    EndLobbyToNodeEffect();
}

bool CUIMonadGate::IsSingularity() const {
    return CPlayer::Singularity().m_eMonadGateMode == MONAD_GATE_MODE::SINGULARITY;
}

TextHash CUIMonadGate::GetWindowNameID() {
    return Symbol::GetCustomHashCode(IsSingularity() ? "SYS_SINGULARITY_MAIN_TITLE"
                                                     : "SYS_MONAD_GATE_ADVENTURE_PAGE_NAME");
}

std::string CUIMonadGate::GetBgmGroupSound() { return MusicOf(IsSingularity()); }

// The two sets are built on first use and kept. They differ in the gate's two assets, which the
// singularity's bar does not show.
void CUIMonadGate::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    if (m_MondaNormalTopMenu.empty()) {
        m_MondaNormalTopMenu = {TT_BACK,
                                TT_TITLE,
                                TT_BG,
                                TT_STAMINA,
                                TT_CREDIT,
                                TT_ALL_CRISTAL,
                                TT_MONAD_GATE_ARTIFACT_ASSET_1,
                                TT_MONAD_GATE_ENHANCE_ASSET_1,
                                TT_ALL_MENU};
        m_MondaSingularityTopMenu = {TT_BACK, TT_TITLE, TT_BG, TT_STAMINA, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU};
    }
    m_maskTopMenuHashSet = IsSingularity() ? m_MondaSingularityTopMenu : m_MondaNormalTopMenu;
}

// Changes the bar already on screen after a switch of face, where MakeTopMenuMask only sets this
// window's own mask. UpdateProperty runs once, after both assets are handled.
void CUIMonadGate::UpdateTopMenu() {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    for (const TOPMENU_MASKTYPE type :
         {TOPMENU_MASKTYPE::TT_MONAD_GATE_ARTIFACT_ASSET_1, TOPMENU_MASKTYPE::TT_MONAD_GATE_ENHANCE_ASSET_1}) {
        if (IsSingularity())
            top->RemoveMaskTopMenu(type, false);
        else
            top->AddMaskTopMenu(type, false);
    }
    top->UpdateProperty();
}

// The two faces

void CUIMonadGate::UpdateMode() {
    // The old countdown is stopped before the face is redrawn, because UpdateSingularity may start
    // another one and two would then write the same text.
    m_CoNextSingularity.Stop();
    m_CoNextSingularity = nullptr;
    const bool singularity = IsSingularity();
    if (singularity)
        UpdateSingularity();
    else
        UpdateMonadGate();
    // In both lists entry 0 belongs to the gate and entry 1 to the singularity; missing entries
    // are skipped.
    const size_t mode = singularity ? 1 : 0;
    for (size_t index = 0; index < m_ModeBases.size(); ++index)
        if (m_ModeBases[index]) m_ModeBases[index]->SetActive(index == mode);
    for (size_t index = 0; index < m_ModeTitles.size(); ++index)
        if (m_ModeTitles[index]) m_ModeTitles[index]->SetActive(index == mode);
}

void CUIMonadGate::UpdateMonadGate() {
    const auto gate = LobbyGate();
    // The route that has just started plays the gate's opening first.
    if (gate && gate->IsRouteActive() && !m_MonadGateLobbyEffect) {
        if (gate->IsInitCacheReportExp()) gate->InitCacheReportExp();
        return CUIManager::MoveWindow(MENU_STATE::MONADGATE_NODE);
    }
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (scene) {
        scene->ShowLobbyEffects(false, true);
        scene->ShowLobbyToNodeEffect(false, false);
    }
    // Stays hidden until ShowLobby, which the camera's arrival calls.
    m_ParentObj->SetActive(false);
    // The opening moves the camera itself, so the usual move to the lobby and the redraw are left
    // out on this branch.
    if (m_MonadGateLobbyEffect) {
        m_CoLobbyToNode.Stop();
        m_CoLobbyToNode = Run(ShowLobbyTonodeEffect());
    } else {
        // OnClickChangeMode leaves this mode behind as the last one, so after a switch of face the
        // camera starts at the entrance and travels to the lobby from there.
        if (scene && scene->GetLastCameraMode() == Mode::MONADGATE_MONAD)
            scene->MoveCamera(Mode::MONADGATE_ENTER, {}, true);
        MoveMonadGateLobby();
        UpdateUI();
    }
    CTutorialManager::Instance().CheckMonadGateGradeLevel();
}

void CUIMonadGate::UpdateUI() {
    const auto gate = LobbyGate();
    const auto grade = gate ? gate->GetCurrentGradeTemplet() : nullptr;
    // Without a grade row the label falls back to grade 1.
    m_GradeLevel->SetText(GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", std::to_string(grade ? grade->Grade : 1)));
    // A reward taken from the weekly popup redraws the hall in either face: the summary stays the face's own.
    if (IsSingularity())
        UpdateWeeklyMission(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY,
                            MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE);
    else
        UpdateWeeklyMission(MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY,
                            MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_WEEKLY_COMPLETE);
    m_EnchantRedDotObj->SetActive(gate && gate->ShowRedDotEnchant());
    m_ReportRedDotObj->SetActive(CMonadGateData::ShowRedDotReport());
}

void CUIMonadGate::UpdateSingularity() {
    CSingularity& singularity = CPlayer::Singularity();
    const bool locked = !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::SINGULARITY);
    if (m_SingularityGateLock) m_SingularityGateLock->SetActive(locked);
    // Set before the countdown starts, since Co_UpdateRemainTime compares the server's time with
    // it.
    m_NextSingularityStartTime = singularity.RewardEndTime();
    // The countdown and the reward check run only in the adjustment period and only for a player
    // who has unlocked the singularity.
    const bool adjusting = singularity.IsCalcTime() && !locked;
    if (m_SingularityRemainTime) m_SingularityRemainTime->SetActive(adjusting);
    if (adjusting) {
        // Kept in a member so that UpdateMode and OnClose can stop it.
        m_CoNextSingularity = Run(Co_UpdateRemainTime());
        Run(CheckRankAndReward());
    }
    UpdateWeeklyMission(MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY,
                        MISSION_CATEGORY_TYPE::MCT_SINGULARITY_WEEKLY_COMPLETE);
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (scene) {
        scene->ShowLobbyEffects(true, true);
        scene->ShowLobbyToNodeEffect(true, false);
    }
    m_ParentObj->SetActive(false);
    if (scene && scene->GetLastCameraMode() == Mode::SINGULARITY_MAIN)
        scene->MoveCamera(Mode::SINGULARITY_ENTER, {}, true);
    MoveMonadGateLobby();
    UpdateSingularityNoti();
}

void CUIMonadGate::UpdateSingularityNoti() {
    const CSingularity& singularity = CPlayer::Singularity();
    if (m_SingularityGateRedDotObj) m_SingularityGateRedDotObj->SetActive(singularity.IsBossGateNotice());
    if (m_SingularityEquipRedDotObj) m_SingularityEquipRedDotObj->SetActive(singularity.IsEnableEnchantSingularity());
}

void CUIMonadGate::UpdateWeeklyMission(MISSION_CATEGORY_TYPE weekly, MISSION_CATEGORY_TYPE complete) {
    const auto summary = MonadGateRules::SummariseWeekly(weekly, complete);
    m_MissionCount->SetText(Format("{0}/{1}", summary.Done, summary.Total));
    // The casts keep the fraction: 3 of 6 fills half the slider, where whole numbers would give 0.
    m_MissionSlider->SetValue(float(summary.Done) / float(summary.Total));
    m_MissionRedDotObj->SetActive(summary.Claimable);
}

// Compares with the server's clock each second, so the device's own clock plays no part in when it
// ends. Once the time is reached it asks for fresh singularity data and redraws the hall from it;
// a time already past skips the loop and does so at once.
Routine CUIMonadGate::Co_UpdateRemainTime() {
    while (m_NextSingularityStartTime > CPlayer::ServerTime_RealTime()) {
        if (m_SingularityRemainTimeText)
            m_SingularityRemainTimeText->SetText(
                GetML("SYS_SINGULARITY_ADJUSTMENT_MSG_PORTAL", CUtilUI::GetRemainTimeText(m_NextSingularityStartTime)));
        co_await WaitSeconds(1);
    }
    co_await CNetwork::Request(CWebREQ_SingularityInfo());
    UpdateMode();
}

// Brings the singularity data up to the present day, then claims the daily reward and after it the
// ranking reward.
Routine CUIMonadGate::CheckRankAndReward() {
    CSingularity& singularity = CPlayer::Singularity();
    CUIManager& ui = CUIManager::Instance();
    // The refresh comes first because both reward checks below read the data it updates.
    if (singularity.m_nCheckDay != CPlayer::ServerTime_RealTime().Day()) {
        CWebREQ_SingularityInfo request;
        request.UseRequestLock = false;
        co_await CNetwork::Request(std::move(request));
    }
    if (singularity.IsEnableGetDailyReward()) {
        const auto answer = co_await CNetwork::Request(CWebREQ_SingularityRewardDaily());
        if (answer && !answer->ResultInfoList.empty()) {
            // The routine waits here for the popup's result, so the ranking reward is not
            // requested while the daily one is still on screen.
            co_await ui.OpenReward(answer->ResultInfoList)
                ->SetTitle(GetML("SYS_SINGULARITY_DAILY_REWARD"))
                ->RewardResult();
            UpdateSingularityNoti();
        }
    }
    if (singularity.IsEnableRankingReward()) {
        const auto answer = co_await CNetwork::Request(CWebREQ_SingularityRewardRanking());
        if (answer && !answer->ResultInfoList.empty()) {
            co_await ui.OpenReward(answer->ResultInfoList)
                ->SetTitle(GetML("SYS_SINGULARITY_DAILY_RANKING_REWARD"))
                ->RewardResult();
            UpdateSingularityNoti();
        }
    }
}

// The camera

void CUIMonadGate::MoveCamera(int mode, std::function<void()> arrived) {
    m_ParentObj->SetActive(false);
    if (const Handle<CMonadGateScene> scene = CMonadGateScene::Instance())
        return scene->MoveCamera(Mode(mode), std::move(arrived));
    if (arrived) arrived();
}

void CUIMonadGate::ShowLobby() {
    // The camera may arrive after the window has closed, and the buttons must not come back then.
    if (IsOpen) m_ParentObj->SetActive(true);
}

void CUIMonadGate::MoveMonadGateLobby() {
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (!scene) return ShowLobby();
    scene->MoveMonadGateLobby(Guard([this] { ShowLobby(); }));
}

// Label and anchor are paired by index, so the order of each label list must match the scene's. A
// label without an anchor keeps its last position.
void CUIMonadGate::LateUpdate() {
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (!scene || !IsOpen) return;
    const auto follow = [](const std::vector<Handle<RectTransform>>& labels, auto anchorOf) {
        for (size_t index = 0; index < labels.size(); ++index) {
            const Handle<Node> anchor = anchorOf(int(index));
            if (!anchor || !labels[index]) continue;
            labels[index]->SetAnchoredPosition(CUIHud::ConvertWorldToScreenPosition(anchor->Position()) +
                                               Vec2(0, LabelLift));
        }
    };
    follow(m_HudTexts, [&](int index) { return scene->GetButtonTransform(index); });
    follow(m_BossHudTexts, [&](int index) { return scene->GetSingularityTransform(index); });
}

// The buttons

void CUIMonadGate::OnClicRouteSelectPopup() {
    MoveCamera(int(Mode::MONADGATE_GATE), Guard([this] {
                   const auto gate = LobbyGate();
                   if (gate && gate->IsThemeActive()) return EnterRouteSelect();
                   // The window is passed as an argument and not captured: a coroutine copies its
                   // parameters into its own frame, while captures live in the lambda object,
                   // which is gone once this statement ends.
                   Run([](CUIMonadGate* self) -> Routine {
                       const bool start = co_await CUIMessageBox::QuestionMessage(
                                              GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_02"))
                                              ->ResultButton();
                       if (start)
                           self->Run(self->CoThemeStart());
                       else
                           self->MoveMonadGateLobby();
                   }(this));
               }));
}

// Asks for the gate's theme, or theme 1 without gate data. If the request fails the camera returns
// to the lobby, since the buttons have been hidden since the click.
Routine CUIMonadGate::CoThemeStart() {
    const auto gate = LobbyGate();
    CWebREQ_MonadGateThemeStart request;
    request.ThemeID = gate ? gate->GetThemeID() : 1;
    if (co_await CNetwork::Request(request))
        EnterRouteSelect();
    else
        MoveMonadGateLobby();
}

void CUIMonadGate::EnterRouteSelect() {
    // The window changes inside the callback, when the panel has covered the screen, and the panel
    // is lifted afterwards.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0.2f, [] {
        CUIManager::MoveWindow(MENU_STATE::MONADGATE_ROUTESELELCT);
        CUIManager::Instance().SetVisibleBlackPanel(false, 0.2f);
    });
}

void CUIMonadGate::OnClickGradePopup() {
    const auto gate = LobbyGate();
    // The grade is fixed while a theme runs, so the player gets a notice and the camera stays.
    if (gate && gate->IsThemeActive()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_RESULT_MONAD_LEVEL_SELECT_WARNNING"));
        return;
    }
    MoveCamera(int(Mode::MONADGATE_LEVEL));
}

void CUIMonadGate::OnClickEnchantPopup() { MoveCamera(int(Mode::MONADGATE_BUFF)); }

void CUIMonadGate::OnClickReportPopup() { MoveCamera(int(Mode::MONADGATE_REPORT)); }

void CUIMonadGate::OnClickWeeklyMissionPopup() {
    CUIManager::Instance().GetUI<CUIMonadGateWeeklyMissionPopup>()->Open();
}

void CUIMonadGate::OnClickWeeklyMissionDesc() {
    CUIMessageBox::NotifyMessage(GetML("SYS_MONAD_GATE_WEEKLY_MISSION_DESC"));
}

void CUIMonadGate::OnClickGrowthEnhance() { MoveCamera(int(Mode::SINGULARITY_EQUIPMENT)); }

void CUIMonadGate::OnClickRankingReport() {
    // The camera sets off only when the ranking list has arrived, so the report does not open
    // ahead of its data.
    CNetwork::Request(CWebREQ_SingularityRankingList(), Guard([this](Shared<CWebRES_SingularityRankingList>) {
                          MoveCamera(int(Mode::SINGULARITY_REPORT));
                      }));
}

// Leads to the real battle or to the mock one. The local battle time is tested first; if it allows
// a battle, fresh data is requested and m_ResetComplete has the last word.
void CUIMonadGate::OnClickSingularityMain() {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::SINGULARITY))
        return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::SINGULARITY);
    const auto mock = [] {
        CUIManager::Instance().GetUI<CUISingularityMockBattle>()->Open(MENU_STATE::MONADGATE_SINGULARITY_LOBBY);
    };
    if (!CPlayer::Singularity().IsEnableBattleTime()) return mock();
    // The reply comes after this method has returned, so mock is captured by value.
    CNetwork::Request(CWebREQ_SingularityInfo(), Guard([this, mock](Shared<CWebRES_SingularityInfo>) {
                          if (!CPlayer::Singularity().m_ResetComplete) return mock();
                          EnterSingularity();
                      }));
}

void CUIMonadGate::EnterSingularity() {
    m_ParentObj->SetActive(false);
    // CheckSingularityEffect also records the showing when it returns true, so it must be called
    // just once for each entry.
    if (CheckSingularityEffect()) {
        Run(ShowSingularityGateEffect());
        return;
    }
    MoveCamera(int(Mode::SINGULARITY_BOSS_GATE), [] { CUIManager::MoveWindow(MENU_STATE::MONADGATE_SINGULARITY); });
}

bool CUIMonadGate::CheckSingularityEffect() {
    const Row<CSingularityTemplet> season = CPlayer::Singularity().m_CurrentSingularityTemplet;
    const int seasonID = season ? season->ID : 0;
    // The two periods together set how long a showing counts: 21 and 7 days give 28. Without a
    // season both the id and the days are 0.
    const int days = season ? season->SingularityPeriodDate + season->SingularityRewardDate : 0;
    // The keys name the account themselves, so they live in the device's own store rather than the account's.
    const std::string stored = Preferences().GetString(UserKey(EffectTimeKey));
    // With nothing stored the last showing counts as 1900, which makes the opening due.
    const DateTime last = stored.empty() ? DateTime(1900, 1, 1) : CExtension::ParseDateTime(stored);
    const DateTime now = CPlayer::ServerTime_RealTime();
    if (!MonadGateRules::IsGateEffectDue(last, Preferences().GetInt(UserKey(EffectSeasonKey)), now, seasonID, days))
        return false;
    // Written before the opening plays, so one that is cut short still counts as shown.
    Preferences().SetString(UserKey(EffectTimeKey), now.ToString(DateFormat));
    Preferences().SetInt(UserKey(EffectSeasonKey), seasonID);
    return true;
}

Routine CUIMonadGate::ShowLobbyTonodeEffect() {
    PauseMusic(true);
    // Tells EndLobbyToNodeEffect that there is music to resume, whichever way the opening ends.
    m_bGateMusicPaused = true;
    PlayUiSound("UI_Effect_Monadgate_Intro");
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (scene) {
        scene->ShowLobbyEffects(false, false);
        // The callback captures nothing and looks the scene up again on arrival. The effect it
        // shows is what the loop below waits for.
        scene->MoveCamera(Mode::MONADGATE_GATE, Guard([] {
                              if (const auto hall = CMonadGateScene::Instance())
                                  hall->ShowLobbyToNodeEffect(false, true);
                          }),
                          true);
        while (!scene->IsLobbyToNodeEffectShown(false)) {
            // The camera was sent elsewhere before it reached the gate: the gate will not open.
            if (!scene->IsHeadingFor(Mode::MONADGATE_GATE)) co_return EndLobbyToNodeEffect();
            co_await NextFrame();
        }
    }
    // Time for the opening to be seen; without a scene this wait is all that happens.
    co_await WaitSeconds(3);
    // The mark is cleared before the window changes, so if the hall stays open its back step works
    // again.
    EndLobbyToNodeEffect();
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_NODE);
    // A node map that did not open leaves the player in the hall, free to leave it.
    if (IsOpen) MoveMonadGateLobby();
}

void CUIMonadGate::EndLobbyToNodeEffect() {
    m_MonadGateLobbyEffect = false;
    m_CoLobbyToNode = {};
    // May run twice for one opening, from the routine and again from OnClose; the exchange lets
    // only the first call resume the music.
    if (std::exchange(m_bGateMusicPaused, false)) PauseMusic(false);
}

Routine CUIMonadGate::ShowSingularityGateEffect() {
    PauseMusic(true);
    PlayUiSound("UI_Effect_Monadgate_Intro_02");
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->GetNode()->SetActive(false);
    const Handle<CMonadGateScene> scene = CMonadGateScene::Instance();
    if (scene) {
        // On arrival the lobby's effects give way to the gate's, and the loop below polls for that
        // effect before the three seconds begin.
        scene->MoveCamera(Mode::SINGULARITY_BOSS_GATE, Guard([] {
                              if (const auto hall = CMonadGateScene::Instance()) {
                                  hall->ShowLobbyEffects(true, false);
                                  hall->ShowLobbyToNodeEffect(true, true);
                              }
                          }));
        while (!scene->IsLobbyToNodeEffectShown(true)) co_await NextFrame();
    }
    co_await WaitSeconds(3);
    PauseMusic(false);
    CUIManager::MoveWindow(MENU_STATE::MONADGATE_SINGULARITY);
}

// The mode changes at once, but the hall is redrawn only behind the black panel, so the player
// does not see one face turn into the other.
void CUIMonadGate::OnClickChangeMode() {
    CSingularity& singularity = CPlayer::Singularity();
    Mode camera = Mode::MONADGATE_MONAD;
    if (IsSingularity()) {
        singularity.m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    } else {
        if (!CUIContentManager::IsUnLockIgnoreAdmin(CONTENT_LOCK_TYPE::SINGULARITY))
            return CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::SINGULARITY);
        singularity.m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
        camera = Mode::SINGULARITY_MAIN;
    }
    // Recorded before UpdateMode runs, because the new face reads it to decide whether to start
    // the camera from its entrance.
    if (const Handle<CMonadGateScene> scene = CMonadGateScene::Instance()) scene->SetLastCameraMode(camera);
    CUIManager& ui = CUIManager::Instance();
    // Blocks the window during the fade; the callback must release it with the same handle.
    ui.RegisterBlockWindow(Handle<Object>(this));
    ui.SetVisibleBlackPanel(true, 0.3f, Guard([this] {
                                CUIManager& manager = CUIManager::Instance();
                                manager.ReleaseBlockWindow(Handle<Object>(this));
                                // GetBgmGroupSound reads the mode set above, so this starts the
                                // new face's music.
                                if (const auto sounds = CSoundManager::Instance()) sounds->PlayBGM(GetBgmGroupSound());
                                UpdateMode();
                                UpdateTopMenu();
                                manager.SetVisibleBlackPanel(false, 0.3f);
                            }));
}

bool CUIMonadGate::OnTopMenuBackStep() {
    // True hands the step to the window manager; the hall leaves by its own fade.
    if (m_MonadGateLobbyEffect || m_bLeaving) return false;
    if (CLoadingScene::Instance()) return true;
    m_bLeaving = true;
    CUIManager& ui = CUIManager::Instance();
    ui.RegisterBlockWindow(Handle<Object>(this));
    ui.SetVisibleBlackPanel(true, 0.2f, Guard([this] {
                                CUIManager::Instance().ReleaseBlockWindow(Handle<Object>(this));
                                CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
                            }));
    return false;
}
