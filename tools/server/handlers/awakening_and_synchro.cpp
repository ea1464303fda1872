#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/loader/table_loader.h"
#include "player/messages/gift_messages.h"
#include "player/messages/synchro_messages.h"
#include "server/handler.h"
#include "server/handlers/facility_values.h"
#include "server/handlers/growth_rules.h"
#include "server/states.h"

#include <algorithm>

// The awakening board, which the wire calls gifts, and the synchro room.
//
// The synchro room opens its first slots in table order: as many as the room's upgrades give, which is one slot and
// as many more as its built slot upgrades add, counted as the client counts them. A hero goes into an open, empty slot
// whose cooldown has passed when its basic star and race are among the slot's, it is not fused, not already in a slot,
// and its own level is at most the level cap of a synchro hero. Taking it out starts the slot's cooldown. See
// growth.cpp for what a hero in a slot may not do.

namespace {

struct AwakeningRecord {
    std::vector<WSGiftData> Nodes;
    int Restores = 0;
    REFLECT(AwakeningRecord, Nodes, Restores)
};

struct SynchroRecord {
    std::vector<WSSynchroData> Slots;
    REFLECT(SynchroRecord, Slots)
};

/// A hero above this level would lose levels in the room.
constexpr int SynchroLevelCap = 100;

std::vector<Row<CSynchroTemplet>> OpenSlots(Account& account) {
    std::vector<Row<CSynchroTemplet>> slots;
    const size_t open =
        size_t(std::max(0, FacilityValues::ValueOr(account, FACILITY_ENCHANT_TYPE::FET_SYNCHRO_SLOT))) + 1;
    for (const auto slot : TableLoader::GetTemplets<CSynchroTemplet>()) {
        if (slots.size() < open) slots.push_back(slot);
    }
    return slots;
}

WSSynchroData& SlotEntry(Account& account, int slotID) {
    auto& slots = account.Get<SynchroRecord>().Slots;
    for (WSSynchroData& slot : slots) {
        if (slot.ID == slotID) return slot;
    }
    return slots.emplace_back(WSSynchroData{uint8_t(slotID), 0, {}});
}

int GiftLevel(Account& account, int giftID) {
    for (const WSGiftData& node : account.Get<AwakeningRecord>().Nodes) {
        if (node.GiftID == giftID) return node.Level;
    }
    return 0;
}

/// A normal node opens once a held node leads on to it; a main node is always open.
bool GiftNodeIsOpen(Account& account, const CCharacterAwakeningNodeTemplet& node) {
    if (node.AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_MAIN) return true;
    const auto& tables = GrowthTables::Instance();
    return std::ranges::any_of(account.Get<AwakeningRecord>().Nodes, [&](const WSGiftData& held) {
        const auto row = tables.GetAwakeningTemplet(held.GiftID);
        return row && held.Level >= 1 && std::ranges::count(row->ConnectionNodeIDList, node.ID) > 0;
    });
}

/// The "growth" state with the synchro room built and its second slot opened: Vesper sits in the first slot,
/// and the second rests for five more hours after its last hero left.
const AccountState s_SynchroRoom("growth-synchro", "growth", [](Account& account) {
    auto& facilities = account.Get<BuiltFacilityRecord>().Facilities;
    for (const int id : {700, 701}) {
        if (std::ranges::count(facilities, id) == 0) facilities.push_back(id);
    }
    auto& slots = account.Get<SynchroRecord>().Slots;
    slots.clear();
    if (const WSCharacterData* seated = account.FindCharacterByID(2000005))
        slots.push_back(WSSynchroData{1, seated->CharUID, {}});
    slots.push_back(WSSynchroData{2, 0, ServerClock::Now().AddHours(5).ToString()});
});

}  // namespace

bool Growth::InSynchroSlot(Account& account, int64_t charUID) {
    return std::ranges::count(account.Get<SynchroRecord>().Slots, charUID, &WSSynchroData::CharUID) > 0;
}

void Growth::SeatInSynchro(Account& account, int64_t charUID) {
    auto& slots = account.Get<SynchroRecord>().Slots;
    if (slots.empty())
        slots.push_back(WSSynchroData{1, charUID, {}});
    else
        slots.front().CharUID = charUID;
}

std::vector<WSSynchroData> Growth::TakeOutOfSynchro(Account& account, int64_t charUID) {
    for (WSSynchroData& slot : account.Get<SynchroRecord>().Slots) {
        if (slot.CharUID != charUID) continue;
        const auto row = GrowthTables::Instance().GetSynchoTemplet(slot.ID);
        slot.CharUID = 0;
        slot.coolTime = ServerClock::Now().AddSeconds(row ? row->CoolTime : 0).ToString();
    }
    return account.Get<SynchroRecord>().Slots;
}

bool Growth::OwnsCostume(Account& account, int costumeID) {
    return std::ranges::count(account.Get<WardrobeRecord>().Costumes, costumeID) > 0;
}

HANDLE(CWebREQ_GiftInfo) { answer.GiftList = account.Get<AwakeningRecord>().Nodes; }

