/*
 * Runs the window over the guild hall, from loading the guild to leaving for the lobby. Open may
 * first send a detached request, and only its success marks the guild as loaded and opens the
 * window. OnOpen brings the camera back and, once the guild is loaded, starts two routines side by
 * side: the opening checks, which show their messages one after another, and the raid banner,
 * which looks at the server time every second. Touches stay blocked from OnOpen until the tutorial
 * check. Button clicks and taps on a building both end in MoveTo, which hands the move to the
 * scene.
 */
#include "ui/guild/guild_agit.h"

#include "base/strings.h"
#include "data/guild/guild_tables.h"
#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/chat/chatting_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_raid_season_popup.h"

namespace {

CGuild& HallGuild() { return CPlayer::Guild(); }

}  // namespace

// Taps on the hall

const std::vector<std::pair<std::string_view, GuildAgitMenuType>>& CUIGuildAgit::Buildings() {
    // Built once and returned by reference. No name part contains another, so a collider named
    // after one building matches one entry.
    static const std::vector<std::pair<std::string_view, GuildAgitMenuType>> buildings{
        {"Button_Management", GuildAgitMenuType::Manage},  {"Button_Dungeon", GuildAgitMenuType::Dungeon},
        {"Button_Shop", GuildAgitMenuType::Shop},          {"Button_MonolithDoor", GuildAgitMenuType::Monolith},
        {"Button_BuffDoor", GuildAgitMenuType::TopRanker},
    };
    return buildings;
}

// Turns a tap into a ray from the main camera and looks up the collider it hits by name.
void CUIGuildAgit::OnPointerClick(const PointerEvent& event) {
    // A pinch or a second finger is no tap on a building.
    if (IsTouchBlocked() || Input::TouchCount() > 1) return;
    const Handle<Camera> camera = Camera::Main();
    const int layer = Layers::Find("UI");
    // A negative layer number means that the layer was not found, and no mask can be made from it.
    if (!camera || layer < 0) return;
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(event.Position), Infinity, Layers::Mask(layer));
    if (!hit || !hit->Collider) return;
    const std::string name = ToLowerAscii(hit->Collider->GetNode()->Name());
    // Case is ignored and the part may stand anywhere in the name: "button_shop_01" leads to the
    // shop.
    for (const auto& [part, type] : Buildings())
        if (name.find(ToLowerAscii(part)) != std::string::npos) MoveTo(type);
}

// Opening

TextHash CUIGuildAgit::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GUILD"); }

void CUIGuildAgit::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU,   TT_TITLE,
                            TT_MAIL, TT_CHAT,   TT_GUILD_COIN,  TT_GUILD_MEDAL};
}

bool CUIGuildAgit::IsTouchBlocked() const { return m_TouchBlockObject->IsActive(); }

// When the guild still has to be loaded, nothing opens here; CoLoadGuild opens the window after a
// good answer. With `loadGuild` false the window opens at once, but OnOpen skips its checks as
// long as the guild is not marked as loaded.
void CUIGuildAgit::Open(bool loadGuild) {
    if (loadGuild && !m_bInitGuildInfo) {
        RunDetached(CoLoadGuild(Handle<CUIGuildAgit>(this), false));
        return;
    }
    OpenUI();
}

// Static and given a handle, because the window may be gone when the answer arrives. No member may
// be touched before the handle is checked after the wait.
Routine CUIGuildAgit::CoLoadGuild(Handle<CUIGuildAgit> self, bool reopen) {
    CWebREQ_GuildInfo request;
    request.UseRequestLock = false;
    // A failed request leaves m_bInitGuildInfo as it was, so a window that has not loaded yet asks
    // again at its next Open.
    if (!co_await CNetwork::Request(request)) co_return;
    // An answer that leaves the player without guild info is handled as a removal from the guild,
    // and the window does not open.
    if (!HallGuild().m_MyGuildInfo) {
        CGuild::OnGuildBanCallBack();
        co_return;
    }
    CChattingManager::Instance().RequestGuild();
    if (!self) co_return;
    self->m_bInitGuildInfo = true;
    // A window that is already open gets OnOpen called directly, which runs the opening checks
    // again; a closed one takes the normal way.
    if (reopen && self->IsOpen)
        self->OnOpen();
    else
        self->OpenUI();
}

void CUIGuildAgit::OnOpen() {
    m_bLeaving = false;
    MoveCameraToHall();
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    // Without a loaded guild only the camera and the top menu are brought up to date.
    if (!m_bInitGuildInfo) return;
    // Must come before the checks start, since CheckGuildTutorial lifts this block again.
    m_TouchBlockObject->SetActive(true);
    CUIManager::Instance().SetVisibleBlackPanel(false, 0.0f);
    Run(CoOpeningChecks());
    UpdateRedDots();
    CheckGuildRaidTime();
}

