/*
 * Draws an event board of linked reward nodes and lets the player buy a connected run of them with
 * event points. Build turns the table's columns into shared slots and links them forward and back;
 * the scroll view's cells draw those same slots, so a changed flag shows once the cells are
 * updated. A tap goes through OnClickNode and ChainTo, which searches the back links for a chain
 * to the tapped node. Buying passes through the reward preview, then a routine that locks the
 * windows, sends the ids and refreshes the page. PrepareAhead can make cells and picture before
 * the board is opened.
 */
#include "ui/events/event_global.h"

#include "assets/bundle_names.h"
#include "assets/prepared_textures.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/loader/table_loader.h"
#include "engine/scene/clock.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle_state.h"
#include "ui/display/display_lists.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Build makes this many slots for a column, empty ones included, so a slot's place in the list is
// column index * 7 + row - 1: the third column's row 4 is entry 2 * 7 + 3 = 17.
constexpr int RowsPerColumn = 7;
constexpr Color TakenLineColor = CUtilUI::HexToColor(0x28D7ECFF);

Shared<CEventGameData_Global> BoardRecord() {
    return CEventGameManager::Instance().GetEventGameData<CEventGameData_Global>(EVENT_GAME_TYPE::EGT_GLOBAL);
}

// Null for an empty slot, whose id is 0, so callers test the result before using it.
Row<CEventGlobalNodeTemplet> NodeRow(const CEventGlobalNodeData& slot) {
    return slot.NodeID == 0 ? nullptr : TableLoader::GetTemplet<CEventGlobalNodeTemplet>(slot.NodeID);
}

}  // namespace

// ---- Cells ----

void CUIEventGlobalScrollCell::Initialize() {
    CUIReuseCell::Initialize();
    // The highlight is a tinted copy of the plate, made once for the cell; UpdateContent then just
    // switches it on and off.
    m_SelectedImage = Clone(m_GetRewardImage, m_GetRewardObj->Parent());
    m_SelectedImage->GetNode()->SetName("Selected");
    // Over the plate and under everything else that the node shows.
    m_SelectedImage->GetNode()->SetSiblingIndex(m_GetRewardImage->GetNode()->SiblingIndex() + 1);
    const auto plate = m_GetRewardImage->GetRect();
    const auto copy = m_SelectedImage->GetRect();
    copy->Place(plate->AnchorMin(), plate->AnchorMax(), plate->AnchoredPosition(), plate->SizeDelta());
    m_SelectedImage->SetColor(SelectedColor);
    // The copy lies over the plate, so it must not take the taps meant for what is below it.
    m_SelectedImage->SetRaycastTarget(false);
    m_SelectedImage->GetNode()->SetActive(false);
}

