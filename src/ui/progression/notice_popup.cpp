#include "ui/progression/notice_popup.h"

#include "base/numeric.h"
#include "base/type_info.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "data/modes/remains_records.h"
#include "data/modes/remains_tables.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/pvp_tables.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/controls/tween.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

using enum MISSION_CATEGORY_TYPE;

/// The title of a completed mission, by its category; none for the others.
std::string MissionCategoryTitle(MISSION_CATEGORY_TYPE category) {
    static const std::unordered_map<MISSION_CATEGORY_TYPE, const char*> titles = {
        {MCT_DAILY, "SYS_MISSION_DAILY_COMPLETE"},
        {MCT_WEEKLY, "SYS_MISSION_WEEKLY_COMPLETE"},
        {MCT_ACHIEVE, "SYS_MISSION_ACHIEVE_COMPLETE"},
        {MCT_AREA_CLEAR, "SYS_MISSION_AREAEVENT_COMPLETE"},
        {MCT_AREA_CLEAR_2, "SYS_MISSION_AREAEVENT_COMPLETE"},
        {MCT_AREA_CLEAR_3, "SYS_MISSION_AREAEVENT_COMPLETE"},
        {MCT_AREA_CLEAR_4, "SYS_MISSION_AREAEVENT_COMPLETE"},
        {MCT_EVENT_DAILY, "SYS_EVENT_DAILY_MISSION"},
        {MCT_EVENT_DUNGEON, "SYS_EVENT_DUNGEON_MISSION"},
        {MCT_PVP_DAILY, "SYS_PVP_DAILY_MISSION_COMPLETE"},
        {MCT_PVP_REALTIME_DAILY, "SYS_MISSION_PVP_REALTIME_REWARD"},
        {MCT_EVENT_BOSS, "SYS_EVENT_BOSS_MISSION"},
        {MCT_RETURN_USER, "SYS_RETURN_UESER_MISSION"},
        {MCT_SEASONAL_PICKUP, "SYS_SEASONAL_PICKUP_MISSION"},
        {MCT_BINGO, "SYS_MISSION_EVENT_BINGO_COMPLETE"},
        {MCT_FIREWORKS, "SYS_MISSION_EVENT_FIREWORKS_COMPLETE"},
        {MCT_ADVENTURE_ADVANCEMENT, "SYS_MISSION_LICENSE_COMPLETE"},
        {MCT_ADVENTURE_LEVEL, "SYS_ADVENTURE_LEVEL"},
        {MCT_EVENT_RAID_1, "SYS_MISSION_DMRAID_1_EVENT_TITLE"},
        {MCT_EVENT_RAID_1_COMPLETE, "SYS_MISSION_DMRAID_1_EVENT_TITLE"},
        {MCT_EVENT_RAID_2, "SYS_MISSION_DMRAID_2_EVENT_TITLE"},
        {MCT_EVENT_RAID_2_COMPLETE, "SYS_MISSION_DMRAID_2_EVENT_TITLE"},
        {MCT_WORLD_BOSS, "SYS_MISSION_WORLD_BOSS_COMPLETE"},
        {MCT_ZIVODO_STAMINA_MISSION, "SYS_MISSION_CATEGORY_ZIVODO_STAMINA"},
        {MCT_ZIVODO_DEMIURGE, "SYS_MISSION_CATEGORY_ZIVODO_DEMIURGE"},
        {MCT_MONAD_GATE_REPORT, "SYS_MISSION_MONAD_GATE_REPORT"},
        {MCT_MONAD_GATE_WEEKLY, "SYS_MISSION_MONAD_GATE_WEEKLY"},
        {MCT_MONAD_GATE_WEEKLY_COMPLETE, "SYS_MISSION_MONAD_GATE_WEEKLY_COMPLETE"},
        {MCT_RUREZI_SUPPORTERS_LIGHT, "SYS_MISSION_CATEGORY_RUREZI_SUPPORTERS_LIGHT"},
        {MCT_RUREZI_SUPPORTERS_DARK, "SYS_MISSION_CATEGORY_RUREZI_SUPPORTERS_DARK"},
        {MCT_ARCADE_EVENT_COIN_USE, "SYS_MISSION_ARCADE_COMPLETE"},
        {MCT_ARCADE_EVENT_DAILY, "SYS_MISSION_ARCADE_COMPLETE"},
        {MCT_PRODUCT_CATEGORY_BUY_COUNT, "SYS_PACKAGE_PURCHASE_MISSION"},
        {MCT_RUREZI_SETTLEMENT_DEMIURGE, "SYS_RUREZI_SETTLEMENT_DEMIURGE_MISSION"},
        {MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR, "SYS_RUREZI_SETTLEMENT_DEMIURGE_MISSION"},
        {MCT_NEW_USER, "SYS_NEW_UESER_MISSION"},
        {MCT_NEW_USER_STAMINA, "SYS_NEW_USER_STAMINA_MISSION"},
        {MCT_RUREZI_SETTLEMENT_EQUIP, "SYS_RUREZI_SETTLEMENT_EQUIP_MISSION"},
        {MCT_SEASONAL_SELECTION, "SYS_SEASONAL_SELECT_MISSION"},
        {MCT_PVP_REALTIME, "SYS_MCT_PVP_REALTIME_MISSION"},
        {MCT_GUIDE_QUEST, "SYS_ALERT_GUIDE_QUEST_1"},
        {MCT_GUIDE_QUEST_COMPLETE, "SYS_ALERT_GUIDE_QUEST_2"},
        {MCT_SINGULARITY_WEEKLY, "SYS_MISSION_SINGULARITY_WEEKLY"},
        {MCT_SINGULARITY_WEEKLY_COMPLETE, "SYS_MISSION_SINGULARITY_WEEKLY_COMPLETE"},
    };
    const auto found = titles.find(category);
    return found == titles.end() ? std::string() : GetML(found->second);
}

