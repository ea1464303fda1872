/*
 * Holds the account's assets, tickets and slot counts, and answers whether the player can pay.
 * Setters replace the held record with the new one and return the difference, which callers can
 * use to see what was gained or spent. Tickets live in an array indexed by type, and access to it
 * goes through one bounds-checked lookup. The payment checks read the same stores, so they reflect
 * the latest record set.
 */
#include "base/numeric.h"
#include "foundation/option.h"
#include "player/characters/deck.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "player/ticket_manager.h"

namespace {

/// Null for a number that is no ticket type.
std::optional<WSTicketData>* TicketSlot(int type) {
    // There are two kinds of nothing: a null pointer for a number out of range, and an empty
    // optional for a valid type with no ticket yet. Callers have to test both before reading.
    return type >= 0 && type < std::ssize(CPlayer::Tickets) ? &CPlayer::Tickets[type] : nullptr;
}

TICKET_TYPE TicketOfMode(DUNGEON_MODE mode) {
    switch (mode) {
        case DUNGEON_MODE::DM_GOLD: return TICKET_TYPE::TICKET_GOLD;
        case DUNGEON_MODE::DM_EXP: return TICKET_TYPE::TICKET_EXP;
        case DUNGEON_MODE::DM_DAYOFWEEK: return TICKET_TYPE::TICKET_DAYOFWEEK;
        case DUNGEON_MODE::DM_FARMING: return TICKET_TYPE::TICKET_FARMING;
        case DUNGEON_MODE::DM_GUILD_DUNGEON: return TICKET_TYPE::TICKET_GUILD_DUNGEON;
        // Every mode not listed above is paid for with stamina.
        default: return TICKET_TYPE::TICKET_STAMINA;
    }
}

}  // namespace

// Starting balances, which stand until SetAsset replaces them. A type not listed has no entry, and
// IsEnoughAsset treats that differently from a balance of 0.
OrderedMap<ASSET_TYPE, WSAssetData> CPlayer::Assets = [] {
    using enum ASSET_TYPE;
    OrderedMap<ASSET_TYPE, WSAssetData> assets;
    for (const WSAssetData& asset : {WSAssetData{AT_GOLD, 1000},
                                     {AT_CRYSTAL, 200},
                                     {AT_CRYSTAL_FREE, 2000},
                                     {AT_FRIENDSHIP, 30},
                                     {AT_GUILD_COIN, 40},
                                     {AT_PVP, 50},
                                     {AT_FACILITY, 100}}) {
        assets[asset.AssetType] = asset;
    }
    return assets;
}();

WSAssetData CPlayer::SetAsset(const WSAssetData& asset) {
    // Must be worked out before the old record is overwritten. Going from 1000 to 1500 gold
    // returns 500, and from 1000 to 700 returns -300.
    const WSAssetData change{asset.AssetType, WrappingSub(asset.Quantity, GetAssetQuantity(asset.AssetType))};
    Assets[asset.AssetType] = asset;
    return change;
}

WSAssetData CPlayer::SetAsset(ASSET_TYPE type, int64_t quantity) { return SetAsset(WSAssetData{type, quantity}); }

std::vector<WSAssetData> CPlayer::SetAssetList(const std::vector<WSAssetData>& assets) {
    std::vector<WSAssetData> changes;
    // Applied in order, so a type that appears twice is measured against its first update: 1000
    // gold set to 1200 and then 1100 gives 200 and -100.
    for (const WSAssetData& asset : assets) changes.push_back(SetAsset(asset));
    return changes;
}

int64_t CPlayer::GetAssetQuantity(ASSET_TYPE type) { return Assets.ValueOr(type).Quantity; }

int64_t CPlayer::GetCrystalAssetQuantity() {
    // Both kinds of crystal count as one balance; the starting values give 200 + 2000 = 2200.
    return WrappingAdd(GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL), GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE));
}

int CPlayer::GetTicketQuantity(TICKET_TYPE type) {
    const auto* slot = TicketSlot(int(type));
    return slot && *slot ? (*slot)->Quantity : 0;
}

