/*
 * Brings the lobby up from creation to the opened window and takes its content down again. The
 * start routine asks the server for each piece of content in turn, reports progress as it goes,
 * then sets the stage, opens the lobby window and lets the loading screen fade. Backgrounds are
 * additive scenes: `LoadBG` handles one at a time behind `m_bBGLoading` and hands over to
 * `FinishBG`. The figures are placed by a separate routine that can be restarted, tracked by
 * `m_LobbyCharactersRoutine` and `m_bLobbyCharactersInitialized`. Waits on content managers go
 * through `WaitForContent`, so a late answer delays the start without blocking it.
 */
#include "scenes/lobby_scene.h"

#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "battle/rules/time_scale_manager.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_records.h"
#include "data/loader/table_loader.h"
#include "data/shop/recruit_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/template/scenes.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"
#include "features/arena/pvp_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/friends/friend_messages.h"
#include "features/friends/friends.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/remains/remains_data_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "foundation/debug.h"
#include "foundation/event_type.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/characters/character_inventory.h"
#include "player/contents/singularity.h"
#include "player/lobby_custom.h"
#include "player/messages/adventure_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/ticket_manager.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/summon_manager.h"
#include "presentation/effects/effect.h"
#include "presentation/posteffect/blur.h"
#include "presentation/world/world_render.h"
#include "scenes/event_log_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "scenes/scene_manager.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby.h"
#include "ui/tutorial/tutorial_action_popup.h"

namespace {
/// The step that waits for the lobby window itself before it starts.
constexpr int LobbyWindowTutorialStep = 42;

constexpr std::string_view SideStorySceneName = "Lobby_SideStory";
constexpr int DefaultDemiurgeOpenCount = 100;
constexpr int SettlementEventType = 8;
/// How long a destination waits for the lobby window before it opens anyway.
constexpr double LobbyOpenWaitLimit = 5;

// These kinds share one scene and differ in the texture that `SetSideStoryTexture` puts on the
// lobby's picture renderer. The lobby figures are hidden for them.
bool IsPictureBackground(LobbyCustomResourceType type) {
    using enum LobbyCustomResourceType;
    return type == LRT_SIDESTORY || type == LRT_EVENT || type == LRT_STORY;
}

Row<CLobbyCustomResourceTemplet> ChosenBackground() { return CPlayer::LobbyCustom().SelectedBackground(); }

// Without a record the kind counts as an ordinary background, so the normal figures stay visible
// and the picture renderer stays off.
LobbyCustomResourceType ChosenBackgroundType() {
    const auto record = ChosenBackground();
    return record ? record->Type : LobbyCustomResourceType::LRT_BACKGROUND;
}

// For picture kinds `ResourceFile` does not name a scene. An `LRT_STORY` record gives
// "Lobby_SideStory" whatever its file, while an `LRT_BACKGROUND` record gives the file name
// itself.
std::string BackgroundSceneName(const CLobbyCustomResourceTemplet& record) {
    return IsPictureBackground(record.Type) ? std::string(SideStorySceneName) : record.ResourceFile;
}

// Loading and unloading take this path, but `m_LoadedBGScene` and `Scenes::SetActive` take the
// bare name: "Lobby_SideStory" here becomes "LobbyScene/Lobby_SideStory".
std::string BackgroundScenePath(std::string_view name) { return Format("LobbyScene/{0}", name); }

/// Sends one request and waits for its end; a failure has been handled by the connection and the start goes on.
template <class R>
Routine Send(R request) {
    co_await CNetwork::Request(std::move(request));
}

}  // namespace

// The background scene's component

void CLobbyBGScene::OnCreated() { s_Instance = this; }

void CLobbyBGScene::OnDestroy() {
    // Another background may have registered itself before this one is destroyed; the test keeps
    // its registration from being wiped.
    if (s_Instance == this) s_Instance = nullptr;
}

// Creation

void CLobbyScene::OnCreated() {
    s_Instance = this;
    // Read here and again in `CoStart`, which sets it back to 0 only after starting the bloom
    // tweens, so both places see the same entry.
    const bool firstEntry = Preferences().GetInt("IsLobbyEntry") == 1;
    Bloom = m_CameraController ? m_CameraController->GetComponent<CPostBloom>() : nullptr;
    if (Bloom) {
        // The first entry after a sign-in starts bright and settles when the lobby is ready.
        Bloom->m_fThreshold = firstEntry ? 0.0f : 0.9f;
        Bloom->m_fIntensity = firstEntry ? 10.0f : 0.9f;
    }
    // One ID for each special slot, 0 meaning empty. It must have its size before `InitBG`,
    // because `LoadBG` fills just the entries that exist.
    m_SpecialLobbyCharIDs.assign(m_LobbyCharactersSpecial.size(), 0);
    // The panel fades out from black; the lobby window is not marked to open through it.
    if (const auto root = CUIRoot::Instance(); root && root->BlackPanel())
        root->BlackPanel()->GetNode()->SetActive(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);
    // Comes before `InitBG`, which goes on to read the chosen background and the figures' custom
    // data.
    CPlayer::LobbyCustom().InitData();
    InitBG(false);
}

