// Wearing equipment, the saved presets, gems and the special enchant of special equipment.
//
// A worn item is one whose `CharUID` names its wearer. The arena's defence team keeps copies of its items, so changing
// what a character wears leaves that team as it was saved.

#include "base/unicode.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "foundation/conversions.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item.h"
#include "player/messages/craft_messages.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/items.h"
#include "server/published_text.h"
#include "server/states.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int SlotCount = 8;
constexpr int MaxBookmarks = 5;

ITEM_SUB_TYPE SubTypeOfSlot(int slot) { return ITEM_SUB_TYPE(slot + int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)); }

bool IsEquipment(const CItemTemplet& templet) {
    return templet.ItemType == ITEM_TYPE::IT_EQUIP && templet.ItemSubType >= ITEM_SUB_TYPE::ITS_EQUIP_WEAPON &&
           templet.ItemSubType <= ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
}

/// The character's own limits on what it wears: the one character an item is made for, its class, level and trust.
/// Gives why the item may not be worn, or null when it may.
const char* WhyUnwearable(const WSCharacterData& character, const CItemTemplet& item) {
    if (!IsEquipment(item)) return "the item is not equipment";
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(character.CharID);
    if (!hero) return "no such character";
    const bool forThisOne = item.CharacterLimit == 0 || item.CharacterLimit == character.CharID ||
                            (character.FusionCharID != 0 && item.CharacterLimit == character.FusionCharID);
    if (!forThisOne) return "the item is made for another character";
    if (item.ClassLimit != CHARACTER_CLASS_TYPE::CCT_NONE && item.ClassLimit != hero->Class)
        return "the item is for another class";
    if (item.LevelLimit > GrowthTables::Instance().GetCharacterLevel(character.Exp))
        return "the character's level is too low";
    if (item.TrustLevelLimit != 0 &&
        item.TrustLevelLimit > GrowthTables::Instance().GetCharacterTrustLevel(character.TrustExp))
        return "the character's trust is too low";
    return nullptr;
}

void RequireWearable(const WSCharacterData& character, const CItemTemplet& item) {
    if (const char* why = WhyUnwearable(character, item)) Refuse(why);
}

/// What the character wears in that slot, or null.
WSItemData* WornIn(Account& account, int64_t characterUID, ITEM_SUB_TYPE subType) {
    for (WSItemData& item : account.Get<InventoryRecord>().Items) {
        if (item.CharUID != characterUID || item.CharUID == 0) continue;
        const auto templet = ItemTables::Instance().GetItemTemplet(item.ItemID);
        if (templet && templet->ItemSubType == subType) return &item;
    }
    return nullptr;
}

/// Puts the item on, and gives whom it was taken from (0 for nobody).
int64_t PutOn(Account& account, WSCharacterData& character, WSItemData& item) {
    RequireWearable(character, *TempletOf(item));
    const int64_t formerWearer = item.CharUID == character.CharUID ? 0 : item.CharUID;
    if (formerWearer != 0) Require(account.FindCharacter(formerWearer), "the item is worn by nobody of this account");
    item.CharUID = character.CharUID;
    return formerWearer;
}

int64_t ReadOptionalUID(const std::string& text) { return text.empty() ? 0 : ReadUID(text); }

// --- Presets

std::string PresetName(const std::string& encoded) {
    if (encoded.empty()) return {};
    const std::string name = CExtension::DecodeBase64(encoded);
    Require(!name.empty(), "the preset's name is not Base64");
    return name;
}

/// The kinds of preset that the game has: the player's own, and one per character of the master league.
PRESET_TYPE RequirePresetType(int type) {
    const auto known = PRESET_TYPE(type);
    Require(known == PRESET_TYPE::PT_NONE || known == PRESET_TYPE::PT_MASTER_LEAGUE, "there is no such preset type");
    return known;
}

/// A master preset is named after the record id of the character whose it is: only digits, of a character owned.
void RequireMasterName(Account& account, const std::string& name) {
    int characterID = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), characterID);
    Require(!name.empty() && error == std::errc() && end == name.data() + name.size(),
            "a master preset's name is a character's id");
    Require(account.FindCharacterByID(characterID), "a master preset names a character that is not owned");
}

