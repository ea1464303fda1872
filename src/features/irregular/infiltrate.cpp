/*
 * Holds the player's infiltrate board: node data, items and their effects, talk events and the
 * antibody limits. Init rebuilds it from a server answer, and ClearSelectedNode, BuyItem, AddItem
 * and DeleteItem then carry it forward as the player acts. Item counts go through Hold, while
 * effects sit in separate element and buff lists that StartEffect only appends to, so whoever
 * replaces or uses up an item must also clean these lists. The static getters at the end read
 * their constants on first use and keep them on the player's board.
 */
#include "features/irregular/infiltrate.h"

#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "features/irregular/irregular_messages.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"

namespace {

/// From empty to full.
constexpr std::array INFILTRATE_ANTI_BODY_COLORS = {"ff4b38", "fe9158", "f7cc27", "28d7ec", "43f63b"};

// Returns false so that a check can be written as a test followed by || and this call; the message
// then appears only when the test fails.
bool RefuseOnBoard(const std::string& message) {
    CUIManager::Instance().SimpleMessage(message);
    return false;
}

/// A constant with a single number has no list.
std::vector<int> HunterConstant(GAME_CONFIG id) {
    const auto constant = GameConfigTables::Instance().GetGameConfig(id);
    if (!constant) return {};
    // A filled list wins over the single value. Without a list, a value of 5 gives a list holding
    // 5, while 0 gives an empty list, not one holding 0.
    return constant->ValueList.empty() && constant->Value != 0 ? std::vector{constant->Value} : constant->ValueList;
}

int StartScenarioSeen(Row<CIrregularInfiltrateFloorTemplet> floor) {
    return floor ? Preferences().GetInt(CInfiltrate::StartScenarioKey(floor->StartScenarioID)) : 0;
}

void RefreshBoardItemSlots() {
    CUIManager& ui = CUIManager::Instance();
    // Items can change while the board's window is closed, and then there is nothing to redraw.
    if (ui.IsOpen<CUIInfiltrateMain>()) ui.GetUI<CUIInfiltrateMain>()->UpdateItemSlots();
}

}  // namespace

CInfiltrateNodeData::CInfiltrateNodeData(int nodeID, int sanctumID)
    : m_Templet(IrregularTables::Instance().GetInfiltrateNodeTemplet(nodeID)),
      m_nNodeTempletID(nodeID),
      m_nSelectSanctumID(sanctumID) {}

CInfiltrateItem::CInfiltrateItem(int id, int count)
    : m_nID(id), m_nCount(count), m_Templet(IrregularTables::Instance().GetInfiltrateItemTemplet(id)) {}

CInfiltrateSatelliteDungeonData::CInfiltrateSatelliteDungeonData()
    : HaveCount(CPlayer::Infiltrate().GetSatelliteCount()) {}

int CInfiltrateSatelliteDungeonData::MaxCoolTime() const {
    // A negative number means that the constant has not been read yet, so a configured 0 is also
    // kept.
    if (m_MaxCoolTime < 0)
        m_MaxCoolTime = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::IRREGULAR_SATELLITE_COOLTIME);
    return m_MaxCoolTime;
}