void CLobbyScene::Start() { Run(CoStart()); }

void CLobbyScene::OnDestroy() {
    ReleseRaidBG();
    ReleseWorldBossBG();
    ReleseEventBossBG();
    if (s_Instance == this) s_Instance = nullptr;
}

// Sends the step as a fraction of `LOAD_MAX`, which itself gives 1. Both numbers are cast first,
// since an integer division would drop the fraction.
void CLobbyScene::NotifyLoadingProgress(UI_LOADING_LOBBYSCENE step) {
    const int number = int(step);
    CDebug::Log(Format("loading step : {0}", number));
    CUIManager::Instance().Notify(IEventType::SCENE_LOADING_PROGRESS,
                                  {float(number) / float(UI_LOADING_LOBBYSCENE::LOAD_MAX)});
}

// Polls until the content is there or `ContentWaitLimit` has passed, in unscaled time so that a
// changed time scale does not stretch the limit. `what` is only a view and is read after the wait,
// so its text must outlive the routine; the callers pass literals.
Routine CLobbyScene::WaitForContent(std::string_view what, std::function<bool()> ready) {
    const double giveUp = Time::UnscaledNow() + ContentWaitLimit;
    co_await Until([&] { return ready() || Time::UnscaledNow() >= giveUp; });
    // Asked once more instead of comparing the clock, so content that arrives just at the limit
    // gives no warning.
    if (!ready()) CDebug::LogWarning(Format("The lobby goes on without {0}", what));
}

// The start

