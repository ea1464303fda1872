/*
 * Runs the awakening board, where a player picks a type and sub type and raises nodes, along with
 * the card that upgrades one node and the popup that resets the board. A click on a node leads
 * through OnClickNode and OpenUpgradePopup to the routine CoOpenBoard, which waits for the card's
 * answer and redraws the page after an upgrade. Both popups answer through the shared WindowResult
 * made in their Open. Held levels are read afresh from the player's awakening data at each redraw,
 * while costs and positions come from the tables. The board's connecting lines are drawn later
 * than its nodes, from Update.
 */
#include "ui/growth/awakening_upgrade.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/battle/level_indexes.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_records.h"
#include "data/loader/table_loader.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/awakening.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/gift_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_item.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/growth/character_awakening.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/item_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// May be null, so callers test it before use.
Handle<CAwakeningData> Awakening() { return CDataManager::AwakeningData(); }

// A node that is not held counts as level 0, and so does missing data; the next level to ask for
// is therefore this value plus 1 in either case.
int HeldAwakeningLevel(int nodeID) {
    const auto data = Awakening();
    const auto held = data ? data->GetNodeData(nodeID) : nullptr;
    return held ? held->UpgradeLevel : 0;
}

int64_t HeldItemCount(int itemID) {
    const auto held = CPlayer::ItemInventory().GetItemFromTempleteID(itemID);
    return held ? held->Quantity : 0;
}

// Adds to the entry with the same kind and ID if there is one, so the list holds one entry for
// each pair. An asset and an item that share an ID stay apart.
void AddAwakeningReturn(std::vector<AwakeningReturn>& list, bool asset, int id, int64_t count) {
    const auto found = std::ranges::find_if(
        list, [&](const AwakeningReturn& entry) { return entry.Asset == asset && entry.ID == id; });
    if (found != list.end())
        found->Count += count;
    else
        list.push_back({asset, id, count});
}

// The ID of an asset entry is not read: gold is the one asset that ReturnsOfHeldNodes adds, and it
// is shown as credit.
Shared<CUIDisplayItem> AwakeningReturnItem(const AwakeningReturn& entry) {
    return entry.Asset ? CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, entry.Count)
                       : CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, entry.ID, entry.Count);
}

}  // namespace

// Keeps the window's controls dead while its tween group "Open" plays. Without a player or such a
// group it returns before the lock, since no completion would come to lift it.
void PlayOpenLocked(CUIWindow& window, const Handle<CTweenGroupPlayer>& tweens) {
    if (!tweens) return;
    const auto group = tweens->Play("Open");
    // A group already under way keeps the lock of the play that began it.
    if (!group || group->IsPlaying) return;
    window.Interactable(false);
    group->OnComplete(window.Guard([&window] { window.Interactable(true); }));
}

// The board

TextHash CUICharacterAwakeningUpgrade::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GIFT_MAIN_TITLE"); }

void CUICharacterAwakeningUpgrade::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_GIFT_01, TT_GIFT_02, TT_ALL_MENU, TT_TITLE};
}

// The tab ids are the values that SetNodeList compares with a node's AwakeningSubTypeValue: 0 to 4
// for elements, 1 to 5 for jobs, and a single 0 for other types. SetMainPage relies on the same
// starting values when it picks the first tab.
std::vector<SSimpleTabData> CUICharacterAwakeningUpgrade::SubTabsOf(AWAKENING_TYPE type) {
    std::vector<SSimpleTabData> tabs;
    switch (type) {
        case AWAKENING_TYPE::ELEMENTAL:
            for (int element = 0; element <= 4; ++element)
                tabs.push_back(
                    {element, GetML(CSystemString::CHARACTER_ELEMENT_LONGNAMES[CHARACTER_ELEMENT_TYPE(element)])});
            break;
        case AWAKENING_TYPE::JOB:
            for (int job = 1; job <= 5; ++job)
                tabs.push_back({job, GetML(CSystemString::CHARACTER_CLASS_NAMES[CHARACTER_CLASS_TYPE(job)])});
            break;
        default: tabs.push_back({0, GetML(CSystemString::AWAKENING_TYPE_NAMES[type])});
    }
    return tabs;
}

