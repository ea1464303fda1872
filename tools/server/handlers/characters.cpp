// Summoning a hero from its pieces, levelling it, raising its level cap and undoing its growth.
//
// A hero seated in the synchro room is neither levelled, nor has its cap raised, nor its growth undone until it leaves
// its slot (`Growth::InSynchroSlot`).

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "features/trust/trust_presents.h"
#include "player/messages/character_messages.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/growth_rules.h"
#include "server/states.h"

#include <algorithm>
#include <map>

namespace {

constexpr int BaseLevel = 5;

Row<CCharacterTemplet> RecordOf(const WSCharacterData& character) {
    return Require(CharacterTables::Instance().GetCharacterTemplet(character.CharID), "there is no such hero");
}

/// The hero's level cap at its number of extensions; 100 without a row, as the client has it.
int CapOf(const CCharacterTemplet& record, int step) {
    int cap = 0;
    for (const auto& row : TableLoader::GetTemplets<CCharacterMaxLevelTemplet>())
        if (row->BasicStar == record.BasicStar && row->Element == record.Element && row->Step == step)
            cap = std::max(cap, row->MaxLevel);
    return cap > 0 ? cap : 100;
}

int TotalExpOf(int level) {
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    return row ? row->TotalExp : 0;
}

/// The level that so much experience reaches, below the cap.
int LevelOf(int exp, int cap) {
    int level = 1;
    for (const auto& row : GrowthTables::Instance().GetExpTempletList(cap))
        if (row->TotalExp <= exp && row->Level <= cap) level = std::max(level, row->Level);
    return level;
}

int ExpCap(const WSCharacterData& character) { return TotalExpOf(CapOf(*RecordOf(character), character.LevelMaxStep)); }

bool IsLevelMaterial(const CItemTemplet& item) {
    return item.ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL ||
           item.ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL;
}

}  // namespace

HANDLE(CWebREQ_CharacterSummon) {
    const auto record =
        Require(CharacterTables::Instance().GetCharacterTemplet(request.CharID), "there is no such hero");
    Require(!account.FindCharacterByID(request.CharID), "the hero is owned already");
    const auto base =
        Require(GrowthTables::Instance().GetCharacterTranscendent(record->BasicStar, record->BasicStar, record->ID),
                "the hero has no first star");
    answer.CharacterPiece = account.PayPieces(record->ID, base->MaterialCount);
    account.GrantCharacter(record->ID);
    answer.Character = *account.FindCharacterByID(record->ID);
}