Routine CLobbyScene::CoStart() {
    using enum UI_LOADING_LOBBYSCENE;
    CLobbyCustom& custom = CPlayer::LobbyCustom();
    // This flag sits in the player's custom data and so outlives the scene: the first start sets
    // it, and later ones may roll a random preset instead. It is separate from the "IsLobbyEntry"
    // preference used for the bloom.
    const bool firstEntry = !custom.m_bChangePreset;
    if (firstEntry) co_await custom.CheckLobbyCustomDataTemp();

    co_await CoRequestContents();
    PrepareBossBackdrops();

    // The stage
    NotifyLoadingProgress(LOAD_STEP_15);
    if (m_WaterObject) {
        // Kept for `SetEnableDetailViewEffect`, which toggles the specular on it. With no water
        // object or no materials it is not set here, and that method skips a null one.
        const auto materials = m_WaterObject->SharedMaterials();
        if (!materials.empty()) m_WaterMaterial = materials.front();
    }
    if (firstEntry) {
        custom.m_bChangePreset = true;
    } else if (COption::LobbyPresetRandom()) {
        // The new preset makes the background and figures begun in `OnCreated` out of date, so
        // `InitBG` runs again. That restarts the figure routine and queues a second `LoadBG`
        // behind any load still under way.
        co_await custom.SetRandomRobbyPreset();
        InitBG(false);
        if (custom.m_LobbyCustomDataTemp) custom.m_LobbyCustomDataTemp->PlayBGM();
    }

    CShopManager::Instance()->InitGeneralShopDic();
    // The stage setup below touches the special figures, so the start waits here until the figure
    // routine has gone through its slots.
    co_await EnsureLobbyCharacters();

    NotifyLoadingProgress(LOAD_STEP_16);
    if (m_CameraController)
        m_CameraController->SetCameraMode(CLobbyCameraController::CAMERA_MODE::MAIN_LOBBY, m_LookAtLobby, true);
    SetSpecialLobbyCharacterSetting();
    HideRaceSymbol();
    IsShowFullBanner = false;
    if (Preferences().GetInt("IsLobbyEntry") == 1) {
        if (const Handle<CPostBloom> bloom = Bloom) {
            // On a first entry `OnCreated` left the threshold at 0 and the intensity at 10; within
            // one second the first rises and the second falls to 0.9, the values other entries
            // start with. The lambdas hold their own handle to the bloom because the tweens run on
            // after this block.
            Tweens::Value(bloom, bloom->m_fThreshold, 0.9f, 1, [bloom](float value) {
                bloom->m_fThreshold = value;
            }).SetEase(Ease::InSine);
            Tweens::Value(bloom, bloom->m_fIntensity, 0.9f, 1, [bloom](float value) {
                bloom->m_fIntensity = value;
            }).SetEase(Ease::InSine);
        }
        Preferences().SetInt("HasPlayedFirstTutorial", 1);
        Preferences().SetInt("IsLobbyEntry", 0);
        IsShowFullBanner = true;
    }

    // Stays false while the tutorial check, the loading screen and any waiting destination are
    // dealt with, and turns true near the end of this routine.
    TutorialCheckComplete = false;
    if (const Handle<CUILobby> lobby = co_await CUIManager::Instance().GetResultUI<CUILobby>()) lobby->Open();
    NotifyLoadingProgress(LOAD_MAX);
    CTutorialManager& tutorial = CTutorialManager::Instance();
    // Null outside a tutorial, so the log below prints 0 for the action and the cast to an event
    // action is skipped.
    const Shared<CTutorialAction> action = tutorial.IsTutorial ? tutorial.GetCurrentAction() : nullptr;
    CDebug::Log(Format("[CLobbyScene] Tutorial Check - IsTutorial:{0}, CurrentAction:{1}, ActionIndex:{2}",
                       tutorial.IsTutorial, action ? action->ID : 0, tutorial.CurrentActionIndex));
    const Shared<CTutorialActionEvent> move = action ? action.As<CTutorialActionEvent>() : nullptr;
    if (move && move->EventType == TUTORIAL_ACTION_EVENT::MOVE_SCENARIO_DUNGEON) {
        // The step took the player to a story battle; being back in the lobby is what ends that action.
        CDebug::Log(Format("[CLobbyScene] MOVE_SCENARIO_DUNGEON ActionEnd - ID:{0}", move->ID));
        // With the popup present it runs the action's end; without it this scene does, so the
        // action is ended either way. In neither case does the start wait for it.
        const Handle<CUITutorialActionPopup> overlay = CUIManager::Instance().GetUI<CUITutorialActionPopup>();
        if (overlay) {
            overlay->OpenUI();
            overlay->ActionUpdate(move->OnEnd());
        } else {
            Run(move->OnEnd());
        }
    } else if (tutorial.CurrentTutorialStep != LobbyWindowTutorialStep) {
        tutorial.CheckStart();
    }

    co_await WaitSeconds(0.1f);
    // Null when no loading screen is up. Passing false asks for the fade instead of an immediate
    // removal.
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
    // Asked afresh, since `CheckStart` or the end of the action above may have changed whether a
    // tutorial is running.
    if (!CTutorialManager::Instance().IsTutorial) {
        // The lobby window opens once the loading screen is gone. A destination waiting for this scene, such as the
        // story on the way back from a battle, must open after it: before it, it would end under the lobby, with the
        // lobby's top bar and a back key that asks to quit.
        const double giveUp = Time::UnscaledNow() + LobbyOpenWaitLimit;
        while (!CUIManager::Instance().IsOpen("CUILobby") && Time::UnscaledNow() < giveUp) co_await NextFrame();
        CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::LOBBY);
    }
    co_await NextFrame();

    TutorialCheckComplete = true;
    // The greeting is spent by setting the preference back to 0, even if there is no voice
    // manager. With a picture background the figures are hidden, so it stays at 1 and waits for a
    // later entry.
    if (!CTutorialManager::Instance().IsTutorial && Preferences().GetInt("LobbyGreetVoice") == 1 &&
        !IsPictureBackground(ChosenBackgroundType())) {
        if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->PlayLobbyGreet();
        Preferences().SetInt("LobbyGreetVoice", 0);
    }
    CEventLogManager::Event("Land_lobby");
    if (!CTimeScaleManager::IsNull()) CTimeScaleManager::Instance()->ResetTimeScale(true);
    // Set last, when the waits above have ended or run out of time.
    m_bStartCompleted = true;
}

