/*
 * Mirrors the state of the remains puzzle on the client: floor records from the scheduler, node
 * states and artifacts of the floor in play, and id lists kept in the preferences. `Initialize`
 * fetches the floor records, and `TakeFloors` sorts them into open and waiting ones. `LoadMap`
 * indexes the table rows of one floor, and the lookups of a node's kind depend on that index,
 * while the changing states are kept apart in `NodeList`. The power sums join the party in
 * `PlayInfo` with the artifacts held. Around a battle, the node's id is set beforehand and handed
 * over in `SetBattleClear`, from where the board can go on.
 */
#include "features/remains/remains_data_manager.h"

#include "assets/resource_manager.h"
#include "base/json.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/modes/remains_tables.h"
#include "engine/io/preferences.h"
#include "features/remains/remains_list_data.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "presentation/remains/hexagonal_grid.h"
#include "presentation/remains/remains_manager.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/framework/ui_manager.h"
#include "ui/remains/remain_map.h"

namespace {

/// A damaged preference reads as an empty list.
std::vector<int> LoadRemainsIDs(std::string_view key) {
    return TryFromJson<std::vector<int>>(Preferences().GetString(key, "[]")).value_or(std::vector<int>());
}

void StoreRemainsIDs(std::string_view key, const std::vector<int>& ids) { Preferences().SetString(key, ToJson(ids)); }

}  // namespace

// The user id in the key keeps the accounts of one device apart, so the key is built anew on each
// call and follows a change of account.
std::string CPveRemainsDataManager::NEW_REMAINS_KEY() {
    return Format("NewPveRemainsOpenList_{0}", CPlayer::UserUID());
}

// Only the two lists that all accounts share are read here. The list of new floors depends on the
// user id and is read in `TakeFloors`.
CPveRemainsDataManager::CPveRemainsDataManager() {
    LoadStartScenario();
    LoadActionNodeList();
}

void CPveRemainsDataManager::Initialize(bool manual, Callback onDone) {
    // The table holds a percentage: 120 becomes the factor 1.2 that `IsEnableSikp` applies. It is
    // set before the request, so it holds even if that fails.
    BATTLEPOWER_SKIP_RATE =
        float(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REMAINS_SKIP_EFFECT_RATE)) * 0.01f;
    // The callback holds a shared reference, which keeps the manager alive until the answer
    // arrives.
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::REMAINS, manual,
                                       [self = SharedFromThis(), onDone](const SchedulerList& entries) {
                                           self->TakeFloors(entries);
                                           if (onDone) onDone();
                                       });
}

void CPveRemainsDataManager::TakeFloors(const std::vector<Shared<ISimpleSchedulerData>>& entries) {
    // Both maps are rebuilt from the entries, so a floor that is no longer listed disappears,
    // along with changes made to its record here.
    m_dicRemainsData.clear();
    m_ReadyAreaOpenList.clear();
    for (const auto& entry : entries) {
        const auto floor = entry.As<CUIRemainsData>();
        if (!floor) continue;

        // For a floor that needs another one cleared, this check reads the opened rare boxes from
        // the very map that is being filled. The needed floor must therefore come earlier in the
        // entries, or this one goes to the waiting list.
        if (IsOpenArea(floor->FloorID)) {
            m_dicRemainsData[floor->FloorID] = floor->RemainsData;
        } else {
            m_ReadyAreaOpenList[floor->FloorID] = floor->RemainsData;
        }
    }
    // Asks the scheduler instead of assuming success, since this also runs after a failed request.
    IsInitialized = CPlayer::UIDataScheduler().HasData(UI_DATA_SCHEDULE::REMAINS);
    LoadNewOpenArea();
}

void CPveRemainsDataManager::LoadStartScenario() { m_CompleteStartScenarioList = LoadRemainsIDs(OPEN_SCENARIO_KEY); }

void CPveRemainsDataManager::LoadActionNodeList() { m_LocalActionNodeList = LoadRemainsIDs(ACTION_NODE_LIST_KEY); }

// Asking is what marks the scenario as seen, and the mark is stored at once. Call it only when the
// scenario is really about to start, because the next call for the same id returns false.
bool CPveRemainsDataManager::GetStartScenario(int scenarioID) {
    if (ListHas(m_CompleteStartScenarioList, scenarioID)) return false;

    m_CompleteStartScenarioList.push_back(scenarioID);
    SaveStartScenario(m_CompleteStartScenarioList);
    return true;
}