void CInfiltrate::Init(const CWebRES_IrregularInfo& answer) {
    using enum INFILTRATE_ITEM_TYPE;
    if (!answer.InfiltrateInfo) return;

    // Stored before the floor is checked, so GetInfiltrateMaxScenarioID follows the new group
    // level even if the floor is unknown.
    m_nCurrentGroupLevel = answer.InfiltrateInfo->GroupLevel;
    const auto floor = IrregularTables::Instance().GetInfiltrateFloorTemplet(answer.InfiltrateInfo->FloorID);
    // Leaves before anything is cleared: with an unknown floor, the earlier nodes, items and
    // selection stay.
    if (!floor) return CDebug::LogWarningFormat("floorTemplet is null : {0}", answer.InfiltrateInfo->FloorID);

    m_SelectFloorTemplet = floor;
    m_SelectNodeTemplet = nullptr;
    SetTalkEvents(answer.InfiltrateEventList);

    m_NodeDataDic.clear();
    m_UsedSanctumDic.clear();
    for (const WSIrregularInfiltrateNodeData& visited : answer.InfiltrateNodeList) {
        const auto node = MakeShared<CInfiltrateNodeData>(visited.NodeID, visited.InfiltrateItemID);
        const bool isNew = m_NodeDataDic.emplace(visited.NodeID, node).second;
        // The first record of a node wins. Without this test a repeated one would enter its
        // sanctum twice in each area. A node with areas 1 and 2 and sanctum 7 adds 7 to both
        // lists.
        if (!isNew || visited.InfiltrateItemID == 0 || !node->m_Templet) continue;

        for (const int area : node->m_Templet->SanctumAreaIDList)
            m_UsedSanctumDic[area].push_back(visited.InfiltrateItemID);
    }

    m_ItemDic.clear();
    // The effects are emptied along with the items, because StartEffect appends: a second answer
    // would otherwise double each buff.
    m_IgnoreBuffElementList.clear();
    ClearItemBuffs();
    for (const WSIrregularInfiltrateItemData& held : answer.InfiltrateItemList) {
        const CInfiltrateItem item(held.ItemID, held.Quantity);
        // A serum is spent where it is bought: the board's state from the server holds none.
        if (!IsAnyOf(item.Type(), IIT_SATELLITE, IIT_SANCTUM, IIT_IMMUNE_ELEMENT, IIT_RANDOM_BUFF)) continue;

        // Effects start once for each record, not for each piece, so a quantity of 3 adds the
        // buffs a single time.
        StartEffect(item);
        Hold(held.ItemID, held.Quantity);
    }
}

// A reset answer brings only the floor and the events. Wrapped in a full answer whose node and
// item lists are empty, it makes Init wipe the visited nodes, items and effects as well.
void CInfiltrate::Init(const CWebRES_IrregularInfiltrateReset& answer) {
    CWebRES_IrregularInfo board;
    board.InfiltrateInfo = answer.InfiltRateInfo;
    board.InfiltrateEventList = answer.InfiltRateEventNodeList;
    Init(board);
}

// Drops the selection, the locked areas and the flags only. Nodes, items and effects stay until
// the next Init.
void CInfiltrate::Clear() {
    m_SelectFloorTemplet = nullptr;
    m_SelectNodeTemplet = nullptr;
    m_LockAreaList.reset();
    m_bShowComplete = false;
    m_bClearDungeon = false;
}

void CInfiltrate::SetTalkEvents(const std::vector<WSIrregularInfiltrateEventData>& events) {
    m_TalkEventDic.clear();
    // If a node is named twice, its first event group stays.
    for (const WSIrregularInfiltrateEventData& event : events) m_TalkEventDic.emplace(event.NodeID, event.EventGroupID);
}

Shared<CInfiltrateNodeData> CInfiltrate::GetNodeData(int nodeID, bool create) {
    // An existing node is not replaced, so its sanctum and its clear mark survive. Without create,
    // an unknown node gives null.
    if (create && !m_NodeDataDic.contains(nodeID)) m_NodeDataDic[nodeID] = MakeShared<CInfiltrateNodeData>(nodeID, 0);
    return m_NodeDataDic.ValueOr(nodeID);
}

bool CInfiltrate::IsClearNode(int nodeID) const {
    const auto node = m_NodeDataDic.ValueOr(nodeID);
    return node && node->m_bClear;
}

