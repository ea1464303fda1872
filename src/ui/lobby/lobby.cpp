/*
 * Runs the lobby window from its first set-up to its closing. Opening it attaches the event
 * handlers, puts the controls in their starting state and starts UpdateContent, a routine that
 * asks the server for one thing after another, then plays the greeting popups and last starts the
 * notices and the idle check. The routine's handle is the shared state to watch: it tells whether
 * a refresh is running, a new refresh stops the old one through it, and OnClose stops it too.
 * Waits on callbacks and on a change of day have a time limit, so a lost answer delays the refresh
 * but does not end it. Events from the shop, the slide menu and real-time play update single parts
 * of the window between refreshes.
 */
#include "ui/lobby/lobby.h"
#include "ui/events/total_event_popup.h"

#include "battle/rules/time_scale_manager.h"

#include "assets/voice_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/services/reporting.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "features/archive/archive_manager.h"
#include "features/arena/pvp_manager.h"
#include "features/chat/chatting_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/event_dungeons/event_boss.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "features/events/total_event_manager.h"
#include "features/friends/friend_messages.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/build_settings.h"
#include "foundation/language.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/supporter_data.h"
#include "player/contents/world_boss.h"
#include "player/lobby_custom.h"
#include "player/lobby_custom_data.h"
#include "player/mailbox.h"
#include "player/messages/archive_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "scenes/event_log_manager.h"
#include "scenes/lobby_scene.h"
#include "ui/account/service_migration.h"
#include "ui/character/character_fusion.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/event_buttons.h"
#include "ui/lobby/intelligence_package_button.h"
#include "ui/lobby/limited_personal_shop.h"
#include "ui/lobby/lobby_button.h"
#include "ui/lobby/lobby_slide.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/shop/subscribe.h"

#include <algorithm>

namespace {

// The names lobby_info_1 to lobby_info_8 mark how far a refresh came. Steps 2 to 4 are logged
// inside RefreshDatas, between steps 1 and 5 of UpdateContent, so the numbers rise in the order of
// execution and a new step has to keep that order.
void LogStep(const std::string& name) { CEventLogManager::Event(name); }

/// A friendly battle invitation that came while the lobby was away; without the real-time manager there is none.
void ShowRoomInvitations() {
    if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::Instance()->PvpRealtimeRoom().ShowInviteNoticePopup();
}

// A missing deck counts as an empty one. OnOpen asks this before it starts the idle voice.
bool DungeonTeamHasMembers() {
    const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    return deck && deck->MemberCount() > 0;
}

/// Holds the windows locked while the refresh runs, and lets them go however the refresh ends.
class WindowLock {
public:
    // Construction takes the lock at once, so the place where the object is declared decides which
    // steps run with the windows locked.
    WindowLock() { CUIManager::Instance().LockWindowsExceptMessagePopup(true); }
    // A copy would release the same lock a second time, perhaps while a later refresh holds it.
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;
    ~WindowLock() { Release(); }