std::string MissionTaskName(int id) {
    const auto task = MissionTables::Instance().GetMissionTaskTemplet(id);
    if (!task) {
        CDebug::LogErrorFormat("Not found Mission TaskID : {0}", id);
        return {};
    }
    return GetML(task->MissionDescriptionText, task->Value);
}

}  // namespace

// ---- The kinds of toast ----

std::string CNoticeSideStory::GetTitle() const { return GetML("SYS_ALERT_SIDESTORY"); }

std::string CNoticeSideStory::GetName() const {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(ID);
    if (!story) {
        CDebug::LogErrorFormat("Not found SideStory ID : {0}", ID);
        return {};
    }
    return Format(story->NameIDSymbol.GetText(), 18);
}

std::string CNoticeMission::GetTitle() const {
    CDebug::LogWarning("complete mission task ID : " + std::to_string(ID));
    const auto task = MissionTables::Instance().GetMissionTaskTemplet(ID);
    return task ? MissionCategoryTitle(task->MissionCategoryType) : std::string();
}

std::string CNoticeMission::GetName() const { return MissionTaskName(ID); }

std::string CNoticeGuideQuest::GetTitle() const { return GetML("SYS_ALERT_GUIDE_QUEST"); }

std::string CNoticeGuideQuest::GetName() const {
    const auto task = CMissionManager::Instance().GetMissionTaskData(MCT_GUIDE_QUEST, ID);
    if (!task || !task->Templet) {
        CDebug::LogErrorFormat("Not found GuideQuest TaskID : {0}", ID);
        return {};
    }
    return GetML(task->Templet->MissionDescriptionText, task->Templet->Value);
}

std::string CNoticePveRemains::GetTitle() const { return GetML("SYS_ALERT_REMAINS"); }

std::string CNoticePveRemains::GetName() const {
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(ID);
    if (!floor) {
        CDebug::LogErrorFormat("Not found PveRemains ID : {0}", ID);
        return {};
    }
    return floor->NameID();
}

std::string CNoticePVPArena::GetTitle() const { return GetML("SYS_ALERT_PVP_NPC_BATTLE"); }

std::string CNoticePVPArena::GetName() const {
    const auto member = PvpTables::Instance().GetPVPArenaMemberTemplet(ID);
    if (!member) {
        CDebug::LogErrorFormat("Not found PVPArenaMember ID : {0}", ID);
        return {};
    }
    return GetML(member->NameIDSymbol);
}

std::string CNoticeBattlePass::GetTitle() const { return GetML("SYS_ALERT_BATTLE_PASS"); }

std::string CNoticeBattlePass::GetName() const {
    const auto task = BattlePassTables::Instance().GetBattlePassTaskTemplet(ID);
    if (!task) {
        CDebug::LogErrorFormat("Not found BattlePassTaskTemplet ID : {0}", ID);
        return {};
    }
    return GetML(task->MissionDescriptionText, task->Value);
}