int MostPresets() { return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PRESET_MAX_COUNT); }

void RequirePresetItems(Account& account, const std::vector<int64_t>& uids) {
    Require(uids.size() == SlotCount, "a preset has eight slots");
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (uids[slot] == 0) continue;
        const auto templet = TempletOf(account.Item(uids[slot]));
        Require(IsEquipment(*templet) && templet->ItemSubType == SubTypeOfSlot(slot),
                "a preset's item does not fit its slot");
    }
}

void DropFromOrders(EquipPresetRecord& record, PRESET_TYPE type, uint8_t num) {
    for (WSItemPresetOrderData& order : record.Orders) {
        if (order.PresetType == type)
            std::erase_if(order.SortOrder, [&](const auto& entry) { return entry.Num == num; });
    }
}

// --- Gems

Row<CItemTemplet> GemTemplet(const WSItemData& gem) {
    const auto templet = TempletOf(gem);
    Require(templet->ItemType == ITEM_TYPE::IT_GEM, "the item is not a gem");
    return templet;
}

/// The enchant level that the experience of an item reaches, as the client reads it.
int EnchantLevelOf(const CItemTemplet& templet, int exp) {
    int level = 0;
    for (const auto row : ItemGrowthTables::Instance().GetEnchantTempletList(templet.ItemSubType)) {
        if (row->EnchantLevel == 0 || row->EnchantLevel > CItem::MAX_ITEM_ENCHANT_LEVEL) continue;
        if (exp < row->RequireExp(templet.ItemGrade, templet.BasicStar, templet.ItemEnchantCostRate)) break;
        level = row->EnchantLevel;
    }
    return level;
}

bool IsSpecialEnchantable(const CItemTemplet& templet) {
    return (templet.ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE ||
            templet.ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS) &&
           templet.ItemGrade == ITEM_GRADE::IG_UNIQUE && templet.BasicStar == 6;
}

/// Only a piece with an option that wakes at +10 climbs the special enchant; the others only hold gems.
bool HasSpecialTopOption(const CItemTemplet& templet) {
    return std::ranges::any_of(templet.UniqueOptionIDList, [](int id) {
        const auto option = id < 1 ? nullptr : ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id);
        return option && option->Level == CItem::MAX_ITEM_ENCHANT_LEVEL;
    });
}

/// Gems are set into special equipment only: its sub-option places are its sockets.
int OpenSockets(const WSItemData& item) {
    const auto templet = TempletOf(item);
    Require(templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE ||
                templet->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS,
            "only special equipment has sockets");
    const int base = int(templet->ItemGrade) + 1;
    if (!IsSpecialEnchantable(*templet)) return base;
    return base + ItemGrowthTables::Instance().GetSpecialEquipEnchantGemSlotCount(templet->ItemSubType,
                                                                                  EnchantLevelOf(*templet, item.Exp));
}

std::vector<WSSubOption>& Sockets(WSItemData& item) {
    if (!item.SubOptionList) item.SubOptionList.emplace();
    return *item.SubOptionList;
}

/// A gem kind of that grade, drawn by the server, other than `except` when there is another.
int DrawGem(int star, int except) {
    RowList<CItemTemplet> kinds;
    for (const auto templet :
         ItemTables::Instance().GetItemTempletListByItemType(ITEM_TYPE::IT_GEM, ITEM_SUB_TYPE::ITS_GEM))
        if (templet->BasicStar == star && templet->ID != except) kinds.push_back(templet);
    Require(!kinds.empty(), "no gem has that grade", LocalCode::Invalid);
    return kinds.at(size_t(Random::Rules().Range(0, int(kinds.size()))))->ID;
}

int64_t Gold(Account& account) { return account.Asset(ASSET_TYPE::AT_GOLD).Quantity; }

}  // namespace

// --- Wearing