void CInfiltrate::ClearSelectedNode() {
    if (!m_SelectNodeTemplet) return CDebug::LogWarning("An infiltrate battle ended with no node selected");

    // The node is created if it has no data yet, and marked before the deck is looked at, so a
    // missing deck does not cost the player the clear.
    GetNodeData(m_SelectNodeTemplet->ID, true)->m_bClear = true;
    const auto deck = CPlayer::Deck().CurrentCharacterDeck();
    if (!deck) return;

    for (const auto& member : deck->UseCharacterDataList) {
        // Charges the node's cost to each of the player's own characters; borrowed supporters and
        // empty places are passed over. With a limit of 100 and a cost of 20, an unused character
        // has 80 left.
        if (member && !member->IsSupporter()) member->UsedAntiBody += m_SelectNodeTemplet->NodeAntiBody;
    }
}

// An empty list counts as cleared, which opens areas and nodes that have no precondition.
bool CInfiltrate::AreCleared(const std::vector<int>& nodeIDs) const {
    return std::ranges::all_of(nodeIDs, [this](int id) { return IsClearNode(id); });
}

bool CInfiltrate::IsOpenArea(int areaID, bool showReason) const {
    const auto area = IrregularTables::Instance().GetInfiltrateAreaTemplet(areaID);
    // A missing row closes the area and is only logged: the player gets no message, even with
    // showReason, since the text would come from that row.
    if (!area) {
        CDebug::LogErrorFormat("area templet is null, area id : {0}", areaID);
        return false;
    }
    if (AreCleared(area->RequireClearNodeList)) return true;
    return showReason && RefuseOnBoard(GetML(area->RequirePopUpText));
}

bool CInfiltrate::IsOpenNode(const CIrregularInfiltrateNodeTemplet& node, bool showReason) const {
    if (AreCleared(node.PriorClearNodeList)) return true;
    return showReason && RefuseOnBoard(GetML("SYS_IRR_INFILTREATE_26"));
}

std::string CInfiltrate::StartScenarioKey(int scenarioID) {
    return Format("InfiltrateStartScenarioID_{0}_{1}", CPlayer::UserUID(), scenarioID);
}

// Returns the number saved under the scenario's key, not the scenario's own id. Without a floor it
// is 0.
int CInfiltrate::GetInfiltrateStartScenarioID() const { return StartScenarioSeen(m_SelectFloorTemplet); }

int CInfiltrate::GetInfiltrateMaxScenarioID() const {
    return StartScenarioSeen(IrregularTables::Instance().GetInfiltrateFloorTempletByGroupLevel(m_nCurrentGroupLevel));
}

// Looks at the kind only, not at the count: an item used up by DeleteItem stays in the map with 0
// and is still found.
Shared<CInfiltrateItem> CInfiltrate::FirstItem(INFILTRATE_ITEM_TYPE type) const {
    for (const auto& [id, item] : m_ItemDic) {
        if (item->Type() == type) return item;
    }
    return nullptr;
}

int CInfiltrate::GetSatelliteCount() const {
    const auto satellite = FirstItem(INFILTRATE_ITEM_TYPE::IIT_SATELLITE);
    return satellite ? satellite->m_nCount : 0;
}

RowList<CIrregularInfiltrateItemTemplet> CInfiltrate::GetSanctumTempletList() const {
    RowList<CIrregularInfiltrateItemTemplet> sanctums;
    for (const auto& [id, item] : m_ItemDic) {
        // Used-up items remain in the map, so the count has to be tested as well as the kind.
        if (item->m_nCount > 0 && item->Type() == INFILTRATE_ITEM_TYPE::IIT_SANCTUM)
            sanctums.push_back(item->m_Templet);
    }
    return sanctums;
}

// Sanctums are left out, as they have a list of their own in GetSanctumTempletList.
std::vector<Shared<CInfiltrateItem>> CInfiltrate::GetSlotItems() const {
    using enum INFILTRATE_ITEM_TYPE;
    auto items = m_ItemDic.Values();
    std::erase_if(items, [](const Shared<CInfiltrateItem>& item) {
        return item->m_nCount < 1 || !IsAnyOf(item->Type(), IIT_SATELLITE, IIT_IMMUNE_ELEMENT, IIT_RANDOM_BUFF);
    });
    return items;
}