std::string CNoticeDemiurgeMission::GetTitle() const { return GetML("SYS_DEMIURGE_MISSION_TITLE"); }

std::string CNoticeDemiurgeMission::GetName() const { return MissionTaskName(ID); }

CNoticePvpInvite::CNoticePvpInvite(const CChatLogData& log)
    : HeroName(log.UserName),
      FavoriteCharID(log.FavoriteCharacterID),
      FrameID(log.FrameID),
      BattlePower(log.BattlePower),
      MatchUID(log.MatchUID),
      RoomName(log.RoomName),
      Password(log.Password),
      MatchRule(log.MatchRule) {}

void CNoticePvpInvite::EnterMatch() const {
    WSPvpRoomData room;
    room.MatchUID = MatchUID;
    room.Name = CExtension::EncodeBase64(RoomName);
    room.Password = Password;
    room.Private = !Password.empty();
    room.MatchType = MATCH_TYPE::FRIENDLY;
    room.MatchRule = MatchRule;
    CPVPRealTimeEnterData entry;
    entry.m_MatchType = MATCH_TYPE::FRIENDLY;
    entry.m_RealTimeScheduleTemplet = PvpTables::Instance().GetPvpRealtimeScheduleTemplet(9999);
    CPVPRealTimeManager::PRMInstance().EnterPvpRealtime(entry, room, false, false);
}

// ---- Slots ----

void CUINoticePopupCtr::Set(const CNoticeInfo& notice) {
    GetNode()->SetActive(true);
    const std::string title = notice.GetTitle();
    m_TitleText->SetText(title);
    // A kind without a title of its own shows its name alone, in the middle of the toast.
    m_TitleText->GetNode()->SetActive(!title.empty());
    m_NameText->SetText(notice.GetName());
}

Shared<WindowResult<bool>> CUINoticePvpInviteCtr::Open(Shared<CNoticePvpInvite> invite) {
    NewResult();
    if (!invite) {
        m_Result->Done();
        return m_Result;
    }
    GetNode()->SetActive(true);
    m_CurrentInviteInfo = invite;
    m_Duration = invite->Duration();
    if (m_UserFrameItem) m_UserFrameItem->SetData(invite->FavoriteCharID, invite->FrameID);
    m_NameText->SetText(invite->HeroName);
    m_BattlePowerText->SetText(Format("{0:N0}", invite->BattlePower));
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    Run(CoCountdown());
    return m_Result;
}

Routine CUINoticePvpInviteCtr::CoCountdown() {
    bool first = true;
    while (true) {
        if (!first) m_Duration -= Time::SmoothDelta();
        first = false;
        if (m_Duration <= 0) {
            Close();
            co_return;
        }
        m_TitleText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_INVATE_MES", RoundToInt(m_Duration)));
        co_await EndOfFrame();
    }
}

void CUINoticePvpInviteCtr::OnClickAccept() {
    m_Result->Value = true;
    Close();
}

void CUINoticePvpInviteCtr::Close() {
    m_Result->Done();
    GetNode()->SetActive(false);
}

// ---- The window ----

Shared<CNoticeInfo> CUINoticePopup::MakeNotice(NOTICE_POPUP_TYPE type, int id) {
    switch (type) {
        case NOTICE_POPUP_TYPE::SideStory: return MakeShared<CNoticeSideStory>(id);
        case NOTICE_POPUP_TYPE::Mission: return MakeShared<CNoticeMission>(id);
        case NOTICE_POPUP_TYPE::GuideQuest: return MakeShared<CNoticeGuideQuest>(id);
        case NOTICE_POPUP_TYPE::PveRemains: return MakeShared<CNoticePveRemains>(id);
        case NOTICE_POPUP_TYPE::PVPArena: return MakeShared<CNoticePVPArena>(id);
        case NOTICE_POPUP_TYPE::BattlePass: return MakeShared<CNoticeBattlePass>(id);
        case NOTICE_POPUP_TYPE::DemiurgeMission: return MakeShared<CNoticeDemiurgeMission>(id);
        default: return nullptr;
    }
}

void CUINoticePopup::OnAwake() { IsIgnoreLock = true; }

void CUINoticePopup::Announce(NOTICE_POPUP_TYPE type, const std::vector<int>& ids) {
    // The managers also run where no screen is up; their toasts have nowhere to go then.
    if (ids.empty() || CUIRoot::IsNull()) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUINoticePopup>()) popup->Open(type, ids);
}

