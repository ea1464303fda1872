#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/shop/product_tables.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/infiltrate_shop.h"
#include "server/records.h"
#include "server/refusal.h"
#include "server/states.h"

// The infiltrate board: the floor that the player stands on, the nodes taken there, the board's items and each hero's
// antibody. Nodes are taken in the order the floor's locks allow; the server pays the boxes, applies the recoveries,
// clears a battle only on its own record of a won fight, and moves the board up a level once a floor is cleared.

namespace {

using enum INFILTRATE_NODE_TYPE;
using enum INFILTRATE_ITEM_TYPE;

struct InfiltrateRecord {
    int GroupLevel = 1;
    int FloorID = 0;          ///< 0 until the player first enters.
    int64_t PeriodStart = 0;  ///< The floor's reset period when it was begun, in ticks.
    std::vector<WSIrregularInfiltrateNodeData> Nodes;
    std::vector<WSIrregularInfiltrateEventData> Events;
    std::vector<WSIrregularInfiltrateItemData> Items;
    int RunningNodeID = 0;  ///< The battle node of the fight under way.
    std::vector<int64_t> RunningTeam;
    REFLECT(InfiltrateRecord, GroupLevel, FloorID, PeriodStart, Nodes, Events, Items, RunningNodeID, RunningTeam)
};

const IrregularTables& Tables() { return IrregularTables::Instance(); }

bool IsTaken(const InfiltrateRecord& board, int nodeID) {
    return std::ranges::count(board.Nodes, nodeID, &WSIrregularInfiltrateNodeData::NodeID) > 0;
}

bool AllTaken(const InfiltrateRecord& board, const std::vector<int>& nodeIDs) {
    return std::ranges::all_of(nodeIDs, [&](int id) { return IsTaken(board, id); });
}

std::optional<Period> ResetPeriod(RESET_TYPE type) {
    switch (type) {
        case RESET_TYPE::RET_DAILY: return Period::Day;
        case RESET_TYPE::RET_WEEKLY: return Period::Week;
        case RESET_TYPE::RET_MONTHLY: return Period::Month;
        default: return std::nullopt;
    }
}

int64_t PeriodStartOf(const CIrregularInfiltrateFloorTemplet& floor) {
    const auto period = ResetPeriod(floor.ResetType);
    return period ? ServerClock::StartOf(*period).Ticks() : 0;
}

/// A fresh start on a floor: its nodes, its events, the heroes' antibody and the points of the last floor go.
void BeginFloor(Account& account, InfiltrateRecord& board, const CIrregularInfiltrateFloorTemplet& floor) {
    board.GroupLevel = floor.GroupLevel;
    board.FloorID = floor.ID;
    board.PeriodStart = PeriodStartOf(floor);
    board.Nodes.clear();
    board.Events.clear();
    board.RunningNodeID = 0;
    board.RunningTeam.clear();
    for (WSCharacterData& character : account.Get<RosterRecord>().Characters) character.IrregularAntiBody = 0;
    if (const int64_t points = account.Asset(ASSET_TYPE::AT_IRREGULAR_INFILTRATE).Quantity; points > 0)
        account.Pay(ASSET_TYPE::AT_IRREGULAR_INFILTRATE, points);
}

Row<CIrregularInfiltrateFloorTemplet> CurrentFloor(const InfiltrateRecord& board) {
    return Tables().GetInfiltrateFloorTemplet(board.FloorID);
}

bool IsFloorCleared(const InfiltrateRecord& board) {
    const auto floor = CurrentFloor(board);
    return floor && IsTaken(board, floor->ClearFloorNodeID);
}

bool CanClimb(const InfiltrateRecord& board) { return board.GroupLevel < Tables().GetInfiltrateFloorMaxLevel(); }

void Climb(Account& account, InfiltrateRecord& board) {
    const auto next =
        Require(Tables().GetInfiltrateFloorTempletByGroupLevel(board.GroupLevel + 1), "there is no floor above");
    BeginFloor(account, board, *next);
}

/// Brings the board up to date: the first floor on the first visit, the next one once a floor is cleared, and the
/// same floor afresh when its reset period is over.
InfiltrateRecord& Board(Account& account) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    const auto floor = CurrentFloor(board);
    if (!floor) {
        if (const auto first = Tables().GetInfiltrateFloorTempletByGroupLevel(1)) BeginFloor(account, board, *first);
        return board;
    }
    if (IsFloorCleared(board) && CanClimb(board)) {
        Climb(account, board);
    } else if (PeriodStartOf(*floor) != board.PeriodStart) {
        BeginFloor(account, board, *floor);
    }
    return board;
}