    // Works once only: UpdateContent calls it before its last steps, and the destructor's later
    // call then finds m_Locked false and does nothing.
    void Release() {
        if (!m_Locked) return;
        m_Locked = false;
        CUIManager::Instance().LockWindowsExceptMessagePopup(false);
    }

private:
    bool m_Locked = true;
};

/// Waits for a flag that a callback raises. A callback that never comes (its request dropped after a change of day)
/// must not hold the lobby, so the wait gives up after a while and the refresh goes on without it.
Routine WaitForFlag(Shared<bool> flag, std::string what) {
    // The limit runs on unscaled time, so a changed or stopped time scale does not stretch it: a
    // wait that begins at 100.0 ends by 120.0 at the latest. Flag and text are taken by value
    // because the routine still needs them after it has been suspended.
    const double giveUp = Time::UnscaledNow() + CUILobby::AnswerWaitLimit;
    co_await Until([flag, giveUp] { return *flag || Time::UnscaledNow() >= giveUp; });
    if (!*flag) CDebug::LogWarning(Format("The lobby goes on without {0}", what));
}

// Ends when the day has changed, when the network object is gone, or after AnswerWaitLimit
// seconds, whichever comes first. The caller is not told which it was, so the steps after it must
// also work while the day is still changing.
Routine WaitWhileChangingDay() {
    const double giveUp = Time::UnscaledNow() + CUILobby::AnswerWaitLimit;
    co_await Until([giveUp] {
        return CNetwork::IsNull() || !CNetwork::Instance()->IsChangingDay || Time::UnscaledNow() >= giveUp;
    });
}

// Sends a request without the request lock and resumes once it has ended. The answer itself is
// dropped, so this suits requests whose result the caller does not read, such as the world boss
// information.
template <class R>
Routine SendAndWait(R request) {
    request.UseRequestLock = false;
    co_await CNetwork::Request(std::move(request));
}

// The start belongs to the period and the end does not: a banner from 10:00 to 12:00 runs at 10:00
// sharp but no longer at 12:00 sharp, so two banners that follow each other never overlap. A
// missing record counts as not running.
bool IsRunningNow(Row<CRecruitGroupTemplet> record, DateTime now) {
    return record && record->StartDateTime <= now && now < record->EndDateTime;
}

}  // namespace

// Life

TextHash CUILobby::GetWindowNameID() { return {}; }

void CUILobby::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    // The assignment replaces the whole set, so calling this again leaves no older entries behind.
    m_maskTopMenuHashSet = {TT_PLAYER,   TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_HIDEUI,
                            TT_ALL_MENU, TT_TITLE,  TT_BG,          TT_MAIL,    TT_CHAT};
}

// The set-up runs here and again from OnOpen. OnInitialize is built for that: its first half
// repeats, its second half runs once.
void CUILobby::OnAwake() {
    CUIWindow::OnAwake();
    OnInitialize();
}

void CUILobby::OnInitialize() {
    if (const auto bar = CUIManager::Instance().m_UITopMenu)
        bar->SetActiveHotTimeIcon(CBuffSystemManager::Instance().IsHotAnyTime());
    // What depends on the player's state starts hidden at every opening, so nothing from the
    // previous visit shows before it has been checked again. OnOpen decides on the fusion button
    // and UpdateContent on the migration button.
    for (const Handle<Node>& hidden :
         {m_DungeonHotTimeObject, m_AgitHotTimeObject, m_RequsetServiceMigrationButton, m_CharacterFusionButton}) {
        if (hidden) hidden->SetActive(false);
    }
    if (m_GuildRaidBuffButton) m_GuildRaidBuffButton->GetNode()->SetActive(false);
    if (m_IntelligenceButton) m_IntelligenceButton->GetNode()->SetActive(false);
    for (const auto& button : m_EventButtons) {
        if (button) button->GetNode()->SetActive(false);
    }
    // Everything below happens once for each window object: handlers are given to the buttons and
    // the stored notices are read. Work needed at every opening belongs above this line.
    if (m_bInit) return;

    for (const auto& button : m_BottomButtonGroup) {
        if (button) button->InitMenuButton([](MENU_STATE state) { CUIManager::MoveWindow(state); });
    }
    if (m_CUILobbySlide) m_CUILobbySlide->Init();
    for (const auto& button : m_LobbySlideButtons) {
        // The slide buttons go through MenuButton, and so through MoveToMenu, while the bottom
        // buttons above call CUIManager::MoveWindow directly. A rule added to MenuButton therefore
        // does not reach the bottom row.
        if (button) button->InitMenuButton(Guard([this](MENU_STATE state) { MenuButton(state); }));
    }
    m_bInit = true;
    SetSubScribeProductDatas();

    m_SubscribeNotiPrefStateSet.clear();
    // The preference holds state numbers separated by commas. "1, 3" gives the states numbered 1
    // and 3, since the parts are trimmed first; a part that is not a number, including the empty
    // one of an unset preference, is skipped.
    for (const std::string& part : Split(Preferences().GetString(m_SubscribeNotiPrefKey), ',')) {
        if (const auto number = ParseInt(Trim(part)))
            m_SubscribeNotiPrefStateSet.insert(PlayerPrefsSubscribeNotiState(*number));
    }
}