// Cells are reused for other slots, so whatever the last slot left visible is switched off first.
// A slot without a node stops there and stays as a hidden place in the grid.
void CUIEventGlobalScrollCell::UpdateContent(const GlobalSlot& slot) {
    m_NodeData = slot;
    GetNode()->SetName("0");
    m_RootObj->SetActive(false);
    m_SelectedImage->GetNode()->SetActive(false);
    SetEffectActive(false);
    m_EventGlobalNodeTemplet = slot ? NodeRow(*slot) : nullptr;
    if (!m_EventGlobalNodeTemplet) return;

    const CEventGlobalNodeData& data = *slot;
    const CEventGlobalNodeTemplet& node = *m_EventGlobalNodeTemplet;
    m_RootObj->SetActive(true);
    GetNode()->SetName(std::to_string(data.NodeID));
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(node.RewardID);
    m_RewardSlot->GetNode()->SetActive(!items.empty());
    if (!items.empty()) m_RewardSlot->SetDataV2(items.front());
    m_PointText->SetText(std::to_string(node.NeedPoint));
    // A node already taken keeps the enabled colour, even if the record no longer calls it
    // purchasable.
    m_PointText->SetColor(data.IsPurchasable || data.IsGetReward ? CUtilUI::TEXT_ENABLE_COLOR
                                                                 : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    SetNodeType(node.NodeType);
    m_GetRewardObj->SetActive(data.IsGetReward);
    m_SelectedImage->GetNode()->SetActive(data.IsSelected && !data.IsGetReward);
    // The dot needs both flags: IsPurchasable comes straight from the record, while CanGetReward
    // says that the node is neither taken nor locked.
    m_RedDotImage->GetNode()->SetActive(data.IsPurchasable && data.CanGetReward);
    m_RewardButton->SetActive(!data.IsGetReward);
    DrawLines();
}

// A type outside the colour list gives a fully transparent plate and check mark instead of reading
// past the list's end.
void CUIEventGlobalScrollCell::SetNodeType(int type) {
    const Color colour =
        type >= 0 && size_t(type) < m_NodeTypeColors.size() ? m_NodeTypeColors[size_t(type)] : Color{0, 0, 0, 0};
    m_GetRewardImage->SetColor(colour);
    m_CheckImage->SetColor(colour);
    m_RedDotImage->Set(type);
}

void CUIEventGlobalScrollCell::DrawLines() {
    for (const auto& line : m_LineImages) line->GetNode()->SetActive(false);
    if (!m_NodeData) return;
    const CEventGlobalNodeData& data = *m_NodeData;
    // Each line image stands for one row difference, shifted by 3 so that the middle image is the
    // straight line. From row 4 to row 2 the index is 2 - 4 + 3 = 1; a step of more than three
    // rows up gives a negative index and is not drawn.
    for (const GlobalSlot& next : data.NextNodeDataList) {
        const int index = next->Row - data.Row + 3;
        if (index < 0 || index >= int(m_LineImages.size())) continue;
        const Handle<Image>& line = m_LineImages[size_t(index)];
        line->GetNode()->SetActive(true);
        // The selected colour wins: it marks a link into a selected node from one that is selected
        // or taken. Other links out of a taken node get the taken colour, whether or not the next
        // node is taken, and the rest stay white.
        if ((data.IsSelected || data.IsGetReward) && next->IsSelected)
            line->SetColor(SelectedColor);
        else if (data.IsGetReward && !next->IsSelected)
            line->SetColor(TakenLineColor);
        else
            line->SetColor(Color{1, 1, 1, 1});
    }
}

void CUIEventGlobalScrollCell::SetEffectActive(bool active) { m_EffectObj->SetActive(active); }

Vec2 CUIEventGlobalScrollCell::RootPosition() const {
    const Vec3 at = m_RootObj->Position();
    return {at.x, at.y};
}

Routine CUIEventGlobalScrollCell::ShowEffect() {
    SetEffectActive(true);
    co_await WaitForEffect();
}

// Separate from ShowEffect so that ShowEffects can start several effects first and wait for them
// afterwards.
Routine CUIEventGlobalScrollCell::WaitForEffect() {
    co_await CExtension::WaitForParticleCompletion(m_EffectObj);
    SetEffectActive(false);
}

// The ids are taken by value because the routine outlives the call. Nodes without an active cell,
// such as those scrolled out of view, are passed over.
Routine CUIEventGlobalScrollView::ShowEffects(std::vector<int> nodeIDs) {
    std::vector<Handle<CUIEventGlobalScrollCell>> shown;
    for (const auto& cell : GetActiveScrollCells<CUIEventGlobalScrollCell>()) {
        const GlobalSlot& slot = cell->NodeData();
        if (!slot || std::ranges::count(nodeIDs, slot->NodeID) == 0) continue;
        cell->SetEffectActive(true);
        shown.push_back(cell);
    }
    // The effects already run side by side, so waiting for them in turn lasts about as long as the
    // longest one. A cell may be gone after an earlier wait, hence the test of its handle.
    for (const auto& cell : shown) {
        if (cell) co_await cell->WaitForEffect();
    }
}

Routine CUIEventGlobalScrollView::ShowEffect(int nodeID) { co_await ShowEffects({nodeID}); }

// Empty when no active cell shows the node; the caller has to allow for a node that is scrolled
// away.
std::optional<Vec2> CUIEventGlobalScrollView::GetNodePosition(int nodeID) const {
    for (const auto& cell : GetActiveScrollCells<CUIEventGlobalScrollCell>()) {
        const GlobalSlot& slot = cell->NodeData();
        if (slot && slot->NodeID == nodeID) return cell->RootPosition();
    }
    return std::nullopt;
}

void CUIEventGlobalScrollView::SetData(Entries slots, bool fillEmpty, bool reset) {
    if (m_GridLayoutGroup) HeadOffset = -m_GridLayoutGroup->Spacing().x;
    CUIReuseScrollView::SetData(std::move(slots), fillEmpty, reset);
}

// Makes up to `count` cells and tells whether more are wanted, so the caller can repeat it frame
// by frame. A missing grid or cell template returns false, which ends such a loop.
bool CUIEventGlobalScrollView::MakeCellsAhead(int count, float width) {
    const auto scroll = GetNode()->GetComponent<ScrollRect>();
    const auto grid = scroll ? scroll->Content->GetComponent<CUIGridLayoutGroup>() : nullptr;
    if (!grid || !m_CellObject) return false;
    // The view is no wider than the board, and its margins take room from it: this is never fewer than it shows.
    const float gap = grid->Spacing().x;
    const float step = grid->CellSize().x + gap;
    // The last cell needs no gap after it, so one gap is added to the width, and one column more
    // covers a partly shown one. Width 1000, cells of 90 and a gap of 10 give int(1010 / 100) + 1
    // = 11 columns; with a constraint count of 7 that is 77 cells, or 13 calls of six.
    const int columns = step > 0 ? int((width + gap) / step) + 1 : 1;
    const size_t wanted = size_t(columns) * size_t(std::max(grid->ConstraintCount(), 1));
    for (; count > 0 && m_TotalCellList.size() < wanted; --count) {
        // Made as the list makes them while it is shown, and pooled as it pools them.
        const auto cell = Clone(m_CellObject, scroll->Content->GetNode())->GetComponent<CUIEventGlobalScrollCell>();
        cell->SetActive(false);
        InitializeCell(cell);
        m_TotalCellList.push_back(cell);
        m_RecyclableCellList.push_back(cell);
    }
    return m_TotalCellList.size() < wanted;
}

// ---- Reward preview ----

void CUIEventGlobalRewardPreview::Open(const GlobalSlotList& slots, int64_t price, std::function<void()> onConfirm) {
    // Kept until the player confirms; Release drops it, so a preview that is released unconfirmed
    // buys nothing.
    m_OnClickConfirm = std::move(onConfirm);
    m_RewardSlotDataList.clear();
    RewardSlotList all;
    for (const GlobalSlot& slot : slots) {
        if (slot->IsGetReward) continue;
        const auto node = NodeRow(*slot);
        if (!node) continue;
        CUtilUI::GetRewardItemSlotDatas(TableLoader::GetTemplet<CRewardTemplet>(node->RewardID), all);
    }
    // Each kind of reward once, counting all of it.
    for (const auto& slot : all) {
        // Entries match on type and id together, since ids of different types may coincide. Two
        // entries of 100 and 50 of the same item become one of 150, at the place of the first.
        const auto same = std::ranges::find_if(m_RewardSlotDataList, [&](const auto& kept) {
            return kept->ItemType == slot->ItemType && kept->ItemId == slot->ItemId;
        });
        if (same == m_RewardSlotDataList.end())
            m_RewardSlotDataList.push_back(slot);
        else
            (*same)->Count += slot->Count;
    }
    OpenUI();
    m_ScrollView->SetData(m_RewardSlotDataList);
    m_NeedCostText->SetText(CExtension::ToCurrency(price));
    m_IconImage->SetSprite(
        CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, "CM_TopMenu_WholeArea"));
}

