/*
 * Lists the open event dungeons as cards and lets the player hide those that are always open.
 * UpdateContent first sets the switch from the saved preference, then gathers the events if the
 * list is empty or a rebuild is asked for, and passes them to the scroll view, whose cells fill
 * themselves. A click on a card stores the chosen event in the player state, moves to the event
 * window and closes the list.
 */
#include "ui/adventure/event_dungeon_list.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "engine/render/display.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/text.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

// ---- A card ----

void CUIEventDungeonScrollCell::UpdateContent(const Row<CEventDungeonTemplet>& event) {
    if (!event) return;
    const auto chapters =
        EventDungeonTables::Instance().GetOpenedEventDungeonChapterTempletsNotCheckTime(event->GroupID);
    // The first area of the first chapter stands for the whole event; 0 means that the event has
    // none.
    m_nAreaID = !chapters.empty() && !chapters.front()->AreaIDList.empty() ? chapters.front()->AreaIDList.front() : 0;
    const auto area = StageTables::Instance().GetAreaTemplet(m_nAreaID);
    if (!area) {
        CDebug::LogError("AreaTemplet 이 존재하지 않음!!!, AreaID :" + std::to_string(m_nAreaID));
        return;
    }
    GetNode()->SetName(std::to_string(m_nAreaID));
    // One texture is fetched and shared by both images, which is why Release hands it back once.
    if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_EventDungeon, area->BGImage)) {
        m_BGImage->SetTexture(texture);
        m_DungeonImage->SetTexture(texture);
    }
    m_PeriodText->SetText(event->AlwaysOpen()
                              ? GetML("SYS_ALWAYS_OPEN")
                              : CUtilUI::GetRemainTimeText2(event->EndDateTime - CPlayer::ServerTime_RealTime()));
    // Has to follow the period text, because the frame takes its width from the text's preferred
    // width.
    UpdateSize();
    const auto latest = EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(m_nAreaID);
    // The chapters above were fetched without a time check, so the dates are checked here,
    // together with whether the area is open for this player.
    const bool open = latest && latest->IsValidDateTime() && CDungeonDataManager::Instance().IsOpenArea(m_nAreaID);
    m_DungeonImage->GetNode()->SetActive(open);
    m_ShopNoti->SetActive(!open);
    m_NameText->SetText(GetML(event->NameIDSymbol));
    // An event that is not open shows no red dot, even if it has a notice.
    m_RedDot->SetActive(open && CUIEventDungeonList::HasNotice(*event));
}

void CUIEventDungeonScrollCell::UpdateSize() {
    const auto frame = RectTransform::Of(m_PeriodFrame);
    frame->SetSizeDelta({m_PeriodText->PreferredWidth(), frame->SizeDelta().y});
}

void CUIEventDungeonScrollCell::Release() {
    // Both images let go of the texture before it is returned. A second call finds no texture and
    // stops, so it is not returned twice.
    const Shared<Texture> texture = m_BGImage->GetTexture();
    if (!texture) return;
    m_BGImage->SetTexture(nullptr);
    m_DungeonImage->SetTexture(nullptr);
    CResourceManager::Instance()->ReturnTexture(texture);
}

// ---- The list ----

std::string CUIEventDungeonList::AlwaysEventKey() { return Format("ALWAYS_EVENT_ON_{0}", CPlayer::UserUID()); }

bool CUIEventDungeonList::HasNotice(const CEventDungeonTemplet& event) {
    return CMissionManager::Instance().CheckEventMissionNoti(event.ID, MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON) ||
           CNoticeManager::Instance()->IsEventDungeonArearNotice(event.GroupID) ||
           CDungeonDataManager::Instance().IsEventRankChallengeRedDot(event.ID);
}

void CUIEventDungeonList::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

void CUIEventDungeonList::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const Row<CEventDungeonTemplet>& event) { OnClickEventDungeon(event); });
}

void CUIEventDungeonList::OnOpen() {
    m_TitleText->SetText(GetML("SYS_EVENT_LIST"));
    UpdateContent(false);
}

void CUIEventDungeonList::UpdateContent(bool rebuild) {
    // Has to run first: whether the always-open events are added below depends on the node that it
    // switches.
    UpdateAlwaysButton();
    if (m_EventDungeonTempletList.empty() || rebuild) {
        m_EventDungeonTempletList = CUtilUI::GetOpenEventDungeonList();
        if (!m_AlwaysEventOn->IsActive()) {
            const auto always = CUtilUI::GetOpenAlwaysEventDungeonList();
            m_EventDungeonTempletList.insert(m_EventDungeonTempletList.end(), always.begin(), always.end());
        }
    }
    m_ScrollView->SetData(m_EventDungeonTempletList);
}

void CUIEventDungeonList::UpdateAlwaysButton() {
    // The value runs against the name of the key: 1 hides the always-open events, while 0 or no
    // entry shows them. Player 42 has the key ALWAYS_EVENT_ON_42.
    const int hidden = Preferences().GetInt(AlwaysEventKey(), 0);
    m_AlwaysEventOn->SetActive(hidden == 1);
    m_AlwaysEventOff->SetActive(hidden == 0);
    m_AlwaysEventRedDot->SetActive(false);
    // While the events are listed, their own cards carry the red dots; the dot on the switch
    // stands in for them once they are hidden.
    if (hidden != 1) return;
    const auto always = CUtilUI::GetOpenAlwaysEventDungeonList();
    m_AlwaysEventRedDot->SetActive(
        std::ranges::any_of(always, [](const auto& event) { return event && HasNotice(*event); }));
}

void CUIEventDungeonList::OnClickAlWaysEvent(bool bOn) {
    Preferences().SetInt(AlwaysEventKey(), bOn ? 0 : 1);
    Preferences().Save();
    // The rebuild is needed because the kept list was gathered under the old setting.
    UpdateContent(true);
}

void CUIEventDungeonList::OnClickEventDungeon(const Row<CEventDungeonTemplet>& event) {
    if (!event) return;
    // Set before the move, so that the next window can already read which event was chosen.
    CPlayer::CurrentEventID = event->ID;
    CUIManager::MoveWindow(MENU_STATE::EVENT_DUNGEON);
    Close();
}

// An empty list makes the next opening gather the events afresh.
void CUIEventDungeonList::Release() { m_EventDungeonTempletList.clear(); }

void CUIEventDungeonList::ChangeTitle() {
    if (!m_TitleText) return;
    const Vec2 screen = Display::Size();
    // This is the width a 16:9 screen of the same height would have. A wider screen adds half of
    // its surplus to the limit: 2400 x 1080 gives r = 1920, so a base of 320 becomes 320 + 240 =
    // 560, and a safe area inset of 60 leaves 500.
    const float r = screen.y / 720 * 1280;
    const float base = IsEnableFlag(TOPMENU_MASKTYPE::TT_HELP) ? 250.0f : 320.0f;
    float limit = r < screen.x ? base + (screen.x - r) * 0.5f : base;
    if (const auto root = CUIRoot::Instance(); root && root->m_ResolutionSafeArea.x > 0)
        limit -= root->m_ResolutionSafeArea.x;
    const auto rect = RectTransform::Of(m_TitleText->GetNode());
    // The title is only ever narrowed; one that fits keeps its width.
    if (rect->Size().x > limit) rect->SetSizeDelta({limit, rect->SizeDelta().y});
}
