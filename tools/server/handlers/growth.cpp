#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/loader/table_loader.h"
#include "foundation/type_mappings.h"
#include "player/messages/character_messages.h"
#include "server/content_locks.h"
#include "server/handler.h"
#include "server/handlers/growth_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <map>

// A hero's growth: evolution, transcendence, skills, costumes, fusion and the piece exchange. Every cost is read
// again from the tables and paid here; what the client sends is only the wish.
//
// A hero in a synchro slot is refused what `Growth::InSynchroSlot` lists; transcendence and costumes go on as usual.

namespace {

int LevelOf(const WSCharacterData& character) { return GrowthTables::Instance().GetCharacterLevel(character.Exp); }

Row<CCharacterTemplet> TempletOf(const WSCharacterData& character) {
    return Require(CharacterTables::Instance().GetCharacterTemplet(character.CharID), "the hero has no record");
}

/// Pays the listed materials and gives their stacks as they are afterwards, one line per item.
std::vector<WSItemSimpleData> PayMaterials(Account& account, const std::map<int, int>& materials) {
    std::vector<WSItemSimpleData> left;
    for (const auto& [itemID, count] : materials) {
        if (count <= 0) continue;
        const WSItemData stack = account.PayItemByID(itemID, count);
        left.emplace_back(stack.ItemUID, stack.Quantity);
    }
    return left;
}

int64_t GoldAfter(Account& account, int64_t price) {
    if (price > 0) account.Pay(ASSET_TYPE::AT_GOLD, price);
    return account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
}

void RequireNotFused(const WSCharacterData& character) {
    Require(character.FusionCharID == 0, "a fused form grows through its fusion levels");
}

/// The road, with what every kind of growth needs: pieces for a few stars, awakening dust, skill books, the special
/// evolution item, three costumes of the starting heroes, one hero at level 100, and the home base's gift facility
/// built, which the awakening is.
const AccountState s_GrowthMaterials("growth", "road", [](Account& account) {
    if (auto& facilities = account.Get<BuiltFacilityRecord>().Facilities; std::ranges::count(facilities, 600) == 0)
        facilities.push_back(600);
    if (WSCharacterData* veteran = account.FindCharacterByID(2000002)) {
        for (const auto row : TableLoader::GetTemplets<CExpCharacterTemplet>()) {
            if (row->Level == Growth::SpecialEvolutionLevel) veteran->Exp = row->TotalExp;
        }
    }
    for (const int hero : {2000001, 2000002, 2000003, 2000004}) account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, hero, 150);
    account.GrantItem(7200004, 100);
    account.GrantItem(7200001, 10);
    account.GrantItem(7200003, 1);
    for (const int costume : {7200101, 7200102, 7200103}) account.Get<WardrobeRecord>().Costumes.push_back(costume);
});

/// The "growth" state, with the fire hero at level 65 past its first evolution, and five fire crystals: the second
/// step costs gold alone, the third three crystals, the fourth six more, so a full evolution stops at the third.
const AccountState s_GrowthEvolution("growth-evolution", "growth", [](Account& account) {
    if (WSCharacterData* ember = account.FindCharacterByID(2000001)) {
        for (const auto row : TableLoader::GetTemplets<CExpCharacterTemplet>())
            if (row->Level == 65) ember->Exp = row->TotalExp;
        ember->Evolution = 1;
    }
    account.GrantItem(7200002, 5);
});

/// The "growth" state, with the tower's keeper at five stars: her fourth and fifth stars' gifts are earned, and the
/// pieces and gold of her sixth, the last of her own road, are held.
const AccountState s_GrowthSeasonal("growth-seasonal", "growth", [](Account& account) {
    account.GrantCharacter(2000052);
    if (WSCharacterData* keeper = account.FindCharacterByID(2000052)) keeper->TransStar = 5;
    account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, 2000052, 60);
    account.Grant(ASSET_TYPE::AT_GOLD, 60000);
});

/// The road, with its first two heroes at six stars holding spare pieces: 25 and 14, two exchanges and one, with
/// five and four pieces left over.
const AccountState s_SparePieces("character-pieces", "road", [](Account& account) {
    const std::pair<int, int> spares[] = {{2000001, 25}, {2000002, 14}};
    for (const auto& [hero, pieces] : spares) {
        WSCharacterData* character = account.FindCharacterByID(hero);
        if (!character) continue;
        character->TransStar = 6;
        account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, hero, pieces);
    }
});

/// The road, with fusion cores and essences: enough to fuse the first hero and raise it to its fourth fusion level,
/// not to its fifth.
const AccountState s_Fusion("character-fusion", "road", [](Account& account) {
    account.GrantItem(7100101, 6);
    account.GrantItem(7100102, 1);
});

}  // namespace