void CUIEventGlobalRewardPreview::OnClickConfirm() {
    // Taken out of the member before closing, so that Release clearing the member cannot lose it.
    // The callback runs last, when the preview has been told to close.
    auto confirm = std::move(m_OnClickConfirm);
    Close();
    if (confirm) confirm();
}

void CUIEventGlobalRewardPreview::Release() {
    PopupWindow::Release();
    m_OnClickConfirm = nullptr;
    m_ScrollView->Release();
    m_RewardSlotDataList.clear();
}

// ---- The board ----

void CUIEventGlobal::Open(int groupID) {
    // The group must be set before OpenUI, because Build picks the columns by it. Without an event
    // record the board does not open.
    m_GroupID = groupID;
    m_bIsSetTitle = true;
    if (BoardRecord()) OpenUI();
}

void CUIEventGlobal::OpenFromOtherWindow(int groupID) {
    m_GroupID = groupID;
    m_bIsSetTitle = false;
    if (!BoardRecord()) return;
    // Used when the board is shown inside another window: the node is switched on and OnOpen
    // called directly, without OpenUI, and the top menu's title is left alone.
    GetNode()->SetActive(true);
    OnOpen();
}

void CUIEventGlobal::OnAwake() {
    m_ScrollView->OnClickAction = [this](const GlobalSlot& slot) { OnClickNode(slot); };
    if (const auto scroll = m_ScrollView->GetNode()->GetComponent<ScrollRect>())
        scroll->OnValueChanged.Add(Guard([this](Vec2 position) { OnScrolled(position.x); }));
}

