/*
 * Keeps the account's awakening board in step with the server's gift list, decides which nodes are
 * open and affordable, and passes their effects on to the characters and the buff system. A node
 * lives in the node dictionary under its gift id, and its group holds a pointer to the same
 * object, so a level changed through one shows in the other. Groups come from `Initialize` and
 * have to exist before gifts arrive, since a node whose group is not found is kept in the
 * dictionary alone. A change to the nodes is followed by a rebuild of the utility sums and a
 * refresh of the characters.
 */
#include "player/characters/awakening.h"

#include "data/characters/growth_tables.h"
#include "data/loader/table_loader.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/messages/gift_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// With `mustHold`, a material the player has none of fails whatever its count.
bool CanPayForAwakening(Row<CCharacterAwakeningLevelTemplet> level, bool showMessage, bool mustHold = true) {
    // A missing level row counts as unaffordable: it fails here before its gold is read, and the
    // loop below does not run.
    bool enough = level && CPlayer::IsEnoughGold(level->RequireGold);
    // An item without a count, or a count without an item, is a cost that the server does not take either.
    const size_t items = level ? std::min(level->RequireItemIDList.size(), level->RequireItemValueList.size()) : 0;
    // With three item ids and two counts, the first two pairs are tested. The loop ends at the
    // first shortage.
    for (size_t i = 0; enough && i < items; ++i) {
        const int itemID = level->RequireItemIDList[i];
        enough = CPlayer::IsEnoughItemCount(itemID, level->RequireItemValueList[i]) &&
                 (!mustHold || CPlayer::ItemInventory().FindItemByTempletID(itemID));
    }
    if (!enough && showMessage) CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_MATERIAL"));
    return enough;
}

// Turns the constructor's exception into a logged null, so that one gift without a record does not
// stop the rest of a list. Callers have to test the result.
Shared<CAwakeningNodeData> TryMakeAwakeningNode(const WSGiftData& gift) {
    try {
        return MakeShared<CAwakeningNodeData>(gift);
    } catch (const std::invalid_argument& error) {
        CDebug::LogError(error.what());
        return nullptr;
    }
}

}  // namespace

CAwakeningNodeData::CAwakeningNodeData(const WSGiftData& gift)
    : m_NodeTemplet(GrowthTables::Instance().GetAwakeningTemplet(gift.GiftID)) {
    if (!m_NodeTemplet)
        throw std::invalid_argument(Format("CCharacterAwakeningNodeTemplet: not found gift id : {0}", gift.GiftID));

    // The level group comes from the node row, so the row must be known to exist before the
    // maximum and the level row can be looked up.
    const int levelGroup = m_NodeTemplet->AwakeningLevelGroupID;
    MaxLevel = GrowthTables::Instance().GetAwakeningMaxLevel(levelGroup);
    SetLevel(gift.Level);
    if (!LevelTemplet) {
        throw std::invalid_argument(Format(
            "CCharacterAwakeningLevelTemplet: not found level templet. id : {0}, lv : {1}", levelGroup, UpgradeLevel));
    }
}

// The level is stored even when its row is missing. Such a node still counts in its group's
// upgrades, while the utility sums skip it.
void CAwakeningNodeData::SetLevel(uint8_t level) {
    UpgradeLevel = level;
    LevelTemplet = GrowthTables::Instance().GetAwakeningLevelTemplet(m_NodeTemplet->AwakeningLevelGroupID, level);
}

bool CAwakeningNodeData::IsUpgradeable(bool showMessage) const {
    // At the maximum the cost is not looked at, and the player gets a message about the level
    // instead of one about materials.
    if (!IsMaxLevel()) return CanPayForAwakening(LevelTemplet, showMessage);
    if (showMessage) CUIManager::Instance().SimpleMessage(std::string("[임시] Max Level"));
    return false;
}

CAwakeningGroup::CAwakeningGroup(Row<CCharacterAwakeningTemplet> templet) : m_Templet(templet) { SetGroupData(); }