void CUINoticePopup::Open(NOTICE_POPUP_TYPE type, const std::vector<int>& ids) {
    for (const int id : ids)
        if (auto notice = MakeNotice(type, id)) m_NoticeCtrQ.push_back(std::move(notice));
    if (!IsOpen) {
        OpenUI();
    } else if (!m_CoProcessStarted) {
        m_CoProcessStarted = true;
        m_CoProcess = Run(CoProcess());
    }
}

void CUINoticePopup::Open(Shared<INoticeInfo> notice) {
    if (!notice) return;
    m_NoticeRTCtrList.push_back(std::move(notice));
    if (!IsOpen) {
        OpenUI();
    } else if (!m_CoProcessRTStarted) {
        m_CoProcessRTStarted = true;
        m_CoProcessRT = Run(CoProcessRT());
    }
}

namespace {

/// Whether a touch there meets what leaves the screen under it as it was, and passes within moments: a clear blocker
/// that answers nothing (the root's, while a window waits for the server, or the busy indicator's before its shade
/// comes up) or the fade between two screens. A toast placed by them would stand over the screen that they uncover.
/// A popup's clear backdrop that closes it when touched is no such blocker: its popup stands over the screen.
bool HidesNothing(const Node& hit) {
    const Handle<Graphic> graphic = hit.GetComponent<Graphic>();
    if (graphic && graphic->GetColor().a <= 0 && !hit.GetComponent<Control>()) return true;
    if (CUIRoot::IsNull()) return false;
    const Handle<Image> fade = CUIRoot::Instance()->BlackPanel();
    return fade && fade->GetNode() == &hit;
}

/// What a finger there meets first, past the toasts' own window and what hides nothing.
Handle<Node> FirstMet(PointerSystem& pointers, Vec2 point, bool held, Node* own) {
    for (const PointerHit& hit : pointers.RaycastAll(point, held)) {
        if (hit.Target && hit.Target.Get() != own && !hit.Target->IsChildOf(own) && !HidesNothing(*hit.Target))
            return hit.Target;
    }
    return nullptr;
}

}  // namespace

std::vector<Rect> CUINoticePopup::ControlsInReach() const {
    const Rect screen = Rect::FromMinMax({0, 0}, Display::Size());
    PointerSystem& pointers = GetSystem<PointerSystem>();
    Node* const own = GetNode();
    // While a window waits for the server the screen is held still: its windows let every touch through to the
    // root's blocker. The controls are looked for as if it were free, as it is again a moment later.
    const bool held = !CUIRoot::IsNull() && CUIRoot::Instance()->IsBackgroundLocked();
    // The top bar is the frame of every screen, not what the screen shows: the toasts stand below it, and its buttons
    // are never in their way.
    const Handle<CUITopMenu> topBar = CUIManager::Instance().m_UITopMenu;
    Node* const frame = topBar ? topBar->GetNode() : nullptr;
    std::vector<Rect> controls;
    for (const Handle<Node>& root : Node::Roots()) {
        for (const Handle<Control>& control : root->GetComponentsInChildren<Control>()) {
            const Handle<Node> node = control->GetNode();
            if (!node->GetRect() || node.Get() == own || node->IsChildOf(own)) continue;
            if (frame && (node.Get() == frame || node->IsChildOf(frame))) continue;
            const Rect area = node->GetRect()->ScreenRect().Intersection(screen);
            // A backdrop that closes a popup loses nothing under a toast.
            if (area.width <= 0 || area.height <= 0 || area.width * area.height > screen.width * screen.height / 3)
                continue;
            // One that a finger does not meet, clipped out of its list or under another window's dim, is not seen.
            const Handle<Node> first = FirstMet(pointers, area.Min() + area.Size() * 0.5f, held, own);
            if (first && (first == node || first->IsChildOf(node))) controls.push_back(area);
        }
        // A window's title says what the player is looking at: a toast keeps clear of its header as of a control.
        // The header is seen when a finger there meets its own window, not another window standing over it.
        for (const Handle<Text>& title : root->GetComponentsInChildren<Text>()) {
            const Handle<Node> header = title->GetNode()->Parent();
            if (title->GetNode()->Name() != "Title" || !header || header->Name() != "Header" || !header->GetRect() ||
                !header->Parent() || header->IsChildOf(own) || (frame && header->IsChildOf(frame)))
                continue;
            const Rect area = header->GetRect()->ScreenRect().Intersection(screen);
            if (area.width <= 0 || area.height <= 0) continue;
            const Handle<Node> first = FirstMet(pointers, area.Min() + area.Size() * 0.5f, held, own);
            if (first && first->IsChildOf(header->Parent())) controls.push_back(area);
        }
        // So does the panel that tells how a play went (the rhythm game's score), which comes up over the screen on
        // which the toast was placed, even while the play's reward is shown over it.
        for (const Handle<Image> plate : root->GetComponentsInChildren<Image>()) {
            const Handle<Node> panel = plate->GetNode();
            if (panel->Name() != "ResultPanel" || !panel->GetRect() || panel->IsChildOf(own)) continue;
            const Rect area = panel->GetRect()->ScreenRect().Intersection(screen);
            if (area.width > 0 && area.height > 0) controls.push_back(area);
        }
    }
    return controls;
}