/// A node of the present floor that the player may act on now.
Row<CIrregularInfiltrateNodeTemplet> ReachableNode(const InfiltrateRecord& board, int nodeID) {
    const auto node = Require(Tables().GetInfiltrateNodeTemplet(nodeID), "there is no such node");
    Require(node->FloorID == board.FloorID, "that node is not on the player's floor");
    const auto area = Require(Tables().GetInfiltrateAreaTemplet(node->AreaID), "the node has no area");
    Require(AllTaken(board, area->RequireClearNodeList), "that node's area is still shut");
    Require(AllTaken(board, node->PriorClearNodeList), "that node is still locked");
    return node;
}

void Take(InfiltrateRecord& board, const CIrregularInfiltrateNodeTemplet& node, int sanctumID = 0) {
    board.Nodes.push_back(
        {.NodeID = node.ID, .FloorID = uint8_t(node.FloorID), .AreaID = node.AreaID, .InfiltrateItemID = sanctumID});
}

WSIrregularInfiltrateItemData* HeldItem(InfiltrateRecord& board, int itemID) {
    const auto held = std::ranges::find(board.Items, itemID, &WSIrregularInfiltrateItemData::ItemID);
    return held == board.Items.end() ? nullptr : &*held;
}

/// Takes one of a held item of that kind.
WSIrregularInfiltrateItemData UseItem(InfiltrateRecord& board, int itemID, INFILTRATE_ITEM_TYPE type) {
    const auto record = Require(Tables().GetInfiltrateItemTemplet(itemID), "there is no such item");
    Require(record->ItemType == type, "that item is of another kind");
    WSIrregularInfiltrateItemData* held = HeldItem(board, itemID);
    Require(held && held->Quantity > 0, "that item is not held");
    --held->Quantity;
    const WSIrregularInfiltrateItemData left = *held;
    if (held->Quantity == 0) std::erase_if(board.Items, [&](const auto& item) { return item.ItemID == itemID; });
    return left;
}

/// A battle of the board spends what fights beside the team, as the game spends it: one of each held element's
/// immunity and random buff, which the server takes itself, and one satellite when the battle called any, which it
/// could not do more often than satellites are held.
void SpendBattleItems(InfiltrateRecord& board, const std::vector<WSDungeonUseItemData>& reported) {
    for (WSIrregularInfiltrateItemData& held : board.Items) {
        const auto kind = INFILTRATE_ITEM_TYPE(held.ItemType);
        if ((kind == IIT_IMMUNE_ELEMENT || kind == IIT_RANDOM_BUFF) && held.Quantity > 0) --held.Quantity;
    }
    for (const WSDungeonUseItemData& used : reported) {
        const auto record = Tables().GetInfiltrateItemTemplet(used.ItemID);
        if (!record || record->ItemType != IIT_SATELLITE || used.Quantity == 0) continue;
        WSIrregularInfiltrateItemData* held = HeldItem(board, used.ItemID);
        Require(held && used.Quantity > 0 && used.Quantity <= held->Quantity, "so many satellites are not held");
        --held->Quantity;
    }
    std::erase_if(board.Items, [](const WSIrregularInfiltrateItemData& item) { return item.Quantity <= 0; });
}

int MaxAntiBody() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_ANTIBODY_VALUE); }

/// The heroes named for a recovery: owned, each once, and with antibody used.
std::vector<WSCharacterData*> RecoveringHeroes(Account& account, const std::vector<std::string>& uids) {
    Require(!uids.empty() && uids.size() <= 5, "between one and five heroes recover at a time");
    std::vector<WSCharacterData*> heroes;
    for (const std::string& text : uids) {
        WSCharacterData* hero = Require(account.FindCharacter(ReadUID(text)), "that hero is not owned");
        Require(std::ranges::find(heroes, hero) == heroes.end(), "a hero is named twice");
        Require(hero->IrregularAntiBody > 0, "that hero has used no antibody");
        heroes.push_back(hero);
    }
    return heroes;
}

