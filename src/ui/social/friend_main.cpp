/*
 * Drives the friends window and the rows of its two lists. Open wires the handlers once; OnOpen
 * and a tab click both lead to SetPage, which puts the shared widgets in a neutral state and
 * starts SetFriendList, the routine that asks the server when its time stamps allow and then fills
 * the list. A row button passes its data index to the list view, which finds the entry and calls
 * one of the Friend routines. The supporter tab keeps its picks in m_TempSupporterDic until the
 * tab is left or the window closes, when SaveSupporter compares them with what is registered.
 */
#include "ui/social/friend_main.h"

#include "base/format.h"
#include "base/unicode.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/supporter_data.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/time_texts.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/user_detail_popup.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/user_frame.h"

namespace {

using TAB = CUIFriendMain::FRIEND_TAB_TYPE;

CFriends& FriendLists() { return CPlayer::Friends(); }

// Returns a vector of the caller's own, empty when there is no list of that type. Sorted can
// therefore reorder it and a routine can walk it across a co_await, while the entries themselves
// stay shared with the friend lists.
std::vector<Shared<CFriendData>> ListOf(FRIEND_TYPE type) {
    const auto list = FriendLists().GetFriendDataList(type);
    return list ? list->List() : std::vector<Shared<CFriendData>>();
}

void Tell(const std::string& text) { CUIManager::Instance().SimpleMessage(text); }

void TellGood(const std::string& text) { CUIManager::Instance().SimplePositiveMessage(text); }

// The top bar may not be there; then its refresh and effect are skipped, and the message with the
// points is shown all the same.
void CelebratePoints(const std::string& key, int64_t points) {
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) {
        bar->UpdateProperty();
        bar->ShowFriendShipEffect();
    }
    TellGood(GetML(key, points));
}

int ConfigValue(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

}  // namespace

// Cells

void CUIFriendListScrollCell::UpdateContent(const Shared<CFriendData>& entry) {
    m_CurrentFriendData = entry;
    // A cell is reused for other users, so the button groups go off before the one for this
    // entry's type comes on. The groups stand in the order of the FriendType values; a type
    // outside the vector leaves the row without a group instead of indexing past the end.
    for (const Handle<Node>& group : m_FriendTypeObjs) group->SetActive(false);
    if (!entry) return;
    if (const int type = int(entry->FriendType); type >= 0 && type < int(m_FriendTypeObjs.size()))
        m_FriendTypeObjs[size_t(type)]->SetActive(true);
    // An ID without a template is logged and leaves the user frame as it was; the texts and
    // buttons below are filled in either way.
    if (CharacterTables::Instance().GetCharacterTemplet(entry->FavoriteCharacterID))
        m_UserFrameItem->SetData(entry->FavoriteCharacterID, entry->CostumeID, entry->FusionCharID, entry->FrameID);
    else
        CDebug::Log("chartemplet null : " + std::to_string(entry->FavoriteCharacterID));
    m_UserLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", Format("{0:N0}", entry->FriendLevel)));
    m_UserNameText->SetText(entry->FriendName);
    m_LastConnectTimeText->SetText(CUtilUI::GetLastConnectTimeText(entry->LastConnectTimeSpan));
    // Points can be sent while PointSend is 0 and taken while PointRecv is 1.
    // OnClickReceiveSendAll picks friends by the same two tests, so a change to either belongs in
    // both places.
    m_SendButton->SetInteractable(entry->PointSend == 0);
    m_ReceiveButton->SetInteractable(entry->PointRecv == 1);
}

void CUIFriendListScrollCell::Release() {
    m_UserFrameItem->Release();
    m_CurrentFriendData = nullptr;
}

void CUIFriendListScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CFriendData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto row = cell.As<CUIFriendListScrollCell>();
    if (!row) return;
    // Makes a click handler from a pointer to one of the view's members. The member is read at the
    // click and not here, so a handler set after the cell was made still takes effect, and one
    // left unset does nothing.
    const auto wire = [this](Action CUIFriendListScrollView::* action) {
        return Guard([this, action](int index) {
            // The index comes from the row, so it is checked against the data held at the moment
            // of the click: with 3 entries, both -1 and 3 are dropped.
            if (index < 0 || index >= int(m_CellData->size())) return;
            if (const Action call = this->*action) call(m_CellData->at(size_t(index)));
        });
    };
    row->OnClickDeleteAction = wire(&CUIFriendListScrollView::OnClickDelete);
    row->OnClickSendAction = wire(&CUIFriendListScrollView::OnClickSend);
    row->OnClickReceiveAction = wire(&CUIFriendListScrollView::OnClickReceive);
    row->OnClickAddRequestAction = wire(&CUIFriendListScrollView::OnClickAddRequest);
    row->OnClickCancelRequestAction = wire(&CUIFriendListScrollView::OnClickCancelRequest);
    row->OnClickAcceptAction = wire(&CUIFriendListScrollView::OnClickAccept);
    row->OnClickRejectAction = wire(&CUIFriendListScrollView::OnClickReject);
}

