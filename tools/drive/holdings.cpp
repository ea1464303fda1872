/*
 * Tells, as text, where the items, assets, slot levels and equipment presets in the game's memory
 * differ from a server's record of them. Both sides of an item or a preset are written by the same
 * formatter, so that comparing two strings compares all the fields in them, and a mismatch can be
 * printed as it stands. Items and presets are matched through a map of the game's side: a match is
 * erased, so what is left in the map is in the game alone. The differences gather in one capped
 * list, which is joined for the caller.
 */
#include "drive/holdings.h"

#include "base/strings.h"
#include "foundation/conversions.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "server/faults.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

namespace {

/// The differences told at most; the first few show what went wrong.
constexpr size_t MostTold = 8;

/// An item's state, as one line that both sides can be written in.
std::string Describe(const WSItemData& item, const std::vector<WSSubOption>& places) {
    std::string line = fmt::format(
        "record {}, {} held, worn by {}, {}, exp {}, limit {}, smelted {}, singularity {}.{} option {}", item.ItemID,
        item.Quantity, item.CharUID, item.IsLock ? "locked" : "unlocked", item.Exp, item.BreakLimitLevel,
        item.SmeltingCount, item.SingularityStep, item.SingularityLevel, item.SingularityOptionID);
    // Without places the part is left out, so an item with no list and one with an empty list read
    // the same.
    if (!places.empty()) {
        std::vector<std::string> options;
        for (const WSSubOption& place : places) options.push_back(fmt::format("{}@{}", place.OptionID, place.Level));
        line += ", sub options " + Join(options, " ");
    }
    return line;
}

std::string ServerLine(const WSItemData& item) {
    std::vector<WSSubOption> places = item.SubOptionList.value_or(std::vector<WSSubOption>());
    // An empty place has no level worth telling.
    for (WSSubOption& place : places)
        if (place.OptionID == 0) place.Level = 0;
    return Describe(item, places);
}

std::string ClientLine(const CItem& item) {
    // The game's item is turned into the server's own record type, so that one `Describe` serves
    // both sides.
    WSItemData data = item.GetWSItemData();
    data.SingularityOptionID = item.m_SingularityOption ? item.m_SingularityOption->ID() : 0;
    // Places by their order, gems and empty sockets among them, with the level of each option the game knows.
    std::vector<WSSubOption> places;
    // `known` is a cursor into the options the game knows and moves on a match alone, so both
    // lists must run in the same order. With places 11, 0, 500, 12 and known options 11 and 12,
    // the first place takes the level of 11, the next two leave the cursor on 12, and the last
    // place takes its level.
    size_t known = 0;
    for (const int id : item.m_SubOptionListForGemIndex) {
        WSSubOption place{.OptionID = id};
        if (id != 0 && known < item.m_SubOptionList.size() && item.m_SubOptionList[known]->ID() == id)
            place.Level = uint8_t(item.m_SubOptionList[known++]->m_nLevel);
        places.push_back(place);
    }
    return Describe(data, places);
}

// The key of a preset: its number counts within its type, so both are needed. The defaulted
// comparison gives the order that `std::map` asks of a key.
struct PresetLine {
    PRESET_TYPE Type{};
    int Num = 0;
    auto operator<=>(const PresetLine&) const = default;
};

std::string Describe(std::string_view name, const std::vector<int64_t>& items, bool favourite, int sort) {
    std::vector<std::string> uids;
    for (const int64_t uid : items) uids.push_back(std::to_string(uid));
    return fmt::format("\"{}\", items {}, {}, order {}", name, Join(uids, " "), favourite ? "a favourite" : "plain",
                       sort);
}

}  // namespace

