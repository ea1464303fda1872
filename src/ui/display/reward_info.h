#pragma once

#include "base/pointers.h"
#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/stage_enums.h"
#include "net/wire/wire_enums.h"

#include <string>
#include <vector>

class CCharacterData;
class CItem;
struct WSCharacterData;
struct WSItemData;
struct WSItemNormalData;

/// The mark on a piece of equipment that was just received.
REFLECT_ENUM(REWARD_EQUIP_GRADE, int, NONE, RARE, UNIQUE)

/// One thing that the player has received: a line of the reward popup.
class CUIRewardInfo {
public:
    using Line = Shared<CUIRewardInfo>;

    static Line OfPlayerExp(int64_t exp);
    static Line OfCharacterExp(int64_t characterUID, int64_t exp);
    static Line OfCharacter(int64_t characterUID, bool first = false);
    static Line OfCharacter(const WSCharacterData& character, bool first = false);
    static Line OfAsset(ASSET_TYPE asset, int64_t value, bool first = false);
    static Line OfTicket(TICKET_TYPE ticket, int64_t value);
    static Line OfItem(const WSItemData& item, bool first = false);
    /// A UID that is no number reads as 0.
    static Line OfItem(const WSItemNormalData& item, bool first = false);
    static Line OfItem(const CItem& item, int64_t count);
    static Line OfPiece(int characterID, int64_t count, bool first = false);
    /// For the kinds that need no id.
    static Line OfAmount(UI_REWARD_ITEM_TYPE type, int64_t count, bool change = true);
    static Line OfType(UI_REWARD_ITEM_TYPE type, int itemID, int64_t count, bool change = true);
    static Line OfType(UI_REWARD_ITEM_TYPE type, const WSItemData& item);
    static Line OfType(UI_REWARD_ITEM_TYPE type, const CCharacterData& recruit);

    bool IsFirstReward() const { return m_eRewardType == REWARD_TYPE::RT_FIRST; }
    bool IsBonusReward() const { return m_eRewardType == REWARD_TYPE::RT_DAILY_BONUS; }
    std::string ToString() const;

    UI_REWARD_ITEM_TYPE m_eType{};
    REWARD_TYPE m_eRewardType{};
    bool m_bFirstReward = false;
    int64_t m_nItemUId = 0;  ///< 0 for an item that was not kept as an object of its own.
    int m_nItemID = 0;
    int64_t m_nCharacterUID = 0;
    int64_t m_nValue = 0;
    bool m_bChangeReward = false;  ///< It may show its sold or dissolved form.
    bool m_bBonus = false;
    bool m_IsRewardOpen = false;  ///< Its cell has been revealed.
    bool m_IsChanged = false;     ///< It shows the converted form now.
    REWARD_EQUIP_GRADE m_eRewardEquipGrade{};
    std::string m_RewardPopupTitleStr;
    bool IsDuplicateReward = false;
};

using RewardInfoList = std::vector<Shared<CUIRewardInfo>>;