void CUICharacterAwakeningUpgrade::OnAwake() {
    // This image is the pattern that DrawLine clones, so it is hidden itself.
    m_NodeLineImage->GetNode()->SetActive(false);
    for (const auto& button : m_AwakeningButtons)
        m_TabDataTypeDic.try_emplace(button->AwakeningType(), SubTabsOf(button->AwakeningType()));
    m_MainToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickMainTab(index); }));
    m_SubTabScrollView->InitToggleGroup(Guard([this](int id) { OnClickSubTab(id); }));
    // The controls are reused for whichever nodes a page shows, so the handler is set once here
    // and receives the node's ID at the click.
    const auto onNode = Guard([this](int nodeID) { OnClickNode(nodeID); });
    for (const auto& control : AllControls()) control->OnClickAction = onNode;
}

std::vector<Handle<CUICharacterAwakeningNodeCtr>> CUICharacterAwakeningUpgrade::AllControls() const {
    std::vector<Handle<CUICharacterAwakeningNodeCtr>> controls{m_MainNodeCtr};
    controls.insert(controls.end(), m_LeftNodeCtrList.begin(), m_LeftNodeCtrList.end());
    controls.insert(controls.end(), m_RightNodeCtrList.begin(), m_RightNodeCtrList.end());
    return controls;
}

// Does nothing for a type without group data. The type is stored before OpenUI because OnOpen
// reads it to choose the first page.
void CUICharacterAwakeningUpgrade::Open(AWAKENING_TYPE type) {
    const auto data = Awakening();
    if (!data || !data->GetGroupData(type)) return;
    m_CurrentType = type;
    OpenUI();
}

void CUICharacterAwakeningUpgrade::OnOpen() {
    PlayOpenLocked(*this, m_TweenGroupPlayer);
    // The flag pairs the attach with the detach in OnClose, so a second OnOpen without a close
    // between does not attach the board twice.
    if (!m_bEventAttached) CUIManager::Instance().AttachEvent(this);
    m_bEventAttached = true;
    const auto data = Awakening();
    // Each type's tab answers with the type, and a tab without a type button is not shown.
    const auto toggles = m_MainToggleGroup->GetNode()->GetComponentsInChildren<CUIToggle>(true);
    // Toggles and type buttons are matched by position. The index written here is what
    // OnClickMainTab casts back to a type, so the order of m_AwakeningButtons must follow the
    // order of the toggles.
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (i >= m_AwakeningButtons.size()) {
            toggles[i]->GetNode()->SetActive(false);
            continue;
        }
        toggles[i]->m_nIndex = int(m_AwakeningButtons[i]->AwakeningType());
    }
    for (const auto& button : m_AwakeningButtons)
        button->GetNode()->SetActive(data && data->GetGroupData(button->AwakeningType()));
    // The pooled window still has the values of its last opening. A sub type of -1 makes
    // SetMainPage start at the first tab of the type.
    m_CurrentSubType = -1;
    m_CurrentSelectedNodeID = 0;
    // The page is set directly on the next line, because OnClickMainTab returns early for the type
    // that is already current.
    m_MainToggleGroup->SetIsOnWithoutNotify(int(m_CurrentType));
    SetMainPage(m_CurrentType);
}

void CUICharacterAwakeningUpgrade::Close() {
    // The parent's OnEnter is called by hand, and only if the parent is open, before this window
    // closes.
    if (const Handle<CUIWindow> hall = m_ParentWindow; hall && hall->IsOpen) hall->OnEnter();
    CUIWindow::Close();
}

void CUICharacterAwakeningUpgrade::OnClose() {
    if (m_bEventAttached) CUIManager::Instance().DetachEvent(this);
    m_bEventAttached = false;
    // Stopped before the card is closed, so that the routine waiting for its answer does not go on
    // and touch a board that is closing.
    m_CoOpenBoard.Stop();
    CloseUpgradePopup();
}

Handle<CUICharacterAwakeningUpgradePopup> CUICharacterAwakeningUpgrade::UpgradePopup() {
    // A closed window goes back to the manager's pool, which hands it out again.
    m_UpgradePopup = CUIManager::Instance().GetUI<CUICharacterAwakeningUpgradePopup>();
    return m_UpgradePopup;
}