HANDLE(CWebREQ_ItemEquip) {
    WSCharacterData& character = account.Character(request.CharUID);
    const int64_t toEquip = ReadUID(request.ToEquipUID);
    const int64_t toInventory = ReadOptionalUID(request.ToInvenUID);
    Require(toEquip != 0 || toInventory != 0, "nothing to put on or take off");

    answer.CharUID = character.CharUID;
    answer.ToEquipUID = toEquip;
    answer.ToInvenUID = toInventory;

    if (toEquip == 0) {
        WSItemData& item = account.Item(toInventory);
        Require(item.CharUID == character.CharUID, "the character does not wear the item");
        item.CharUID = 0;
        return;
    }

    WSItemData& item = account.Item(toEquip);
    const ITEM_SUB_TYPE slot = TempletOf(item)->ItemSubType;
    const WSItemData* worn = WornIn(account, character.CharUID, slot);
    // The client names what the slot holds; anything else would leave both sides disagreeing on who wears what.
    Require((worn ? worn->ItemUID : 0) == toInventory || (worn && worn->ItemUID == toEquip && toInventory == 0),
            "the item to take off is not the one worn in that slot");

    const int64_t wornUID = worn ? worn->ItemUID : 0;
    answer.UnEquipCharUID = PutOn(account, character, item);
    if (wornUID != 0 && wornUID != toEquip) account.Item(wornUID).CharUID = 0;
}

HANDLE(CWebREQ_ItemEquipAll) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(request.ToEquipList.size() == SlotCount && request.ToInvenList.size() == SlotCount,
            "one entry a slot in each list");
    answer.CharUID = character.CharUID;

    for (int slot = 0; slot < SlotCount; ++slot) {
        const int64_t toEquip = ReadOptionalUID(request.ToEquipList[slot]);
        const int64_t toInventory = ReadOptionalUID(request.ToInvenList[slot]);
        const WSItemData* worn = WornIn(account, character.CharUID, SubTypeOfSlot(slot));
        const int64_t wornUID = worn ? worn->ItemUID : 0;

        if (toInventory != 0) Require(toInventory == wornUID, "the item to take off is not worn in that slot");
        if (toEquip == 0 || toEquip == wornUID) {
            if (toInventory != 0 && toEquip == 0) account.Item(toInventory).CharUID = 0;
            answer.ToEquipList.push_back(toEquip);
            answer.ToInvenList.push_back(toEquip == 0 ? toInventory : 0);
            continue;
        }

        Require(wornUID == 0 || toInventory == wornUID, "a slot that is worn must be emptied first");
        WSItemData& item = account.Item(toEquip);
        Require(TempletOf(item)->ItemSubType == SubTypeOfSlot(slot), "the item does not fit that slot");
        if (const int64_t former = PutOn(account, character, item)) answer.UnEquipList.push_back({former, toEquip});
        if (wornUID != 0) account.Item(wornUID).CharUID = 0;
        answer.ToEquipList.push_back(toEquip);
        answer.ToInvenList.push_back(toInventory);
    }
}

// --- Kept teams

WSItemEquipAllData WearRecorded(Account& account, int64_t characterUID, const std::vector<WSItemData>& recorded) {
    WSCharacterData* character = account.FindCharacter(characterUID);
    if (!character) return {};
    WSItemEquipAllData moves{.CharUID = characterUID};
    auto& items = account.Get<InventoryRecord>().Items;
    for (const WSItemData& kept : recorded) {
        // Only the very item kept, still owned and still the same thing; anything else keeps its slot as it is.
        const auto own = std::ranges::find(items, kept.ItemUID, &WSItemData::ItemUID);
        if (kept.ItemUID == 0 || own == items.end() || own->ItemID != kept.ItemID || own->CharUID == characterUID)
            continue;
        const auto templet = ItemTables::Instance().GetItemTemplet(own->ItemID);
        if (!templet || WhyUnwearable(*character, *templet)) continue;
        const int64_t formerWearer = own->CharUID;
        if (formerWearer != 0 && !account.FindCharacter(formerWearer)) continue;
        if (WSItemData* worn = WornIn(account, characterUID, templet->ItemSubType)) {
            worn->CharUID = 0;
            moves.ToInvenList.push_back(worn->ItemUID);
        }
        own->CharUID = characterUID;
        moves.ToEquipList.push_back(own->ItemUID);
        if (formerWearer != 0) moves.UnEquipList.push_back({formerWearer, own->ItemUID});
    }
    return moves;
}

