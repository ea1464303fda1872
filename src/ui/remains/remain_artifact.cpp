/*
 * Shows artifacts in one popup with several views: the curses of a floor, an offer to choose from,
 * an exchange when the bag is full, the bag itself and a curse just received. The Open methods of
 * CUIRemainArtifact store the view and its data, and OnOpen then shows the matching view and hides
 * the rest. Offers and held artifacts come from CPveRemainsDataManager, and the player's answer
 * goes back to it through RequsetSelectArtifact. The views do not close the window themselves;
 * they run the callback that the window passes in. Closing releases all views, which hands their
 * sprites back and forgets their choices.
 */
#include "ui/remains/remain_artifact.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/modes/remains_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "presentation/remains/remains_manager.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

CPveRemainsDataManager& PlayData() { return CPveRemainsDataManager::Instance(); }

Row<CArtifactTemplet> ArtifactOf(int artifactID) { return RemainsTables::Instance().GetArtifactTemplet(artifactID); }

std::string ArtifactName(const std::optional<WSArtifactData>& artifact) {
    // Neither a missing artifact nor an id without a row is an error here; both give an empty
    // name.
    const auto record = artifact ? ArtifactOf(artifact->ArtifactID) : nullptr;
    return record ? record->NameID() : std::string();
}

// Decides whether an offer can simply be taken or has to be exchanged for a held artifact, and
// whether it may be turned down.
bool IsAtLimit() { return PlayData().GetArtifactCount() == PlayData().GetMaxMaxArtifactCount(); }

void ShowCard(const Handle<CUIRemainArtifactCell>& card, const std::optional<WSArtifactData>& artifact) {
    if (!card) return;
    // An empty artifact hides the card, so a view with two slots can show one.
    card->GetNode()->SetActive(bool(artifact));
    if (artifact) card->UpdateContent(*artifact);
}

void Ask(const std::string& message, std::function<void()> onYes) {
    CUIManager::Instance().MessageBoxQuestion(Wording(std::string()), Wording(message),
                                              [onYes = std::move(onYes)](bool yes) {
                                                  // Only a yes has an effect. On a no the question
                                                  // just goes away, and the view below keeps its
                                                  // state.
                                                  if (yes && onYes) onYes();
                                              });
}

}  // namespace

// ---- A card ----

void CUIRemainArtifactCell::UpdateContent(const WSArtifactData& artifact) {
    // Done before the row is looked up, so a card whose effect was cut short does not keep it,
    // even for an unknown id.
    CExtension::SetActive(m_SelectedEffect, false);
    const auto record = ArtifactOf(artifact.ArtifactID);
    if (!record) return;
    NameText->SetText(record->NameID());
    DescText->SetText(record->DescSymbol.GetText());

    // This is the index into the background list, whose order has to match: 0 for a curse, 1 to 3
    // for the rising grades of normal artifacts, 4 for the other types. A normal artifact of
    // another grade gets -1, which matches no entry and leaves all backgrounds off.
    int shown = 4;
    bool fieldCurse = false;
    switch (record->ArtifactType) {
        case ARTIFACT_TYPE::ART_CURSE: shown = 0; break;
        case ARTIFACT_TYPE::ART_NORMAL:
            shown = record->ArtifactGrade == ITEM_GRADE::IG_NORMAL  ? 1
                    : record->ArtifactGrade == ITEM_GRADE::IG_MAGIC ? 2
                    : record->ArtifactGrade == ITEM_GRADE::IG_RARE  ? 3
                                                                    : -1;
            break;
        default: fieldCurse = true; break;
    }
    for (size_t i = 0; i < m_ArtifactCardBgList.size(); ++i)
        CExtension::SetActive(m_ArtifactCardBgList[i], int(i) == shown);
    if (fieldCurse) CExtension::SetActive(SelectObj, false);

    const auto& held = Icon->GetSprite();
    // A sprite is fetched only when the picture changes, and the old one is handed back first, so
    // the card holds one at most.
    if (!held || held->Name() != record->IconName) {
        if (held) CResourceManager::Instance()->ReturnSprite(held);
        Icon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_ARTIFACT, record->IconName));
    }
    // A reused card now stands for another entry, so its marks have to be worked out anew.
    UpdateSelection();
}

