/*
 * Builds the single lines of the reward popup from the records of the different things a player
 * can receive. The factories go through MakeLine, which fills the type, ID, amount and first mark,
 * and then add what their kind needs, such as a UID or an equipment grade. They leave the reward
 * reason at its default; the code that gathers the lines sets it afterwards.
 */
#include "ui/display/reward_info.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/reflect.h"
#include "foundation/type_mappings.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "ui/display/sub_options.h"

namespace {

// The ID is 0 for kinds that their type already describes in full. Fields not named here keep
// their defaults.
CUIRewardInfo::Line MakeLine(UI_REWARD_ITEM_TYPE type, int itemID, int64_t value, bool first = false) {
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = type;
    line->m_nItemID = itemID;
    line->m_nValue = value;
    line->m_bFirstReward = first;
    return line;
}

}  // namespace

CUIRewardInfo::Line CUIRewardInfo::OfPlayerExp(int64_t exp) {
    return MakeLine(UI_REWARD_ITEM_TYPE::UIT_ACC_EXP, 0, exp);
}

CUIRewardInfo::Line CUIRewardInfo::OfCharacterExp(int64_t characterUID, int64_t exp) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, 0, exp);
    line->m_nCharacterUID = characterUID;
    return line;
}

// Only the UID is known here, so the item ID stays 0. The overload that takes the record fills in
// both.
CUIRewardInfo::Line CUIRewardInfo::OfCharacter(int64_t characterUID, bool first) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_CHARACTER, 0, 1, first);
    line->m_nCharacterUID = characterUID;
    return line;
}

CUIRewardInfo::Line CUIRewardInfo::OfCharacter(const WSCharacterData& character, bool first) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_CHARACTER, character.CharID, 1, first);
    line->m_nCharacterUID = character.CharUID;
    return line;
}

// The asset kind is turned into the line's type, so no ID is needed to tell gold from another
// asset.
CUIRewardInfo::Line CUIRewardInfo::OfAsset(ASSET_TYPE asset, int64_t value, bool first) {
    return MakeLine(CExtension::ConvertToRewardItemType(asset), 0, value, first);
}

CUIRewardInfo::Line CUIRewardInfo::OfTicket(TICKET_TYPE ticket, int64_t value) {
    return MakeLine(CExtension::ConverToRewardItemType(ticket), 0, value);
}

CUIRewardInfo::Line CUIRewardInfo::OfItem(const WSItemData& item, bool first) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ItemID, item.Quantity, first);
    line->m_nItemUId = item.ItemUID;
    // A missing list of sub options is graded like an empty one.
    line->m_eRewardEquipGrade = CUtilUI::GetRewardEquipGrade(item.SubOptionList.value_or(std::vector<WSSubOption>()));
    return line;
}

CUIRewardInfo::Line CUIRewardInfo::OfItem(const WSItemNormalData& item, bool first) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ItemID, item.Quantity, first);
    // This record has its UID as text, so it must be parsed. No equipment grade is worked out for
    // it.
    line->m_nItemUId = ParseInt64(item.ItemUID).value_or(0);
    return line;
}

// The amount is the caller's count, not the quantity of the item itself.
CUIRewardInfo::Line CUIRewardInfo::OfItem(const CItem& item, int64_t count) {
    const auto line = MakeLine(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ID(), count);
    line->m_nItemUId = item.UID;
    return line;
}

CUIRewardInfo::Line CUIRewardInfo::OfPiece(int characterID, int64_t count, bool first) {
    return MakeLine(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, characterID, count, first);
}

CUIRewardInfo::Line CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE type, int64_t count, bool change) {
    return OfType(type, 0, count, change);
}

CUIRewardInfo::Line CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE type, int itemID, int64_t count, bool change) {
    const auto line = MakeLine(type, itemID, count);
    line->m_bChangeReward = change;
    return line;
}

// Takes the ID and quantity but not the UID, and marks the line as one that may change its form.
CUIRewardInfo::Line CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE type, const WSItemData& item) {
    return OfType(type, item.ItemID, item.Quantity, true);
}

// A recruit counts as 1 and is named by character ID, without its UID.
CUIRewardInfo::Line CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE type, const CCharacterData& recruit) {
    return MakeLine(type, recruit.ID(), 1);
}

std::string CUIRewardInfo::ToString() const {
    return Format("{0}, {1} , bFirst:{2}, UID:{3}, ID:{4}, CharUID:{5}, Value:{6}, bBonus:{7}", EnumName(m_eType),
                  EnumName(m_eRewardType), m_bFirstReward, m_nItemUId, m_nItemID, m_nCharacterUID, m_nValue, m_bBonus);
}