void CUIGuildAgit::MoveCameraToHall() {
    const auto scene = CGuildAgitScene::Instance();
    const Handle<CLobbyCameraController> camera = scene ? scene->CameraController() : Handle<CLobbyCameraController>();
    if (scene) {
        // Leaving the hall turns this off, so each opening has to turn it on again or the back key
        // would stay dead.
        scene->IsBackEnabled = true;
        scene->ReturnToHall();
    }
    // Without a camera controller no end callback would come, so the names are shown at once.
    if (!camera) {
        m_NamesObject->SetActive(true);
        return;
    }
    camera->SetBgBlurMode(false, 1.0f, 2, 1.0f);
    // The buildings' names come up once the camera is over the hall.
    camera->m_EndCallback = Guard([this] { m_NamesObject->SetActive(true); });
}

// The board's dot stands for an open dungeon battle, an open raid battle or a raid reward; the
// buff room's dot for an available raid buff. Without a guild both dots stay as they are.
void CUIGuildAgit::UpdateRedDots() {
    const auto guild = HallGuild().m_MyGuildInfo;
    if (!guild) return;
    m_BuffBoardRedDotObject->SetActive(guild->IsNotiGuildDungeonBattle() || guild->IsNotiGuildRaidBattle() ||
                                       guild->GetIsEnableRaidReward());
    m_BuffRoomRedDotObject->SetActive(guild->GetIsEnableGuildRaidBuff());
}

void CUIGuildAgit::ShowRaidBanners(bool battle, bool calc) {
    m_GuildRaidBattleObject->SetActive(battle);
    m_GuildRaidCalcObject->SetActive(calc);
}

void CUIGuildAgit::ShowRaidBannerText(const Handle<Text>& text, std::string_view key) {
    text->SetText(GetML(key));
    // The new text can have another length, so its layout is rebuilt right away.
    RebuildLayoutNow(RectTransform::Of(text->GetNode()));
}

// Hides both banners first, so every early return below leaves none standing. A raid ID of 0 means
// that there is no current raid.
void CUIGuildAgit::CheckGuildRaidTime() {
    ShowRaidBanners(false, false);
    if (!CGuild::IsOpenGuildRaid()) return;
    // OnOpen can run again while the window is open, and without this stop two banner loops would
    // run side by side.
    m_CoCheckGuildRaid.Stop();
    const auto& guild = HallGuild().m_MyGuildInfo;
    if (!guild || guild->m_nCurrentGuildRaidID == 0) return;
    m_GuildRaidTemplet = GuildTables::Instance().GetGuildRaidTemplet(guild->m_nCurrentGuildRaidID);
    if (m_GuildRaidTemplet) m_CoCheckGuildRaid = Run(RunCheckGuildRaid());
}

// Shows the battle banner from the start up to the reward time, and the counting banner from the
// reward time up to the end. Each span leaves out its last moment: with a reward time of 12:00:00,
// that very second already shows the counting banner.
Routine CUIGuildAgit::RunCheckGuildRaid() {
    ShowRaidBanners(false, false);
    // The loop keeps its own row, so it does not depend on later changes to the member.
    const Row<CGuildRaidTemplet> raid = m_GuildRaidTemplet;
    const DateTime first = CPlayer::ServerTime_RealTime();
    if (!raid || first < raid->StartDateTime || first > raid->EndDateTime) co_return;
    while (true) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        if (raid->StartDateTime <= now && now < raid->RewardDateTime) {
            ShowRaidBanners(true, false);
            ShowRaidBannerText(m_GuildRaidBattleText, "SYS_GUILD_RAID_PROCEED_MES");
        } else if (raid->RewardDateTime <= now && now < raid->EndDateTime) {
            ShowRaidBanners(false, true);
            ShowRaidBannerText(m_GuildRaidCalcText, "SYS_GUILD_RAID_REWARD_MES");
        } else {
            // At the end time the loop finishes for good; a later season gets its banner only
            // through a new CheckGuildRaidTime.
            ShowRaidBanners(false, false);
            co_return;
        }
        co_await WaitRealSeconds(1);
    }
}

// Each check is awaited, so their windows do not overlap. The touch block falls in the third step,
// so the hall reacts to taps only after the first two have finished. A tutorial that starts skips
// the raid season check.
Routine CUIGuildAgit::CoOpeningChecks() {
    co_await CheckAttend();
    co_await CheckChangeMaster();
    if (!CheckGuildTutorial()) co_return;
    co_await CheckGuildRaidSeason();
}

bool CUIGuildAgit::CheckGuildTutorial() {
    const bool tutorial = CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::GUILD);
    // Lifted whether or not a tutorial starts, since nothing else in this class takes the block
    // off.
    m_TouchBlockObject->SetActive(false);
    return !tutorial;
}