void CUILobby::OnOpen() {
    // The time scale is reset on entry and again in OnClose, so a speed set elsewhere does not
    // carry into the lobby, nor one set here out of it.
    CTimeScaleManager::Instance()->ResetTimeScale(true);
    m_SlideAnim = {};
    if (m_TagFirstPurchaseMonthPack) m_TagFirstPurchaseMonthPack->SetActive(false);

    CUIManager::Instance().AttachEvent(this);
    // Remembered so that OnClose detaches only what was attached, even if it is called with no
    // opening before it.
    m_bEventsAttached = true;
    // Room invitations are listened to only while friendly real-time play is open. OnClose
    // detaches without asking this again, because the answer may have changed in the meantime.
    if (const auto realtime = CPVPRealTimeManager::Instance();
        realtime && realtime->IsOpenPvpRealtime(MATCH_TYPE::FRIENDLY, PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, false))
        realtime->AttachEvent(this);

    OnInitialize();
    StartUpdateContent();
    CUIFaceIcon::PrepareHeroFaces();

    const Handle<CLobbyScene> scene = CLobbyScene::Instance();
    const auto custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    const auto background =
        custom ? ItemTables::Instance().GetLobbyCustomResourceTemplet(custom->m_SelectBGOID) : nullptr;
    // A side story or event picture as background keeps the idle voice silent, as do a running
    // tutorial and an empty dungeon team. With no custom data or no record for it, the background
    // counts as an ordinary one.
    const bool pictureBackground = background && (background->Type == LobbyCustomResourceType::LRT_SIDESTORY ||
                                                  background->Type == LobbyCustomResourceType::LRT_EVENT);
    if (!IsTutorialRunning() && !pictureBackground && !CVoiceManager::IsNull() && DungeonTeamHasMembers())
        CVoiceManager::Instance()->SetLobbyIdle();
    // The one step that waits for this window rather than for the lobby scene.
    if (CTutorialManager& tutorial = CTutorialManager::Instance(); tutorial.CurrentTutorialStep == 42)
        tutorial.CheckStart();

    if (scene) scene->SetAdditiveSceneType(ADDITIVE_SCENE_TYPE::LOBBY);
    if (m_CharacterFusionButton) {
        const auto fusions = CharacterTables::Instance().GetAllCharacterFusionTemplets();
        // Both conditions are needed: the content must be unlocked and the tables must hold at
        // least one fusion, otherwise the button would open a list with nothing in it.
        m_CharacterFusionButton->SetActive(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::CHARACTER_FUSION) &&
                                           fusions && !fusions->empty());
    }
}

void CUILobby::OnEnable() {
    CUIWindow::OnEnable();
    Run(CoEntranceAnimation());
}

// The three sides come in one after the other. With the default delays of 0.1 the top bar and the
// bottom play at the end of the first frame, the left side about 0.1 seconds later and the right
// side about 0.2 seconds later. Each delay counts from the step before it, so a longer bottom
// delay also moves the right side.
Routine CUILobby::CoEntranceAnimation() {
    co_await EndOfFrame();
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->LobbyEnterAnim();
    if (m_BottomUIAnim) m_BottomUIAnim->Play("Open");
    co_await WaitSeconds(m_BottomUIDelay);
    if (m_LeftUIAnim) m_LeftUIAnim->Play("Open");
    co_await WaitSeconds(m_LeftUIDelay);
    if (m_RightUIAnim) m_RightUIAnim->Play("Open");
}

void CUILobby::OnDisable() {
    CUIWindow::OnDisable();
    // The idle check and its touch subscription end together with the window's visibility;
    // UpdateContent starts the check again at the end of a refresh.
    m_IdleTimeCheckCoroutine.Stop();
    m_IdleTimeCheckCoroutine = {};
    m_TouchStart = {};
}