// --- Presets

AFTER(CWebREQ_UserItem) {
    const EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    answer.PresetList = record.Presets;
    answer.PresetOrderList = record.Orders;
}

HANDLE(CWebREQ_ItemPresetUpdate) {
    const PRESET_TYPE type = RequirePresetType(request.PresetType);
    Require(request.Num >= 1, "a preset's number is 1 or more");
    RequirePresetItems(account, request.ItemList);

    const std::string name =
        request.Name.empty() ? std::string() : PublishedBase64(request.Name, TextRules::PresetName);
    if (type == PRESET_TYPE::PT_MASTER_LEAGUE) RequireMasterName(account, name);

    EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    WSItemPresetData* stored = nullptr;
    int ofType = 0;
    int bookmarks = 0;
    for (WSItemPresetData& preset : record.Presets) {
        if (preset.PresetType != type) continue;
        ++ofType;
        if (preset.Num == request.Num) {
            stored = &preset;
            continue;
        }
        if (preset.Favorites == 1) ++bookmarks;
        if (type == PRESET_TYPE::PT_MASTER_LEAGUE)
            Require(PresetName(preset.Name) != name, "the character already has a master preset");
    }
    if (!stored) {
        if (type == PRESET_TYPE::PT_NONE) Require(ofType < MostPresets(), "there are as many presets as allowed");
        stored = &record.Presets.emplace_back();
    }
    Require(request.IsFavorites != 1 || bookmarks < MaxBookmarks, "there are as many favourites as allowed");

    *stored = {.PresetType = type,
               .Num = request.Num,
               .Name = request.Name,
               .ItemUIDList = request.ItemList,
               .Favorites = uint8_t(request.IsFavorites == 1 ? 1 : 0)};
    if (request.IsLock == 1) {
        for (const int64_t uid : request.ItemList)
            if (uid != 0) account.Item(uid).IsLock = true;
    }
}

HANDLE(CWebREQ_ItemPresetOrderUpdate) {
    const PRESET_TYPE type = RequirePresetType(request.PresetType);
    EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    std::vector<WSItemPresetSortData> order;
    for (const WSItemPresetOrderData& list : request.PresetOrderList) {
        for (const WSItemPresetSortData& entry : list.SortOrder) {
            const bool known = std::ranges::any_of(record.Presets, [&](const WSItemPresetData& preset) {
                return preset.PresetType == type && preset.Num == entry.Num;
            });
            Require(known, "the order names a preset that does not exist");
            Require(!std::ranges::any_of(order, [&](const auto& seen) { return seen.Num == entry.Num; }),
                    "the order names a preset twice");
            // The game gives each preset the lowest free place and swaps places: none is beyond the most presets,
            // and none is held twice (0 is a preset that was given no place).
            Require(entry.SortOrder <= MostPresets(), "no preset is placed beyond the most presets");
            Require(
                entry.SortOrder == 0 ||
                    !std::ranges::any_of(order, [&](const auto& seen) { return seen.SortOrder == entry.SortOrder; }),
                "two presets hold one place");
            order.push_back(entry);
        }
    }
    EnsureEntry(record.Orders, &WSItemPresetOrderData::PresetType, type).SortOrder = std::move(order);
}

HANDLE(CWebREQ_ItemPresetDelete) {
    const PRESET_TYPE type = RequirePresetType(request.PresetType);
    EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    const size_t erased = std::erase_if(record.Presets, [&](const WSItemPresetData& preset) {
        return preset.PresetType == type && preset.Num == request.Num;
    });
    Require(erased > 0, "there is no such preset");
    DropFromOrders(record, type, request.Num);
}

// --- Gems