void CUICharacterAwakeningUpgrade::CloseUpgradePopup() {
    if (m_UpgradePopup && m_UpgradePopup->IsOpen) m_UpgradePopup->Close();
}

// Shows a type from its buttons down to its nodes. A sub type already chosen is kept, which lets
// CoOpenBoard call this as a plain redraw after an upgrade; a caller that changes the type must
// set m_CurrentSubType to -1 first.
void CUICharacterAwakeningUpgrade::SetMainPage(AWAKENING_TYPE type) {
    // Job tabs count from 1 and the others from 0, so the first tab differs by type.
    if (m_CurrentSubType < 0) m_CurrentSubType = type == AWAKENING_TYPE::JOB ? 1 : 0;
    for (const auto& button : m_AwakeningButtons) button->SetData();

    const auto found = m_TabDataTypeDic.find(type);
    m_SubTabScrollView->SetData(
        MakeShared<std::vector<SSimpleTabData>>(found != m_TabDataTypeDic.end() ? found->second : SubTabsOf(type)));
    SetSubPage(type, m_CurrentSubType);
    m_CurrentType = type;
}

// Any change of page drops the card and the selection first, since both belong to a node that may
// not be on the new page.
void CUICharacterAwakeningUpgrade::SetSubPage(AWAKENING_TYPE type, int subType) {
    CloseUpgradePopup();
    ReleaseSelectNode();
    m_SubTabScrollView->SelectTab(subType);
    SetNodeList(type, subType);
    m_CurrentSubType = subType;
}

// Gives the controls to the nodes of one type and sub type, and rebuilds m_NodeCtrDic, through
// which lines and clicks find them. A node skipped here is missing from that map too, so no line
// is drawn to it. With an empty table the board stays as it was.
void CUICharacterAwakeningUpgrade::SetNodeList(AWAKENING_TYPE type, int subType) {
    const auto nodes = TableLoader::GetTemplets<CCharacterAwakeningNodeTemplet>();
    if (nodes.empty()) return;
    m_NodeCtrDic.clear();
    // All controls must be emptied before the loop, which takes a NodeID other than 0 as a sign
    // that the place is already used.
    for (const auto& control : AllControls()) control->Clear();
    for (const auto& node : nodes) {
        if (node->AwakeningType != type || node->AwakeningSubTypeValue != subType) continue;
        if (node->AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_MAIN) {
            m_MainNodeCtr->SetNodeData(node->ID);
            m_NodeCtrDic[node->ID] = m_MainNodeCtr;
            continue;
        }
        if (node->NodePositionList.size() < 2) continue;
        const int x = node->NodePositionList[0];
        const int y = node->NodePositionList[1];
        // PageNum 0 is the left list and any other value the right one; the slot is an index into
        // that list, so it is checked against the size before use.
        const int slot = SlotOf(x, y);
        const auto& page = node->PageNum != 0 ? m_RightNodeCtrList : m_LeftNodeCtrList;
        if (slot < 0 || size_t(slot) >= page.size()) {
            CDebug::LogError(Format("Awakening node {0} lies outside its page at ({1}, {2})", node->ID, x, y));
            continue;
        }
        const auto& control = page[size_t(slot)];
        // The first node in table order keeps the place, and the later one is logged and left out.
        if (control->NodeID != 0) {
            CDebug::LogError(
                Format("Awakening nodes {0} and {1} share the position ({2}, {3})", control->NodeID, node->ID, x, y));
            continue;
        }
        control->SetNodeData(node->ID);
        m_NodeCtrDic[node->ID] = control;
    }
    // The controls have their places only once the board is laid out.
    for (const auto& line : m_LineImageList) line->GetNode()->SetActive(false);
    // Update counts this down and redraws the lines in each of the next 3 frames, so the last
    // drawing uses the settled positions; then it stops.
    m_LineFrames = 3;
}

void CUICharacterAwakeningUpgrade::Update() {
    // The layout may settle over a frame or two after a redraw.
    if (m_LineFrames <= 0) return;
    --m_LineFrames;
    DrawNodeLines();
}