// The request gets the track and its outcome is read from there: without a received reward no
// popup opens.
Routine CUIGuildAgit::CheckAttend() {
    if (!HallGuild().IsEnableAttend()) co_return;
    CAttendance& attendance = CPlayer::Attendance();
    const auto track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_GUILD);
    co_await attendance.ReqAttendanceReward(track);
    if (!track || !track->IsReceiveReward) co_return;
    track->IsShowRewardPopup = true;
    co_await CAttendance::OpenAttendecnePopup(track);
}

Routine CUIGuildAgit::CheckChangeMaster() {
    CGuild& guild = HallGuild();
    // An empty new name means that there is no change to tell.
    if (guild.m_strNewMasterName.empty()) co_return;
    const auto box = CUIMessageBox::OpenMessage(
        GetML("SYS_DEFAULT_NOTIFY"),
        GetML("SYS_GUILD_MASTER_AUTO_SUCCESS_MES", guild.m_strOldMasterName, guild.m_strNewMasterName));
    if (box) co_await box->ResultButton();
    // The names belong to the player's guild and outlive this window, so they are cleared after
    // the message or it would come back at the next opening.
    guild.m_strOldMasterName.clear();
    guild.m_strNewMasterName.clear();
}

// Shows at most one thing per pass: the ranking reward while its flag is set, otherwise the start
// of a new season.
Routine CUIGuildAgit::CheckGuildRaidSeason() {
    CGuild& guild = HallGuild();
    if (!guild.m_MyGuildInfo) co_return;
    if (!guild.m_bCheckSeasonRankingReward) {
        CheckGuildRaidStart(*guild.m_MyGuildInfo);
        co_return;
    }
    // The same handle registers and releases the block, so both calls have to use this one.
    const Handle<Object> blocker(this);
    CUIManager::Instance().RegisterBlockWindow(blocker);
    CWebREQ_GuildRaidRankingReward request;
    request.GuildUID = std::to_string(guild.m_MyGuildInfo->m_nGuildUID);
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    // The block goes whatever the answer: a refused reward must not leave the hall locked.
    CUIManager::Instance().ReleaseBlockWindow(blocker);
    if (!answer) co_return;
    // Cleared only after a good answer; a failed request leaves the flag set, and the next opening
    // checks ask again.
    guild.m_bCheckSeasonRankingReward = false;
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidStartEndPopUp>())
        popup->OpenGuildRaidReward(*answer.Result());
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
}

// Announces a season through its raid ID, compared with the last one shown, which is kept in the
// player preferences and counts as 0 when none was saved.
void CUIGuildAgit::CheckGuildRaidStart(const CGuildInfo& guild) {
    const int raidID = guild.m_nCurrentGuildRaidID;
    const auto raid = raidID == 0 ? nullptr : GuildTables::Instance().GetGuildRaidTemplet(raidID);
    if (!raid || !CGuild::IsOpenGuildRaid()) return;
    const int shown = CPlayerPrefs::GetInt(CPlayerPrefs::GUILD_RAID_SHOW_NEW_SEASON_ID, 0);
    if (!GuildRaidSeasonRules::ShowsStart(raidID, shown, raid->StartDateTime, raid->RewardDateTime,
                                          CPlayer::ServerTime_RealTime()))
        return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIGuildRaidStartEndPopUp>()) popup->OpenGuildRaidStart(*raid);
    // Remembered so that the next check knows this season as the one already shown.
    CPlayerPrefs::SetInt(CPlayerPrefs::GUILD_RAID_SHOW_NEW_SEASON_ID, raidID);
}

void CUIGuildAgit::ShowHall() {
    m_NamesObject->SetActive(true);
    if (const auto scene = CGuildAgitScene::Instance()) scene->ReturnToHall();
}

void CUIGuildAgit::MoveTo(GuildAgitMenuType type) {
    const auto scene = CGuildAgitScene::Instance();
    // Checked before the names are hidden, or they would vanish without any building being opened.
    // ShowHall brings them back.
    if (!scene) return;
    m_NamesObject->SetActive(false);
    scene->OpenGuildType(type);
}

// Returns true on every path. A press does nothing while the hall is already being left, while a
// loading scene exists, or while the scene has its back step turned off.
bool CUIGuildAgit::OnTopSubMenuBackStep() {
    const auto scene = CGuildAgitScene::Instance();
    if (m_bLeaving || CLoadingScene::Instance() || (scene && !scene->IsBackEnabled)) return true;
    m_bLeaving = true;
    // A delayed call still waiting must not fire once the hall is being left.
    if (m_DelayCallTween) m_DelayCallTween.Kill();
    if (scene) scene->IsBackEnabled = false;
    // The lobby is loaded from the callback given to the black panel, not directly here.
    CUIManager::Instance().SetVisibleBlackPanel(true, [] { CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY); });
    return true;
}