HANDLE(CWebREQ_ItemGemInsert) {
    WSItemData& item = account.Item(request.ItemUID);
    const int64_t gemUID = ReadUID(request.ItemUIDGem);
    const int gemID = GemTemplet(account.Item(gemUID))->ID;
    Require(account.Item(gemUID).CharUID == 0, "a gem is not worn");

    const int sockets = OpenSockets(item);
    std::vector<WSSubOption>& places = Sockets(item);
    if (int(places.size()) < sockets) places.resize(size_t(sockets));
    const auto empty = std::ranges::find(places.begin(), places.begin() + sockets, 0, &WSSubOption::OptionID);
    Require(empty != places.begin() + sockets, "every open socket holds a gem", LocalCode::NotEnough);
    *empty = {.OptionID = gemID};

    answer.Item = item;
    account.PayItem(gemUID, 1);
}

HANDLE(CWebREQ_ItemGemRemove) {
    WSItemData& item = account.Item(request.ItemUID);
    int socket = -1;
    const auto [end, error] =
        std::from_chars(request.SocketNum.data(), request.SocketNum.data() + request.SocketNum.size(), socket);
    Require(error == std::errc() && end == request.SocketNum.data() + request.SocketNum.size(), "no socket number");
    Require(socket >= 0 && socket < OpenSockets(item), "the socket is not open");

    std::vector<WSSubOption>& places = Sockets(item);
    Require(socket < int(places.size()) && places[size_t(socket)].OptionID != 0, "the socket is empty");
    const int gemID = places[size_t(socket)].OptionID;
    const auto gem = Require(ItemTables::Instance().GetItemTemplet(gemID), "the socket holds no known gem");
    Require(gem->BasicStar >= 1 && gem->BasicStar <= 6, "the gem has no grade");

    account.Pay(ASSET_TYPE::AT_GOLD, GameConfigTables::Instance().GetGameConfigValue(
                                         GAME_CONFIG(int(GAME_CONFIG::GEM_REMOVE_COST_1) + gem->BasicStar - 1)));
    places[size_t(socket)] = {};
    answer.Item = item;
    answer.ItemGem = account.GrantItem(gemID, 1);
    answer.Asset_0 = Gold(account);
}

HANDLE(CWebREQ_ItemGemMerge) {
    Require(!request.ItemUIDList.empty(), "no gems to merge");
    std::vector<int64_t> uids;
    for (const std::string& text : request.ItemUIDList) uids.push_back(ReadUID(text));

    int star = 0;
    for (const int64_t uid : uids) {
        WSItemData& gem = account.Item(uid);
        const auto templet = GemTemplet(gem);
        Require(!gem.IsLock, "a locked gem is not merged");
        Require(star == 0 || templet->BasicStar == star, "the gems are of different grades");
        star = templet->BasicStar;
    }
    const auto row = Require(ItemGrowthTables::Instance().GetGemMergeTemplet(star), "that grade is not merged");
    Require(row->MergePrice > 0, "the highest grade is not merged");

    int merges = 0;
    if (request.IsSingle) {
        Require(uids.size() == 2, "a merge takes two gems");
        // The client lowers each stack named by one and then takes the used stacks as they now stand, so that a
        // spent one leaves.
        for (const int64_t uid : uids) {
            const WSItemData left = account.PayItem(uid, 1);
            std::erase_if(answer.UseItemList, [uid](const WSItemData& used) { return used.ItemUID == uid; });
            answer.UseItemList.push_back(left);
        }
        merges = 1;
    } else {
        int total = 0;
        for (const int64_t uid : uids) {
            Require(std::ranges::count(uids, uid) == 1, "a stack is named twice");
            total += account.Item(uid).Quantity;
        }
        merges = total / 2;
        Require(merges >= 1, "a merge takes two gems");
        const int leftOverID = account.Item(uids.back()).ItemID;
        for (const int64_t uid : uids) account.PayItem(uid, account.Item(uid).Quantity);
        // The client removes every stack that it named; an odd gem comes back as an item to enter again.
        if (total % 2 == 1) answer.UseItemList.push_back(account.GrantItem(leftOverID, 1));
    }
    account.Pay(ASSET_TYPE::AT_GOLD, int64_t(row->MergePrice) * merges);
    for (int i = 0; i < merges; ++i) account.GrantItem(DrawGem(star + 1, 0), 1);
    // The client enters the merged gems' stacks as they now stand.
    WSRewardData merged = account.Granted();
    merged.RewardType = REWARD_TYPE::RT_NORMAL;
    answer.RewardList.push_back(std::move(merged));
    answer.Asset_0 = Gold(account);
}

