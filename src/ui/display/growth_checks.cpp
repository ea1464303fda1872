/*
 * Answers the UI's questions about growing characters, crafting and recruiting, working from the
 * player's inventories and the data tables at the moment of the call. Nothing is cached here, so
 * an answer holds only until the inventory, the cleared dungeons or the facilities change. The
 * local helpers turn a missing item or record into 0, which lets the checks compare plain numbers.
 * The material checks lean on each other: the list of characters for the evolution material is
 * filtered by the same test that decides for a single character. Most functions only read, but one
 * also changes the player's selected character, and others can open a message.
 */
#include "ui/display/growth_checks.h"

#include "base/format.h"
#include "base/unicode.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/filter_options.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

// An item that is not in the inventory counts as 0, so callers can compare amounts without a null
// check.
int64_t OwnedCount(int itemID) {
    const Shared<CItem> item = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return item ? item->Quantity : 0;
}

/// The one record of a special growth material.
int SpecialMaterialValue(ITEM_SUB_TYPE subType) {
    const RowList<CItemTemplet> items =
        ItemTables::Instance().GetItemTempletListByItemType(ITEM_TYPE::IT_MATERIAL, subType);
    // Without a record the value is 0. Callers use it as an upper limit that a character must be
    // below, so 0 turns away everyone whose level is 0 or more.
    return items.empty() || !items.front() ? 0 : items.front()->MaterialValue;
}

// The result is false whether or not a message is shown, so a check can report and refuse in one
// return statement.
bool RefuseCraft(bool showMessage, std::string_view key) {
    if (showMessage) CUIManager::Instance().SimpleMessage(GetML(key), 2);
    return false;
}

}  // namespace

Row<CRecruitConditionTemplet> CUtilUI::GetRecruitCondition() {
    Row<CRecruitConditionTemplet> reached;
    // The order of the table matters, because the walk stops at the first dungeon not yet cleared.
    // With conditions A, B and C, and only A and C cleared, the result is A: C does not count
    // until B is cleared too.
    for (const Row<CRecruitConditionTemplet> condition : RecruitTables::Instance().GetRecruitConditionTemplets()) {
        if (!condition) continue;
        if (!CDungeonDataManager::Instance().IsDungeonClear(condition->DungeonID)) break;
        reached = condition;
    }
    return reached;
}

int CUtilUI::GetRecruitConditionLevel() {
    const Row<CRecruitConditionTemplet> condition = GetRecruitCondition();
    return condition ? condition->ConditionLevel : 0;
}

// The tab is captured by value, so the button's callback does not depend on the locals of this
// call, which may be gone when the player answers.
Handle<CUIMessageBox> CUtilUI::OpenInventoryFullMessage(std::string_view message, INVENTORY_TAB_TYPE tab) {
    return CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"), message)
        ->SetNo(GetML("SYS_CANCEL"))
        ->SetMove(GetML("SYS_MENU_INVENTORY"))
        ->SetButton([tab](bool move) {
            // Any answer other than the move button leaves the notifications, the menu and the
            // current window as they are.
            if (!move) return;
            CUIManager& ui = CUIManager::Instance();
            ui.CloseAllNotification();
            // The whole menu is put away before the move, as every other way out of it does.
            if (const auto bar = ui.m_UITopMenu; bar && bar->IsOpenMenuGroup()) bar->CloseMenuGroup();
            CUIManager::MoveWindow(MENU_STATE::INVENTORY, int(tab), false);
        });
}

bool CUtilUI::IsTransformAble(int characterID) {
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    if (!character || !character->Templet) return false;
    const std::optional<WSCharacterPieceData> pieces = CPlayer::CharacterInventory().GetPieceData(characterID);
    // The price in pieces depends on the basic star and on whether the race is one that IsDemiuege
    // accepts, so two characters with the same star can need different amounts.
    const Row<CPieceTransformTemplet> transform = ItemTables::Instance().GetPieceTransformTempletStarData(
        character->BasicStar(), CExtension::IsDemiuege(character->Race()));
    // No piece record is treated like having no pieces, and a character without a transform row
    // can never be traded in.
    if (!pieces || !transform) return false;
    const Row<CCharacterTranscendentTemplet> step = character->GetCharacterTranscendentTemplet();
    const int shownStar = step ? step->ShowUIStar : 0;
    // At least six shown stars are needed, and exactly the needed number of pieces is enough. If
    // NeedPiece is 50, a six-star character with 50 pieces passes, while 49 pieces or five stars
    // fail.
    return shownStar > 5 && pieces->Quantity >= transform->NeedPiece;
}

std::vector<int64_t> CUtilUI::GetMoveCharacterInfoCharList(int characterID) {
    const CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const Shared<CCharacterData> chosen = inventory.GetCharacterByID(characterID);
    if (!chosen) return {};
    // The selection is written only after the character is known to be owned, so an unknown ID
    // leaves the previous selection in place.
    CPlayer::SelectedCharacterUID = chosen->UID;

    std::vector<Shared<CCharacterData>> characters;
    for (const auto& [uid, character] : inventory.Datas) {
        if (character) characters.push_back(character);
    }
    // Sorting by descending battle power is stable, so characters of equal power keep the order in
    // which the inventory lists them.
    std::ranges::stable_sort(characters, std::greater{}, [](const Shared<CCharacterData>& character) {
        return GetFilterSort(*character, CUIEnums::FILTER_SORT_ORDER::BATTLEPOWER);
    });

    std::vector<int64_t> uids;
    for (const Shared<CCharacterData>& character : characters) uids.push_back(character->UID);
    return uids;
}