std::string HoldingsDifference(const TestHoldings& server) {
    std::vector<std::string> told;
    // Past the cap a line is dropped without a word, so the result may tell fewer differences than
    // there are.
    const auto tell = [&](std::string line) {
        if (told.size() < MostTold) told.push_back(std::move(line));
    };

    std::map<int64_t, const CItem*> client;
    const auto held = CPlayer::ItemInventory().Datas();
    // Records with a count of zero or less are taken as not held, and so are not told as in the
    // game alone.
    for (const auto& item : held)
        if (item && item->Quantity > 0) client[item->UID] = item.Get();
    for (const WSItemData& item : server.Items) {
        const auto found = client.find(item.ItemUID);
        if (found == client.end()) {
            tell(fmt::format("item {} ({}) is on the server alone", item.ItemUID, ServerLine(item)));
            continue;
        }
        const std::string ours = ClientLine(*found->second);
        const std::string theirs = ServerLine(item);
        if (ours != theirs)
            tell(fmt::format("item {}: the server has {}; the game shows {}", item.ItemUID, theirs, ours));
        // What has been compared leaves the map, whether it agreed or not; otherwise the loop
        // below would tell it again.
        client.erase(found);
    }
    for (const auto& [uid, item] : client)
        tell(fmt::format("item {} ({}) is in the game alone", uid, ClientLine(*item)));

    // Assets, and the slot levels after them, are walked from the server's side, so what is
    // compared is what the server lists.
    for (const WSAssetData& asset : server.Assets) {
        const int64_t shown = CPlayer::GetAssetQuantity(asset.AssetType);
        if (shown != asset.Quantity)
            tell(fmt::format("{}: the server has {}; the game shows {}", EnumName(asset.AssetType), asset.Quantity,
                             shown));
    }
    for (const WSSlotData& slots : server.Slots) {
        const int shown = CPlayer::ItemInventory().GetSlotLevel(slots.SlotType);
        if (shown != slots.SlotLevel)
            tell(fmt::format("slots {}: the server has level {}; the game shows {}", EnumName(slots.SlotType),
                             slots.SlotLevel, shown));
    }

    std::map<PresetLine, std::string> presets;
    // A server preset of a type that is not in this list would be told as on the server alone.
    // Presets numbered 0 are left out.
    for (const PRESET_TYPE type : {PRESET_TYPE::PT_NONE, PRESET_TYPE::PT_MASTER_LEAGUE})
        for (const auto& preset : CPlayer::ItemInventory().GetPresetList(type))
            if (preset->m_nID != 0)
                presets[{type, preset->m_nID}] = Describe(
                    preset->m_strName, std::vector<int64_t>(preset->m_EquipUIDs.begin(), preset->m_EquipUIDs.end()),
                    preset->m_bBookMark, preset->m_nSort);
    for (const WSItemPresetData& preset : server.Presets) {
        // A preset that its type's order does not mention compares with place 0.
        int sort = 0;
        for (const WSItemPresetOrderData& order : server.PresetOrders)
            if (order.PresetType == preset.PresetType)
                for (const WSItemPresetSortData& place : order.SortOrder)
                    if (place.Num == preset.Num) sort = place.SortOrder;
        std::vector<int64_t> items = preset.ItemUIDList;
        // The game's line is made from the whole of `m_EquipUIDs`, so the server's list is brought
        // to the size of `EquipUIDs`: a shorter one is filled up with zeros, without which its
        // line would differ in length alone.
        items.resize(std::tuple_size_v<EquipUIDs>);
        // The server's names are decoded from Base64 before they are compared, except the name
        // "1", which is taken as it stands.
        const std::string theirs = Describe(preset.Name == "1" ? preset.Name : CExtension::DecodeBase64(preset.Name),
                                            items, preset.Favorites == 1, sort);
        const PresetLine key{preset.PresetType, preset.Num};
        const auto found = presets.find(key);
        if (found == presets.end()) {
            tell(fmt::format("preset {} {} ({}) is on the server alone", EnumName(key.Type), key.Num, theirs));
            continue;
        }
        if (found->second != theirs)
            tell(fmt::format("preset {} {}: the server has {}; the game shows {}", EnumName(key.Type), key.Num, theirs,
                             found->second));
        presets.erase(found);
    }
    for (const auto& [key, ours] : presets)
        tell(fmt::format("preset {} {} ({}) is in the game alone", EnumName(key.Type), key.Num, ours));

    return Join(told, "; ");
}
