/*
 * Turns a banner's draw rates into a flat list of typed rows, and draws each row with a reusable
 * scroll cell. Opening the popup stores the group and the target ids first, because the open
 * handler reads them to choose between the character list and the equipment list. The row type
 * decides which fields of a row carry meaning, and the cell switches on the same type to pick the
 * block it shows. A separate small panel shares none of this and just shows or hides its root
 * object with a sound.
 */
#include "ui/recruit/recruit_rate_popup.h"

#include "ui/controls/tween_group.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_manager.h"
#include "foundation/text.h"

#include <algorithm>

namespace {

bool RateListHolds(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

}  // namespace

// Keeps up to four decimals and drops trailing zeros, so 2.5 becomes "2.5%". Nothing is multiplied
// by 100 here: the rate must already be a percentage, and 0.75 reads as "0.75%".
std::string CUIRecruitRateInfoPopup::GetRateText(float rate) { return Format("{0:0.####}%", rate); }

// Each grade row is followed directly by the character rows of that grade, since the list is flat
// and position alone ties a character to its grade.
std::vector<CRecruitRateData> CUIRecruitRateInfoPopup::CreateCharacterRateDataList(const CRecruitGroupTemplet& group,
                                                                                   const std::vector<int>& targets) {
    // Before the season's hero is chosen, the heroes that can be chosen say so in place of their name.
    std::vector<int> selectable;
    // In every other case the list stays empty, so no row gets the placeholder title.
    if (group.RecruitType == RECRUIT_TYPE::SEASONAL_SELECTION &&
        !CRecruitManager::Instance()->RecruitSeasonalSelection.IsSelected())
        selectable = group.PickupIDsList;
    std::vector<CRecruitRateData> rows;
    const RecruitTables& tables = RecruitTables::Instance();
    for (const auto& [grade, rate] : tables.GetRecruitGradeRateDic(group.ID)) {
        rows.push_back(
            {.m_eRowType = RATE_ROW_TYPE::GRADE, .m_Title = GetML(grade->Title), .m_Value = GetRateText(rate)});
        // An empty title tells the cell to write the hero's own name. The condition level travels
        // with the row because the cell, not this list, decides whether the rate or the dungeon
        // that unlocks the hero is shown.
        for (const auto& [recipe, share] : tables.GetRecruitCharacterRateDic(grade, rate, targets))
            rows.push_back({.m_eRowType = RATE_ROW_TYPE::CHARACTER,
                            .m_Title = RateListHolds(selectable, recipe->CharacterID)
                                           ? GetML("SYS_RECRUIT_SELECTED_RATE")
                                           : std::string(),
                            .m_CharacterID = recipe->CharacterID,
                            .m_Value = GetRateText(share),
                            .m_ConditionLevel = recipe->ConditionLevel});
    }
    return rows;
}

namespace {

// The first recipe of the group that gives the piece, or 0.
int RateRecipeOfItem(int groupID, int itemID) {
    for (const auto& recipe : RecruitTables::Instance().GetRecruitItemRecipeTempletsByGroup(groupID))
        if (recipe->ItemID == itemID) return recipe->ID;
    return 0;
}

// Drops the 0 that stands for a piece without a recipe in the group, and keeps an id once even
// when two slots hold the same piece.
void AddRecipeOnce(std::vector<int>& ids, int id) {
    if (id > 0 && !RateListHolds(ids, id)) ids.push_back(id);
}

// The recipes of the chosen pieces, slot by slot; without a choice those of the pieces offered by default.
std::vector<int> PickupRecipeIDs(int groupID) {
    std::vector<int> ids;
    // Slots may be empty, so null choices are passed over.
    for (const auto& choice : CRecruitManager::Instance()->RecruitEquipmentPickup.EquipmentPickupList)
        if (choice) AddRecipeOnce(ids, RateRecipeOfItem(groupID, choice->ItemID));
    // The defaults also apply when pieces are chosen but none of them has a recipe in this group.
    if (!ids.empty()) return ids;
    const auto config =
        GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::EQUIP_RECRUIT_CUSTOM_PICK_UP_SELECT_ID_LIST);
    if (!config) return ids;
    // The setting may hold a list or a single value: an empty list with the value 7 is read as the
    // one-entry list {7}.
    for (const int itemID : config->ValueList.empty() ? std::vector<int>{config->Value} : config->ValueList)
        AddRecipeOnce(ids, RateRecipeOfItem(groupID, itemID));
    return ids;
}

}  // namespace