// Null for a node that is not on the page shown, which is how connections to other pages are
// passed over.
Handle<CUICharacterAwakeningNodeCtr> CUICharacterAwakeningUpgrade::ControlOf(int nodeID) const {
    const auto found = m_NodeCtrDic.find(nodeID);
    return found == m_NodeCtrDic.end() ? nullptr : found->second;
}

void CUICharacterAwakeningUpgrade::DrawNodeLines() {
    // Switching a line off also gives it back: DrawLine takes an inactive image before it clones a
    // new one, so repeated redraws do not make the list grow.
    for (const auto& line : m_LineImageList) line->GetNode()->SetActive(false);
    std::vector<int> visited;
    DrawNodeLinesFrom(m_MainNodeCtr->NodeID, visited);
}

// Walks the connections depth first from the main node. A node is marked before its neighbours are
// followed, so a loop in the table ends the walk instead of repeating it. Nodes that cannot be
// reached from the main node get no lines.
void CUICharacterAwakeningUpgrade::DrawNodeLinesFrom(int nodeID, std::vector<int>& visited) {
    const auto control = ControlOf(nodeID);
    if (!control) return;
    visited.push_back(nodeID);
    const auto node = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    if (!node) return;
    // A connection that both of its nodes list is drawn from each side.
    for (const int next : node->ConnectionNodeIDList) {
        const auto target = ControlOf(next);
        if (!target) continue;
        DrawLine(*control, *target);
        if (std::ranges::count(visited, next) == 0) DrawNodeLinesFrom(next, visited);
    }
}

// Lays an image between two nodes: its left edge sits on the first, its width is the distance and
// its rotation the direction. The result depends on where the controls are now, so it must be
// repeated after the layout moves.
void CUICharacterAwakeningUpgrade::DrawLine(const CUICharacterAwakeningNodeCtr& from,
                                            const CUICharacterAwakeningNodeCtr& to) {
    const auto root = m_NodeLineRoot->GetRect();
    const auto fromRect = from.GetNode()->GetRect();
    const auto toRect = to.GetNode()->GetRect();
    if (!root || !fromRect || !toRect) return;
    // The nodes and the line root need not share a parent, so both centres go through screen space
    // into the root's own coordinates.
    const auto start = root->ScreenToLocal(fromRect->LocalToScreen({0, 0}));
    const auto end = root->ScreenToLocal(toRect->LocalToScreen({0, 0}));
    if (!start || !end) return;

    const auto unused =
        std::ranges::find_if(m_LineImageList, [](const auto& line) { return line && !line->GetNode()->IsActive(); });
    Handle<Image> line = unused != m_LineImageList.end() ? *unused : nullptr;
    if (!line) {
        line = Clone(m_NodeLineImage, m_NodeLineRoot);
        if (!line) return;
        m_LineImageList.push_back(line);
    }
    const Vec2 delta = *end - *start;
    line->GetNode()->SetActive(true);
    const auto rect = line->GetNode()->GetRect();
    // With the pivot in the middle of the left edge, the line grows and turns about its start
    // point.
    rect->SetPivot({0, 0.5f});
    rect->SetAnchoredPosition(*start);
    // For a delta of (30, 40) the width becomes 50 and the angle below about 53.13 degrees. The
    // height stays that of the cloned image.
    rect->SetSizeDelta({std::hypot(delta.x, delta.y), rect->SizeDelta().y});
    line->GetNode()->SetLocalEulerAngles({0, 0, std::atan2(delta.y, delta.x) * 180 / std::numbers::pi_v<float>});
    const auto data = Awakening();
    // The line is dimmed by the state of the node it leads to, not the one it comes from. Without
    // awakening data it is drawn in full.
    line->SetAlpha(data && data->IsNodeLocked(to.NodeID) ? 0.3f : 1.0f);
    line->GetNode()->SetName(Format("{0}->{1}", from.NodeID, to.NodeID));
}

void CUICharacterAwakeningUpgrade::OnClickMainTab(int index) {
    const auto type = AWAKENING_TYPE(index);
    if (type == m_CurrentType) return;
    const auto data = Awakening();
    const auto group = data ? data->GetGroupData(type) : nullptr;
    if (!group || !group->IsOpen(true)) {
        // The toggle has already moved by the time of this call, so a type that may not be opened
        // has to put it back on the current one.
        m_MainToggleGroup->SetIsOnWithoutNotify(int(m_CurrentType));
        return;
    }
    // Sub type ids of the old type mean something else in the new one, so the choice starts over.
    m_CurrentSubType = -1;
    SetMainPage(type);
}