void CUICharacterDetailScrollCell::UpdateContent(const int64_t& characterUID) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    // The thumbnail is fetched once and then given one hero after another. It must exist before
    // the null test, because the branch for a missing hero already switches its node off.
    if (!m_Thumbnail) m_Thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_ThumbnailParent);
    if (!character) {
        // A recycled cell shows nothing of the hero it held before.
        m_Thumbnail->GetNode()->SetActive(false);
        m_NameText->SetText("");
        if (m_SubNameText) m_SubNameText->SetText("");
        ShowBattlePower(false);
        m_SelectObj->SetActive(false);
        return;
    }
    m_Thumbnail->GetNode()->SetActive(true);
    m_Thumbnail->SetData(character);
    m_NameText->SetText(GetML(character->Templet->NameIDSymbol));
    if (m_SubNameText) m_SubNameText->SetText(GetML(character->Templet->NickNameIDSymbol));
    m_BattlePowerText->SetText(Format("{0:N0}", character->BattlePower()));
    ShowBattlePower(character->BattlePower() > 0);
    UpdateSelection();
}

// The power sits on a panel of its own, which a hero without power hides whole.
void CUICharacterDetailScrollCell::ShowBattlePower(bool shown) {
    const Handle<Node> power = m_BattlePowerText->GetNode();
    (power->Parent() ? power->Parent() : power)->SetActive(shown);
}

void CUICharacterDetailScrollCell::UpdateSelection() { m_SelectObj->SetActive(IsSelected()); }

// The handle is cleared after Close because UpdateContent fetches a thumbnail only when the handle
// is empty; a cell used again would otherwise go on with the closed one.
void CUICharacterDetailScrollCell::Release() {
    if (m_Thumbnail) m_Thumbnail->Close();
    m_Thumbnail = nullptr;
}

// Changes the marks without a new SetData, so the heroes in the rows stay as they are.
// SetSupporterList assigns m_SelectedItems itself instead, since the SetData that follows there
// fills the list anew.
void CUICharacterDetailScrollView::AddSelectedCharacter(const std::vector<int64_t>& ids) {
    m_SelectedItems = ids;
    UpdateCellsSelection();
}

void CUICharacterDetailScrollView::InitializeCell(Handle<CUIReuseCell<int64_t>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        // The cell asks by index but the selection is kept by UID, so a mark follows its hero when
        // a filter or another element changes which row the hero stands in.
        select->IsSelectFunc = Guard([this](int index) {
            if (index < 0 || index >= int(m_CellData->size())) return false;
            return std::ranges::find(m_SelectedItems, m_CellData->at(size_t(index))) != m_SelectedItems.end();
        });
    }
    if (const Handle<IReuseCellPress> press = cell.As<IReuseCellPress>()) {
        press->OnLongPressAction = Guard([this](int index) {
            if (index < 0 || index >= int(m_CellData->size())) return;
            // The handler is copied before the call, so it stays alive even if the call itself
            // replaces OnLongPressAction.
            if (const auto action = OnLongPressAction) action(m_CellData->at(size_t(index)));
        });
    }
}

// Rules

bool CUIFriendMain::IsWaitRequest(double time, double seconds, double now) { return time > 0 && now - time < seconds; }

// Length is counted in UTF-16 units and not in bytes. One Korean syllable takes three bytes in
// UTF-8 but a single unit, so on its own it is refused just as "A" is, while "Al" passes.
bool CUIFriendMain::IsSearchable(std::string_view name) { return Utf16Length(name) > 1; }