void CUILobby::OnClose() {
    if (m_bEventsAttached) CUIManager::Instance().DetachEvent(this);
    if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::Instance()->DetachEvent(this);
    m_bEventsAttached = false;
    // A refresh cut short here never reaches its own last line, which clears the handle. Without
    // clearing it here, IsUpdatingContent would go on reporting a refresh after the window has
    // closed.
    if (m_UpdateContentCoroutine) {
        m_UpdateContentCoroutine.Stop();
        m_UpdateContentCoroutine = {};
    }
    m_WaitUpdateNotieCoroutine.Stop();
    CUIManager::Instance().LockWindows(false);
    if (m_CUILobbyLimitedPersonalShop) m_CUILobbyLimitedPersonalShop->Close();
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    if (const auto scene = CLobbyScene::Instance(); camera && scene && scene->IsSpecialLobby())
        camera->ForceResetSpecialLobbyAnimation(false);
    CTimeScaleManager::Instance()->ResetTimeScale(true);
    if (camera && camera->PostEffect && CLobbyScene::Instance()) camera->PostEffect->SetMotionBlur(false);
}

void CUILobby::Release() {
    CUIWindow::Release();
    // The manager is checked each time because this can run during shutdown, when it may already
    // be gone.
    if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->StopLobbyPrevSoundVoice(0);
    if (m_EventRollingBanner) m_EventRollingBanner->Close();
    if (!CVoiceManager::IsNull()) CVoiceManager::Instance()->EndIdleVoice();
}

// The content refresh

void CUILobby::StartUpdateContent() {
    // At most one refresh runs at a time. A second one beside it would send the requests twice and
    // play the greeting popups over each other.
    if (m_UpdateContentCoroutine) m_UpdateContentCoroutine.Stop();
    m_UpdateContentCoroutine = Run(UpdateContent());
}

Routine CUILobby::UpdateContent() {
    if (const auto scene = CLobbyScene::Instance()) scene->RestoreSideStoryBG();

    // The menus are brought up to date from what the client already knows, before the first
    // request, so they do not wait for the network.
    if (m_CUILobbySlide) m_CUILobbySlide->UpdateSlideButtonUI();
    for (const auto& button : m_LobbySlideButtons) {
        if (button) button->GetNode()->SetActive(button->IsActive());
    }
    for (const auto& button : m_BottomButtonGroup) {
        if (!button) continue;
        button->UpdateContentLock();
        button->UpdateGuideQuestImage();
    }

    if (!IsTutorialRunning()) {
        const Handle<CLobbyScene> scene = CLobbyScene::Instance();
        // The scene remembers the success, so later openings within the same scene skip this
        // request, while a failed one is tried again at the next refresh.
        if (scene && !scene->IsShopIgnoreRequestSucceeded) {
            CWebREQ_ShopIgnore request;
            request.UseRequestLock = false;
            const auto answer = co_await CNetwork::Request(std::move(request));
            // The scene is looked up anew because it may have been left while the answer was on
            // its way; the handle from before the wait must not be relied on.
            if (const auto still = CLobbyScene::Instance()) still->SetShopIgnoreRequestSucceeded(bool(answer));
        }
        co_await WaitWhileChangingDay();
    }

    if (m_RequsetServiceMigrationButton)
        m_RequsetServiceMigrationButton->SetActive(CUIServiceMigration::GetRequsetServiceMigration());

    // Taken only after the waits above, so the windows stay usable during the shop request and the
    // change of day. From here to Release the player cannot walk into another window in the middle
    // of the popups.
    WindowLock lock;
    LogStep("lobby_info_1");
    co_await RefreshDatas();
    LogStep("lobby_info_5");
    co_await ShowPopups();
    LogStep("lobby_info_6");
    co_await UpdateRedDot();
    LogStep("lobby_info_7");
    co_await ShowFirstBuyPopup();
    co_await CheckSubscribePopup();
    co_await ShopNotiConfirm();

    CMailbox::RefreshMail();
    // RefreshDatas has renewed the product list by now, so the subscription data built from it at
    // the opening may be out of date.
    SetSubScribeProductDatas();
    RefreshFirstPurchaseTag();
    lock.Release();
    LogStep("lobby_info_8");

    // These steps come after the lock is released and are not waited for. The idle check in
    // particular starts last, so the time spent on popups does not count as idle time.
    UpdateNoti();
    ShowRoomInvitations();
    StartCheckIdle();
    // Buttons in this column may have been shown or hidden during the refresh; the immediate
    // rebuild closes the gaps without waiting for the next layout pass.
    if (m_RightUILayout) RebuildLayoutNow(m_RightUILayout);
    // Marks the refresh as finished for IsUpdatingContent and keeps OnClose from stopping a
    // routine that has already ended.
    m_UpdateContentCoroutine = {};
}