void CUIRemainArtifactCell::UpdateSelection() {
    // The card stores no selection of its own. It asks at each call, so it must be redrawn
    // whenever the list's index changes.
    const bool selected = IsSelected();
    CExtension::SetActive(SelectObj, selected);
    CExtension::SetActive(m_SelectEffect, selected);
}

// For a card that stands outside a list, such as the offered one in the exchange view, where the
// view decides about the mark.
void CUIRemainArtifactCell::SetSelectMark(bool shown) { CExtension::SetActive(SelectObj, shown); }

void CUIRemainArtifactCell::Release() {
    if (const auto& held = Icon->GetSprite()) CResourceManager::Instance()->ReturnSprite(held);
    // With the sprite cleared, a second Release finds nothing and does not hand the same sprite
    // back twice.
    Icon->SetSprite(nullptr);
}

Routine CUIRemainArtifactCell::ShowSelectedEffect() {
    CExtension::SetActive(m_SelectedEffect, true);
    // The list's routine waits for this one, so the message after a choice appears only when this
    // second is over.
    co_await WaitSeconds(1.f);
    CExtension::SetActive(m_SelectedEffect, false);
}

void CUIRemainArtifactCell::ShowOpenEffect() {
    // The routine is started only on a card that is really shown.
    if (GetNode()->IsActiveInTree()) Run(ShowPopupEffect());
}

Routine CUIRemainArtifactCell::ShowPopupEffect() {
    CExtension::SetActive(m_PopupEffect, true);
    co_await WaitSeconds(1.5f);
    CExtension::SetActive(m_PopupEffect, false);
}

// ---- A list of cards ----