TextHash CUIEventGlobal::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_EVENT_GLOBAL_TITLE"); }

void CUIEventGlobal::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_EVENT_GLOBAL};
}

std::string CUIEventGlobal::GetBgmGroupSound() {
    const auto record = BoardRecord();
    return record ? record->BgmSoundName() : "";
}

bool CUIEventGlobal::OnTopMenuBackStep() {
    // A running purchase still needs the slots and the list's cells, so the step back is refused
    // before anything is cleared.
    if (m_bIsPurchasing) return false;
    ClearSelection();
    m_ScrollView->Release();
    return CUIWindow::OnTopMenuBackStep();
}

void CUIEventGlobal::OnClose() {
    ClearSelection();
    m_PurchaseNodeList.clear();
}

void CUIEventGlobal::OnDisable() {
    CUIWindow::OnDisable();
    // Also as the window is torn down, when its parts may be gone before it.
    if (m_BuyButton && m_NeedCostText) return ClearSelection();
    // ClearSelection would go on to RefreshSelection, which uses the button and the cost text.
    // With either gone, just the flags and the list are reset.
    for (const GlobalSlot& slot : m_SelectedNodeList) slot->IsSelected = false;
    m_SelectedNodeList.clear();
}

void CUIEventGlobal::OnOpen() {
    CUIWindow::OnOpen();
    // Read anew at each opening and set before Build, since RefreshSlot uses the record without
    // testing it.
    m_EventGameData = BoardRecord();
    if (!m_EventGameData) return;
    if (m_bIsSetTitle) {
        if (const auto top = CUIManager::Instance().m_UITopMenu)
            top->SetTitle(m_eColorTopMenu, GetML(m_EventGameData->BannerTitleStr()));
    }
    // An earlier load that is still pending must not put its picture over the one asked for now.
    m_CoBackground.Stop();
    // Until the picture is decoded, the board stands on the window's own backdrop.
    m_CoBackground = CExtension::SetTextureOffFrame(*this, m_BGRawImage, std::string(BundleNames::Tex_EventDungeon),
                                                    std::string(m_EventGameData->BGImgStr()));
    if (!TableLoader::GetTempletDic<CEventGlobalTemplet>()) return;
    Run(CoRemainTime());
    Build();
}

// Copies the record's state into the slot. IsGetReward has to be set first, because CanGetReward
// is derived from it; m_EventGameData must not be null.
void CUIEventGlobal::RefreshSlot(CEventGlobalNodeData& slot) const {
    slot.IsGetReward = m_EventGameData->IsGetReward(slot.NodeID);
    slot.IsPurchasable = m_EventGameData->IsPurchasable(slot.NodeID);
    slot.CanGetReward = !slot.IsGetReward && !m_EventGameData->IsNodeLocked(slot.NodeID);
}