void CPveRemainsDataManager::SaveStartScenario(const std::vector<int>& scenarioIDs) {
    StoreRemainsIDs(OPEN_SCENARIO_KEY, scenarioIDs);
}

void CPveRemainsDataManager::SaveActionNodeList(int nodeID) {
    // Keeps the stored list free of duplicates and saves a write for a node that is already known.
    if (IsLocalActionNode(nodeID)) return;

    m_LocalActionNodeList.push_back(nodeID);
    StoreRemainsIDs(ACTION_NODE_LIST_KEY, m_LocalActionNodeList);
}

bool CPveRemainsDataManager::IsLocalActionNode(int nodeID) const { return ListHas(m_LocalActionNodeList, nodeID); }

void CPveRemainsDataManager::LoadNewOpenArea() { NewOpenList = LoadRemainsIDs(NEW_REMAINS_KEY()); }

void CPveRemainsDataManager::SaveNewOpenArea(const std::vector<int>& floorIDs) {
    const size_t known = NewOpenList.size();
    for (const int id : floorIDs) {
        // The check looks at the list as it grows, so a repeated id within `floorIDs` is dropped
        // too. With {3} known, passing {3, 5, 5} stores {3, 5}; passing {3} writes nothing.
        if (!IsNoticeNewOpenArea(id)) NewOpenList.push_back(id);
    }
    if (NewOpenList.size() > known) StoreRemainsIDs(NEW_REMAINS_KEY(), NewOpenList);
}

void CPveRemainsDataManager::DeleteOpenArea(int floorID) {
    if (std::erase(NewOpenList, floorID) > 0) StoreRemainsIDs(NEW_REMAINS_KEY(), NewOpenList);
}

bool CPveRemainsDataManager::IsNoticeNewOpenArea(int floorID) const { return ListHas(NewOpenList, floorID); }

// New ids are appended, so the front is the floor that was noted first and has not been deleted
// since.
Row<CRemainsFloorTemplet> CPveRemainsDataManager::GetFirstOpenArea() const {
    return NewOpenList.empty() ? nullptr : RemainsTables::Instance().GetPveRemainsTemplet(NewOpenList.front());
}

void CPveRemainsDataManager::SetRemainsInfo(const std::optional<WSRemainsPlayData>& play,
                                            std::vector<WSRemainsWeekData> week, std::vector<WSRemainsLoopData> loops) {
    // A null `PlayInfo` stands for no play at all, and the methods that read it test for that. A
    // new play gets a new object, so a pointer taken earlier goes on showing the old one.
    PlayInfo = play ? MakeShared<CRemainsPlayData>(*play) : nullptr;
    WeekRemainsList = std::move(week);
    RemainsLoopList = std::move(loops);
}

// The object stays, with its party, hit points and node. `Play` at 0 is what makes
// `IsRemainsPlaying` false.
void CPveRemainsDataManager::RemainsReset() {
    if (PlayInfo) PlayInfo->FloorID = PlayInfo->Weight = PlayInfo->Play = 0;
}

void CPveRemainsDataManager::SetUpdateHp(std::vector<int> hp) {
    if (PlayInfo) PlayInfo->SetUpdateHp(std::move(hp));
}

// A floor that is not the one in progress begins at the start node, even if `PlayInfo` still holds
// a node of another floor.
int CPveRemainsDataManager::GetCurrentNode(int floorID) const {
    return IsRemainsPlaying() && PlayInfo->FloorID == floorID ? PlayInfo->NodeID : CRemainsPlayData::StartNodeID;
}

float CPveRemainsDataManager::GetCharacterHpRate(int slot) const {
    // Hit points are whole numbers in steps of 0.00001 of the full value, so 100000 gives 1 and
    // 50000 gives 0.5.
    return PlayInfo ? float(PlayInfo->GetHp(slot)) * 0.00001f : 0;
}

// Without a play, or with an empty list, the party counts as dead.
bool CPveRemainsDataManager::IsCharacterAllDie() const {
    return !PlayInfo || std::ranges::none_of(PlayInfo->HPList(), [](int hp) { return hp > 0; });
}