void CUIRemainArtifactSelectScroll::InitializeCell(Handle<CUIReuseCell<WSArtifactData>> cell) {
    cell->Initialize();
    cell->OnClickAction = Guard([this](int index) {
        // The index is checked against the current data, and the handler gets the entry itself, so
        // the views need not know positions.
        if (index >= 0 && index < int(m_CellData->size()) && m_OnClickAction) m_OnClickAction(m_CellData->at(index));
    });
    if (const auto select = cell.As<CUIRemainArtifactCell>())
        select->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUIRemainArtifactSelectScroll::RedrawCells() {
    // Cells not in use are left out; they get their marks through UpdateContent when they are next
    // filled.
    for (const auto& cell : m_ActiveCellList)
        if (const auto card = cell.As<CUIRemainArtifactCell>()) card->UpdateSelection();
}

void CUIRemainArtifactSelectScroll::SelectItem(const std::optional<WSArtifactData>& artifact) {
    // Starts from no selection, so an empty argument or an entry that is not in the list clears
    // the mark. Both ids have to match; if the second of three entries does, the index is 1.
    m_CurrentSelectIndex = -1;
    if (artifact) {
        const auto found = std::ranges::find_if(*m_CellData, [&](const WSArtifactData& entry) {
            return entry.ArtifactUID == artifact->ArtifactUID && entry.ArtifactID == artifact->ArtifactID;
        });
        if (found != m_CellData->end()) m_CurrentSelectIndex = int(found - m_CellData->begin());
    }
    RedrawCells();
}

void CUIRemainArtifactSelectScroll::ShowPopupEffect() {
    for (const auto& cell : m_ActiveCellList)
        if (const auto card = cell.As<CUIRemainArtifactCell>()) card->ShowOpenEffect();
}

Routine CUIRemainArtifactSelectScroll::ShowSelectedEffect(std::optional<WSArtifactData> artifact) {
    // Without a choice there is nothing to wait for, so the caller goes on at once.
    if (!artifact) {
        m_CurrentSelectIndex = -1;
        RedrawCells();
        co_return;
    }
    SelectItem(artifact);
    // If no cell shows the chosen entry, the routine ends without a wait, and the selection is
    // kept.
    if (const auto card = FindCell(m_CurrentSelectIndex).As<CUIRemainArtifactCell>())
        co_await card->ShowSelectedEffect();
}

void CUIRemainArtifactSelectScroll::Release() {
    // Goes through all cells and not just the active ones, because a cell out of use may still
    // hold a sprite.
    for (const auto& cell : m_TotalCellList)
        if (const auto card = cell.As<CUIRemainArtifactCell>()) card->Release();
    m_CurrentSelectIndex = -1;
}

// ---- The floor's curses, a curse received ----

void CUIRemainArtifactField::Open(int floorID) {
    GetNode()->SetActive(true);
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(floorID);
    // An unknown floor is treated as one without curses.
    const std::vector<int> curses = floor ? floor->RemainsCurseIDList : std::vector<int>();
    const auto curse = [&](size_t i) {
        // Only the artifact id is filled in, which is all that a card reads. With one curse the
        // second slot is empty and hidden; a third curse would have no slot.
        return i < curses.size() ? std::optional(WSArtifactData{.ArtifactID = curses[i]}) : std::nullopt;
    };
    ShowCard(ArtifactSlot_0, curse(0));
    ShowCard(ArtifactSlot_1, curse(1));
}

void CUIRemainArtifactField::Release() {
    ArtifactSlot_0->Release();
    ArtifactSlot_1->Release();
}

void CUIRemainArtifactCurse::Open(std::optional<WSArtifactData> first, std::optional<WSArtifactData> second) {
    GetNode()->SetActive(true);
    ShowCard(ArtifactSlot_0, first);
    ShowCard(ArtifactSlot_1, second);
}

void CUIRemainArtifactCurse::Release() {
    ArtifactSlot_0->Release();
    ArtifactSlot_1->Release();
}

// ---- An offer ----

void CUIRemainArtifactSelect::Initialize() {
    // Set once when the window loads. Open can be called many times afterwards without adding
    // handlers.
    m_SelectScroll->m_OnClickAction = Guard([this](const WSArtifactData& artifact) { OnSelect(artifact); });
}

void CUIRemainArtifactSelect::Open(std::vector<WSArtifactData> offered, int nodeID) {
    // Has to be cleared before OnSelect is called below, which ignores every choice while it is
    // set.
    m_bSelectComplete = false;
    m_SelectButton->SetInteractable(false);
    m_CallBack = {};
    GetNode()->SetActive(true);
    m_nRewardNodeID = nodeID;

    m_nRewardCount = int(offered.size());
    // Copied before the list is moved into the scroll view, since offered must not be read after
    // that.
    const std::optional<WSArtifactData> first = offered.empty() ? std::nullopt : std::optional(offered.front());
    m_SelectScroll->SetData(std::move(offered), false, true);
    m_SelectScroll->SetLayoutGroupAnchorMiddle();
    m_SelectScroll->ShowPopupEffect();

    if (m_CancleBtnText) m_CancleBtnText->SetText(GetML("SYS_CANCLE_ARTIFACT"));
    if (m_ConfirmBtnText) m_ConfirmBtnText->SetText(GetML("SYS_OK"));
    m_TitleText->SetText(GetML(m_nRewardCount == 1 ? "SYS_REMAINS_ARTIFACT_GET" : "SYS_REMAINS_ARTIFACT_LIST_TITLE"));
    CExtension::SetActive(m_ListDescText, m_nRewardCount > 1);
    // The first entry is chosen in advance, so the player can confirm at once. This needs the list
    // to be filled already, as SelectItem searches it.
    if (first) OnSelect(*first);
    // An offer can be turned down only when the bag is full. The parent of the label is switched,
    // so the whole button goes.
    if (m_CancleBtnText) CExtension::SetActive(m_CancleBtnText->GetNode()->Parent(), IsAtLimit());
    m_SelectButton->SetInteractable(true);
}

void CUIRemainArtifactSelect::OnSelect(const WSArtifactData& artifact) {
    // Once an answer is on its way, clicks on the list no longer change what the closing effect
    // shows.
    if (m_bSelectComplete) return;
    m_SelectData = artifact;
    m_SelectScroll->SelectItem(artifact);
}

void CUIRemainArtifactSelect::Confirm(std::function<void()> callback) {
    // Only kept here; ShowSelectEndEffect runs it after the effect. If a full bag leads to the
    // exchange instead, it is not run, and the next Open drops it.
    m_CallBack = std::move(callback);
    if (!m_SelectData) return;
    if (IsAtLimit()) {
        // The exchange gets a copy of the artifact that was chosen when the question was asked.
        const WSArtifactData chosen = *m_SelectData;
        Ask(GetML("SYS_REMAINS_ARTIFACT_MAX_CHANGE_ASK"),
            Guard([this, chosen] { OnShowChangeList(m_nRewardNodeID, chosen); }));
        return;
    }
    // Both are set before the request goes out, so a second click can neither send it again nor
    // change the choice.
    m_bSelectComplete = true;
    m_SelectButton->SetInteractable(false);
    // The leading flag tells an exchange from a plain choice. After it come the offered artifact,
    // the one taken and the one given up; here the offered one is taken and none is given up.
    PlayData().RequsetSelectArtifact(false, m_SelectData, m_SelectData, std::nullopt, m_nRewardNodeID,
                                     Guard([this](const std::string& message) { SelectEndEffect(message); }));
}

void CUIRemainArtifactSelect::Cancle(std::function<void()> callback) {
    Ask(GetML("SYS_REMAINS_ARTIFACT_JUNK_ASK"), Guard([this, callback = std::move(callback)] {
            // The request is sent without a callback for its result, so the window closes right
            // after the yes, with no effect or message.
            OnCancle();
            if (callback) callback();
        }));
}

void CUIRemainArtifactSelect::OnCancle() {
    PlayData().RequsetSelectArtifact(false, m_SelectData, std::nullopt, std::nullopt, m_nRewardNodeID);
}

void CUIRemainArtifactSelect::OnShowChangeList(int nodeID, const WSArtifactData& artifact) {
    // Uses the window that is already open, which changes its view instead of being opened a
    // second time.
    if (const auto window = CUIManager::Instance().FindOpen<CUIRemainArtifact>())
        window->OpenChangeArtifact(CUIRemainArtifact::CHANGE_ARTIFACT, nodeID, artifact);
}

void CUIRemainArtifactSelect::SelectEndEffect(const std::string& message) {
    // The window closes as the message shows; the routine runs on the connection, which outlives it.
    CNetwork::Instance()->Run(ShowSelectEndEffect(message));
}

Routine CUIRemainArtifactSelect::ShowSelectEndEffect(std::string message) {
    // Scroll and choice are copied before the wait, because Release empties the member when the
    // window closes.
    const Handle<CUIRemainArtifactSelectScroll> scroll = m_SelectScroll;
    const std::optional<WSArtifactData> chosen = m_SelectData;
    if (scroll) co_await scroll->ShowSelectedEffect(chosen);
    CUIManager::Instance().SimplePositiveMessage(
        message, [] { CPveRemainsManager::CheckDevicesAfterChoice(0); }, 2, SIMPLE_MESSAGE_POS::CENTER);
    // Taken out of the member before it is called, so it runs once. It closes the window, and so
    // comes after the message has been handed over.
    if (const auto callback = std::exchange(m_CallBack, {})) callback();
}

void CUIRemainArtifactSelect::Release() {
    m_SelectData.reset();
    m_SelectScroll->Release();
}

// ---- The bag ----

void CUIRemainArtifactInven::Initialize() {
    // Only the exchange list gets a handler. The plain bag list has none, so its cards are there
    // to look at.
    m_ChangeScroll->m_OnClickAction = Guard([this](const WSArtifactData& artifact) { OnListSelect(artifact); });
    m_NewArtifactCell->OnClickAction = Guard([this](int index) { OnNewSelect(index); });
}

void CUIRemainArtifactInven::ShowCount() {
    const int most = PlayData().GetMaxMaxArtifactCount();
    m_CountText->SetText(Format("{0}/{1}", PlayData().GetArtifactCount(), most));
    m_CountDescriptionText->SetText(GetML("SYS_REMAIN_ARTIFACT_MAX_TOOLTIP", most));
}

void CUIRemainArtifactInven::OpenChangeList(const WSArtifactData& offered, std::vector<WSArtifactData> owned,
                                            int nodeID) {
    GetNode()->SetActive(true);
    m_ChangeListObj->SetActive(true);
    m_MyListObj->SetActive(false);
    m_NewData = offered;
    m_nRewardNodeID = nodeID;
    // Copied before owned is moved away. With an empty bag there is no choice until the player
    // picks the new card.
    const std::optional<WSArtifactData> first = owned.empty() ? std::nullopt : std::optional(owned.front());
    m_SelectData = first;
    m_TitleText->SetText(GetML("SYS_REMAINS_ARTIFACT_CHANGE_LIST_TITLE"));
    m_ChangeScroll->SetData(std::move(owned), false, true);
    m_NewArtifactCell->UpdateContent(offered);
    // Has to follow both fills: SelectItem searches the new list, and filling the new card sets
    // its mark again, which OnListSelect then clears.
    if (first) OnListSelect(*first);
    ShowCount();
}

void CUIRemainArtifactInven::OpenMyList(std::vector<WSArtifactData> owned) {
    GetNode()->SetActive(true);
    m_MyListObj->SetActive(true);
    m_ChangeListObj->SetActive(false);
    m_TitleText->SetText(GetML("SYS_REMAINS_ARTIFACT_LIST_TITLE"));
    m_SelectScroll->SetData(std::move(owned), false, true);
    m_SelectScroll->SetLayoutGroupAnchorMiddle();
    // No offer is pending in this view, so one from an earlier exchange is dropped.
    m_NewData.reset();
    ShowCount();
}

void CUIRemainArtifactInven::OnListSelect(const WSArtifactData& artifact) {
    m_SelectData = artifact;
    m_ChangeScroll->SelectItem(artifact);
    // The held artifacts and the new one form a single choice over two controls, so picking in one
    // clears the other. A held artifact brings up the exchange button.
    m_NewArtifactCell->SetSelectMark(false);
    m_ChangeBtn->SetActive(true);
    m_ChangeCancleBtn->SetActive(false);
}

void CUIRemainArtifactInven::OnNewSelect(int) {
    // Choosing the new artifact means giving it up, so the button for turning it down replaces the
    // one for the exchange.
    m_SelectData = m_NewData;
    m_NewArtifactCell->SetSelectMark(true);
    m_ChangeScroll->SelectItem(std::nullopt);
    m_ChangeBtn->SetActive(false);
    m_ChangeCancleBtn->SetActive(true);
}

void CUIRemainArtifactInven::OnClickChange(std::function<void()> callback) {
    // The values are copied because the question is answered later, and Release may have cleared
    // the members by then. The answer also uses what was chosen when the question appeared.
    const auto offered = m_NewData;
    const auto given = m_SelectData;
    const int nodeID = m_nRewardNodeID;
    Ask(GetML("SYS_REMAINS_ARTIFACT_CHANGE_ASK", ArtifactName(given)),
        [offered, given, nodeID, callback = std::move(callback)] {
            // An exchange takes the offered artifact and gives up the chosen one. The callback
            // follows at once, without waiting for a reply.
            PlayData().RequsetSelectArtifact(true, offered, offered, given, nodeID);
            if (callback) callback();
        });
}

void CUIRemainArtifactInven::OnClickCancleChange(std::function<void()> callback) {
    const auto offered = m_NewData;
    const int nodeID = m_nRewardNodeID;
    Ask(GetML("SYS_REMAINS_ARTIFACT_CHANGE_JUNK_ASK", ArtifactName(offered)),
        [offered, nodeID, callback = std::move(callback)] {
            // Both the artifact taken and the one given up are empty, which leaves the bag as it
            // was and drops the offer.
            PlayData().RequsetSelectArtifact(true, offered, std::nullopt, std::nullopt, nodeID);
            if (callback) callback();
        });
}

void CUIRemainArtifactInven::Release() {
    m_NewData.reset();
    m_SelectData.reset();
    m_nRewardNodeID = 0;
    m_NewArtifactCell->Release();
    m_SelectScroll->Release();
    m_ChangeScroll->Release();
}

// ---- The window ----

void CUIRemainArtifact::OpenFieldArtifact(ARTIFACT_VIEW_TYPE view, int floorID, std::function<void()> onClose) {
    m_CurrType = view;
    m_nFloorID = floorID;
    m_CloseAction = std::move(onClose);
    OpenUI();
}

void CUIRemainArtifact::OpenSelectArtifact(ARTIFACT_VIEW_TYPE view, int nodeID) {
    m_CurrType = view;
    m_nRewardNodeID = nodeID;
    OpenUI();
}

void CUIRemainArtifact::OpenCurrentArtifact(ARTIFACT_VIEW_TYPE view) {
    m_CurrType = view;
    OpenUI();
}

void CUIRemainArtifact::OpenSkipArtifact(ARTIFACT_VIEW_TYPE view) {
    m_CurrType = view;
    OpenUI();
    // Has to come after OpenUI, because ShowCount writes the usual text about the limit into the
    // same label while the view opens.
    m_ArtifactInven->m_CountDescriptionText->SetText(GetML("SYS_REMAINS_LOOP_SKIP_GET_ARTIFACT"));
}

void CUIRemainArtifact::OpenChangeArtifact(ARTIFACT_VIEW_TYPE view, int nodeID, const WSArtifactData& offered) {
    m_CurrType = view;
    m_nRewardNodeID = nodeID;
    m_SelectArtifact = offered;
    // Called directly because the window is already open with the offer; only the view has to
    // change.
    OnOpen();
}

void CUIRemainArtifact::OpenCurseArtifact(ARTIFACT_VIEW_TYPE view, const WSArtifactData& curse) {
    m_CurrType = view;
    m_SelectArtifact = curse;
    OpenUI();
}

std::vector<WSArtifactData> CUIRemainArtifact::GetSortArtifactData() {
    std::vector<WSArtifactData> held;
    for (const WSArtifactData& artifact : PlayData().ArtifactList) {
        // Entries without a row are dropped here, which is why the sort below can read its rows
        // unchecked. Of entries with the same UID, the first is kept.
        if (artifact.State != ARST_INVEN || !ArtifactOf(artifact.ArtifactID)) continue;
        if (std::ranges::count(held, artifact.ArtifactUID, &WSArtifactData::ArtifactUID) != 0) continue;
        held.push_back(artifact);
    }
    // Types go in rising order, and within a type the higher grade comes first: grades 1, 3, 2
    // become 3, 2, 1. Equal entries keep the order in which they are stored.
    std::ranges::stable_sort(held, [](const WSArtifactData& a, const WSArtifactData& b) {
        const auto left = ArtifactOf(a.ArtifactID);
        const auto right = ArtifactOf(b.ArtifactID);
        if (left->ArtifactType != right->ArtifactType) return left->ArtifactType < right->ArtifactType;
        return left->ArtifactGrade > right->ArtifactGrade;
    });
    return held;
}

bool CUIRemainArtifact::IsRemainAlive() {
    // The board may be gone while this window is still up. The buttons then only close it and send
    // nothing.
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    return board && board->GetCurrFloorTemplet();
}

void CUIRemainArtifact::OnLoad() {
    PopupWindow::OnLoad();
    m_ArtifactSelect->Initialize();
    m_ArtifactInven->Initialize();
}

void CUIRemainArtifact::OnOpen() {
    PopupWindow::OnOpen();
    const auto sound = [](const char* name) { CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, name); };
    // Takes any number of views and hides each in turn. A new view has to be added to these calls
    // in every other case, or it stays visible under them.
    const auto hide = [](auto... views) { (views->GetNode()->SetActive(false), ...); };
    switch (m_CurrType) {
        case FIELD_ARTIFACT:
            sound("Ui_Remains_Curse_popup");
            hide(m_ArtifactSelect, m_ArtifactInven, m_ArtifactCurse);
            m_ArtifactField->Open(m_nFloorID);
            break;
        case SELECT_ARTIFACT: {
            const auto& offered = PlayData().GetSelectArtifact();
            // A single artifact is presented as a gain and several as a choice, in line with the
            // title that the view sets.
            sound(offered.size() == 1 ? "Ui_Remains_Artifact_popup" : "Ui_Remains_Artifact_Select_popup");
            hide(m_ArtifactField, m_ArtifactInven, m_ArtifactCurse);
            m_ArtifactSelect->Open(offered, m_nRewardNodeID);
            break;
        }
        case CHANGE_ARTIFACT:
            hide(m_ArtifactSelect, m_ArtifactField, m_ArtifactCurse);
            // Without an offered artifact there is nothing to exchange, and the view is not
            // opened.
            if (m_SelectArtifact)
                m_ArtifactInven->OpenChangeList(*m_SelectArtifact, GetSortArtifactData(), m_nRewardNodeID);
            break;
        case INVEN_ARTIFACT:
            hide(m_ArtifactSelect, m_ArtifactField, m_ArtifactCurse);
            m_ArtifactInven->OpenMyList(GetSortArtifactData());
            break;
        case CURSE_ARTIFACT:
            sound("Ui_Remains_Artifact_Curse_popup");
            hide(m_ArtifactInven, m_ArtifactSelect, m_ArtifactField);
            m_ArtifactCurse->Open(m_SelectArtifact, std::nullopt);
            break;
    }
}