void CUIEventGlobal::Build() {
    m_RoadmapList.clear();
    for (const auto column : TableLoader::GetTemplets<CEventGlobalTemplet>())
        if (column->GroupID == m_GroupID) m_RoadmapList.push_back(column);
    std::ranges::stable_sort(m_RoadmapList, {}, [](const auto& column) { return column->Column; });
    // Done while the old slots are still listed, so that their flags are reset before new slots
    // replace them.
    ClearSelection();
    m_RoadmapNodeDic.clear();

    GlobalSlotList slots;
    int firstOpen = 0;
    for (const auto& column : m_RoadmapList) {
        for (int i = 0; i < RowsPerColumn; ++i) {
            auto slot = MakeShared<CEventGlobalNodeData>();
            slot->Column = column->Column;
            slot->Row = i + 1;
            const int id = column->m_RowArray.at(size_t(i));
            if (id != 0 && TableLoader::GetTemplet<CEventGlobalNodeTemplet>(id)) {
                slot->NodeID = id;
                RefreshSlot(*slot);
                // With a repeated id the first slot stays in the dictionary. The later one is
                // still listed and drawn, but gets no links and is not reached by RefreshPage.
                if (!m_RoadmapNodeDic.try_emplace(id, slot).second) {
                    CDebug::LogError(Format("Duplicate noodeID : {0}", id));
                } else if (firstOpen == 0 && slot->CanGetReward) {
                    // Columns are walked in order and rows from the top, so this is the first node
                    // that can be taken, counted column by column.
                    firstOpen = id;
                }
            }
            slots.push_back(slot);
        }
    }

    for (const auto& [id, slot] : m_RoadmapNodeDic) slot->NextNodeDataList.clear();
    for (const auto& [id, slot] : m_RoadmapNodeDic) {
        // The row surely exists here, as an id enters the dictionary only after its row was found.
        // Next ids that are not on this board are skipped below.
        for (const int next : TableLoader::GetTemplet<CEventGlobalNodeTemplet>(id)->NextIDList) {
            const GlobalSlot other = m_RoadmapNodeDic.ValueOr(next);
            if (!other) continue;
            // Forward links own their slot, while back links are weak and must be locked before
            // use; so two linked slots do not keep each other alive.
            slot->NextNodeDataList.push_back(other);
            other->PreviousNodeDataList.push_back(slot);
        }
    }
    // The order in which the path search tries the nodes before a node.
    for (const auto& [id, slot] : m_RoadmapNodeDic) {
        std::ranges::stable_sort(slot->PreviousNodeDataList,
                                 [](const auto& a, const auto& b) { return CompareNodePosition(a.Lock(), b.Lock()); });
    }

    m_ScrollView->SetData(slots);
    RefreshSelection();
    // Stays 0 without a picture or a root, and then scrolling leaves the picture in the middle.
    offset = 0;
    // The picture's margin past the whole screen, also when the board is a tab of a narrower window.
    const Handle<CUIRoot> root = CUIRoot::Instance();
    if (m_BGRawImage && root && root->RootRectTransform)
        offset = (m_BGRawImage->GetRect()->Size().x - root->RootRectTransform->Size().x) * 0.25f;

    // With nothing left to take, the first slot without a node is used instead; if there is none
    // either, the list is not moved.
    const auto centred = std::ranges::find_if(
        slots, [&](const GlobalSlot& slot) { return firstOpen != 0 ? slot->NodeID == firstOpen : slot->NodeID == 0; });
    if (centred != slots.end()) m_ScrollView->GotoCell(int(centred - slots.begin()), JumpOffset::Center, false);
}

void CUIEventGlobal::PrepareAhead() {
    // Does nothing when a preparation already runs, the event has no record, or the board is
    // loaded.
    if (s_IsPreparing || !BoardRecord() || CUIManager::Instance().IsLoaded<CUIEventGlobal>()) return;
    // Run on the resource manager, because the board's window may not exist yet to carry the
    // routine.
    CResourceManager::Instance()->Run(CoPrepareAhead());
}

Routine CUIEventGlobal::CoPrepareAhead() {
    constexpr int CellsPerFrame = 6;
    s_IsPreparing = true;
    // Resets the flag on every way out, early returns included; otherwise a later PrepareAhead
    // would be turned away for good.
    struct EndStep {
        ~EndStep() { s_IsPreparing = false; }
    } end;

    const auto record = BoardRecord();
    if (!record) co_return;
    // Asked for before the cells are made and awaited after them, so the two need not wait for
    // each other.
    const Awaited<Shared<Texture>> picture =
        PreparedTextures::Prepare(BundleNames::Tex_EventDungeon, record->BGImgStr());
    co_await NextFrame();
    // Opened in the meantime, the board makes what it needs itself.
    if (CUIManager::Instance().IsLoaded<CUIEventGlobal>()) co_return;
    const Handle<CUIEventGlobal> window = CUIManager::Instance().GetUI<CUIEventGlobal>();
    // Six cells a frame spread the cost of cloning. The test for IsOpen comes first, so no more
    // cells are made ahead once the player has opened the board.
    while (window && !window->IsOpen &&
           window->m_ScrollView->MakeCellsAhead(CellsPerFrame, window->GetRect()->Size().x))
        co_await NextFrame();
    const Shared<Texture> texture = co_await picture;
    // Held by the board's picture, it stays in memory until the board shows it.
    if (window && !window->IsOpen) CExtension::SetTexture(window->m_BGRawImage, texture);
}

void CUIEventGlobal::OnScrolled(float x) { SetBackgroundPosition(x); }

void CUIEventGlobal::SetBackgroundPosition(float x) {
    // Maps the scroll position 0..1 to +offset..-offset. With a picture 2400 wide on a root of
    // 1920, offset is 480 * 0.25 = 120: the picture stands at 120 at the start, 0 halfway and -120
    // at the end.
    if (m_BGRawImage) m_BGRawImage->GetRect()->SetAnchoredPosition({(1 - 2 * x) * offset, 0});
}