void CInfiltrate::SetItemSlot(const std::vector<Handle<CUIInfiltrateItemSlot>>& slots) const {
    const auto items = GetSlotItems();
    // Slots beyond the last item are set to null, which removes what they showed before. Items
    // beyond the last slot are not shown.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->SetData(i < items.size() ? items[i] : nullptr);
}

bool CInfiltrate::BuyEnable(int itemID) const {
    using enum INFILTRATE_ITEM_TYPE;
    const auto record = IrregularTables::Instance().GetInfiltrateItemTemplet(itemID);
    if (!record) return false;

    const auto held = m_ItemDic.ValueOr(itemID);
    // An item that is not held has room whatever its maximum. With a maximum of 3, holding 2 still
    // allows a purchase and holding 3 does not.
    const bool hasRoom = !held || held->m_nCount < record->MaxPossession;
    switch (record->ItemType) {
        case IIT_SATELLITE: return hasRoom || RefuseOnBoard(GetML("SYS_IRR_INFILTREATE_29"));
        // Judged by element, not by id: another item for an element that is already ignored is
        // refused too.
        case IIT_IMMUNE_ELEMENT:
            return !ListHas(m_IgnoreBuffElementList, record->ItemElement) ||
                   RefuseOnBoard(GetML("SYS_IRR_INFILTREATE_33"));
        case IIT_ANTIBODY: return CPlayer::CharacterInventory().IsAnyCharacterUseAntiBody(true);
        case IIT_SANCTUM: return hasRoom || RefuseOnBoard("이미 소지한 성소입니다..(임시)");
        // A random buff needs no limit here, because BuyItem puts the new one in place of the old.
        default: return true;
    }
}

Shared<CInfiltrateItem> CInfiltrate::Hold(int itemID, int count) {
    // This is a reference into the map, so the item made on the next line is stored there at once.
    // The count may be negative, and an entry that reaches 0 is not removed.
    Shared<CInfiltrateItem>& item = m_ItemDic[itemID];
    if (!item) item = MakeShared<CInfiltrateItem>(itemID, 0);
    item->m_nCount = WrappingAdd(item->m_nCount, count);
    return item;
}

// Appends without looking for earlier entries, so a caller that replaces an item clears the old
// effects first. Other kinds have nothing to start.
void CInfiltrate::StartEffect(const CInfiltrateItem& item) {
    if (item.Type() == INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT) {
        m_IgnoreBuffElementList.push_back(item.m_Templet->ItemElement);
    } else if (item.Type() == INFILTRATE_ITEM_TYPE::IIT_RANDOM_BUFF) {
        AppendAll(m_ItemUserBuffIDList, item.m_Templet->NodeErosionUserBuffList);
        AppendAll(m_ItemEnemyBuffIDList, item.m_Templet->NodeErosionEnemyBuffList);
        AppendAll(m_ItemBossBuffIDList, item.m_Templet->NodeErosionBossBuffList);
    }
}

void CInfiltrate::ClearItemBuffs() {
    m_ItemUserBuffIDList.clear();
    m_ItemEnemyBuffIDList.clear();
    m_ItemBossBuffIDList.clear();
}

void CInfiltrate::BuyItem(const WSIrregularInfiltrateItemData& bought) {
    using enum INFILTRATE_ITEM_TYPE;
    // The item's own record says what it is, whatever kind the answer names.
    const auto type = CInfiltrateItem(bought.ItemID, bought.Quantity).Type();
    // Relies on the order of the enum: kinds before IIT_SATELLITE or after IIT_SANCTUM are
    // ignored.
    if (type < IIT_SATELLITE || type > IIT_SANCTUM) return;

    // Satellites come with their new total, and of the next two kinds only one is held at a time.
    if (type == IIT_SATELLITE) m_ItemDic.erase(bought.ItemID);
    if (type == IIT_IMMUNE_ELEMENT) m_IgnoreBuffElementList.clear();
    if (type == IIT_RANDOM_BUFF) ClearItemBuffs();
    // Removes each entry of the kind, whatever its id and even with a count of 0, until FirstItem
    // finds none. This has to happen before Hold, or the new item would go too.
    if (IsAnyOf(type, IIT_IMMUNE_ELEMENT, IIT_RANDOM_BUFF)) {
        while (const auto old = FirstItem(type)) m_ItemDic.erase(old->m_nID);
    }

    StartEffect(*Hold(bought.ItemID, bought.Quantity));
    RefreshBoardItemSlots();
}