void CUIRemainArtifact::OnClose() {
    m_SelectArtifact.reset();
    // All views are released, not just the current one, because an offer may have led on to the
    // exchange and left both filled.
    m_ArtifactField->Release();
    m_ArtifactCurse->Release();
    m_ArtifactSelect->Release();
    m_ArtifactInven->Release();
    for (const Handle<Node> view : {m_ArtifactField->GetNode(), m_ArtifactSelect->GetNode(), m_ArtifactInven->GetNode(),
                                    m_ArtifactCurse->GetNode()})
        view->SetActive(false);
    if (IsRemainAlive())
        if (const auto action = std::exchange(m_CloseAction, {})) action();
    PopupWindow::OnClose();
}

bool CUIRemainArtifact::OnTopSubMenuBackStep() {
    // An offer has to be answered.
    if (m_CurrType == SELECT_ARTIFACT) return true;
    return PopupWindow::OnTopSubMenuBackStep();
}

void CUIRemainArtifact::OnClickSelectConfirm() {
    if (!IsRemainAlive()) return Close();
    // The window stays open through the request and its effect, since Confirm runs this callback
    // at the very end.
    m_ArtifactSelect->Confirm(Guard([this] { Close(); }));
}

void CUIRemainArtifact::OnClickSelectCancle() {
    if (!IsRemainAlive()) return Close();
    // Here the callback runs as soon as the player says yes.
    m_ArtifactSelect->Cancle(Guard([this] { Close(); }));
}

void CUIRemainArtifact::OnClickChange() {
    if (!IsRemainAlive()) return Close();
    m_ArtifactInven->OnClickChange(Guard([this] { Close(); }));
}

void CUIRemainArtifact::OnClickCancleChange() {
    if (!IsRemainAlive()) return Close();
    m_ArtifactInven->OnClickCancleChange(Guard([this] { Close(); }));
}

void CUIRemainArtifact::OnClickBackSelectList() {
    // The offer view was only hidden when the exchange opened, so its list and choice are still in
    // place and it need not be filled again. Its confirm button still works, because a full bag
    // leaves Confirm before the button is disabled.
    m_ArtifactSelect->GetNode()->SetActive(true);
    m_ArtifactField->GetNode()->SetActive(false);
    m_ArtifactInven->GetNode()->SetActive(false);
}