std::optional<WSTicketData> CPlayer::SetTicket(const WSTicketData& ticket) {
    auto* slot = TicketSlot(ticket.TicketType);
    // A record without a reset time is refused and the held ticket stays as it was. The empty
    // result tells this apart from a change of 0.
    if (!slot || ticket.ResetTime.empty()) return std::nullopt;

    // The first ticket of a type reports 0 and not its full quantity, because there is nothing to
    // compare it with.
    const WSTicketData change{ticket.TicketType, *slot ? WrappingSub(ticket.Quantity, (*slot)->Quantity) : 0, {}};
    *slot = ticket;
    COption::CheckUseTicket(ticket);
    return change;
}

std::vector<std::optional<WSTicketData>> CPlayer::SetTicketList(const std::vector<WSTicketData>& tickets) {
    std::vector<std::optional<WSTicketData>> changes;
    for (const WSTicketData& ticket : tickets) {
        const auto* slot = TicketSlot(ticket.TicketType);
        // An unknown type adds no entry, while a refused record adds an empty one. The result can
        // therefore be shorter than the input and must not be matched to it by index.
        if (!slot) continue;
        changes.push_back(SetTicket(ticket));
        // A record that changed nothing still has the ticket manager look at the held ticket again.
        if (*slot) CTicketManager::Instance()->SetSyncTicketData(**slot, true);
    }
    return changes;
}

int CPlayer::UseTicketCount(const WSTicketData& ticket) {
    // Gives what was spent as a negative number, or 0 for a gain: 5 held and 3 in the record gives
    // -2, while 8 gives 0. Call it before SetTicket stores the record, or the difference is gone.
    return std::min(0, WrappingSub(ticket.Quantity, GetTicketQuantity(TICKET_TYPE(ticket.TicketType))));
}

void CPlayer::SetSlotList(const std::vector<WSSlotData>& slots) {
    using enum SLOT_TYPE;
    SlotCountDic.clear();
    // Just these three types are filled. One missing from the list gets a count of 0, so
    // GetSlotData finds an object for each of them afterwards, and other types in the list are
    // ignored.
    for (const SLOT_TYPE type : {ST_INVENTORY_EQUIP, ST_INVENTORY_EQUIP_SPECIAL, ST_DECK}) {
        const auto found = std::ranges::find(slots, type, &WSSlotData::SlotType);
        SetSlotData(found == slots.end() ? WSSlotData{type, 0} : *found);
    }
}

void CPlayer::SetSlotData(const WSSlotData& slot) {
    Shared<CSlotData>& held = SlotCountDic[slot.SlotType];
    // An existing object is updated in place, so anyone sharing it sees the new values.
    if (!held) held = MakeShared<CSlotData>(slot.SlotType);
    held->Initialize(slot);
    // Runs after Initialize, so the new deck count is in place before the deck list is built.
    if (slot.SlotType == SLOT_TYPE::ST_DECK) Deck().CreateDeckList();
}

Shared<CSlotData> CPlayer::GetSlotData(SLOT_TYPE type) { return SlotCountDic.ValueOr(type); }

bool CPlayer::IsEnoughAsset(ASSET_TYPE type, int64_t count) {
    // A type with no entry fails even for a count of 0.
    return Assets.contains(type) && GetAssetQuantity(type) >= count;
}

bool CPlayer::IsEnoughGold(int64_t count) { return IsEnoughAsset(ASSET_TYPE::AT_GOLD, count); }

bool CPlayer::IsEnoughCrystal(int count) { return GetCrystalAssetQuantity() >= count; }

bool CPlayer::IsEnoughTicket(TICKET_TYPE type, int count) {
    const auto* slot = TicketSlot(int(type));
    // An empty slot fails even for a count of 0, whereas CheckTicket reads it as quantity 0 and
    // would pass.
    return slot && *slot && (*slot)->Quantity >= count;
}

bool CPlayer::CheckTicket(DUNGEON_MODE mode, int count) { return GetTicketQuantity(TicketOfMode(mode)) >= count; }

bool CPlayer::CheckPvpTicket(int count) { return GetTicketQuantity(TICKET_TYPE::TICKET_PVP) >= count; }

bool CPlayer::CheckGuildDungeonTicket(int count) { return CheckTicket(DUNGEON_MODE::DM_GUILD_DUNGEON, count); }

bool CPlayer::CheckGuildRaidTicket(int count) { return GetTicketQuantity(TICKET_TYPE::TICKET_GUILD_RAID) >= count; }