Routine CLobbyScene::CoRequestContents() {
    using enum UI_LOADING_LOBBYSCENE;
    // The steps run strictly one after another, each awaited before the next progress report.
    // Content that is already initialised is skipped, but its step is still reported, so the bar
    // moves the same way on a repeated visit.
    NotifyLoadingProgress(LOAD_NONE);
    {
        CWebREQ_ShopIgnore request;
        request.UseRequestLock = false;
        // Uses the connection directly because `Send` drops the answer, and here its success is
        // recorded. A failure does not stop the routine.
        const auto answer = co_await CNetwork::Request(std::move(request));
        IsShopIgnoreRequestSucceeded = bool(answer);
    }
    NotifyLoadingProgress(LOAD_STEP_1);

    // A missing network counts as ready, so the start does not sit out the limit when there is no
    // connection object to ask.
    co_await WaitForContent("the new day's account",
                            [] { return CNetwork::IsNull() || !CNetwork::Instance()->IsChangingDay; });
    COption::Load();
    TableLoader::Instance().LoadAllData();
    co_await NextFrame();

    // Taken once from the server's clock, so both checks work with the same day even if midnight
    // passes between them.
    const int day = CPlayer::ServerTime_RealTime().DayOfYear();
    CPlayer::CheckShowSkillListDay(day);
    CPlayer::CheckStorySkipDay(day);
    NotifyLoadingProgress(LOAD_STEP_2);

    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // Each answer may come after the lobby has stopped waiting for it, even after this routine has ended, so the flag
    // that it raises is shared rather than a local of the routine.
    if (!dungeons.IsPveInitialized) {
        const auto answered = MakeShared<bool>(false);
        dungeons.InitializePve(true, [answered] { *answered = true; });
        // Either sign ends the wait: the callback given above or the manager's own flag.
        co_await WaitForContent("the PVE data",
                                [answered, &dungeons] { return *answered || dungeons.IsPveInitialized; });
    }
    NotifyLoadingProgress(LOAD_STEP_3);

    if (!dungeons.IsInitialized) co_await Send(CWebREQ_DungeonInfo());
    NotifyLoadingProgress(LOAD_STEP_4);

    if (!dungeons.IsSideStoryInitialized) {
        const auto answered = MakeShared<bool>(false);
        dungeons.InitializeSideStory(true, [answered] { *answered = true; });
        co_await WaitForContent("the side stories",
                                [answered, &dungeons] { return *answered || dungeons.IsSideStoryInitialized; });
    }
    NotifyLoadingProgress(LOAD_STEP_5);

    CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
    if (!remains.IsInitialized) {
        const auto answered = MakeShared<bool>(false);
        remains.Initialize(true, [answered] { *answered = true; });
        co_await WaitForContent("the remains", [answered, &remains] { return *answered || remains.IsInitialized; });
    }
    NotifyLoadingProgress(LOAD_STEP_6);

    // Placed after the waits for the side stories and the remains, whose data these checks for new
    // openings concern. If a wait ran out, they work with what is there.
    CDungeonDataManager::LobbyCheckNewSideStoryOpen();
    remains.LobbyCheckNewAreaOpen();
    CTicketManager::Instance()->Initialize();
    co_await Send(CWebREQ_EventInfo());
    NotifyLoadingProgress(LOAD_STEP_7);

    CUIContentManager::Instance().Initialize();
    // The content manager is initialised just above because these locks are read from it. Both the
    // menu entry and the arena itself must be unlocked; otherwise the arena request is left out
    // and the start moves on.
    if (CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVP) &&
        CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVP)) {
        CPVPManager& arena = CPVPManager::Instance();
        if (!arena.IsInitialized) {
            const auto answered = MakeShared<bool>(false);
            arena.Initialize(true, [answered] { *answered = true; });
            co_await WaitForContent("the arena", [answered, &arena] { return *answered || arena.IsInitialized; });
        }
    }
    NotifyLoadingProgress(LOAD_STEP_8);

    CContentTaskManager::Instance().Initialize();
    {
        const auto answered = MakeShared<bool>(false);
        // Adds up the recruits of entries whose group is known to the tables; other entries are
        // passed over. With no demiurge group the threshold is 100, so totals of 60 and 45 make
        // 105 and open the missions, while 60 and 30 do not. The callback captures nothing of the
        // routine but the shared flag.
        CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::RECRUIT, false, [answered](const SchedulerList& list) {
            int total = 0;
            for (const auto& entry : list) {
                const auto recruit = entry.As<CUIRecruitData>();
                if (recruit && RecruitTables::Instance().GetRecruitGroupTemplet(recruit->GroupID))
                    total += recruit->GetTotal();
            }
            int threshold = DefaultDemiurgeOpenCount;
            for (const auto& group : RecruitTables::Instance().GetRecruitGroupList(RECRUIT_TYPE::DEMIURGE))
                threshold = group->OpenRecruitCount;
            if (total >= threshold) CDemiurgeMissionManager::Instance().OpenRecruitByAlternativeCondition();
            *answered = true;
        });
        co_await WaitForContent("the recruit data", [answered] { return *answered; });
    }
    NotifyLoadingProgress(LOAD_STEP_9);

    // Zero means that no demiurge group is selected yet, so the latest one is chosen on the
    // server. If the tables have none, the start logs it and goes on.
    if (CRecruitManager::Instance()->m_nDemiurgePickupID == 0) {
        if (const auto group = RecruitTables::Instance().LatestDemiurgeRecruitGroupTempletID()) {
            CDebug::Log(Format("DEMI 1st  : {0}", group->ID));
            CWebREQ_RecruitSelectGroup request;
            request.GroupID = group->ID;
            co_await Send(std::move(request));
        } else {
            CDebug::LogError("LatestDemiurgeGroup not found!!!");
        }
    }

    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    // The demiurge slots come back without their ranks and progress, which only the missions' information carries.
    const bool slotsRead =
        demiurge.IsApplyServerDemiMission() && demiurge.OpenCheckDemiRecruit() && demiurge.IsRefreshData;
    if (slotsRead) {
        CDebug::Log("DemiurgeMission");
        co_await Send(CWebREQ_MissionDemiurgeInfo());
    }

    NotifyLoadingProgress(LOAD_STEP_10);
    // Has to follow the demiurge request, since its answer completes the slots which that one
    // brought. Reading the slots is reason enough to ask, even when the missions themselves are
    // not due for a refresh.
    if (slotsRead || CMissionManager::Instance().IsRefreshData) {
        CDebug::Log("Mission");
        co_await Send(CWebREQ_MissionInfo());
    }

    NotifyLoadingProgress(LOAD_STEP_11);
    if (CBattlePassMissionManager::Instance().IsRefreshData()) {
        CDebug::Log("BattlePass");
        co_await Send(CWebREQ_BattlePassInfo());
    }

    NotifyLoadingProgress(LOAD_STEP_12);
    co_await CPlayer::Attendance().CoCheckAttendance();

    NotifyLoadingProgress(LOAD_STEP_13);
    CFriends& friends = CPlayer::Friends();
    // Read before the request, so it tells whether the friend data was due at this entry, whatever
    // the answer then changes.
    IsFriendDataRefreshed = friends.IsRefreshData();
    co_await Send(CWebREQ_FriendInfo());
    {
        CWebREQ_FriendRequestList received;
        received.Request = CWebREQ_FriendRequestList::Received;
        co_await Send(std::move(received));
    }
    // Received requests are asked for on each start, but the sent ones just when their list is
    // missing or not yet filled.
    const auto sent = friends.GetFriendDataList(FRIEND_TYPE::REQUEST);
    if (!sent || !sent->IsInit) {
        CWebREQ_FriendRequestList request;
        request.Request = CWebREQ_FriendRequestList::Sent;
        co_await Send(std::move(request));
    }

    NotifyLoadingProgress(LOAD_STEP_14);
    co_await Send(CWebREQ_EventUIInfo());

    if (CPlayer::RureziSettlement().NeedsInit()) {
        CWebREQ_EventSupportInit request;
        request.EventType = SettlementEventType;
        co_await Send(std::move(request));
    }

    co_await Send(CWebREQ_AdventureInfo());

    CSingularity& singularity = CPlayer::Singularity();
    if (!singularity.m_bInit || singularity.IsNeedRefresh()) co_await Send(CWebREQ_SingularityInfo());
}