void CPveRemainsDataManager::LoadMap(int floorID, std::vector<Handle<Node>>& rooms) {
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(floorID);
    if (!floor) return;

    // Rooms are appended to what the caller passes. A name without a usable grid is skipped, so
    // the rooms may be fewer than the names and their positions may shift.
    for (const std::string& name : floor->MapList) {
        const auto room = CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_PVE_REMAINS_MAP, name);
        // A room is the grid on the map's root.
        if (room && room->GetComponent<CHexagonalGrid>())
            rooms.push_back(room);
        else
            CDebug::LogWarningFormat("The remains map {0} has no grid", name);
    }

    // The index holds one floor at a time, so a node of another floor then has no row and no type.
    // For an unknown floor the method has already returned, and the former index stays.
    m_DicNodeId.clear();
    TurnTrapNodeList.clear();
    for (const auto node : RemainsTables::Instance().GetRemainsNodeList(floorID)) {
        m_DicNodeId[node->NodeID] = node;
        if (node->NodeType == NODE_TYPE::NT_TRAP_TURN) TurnTrapNodeList.push_back(node->NodeID);
    }
}

bool CPveRemainsDataManager::IsNodeOfType(int nodeID, NODE_TYPE type) const {
    const auto node = GetNodeTempletData(nodeID);
    return node && node->NodeType == type;
}

WSRemainsNodeData* CPveRemainsDataManager::GetNodeData(int nodeID) {
    return FirstWith(NodeList, &WSRemainsNodeData::NodeID, nodeID);
}

// A known state changes only its action. A node without one gets a visible state, provided that it
// belongs to the loaded floor; other ids are ignored.
void CPveRemainsDataManager::ChangeNodeActionData(int nodeID, NODE_ACTION_STATE_TYPE action) {
    if (WSRemainsNodeData* state = GetNodeData(nodeID)) {
        state->ActionType = action;
    } else if (const auto node = GetNodeTempletData(nodeID)) {
        NodeList.push_back({.FloorID = node->FloorID, .NodeID = nodeID, .ActionType = action, .Visible = 1});
    }
}

void CPveRemainsDataManager::SetNodeVisible(int nodeID, bool visible) {
    if (WSRemainsNodeData* state = GetNodeData(nodeID)) state->Visible = visible;
}

void CPveRemainsDataManager::UpdateNodeList(const std::vector<WSRemainsNodeData>& nodes) {
    for (const WSRemainsNodeData& sent : nodes) {
        // What the server sends replaces the whole state, including what was changed here in the
        // meantime; a node not seen before is appended.
        WSRemainsNodeData* state = GetNodeData(sent.NodeID);
        (state ? *state : NodeList.emplace_back()) = sent;
        if (const auto node = GetNodeTempletData(sent.NodeID))
            CDebug::LogFormat("ID: {0}  , Type : {1} , Action : {2}", sent.NodeID, node->NodeType, sent.ActionType);
    }
}

// This changes the floor's own record, which the lists of floors read, and not `NodeList`. `count`
// is the new total of opened boxes, not a step, and must fit into 8 bits.
void CPveRemainsDataManager::SetOpenBoxCount(int nodeID, int floorID, int count) {
    const Shared<WSRemainsData> floor = GetRemainsData(floorID);
    if (!floor) return;

    WSRemainsNodeData* box = FirstWith(floor->NodeList, &WSRemainsNodeData::NodeID, nodeID);
    if (!box) box = &floor->NodeList.emplace_back(WSRemainsNodeData{.FloorID = floorID, .NodeID = nodeID});
    box->ActionType = NAST_ACTION_COMPLETE;
    box->Visible = 1;

    // The kind comes from the loaded floor's index, so the totals change only while the box's
    // floor is the loaded one.
    if (IsNodeOfType(nodeID, NODE_TYPE::NT_RARE_BOX)) floor->OpenBoxRare = uint8_t(count);
    if (IsNodeOfType(nodeID, NODE_TYPE::NT_NORMAL_BOX)) floor->OpenBoxNormal = uint8_t(count);
}

const WSArtifactData* CPveRemainsDataManager::GetArtifact(int64_t uid) const {
    return FirstWith(ArtifactList, &WSArtifactData::ArtifactUID, uid);
}

int CPveRemainsDataManager::GetArtifactCount() const {
    return int(std::ranges::count(ArtifactList, uint8_t(ARST_INVEN), &WSArtifactData::State));
}