// Level wins when both flags are set. Two stable passes make one order with two keys: the name
// pass comes first and the main key second, so equal main keys keep the name order. With A at
// level 5, B at level 5 and C at level 3, the first pass gives C, B, A and the second keeps it:
// lowest level first, and names from last to first within a level. Swapping the passes would leave
// the list ordered by name.
std::vector<Shared<CFriendData>> CUIFriendMain::Sorted(std::vector<Shared<CFriendData>> friends, bool byDay,
                                                       bool byLevel) {
    const auto name = [](const auto& entry) { return entry->FriendName; };
    if (byLevel) {
        std::ranges::stable_sort(friends, std::greater<>(), name);
        std::ranges::stable_sort(friends, {}, [](const auto& entry) { return entry->FriendLevel; });
    } else if (byDay) {
        std::ranges::stable_sort(friends, std::greater<>(), name);
        // Ascending by time, so the friend who has been away longest comes first; the order
        // without a toggle is the reverse of this.
        std::ranges::stable_sort(friends, {}, [](const auto& entry) { return entry->LastConnectTime; });
    } else {
        // There is no name pass here: friends with the same connect time stay in the order in
        // which they came.
        std::ranges::stable_sort(friends, std::greater<>(), [](const auto& entry) { return entry->LastConnectTime; });
    }
    return friends;
}

// Works in two steps: first it looks for a difference between the picks and the registered
// supporters, then it builds a record for each pick, unchanged ones included. If fire goes from 11
// to 12 and another element stays at 20, both records are returned.
std::vector<WSMySupporterData> CUIFriendMain::SupporterChanges(
    const std::vector<std::pair<CHARACTER_ELEMENT_TYPE, int64_t>>& chosen) {
    // The picks are empty when the supporter tab was not visited since the window opened. Without
    // this return, the loop below would read that as a wish to remove whatever is registered.
    if (chosen.empty()) return {};
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const auto chosenFor = [&](CHARACTER_ELEMENT_TYPE element) -> int64_t {
        for (const auto& [e, uid] : chosen) {
            if (e == element) return uid;
        }
        return 0;
    };
    bool changed = false;
    // Goes through the elements and not through the picks, so an element without an entry is
    // compared as 0. Registered 11 against a wanted 0 is a change; 0 against 0 is not.
    for (int e = 0; e < int(CHARACTER_ELEMENT_TYPE::CET_MAX); ++e) {
        const auto element = CHARACTER_ELEMENT_TYPE(e);
        const int64_t wanted = chosenFor(element);
        const auto registered = CPlayer::MySupporterDic.ValueOr(element);
        const int64_t held = registered ? registered->CharUID : 0;
        // A picked hero that the inventory no longer has does not count as a change by itself.
        if (wanted >= 1 && !inventory.GetCharacter(wanted)) continue;
        if (wanted != held) changed = true;
    }
    if (!changed) return {};

    std::vector<WSMySupporterData> records;
    for (const auto& [element, uid] : chosen) {
        // A UID of 0 stands for an emptied slot. It is sent as "0" with a power of 0, so the
        // removal reaches the server as a record of its own.
        const auto character = uid > 0 ? inventory.GetCharacter(uid) : nullptr;
        records.push_back({std::to_string(uid), int(element), 0, character ? character->BattlePower() : 0});
    }
    return records;
}

// The window

TextHash CUIFriendMain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_FRIEND"); }

void CUIFriendMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_FRIENDSHIP, TT_ALL_MENU, TT_TITLE};
}

void CUIFriendMain::Open(FRIEND_TAB_TYPE tab) {
    // The window can be opened many times, but its handlers are bound on the first opening only.
    // They capture the window and read its fields when they run, so they need no renewal later.
    if (!m_isInit) {
        m_isInit = true;
        m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(index); }));
        m_SupportToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickSupporterSlot(index); }));
        m_SupportToggles = m_SupportToggleGroup->Toggles();
        m_SupporterScrollView->OnClickAction = Guard([this](const int64_t& uid) { OnClickCharacter(uid); });
        m_SupporterScrollView->OnLongPressAction = Guard([this](int64_t uid) { OnPressCharacter(uid); });
        m_ScrollView->OnClickAction = Guard([this](const Shared<CFriendData>& entry) { OnClickFriend(entry); });
        m_ScrollView->OnClickDelete = Guard([this](const Shared<CFriendData>& e) { Run(FriendDelete(e)); });
        m_ScrollView->OnClickSend = Guard([this](const Shared<CFriendData>& e) { Run(FriendSend(e)); });
        m_ScrollView->OnClickReceive = Guard([this](const Shared<CFriendData>& e) { Run(FriendReceive(e)); });
        m_ScrollView->OnClickAddRequest = Guard([this](const Shared<CFriendData>& e) { Run(FriendAddRequest(e)); });
        m_ScrollView->OnClickCancelRequest =
            Guard([this](const Shared<CFriendData>& e) { Run(FriendCancelRequest(e)); });
        m_ScrollView->OnClickAccept = Guard([this](const Shared<CFriendData>& e) { Run(FriendAccept(e)); });
        m_ScrollView->OnClickReject = Guard([this](const Shared<CFriendData>& e) { Run(FriendReject(e)); });
    }
    // A tutorial that starts on this menu overrides the tab asked for and begins on the list.
    m_eCurrentTabType = CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::FRIENDS) ? TAB::LIST : tab;
    // The value may have been cast from a number, and SetPage would match no list for one out of
    // range, so anything outside 0 to 4 falls back to the list.
    if (int(m_eCurrentTabType) < 0 || int(m_eCurrentTabType) > int(TAB::SUPPORTER)) m_eCurrentTabType = TAB::LIST;
    m_DayFillterToggle->SetIsOnWithoutNotify(false);
    m_LevelFillterToggle->SetIsOnWithoutNotify(false);
    OpenUI();
}