HANDLE(CWebREQ_CharacterEvolution) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(ContentLocks::IsOpen(account, CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION), "evolution is still locked");
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    const auto hero = TempletOf(character);
    // A record without an evolution stands where its level puts it, as the client reads it.
    const int current = character.Evolution > 0 ? int(character.Evolution)
                                                : GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(
                                                      hero->Element, hero->BasicStar, LevelOf(character));
    Require(request.Evolution > current, "the hero is already at that evolution");

    std::map<int, int> materials;
    int64_t gold = 0;
    int reached = current;
    for (const auto step : GrowthTables::Instance().GetCharacterEvolutionTempletList(hero->Element, hero->BasicStar)) {
        if (step->EvolutionLevel <= current || step->EvolutionLevel > request.Evolution) continue;
        Require(LevelOf(character) >= step->RequireLevel, "the hero's level is too low");
        const size_t count = std::min(step->RequireItemIDList.size(), step->RequireItemQuantityList.size());
        for (size_t i = 0; i < count; ++i) materials[step->RequireItemIDList[i]] += step->RequireItemQuantityList[i];
        gold += step->Price;
        reached = step->EvolutionLevel;
    }
    Require(reached == request.Evolution, "there is no such evolution step");

    answer.Item = PayMaterials(account, materials);
    answer.Asset_0 = GoldAfter(account, gold);
    character.Evolution = uint8_t(reached);
    ++account.Get<EvolutionRecord>().Evolutions;
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterEvolutionSpecial) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(ContentLocks::IsOpen(account, CONTENT_LOCK_TYPE::CHARACTER_EVOLUTION), "evolution is still locked");
    const WSItemData& item = account.Item(request.ItemUID);
    const auto special = Require(ItemTables::Instance().GetItemTemplet(item.ItemID), "the item has no record");
    Require(special->ItemSubType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL, "the item does not evolve");
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    Require(LevelOf(character) >= Growth::SpecialEvolutionLevel, "the hero's level is too low");
    Require(character.Evolution < special->MaterialValue, "the hero is already past what the item gives");

    const WSItemData left = account.PayItem(item.ItemUID, 1);
    answer.Item = WSItemSimpleData(left.ItemUID, left.Quantity);
    character.Evolution = uint8_t(special->MaterialValue);
    ++account.Get<EvolutionRecord>().Evolutions;
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterTranscendent) {
    Require(ContentLocks::IsOpen(account, CONTENT_LOCK_TYPE::CHARACTER_TRANSCENDENT), "transcendence is still locked");
    WSCharacterData& character = account.Character(request.CharUID);
    RequireNotFused(character);
    const auto hero = TempletOf(character);
    const auto& tables = GrowthTables::Instance();
    const auto current = tables.GetCharacterTranscendent(hero->BasicStar, character.TransStar, character.CharID);
    // A star without a next row is the top one.
    const auto next = Require(tables.GetNextCharacterTranscendent(current), "the hero is at its highest star");
    Require(next->TransStar > character.TransStar, "the next star is not higher");

    answer.CharacterPiece = account.PayPieces(character.CharID, next->MaterialCount);
    answer.Asset_0 = GoldAfter(account, next->Price);
    character.TransStar = uint8_t(next->TransStar);
    if (next->CharacterSeasonalRewardID != 0) {
        account.GrantReward(next->CharacterSeasonalRewardID);
        answer.RewardList = account.RewardList();
    }
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterSkillEnchant) {
    WSCharacterData& character = account.Character(request.CharUID);
    RequireNotFused(character);
    Require(!Growth::InSynchroSlot(account, character.CharUID), "the hero is in the synchro room");
    const auto hero = TempletOf(character);
    std::vector<uint8_t> levels = *character.SkillLevel();
    Require(request.SkillType >= 0 && size_t(request.SkillType) < levels.size(), "there is no such skill");
    const int from = levels[size_t(request.SkillType)];
    Require(request.SkillLevel > from, "the skill is already at that level");

    std::map<int, int> materials;
    int64_t gold = 0;
    for (int level = from + 1; level <= request.SkillLevel; ++level) {
        const auto row = Require(GrowthTables::Instance().GetSkillEnchantTemplet(hero->BasicStar, level),
                                 "the skill has no such level");
        if (row->ItemID_1 != 0) materials[row->ItemID_1] += row->ItemCnt_1;
        if (row->ItemID_2 != 0) materials[row->ItemID_2] += row->ItemCnt_2;
        gold += row->UpgradePrice;
    }

    answer.ItemList = PayMaterials(account, materials);
    answer.Asset_0 = GoldAfter(account, gold);
    levels[size_t(request.SkillType)] = uint8_t(request.SkillLevel);
    character.SetSkillLevel(levels);
    answer.Character = character;
}