// Adds up maximum levels, not nodes: three nodes that go up to 5 make 15. Starting from 0 lets it
// run again without doubling the total.
void CAwakeningGroup::SetGroupData() {
    TotalNodeCount = 0;
    for (const auto node : TableLoader::GetTemplets<CCharacterAwakeningNodeTemplet>()) {
        if (node->AwakeningGroupID != GroupID()) continue;
        TotalNodeCount += GrowthTables::Instance().GetAwakeningMaxLevel(node->AwakeningLevelGroupID);
    }
}

// Uses the same unit as `TotalNodeCount`: nodes at levels 3 and 1 make 4 upgrades.
int CAwakeningGroup::GetUpgradedNodeCount() const {
    int count = 0;
    for (const auto& node : m_NodeDataList) count += node->UpgradeLevel;
    return count;
}

bool CAwakeningGroup::IsOpen(bool showMessage) const {
    // The account level is tested before the dungeon, so a player who lacks both is told about the
    // level first.
    if (CPlayer::UserLevel() < m_Templet->AccountLevel) {
        if (showMessage) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_SIDE_STORY_LOCK_USERLEVEL", m_Templet->AccountLevel));
        }
        return false;
    }

    if (CDungeonDataManager::Instance().IsDungeonClear(m_Templet->ClearDungeonID)) return true;
    if (showMessage) {
        CUIManager::Instance().SimpleMessage(CDungeonDataManager::GetOpenDungeonMessage(m_Templet->ClearDungeonID));
    }
    return false;
}

void CAwakeningData::Initialize() {
    for (const auto group : TableLoader::GetTemplets<CCharacterAwakeningTemplet>()) {
        // Groups of this type are left out to match `SetNodeData`, which turns their nodes away.
        if (group->AwakeningType == AWAKENING_TYPE::ADVENTURE_LICENSE) continue;
        m_AwakeningGroupDic.emplace(group->ID, MakeShared<CAwakeningGroup>(group));
    }
}

void CAwakeningData::Release() {
    // The groups themselves stay with their totals. Their lists must be emptied along with the
    // dictionary, or they would keep the old nodes alive and go on counting them.
    for (const auto& [id, group] : m_AwakeningGroupDic) group->Clear();
    m_AwakeningNodeDataDic.clear();
}

Routine CAwakeningData::RequestGiftInfo() { co_await CNetwork::Request(CWebREQ_GiftInfo()); }

// Merges rather than replaces: a gift that is not in the list keeps its node, which is what lets
// `UpgradeNodeData` pass a list of one. The refresh waits until the whole list is stored, so it
// runs once per answer.
void CAwakeningData::SetUserNodeDatas(const std::vector<WSGiftData>& gifts) {
    for (const WSGiftData& gift : gifts) SetNodeData(gift);
    SetNodeUtilityDatas();
    RefreshCharacterNodeData();
}

void CAwakeningData::RestoreNodeDatas() {
    Release();
    ++GiftRestoreCount;
    // With no nodes left, no utility sums are added and the characters receive an empty list.
    SetNodeUtilityDatas();
    RefreshCharacterNodeData();
}

bool CAwakeningData::SetNodeData(const WSGiftData& gift) {
    const auto row = GrowthTables::Instance().GetAwakeningTemplet(gift.GiftID);
    if (row && row->AwakeningType == AWAKENING_TYPE::ADVENTURE_LICENSE) return false;

    if (const auto held = GetNodeData(gift.GiftID)) {
        // A held node is changed in place, so its group sees the new level and does not get the
        // node a second time.
        held->SetLevel(gift.Level);
    } else if (const auto node = TryMakeAwakeningNode(gift)) {
        m_AwakeningNodeDataDic.emplace(gift.GiftID, node);
        if (const auto group = GetGroupData(node->NodeGroupID())) group->AddNodeData(node);
    }
    // Also reached for a gift without a record, which has been logged and not stored.
    return true;
}

// Keeps the order of the gifts and drops those without a record, so the result can be shorter than
// the input. The account's own nodes are not touched.
AwakeningNodes CAwakeningData::CreateNodeDataList(const std::vector<WSGiftData>& gifts) {
    AwakeningNodes nodes;
    for (const WSGiftData& gift : gifts) {
        if (const auto node = TryMakeAwakeningNode(gift)) nodes.push_back(node);
    }
    return nodes;
}