std::vector<CRecruitRateData> CUIRecruitRateInfoPopup::CreateEquipmentRateDataList(const CRecruitGroupTemplet& group) {
    const std::vector<int> pickups = PickupRecipeIDs(group.ID);
    std::vector<CRecruitRateData> rows;
    const RecruitTables& tables = RecruitTables::Instance();
    for (const auto& [grade, rate] : tables.GetRecruitGradeRateDic(group.ID)) {
        rows.push_back(
            {.m_eRowType = RATE_ROW_TYPE::GRADE, .m_Title = GetML(grade->Title), .m_Value = GetRateText(rate)});
        // The pick-up recipes are handed over only for a grade that contains at least one of them;
        // other grades ask for their shares with an empty list.
        const bool pickupGrade =
            std::ranges::any_of(tables.GetRecruitItemRecipeTemplets(grade->ID),
                                [&](const auto& recipe) { return RateListHolds(pickups, recipe->ID); });
        const auto shares = tables.GetRecruitItemRateDic(grade, rate, pickupGrade ? pickups : std::vector<int>());
        // A grade without item shares keeps its grade row but gets no column header.
        if (shares.empty()) continue;
        rows.push_back(CreateItemHeader());
        for (const auto& [recipe, share] : shares)
            rows.push_back({.m_eRowType = RATE_ROW_TYPE::ITEM,
                            .m_ItemID = recipe->ItemID,
                            .m_Count = recipe->Count,
                            .m_Value = GetRateText(share)});
    }
    return rows;
}

// Without a group the result is finished at once and the window stays closed, so a waiting caller
// is not left hanging. The group must be stored before OpenUI, as OnOpen dereferences it
// unchecked.
Shared<WindowResult<>> CUIRecruitRateInfoPopup::Open(Row<CRecruitGroupTemplet> templet, std::vector<int> targetIDList) {
    const auto result = NewResult();
    m_RecruitGroupTemplet = templet;
    m_TargetIDList = std::move(targetIDList);
    if (!templet) {
        result->Done();
        return result;
    }
    OpenUI();
    return result;
}

void CUIRecruitRateInfoPopup::OnOpen() {
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    const bool equipment = m_RecruitGroupTemplet->RecruitType == RECRUIT_TYPE::EQUIPMENT_SELECTION;
    if (m_DetailInfoObj) m_DetailInfoObj->SetActive(equipment);
    // A custom banner with slots still to fill has no list to show, so a notice takes the place of
    // the scroll view.
    const bool incomplete = m_RecruitGroupTemplet->RecruitType == RECRUIT_TYPE::CUSTOM &&
                            !CRecruitManager::Instance()->RecruitCustomPickup.IsAllSelected();
    m_NoPickupText->GetNode()->SetActive(incomplete);
    m_ScrollView->GetNode()->SetActive(!incomplete);
    if (incomplete) return;
    m_ScrollView->SetData(equipment ? CreateEquipmentRateDataList(*m_RecruitGroupTemplet)
                                    : CreateCharacterRateDataList(*m_RecruitGroupTemplet, m_TargetIDList));
}

void CUIRecruitRateInfoPopup::OnClickDetailInfo() {
    CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_GACHA_PROB);
}