void CUIFriendMain::OnOpen() {
    // Picks left from the last visit must go before SetPage runs. Otherwise closing the window
    // without a look at the supporter tab would compare and perhaps send them again.
    m_TempSupporterDic.clear();
    m_ToggleGroup->SetIsOnWithoutNotify(int(m_eCurrentTabType));
    SetPage(m_eCurrentTabType);
}

void CUIFriendMain::OnClose() {
    m_ListRoutine.Stop();
    // With the stamps back at 0, the next opening asks the server at once, however short the time
    // since this one. While the window stays open they survive a change of tab, which keeps quick
    // switching from sending a request each time.
    m_ListRefreshTime = m_SearchRefreshTime = m_RequestRefreshTime = m_ResponseRefreshTime = 0;
    SaveSupporter();
    for (Handle<CUICharacterThumbnail>& thumbnail : m_SupporterThumbnails) {
        if (thumbnail) thumbnail->Close();
    }
    m_FilterResult = nullptr;
    m_FilterOnObject->SetActive(false);
}

void CUIFriendMain::OnClickTab(int index) {
    // A click on the tab already shown is ignored, so it neither clears the list nor starts the
    // routine again. OnOpen calls SetPage directly, because there the current tab equals the one
    // to show.
    if (index != int(m_eCurrentTabType)) SetPage(FRIEND_TAB_TYPE(index));
}

void CUIFriendMain::SetPage(FRIEND_TAB_TYPE tab) {
    // This test needs the old tab, so it has to run before m_eCurrentTabType is overwritten below.
    // On opening, both are the same tab and nothing is saved.
    if (m_eCurrentTabType == TAB::SUPPORTER && tab != TAB::SUPPORTER) SaveSupporter();
    if (tab == TAB::LIST || tab == TAB::SEARCH) m_BottomObj->SetActive(true);
    if (tab == TAB::SEARCH) {
        m_InputString.clear();
        m_SearchInputField->SetTextWithoutNotify("");
    }
    if (tab == TAB::REQUEST || tab == TAB::RESPONSE) m_BottomObj->SetActive(false);
    m_RootMain->SetActive(tab != TAB::SUPPORTER);
    m_RootSupporter->SetActive(tab == TAB::SUPPORTER);
    if (m_ListLayoutGroup) RebuildLayoutNow(RectTransform::Of(m_ListLayoutGroup));
    // From here the widgets that tabs share go back to a common state: extras hidden, friend title
    // and friend count shown. SetFriendList then switches on what its tab needs, so a widget added
    // for one tab must be reset here as well or it stays visible on the next.
    m_FriendListBottomObj->SetActive(false);
    m_FriendEmptyText->GetNode()->SetActive(false);
    m_SearchFriendObj->SetActive(false);
    m_SendRecieveButton->SetActive(false);
    m_RefreshButton->SetActive(false);
    m_FriendListText->SetText(GetML("SYS_FRIEND_LIST_TITLE"));
    m_FriendCountText->SetText(Format("{0}/{1}", FriendLists().MyFriendCount(), CFriends::MaxFriendCount()));
    m_FriendCountIcon->SetActive(true);
    m_SendCountIcon->SetActive(false);
    // RefreshScrollView reads the tab from this field, so it must be set before that call. The
    // empty SetData in between keeps rows of the previous tab from showing while a request is
    // under way.
    m_eCurrentTabType = tab;
    m_ScrollView->SetData(std::vector<Shared<CFriendData>>());
    RefreshScrollView(true);
}

// One list routine at a time: a new one stops the one before.
void CUIFriendMain::RefreshScrollView(bool reset) {
    m_ListRoutine.Stop();
    m_ListRoutine = Run(SetFriendList(m_eCurrentTabType, reset));
}