// Empties the figure slots and quiets sound while the scene object itself remains. The managers
// are tested with `IsNull` first, as this may run when they do not exist. `UnSummonAll` comes
// last, after the slots have let go of their figures.
void CLobbyScene::Release() {
    for (const auto& slot : m_LobbyCharacters)
        if (slot) slot->RemoveCharacter();
    // The draw-lots figure stays: its window lets it go.
    for (const auto& slot : {m_DetailViewCharacter, m_DetailViewBoss01, m_DetailViewBoss02, m_BattlePassCharacter,
                             m_EventBossCharacter, m_ChaseBossCharacter, m_LobbyCraftCharacter, m_WorldBossCharacter})
        if (slot) slot->RemoveCharacter();
    RemovePvpDraftCharacters();
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->Release();
    if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->EndIdleVoice();
    if (const auto island = CRuinIslandScene::Instance()) island->Release();
    if (!CSummonManager::IsNull()) CSummonManager::Instance()->UnSummonAll();
}

// Removes the figures but keeps the slots in the list, so they can be filled again.
void CLobbyScene::RemovePvpDraftCharacters() {
    for (const auto& slot : m_PvpDraftCharacters)
        if (slot) slot->RemoveCharacter();
}

// The background

void CLobbyScene::InitBG(bool showBlackPanel, std::function<void()> onChange) {
    // Without the panel, the figures and the background start at once and run side by side. With
    // it, both wait for the panel's callback, and the end of `LoadBG` takes the panel away.
    if (!showBlackPanel) {
        StartLobbyCharacters();
        Run(LoadBG({}, std::move(onChange)));
        return;
    }
    // The callback may come after the scene is gone. A handle can be tested for that, where a
    // plain `this` would dangle.
    CUIManager::Instance().SetVisibleBlackPanel(true, [self = Handle<CLobbyScene>(this), onChange] {
        if (!self) return;
        self->StartLobbyCharacters();
        self->Run(self->LoadBG([] { CUIManager::Instance().SetVisibleBlackPanel(false); }, onChange));
    });
}