HANDLE(CWebREQ_ItemGemChangeOption) {
    const int64_t uid = ReadUID(request.ItemUID);
    WSItemData& gem = account.Item(uid);
    const auto templet = GemTemplet(gem);
    Require(!gem.IsLock, "a locked gem keeps its option");
    const auto row =
        Require(ItemGrowthTables::Instance().GetGemMergeTemplet(templet->BasicStar), "no price for that grade");

    account.Pay(ASSET_TYPE::AT_GOLD, row->ChangePrice);
    const int oldID = templet->ID;
    answer.Item = account.PayItem(uid, 1);
    answer.ItemGem = account.GrantItem(DrawGem(templet->BasicStar, oldID), 1);
    answer.Asset_0 = Gold(account);
}

// --- Special enchant

HANDLE(CWebREQ_SpecialEnchant) {
    WSItemData& item = account.Item(request.ItemUID);
    const auto templet = TempletOf(item);
    Require(IsSpecialEnchantable(*templet), "the item has no special enchant");
    Require(HasSpecialTopOption(*templet), "the item has no option to wake at the top of its special enchant");

    const int level = EnchantLevelOf(*templet, item.Exp);
    Row<CSpecialEquipEnchantTemplet> step;
    for (const auto row : ItemGrowthTables::Instance().GetSpecialEquipEnchantTemplet(templet->ItemSubType))
        if (row->EnchantLevel == level + 1) step = row;
    Require(step, "the item is at its highest level");
    const auto next = Require(ItemGrowthTables::Instance().GetEnchantTemplet(templet->ItemSubType, level + 1),
                              "the next level has no experience row");

    item.Exp = next->RequireExp(templet->ItemGrade, templet->BasicStar, templet->ItemEnchantCostRate);
    answer.Item = item;

    // The materials are the step's, whatever stacks the client names, and so is what the pass counts of them.
    int64_t spent = 0;
    for (size_t i = 0; i < 2; ++i) {
        const int material = step->RequireMaterials[i];
        if (material == 0 || step->MaterialCounts[i] == 0) continue;
        const WSItemData left = account.PayItemByID(material, step->MaterialCounts[i]);
        answer.ItemList.emplace_back(left.ItemUID, left.Quantity, material);
        spent += step->MaterialCounts[i];
    }
    account.Pay(ASSET_TYPE::AT_GOLD, step->UpgradePrice);
    answer.Asset_0 = Gold(account);
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_ITEM_ENCHANT, spent);
}

// --- Later states for journeys, tests and pictures

namespace {

/// A kit to choose from, gems of several grades, and special equipment with sockets.
void GrantKit(Account& account) {
    for (const int id : {10202, 10203, 10601, 10701, 7300101, 7300102, 7300103, 7300111, 7300112})
        account.GrantItem(id, 1);
    account.GrantItem(7300001, 5);
    account.GrantItem(7300002, 3);
    account.GrantItem(7300003, 2);
    account.GrantItem(7300005, 1);
    account.GrantItem(7300011, 1);
    account.Grant(ASSET_TYPE::AT_GOLD, 200000);
}

/// Presets numbered from 1, each holding the first weapon owned; the first ones are favourites, as many as allowed.
void GrantPresets(Account& account, int count) {
    int64_t weapon = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items)
        if (item.ItemID == 10201 && weapon == 0) weapon = item.ItemUID;
    EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    WSItemPresetOrderData& order = EnsureEntry(record.Orders, &WSItemPresetOrderData::PresetType, PRESET_TYPE::PT_NONE);
    for (int num = 1; num <= count; ++num) {
        record.Presets.push_back({.PresetType = PRESET_TYPE::PT_NONE,
                                  .Num = uint8_t(num),
                                  .Name = CExtension::EncodeBase64("Kit " + std::to_string(num)),
                                  .ItemUIDList = {weapon, 0, 0, 0, 0, 0, 0, 0},
                                  .Favorites = uint8_t(num <= MaxBookmarks ? 1 : 0)});
        order.SortOrder.push_back({uint8_t(num), uint8_t(num)});
    }
}