void CUICharacterAwakeningUpgrade::OnClickSubTab(int id) {
    if (id != m_CurrentSubType) SetSubPage(m_CurrentType, id);
}

// Clears the stored ID as well as the marks: OnClickNode ignores a click on the stored node, so
// without this the same node could not be opened again after its card was closed.
void CUICharacterAwakeningUpgrade::ReleaseSelectNode() {
    m_CurrentSelectedNodeID = 0;
    for (const auto& control : AllControls()) control->SelectNode(false);
}

void CUICharacterAwakeningUpgrade::OnPointerClick() {
    CloseUpgradePopup();
    ReleaseSelectNode();
}

// Reached while the board is attached, between OnOpen and OnClose. Opening the top menu's group
// dismisses the card just as a click on the board does.
void CUICharacterAwakeningUpgrade::HandleEvent(IEventType type, const EventArgs&) {
    if (type == IEventType::UI_TOPMENU_GROUP_OPEN) OnPointerClick();
}

void CUICharacterAwakeningUpgrade::OnClickNode(int nodeID) {
    if (nodeID == m_CurrentSelectedNodeID) return;
    // Must come before the new node is marked, since it takes the mark off all controls.
    ReleaseSelectNode();
    if (const auto control = ControlOf(nodeID)) control->SelectNode(true);
    OpenUpgradePopup(nodeID);
}

void CUICharacterAwakeningUpgrade::OpenUpgradePopup(int nodeID) {
    if (!GrowthTables::Instance().GetAwakeningTemplet(nodeID)) return;
    // The old routine has to stop before the card opens again: NewResult finishes the former
    // result with its value still 0, and the routine waiting on it would then clear the selection
    // of the new node.
    m_CoOpenBoard.Stop();
    m_CoOpenBoard = Run(CoOpenBoard(nodeID));
    m_CurrentSelectedNodeID = nodeID;
}

// Waits for the card and then shows the outcome. The answer is the ID of the upgraded node, or 0
// if the card was left without an upgrade, in which case just the selection is cleared.
Routine CUICharacterAwakeningUpgrade::CoOpenBoard(int nodeID) {
    const auto popup = UpgradePopup();
    if (!popup) co_return;
    const int upgraded = co_await popup->Open(nodeID);
    if (upgraded < 1) {
        ReleaseSelectNode();
        co_return;
    }
    CUIManager::Instance().UpdateTopMenuProperty();
    // Also closes the card and clears the selection, by way of SetSubPage, and keeps the current
    // tab.
    SetMainPage(m_CurrentType);
    // A click on another node during the effect would stop this routine, so the board takes no
    // input until the effect has ended.
    Interactable(false);
    // Looked up after the redraw, because SetNodeList has just rebuilt the map of controls.
    if (const auto control = ControlOf(nodeID)) co_await control->PlayActiveEffect();
    Interactable(true);
    const auto node = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    const std::string name = node ? GetML(node->NodeNameID) : std::string();
    const auto message = CUIManager::Instance().SimplePositiveMessage(GetML("SYS_GIFT_ENCHANT_COMPLETE", name));
    co_await Until([message] { return !message || !message->IsOpen; });
}

// The upgrade of one node

std::string CUICharacterAwakeningUpgradePopup::GetDescText(const CCharacterAwakeningNodeTemplet& node,
                                                           Row<CCharacterAwakeningLevelTemplet> level) {
    // The value in the text comes from the first source that applies: an event buff value of at
    // least 1, then the first buff of the row at level 1, then the plain stat. A missing row, such
    // as a level 0 that the table does not list, reads as none.
    if (!level) return GetML("SYS_NONE");
    std::string value;
    if (level->EventBuffValue() >= 1) {
        value = std::to_string(level->EventBuffValue());
    } else if (level->OptionType == ITEM_OPTION_TYPE::IOT_BUFF) {
        const auto buff = level->BuffIDList.empty()
                              ? nullptr
                              : CBuffTempletContainer::Instance().GetBuffTemplet(level->BuffIDList.front(), 1);
        if (!buff) return GetML("SYS_NONE");
        value = CUtilUI::GetStatBuffValue(buff, true);
    } else {
        value = CUtilUI::GetStatValue(level->StatType, level->ApplyingType, level->OptionValue);
    }
    return GetML(node.NodeDescID, value);
}