void Recover(const std::vector<WSCharacterData*>& heroes, int amount) {
    for (WSCharacterData* hero : heroes)
        hero->IrregularAntiBody = uint8_t(std::max(0, hero->IrregularAntiBody - amount));
}

void FillBoard(InfiltrateRecord& board, WSIrregularInfiltrateData& info) {
    info = {.GroupLevel = board.GroupLevel, .FloorID = uint8_t(board.FloorID), .NodeID = 0};
}

/// A box's or an event's reward, with the board's items among it.
void GrantAndAnswer(Account& account, int rewardID, CWebRES_IrregularInfiltrateGetNode& answer) {
    if (rewardID == 0) return;
    account.GrantReward(rewardID);
    answer.RewardList = account.RewardList();
}

/// The items of the board granted by rewards: a stack stops at its limit, and a single item is held once.
void GrantBoardItem(Account& account, int itemID, int amount, WSRewardData& total) {
    const auto record = Tables().GetInfiltrateItemTemplet(itemID);
    if (!record || amount <= 0) return;
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    WSIrregularInfiltrateItemData* held = HeldItem(board, itemID);
    if (!held) {
        board.Items.push_back({.ItemType = uint8_t(record->ItemType), .GroupID = 0, .ItemID = itemID, .Quantity = 0});
        held = &board.Items.back();
    }
    const int most = std::max(1, record->MaxPossession);
    const int gained = std::clamp(most - held->Quantity, 0, amount);
    held->Quantity += gained;
    if (gained > 0) total.IrregularItemList.push_back({.ItemID = itemID, .Quantity = gained});
}

const RewardKind s_BoardItems(REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM, GrantBoardItem);

}  // namespace

namespace InfiltrateShop {

void CheckPurchase(Account& account, const CProductTemplet& product, int count) {
    InfiltrateRecord& board = Board(account);
    const auto record = Require(Tables().GetInfiltrateItemTemplet(product.ProductGoodsID), "there is no such item");
    const WSIrregularInfiltrateItemData* held = HeldItem(board, record->ID);
    const int holding = held ? held->Quantity : 0;
    Require(holding + int64_t(product.ProductGoodsValue) * count <= std::max(1, record->MaxPossession),
            "that is more than may be held");
    if (record->ItemType == IIT_IMMUNE_ELEMENT || record->ItemType == IIT_RANDOM_BUFF) {
        // One of each of these kinds is held at a time: the new one takes the old one's place.
        std::erase_if(board.Items, [&](const WSIrregularInfiltrateItemData& item) {
            return item.ItemType == uint8_t(record->ItemType);
        });
    }
    if (record->ItemType == IIT_ANTIBODY) {
        const auto& heroes = account.Get<RosterRecord>().Characters;
        Require(std::ranges::any_of(heroes, [](const WSCharacterData& hero) { return hero.IrregularAntiBody > 0; }),
                "no hero has used antibody");
    }
}

}  // namespace InfiltrateShop

AFTER(CWebREQ_IrregularInfo) {
    InfiltrateRecord& board = Board(account);
    FillBoard(board, answer.InfiltrateInfo.emplace());
    answer.InfiltrateNodeList = board.Nodes;
    answer.InfiltrateEventList = board.Events;
    answer.InfiltrateItemList = board.Items;
}