void CAwakeningData::SetNodeUtilityDatas() const {
    // Values are summed by buff type first, so nodes worth 5 and 3 of one type are handed over as
    // a single buff of 8.
    OrderedMap<EVENT_BUFF_TYPE, int> sums;
    for (const auto& [id, node] : m_AwakeningNodeDataDic) {
        if (node->NodeTemplet()->AwakeningType != AWAKENING_TYPE::UTILITY || !node->LevelTemplet) continue;
        sums[node->LevelTemplet->EventBuffType()] += node->LevelTemplet->EventBuffValue();
    }

    CBuffSystemManager::Instance().SetCustomEventBuff();
    for (const auto& [type, value] : sums) CBuffSystemManager::Instance().AddCustomEventBuff(type, value);
}

void CAwakeningData::RefreshCharacterNodeData() const {
    const AwakeningNodes nodes = UserAwakeningNodeDataList();
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        if (uid == 0) continue;
        character->SetAwakeningNodes(nodes);
        character->ClearAwakeningBuff();
    }
}

Shared<CAwakeningGroup> CAwakeningData::GetGroupData(AWAKENING_TYPE type) const {
    for (const auto& [id, group] : m_AwakeningGroupDic) {
        if (group->AwakeningType() == type) return group;
    }
    return nullptr;
}

bool CAwakeningData::IsNodeLocked(int nodeID) const {
    const auto row = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    if (!row || row->AwakeningType == AWAKENING_TYPE::ADVENTURE_LICENSE) return true;
    // A main node needs no neighbour, which gives the board its starting points.
    if (row->AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_MAIN) return false;

    // The connection is read from the held node's side: a held node that lists 2 and 3 opens both,
    // while 4 stays locked. The level of the held node plays no part.
    return std::ranges::none_of(m_AwakeningNodeDataDic, [nodeID](const auto& entry) {
        return std::ranges::count(entry.second->NodeTemplet()->ConnectionNodeIDList, nodeID) > 0;
    });
}

// A node that the player does not have is at level 0, so `CanUpgrade` prices step 1 for it.
int CAwakeningData::NodeLevel(int nodeID) const {
    const auto node = GetNodeData(nodeID);
    return node ? node->UpgradeLevel : 0;
}

bool CAwakeningData::CanUpgrade(int nodeID) const {
    return !IsNodeLocked(nodeID) && IsEnoughMaterial(nodeID, NodeLevel(nodeID)) && CheckMainNodeLevel(nodeID);
}

bool CAwakeningData::IsEnoughMaterial(int nodeID, int currentLevel) {
    const auto row = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    if (!row) return false;
    // Two records for one step leave its price in doubt: such a step is not offered.
    auto steps = TableLoader::GetTemplets<CCharacterAwakeningLevelTemplet>();
    // From level 3 only the group's rows for level 4 remain. At the top level none does, so the
    // maximum needs no test of its own.
    std::erase_if(steps, [&](const auto level) {
        return level->AwakeningLevelGroupID != row->AwakeningLevelGroupID || level->AwakeningLevel != currentLevel + 1;
    });
    return steps.size() == 1 && CanPayForAwakening(steps.front(), false, false);
}

bool CAwakeningData::CheckMainNodeLevel(int nodeID) const {
    const auto row = GrowthTables::Instance().GetAwakeningTemplet(nodeID);
    // A main node not yet held counts as level 0: a requirement of 0 passes and one of 1 fails.
    return row && NodeLevel(row->RequireMainNodeID) >= row->RequireMainNodeLevel;
}

// Takes the id of a level row, not of a node. An unknown id is refused like a cost that cannot be
// paid.
bool CAwakeningData::IsEnhanceable(int levelTempletID, bool showMessage) {
    return CanPayForAwakening(TableLoader::GetTemplet<CCharacterAwakeningLevelTemplet>(levelTempletID), showMessage);
}