Routine CUIEventGlobal::CoRemainTime() {
    while (m_EventGameData) {
        // Worked out from the server time on each turn, not counted down, so late frames do not
        // add up to an error. The routine ends when no time is left.
        const TimeSpan remaining = m_EventGameData->Period().second - CPlayer::ServerTime_RealTime();
        if (remaining <= TimeSpan{}) co_return;
        m_RemainTimeText->SetText(GetML("SYS_EVENT_TIME_COUNT_INFO", CUtilUI::GetRemainTimeText(remaining)));
        co_await WaitSeconds(1);
    }
}

int64_t CUIEventGlobal::GetNeedPoint(const GlobalSlotList& slots) {
    int64_t total = 0;
    for (const GlobalSlot& slot : slots) {
        // Taken nodes cost nothing, so a list that has partly been bought gives the price of the
        // rest.
        if (slot->IsGetReward) continue;
        if (const auto node = NodeRow(*slot)) total += node->NeedPoint;
    }
    return total;
}

void CUIEventGlobal::RefreshSelection() {
    // Too few points do not disable the button; they change the colour of the cost, and the tap on
    // buy answers with a message.
    m_BuyButton->SetInteractable(!m_bIsPurchasing && !m_SelectedNodeList.empty());
    m_nSelectedNeedPoint = GetNeedPoint(m_SelectedNodeList);
    m_NeedCostText->SetText(CExtension::ToCurrency(m_nSelectedNeedPoint));
    const bool covered = m_EventGameData && m_EventGameData->CurrentPoint >= m_nSelectedNeedPoint;
    m_NeedCostText->SetColor(covered ? CUtilUI::TEXT_ENABLE_COLOR : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
}

void CUIEventGlobal::RefreshPage() {
    m_EventGameData = BoardRecord();
    if (!m_EventGameData) return;
    for (const auto& [id, slot] : m_RoadmapNodeDic) RefreshSlot(*slot);
    // Walked from the back, so that erasing an entry does not shift those still to be looked at.
    for (size_t i = m_SelectedNodeList.size(); i-- > 0;) {
        if (!m_SelectedNodeList[i]->IsGetReward) continue;
        m_SelectedNodeList[i]->IsSelected = false;
        m_SelectedNodeList.erase(m_SelectedNodeList.begin() + std::ptrdiff_t(i));
    }
    RefreshSelection();
    m_ScrollView->UpdateCells();
    // Called through a copy, so the callback may replace m_Action while it runs.
    if (const auto action = m_Action) action();
}

// Resets flags, list and price together, but does not redraw the cells; a caller that stays on
// screen has to call UpdateCells afterwards.
void CUIEventGlobal::ClearSelection() {
    for (const GlobalSlot& slot : m_SelectedNodeList) slot->IsSelected = false;
    m_SelectedNodeList.clear();
    RefreshSelection();
}

bool CUIEventGlobal::CompareNodePosition(const GlobalSlot& a, const GlobalSlot& b) {
    // A null slot sorts before a real one, and two nulls count as equal, which keeps the order
    // valid for the sort.
    if (!a || !b) return bool(b);
    if (a->Row != b->Row) return a->Row < b->Row;
    return a->NodeID < b->NodeID;
}

// Fills `path` from start to target, both included, or leaves it empty on failure. With a null
// `from`, the path may start at any node from which a purchase can begin.
bool CUIEventGlobal::TryFindPath(const GlobalSlot& from, const GlobalSlot& to, GlobalSlotList& path) {
    path.clear();
    std::set<const CEventGlobalNodeData*> visited;
    return FindPath(from, to, path, visited);
}

bool CUIEventGlobal::FindPath(const GlobalSlot& from, const GlobalSlot& slot, GlobalSlotList& path,
                              std::set<const CEventGlobalNodeData*>& visited) {
    // Searches depth first from the target backwards. The visited set ends loops and keeps a node
    // that failed from being tried again through another branch.
    if (!slot || !visited.insert(slot.Get()).second) return false;
    bool start = false;
    if (from) {
        start = slot == from;
    } else {
        // Without a given start, a path begins at a taken node, at one with nothing before it, or
        // right behind a taken one. With A taken in A-B-C, the search from C stops at B and gives
        // B, C.
        start = slot->IsGetReward || slot->PreviousNodeDataList.empty() ||
                std::ranges::any_of(slot->PreviousNodeDataList, [](const auto& previous) {
                    const auto node = previous.Lock();
                    return node && node->IsGetReward;
                });
    }
    if (start) {
        path.push_back(slot);
        return true;
    }
    for (const auto& previous : slot->PreviousNodeDataList) {
        if (FindPath(from, previous.Lock(), path, visited)) {
            // Slots are added as the calls return, so the path runs forwards although the search
            // went backwards. It is the first path found in the sorted order, not necessarily the
            // shortest or cheapest.
            path.push_back(slot);
            return true;
        }
    }
    return false;
}

// `from` skips the head of the source: a path starts with the slot that the target list already
// ends with, so callers pass 1 to avoid listing it twice.
void CUIEventGlobal::AppendPath(const GlobalSlotList& source, GlobalSlotList& target, size_t from) {
    for (size_t i = from; i < source.size(); ++i) target.push_back(source[i]);
}

void CUIEventGlobal::OnClickNode(const GlobalSlot& slot) {
    if (!slot || slot->NodeID == 0 || m_bIsPurchasing || IsLocked()) return;
    if (CUIManager::Instance().IsOpen<CUIEventGlobalRewardPreview>()) return;
    if (slot->IsGetReward) return;

    const auto selected = std::ranges::find(m_SelectedNodeList, slot);
    if (selected != m_SelectedNodeList.end()) {
        // Tapping the last selected node drops the whole selection; tapping an earlier one keeps
        // it and cuts what follows. From A, B, C, D a tap on B leaves A, B, and a tap on D leaves
        // nothing.
        if (selected + 1 == m_SelectedNodeList.end()) {
            ClearSelection();
        } else {
            for (auto it = selected + 1; it != m_SelectedNodeList.end(); ++it) (*it)->IsSelected = false;
            m_SelectedNodeList.erase(selected + 1, m_SelectedNodeList.end());
            RefreshSelection();
        }
    } else if (HasOwnedCostumeReward(slot)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_POPUP_COSTUME_SELECTION_BOX_DUPLICATION"), 2);
        return;
    } else {
        SelectNode(slot);
    }
    m_ScrollView->UpdateCells();
}

bool CUIEventGlobal::HasOwnedCostumeReward(const GlobalSlot& slot) const {
    const auto node = NodeRow(*slot);
    if (!node) return false;
    return std::ranges::any_of(CUtilUI::GetDisplayItemListFromRewardID(node->RewardID), [](const auto& item) {
        return item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_COSTUME &&
               CPlayer::CharacterCostume().IsHaveCostume(item->m_nTempletID);
    });
}

// Works out the new selection without changing any slot. The result is empty when no way to the
// target exists, and SelectNode then ends with nothing selected.
GlobalSlotList CUIEventGlobal::ChainTo(const GlobalSlotList& selection, const GlobalSlot& target) {
    GlobalSlotList chain;
    GlobalSlotList path;
    // The selection up to the last of its slots that leads to the target, then the way there.
    const auto throughSelection = [&](GlobalSlotList& out) {
        // Walking from the back keeps as much of the selection as possible. With A, B selected and
        // C reachable from A but not from B, the result is A, C.
        for (size_t i = selection.size(); i-- > 0;) {
            if (!TryFindPath(selection[i], target, path)) continue;
            out.assign(selection.begin(), selection.begin() + std::ptrdiff_t(i) + 1);
            AppendPath(path, out, 1);
            return;
        }
        TryFindPath(nullptr, target, out);
    };

    // The target lies further on: with A, B selected and B-C-D linked, a tap on D appends the path
    // without its first slot, giving A, B, C, D.
    if (!selection.empty() && TryFindPath(selection.back(), target, path)) {
        chain = selection;
        AppendPath(path, chain, 1);
    } else if (!selection.empty() && TryFindPath(target, selection.back(), path)) {
        // The target lies before the last selected slot: the way to it, then on to the selection again.
        GlobalSlotList prefix;
        throughSelection(prefix);
        chain = prefix;
        // Finds the first selected slot that the target leads to and rejoins there. With A, B, D,
        // E selected and a second way A-C-D, a tap on C gives the prefix A, C, then D from the
        // path and E from the old selection; B drops out.
        for (size_t j = 0; j < selection.size(); ++j) {
            if (!TryFindPath(target, selection[j], path)) continue;
            AppendPath(path, chain, 1);
            AppendPath(selection, chain, j + 1);
            break;
        }
    } else {
        throughSelection(chain);
    }
    return chain;
}

void CUIEventGlobal::SelectNode(const GlobalSlot& target) {
    // Must come before ClearSelection, which empties the list that the chain is built from.
    const GlobalSlotList chain = ChainTo(m_SelectedNodeList, target);
    ClearSelection();
    for (const GlobalSlot& slot : chain) {
        // After the clearing, a set IsSelected means that this loop has already added the slot, so
        // none is listed or priced twice.
        if (slot->IsGetReward || slot->IsSelected) continue;
        slot->IsSelected = true;
        m_SelectedNodeList.push_back(slot);
    }
    RefreshSelection();
}

bool CUIEventGlobal::CheckPurchasePoint(int64_t price) const {
    if (m_EventGameData && m_EventGameData->CurrentPoint >= price) return true;
    CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
    return false;
}

void CUIEventGlobal::OnClickBuy() {
    if (m_bIsPurchasing || IsLocked() || m_SelectedNodeList.empty()) return;
    if (CUIManager::Instance().IsOpen<CUIEventGlobalRewardPreview>()) return;
    // Nodes may have been taken or points changed since the last drawing. The refresh can empty
    // the selection and alters its price, so both are tested afterwards.
    RefreshPage();
    if (m_SelectedNodeList.empty() || !CheckPurchasePoint(m_nSelectedNeedPoint)) return;
    const auto preview = CUIManager::Instance().GetUI<CUIEventGlobalRewardPreview>();
    if (!preview || preview->IsOpen) return;
    // A copy of the selection as previewed; confirming buys this list, not whatever is selected by
    // then.
    m_PurchaseNodeList = m_SelectedNodeList;
    preview->Open(m_PurchaseNodeList, m_nSelectedNeedPoint, Guard([this] { OnClickConfirmPurchase(); }));
}

void CUIEventGlobal::OnClickConfirmPurchase() {
    if (m_bIsPurchasing) return;
    // The price and points are checked again, as either may have changed while the preview was
    // open.
    if (!m_PurchaseNodeList.empty() && CheckPurchasePoint(GetNeedPoint(m_PurchaseNodeList))) Run(CoBuySelectedNodes());
}

void CUIEventGlobal::EndPurchase() {
    UnLockAllWindows();
    // Cleared before RefreshPage, because RefreshSelection keeps the buy button disabled while the
    // flag is set.
    m_bIsPurchasing = false;
    RefreshPage();
    CUITopMenu::UpdateProperties();
}

Routine CUIEventGlobal::CoBuySelectedNodes() {
    m_bIsPurchasing = true;
    RefreshSelection();
    LockAllWindows();
    // The end step runs however the routine leaves, also when it is stopped.
    struct EndStep {
        Handle<CUIEventGlobal> window;
        ~EndStep() {
            if (window) window->EndPurchase();
        }
    } end{Handle<CUIEventGlobal>(this)};

    // The checks are repeated on the list that is sent, and any that fails gives up the whole
    // purchase rather than buying a part of it.
    std::vector<int> ids;
    int64_t price = 0;
    for (const GlobalSlot& slot : m_PurchaseNodeList) {
        if (slot->IsGetReward) continue;
        const auto node = NodeRow(*slot);
        if (!node) co_return;
        // A locked node is bought only behind a node of the same purchase.
        if (m_EventGameData->IsNodeLocked(slot->NodeID)) {
            // `ids` holds just the nodes passed so far, so the order of the list matters: with 5
            // already in it, a locked 6 behind 5 is accepted, but 6 ahead of 5 is not.
            const bool behindBought = std::ranges::any_of(slot->PreviousNodeDataList, [&](const auto& previous) {
                const auto before = previous.Lock();
                return before && std::ranges::count(ids, before->NodeID) > 0;
            });
            if (!behindBought) co_return;
        }
        ids.push_back(slot->NodeID);
        price += node->NeedPoint;
    }
    if (ids.empty() || !CheckPurchasePoint(price)) co_return;

    CWebREQ_EventGlobalGetNode request;
    request.NodeIDList = ids;
    const auto answer = co_await CNetwork::Request(request);
    // No answer leaves through the end step, which unlocks the windows and draws the board from
    // the record again.
    if (!answer) co_return;
    RewardInfoList lines = answer->ResultInfoList;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_MissionReward");
    // The windows stay locked until the effects have finished, so the board cannot be tapped in
    // between.
    co_await m_ScrollView->ShowEffects(ids);

    // Disarms the end step, since EndPurchase is called here by hand and must not unlock the
    // windows a second time. It has to run before the reward popup, which would otherwise open
    // with the windows still locked.
    end.window = nullptr;
    EndPurchase();
    if (lines.empty()) co_return;
    if (const auto popup = CUIManager::Instance().OpenReward(lines)) co_await popup->RewardResult();
}