HANDLE(CWebREQ_GiftEnchant) {
    const auto& tables = GrowthTables::Instance();
    const auto node = Require(tables.GetAwakeningTemplet(request.GiftID), "there is no such node");
    for (const auto group : TableLoader::GetTemplets<CCharacterAwakeningTemplet>()) {
        if (group->AwakeningGroupID != node->AwakeningGroupID) continue;
        Require(account.Level() >= group->AccountLevel, "the group is still locked");
        // A group opens once its dungeon is cleared too, as the hall's buttons say.
        if (group->ClearDungeonID != 0) {
            const auto* clear =
                FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, group->ClearDungeonID);
            Require(clear && clear->ClearCount > 0, "the group is still locked");
        }
    }
    Require(node->AwakeningType != AWAKENING_TYPE::ADVENTURE_LICENSE, "there is no such node");
    if (node->RequireMainNodeID != 0) {
        Require(GiftLevel(account, node->RequireMainNodeID) >= node->RequireMainNodeLevel,
                "the main node is not high enough");
    }
    Require(GiftNodeIsOpen(account, *node), "the node is still locked");
    Require(request.Level == GiftLevel(account, request.GiftID) + 1, "a node rises one level at a time");
    const auto level = Require(tables.GetAwakeningLevelTemplet(node->AwakeningLevelGroupID, request.Level),
                               "the node is at its highest level");

    const size_t count = std::min(level->RequireItemIDList.size(), level->RequireItemValueList.size());
    for (size_t i = 0; i < count; ++i)
        answer.UseItemList.push_back(account.PayItemByID(level->RequireItemIDList[i], level->RequireItemValueList[i]));
    if (level->RequireGold > 0) answer.AssetList = account.Pay(ASSET_TYPE::AT_GOLD, level->RequireGold);

    auto& nodes = account.Get<AwakeningRecord>().Nodes;
    const auto held = std::ranges::find(nodes, request.GiftID, &WSGiftData::GiftID);
    if (held == nodes.end())
        nodes.push_back({request.GiftID, request.Level});
    else
        held->Level = request.Level;
}

// The n-th reset costs the n-th price of the list, and every later one the last; all that the nodes took comes back.
HANDLE(CWebREQ_GiftRestore) {
    AwakeningRecord& record = account.Get<AwakeningRecord>();
    Require(!record.Nodes.empty(), "there is nothing to reset");
    const auto& prices = GameConfigTables::Instance().GetGameConfigList(GAME_CONFIG::CHARACTER_AWAKENING_RESET_PRICE);
    Require(!prices.empty(), "resets are not sold");
    const int price = prices[std::min(size_t(record.Restores), prices.size() - 1)];
    Require(price > 0, "resets are not sold");
    answer.AssetList = account.Pay(ASSET_TYPE::AT_CRYSTAL, price);

    const auto& tables = GrowthTables::Instance();
    for (const WSGiftData& held : record.Nodes) {
        const auto node = tables.GetAwakeningTemplet(held.GiftID);
        if (!node) continue;
        for (int level = 1; level <= held.Level; ++level) {
            const auto paid = tables.GetAwakeningLevelTemplet(node->AwakeningLevelGroupID, level);
            if (!paid) continue;
            const size_t count = std::min(paid->RequireItemIDList.size(), paid->RequireItemValueList.size());
            for (size_t i = 0; i < count; ++i)
                account.GrantItem(paid->RequireItemIDList[i], paid->RequireItemValueList[i]);
            account.Grant(ASSET_TYPE::AT_GOLD, paid->RequireGold);
        }
    }
    record.Nodes.clear();
    ++record.Restores;
    // The client prices the next reset from the count in its user info.
    account.Info().GiftRestoreCount = record.Restores;
    // The client reads its holdings from the total bundle alone, so the crystals left after the price go in beside
    // what came back.
    WSRewardData total = account.Granted();
    for (const auto& paid : account.Paid().AssetList) {
        if (std::ranges::none_of(total.AssetList, [&](const auto& a) { return a.AssetType == paid.AssetType; }))
            total.AssetList.push_back(paid);
    }
    answer.RewardList = {total};
}

HANDLE(CWebREQ_SynchroInfo) { answer.SynchroList = account.Get<SynchroRecord>().Slots; }

HANDLE(CWebREQ_SynchroEnchant) {
    const auto open = OpenSlots(account);
    const auto slot = std::ranges::find_if(open, [&](auto row) { return row->ID == request.ID; });
    Require(slot != open.end(), "the slot is locked");
    WSCharacterData& character = account.Character(request.CharUID);
    const auto hero = Require(CharacterTables::Instance().GetCharacterTemplet(character.CharID), "no such hero");

    WSSynchroData& entry = SlotEntry(account, request.ID);
    Require(entry.CharUID == 0, "the slot is taken");
    const auto cooling = DateTime::Parse(entry.coolTime);
    Require(!cooling || *cooling <= ServerClock::Now(), "the slot is cooling down");
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is already in a slot");
    Require(character.Fusionlevel == 0, "a fused hero cannot go in");
    Require(std::ranges::count((*slot)->BasicStarList, int(hero->BasicStar)) > 0, "the slot does not take that grade");
    Require(std::ranges::count((*slot)->RaceList, hero->Race) > 0, "the slot does not take that race");
    Require(GrowthTables::Instance().GetCharacterLevel(character.Exp) <= SynchroLevelCap, "the hero is above the cap");

    entry.CharUID = character.CharUID;
    entry.coolTime.clear();
    answer.SynchroList = account.Get<SynchroRecord>().Slots;
}

HANDLE(CWebREQ_SynchroRemove) {
    WSSynchroData* entry = nullptr;
    for (WSSynchroData& slot : account.Get<SynchroRecord>().Slots) {
        if (slot.ID == request.ID) entry = &slot;
    }
    Require(entry && entry->CharUID != 0, "the slot is empty");
    answer.SynchroList = Growth::TakeOutOfSynchro(account, entry->CharUID);
}