HANDLE(CWebREQ_IrregularInfiltrateGetNode) {
    InfiltrateRecord& board = Board(account);
    const auto node = ReachableNode(board, request.NodeID);
    switch (node->NodeType) {
        case INT_BOX:
            Require(!IsTaken(board, node->ID), "that box is open already");
            Take(board, *node);
            GrantAndAnswer(account, node->NodeRewardID, answer);
            break;
        case INT_RECOVERY: {
            Require(!IsTaken(board, node->ID), "that spring is used up");
            Recover(RecoveringHeroes(account, request.CharUIDList), node->RecoveryRate);
            Take(board, *node);
            break;
        }
        case INT_SANCTUM:
            Require(!IsTaken(board, node->ID), "a sanctum stands there already");
            UseItem(board, request.InfiltrateItemID, IIT_SANCTUM);
            Take(board, *node, request.InfiltrateItemID);
            break;
        case INT_TALK: {
            Require(!IsTaken(board, node->ID), "that talk is over");
            const auto placed = std::ranges::find(board.Events, node->ID, &WSIrregularInfiltrateEventData::NodeID);
            Require(placed != board.Events.end(), "no event waits there");
            const auto event = Require(Tables().GetInfiltRateEventTemplet(placed->EventGroupID, node->FloorID),
                                       "the node's event is missing");
            Require(request.EventID == 0 || request.EventID == event->ID, "that is another node's event");
            Take(board, *node);
            GrantAndAnswer(account, event->EventRewadID, answer);
            break;
        }
        default: Refuse("that node is taken by a battle, or by nothing");
    }
    // The reward list comes with every visit, empty where the node pays nothing: the game reads the rest of the
    // answer, such as the sanctum spent, only with it.
    if (!answer.RewardList) answer.RewardList.emplace();
    answer.NodeData = board.Nodes.back();
}

HANDLE(CWebREQ_IrregularInfiltrateSetNodeEvent) {
    InfiltrateRecord& board = Board(account);
    for (const auto& node : Tables().GetInfiltrateNodeTempletList(board.FloorID)) {
        if (node->NodeType != INT_TALK || node->TalkEventID == 0 || IsTaken(board, node->ID)) continue;
        if (std::ranges::count(board.Events, node->ID, &WSIrregularInfiltrateEventData::NodeID) > 0) continue;
        board.Events.push_back({.NodeID = node->ID, .EventGroupID = node->TalkEventID});
    }
    answer.InfiltrateEventList = board.Events;
}

HANDLE(CWebREQ_IrregularInfiltrateRecovery) {
    InfiltrateRecord& board = Board(account);
    const auto heroes = RecoveringHeroes(account, request.CharUIDList);
    answer.InfiltrateItemData = UseItem(board, request.InfiltrateItemID, IIT_ANTIBODY);
    Recover(heroes, GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ANTIBODY_RECOVERY_VALUE));
}

HANDLE(CWebREQ_IrregularInfiltrateReset) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    if (!CurrentFloor(board)) {
        // A board never begun starts on its first floor.
        BeginFloor(account, board, *Require(Tables().GetInfiltrateFloorTempletByGroupLevel(1), "there is no floor"));
    } else {
        Require(IsFloorCleared(board), "the floor is not cleared");
        Require(CanClimb(board), "there is no floor above");
        Climb(account, board);
    }
    FillBoard(board, answer.InfiltRateInfo.emplace());
    answer.InfiltRateEventNodeList = board.Events;
}

// A battle node is fought only when it is open, of that dungeon, not yet won, and by heroes with antibody to spend.
AFTER(CWebREQ_DungeonStart) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    InfiltrateRecord& board = Board(account);
    board.RunningNodeID = 0;
    board.RunningTeam.clear();
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) return;

    const auto node = ReachableNode(board, request.InfiltrateNodeID);
    Require(node->NodeType == INT_BATTLE && node->NodeDungeonID == dungeon->ID, "that node holds another battle");
    Require(!IsTaken(board, node->ID), "that battle is won already");
    for (const std::string& text : request.Deck.CharList) {
        const auto uid = ParseInt64(text);
        if (!uid || *uid == 0) continue;
        const WSCharacterData* hero = account.FindCharacter(*uid);
        if (!hero) continue;  // a supporter spends nothing
        Require(hero->IrregularAntiBody + node->NodeAntiBody <= MaxAntiBody(), "a hero has too little antibody left");
        board.RunningTeam.push_back(*uid);
    }
    board.RunningNodeID = node->ID;
}

AFTER(CWebREQ_DungeonComplete) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    const int nodeID = std::exchange(board.RunningNodeID, 0);
    const std::vector<int64_t> team = std::exchange(board.RunningTeam, {});
    const auto node = Tables().GetInfiltrateNodeTemplet(nodeID);
    if (!node || node->NodeDungeonID != request.DungeonID) return;
    SpendBattleItems(board, request.UseItemList);
    if (request.IsClear != 1 || IsTaken(board, nodeID)) return;

    Take(board, *node);
    for (const int64_t uid : team) {
        if (WSCharacterData* hero = account.FindCharacter(uid))
            hero->IrregularAntiBody = uint8_t(std::min(MaxAntiBody(), hero->IrregularAntiBody + node->NodeAntiBody));
    }
}