Routine CLobbyScene::LoadBG(std::function<void()> onEnd, std::function<void()> onChange) {
    // One load at a time, in the order asked, so that a scene is never loaded twice.
    co_await Until([this] { return !m_bBGLoading; });
    // Raised with no suspension after the wait, so of several waiting loads the next one checked
    // finds it set and keeps waiting. Each way out of the routine has to clear it, or later loads
    // would wait for good.
    m_bBGLoading = true;
    // Read after the wait, so a queued load uses the choice as it stands at its turn, not as it
    // was when the load was asked for.
    const auto record = ChosenBackground();
    if (!record) {
        // Nothing to show but the lobby's own stage; the actions run so that no black panel stays.
        CDebug::LogWarning("The lobby has no background record");
        m_bBGLoading = false;
        FinishBG(nullptr, onEnd, onChange);
        co_return;
    }

    const std::string sceneName = BackgroundSceneName(*record);
    if (record->Type == LobbyCustomResourceType::LRT_SPECIAL) {
        m_SpecialLobbySettingIndex = record->SceneSettingIndex;
        // Slots beyond the record's list get 0 and IDs beyond the slots are ignored: three slots
        // with the list {101, 102} become 101, 102, 0.
        for (size_t i = 0; i < m_SpecialLobbyCharIDs.size(); ++i)
            m_SpecialLobbyCharIDs[i] =
                i < record->SpecialCharacterIDsList.size() ? record->SpecialCharacterIDsList[i] : 0;
    } else {
        // Other kinds have no special figures; zeros make `RunLobbyCharacters` empty those slots.
        std::ranges::fill(m_SpecialLobbyCharIDs, 0);
    }
    // A music record says nothing about the stage, so the kind remembered from before is kept.
    if (record->Type != LobbyCustomResourceType::LRT_BGM) m_latestLobbyType = record->Type;
    if (m_SideStoryBGRenderer) m_SideStoryBGRenderer->GetNode()->SetActive(IsPictureBackground(record->Type));

    // Two different pictures share a scene name, so going from a story to an event picture needs
    // no load. `FinishBG` must still run, because it changes the texture.
    if (!m_LoadedBGScene.empty() && m_LoadedBGScene == sceneName) {
        m_bBGLoading = false;
        FinishBG(record.Get(), onEnd, onChange);
        co_return;
    }
    if (!m_LoadedBGScene.empty()) {
        co_await CSceneManager::Instance().UnloadAdditiveScene(BackgroundScenePath(m_LoadedBGScene));
        // Cleared before the next load starts. Should that load fail, the name stays empty and a
        // later call tries again instead of taking the scene as present.
        m_LoadedBGScene.clear();
    }

    enum class Outcome { Waiting, Loaded, Failed };
    // Shared with both callbacks, which may still fire after this routine has been destroyed along
    // with the lobby.
    auto outcome = MakeShared<Outcome>(Outcome::Waiting);
    const std::string path = BackgroundScenePath(sceneName);
    Run(CResourceManager::Instance()->LoadSceneAsync(
        path, SceneMode::Additive, [outcome] { *outcome = Outcome::Loaded; },
        [outcome] { *outcome = Outcome::Failed; }));
    co_await Until([&] { return *outcome != Outcome::Waiting; });

    if (*outcome == Outcome::Loaded) {
        m_LoadedBGScene = sceneName;
        Scenes::SetActive(sceneName);
        // The component registers itself when its scene is created, so it can be looked up once
        // the load has ended. A scene without one leaves the world render null.
        const Handle<CLobbyBGScene> background = CLobbyBGScene::Instance();
        m_BGPrefabWorldRender = background ? background->m_WorldRender : nullptr;
    } else {
        // The lobby stays usable on its own stage; the player can choose another background.
        CDebug::LogWarning(Format("The lobby background {0} did not load", path));
    }
    m_bBGLoading = false;
    // Reached after a failed load too, because `onEnd` is what lifts the black panel.
    FinishBG(record.Get(), onEnd, onChange);
}

// Takes a null record, which skips just the texture. The pointer is used before the call returns,
// while the caller still holds the row. `onEnd` runs before `onChange`, so the panel is already
// told to go when the asker hears of the change.
void CLobbyScene::FinishBG(const CLobbyCustomResourceTemplet* record, const std::function<void()>& onEnd,
                           const std::function<void()>& onChange) {
    if (record) SetSideStoryTexture(record);
    CUIManager::Instance().ChangeCamera(CUIManager::BG_TYPE::BT_LOBBY);
    RefreshLobbyCharacterVisiblity();
    if (onEnd) onEnd();
    if (onChange) onChange();
}

void CLobbyScene::SetSideStoryTexture(const CLobbyCustomResourceTemplet* record) {
    if (!m_SideStoryBGRenderer || !record) return;
    const Handle<CResourceManager> resources = CResourceManager::Instance();

    std::string bundle;
    std::string name;
    switch (record->Type) {
        case LobbyCustomResourceType::LRT_STORY:
            bundle = BundleNames::Tex_ScenarioCG;
            name = record->ResourceFile;
            break;
        case LobbyCustomResourceType::LRT_EVENT:
            bundle = BundleNames::Tex_EventDungeon;
            name = record->ResourceFile;
            CDebug::Log(Format("IMG{0} id {1}", name, record->SideStoryID));
            break;
        case LobbyCustomResourceType::LRT_SIDESTORY:
            // A side story's picture comes from the story's own record, found by its ID, and not
            // from `ResourceFile`.
            if (const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(record->SideStoryID))
                name = story->RewardImage;
            bundle = BundleNames::Tex_ScenarioCG;
            CDebug::Log(Format("IMG{0} id {1}", name, record->SideStoryID));
            break;
        default: return;
    }

    const Shared<Material> material = m_SideStoryBGRenderer->OwnMaterial();
    // The texture set earlier goes back to the resource manager before the next is fetched;
    // otherwise each change of picture would leave one more held.
    if (const auto old = material->GetTexture("_MainTex")) resources->ReturnTexture(old);
    if (const auto texture = resources->GetTexture(bundle, name)) material->SetTexture("_MainTex", texture);
}