HANDLE(CWebREQ_CharacterLevelup) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    Require(!request.ItemList.empty(), "no material is given");
    const int cap = ExpCap(character);
    Require(character.Exp < cap, "the hero stands at its cap");

    int64_t gained = 0;
    // A stack named in several lines counts once with their sum, which no stack can exceed.
    std::map<int64_t, int64_t> asked;
    for (const WSItemSimpleData& entry : request.ItemList) {
        Require(entry.Quantity > 0, "a count is not positive");
        asked[ReadUID(entry.ItemUID)] += entry.Quantity;
    }
    for (const auto& [uid, quantity] : asked) {
        Require(quantity <= account.Item(uid).Quantity, "the account has too little", LocalCode::NotEnough);
        const int itemID = account.Item(uid).ItemID;
        const auto item = Require(ItemTables::Instance().GetItemTemplet(itemID), "there is no such item");
        Require(IsLevelMaterial(*item), "the item is no level material");
        if (item->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL) {
            // It raises the hero to the item's own level, once, before any extension; never past the cap.
            Require(character.LevelMaxStep == 0 && quantity == 1 && asked.size() == 1,
                    "the filling material goes alone, once, before any extension");
            const int target = std::min(TotalExpOf(std::max(item->MaterialValue, 1)), cap);
            Require(character.Exp < target, "the hero is already at the item's level");
            gained = target - character.Exp;
        } else {
            gained += int64_t(std::max(item->MaterialValue, 0)) * quantity;
        }
        answer.ItemList.emplace_back(uid, account.PayItem(uid, int(quantity)).Quantity);
    }
    character.Exp = int(std::min<int64_t>(int64_t(character.Exp) + gained, cap));
    // A hero's training counts the materials that it took, as the client counts it.
    int64_t materials = 0;
    for (const auto& [uid, quantity] : asked) materials += quantity;
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_CHARACTER_ENCHANT, materials);
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterLevelExtend) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    const auto record = RecordOf(character);
    const auto step = Require(GrowthTables::Instance().GetNextCharacterMaxLevelTemplet(
                                  record->BasicStar, record->Element, character.LevelMaxStep),
                              "the cap cannot rise further");
    Require(LevelOf(character.Exp, CapOf(*record, character.LevelMaxStep)) >= step->RequireLevel,
            "the hero has not reached its cap");
    const size_t materials = std::min(step->MaterialIDList.size(), step->MaterialCountList.size());
    for (size_t i = 0; i < materials; ++i) {
        if (step->MaterialIDList[i] <= 0 || step->MaterialCountList[i] <= 0) continue;
        const WSItemData left = account.PayItemByID(step->MaterialIDList[i], step->MaterialCountList[i]);
        answer.ItemList.emplace_back(left.ItemUID, left.Quantity);
    }
    if (step->CharBreakPieceQuantity > 0)
        answer.CharBreakPieceInfo = account.PayBreakPieces(record->ID, step->CharBreakPieceQuantity);
    const auto gold = account.Pay(ASSET_TYPE::AT_GOLD, step->Price);
    answer.Asset_0 = gold.empty() ? account.Asset(ASSET_TYPE::AT_GOLD).Quantity : gold.front().Quantity;
    ++character.LevelMaxStep;
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterRecall) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    const auto record = RecordOf(character);
    const bool grown = character.Exp > TotalExpOf(BaseLevel) || character.LevelMaxStep > 0 || character.First > 1 ||
                       character.Evolution > 1 || character.Second > 1 || character.Ultimate > 1 ||
                       character.ChainPassive > 1 ||
                       TrustPresents::LevelOf(TrustPresents::LevelRows(), character.TrustExp).Level > 1;
    Require(grown, "the hero has no growth to undo");
    const int materialID = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RECALL_MATERIAL_ID);
    Require(materialID > 0, "there is no recall material");
    account.PayItemByID(materialID, 1);

    // The experience above the fifth level comes back as level materials, the largest first.
    int rest = character.Exp - TotalExpOf(BaseLevel);
    std::vector<Row<CItemTemplet>> materials;
    for (const auto& item : TableLoader::GetTemplets<CItemTemplet>())
        if (item->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL && item->MaterialValue >= 1)
            materials.push_back(item);
    std::ranges::stable_sort(materials, std::greater<>(), &CItemTemplet::MaterialValue);
    for (const auto& item : materials) {
        if (rest <= 0) break;
        const int count = rest / item->MaterialValue;
        rest %= item->MaterialValue;
        if (count > 0) account.GrantItem(item->ID, count);
    }
    // Each extension gives back its gold, its materials and its break pieces as their item.
    for (int step = 1; step <= character.LevelMaxStep; ++step) {
        for (const auto& row : TableLoader::GetTemplets<CCharacterMaxLevelTemplet>()) {
            if (row->BasicStar != record->BasicStar || row->Element != record->Element || row->Step != step) continue;
            if (row->Price > 0) account.Grant(ASSET_TYPE::AT_GOLD, row->Price);
            const size_t count = std::min(row->MaterialIDList.size(), row->MaterialCountList.size());
            for (size_t i = 0; i < count; ++i)
                if (row->MaterialIDList[i] > 0 && row->MaterialCountList[i] > 0)
                    account.GrantItem(row->MaterialIDList[i], row->MaterialCountList[i]);
            if (row->CharBreakPieceQuantity > 0 && row->CharBreakPieceRecallItemID > 0)
                account.GrantItem(row->CharBreakPieceRecallItemID, row->CharBreakPieceQuantity);
            break;
        }
    }
    // Each skill gives back the costs of its levels, from its own down to the first level that has a row.
    auto enchants = TableLoader::GetTemplets<CCharacterSkillEnchantTemplet>();
    std::erase_if(enchants, [&](const auto& row) { return row->BasicStar != record->BasicStar; });
    std::ranges::stable_sort(enchants, std::greater<>(), &CCharacterSkillEnchantTemplet::EnchantLevel);
    for (int* skill : {&character.First, &character.Second, &character.Ultimate, &character.ChainPassive}) {
        int level = *skill;
        for (const auto& row : enchants) {
            if (row->EnchantLevel != level) continue;
            if (row->UpgradePrice >= 1) account.Grant(ASSET_TYPE::AT_GOLD, row->UpgradePrice);
            if (row->ItemID_1 >= 1) account.GrantItem(row->ItemID_1, row->ItemCnt_1);
            if (row->ItemID_2 >= 1) account.GrantItem(row->ItemID_2, row->ItemCnt_2);
            --level;
        }
        *skill = 1;
    }
    // Trust comes back as the hero's liked presents.
    for (const auto& [id, count] : TrustPresents::RecalledPresents(record->ID, character.TrustExp))
        account.GrantItem(id, count);
    character.TrustExp = 0;
    character.Exp = TotalExpOf(BaseLevel);
    character.LevelMaxStep = 0;
    character.Evolution = 1;
    const WSRewardData granted = account.Granted();
    answer.AssetDataList = granted.AssetList;
    answer.GetItemList = granted.ItemList;
}

// The first hero dressed so that every equipment effect shows: unique options on the blade and the charm, two
// vanguard pieces (a set at work) and two gale pieces (a set that needs all four), and an exclusive relic below the
// enchant that wakes its second option.
const AccountState s_Geared("character-geared", "road", [](Account& account) {
    RosterRecord& roster = account.Get<RosterRecord>();
    if (roster.Characters.empty()) return;
    const int64_t wearer = roster.Characters.front().CharUID;
    for (const int id : {7100231, 7100232, 7100233, 7100234, 7100235, 7100236, 7100237})
        account.GrantItem(id, 1).CharUID = wearer;
    // In the bag: the vanguard's other two pieces, which would make the set whole, and two plain pieces.
    for (const int id : {7100238, 7100239, 10401, 10501}) account.GrantItem(id, 1);
});

// Accounts for the hero screens' tests and pictures: heroes near and at their caps, materials to level them with,
// pieces of heroes still to be summoned, and a recall item.
const AccountState s_Heroes("character-heroes", "road", [](Account& account) {
    RosterRecord& roster = account.Get<RosterRecord>();
    for (WSCharacterData& character : roster.Characters) character.Exp = std::max(character.Exp, TotalExpOf(40));
    if (!roster.Characters.empty()) roster.Characters.front().Exp = TotalExpOf(100);
    for (const int id : {21001, 21002}) account.GrantItem(id, 30);
    account.GrantItem(7100001, 100);
    account.GrantItem(7100002, 1);
    account.GrantItem(7100003, 3);
    for (const auto& record : CharacterTables::Instance().GetPlayerableCharacters())
        if (!account.FindCharacterByID(record->ID)) {
            account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, record->ID, 40);
            break;
        }
    for (const WSCharacterData& character : roster.Characters)
        account.Grant(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, character.CharID, 30);
    account.Grant(ASSET_TYPE::AT_GOLD, 500000);
});