namespace {

void SetRateTextIf(const Handle<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Cells are reused for rows of other types, so all four blocks are switched off before the one for
// this row is switched on.
void CUIRecruitRateScrollCell::UpdateContent(const CRecruitRateData& row) {
    for (const auto& object : {m_GradeObject, m_CharacterObject, m_ItemHeaderObject, m_ItemObject})
        if (object) object->SetActive(false);
    switch (row.m_eRowType) {
        case RATE_ROW_TYPE::GRADE:
            if (m_GradeObject) m_GradeObject->SetActive(true);
            SetRateTextIf(m_GardeNameText, row.m_Title);
            SetRateTextIf(m_GradeValueText, row.m_Value);
            return;
        case RATE_ROW_TYPE::CHARACTER: ShowCharacter(row); return;
        case RATE_ROW_TYPE::ITEM_HEADER:
            if (m_ItemHeaderObject) m_ItemHeaderObject->SetActive(true);
            SetRateTextIf(m_ItemHeaderNameText, GetML("SYS_RECRUIT_EQUIP_INFO_01"));
            SetRateTextIf(m_ItemHeaderCountText, GetML("SYS_RECRUIT_EQUIP_INFO_02"));
            return;
        case RATE_ROW_TYPE::ITEM: {
            if (m_ItemObject) m_ItemObject->SetActive(true);
            // An item that the tables lack gets an empty name, while its count and rate are still
            // written.
            const auto item = ItemTables::Instance().GetItemTemplet(row.m_ItemID);
            SetRateTextIf(m_ItemNameText, item ? GetML(item->NameIDSymbol) : std::string());
            SetRateTextIf(m_ItemCountText, std::to_string(row.m_Count));
            SetRateTextIf(m_ItemValueText, row.m_Value);
            return;
        }
    }
}

void CUIRecruitRateScrollCell::ShowCharacter(const CRecruitRateData& row) {
    if (m_CharacterObject) m_CharacterObject->SetActive(true);
    const auto character = CharacterTables::Instance().GetCharacterTemplet(row.m_CharacterID);
    if (!character) return;
    // Lights the first BasicStar objects: with 3, indexes 0 to 2 are on and the rest are off.
    for (size_t i = 0; i < m_StarObjects.size(); ++i)
        if (m_StarObjects[i]) m_StarObjects[i]->SetActive(int(i) < character->BasicStar);
    const std::string name = GetML(character->NameIDSymbol);

    // A character that a dungeon still locks shows what opens it, in place of a rate.
    const int dungeonID = RecruitTables::Instance().GetRecruitConditionDungeonID(row.m_ConditionLevel);
    // A dungeon id of 0 means the hero has no condition, so the rate is shown without asking about
    // any dungeon.
    if (dungeonID == 0 || CDungeonDataManager::Instance().IsDungeonClear(dungeonID)) {
        const bool nickname = CharacterTables::Instance().GetCharacterVisibleNickNameByID(row.m_CharacterID);
        // The row's title wins over everything; otherwise the nickname goes before the name if it
        // is visible, and the name stands alone if not.
        SetRateTextIf(m_CharacterNameText, !row.m_Title.empty() ? row.m_Title
                                           : nickname           ? GetML(character->NickNameIDSymbol) + " " + name
                                                                : name);
        SetRateTextIf(m_CharacterValueText, row.m_Value);
        return;
    }
    SetRateTextIf(m_CharacterNameText, name);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return;
    // The place is named by its area, short name first; a dungeon whose area is not found gives
    // its own name.
    const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    const std::string place =
        area ? GetML(area->ShortNameIDSymbol) + " " + GetML(area->NameIDSymbol) : GetML(dungeon->NameIDSymbol);
    SetRateTextIf(m_CharacterValueText, GetML("SYS_RECRUIT_CONDITION_DESC_001", place));
}

// The panel

void CUIRecruitRateInfo::Open([[maybe_unused]] int groupID) {
    m_RootObject->SetActive(true);
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
}

// Only deactivates the root, so the panel can be shown again by Open.
void CUIRecruitRateInfo::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    m_RootObject->SetActive(false);
}