void CUINoticePopup::PlaceToasts() {
    // A battle's result fills the top of the screen with what the battle gave; its lower left stays free. The sweep
    // popup's title stands where a toast would, and the strip below it is free. Elsewhere the toasts stand just below
    // the top bar, whose title and counters stay in sight, unless controls or a window's title are there, as the
    // lobby's menus or a window's tabs: then in the first place down the screen, in its middle or at either side, that
    // covers none of them, or, on a screen full of controls, in the one that covers least of them.
    const Handle<Node> toasts = GetNode()->FindByName("Toasts");
    const Handle<Node> free = GetNode()->FindByName("FreePlace");
    if (!toasts || !free) return;
    const CUIManager& ui = CUIManager::Instance();
    const char* const usual = ui.IsOpen("CUIResultWindow")          ? "ResultPlace"
                              : ui.IsOpen("CUIChallengeSweapPopup") ? "BottomPlace"
                                                                    : "TopPlace";
    const Handle<Node> place = GetNode()->FindByName(usual);
    if (!place) return;
    const std::vector<Rect> controls = ControlsInReach();
    // How much of the controls a place would cover.
    const auto covered = [&](const Rect& area) {
        constexpr float Sliver = 2;
        float total = 0;
        for (const Rect& control : controls) {
            const Rect shared = control.Intersection(area);
            if (shared.width > Sliver && shared.height > Sliver) total += shared.width * shared.height;
        }
        return total;
    };
    // A toast that has moved out of the controls' way stays while its spot is clear, so that a popup's dim coming up
    // over the screen does not send it back across it.
    if (toasts->Parent() == free && place->Name() == "TopPlace" && covered(free->GetRect()->ScreenRect()) == 0) return;
    const Rect wanted = place->GetRect()->ScreenRect();
    Handle<Node> chosen = place;
    if (const float least = covered(wanted); least > 0) {
        if (const std::optional<Rect> spot = FreeSpot(wanted, covered, least)) {
            MoveTo(*free, *spot);
            chosen = free;
        }
    }
    if (toasts->Parent() != chosen) toasts->SetParent(chosen, false);
}

std::optional<Rect> CUINoticePopup::FreeSpot(const Rect& wanted, const std::function<float(const Rect&)>& covered,
                                             float least) {
    // From the top bar's edge down, a step at a time: the middle of the screen first, then the left and the right.
    // The first place that covers nothing wins; where each covers something, the one that covers least.
    const Vec2 screen = Display::Size();
    const float margin = std::min(wanted.x, 32 * wanted.height / 80);
    const float step = wanted.height / 10;
    std::optional<Rect> best;
    for (float y = wanted.y; y >= 0; y -= step) {
        for (const float x : {(screen.x - wanted.width) / 2, margin, screen.x - margin - wanted.width}) {
            const Rect spot{x, y, wanted.width, wanted.height};
            const float cover = covered(spot);
            if (cover >= least) continue;
            best = spot;
            least = cover;
            if (cover == 0) return best;
        }
    }
    return best;
}

void CUINoticePopup::MoveTo(Node& place, const Rect& spot) {
    const Handle<RectTransform> rect = place.GetRect();
    const Rect now = rect->ScreenRect();
    if (now.width <= 0) return;
    // The screen's pixels to the canvas's units, as the place is drawn now.
    const float units = rect->LocalRect().width / now.width;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (spot.Min() - now.Min()) * units);
}

void CUINoticePopup::ReleaseSlots() {
    for (const auto& slot : m_NoticeCtrs)
        if (slot) slot->Release();
}