// Opens the card for a node, or moves an open card to it. The result holds 0 until CoUpgrade
// answers with the node's ID. The ID is stored first because OnOpen takes it from the field. A
// card that is already closing goes through OpenUI again.
Shared<WindowResult<int>> CUICharacterAwakeningUpgradePopup::Open(int nodeID) {
    const auto result = NewResult();
    result->Value = 0;
    m_CurrentNodeID = nodeID;
    // Shown already for another node: the board is still in reach, and the card moves to the new one.
    if (IsOpen && !m_bClosing)
        SetNodeData(nodeID);
    else
        OpenUI();
    return result;
}

void CUICharacterAwakeningUpgradePopup::OnOpen() {
    PopupWindow::OnOpen();
    // The window comes from a pool with its old fields, and a flag left set would make Open treat
    // a shown card as closing.
    m_bClosing = false;
    SetNodeData(m_CurrentNodeID);
}

// Fills the whole card from the tables and the held level. It can run again on an open card, so
// what one node hides or colours must be set anew for the next.
void CUICharacterAwakeningUpgradePopup::SetNodeData(int nodeID) {
    const auto& tables = GrowthTables::Instance();
    const auto node = tables.GetAwakeningTemplet(nodeID);
    if (!node) return CDebug::LogError(Format("Not found CCharacterAwakeningNodeTemplet. id : {0}", nodeID));
    const auto data = Awakening();
    if (!data) return;

    if (const auto rect = m_RootObj->GetRect(); rect && !m_PopupPosition.empty())
        rect->SetAnchoredPosition(m_PopupPosition[std::min(size_t(node->PageNum != 0), m_PopupPosition.size() - 1)]);
    // Index 0 is the look of a main node and 1 that of the others, in both the background and the
    // icon list.
    const size_t kind = node->AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_MAIN ? 0 : 1;
    for (size_t i = 0; i < m_UpgradeIconBGImage.size(); ++i) m_UpgradeIconBGImage[i]->GetNode()->SetActive(i == kind);
    if (kind < m_UpgradeIconImage.size())
        m_UpgradeIconImage[kind]->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, node->NodeIconName));
    m_UpgradeNameText->SetText(GetML(node->NodeNameID));

    const auto held = data->GetNodeData(nodeID);
    const int maxLevel = tables.GetAwakeningMaxLevel(node->AwakeningLevelGroupID);
    const int level = held ? held->UpgradeLevel : 0;
    // A node that is not held is not at its maximum, even if the table gives it a maximum level of
    // 0.
    const bool isMax = held && level >= maxLevel;
    // A held main node keeps the background that it has; a node not held shows it plain.
    if (kind < m_UpgradeIconBGImage.size()) {
        if (!held)
            m_UpgradeIconBGImage[kind]->SetColor(Color::White);
        else if (kind == 1)
            m_UpgradeIconBGImage[kind]->SetColor(node->NodeIconBgColor());
    }
    m_UpgradeLevelText->SetText(Format("{0}/{1}", level, maxLevel));

    const auto current = tables.GetAwakeningLevelTemplet(node->AwakeningLevelGroupID, level);
    // Held at 3 of 5, the card compares row 3 with row 4. Held at 5 of 5, the current row stands
    // in, so the check below does not report a row 6 that does not exist, and the parts about the
    // next level are hidden.
    const auto next = isMax ? current : tables.GetAwakeningLevelTemplet(node->AwakeningLevelGroupID, level + 1);
    if (!next) {
        return CDebug::LogError(Format("Not found CCharacterAwakeningLevelTemplet. group : {0}, id : {1}",
                                       node->AwakeningLevelGroupID, isMax ? level : level + 1));
    }
    m_UpgradeDescText->SetText(GetDescText(*node, current));
    for (const auto& part : {m_UpgradeNextObj, m_ConditionRoot, m_MaterialRoot, m_ButtonRoot}) part->SetActive(!isMax);
    if (isMax) return;

    m_UpgradeNextDescText->SetText(GetDescText(*node, next));
    m_UpgradeConditionText->SetText(GetML("SYS_AWAKENING_NEED_MAIN_LEVEL", node->RequireMainNodeLevel));
    m_UpgradeConditionText->SetColor(data->CheckMainNodeLevel(nodeID) ? CUtilUI::TEXT_ENABLE_COLOR
                                                                      : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);

    // An item counts only with its amount, so the shorter list decides.
    const size_t items = std::min(next->RequireItemIDList.size(), next->RequireItemValueList.size());
    for (size_t i = 0; i < m_UpgradeRequireItems.size(); ++i) {
        const auto& slot = m_UpgradeRequireItems[i];
        // One slot more than there are items, for the gold. With 2 items and 4 slots, slots 0 and
        // 1 show the items, slot 2 the gold, and slot 3 is hidden.
        slot->GetNode()->SetActive(i <= items);
        if (i < items) {
            slot->SetData(next->RequireItemIDList[i]);
            slot->SetCountText(next->RequireItemValueList[i], HeldItemCount(next->RequireItemIDList[i]));
        } else if (i == items) {
            slot->SetData("TI_Item_Credit", RESOURCE_TYPE::RT_SPRITE_COMMON, ITEM_TYPE{}, ITEM_GRADE{});
            const bool enough = CPlayer::IsEnoughGold(next->RequireGold);
            slot->SetCountText(
                Format("<color=#{0}>{1:N0}</color>",
                       (enough ? CUtilUI::TEXT_ITEM_ENOUGH_COLOR : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR).ToHexRgb(),
                       next->RequireGold));
        }
    }
    // The gold needs a slot after the last item; with 4 items in 4 slots none is left, and the
    // price would be missing without notice.
    if (items >= m_UpgradeRequireItems.size())
        CDebug::LogError(Format("The awakening popup has no slot {0} for the gold", items));

    const bool can = data->CanUpgrade(nodeID);
    m_UpgradeButton->SetInteractable(can);
    m_UpgradeButton->SetButtonText(
        Symbol::GetCustomHashCode(can ? "SYS_ITEMUPGRADE_UPGRADE" : "SYS_NOT_ENOUGH_MATERIALS"));
}