bool CUtilUI::UseEvolutionSpecialItem(const CCharacterData& character) {
    // Three conditions must hold: level 100 or more, an evolution level still below the material's
    // value, and no place in the synchro list.
    if (character.Level() < 100) return false;
    if (character.EvolutionLevel() >= SpecialMaterialValue(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL)) return false;
    const auto room = CDataManager::SynchroData();
    // Without synchro data there is no list to be on, so the character passes. Otherwise a single
    // entry with its UID is enough to refuse it.
    return !room || std::ranges::count(room->m_SynchroList, character.UID, &WSSynchroData::CharUID) == 0;
}

std::vector<Shared<CCharacterData>> CUtilUI::GetUseGrowItem(ITEM_SUB_TYPE subType) {
    // Read once before the loop, as it is the same for every character. It is used only when the
    // level material is asked for.
    const int levelBelow = SpecialMaterialValue(ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL);
    std::vector<Shared<CCharacterData>> takers;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        if (!character) continue;
        if (subType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL && character->Level() >= levelBelow) continue;
        // Sub types other than the two special ones meet neither filter, so for them every
        // character in the inventory is returned.
        if (subType == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL && !UseEvolutionSpecialItem(*character)) continue;
        takers.push_back(character);
    }

    // Level and star sort downwards, class upwards by its enum value, and the name settles what is
    // left. Each key counts only when those before it are equal.
    std::ranges::stable_sort(takers, [](const Shared<CCharacterData>& a, const Shared<CCharacterData>& b) {
        if (a->Level() != b->Level()) return a->Level() > b->Level();
        if (a->Star() != b->Star()) return a->Star() > b->Star();
        if (a->Class() != b->Class()) return a->Class() < b->Class();
        return CompareText(a->Name(), b->Name()) < 0;
    });
    return takers;
}

bool CUtilUI::IsCraftable(const CraftAbleInfo& craft, bool showMessage) {
    // Counted in 64 bits: a large batch must not wrap round to a price that the player can pay.
    const int64_t crafts = craft.m_nCraftCount;
    // Gold is checked first, so a player short of both gold and materials is told only about the
    // gold. As an example of the width needed, a price of 50,000 for 50,000 crafts is
    // 2,500,000,000, more than a 32-bit int can hold.
    if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < int64_t(craft.m_nCraftPrice) * crafts) {
        return RefuseCraft(showMessage, "SYS_NOT_ENOUGH_ASSET");
    }
    for (const CraftMaterial& material : craft.m_Materials) {
        if (OwnedCount(material.m_ItemID) < crafts * material.m_ItemCount) {
            return RefuseCraft(showMessage, "SYS_NOT_ENOUGH_MATERIAL");
        }
    }
    // The abrasive is used at one per craft, so the number of crafts is itself the amount needed.
    if (craft.m_AbrasiveID < 1 || OwnedCount(craft.m_AbrasiveID) >= crafts) return true;
    return RefuseCraft(showMessage, "SYS_NOT_ENOUGH_MATERIAL");
}

ITEM_CRAFT_TYPE CUtilUI::RaidDungeonToCraftType(DUNGEON_MODE mode, int index) {
    // The craft type is computed from the index, so 1 to 5 become the enum values 4 to 8.
    // Reordering ITEM_CRAFT_TYPE would silently change what this raid maps to.
    if (mode == DUNGEON_MODE::DM_RAID_1 && index >= 1 && index <= 5) return ITEM_CRAFT_TYPE(index + 3);
    if (mode == DUNGEON_MODE::DM_RAID_2) {
        switch (index) {
            case 2: return ITEM_CRAFT_TYPE::ICT_WEAPON_WATER;
            case 3: return ITEM_CRAFT_TYPE::ICT_WEAPON_FIRE;
            case 4: return ITEM_CRAFT_TYPE::ICT_WEAPON_LIGHT;
            case 5: return ITEM_CRAFT_TYPE::ICT_WEAPON_DARK;
            default: break;
        }
    }
    // Index 1 of the second raid ends here, as does every mode or index not handled above.
    return ITEM_CRAFT_TYPE::ICT_WEAPON_EARTH;
}

bool CUtilUI::IsCrafttingLock() {
    const CFacilityManager& facilities = CFacilityManager::Instance();
    if (!facilities.IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CRAFT)) return true;

    int highest = 0;
    for (const Row<CFacilityTemplet> facility :
         HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_CRAFT)) {
        if (facility && facility->FacilityEnchantType == FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE) {
            highest = std::max(highest, facility->EnchantLevel);
        }
    }
    const std::optional<int> recipes = facilities.GetFacilityEnchantValue(FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE);
    // The highest recipe level in the table is the goal. If it is 5, a current value of 4 still
    // reads as locked and 5 does not; with no current value at all the answer is false.
    return recipes && *recipes < highest;
}

// The count is not the level itself, since level 3 gives 4. Levels outside 1 to 3 give 0.
int CUtilUI::DetachmentLevelMaxCount(int level) {
    switch (level) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 0;
    }
}