// Only some steps are waited for. The battle power, supporter, archive and guild requests are sent
// and left to their callbacks, so a slow answer there does not hold up the popups; the defence
// deck, event boss, recruit schedule, world boss and product list are waited for in turn.
Routine CUILobby::RefreshDatas() {
    CCharacterInventory& characters = CPlayer::CharacterInventory();
    if (characters.IsRefreshData()) {
        CWebREQ_UserBattlePower request;
        request.BattlePower = characters.GetBattlePowerAllCharacter();
        // The sum is copied out before the request is moved away, since a moved-from request must
        // not be read again.
        request.UseRequestLock = false;
        // The report goes on its own; the sum it carried is the one the server knows once it has taken it.
        const int reported = request.BattlePower;
        CNetwork::Request(std::move(request), [reported](Shared<CWebRES_UserBattlePower>) {
            CPlayer::CharacterInventory().SetBattlePower(reported);
        });
    }
    LogStep("lobby_info_2");
    co_await CPVPManager::Instance().UpdateDeffenceDeck(false);

    // A new player's first characters stand in as supporters until the player chooses.
    const bool anySupporter = std::ranges::any_of(
        CPlayer::MySupporterDic.Values(), [](const auto& supporter) { return supporter && supporter->CharID > 0; });
    // Both conditions matter: from level 2 on, an empty supporter list is left as it is, and at
    // level 1 a single chosen supporter is enough to prevent this request from replacing it.
    if (CPlayer::UserLevel() == 1 && !anySupporter) {
        CWebREQ_FriendSupporterRegister request;
        for (int element = 0; element <= 4; ++element) {
            const auto owned = characters.GetCharacterListFromElement(CHARACTER_ELEMENT_TYPE(element));
            // An element without characters adds no entry. A player who owns characters of
            // elements 0 and 3 only sends two entries, each with the first character in that
            // element's list.
            if (owned.empty() || !owned.front()) continue;
            WSMySupporterData entry;
            entry.CharUID = std::to_string(owned.front()->UID);
            entry.Type = element;
            entry.BattlePower = owned.front()->BattlePower();
            request.CharList.push_back(entry);
        }
        request.UseRequestLock = false;
        CNetwork::Request(std::move(request), [](Shared<CWebRES_FriendSupporterRegister>) {});
    }

    if (CArchiveManager::Instance().IsRefreshData) {
        CWebREQ_ArchiveInfo request;
        request.UseRequestLock = false;
        CNetwork::Request(std::move(request), [](Shared<CWebRES_ArchiveInfo>) {});
    }
    if (CPlayer::Mailbox().IsRefreshData()) CMailbox::RefreshMail();

    LogStep("lobby_info_3");
    {
        // If the request fails, the cached information stays as it was, so readers may see data
        // from an earlier refresh.
        CWebREQ_EventBossInfo request;
        // The lobby keeps only the lobby's part: the rankings are the boss window's to ask for.
        if (const auto answer = co_await CNetwork::Request(std::move(request)))
            CPlayer::EventBoss().m_EventBossInfoCached =
                MakeShared<CWebRES_EventBossInfo>(static_cast<const CWebRES_EventBossInfoForLobby&>(*answer.Result()));
    }

    LogStep("lobby_info_4");
    {
        // The flag is shared rather than a local variable because the callback can come after the
        // wait has given up, when this block has already been left.
        const auto answered = MakeShared<bool>(false);
        const bool asked = CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::RECRUIT, false,
                                                              Guard([this, answered](const SchedulerList& list) {
                                                                  *answered = true;
                                                                  ApplyRecruitSchedule(list);
                                                              }));
        (void)asked;
        co_await WaitForFlag(answered, "the recruit schedule");
    }

    if (!CPlayer::WorldBoss().m_bInit) co_await SendAndWait(CWebREQ_WorldBossInfo());

    CGuild& guild = CPlayer::Guild();
    // The guild is asked for until one answer has set this flag; later refreshes only redraw the
    // balloon from the data at hand. The chat connection also hangs on that first answer.
    if (guild.m_bIsCheckFirst) {
        SetGuildBalloon();
    } else {
        CWebREQ_GuildInfo request;
        request.IsMasterChangeCheck = 0;
        request.UseRequestLock = false;
        CNetwork::Request(std::move(request), Guard([this](Shared<CWebRES_GuildInfo>) {
                              CPlayer::Guild().m_bIsCheckFirst = true;
                              for (const auto& button : m_BottomButtonGroup) {
                                  if (button)
                                      button->UpdateRedDotImage(MENU_STATE::GUILD,
                                                                CPlayer::IsNotice(MENU_STATE::GUILD));
                              }
                              CChattingManager::Instance().ConnectChatServer();
                              SetEventBanner();
                              SetGuildBalloon();
                          }));
    }

    // Asked once and used for the whole row, so the mission manager does not repeat its search for
    // each button.
    const bool missionNotice = IsMissionIconNotice();
    for (const auto& button : m_BottomButtonGroup) {
        if (button) button->UpdateRedDotImage(MENU_STATE::MISSION, missionNotice);
    }

    NoteStep("Product");
    CShopManager::Instance()->InitGeneralShopDic();
    co_await CShopManager::Instance()->CoRefreshProductList(false);

    NoteStep("ChangeDay");
    SetEventBanner();
    // The day can also change during the requests above, so it is waited for a second time before
    // the event buttons read their data.
    co_await WaitWhileChangingDay();
    NoteStep("m_EventButtons");
    UpdateEventButton();
}