void CLobbyScene::RestoreSideStoryBG() {
    // For kinds without a picture `SetSideStoryTexture` returns early, so this can be called
    // whatever the background is.
    if (const auto record = ChosenBackground()) SetSideStoryTexture(record.Get());
}

void CLobbyScene::RefreshSidestoryRendererInCamera(bool enable) {
    if (!m_SideStoryBGRenderer) return;
    // Passing true shows the renderer just for picture backgrounds, so callers need not check the
    // kind themselves.
    m_SideStoryBGRenderer->GetNode()->SetActive(enable && IsPictureBackground(ChosenBackgroundType()));
}

void CLobbyScene::SetEnableDetailViewEffect(bool enable) {
    if (m_DetailViewEffect) m_DetailViewEffect->Pause(!enable);
    if (m_WaterMaterial) m_WaterMaterial->SetFloat("_SpecularOn", enable ? 1.0f : 0.0f);
}

// The characters

const LobbyCharacterDefaultData& CLobbyScene::GetDefaultPosition(int characterCount) const {
    if (characterCount == 1) return m_DefaultData1;
    if (characterCount == 2) return m_DefaultData2;
    // Counts other than 1 and 2 end here, including 0 and those above 3.
    return m_DefaultData3;
}

void CLobbyScene::StartLobbyCharacters() {
    // The old routine must stop first, or two of them would fill the same slots. Lowering the flag
    // then makes `EnsureLobbyCharacters` wait for the new one.
    if (m_LobbyCharactersRoutine) m_LobbyCharactersRoutine.Stop();
    m_bLobbyCharactersInitialized = false;
    m_LobbyCharactersRoutine = Run(RunLobbyCharacters());
}

Routine CLobbyScene::RunLobbyCharacters() {
    for (const auto& slot : m_LobbyCharacters)
        if (slot) slot->RemoveCharacter();

    // The shared copy keeps this data alive over the frames that follow, even if the player's
    // preset is replaced meanwhile.
    const Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    if (custom) {
        // Bounded twice: `SlotCount` limits the custom data and the list's size limits the scene's
        // slots. The pause after each handled slot spreads the loading over several frames.
        for (int i = 0; i < CLobbyCustomData::SlotCount && i < int(m_LobbyCharacters.size()); ++i) {
            const Handle<CLobbyCharacterController>& slot = m_LobbyCharacters[i];
            if (!slot) continue;
            if (!custom->IsEnableEditChar(i)) {
                slot->GetNode()->SetActive(false);
                slot->RemoveCharacter();
                co_await NextFrame();
                continue;
            }
            slot->GetNode()->SetActive(true);
            const int id = custom->m_SelectCharIDs[i];
            const auto owned = CPlayer::CharacterInventory().GetCharacterByID(id);
            // An owned character is loaded by its UID. One the player does not own is loaded by
            // its plain ID.
            if (owned) {
                slot->LoadCharacterByUID(owned->UID, ANIMATION_TYPE::LOBBY_STAND);
                slot->SetAniAfterExpression();
            } else {
                slot->LoadCharacterByID(id, ANIMATION_TYPE::LOBBY_STAND);
            }
            slot->SetLobbyCustomCharacter();
            slot->GetNode()->SetLocalPosition(custom->m_CharacterMovePositions[i]);
            // The custom data keeps a single angle, the turn about the vertical axis: 90 becomes
            // {0, 90, 0}.
            slot->GetNode()->SetLocalEulerAngles({0, custom->m_CharacterRotations[i], 0});
            // A UID of 0 means the slot holds no owned character, so there is no expression to
            // look up.
            if (slot->GetUID() != 0) slot->SetCharacterExpressionByUID(slot->GetUID());
            co_await NextFrame();
        }
    }

    for (size_t i = 0; i < m_LobbyCharactersSpecial.size(); ++i) {
        const Handle<CLobbyCharacterController>& slot = m_LobbyCharactersSpecial[i];
        const int id = i < m_SpecialLobbyCharIDs.size() ? m_SpecialLobbyCharIDs[i] : 0;
        CDebug::Log(Format("LobbyCharactersSpecial[{0}] = {1}", i, id));
        if (!slot) continue;
        if (id != 0) {
            slot->GetNode()->SetActive(true);
            slot->LoadCharacterByID(id, ANIMATION_TYPE::SPECIAL_LOBBY_STAND);
            slot->SetLobbyCustomCharacter();
        } else {
            slot->GetNode()->SetActive(false);
            slot->RemoveCharacter();
        }
    }

    // The loops above fill slots whatever the background is; this hides the figures which its kind
    // does not show.
    RefreshLobbyCharacterVisiblity();
    SetSpecialLobbyCharacterSetting();
    // The flag goes up and the handle is emptied without a suspension between, so a waiter woken
    // by the empty handle finds the flag set and does not start over.
    m_bLobbyCharactersInitialized = true;
    m_LobbyCharactersRoutine = {};
}