int CPveRemainsDataManager::GetArtifactPower() const {
    int power = 0;
    for (const WSArtifactData& artifact : ArtifactList) {
        const auto record = RemainsTables::Instance().GetArtifactTemplet(artifact.ArtifactID);
        // Only artifacts in the inventory add power; those waiting for a choice or in the state
        // `ARST_REMAINS` do not.
        if (record && artifact.State == ARST_INVEN) power += record->AddBattlePower;
    }
    return power;
}

int CPveRemainsDataManager::GetTeamBattlePower() const {
    int power = GetArtifactPower();
    // The test of `PlayInfo` in the loop's condition leaves the artifacts alone to count when
    // there is no play. With 300 from artifacts, a living member of 1000 and a dead one of 800,
    // the sum is 1300.
    for (int slot = 0; PlayInfo && slot < PlayInfo->CharacterCount(); ++slot) {
        const auto member = CPlayer::CharacterInventory().GetCharacter(PlayInfo->GetChar(slot));
        if (member && PlayInfo->GetHp(slot) != 0) power += member->BattlePower();
    }
    return power;
}

RowList<CArtifactTemplet> CPveRemainsDataManager::GetFieldArtifactTempletDatas(ARTIFACT_BUFF_TYPE type) const {
    RowList<CArtifactTemplet> records;
    for (const WSArtifactData& artifact : ArtifactList) {
        const auto record = RemainsTables::Instance().GetArtifactTemplet(artifact.ArtifactID);
        // Wider than the power sum above: `ARST_REMAINS` counts here as well, and only waiting
        // artifacts are left out.
        if (record && artifact.State != ARST_WAIT && record->BuffType == type) records.push_back(record);
    }
    return records;
}

int CPveRemainsDataManager::GetMaxMaxArtifactCount() const {
    const Handle<CPveRemainsManager> board = CPveRemainsManager::Instance();
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(board ? board->CurrentFloorID() : 0);
    // The limit of 15 also applies when no floor row is found, as can happen without a board.
    return floor && floor->FloorType == FLOOR_TYPE::FT_ONCE ? 8 : 15;
}

bool CPveRemainsDataManager::IsEnableSikp(const CDungeonTemplet& dungeon) const {
    // The comparison is strict: at a factor of 1.2 and a recommended power of 1000, a team of
    // exactly 1200 may not skip yet.
    return BATTLEPOWER_SKIP_RATE * float(dungeon.RecommendBattlePower) < float(GetTeamBattlePower());
}

void CPveRemainsDataManager::SetSkipArtifacts(const std::vector<int>& artifactIDs) {
    ArtifactList.clear();
    for (const int id : artifactIDs) {
        CDebug::LogFormat("artifactID : {0}", id);
        // The numbers are made up here, counting from 1 in list order: ids {7, 9} get 1 and 2.
        // They serve only to tell the entries apart.
        ArtifactList.push_back({std::ssize(ArtifactList) + 1, id, ARST_INVEN});
    }
}

void CPveRemainsDataManager::OnRemainMapUIAtifactUpdate() {
    Handle<CUIRemainMap> map;
    // `IsOpen` also fills the handle, so `map` is usable only inside this branch.
    if (CUIManager::Instance().IsOpen(map)) map->RefashUI();
}

// Expects `SetBattleActionNode` to have named the node before the battle. The id moves to
// `m_nContinueActionNode`, which makes `IsRemainsBattle` true until it is reset, and the zero left
// behind keeps a second call from handling the same battle again.
void CPveRemainsDataManager::SetBattleClear(Artifacts offered) {
    using enum NODE_TYPE;
    if (m_nBattleActionNode > 0) {
        const auto node = GetNodeTempletData(m_nBattleActionNode);
        if (node && IsAnyOf(node->NodeType, NT_BATTLE, NT_BATTLE_BOSS, NT_BATTLE_NAMED))
            m_nContinueActionNode = std::exchange(m_nBattleActionNode, 0);

        // Must follow the handover above, since it looks up the node under its new place. Only a
        // battle that offers artifacts is left waiting for a choice.
        WSRemainsNodeData* state = GetNodeData(m_nContinueActionNode);
        if (state && !offered.empty()) state->ActionType = NAST_ACTION_2;
    }
    // Runs without a battle node too, so an empty offer clears the previous one. The move comes
    // last because the test above still needs `offered`.
    m_SelectArtifactList = std::move(offered);
}