void CUICharacterAwakeningUpgradePopup::OnClickUpgrade() {
    const auto data = Awakening();
    // Checked again at the click, since the button shows the state of the last SetNodeData. The
    // flag keeps a second click from sending the same upgrade while the first is under way.
    if (m_Sending || !data || !data->CanUpgrade(m_CurrentNodeID)) return;
    // The request names the level to reach, not the one held: a node not yet held asks for 1.
    Run(CoUpgrade(m_CurrentNodeID, uint8_t(HeldAwakeningLevel(m_CurrentNodeID) + 1)));
}

Routine CUICharacterAwakeningUpgradePopup::CoUpgrade(int nodeID, uint8_t level) {
    m_Sending = true;
    CWebREQ_GiftEnchant request;
    request.GiftID = nodeID;
    request.Level = level;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Cleared before the answer is tested, so that after a failed request the card stays open and
    // the player can try again.
    m_Sending = false;
    if (!answer) co_return;
    // The board redraws at once, and closes this card as it does.
    m_Result->Done(nodeID);
}

// The reset of the board

int CUICharacterAwakeningRestorePopup::RestoreCost(const std::vector<int>& prices, int restores) {
    // Past the end of the list the last price holds. With prices 100, 200 and 300, no earlier
    // reset costs 100, two cost 300, and seven still cost 300. A result of 0 means that there is
    // no price, and OnOpen then disables the button.
    if (prices.empty() || restores < 0) return 0;
    return prices[std::min(size_t(restores), prices.size() - 1)];
}