void CInfiltrate::AddItem(const std::vector<WSIrregularItemData>& gained) {
    // These quantities are gains and are added to what is held, unlike the satellite total in
    // BuyItem.
    for (const WSIrregularItemData& item : gained) Hold(item.ItemID, item.Quantity);
    if (!gained.empty()) RefreshBoardItemSlots();
}

void CInfiltrate::DeleteItem(const std::vector<WSDungeonUseItemData>& used) {
    for (const WSDungeonUseItemData& entry : used) {
        // Without this test, Hold would create an entry for an item that is not held, with a count
        // of -1.
        if (!m_ItemDic.contains(entry.ItemID)) continue;

        // Each record takes one piece away, so an item listed twice loses two. Its effect ends
        // only when the last piece is gone.
        const auto item = Hold(entry.ItemID, -1);
        if (item->m_nCount > 0) continue;

        if (item->Type() == INFILTRATE_ITEM_TYPE::IIT_RANDOM_BUFF) ClearItemBuffs();
        if (item->Type() != INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT) continue;

        const auto element = std::ranges::find(m_IgnoreBuffElementList, item->m_Templet->ItemElement);
        if (element != m_IgnoreBuffElementList.end()) m_IgnoreBuffElementList.erase(element);
    }
}

int CInfiltrate::m_nDailyMaxAntiBody() {
    CInfiltrate& board = CPlayer::Infiltrate();
    if (board._nDailyMaxAntiBody < 0)
        board._nDailyMaxAntiBody = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_ANTIBODY_VALUE);
    return board._nDailyMaxAntiBody;
}

std::vector<int> CInfiltrate::m_HunterCharacterIDList() {
    CInfiltrate& board = CPlayer::Infiltrate();
    // An optional tells an empty list from one that has not been read, so an empty constant is
    // looked up only once. The buff list below has no such mark and is looked up again while it is
    // empty.
    if (!board._HunterCharacterIDList) board._HunterCharacterIDList = HunterConstant(GAME_CONFIG::IRREGULAR_HUNTER_ID);
    return *board._HunterCharacterIDList;
}

std::vector<int> CInfiltrate::m_HunterBuffIDList() {
    CInfiltrate& board = CPlayer::Infiltrate();
    if (board._HunterBuffIDList.empty())
        board._HunterBuffIDList = HunterConstant(GAME_CONFIG::IRREGULAR_HUNTER_BUFF_ID);
    return board._HunterBuffIDList;
}

// An unknown character gives -1, which is below the 0 of a limit that is exactly used up.
int CInfiltrate::GetCharacterRemainInfectionRate(int64_t characterUID) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    return character ? m_nDailyMaxAntiBody() - character->UsedAntiBody : -1;
}

void CInfiltrate::SetAntiBodyTextColor(Handle<Text> text, int remaining) {
    constexpr int Bands = INFILTRATE_ANTI_BODY_COLORS.size();
    const int width = m_nDailyMaxAntiBody() / Bands;
    // Splits the limit into five equal bands. With a limit of 100 each is 20 wide: 50 left falls
    // in band 2, and a full 100 would be band 5 and is held at 4. A limit below 5 makes the width
    // 0, and the test then avoids dividing by it.
    const int band = width > 0 ? std::clamp(remaining / width, 0, Bands - 1) : 0;
    text->SetText(Format("{0}%", remaining));
    text->SetColor(CExtension::HexToColor(INFILTRATE_ANTI_BODY_COLORS[band]));
}