void CUINoticePopup::OnOpen() {
    if (const auto top = CUIManager::Instance().m_UITopMenu) SetHideUI(top->IsHideUI);
    ReleaseSlots();
    m_NoticePvpInviteCtr->Close();
    StartRoutines();
}

void CUINoticePopup::StartRoutines() {
    if (!m_NoticeCtrQ.empty() && !m_CoProcessStarted) {
        m_CoProcessStarted = true;
        m_CoProcess = Run(CoProcess());
    }
    if (!m_NoticeRTCtrList.empty() && !m_CoProcessRTStarted) {
        m_CoProcessRTStarted = true;
        m_CoProcessRT = Run(CoProcessRT());
    }
}

Routine CUINoticePopup::CoProcess() {
    while (DelayOpen) co_await EndOfFrame();
    while (!m_NoticeCtrQ.empty()) {
        const Shared<CNoticeInfo> notice = m_NoticeCtrQ.front();
        m_NoticeCtrQ.pop_front();
        m_ProcessNotiList.push_back(notice);
        const auto slot =
            std::ranges::find_if(m_NoticeCtrs, [](const auto& each) { return each && !each->isActive(); });
        if (slot != m_NoticeCtrs.end()) {
            PlaceToasts();
            (*slot)->Set(*notice);
            const Handle<CTween> tween = (*slot)->Tween();
            co_await NextFrame();
            // The result may come up while a toast is showing, as the battle's last missions are counted, or a window
            // may open under it: ten times a second is soon enough to move out of its way, and every frame for a
            // moment after the windows change, while the one that opened settles or the one that closed fades out.
            for (float since = 0; tween && tween->IsPlaying(); since += Time::UnscaledDelta()) {
                if (since >= 0.1f || m_PlaceAgainFor > 0) {
                    PlaceToasts();
                    since = 0;
                }
                m_PlaceAgainFor -= Time::UnscaledDelta();
                co_await NextFrame();
            }
            (*slot)->Release();
        }
        std::erase(m_ProcessNotiList, Shared<INoticeInfo>(notice));
    }
    Close();
}

Routine CUINoticePopup::CoProcessRT() {
    while (DelayOpen) co_await EndOfFrame();
    while (!m_NoticeRTCtrList.empty()) {
        const Shared<INoticeInfo> notice = m_NoticeRTCtrList.front();
        m_NoticeRTCtrList.erase(m_NoticeRTCtrList.begin());
        m_ProcessNotiList.push_back(notice);
        if (const auto invite = notice.As<CNoticePvpInvite>()) {
            const bool accepted = co_await m_NoticePvpInviteCtr->Open(invite);
            if (accepted) {
                ClosePvpInviteNotice();
                invite->EnterMatch();
            }
        } else {
            const INoticeInfo& unknown = *notice;
            CDebug::LogError("not found class : " + ShortTypeName(typeid(unknown)));
        }
        std::erase(m_ProcessNotiList, notice);
    }
    Close();
}

void CUINoticePopup::ClosePvpInviteNotice() {
    m_NoticePvpInviteCtr->Close();
    for (auto it = m_NoticeRTCtrList.rbegin(); it != m_NoticeRTCtrList.rend();) {
        const auto& entry = *it;
        std::erase(m_ProcessNotiList, entry);
        if (entry.As<CNoticePvpInvite>())
            it = decltype(it)(m_NoticeRTCtrList.erase(std::next(it).base()));
        else
            ++it;
    }
    Close();
}

void CUINoticePopup::Close() {
    if (IsNotiPlaying()) {
        for (const auto& notice : m_ProcessNotiList) {
            const INoticeInfo& shown = *notice;
            CDebug::Log("a notice is on screen: " + ShortTypeName(typeid(shown)));
        }
        return;
    }
    CloseUI();
}

void CUINoticePopup::OnClose() {
    m_ProcessNotiList.clear();
    ReleaseSlots();
    m_NoticePvpInviteCtr->Close();
    if (m_CoProcess) m_CoProcess.Stop();
    if (m_CoProcessRT) m_CoProcessRT.Stop();
    m_CoProcess = nullptr;
    m_CoProcessRT = nullptr;
    m_CoProcessStarted = false;
    m_CoProcessRTStarted = false;
}

void CUINoticePopup::OnChanged() {
    m_PlaceAgainFor = 0.3f;
    if (IsNotiPlaying()) ClosePvpInviteNotice();
}