// Adds up what the held nodes cost, from the same rows that the upgrade card shows as its price. A
// node held at level 2 whose levels cost 100 and 300 gold returns 400, and equal items of
// different nodes are merged.
std::vector<AwakeningReturn> CUICharacterAwakeningRestorePopup::ReturnsOfHeldNodes() {
    std::vector<AwakeningReturn> list;
    const auto data = Awakening();
    if (!data) return list;
    const auto levels = TableLoader::GetTemplets<CCharacterAwakeningLevelTemplet>();
    for (const auto& held : data->UserAwakeningNodeDataList()) {
        if (!held) continue;
        const int group = held->NodeTemplet()->AwakeningLevelGroupID;
        for (const auto& level : levels) {
            // Every row of the node's group up to the held level counts, since the levels were
            // paid for one by one.
            if (level->AwakeningLevelGroupID != group || level->AwakeningLevel > held->UpgradeLevel) continue;
            const size_t count = std::min(level->RequireItemIDList.size(), level->RequireItemValueList.size());
            for (size_t i = 0; i < count; ++i)
                AddAwakeningReturn(list, false, level->RequireItemIDList[i], level->RequireItemValueList[i]);
            AddAwakeningReturn(list, true, int(ASSET_TYPE::AT_GOLD), level->RequireGold);
        }
    }
    // Puts the gold before the items and leaves the items in the order in which they were found.
    std::ranges::stable_partition(list, &AwakeningReturn::Asset);
    return list;
}

// The answer is true once a reset has succeeded and false however else the popup is closed.
Shared<WindowResult<bool>> CUICharacterAwakeningRestorePopup::Open() {
    const auto result = NewResult();
    result->Value = false;
    OpenUI();
    return result;
}

void CUICharacterAwakeningRestorePopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ReturnItemDic.clear();
    for (const AwakeningReturn& entry : ReturnsOfHeldNodes()) {
        const auto kind = entry.Asset ? UI_REWARD_ITEM_TYPE::UIT_ASSET : UI_REWARD_ITEM_TYPE::UIT_ITEM;
        // The key holds the kind as well as the ID, so an asset and an item with the same number
        // both keep their entry.
        m_ReturnItemDic.emplace({entry.ID, kind}, AwakeningReturnItem(entry));
    }
    m_ItemScrollView->SetData(m_ReturnItemDic.Values());
    const auto data = Awakening();
    const auto& prices = GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::CHARACTER_AWAKENING_RESET_PRICE);
    // Without awakening data the price is that of the first reset.
    m_nRestoreCost = RestoreCost(prices, data ? data->GiftRestoreCount : 0);
    m_MaterialItem->SetData(CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CRISTAL_FREE, m_nRestoreCost));
    m_MaterialItem->SetCount(m_nRestoreCost, CPlayer::IsEnoughCrystal(m_nRestoreCost));
    // Too few crystals do not disable the button; the click then explains the lack with a message.
    m_RestoreButton->SetInteractable(m_nRestoreCost > 0);
    m_Desc->SetText(CUtilUI::GetUseCristalDesc(m_nRestoreCost, GetML("SYS_POPUP_GIFT_RESET_DESC")));
}

void CUICharacterAwakeningRestorePopup::OnClose() {
    m_ItemScrollView->Release();
    m_ReturnItemDic.clear();
    m_MaterialItem->Release();
    // Done without a value leaves the answer as it is, so a true set by CoRestore survives, and
    // the opener goes on even if the popup was just dismissed.
    m_Result->Done();
}

void CUICharacterAwakeningRestorePopup::OnClickRestore() {
    if (m_Sending) return;
    if (!CPlayer::IsEnoughCrystal(m_nRestoreCost)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    Run(CoRestore());
}

// Sends the reset, shows what came back and closes the popup. If the request fails, the popup
// stays open with its answer still false and can be used again.
Routine CUICharacterAwakeningRestorePopup::CoRestore() {
    m_Sending = true;
    const auto answer = co_await CNetwork::Request(CWebREQ_GiftRestore());
    m_Sending = false;
    if (!answer) co_return;
    CUIManager::Instance().UpdateTopMenuProperty();
    // The reward popup is waited for, so this popup closes and its opener goes on after the player
    // has seen the returns.
    if (!answer->ResultInfoList.empty()) {
        if (const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList))
            co_await popup->SetTitle(GetML("SYS_POPUP_GIFT_RESET_COMPLETE"))->RewardResult();
    }
    // Set before the close, because OnClose releases the opener with whatever the value is at that
    // moment.
    m_Result->Value = true;
    TweenClose();
}