// Rebuilds the pickup sets from nothing, so banners that have ended drop out without being removed
// one by one. Only entries that are recruit data and are running at the server's present time
// count.
void CUILobby::ApplyRecruitSchedule(const SchedulerList& list) {
    CRecruitManager& recruit = *CRecruitManager::Instance();
    recruit.m_SeasonalPickupIds.clear();
    recruit.m_TelvaFesPickupIds.clear();
    const DateTime now = CPlayer::ServerTime_RealTime();
    bool pickupSet = false;
    for (const auto& entry : list) {
        const auto banner = entry.As<CUIRecruitData>();
        if (!banner || !IsRunningNow(banner->Templet, now)) continue;
        const CRecruitGroupTemplet& record = *banner->Templet;
        // The first running pickup that is not a battle pass one supplies the end time, so the
        // order of the list decides between several. Later ones fall through to the branches
        // below, which do not match their type.
        if (record.RecruitType == RECRUIT_TYPE::PICKUP && record.RibbonType != RECRUIT_BADGE_TYPE::BATTLEPASS &&
            !pickupSet) {
            recruit.PickupEndTime = record.EndDateTime;
            pickupSet = true;
        } else if (record.RecruitType == RECRUIT_TYPE::SEASONAL) {
            recruit.m_SeasonalPickupIds.insert(banner->GroupID);
        } else if (record.RecruitType == RECRUIT_TYPE::TELVA_FES) {
            recruit.m_TelvaFesPickupIds.insert(banner->GroupID);
        }
    }
    if (m_TagSeasonalPickup) m_TagSeasonalPickup->SetActive(!recruit.m_SeasonalPickupIds.empty());
    // The tags are chosen by position, 1 for Japanese and 0 for every other language, so a
    // template with fewer than two is left alone. All are hidden first, so a change of language
    // does not leave both showing.
    if (m_TagTelvaFesPickup.size() > 1) {
        for (const auto& tag : m_TagTelvaFesPickup) {
            if (tag) tag->SetActive(false);
        }
        if (!recruit.m_TelvaFesPickupIds.empty()) {
            const bool japanese = COption::LanguageType() == COption::LANGUAGE_TYPE::JAPANESE;
            if (const auto& tag = m_TagTelvaFesPickup.at(japanese ? 1 : 0)) tag->SetActive(true);
        }
    }
}