AFTER(CWebREQ_ShopBuy) {
    const auto product = ProductTables::Instance().GetProductTemplet(request.ProductID);
    if (!product || product->ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM) return;
    const WSIrregularInfiltrateItemData* held = HeldItem(account.Get<InfiltrateRecord>(), product->ProductGoodsID);
    if (!held) return;
    // A satellite's answer carries the new total; the other kinds carry what was bought.
    WSIrregularInfiltrateItemData bought = *held;
    if (held->ItemType != uint8_t(IIT_SATELLITE)) bought.Quantity = product->ProductGoodsValue * request.BuyCount;
    answer.GetIrregularItemData = bought;
}

namespace {

/// A board in the middle of the second floor, for pictures and tests: the points and items to shop with, and heroes
/// who have fought.
const AccountState s_Middle("infiltrate-middle", "road", [](Account& account) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    if (const auto floor = Tables().GetInfiltrateFloorTempletByGroupLevel(2)) BeginFloor(account, board, *floor);
    account.Grant(ASSET_TYPE::AT_IRREGULAR_INFILTRATE, 1500);
    board.Items = {{.ItemType = uint8_t(IIT_SATELLITE), .GroupID = 0, .ItemID = 101, .Quantity = 2},
                   {.ItemType = uint8_t(IIT_SANCTUM), .GroupID = 0, .ItemID = 501, .Quantity = 1},
                   {.ItemType = uint8_t(IIT_IMMUNE_ELEMENT), .GroupID = 0, .ItemID = 202, .Quantity = 1}};
    int used = 20;
    for (WSCharacterData& hero : account.Get<RosterRecord>().Characters) {
        hero.IrregularAntiBody = uint8_t(used);
        used = used >= 80 ? 0 : used + 30;
    }
});

/// The first floor with its yard's battles and box behind the player: the barracks wait to be opened, the spring is
/// free and the heroes have fought.
const AccountState s_Yard("infiltrate-yard", "road", [](Account& account) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    if (const auto floor = Tables().GetInfiltrateFloorTempletByGroupLevel(1)) BeginFloor(account, board, *floor);
    for (const int id : {1002, 1003, 1004})
        if (const auto node = Tables().GetInfiltrateNodeTemplet(id)) Take(board, *node);
    board.Items = {{.ItemType = uint8_t(IIT_SANCTUM), .GroupID = 0, .ItemID = 501, .Quantity = 1},
                   {.ItemType = uint8_t(IIT_SANCTUM), .GroupID = 0, .ItemID = 502, .Quantity = 1}};
    account.Grant(ASSET_TYPE::AT_IRREGULAR_INFILTRATE, 800);
    for (WSCharacterData& hero : account.Get<RosterRecord>().Characters) hero.IrregularAntiBody = 20;
});

/// The board's last floor cleared to its end: the hub shows the board done and holds it until the season's reset.
const AccountState s_Done("infiltrate-done", "road", [](Account& account) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    const auto floor = Tables().GetInfiltrateFloorTempletByGroupLevel(Tables().GetInfiltrateFloorMaxLevel());
    if (!floor) return;
    BeginFloor(account, board, *floor);
    for (const auto node : Tables().GetInfiltrateNodeTempletList(floor->ID)) Take(board, *node);
});

/// A hunt under way whose hunter has just climbed to the board's second floor, which opens the chase on the hub, and
/// has not yet seen the chase's guide (the tutorial step that the hub starts).
const AccountState s_ChaseTutorial("chase-tutorial", "chase-hunting", [](Account& account) {
    InfiltrateRecord& board = account.Get<InfiltrateRecord>();
    if (const auto floor = Tables().GetInfiltrateFloorTempletByGroupLevel(2)) BeginFloor(account, board, *floor);
    std::erase(account.Get<ProfileRecord>().Tutorials, 3);
});

}  // namespace