/// Special equipment for the special enchant: a piece at +4, whose next step opens a socket, one that only holds gems,
/// and the materials and gold for several steps.
void GrantSpecialEnchantKit(Account& account) {
    WSItemData& grown = account.GrantItem(7300121, 1);
    const auto templet = TempletOf(grown);
    if (const auto row = ItemGrowthTables::Instance().GetEnchantTemplet(templet->ItemSubType, 4))
        grown.Exp = row->RequireExp(templet->ItemGrade, templet->BasicStar, templet->ItemEnchantCostRate);
    account.GrantItem(7300122, 1);
    account.GrantItem(7300301, 30);
    account.GrantItem(7300302, 10);
    account.Grant(ASSET_TYPE::AT_GOLD, 300000);
}

/// Master league presets for the second and third heroes, the second's holding the kit's first helmet, so that the
/// first hero's master preset meets an item that another one has registered.
void GrantMasterPresets(Account& account) {
    const std::vector<WSCharacterData>& heroes = account.Get<RosterRecord>().Characters;
    int64_t helmet = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items)
        if (item.ItemID == 10401 && helmet == 0) helmet = item.ItemUID;
    EquipPresetRecord& record = account.Get<EquipPresetRecord>();
    // The slots follow the sub types from the weapon on, so the helmet's is the third.
    for (size_t i = 1; i < heroes.size() && i <= 2; ++i)
        record.Presets.push_back({.PresetType = PRESET_TYPE::PT_MASTER_LEAGUE,
                                  .Num = uint8_t(i),
                                  .Name = CExtension::EncodeBase64(std::to_string(heroes[i].CharID)),
                                  .ItemUIDList = {0, 0, i == 1 ? helmet : 0, 0, 0, 0, 0, 0}});
}

const AccountState s_EquipmentKit("equipment", "road", [](Account& account) { GrantKit(account); });
const AccountState s_ItemsTourKit("items-tour", "road", [](Account& account) { GrantKit(account); });
/// The kit, with the first hero wearing a weapon and a helmet of it and a relic in its last slot.
void WearSome(Account& account) {
    std::vector<WSCharacterData>& heroes = account.Get<RosterRecord>().Characters;
    if (heroes.empty()) return;
    account.GrantItem(7300122, 1);
    for (WSItemData& item : account.Get<InventoryRecord>().Items)
        if ((item.ItemID == 10202 || item.ItemID == 10401 || item.ItemID == 7300122) && item.CharUID == 0)
            PutOn(account, heroes.front(), item);
}

const AccountState s_EquipmentWorn("equipment-worn", "equipment", [](Account& account) { WearSome(account); });
/// The worn kit, with a helmet that asks for trust and armour made for one hero alone.
const AccountState s_EquipmentLimits("equipment-limits", "equipment-worn", [](Account& account) {
    account.GrantItem(7300104, 1);
    account.GrantItem(7300105, 1);
});
/// The kit, with Bell, a guest hero, and the exclusive piece cast for it alone.
const AccountState s_EquipmentExclusive("equipment-exclusive", "equipment", [](Account& account) {
    account.GrantCharacter(2000095);
    account.GrantItem(7300109, 1);
});
/// The kit, with next to no gold: every merge and reroll of a gem is beyond it.
const AccountState s_EquipmentBroke("equipment-broke", "equipment", [](Account& account) {
    account.Pay(ASSET_TYPE::AT_GOLD, std::max<int64_t>(Gold(account) - 100, 0));
});
const AccountState s_EquipmentSpecial("equipment-special", "equipment",
                                      [](Account& account) { GrantSpecialEnchantKit(account); });
const AccountState s_EquipmentPresets("equipment-presets", "equipment",
                                      [](Account& account) { GrantPresets(account, MostPresets() - 1); });
const AccountState s_EquipmentMaster("equipment-master", "equipment",
                                     [](Account& account) { GrantMasterPresets(account); });
const AccountState s_EquipmentPresetsFull("equipment-presets-full", "equipment",
                                          [](Account& account) { GrantPresets(account, MostPresets()); });

}  // namespace