// Red dots, banners and buttons

bool CUILobby::IsMissionIconNotice() { return CMissionManager::Instance().IsGetRewardMission(); }

// The event dot comes first because it does not depend on the adventure dot, whose absence ends
// the method early. The adventure dot sums up seven menus and lights as soon as one of them has
// news.
void CUILobby::RefreshAdventureRedDot() {
    if (m_EventRedDotObject) m_EventRedDotObject->SetActive(CTotalEventManager::Instance().GetIsNoti());
    if (!m_AdventureRedDotObject) return;
    using enum MENU_STATE;
    const bool news = std::ranges::any_of(
        std::initializer_list<MENU_STATE>{ADVENTURE, SIDESTORY, PVE, PVP_LOBBY, WORLD_BOSS, IRREGULAR, CHALLENGE_SWEEP},
        [](MENU_STATE menu) { return CPlayer::IsNotice(menu); });
    m_AdventureRedDotObject->SetActive(news);
}

void CUILobby::UpdateEventButton() {
    for (const auto& button : m_EventButtons) {
        if (button) button->SetData();
    }
}

void CUILobby::SetEventBanner() {
    if (!m_EventRollingBanner) return;
    m_EventRollingBanner->GetNode()->SetActive(true);
    m_EventRollingBanner->SettingBanner();
}

// Showing also opens the limited shop's announcement again. Hiding does not call its Close; that
// happens in OnClose.
void CUILobby::ShowUI(bool show) {
    for (const auto& object : m_ShowUI) {
        if (object) object->SetActive(show);
    }
    if (show && m_CUILobbyLimitedPersonalShop) m_CUILobbyLimitedPersonalShop->Open();
}

void CUILobby::RecoverTopMenu() { CUIManager::Instance().OpenTopMenu(Handle<CUIWindow>(this)); }

void CUILobby::UnLockCheat() {
    for (const auto& button : m_BottomButtonGroup) {
        if (button) button->UpdateContentLock();
    }
}

void CUILobby::RefreshFirstPurchaseTag() {
    CDebug::Log("The lobby hides the first-purchase tag of the month pack");
    if (m_TagFirstPurchaseMonthPack) m_TagFirstPurchaseMonthPack->SetActive(false);
}

// Types not listed are ignored. The end of a purchase and newly arrived shop information share one
// path because either can change which subscriptions are active; the data is rebuilt before the
// popup routine starts, which is handed a delay of 0.15.
void CUILobby::HandleEvent(IEventType type, const EventArgs&) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_INVITE: ShowRoomInvitations(); break;
        case IEventType::UI_LOBBYSLIDE_REDDOT:
            RefreshAdventureRedDot();
            if (m_CUILobbySlide) m_CUILobbySlide->UpdateSlideReddot();
            for (const auto& button : m_LobbySlideButtons) {
                if (button) button->UpdateReddotUI();
            }
            break;
        case IEventType::UI_CUISHOPBUY_END_CALLBACK:
        case IEventType::DATA_SCHEDUL_RESPONCE_SHOP_INFO:
            SetSubScribeProductDatas();
            RefreshFirstPurchaseTag();
            Run(ShowEventButtonPopup(0.15f));
            break;
        default: break;
    }
}

