#pragma once

#include "assets/resource_type.h"
#include "base/color.h"
#include "base/pointers.h"
#include "data/enums/character_enums.h"
#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/enums/stage_enums.h"

#include <string>
#include <vector>

class CItem;
class Sprite;

/// What one slot of a reward, shop or material list shows.
class CUIDisplayItem {
public:
    using UI_ASSET_TYPE = ::UI_ASSET_TYPE;

    /// One owned item, with no count.
    static Shared<CUIDisplayItem> OfOwned(int templetID, int64_t uid, bool enchant, bool isLock);
    static Shared<CUIDisplayItem> OfItem(const CItem& item);

    /// A material of which `useCount` will be spent.
    static Shared<CUIDisplayItem> OfUse(int templetID, int64_t count, int64_t useCount, bool enchant);

    /// Pieces of an owned character.
    static Shared<CUIDisplayItem> OfOwnedPiece(int64_t uid, int templetID, int64_t count);

    static Shared<CUIDisplayItem> OfAsset(UI_ASSET_TYPE asset, int64_t count, bool rewardAsset = false,
                                          bool rewardCount = false);
    static Shared<CUIDisplayItem> OfTicket(TICKET_TYPE ticket, int64_t count, bool isReward = false);

    /// A record of no stated kind, with its count hidden.
    static Shared<CUIDisplayItem> OfTemplet(int templetID, int64_t count);

    /// An item with its count shown.
    static Shared<CUIDisplayItem> OfMaterial(int templetID, int64_t count, bool enchant);

    /// Any kind of thing, with its count hidden.
    static Shared<CUIDisplayItem> OfType(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count);

    bool DisplayAble() const { return m_nTempletID != 0 || !m_SpriteName.empty(); }

    /// Of the asset, or else of the item; empty for anything that is neither.
    std::string DisplayNameStr() const;
    std::string DescNameStr() const;

    /// That of the item's record, not `m_eItemGrade`.
    ITEM_GRADE ItemGrade() const;

    /// Whether it carries its own icon, grade and stars, so that nothing has to be looked up.
    bool IsRewardItemTypeOnly() const;

    int64_t m_nItemUID = 0;  ///< 0 when the slot shows a record only.
    int m_nTempletID = 0;    ///< Of the table that `m_eRewardItemType` implies.
    int m_nRewardID = 0;
    int64_t m_nCount = 0;
    int64_t m_nUseCount = 0;
    int64_t m_nMinCount = 0;
    int m_RewardGroupExpansionID = 0;
    int m_nSkipCount = 0;  ///< A count up to this is not shown.
    int m_nStar = 0;
    int m_nBaseStar = 0;
    int m_nSmeltingCount = 0;
    int m_nEnchantLevel = 0;
    int m_nBreakLimit = 0;
    int m_nSingularityStep = 0;
    int m_nSingularityLevel = 0;
    bool m_bEnchant = false;  ///< Material slots show a refund mark.
    bool m_bVisibleCount = true;
    bool m_bVisibleUseCount = false;
    bool m_bShowButton = false;
    bool m_bVisibleBattlePower = false;
    bool m_bSimpleEquipItem = false;
    bool m_bCharacterPiece = false;
    bool m_bCharacterBreakPiece = false;
    bool m_bRewardAsset = false;
    bool m_bRewardCount = false;
    bool m_bIsLock = false;
    bool m_bIsSetColor = true;
    bool m_bIsCheckObj = false;
    bool m_bDailyBouns = false;
    bool m_bFirstReward = false;
    bool m_bRandom = false;
    bool m_bMaxPiece = false;
    bool m_bBuffEvent = false;
    bool m_bGetReward = false;
    bool m_bChangeReward = false;
    bool m_bDim = false;
    bool m_bSelectDisable = false;
    std::string m_SpriteName;  ///< For an entry without a record.
    std::string m_strSetIcon;
    std::string m_FaceIconName;
    std::string m_CountText;  ///< Replaces the count unless empty.
    ITEM_GRADE m_eItemGrade{};
    ITEM_TYPE m_eItemType = ITEM_TYPE::IT_MATERIAL;
    CHARACTER_CLASS_TYPE m_eClassLimit{};
    RESOURCE_TYPE m_eResourceType = RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM;
    UI_ASSET_TYPE m_eAssetType{};
    UI_REWARD_ITEM_TYPE m_eRewardItemType{};
    TICKET_TYPE m_eTicketType = TICKET_TYPE::TICKET_TYPE_MAX;
    Shared<Sprite> m_IconSprite;
    Color m_CountTextColor = Color::FromRgb(0xff00ff);  ///< Magenta leaves the view its own colour.
    bool IsMergeMenu = false;
    int64_t m_nToolTipCount = 0;
    bool m_bDisableQuantity = false;
};

using DisplayItemList = std::vector<Shared<CUIDisplayItem>>;