void CUIFriendMain::ShowFriends(bool reset) {
    // Sorts what the friend lists hold now and sends nothing, which is why the sort toggles can
    // call this directly.
    const auto shown = Sorted(ListOf(FRIEND_TYPE::FRIEND), m_DayFillterToggle->IsOn(), m_LevelFillterToggle->IsOn());
    m_ScrollView->SetData(shown, false, reset);
    m_FriendEmptyText->SetText(GetML("SYS_FRIEND_BLANK_MES"));
    m_FriendEmptyText->GetNode()->SetActive(shown.empty());
}

// The times are real seconds since start-up; one never set (0) lets its request through at once.
Routine CUIFriendMain::SetFriendList(FRIEND_TAB_TYPE tab, bool reset) {
    // A request that holds the lock answers first, so that the lists below are read after it.
    while (!CNetwork::IsNull() && CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
    // Received requests are fetched whatever the tab, since the red dot on their tab depends on
    // them. The stamp is set before the await, so a second run started meanwhile does not ask
    // again. A stamp of 100 blocks at 119 and lets a request through at 120.
    if (!IsWaitRequest(m_ResponseRefreshTime, RESPONSE_REFRESH, Time::RealNow())) {
        m_ResponseRefreshTime = Time::RealNow();
        co_await FriendLists().RequestListFriendRequest(0);
    }
    m_ResponseRedDotObject->SetActive(FriendLists().IsResponseNotice());

    switch (tab) {
        case TAB::LIST:
            m_FriendListBottomObj->SetActive(true);
            m_SendRecieveButton->SetActive(true);
            // Most refreshes after an action stop at this test and just redraw. For a list fetched
            // at 100, a friend deleted at 130 gives 30 < 60, so ShowFriends reads the lists as
            // they stand without another request.
            if (!IsWaitRequest(m_ListRefreshTime, LIST_REFRESH, Time::RealNow())) {
                m_ListRefreshTime = Time::RealNow();
                co_await FriendLists().InfoFriendRequest();
            }
            ShowFriends(reset);
            // SetPage wrote the count before the request; it is written again because the answer
            // may have changed it.
            m_FriendCountText->SetText(Format("{0}/{1}", FriendLists().MyFriendCount(), CFriends::MaxFriendCount()));
            m_FriendPointMaxLimitText->SetText(
                Format("{0}/{1}", FriendLists().FriendPointDaily, CFriends::FriendPointDailyLimit()));
            break;
        case TAB::SEARCH:
            m_SearchFriendObj->SetActive(true);
            m_RefreshButton->SetActive(true);
            if (m_SearchRefreshTime <= 0) {
                // The first visit fetches recommendations, and the stamp is set back by the search
                // spacing so that the player can search right away: at 50 it becomes 47, and 50 -
                // 47 is no longer below 3. The floor of 0.001 keeps it above 0 in the first
                // seconds after start-up, as 0 would mean never fetched. Later refreshes show the
                // list already held, search results included.
                m_SearchRefreshTime = std::max(0.001, Time::RealNow() - SEARCH_SPACING);
                co_await FriendLists().SearchFriendRequest(std::string());
            }
            m_ScrollView->SetData(ListOf(FRIEND_TYPE::RECOMMEND), false, reset);
            break;
        case TAB::REQUEST: {
            if (!IsWaitRequest(m_RequestRefreshTime, REQUEST_REFRESH, Time::RealNow())) {
                m_RequestRefreshTime = Time::RealNow();
                // The argument tells the directions apart: 1 fetches the requests the player sent,
                // 0 above those received.
                co_await FriendLists().RequestListFriendRequest(1);
            }
            const auto sent = ListOf(FRIEND_TYPE::REQUEST);
            m_ScrollView->SetData(sent, false, reset);
            m_FriendCountIcon->SetActive(false);
            m_SendCountIcon->SetActive(true);
            m_FriendListText->SetText(GetML("SYS_FRIEND_REQUEST_TITLE"));
            m_FriendCountText->SetText(Format("{0}/{1}", sent.size(), CFriends::MaxFriendRequestCount()));
            m_FriendEmptyText->SetText(GetML("SYS_FRIEND_REQUEST_BLANK_MES"));
            m_FriendEmptyText->GetNode()->SetActive(sent.empty());
            break;
        }
        case TAB::RESPONSE: {
            // Needs no request of its own, because the received requests were dealt with before
            // the switch.
            const auto received = ListOf(FRIEND_TYPE::RESPONSE);
            m_ScrollView->SetData(received, false, reset);
            m_FriendEmptyText->SetText(GetML("SYS_FRIEND_RESPONSE_BLANK_MES"));
            m_FriendEmptyText->GetNode()->SetActive(received.empty());
            break;
        }
        case TAB::SUPPORTER:
            // The toggles are put on fire before SetSupporterPage builds the picks and the list,
            // so the page has the last word on both and matches the toggle shown.
            for (size_t element = 0; element < m_SupportToggles.size(); ++element)
                m_SupportToggles[element]->SetToggleOn(element == size_t(CHARACTER_ELEMENT_TYPE::CET_FIRE));
            SetSupporterPage();
            break;
    }
}

void CUIFriendMain::OnClickFriend(const Shared<CFriendData>& entry) {
    if (entry) Run(OpenProfile(entry->FriendUID));
}

Routine CUIFriendMain::OpenProfile(int64_t uid) {
    co_await CUIUserDetailPopup::OpenUserDetail(uid);
    RefreshScrollView(false);
}

// Like the routines after it, this takes the entry by value: the coroutine then owns a share of it
// across each co_await, even when the list that supplied it has been replaced. A reference could
// dangle after the first suspension.
Routine CUIFriendMain::FriendDelete(Shared<CFriendData> entry) {
    if (!co_await CUIMessageBox::QuestionMessage(GetML("SYS_FRIEND_DELETE_CONFIRM_MES", entry->FriendName))
             ->ResultButton())
        co_return;
    co_await FriendLists().DeleteFriendRequest(entry->FriendUID);
    RefreshScrollView(false);
}

Routine CUIFriendMain::FriendSend(Shared<CFriendData> entry) {
    const auto sent = FriendLists().SendFriendRequest({entry->FriendUID}, true);
    // A request that is finished at once and has no result changed nothing, so the list is left
    // alone. One that had to be awaited leads to a refresh whether it succeeded or not.
    if (sent.IsDone() && !sent) co_return;
    co_await sent;
    if (sent) CelebratePoints("SYS_FRIEND_POINT_SEND_MES", sent->ResultPoint);
    RefreshScrollView(false);
}

Routine CUIFriendMain::FriendReceive(Shared<CFriendData> entry) {
    const auto taken = FriendLists().ReceiveFriendRequest({entry->FriendUID}, true);
    if (taken.IsDone() && !taken) co_return;
    co_await taken;
    if (taken) CelebratePoints("SYS_FRIEND_POINT_GET_MES", taken->ResultPoint);
    RefreshScrollView(false);
}

Routine CUIFriendMain::FriendAddRequest(Shared<CFriendData> entry) {
    // The name is copied before the request, so the message names the user as shown at the click
    // even if the entry changes meanwhile.
    const std::string name = entry->FriendName;
    const auto sent = FriendLists().AddRequestFriendRequest(entry->FriendUID);
    co_await sent;
    if (!sent) co_return;
    RefreshScrollView(false);
    TellGood(GetML("SYS_FRIEND_INVITED", name));
}

Routine CUIFriendMain::FriendCancelRequest(Shared<CFriendData> entry) {
    if (co_await FriendLists().CancelRequestFriendRequest(entry->FriendUID)) RefreshScrollView(false);
}

Routine CUIFriendMain::FriendAccept(Shared<CFriendData> entry) {
    if (!co_await FriendLists().AcceptFriendRequest(entry->FriendUID)) co_return;
    RefreshScrollView(false);
    // The refresh does not write the friend count on the received tab, so the count that has just
    // grown is updated here.
    m_FriendCountText->SetText(Format("{0}/{1}", FriendLists().MyFriendCount(), CFriends::MaxFriendCount()));
}

Routine CUIFriendMain::FriendReject(Shared<CFriendData> entry) {
    if (co_await FriendLists().RejectFriendRequest(entry->FriendUID)) RefreshScrollView(false);
}

// Sends to the friends who can still be sent points, then takes from those who have sent some, and
// reports both amounts in one message. The second step runs even if the first found nobody or
// failed.
Routine CUIFriendMain::OnClickReceiveSendAll() {
    if (CFriends::AvailableFriendPoint(true) <= 0) co_return;
    const auto friends = ListOf(FRIEND_TYPE::FRIEND);
    const int step = ConfigValue(GAME_CONFIG::FRIEND_POINT_SEND);
    const auto pick = [&](auto wanted) {
        // The number of friends is capped by the points still available: 25 available at 10 a
        // friend gives room for 2. A step of 0 or less gives no room, which also avoids a division
        // by zero. The room is worked out on each call, so the receiving step sees what the
        // sending step left.
        const int64_t room = step > 0 ? CFriends::AvailableFriendPoint(false) / step : 0;
        std::vector<int64_t> uids;
        for (const auto& entry : friends) {
            if (int64_t(uids.size()) >= room) break;
            if (wanted(*entry)) uids.push_back(entry->FriendUID);
        }
        return uids;
    };
    int64_t total = 0;
    if (const auto to = pick([](const CFriendData& f) { return f.PointSend == 0; }); !to.empty()) {
        const auto sent = FriendLists().SendFriendRequest(to, false);
        co_await sent;
        if (sent) total += sent->ResultPoint;
    }
    if (const auto from = pick([](const CFriendData& f) { return f.PointRecv == 1; }); !from.empty()) {
        const auto taken = FriendLists().ReceiveFriendRequest(from, false);
        co_await taken;
        if (taken) total += taken->ResultPoint;
    }
    if (total <= 0) co_return;
    CelebratePoints("SYS_FRIEND_POINT_ALL_MES", total);
    RefreshScrollView(false);
}

void CUIFriendMain::OnFriendSearchInputEnd(std::string text) { m_InputString = std::move(text); }

void CUIFriendMain::OnFriendSearchSubmit() {
    // The field is read again at submit, so the search does not depend on OnFriendSearchInputEnd
    // having run first.
    m_InputString = m_SearchInputField->Text();
    if (!IsSearchable(m_InputString)) return Tell(GetML("SYS_FRIEND_FIND_NULL_INPUT_MES"));
    Run(FindFriend(m_InputString));
}

Routine CUIFriendMain::FindFriend(std::string name) {
    // Typed searches and the refresh button share this spacing; the button comes with an empty
    // name and does not pass IsSearchable. A refused attempt leaves the stamp alone, so tapping
    // repeatedly does not lengthen the wait.
    if (IsWaitRequest(m_SearchRefreshTime, SEARCH_SPACING, Time::RealNow())) {
        Tell(GetML("SYS_TRY_AGAIN_FEW_SEC"));
        co_return;
    }
    m_SearchRefreshTime = Time::RealNow();
    // A failed search keeps the rows on screen, but its stamp counts, so the next try still has to
    // wait out the spacing.
    if (!co_await FriendLists().SearchFriendRequest(name)) co_return;
    const auto found = ListOf(FRIEND_TYPE::RECOMMEND);
    m_ScrollView->SetData(found, false, true);
    m_FriendEmptyText->SetText(GetML("SYS_FRIEND_SEARCH_BLANK_MES"));
    m_FriendEmptyText->GetNode()->SetActive(found.empty());
}

void CUIFriendMain::OnClickDayFillter() {
    // The two sort toggles exclude each other. The other one is cleared without notifying, so its
    // own handler does not run and sort a second time.
    m_LevelFillterToggle->SetIsOnWithoutNotify(false);
    if (m_eCurrentTabType == TAB::LIST) ShowFriends(false);
}

void CUIFriendMain::OnClickLevelFillter() {
    m_DayFillterToggle->SetIsOnWithoutNotify(false);
    if (m_eCurrentTabType == TAB::LIST) ShowFriends(false);
}

// Supporters

void CUIFriendMain::ShowSupporterThumbnail(CHARACTER_ELEMENT_TYPE element, int64_t characterUID) {
    const size_t slot = size_t(element);
    // The element is the index of the slot. A negative one becomes a huge size_t, so this single
    // test covers both ends.
    if (slot >= m_SupporterThumbnailParents.size()) return;
    if (m_SupporterThumbnails.size() < m_SupporterThumbnailParents.size())
        m_SupporterThumbnails.resize(m_SupporterThumbnailParents.size());
    Handle<CUICharacterThumbnail>& thumbnail = m_SupporterThumbnails[slot];
    const auto character = characterUID > 0 ? CPlayer::CharacterInventory().GetCharacter(characterUID) : nullptr;
    if (!character) {
        if (thumbnail) thumbnail->Close();
        return;
    }
    if (!thumbnail) thumbnail = CUIManager::Instance().GetCharacterThumbnail(m_SupporterThumbnailParents[slot]);
    thumbnail->GetNode()->SetActive(true);
    thumbnail->SetData(character);
}

void CUIFriendMain::SetSupporterPage() {
    // Starts again from what is registered. A supporter whose hero has left the inventory gets
    // neither a pick nor a thumbnail.
    m_TempSupporterDic.clear();
    for (int e = 0; e < int(CHARACTER_ELEMENT_TYPE::CET_MAX); ++e) {
        const auto element = CHARACTER_ELEMENT_TYPE(e);
        const auto registered = CPlayer::MySupporterDic.ValueOr(element);
        const bool held = registered && CPlayer::CharacterInventory().GetCharacter(registered->CharUID);
        if (held) m_TempSupporterDic.emplace_back(element, registered->CharUID);
        ShowSupporterThumbnail(element, held ? registered->CharUID : 0);
    }
    SetSupporterList(CHARACTER_ELEMENT_TYPE::CET_FIRE);
}

void CUIFriendMain::SetSupporterList(CHARACTER_ELEMENT_TYPE element) {
    // OnClose drops the filter, so the first list after an opening makes a new one; within a visit
    // it carries over from element to element.
    if (!m_FilterResult)
        m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_SUPPORTER);
    std::vector<int64_t> ids;
    for (const auto& character : CFilterResult::GetFilterCharacterData(
             m_FilterResult, CPlayer::CharacterInventory().GetCharacterListFromElement(element)))
        ids.push_back(character->UID);
    std::vector<int64_t> selected;
    for (const auto& [e, uid] : m_TempSupporterDic) {
        if (e == element && uid > 0) selected.push_back(uid);
    }
    // The selection goes in before SetData, so that cells filled by it already find their mark.
    m_SupporterScrollView->m_SelectedItems = selected;
    m_SupporterScrollView->SetData(ids);
    m_SupporterEmptyText->GetNode()->SetActive(ids.empty());
    m_eCurrentSupporterType = element;
}