HANDLE(CWebREQ_CharacterCostume) {
    WSCharacterData& character = account.Character(request.CharUID);
    if (request.CostumeID != 0) {
        const auto costume =
            Require(CharacterTables::Instance().GetCostumeTemplet(request.CostumeID), "there is no such costume");
        Require(costume->CharacterID == character.CharID || costume->ShareCharacterID == character.CharID,
                "the costume is another hero's");
        Require(Growth::OwnsCostume(account, request.CostumeID), "the costume is not owned");
        // One costume is worn by one hero at a time: the other hero that shares it goes back to its own outfit.
        for (WSCharacterData& other : account.Get<RosterRecord>().Characters)
            if (other.CharUID != character.CharUID && other.CostumeID == request.CostumeID) other.CostumeID = 0;
    }
    character.CostumeID = request.CostumeID;
}

HANDLE(CWebREQ_CharacterFusion) {
    WSCharacterData& character = account.Character(request.CharUID);
    const auto fusion = Require(CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(character.CharID),
                                "the hero has no fusion");
    Require(request.Count > 0, "no level was asked for");
    if (character.Fusionlevel == 0) {
        Require(character.TransStar >= fusion->CharacterTransStar, "the hero's star is too low");
    }

    std::map<int, int> materials;
    // Each level up to the target must be one of the fusion's, so that no count runs past its last.
    const int64_t target = int64_t(character.Fusionlevel) + request.Count;
    for (int64_t level = character.Fusionlevel + 1; level <= target; ++level) {
        const auto row =
            Require(CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, int(level)),
                    "the fusion has no such level");
        materials[row->RequireItemID] += row->RequireItemValue;
    }
    for (const auto& [itemID, count] : materials) {
        if (count > 0) answer.UpdateItemList.push_back(account.PayItemByID(itemID, count));
    }

    if (character.Fusionlevel == 0) {
        character.FusionCharID = fusion->ChangeCharID;
        account.GrantReward(fusion->FusionRewardID);
        if (Growth::InSynchroSlot(account, character.CharUID))
            answer.SynchroList = Growth::TakeOutOfSynchro(account, character.CharUID);
    }
    character.Fusionlevel = int(target);
    answer.CharData = character;
    answer.RewardList = account.RewardList();
}

// A fused hero goes back and forth between its base form and its fused one; its fusion levels stay.
HANDLE(CWebREQ_CharacterFusionChange) {
    WSCharacterData& character = account.Character(request.CharUID);
    Require(character.Fusionlevel > 0, "the hero has not been fused");
    const auto fusion = Require(CharacterTables::Instance().GetCharacterFusionTempletByOriginalCharID(character.CharID),
                                "the hero has no fusion");
    character.FusionCharID = character.FusionCharID == 0 ? fusion->ChangeCharID : 0;
    answer.CharData = character;
}

HANDLE(CWebREQ_CharacterPieceTransform) {
    Require(!request.PieceList.empty(), "no pieces were sent");
    int64_t stars = 0;
    std::vector<int> seen;
    for (const WSCharacterPieceData& piece : request.PieceList) {
        Require(std::ranges::find(seen, piece.CharID) == seen.end(), "a hero is listed twice");
        seen.push_back(piece.CharID);
        const WSCharacterData* owned = Require(account.FindCharacterByID(piece.CharID), "the hero is not owned");
        const auto hero = Require(CharacterTables::Instance().GetCharacterTemplet(piece.CharID), "no such hero");
        // Only a hero past five shown stars has spare pieces to trade, as the client lists them.
        const auto shown =
            GrowthTables::Instance().GetCharacterTranscendent(hero->BasicStar, owned->TransStar, hero->ID);
        Require(shown && shown->ShowUIStar > 5, "the hero's pieces are still needed for its stars");
        // Every demiurge race trades at the demiurge rate, as the client prices it.
        const auto rate = Require(ItemTables::Instance().GetPieceTransformTempletStarData(
                                      hero->BasicStar, CExtension::IsDemiuege(hero->Race)),
                                  "those pieces cannot be exchanged");
        Require(rate->NeedPiece > 0 && piece.Quantity > 0 && piece.Quantity % rate->NeedPiece == 0,
                "the pieces are not a whole number of exchanges");
        answer.CharacterPiece.push_back(account.PayPieces(piece.CharID, piece.Quantity));
        stars += int64_t(piece.Quantity / rate->NeedPiece) * rate->RewardValue;
    }
    account.Grant(ASSET_TYPE::AT_MEMORY_STAR, stars);
    answer.Asset_8 = account.Asset(ASSET_TYPE::AT_MEMORY_STAR).Quantity;
}