// Returns true at once, before the player has answered; the game quits later, from the callback,
// and only on a confirmation.
bool CUILobby::OnTopSubMenuBackStep() {
    CUIMessageBox::QuestionMessage("", GetML("SYS_GAME_QUIT_TOOLTIP"))->SetButton([](bool confirmed) {
        if (confirmed) Engine::Current().Quit();
    });
    return true;
}

// Navigation

void CUILobby::MenuButton(MENU_STATE state) { MoveToMenu(state); }

void CUILobby::OnClickTotalEvent() { CUIManager::Instance().GetUI<CUITotalEventPopup>()->Open(0); }

void CUILobby::OnClickRecommendShop() {
    CDebug::Log("The lobby's recommended shop was pressed");
    MoveToMenu(MENU_STATE::SHOP);
}

void CUILobby::OnClickGuildRaidBuff() { Run(Co_GuildDungeonSweepAndBuff()); }

void CUILobby::OnClickSubScribe() {
    if (const auto popup = CUIManager::Instance().GetUI<CUISubscribePopup>()) popup->Open();
}

void CUILobby::OnClickCharacterFusion() {
    if (const auto fusion = CUIManager::Instance().GetUI<CUICharacterFusion>()) fusion->Open();
}

void CUILobby::OnClickLimitedPersonalShop() { MoveToMenu(MENU_STATE::LIMITED_PERSONAL_SHOP); }

void CUILobby::OnClickRequsetServiceMigration() { CUIServiceMigration::RequsetServiceMigration(); }

void CUILobby::OnClickGuideQuest() { MoveToMenu(MENU_STATE::GUIDE_QUEST); }

void CUILobby::OnClickTestButton() {
#ifndef NDEBUG
    // Compiled in only when NDEBUG is not defined; otherwise pressing the button does nothing.
    Run(CoTest());
#endif
}

// The developers' button: the draw of lots again, as the lobby's entry plays it.
Routine CUILobby::CoTest() { co_await CoDrawLots(); }

// Text and name are taken by value, so they outlive the caller's strings while the transfer runs.
// Without an upload address the routine ends before it builds anything.
Routine CUILobby::UploadServerTime(std::string text, std::string fileName) {
    const std::string& address = BuildSetting("SERVER_TIME_UPLOAD_URL");
    if (address.empty()) co_return;
    // The tick count in hexadecimal keeps the boundary from turning up in the text by chance. For
    // 255 ticks it would be 27 dashes and "ff"; in the body the part then opens with two more
    // dashes, 29 in all, and the closing line adds another two at its end, as the multipart format
    // demands.
    const std::string boundary = std::string(27, '-') + FormatValue(Time::UtcNow().Ticks(), "x");
    HttpRequest request;
    request.Url = address;
    request.Method = HttpMethod::Post;
    request.Headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    request.Body = Format(
                       "--{0}\r\nContent-Disposition: form-data; name=\"fileToUpload\"; filename=\"{1}\"\r\n"
                       "Content-Type: plain/text\r\n\r\n",
                       boundary, fileName) +
                   text + "\r\n--" + boundary + "--\r\n";
    // The transfer is let go, and so released, when it ends or when the lobby goes.
    const HttpTransfer transfer(std::move(request));
    // Capturing by reference works here because the transfer lives in the routine itself and stays
    // there while it is suspended.
    co_await Until([&] { return transfer.IsDone(); });
    if (!transfer.Response().Succeeded())
        CDebug::LogWarning("The server time upload failed: " + transfer.Response().Error);
}

// Each step is written under the same key, so a report names the step the refresh reached last,
// not the whole path.
void CUILobby::NoteStep(const std::string& step) { CrashReports::Get().SetKey("Lobby", step); }