void CUIFriendMain::OnClickSupporterSlot(int index) {
    const auto element = CHARACTER_ELEMENT_TYPE(index);
    // A first click on another element only shows its heroes. A click on the element already shown
    // takes its supporter out.
    if (element != m_eCurrentSupporterType) return SetSupporterList(element);
    for (auto& [e, uid] : m_TempSupporterDic) {
        if (e == element && uid > 0) {
            // The entry stays with a UID of 0 instead of being erased, so that SupporterChanges
            // still makes a record for the emptied element.
            uid = 0;
            ShowSupporterThumbnail(element, 0);
            m_SupporterScrollView->AddSelectedCharacter({});
        }
    }
}

void CUIFriendMain::OnClickCharacter(const int64_t& characterUID) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    if (!character) return;
    const CHARACTER_ELEMENT_TYPE element = character->Element();
    // The slot follows from the hero's own element, not from the list on screen. Looking for an
    // entry first keeps one per element, and a new pick keeps the old one's place in the order.
    auto entry = std::ranges::find(m_TempSupporterDic, element, &std::pair<CHARACTER_ELEMENT_TYPE, int64_t>::first);
    if (entry == m_TempSupporterDic.end()) {
        m_TempSupporterDic.emplace_back(element, 0);
        entry = std::prev(m_TempSupporterDic.end());
    }
    // A second click on the picked hero takes it back. With 11 picked, clicking 11 leaves 0, while
    // clicking 12 replaces it directly.
    if (entry->second == characterUID) {
        entry->second = 0;
        ShowSupporterThumbnail(element, 0);
        m_SupporterScrollView->AddSelectedCharacter({});
        return;
    }
    entry->second = characterUID;
    ShowSupporterThumbnail(element, characterUID);
    m_SupporterScrollView->AddSelectedCharacter({characterUID});
}

void CUIFriendMain::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_SUPPORTER, m_FilterResult,
        Guard([this](Shared<CFilterResult> result) {
            // Without a result, the filter and the list stay as they were.
            if (!result) return;
            m_FilterResult = result;
            m_FilterOnObject->SetActive(result->IsFillteringNew());
            // Builds the same element's list again under the new filter. The picks are not
            // touched, so a supporter that the filter hides remains chosen.
            SetSupporterList(m_eCurrentSupporterType);
        }));
}

void CUIFriendMain::OnPressCharacter(int64_t characterUID) {
    if (const auto popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>()) popup->OpenOwned(characterUID);
}

// The awaitable form, so that a save made while another request holds the lock waits for it instead of being lost;
// it goes on after the window has closed.
void CUIFriendMain::SaveSupporter() {
    // SetPage and OnClose both come through here, and the comparison is made at that moment; picks
    // that match the registered supporters send nothing.
    auto records = SupporterChanges(m_TempSupporterDic);
    if (records.empty()) return;
    CWebREQ_FriendSupporterRegister request;
    request.CharList = std::move(records);
    [[maybe_unused]] const auto sent = CNetwork::Request(std::move(request));
}