Routine CLobbyScene::EnsureLobbyCharacters() {
    if (m_bLobbyCharactersInitialized) co_return;
    if (m_LobbyCharactersRoutine) co_await Until([this] { return !m_LobbyCharactersRoutine; });
    // The handle also empties when a routine is dropped before finishing. The flag is then still
    // false, and a new routine is started below.
    if (m_bLobbyCharactersInitialized) co_return;
    StartLobbyCharacters();
    co_await Until([this] { return m_bLobbyCharactersInitialized; });
}

// An ordinary background shows the normal figures, a special one the special figures, and other
// kinds neither. Touch colliders follow the visibility, so a hidden figure does not take touches.
void CLobbyScene::RefreshLobbyCharacterVisiblity() {
    const LobbyCustomResourceType type = ChosenBackgroundType();
    const bool normal = type == LobbyCustomResourceType::LRT_BACKGROUND;
    const bool special = type == LobbyCustomResourceType::LRT_SPECIAL;
    for (const auto& slot : m_LobbyCharacters) {
        if (!slot) continue;
        slot->SetRenderObjectActive(normal);
        slot->SetTouchColliderActive(normal);
    }
    for (const auto& slot : m_LobbyCharactersSpecial) {
        if (!slot) continue;
        slot->SetRenderObjectActive(special);
        slot->SetTouchColliderActive(special);
    }
}

// Reloads the first slot showing this character and stops there. The position, turn and expression
// are applied again after the load, so the figure stands as the player arranged it; slots beyond
// the custom data keep their place.
void CLobbyScene::UpdateLoabbyCharacterCostume(int64_t uid, int characterId) {
    const Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    for (size_t i = 0; i < m_LobbyCharacters.size(); ++i) {
        const Handle<CLobbyCharacterController>& slot = m_LobbyCharacters[i];
        if (!slot || slot->GetID() != characterId) continue;
        slot->LoadCharacterByUID(uid, ANIMATION_TYPE::LOBBY_STAND);
        slot->SetLobbyCustomCharacter();
        if (custom && i < size_t(CLobbyCustomData::SlotCount)) {
            slot->GetNode()->SetLocalPosition(custom->m_CharacterMovePositions[i]);
            slot->GetNode()->SetLocalEulerAngles({0, custom->m_CharacterRotations[i], 0});
        }
        slot->SetCharacterExpressionByUID(uid);
        return;
    }
}

// The additive slot

void CLobbyScene::SetAdditiveSceneType(ADDITIVE_SCENE_TYPE type) {
    if (type == m_CurAdditiveScene) return;
    // The new type is stored before the unload or load has begun, so a repeated call for the same
    // type returns early and does not start the work twice.
    const ADDITIVE_SCENE_TYPE previous = std::exchange(m_CurAdditiveScene, type);
    const Handle<CLobbyScene> self(this);
    if (previous == ADDITIVE_SCENE_TYPE::RUIN_ISLAND) {
        // Detached so that the unload finishes even if the lobby is destroyed meanwhile. The
        // handle is a parameter, not a capture: parameters are copied into the coroutine, while
        // captures would die with the temporary lambda at its first suspension.
        RunDetached([](Handle<CLobbyScene> lobby) -> Routine {
            co_await CSceneManager::Instance().UnloadAdditiveScene(SCENE_TYPE::RUIN_ISLAND);
            // Looked up after the unload, when the lobby may be gone. Its world is shown again
            // only once the island has left.
            const Handle<Node> world = lobby ? lobby->WorldRender() : nullptr;
            if (const Handle<CWorldRender> render = world ? world->GetComponent<CWorldRender>() : nullptr)
                render->SetActiveForCutscene(true);
        }(self));
    }
    if (type == ADDITIVE_SCENE_TYPE::RUIN_ISLAND) {
        // The lobby's world is hidden and the island's load begins in the panel's callback, so the
        // swap happens behind black.
        CUIManager::Instance().SetVisibleBlackPanel(true, [self] {
            if (self) self->SetActiveForCutScene(false);
            CSceneManager::Instance().LoadAdditiveScene(SCENE_TYPE::RUIN_ISLAND);
        });
    }
}
