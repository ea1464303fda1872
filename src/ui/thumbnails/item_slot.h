#pragma once

#include "data/characters/character_records.h"
#include "ui/controls/button.h"
#include "ui/display/display_item.h"
#include "ui/thumbnails/item_thumbnail.h"

#include <span>

class CCharacterData;
class CShopProductData;
class CUICharacterThumbnail;
class CUIFaceIcon;
class CUIItemInfoPopup;
class CUIRewardItemSlotData;
struct CCharacterTemplet;

/// Everything that a slot can be told to draw.
struct ItemSlotEntry {
    UI_REWARD_ITEM_TYPE Type{};
    int TempletID = 0;
    int64_t UID = 0;
    int64_t Count = 0;
    bool FirstReward = false;
    bool GetReward = false;     ///< Already received.
    bool ChangeReward = false;  ///< Waits for `ChangeRewardItemSlot`, without a count and deaf to taps.
    bool DailyBonus = false;
    bool Random = false;
    bool MaxPiece = false;
    bool BuffEvent = false;
    int SkipCount = 1;  ///< An item's count up to this is not shown.
    bool IsCheckObj = false;
    bool PVPDeckItem = false;  ///< The UID is that of an item in the arena's defence team.
};

/// Shows anything that a reward, a product or the inventory can name, and opens its information when tapped.
///
///     <CUIItemThumbnailSlot repeat="4" field="m_RewardSlots"/>
///     CExtension::SetSlots(m_RewardSlots, dungeon->RewardID);
///
/// It is 96 square; `size` makes it any other. What it draws comes from pools, so its owner calls `Release` on closing.
class CUIItemThumbnailSlot : public Component {
public:
    void SetData(const ItemSlotEntry& entry);
    /// For `UIT_ASSET` and `UIT_TICKET`, `value` says which.
    void SetData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, int64_t itemUID = 0, int skipCount = 1,
                 bool isCheckObj = false);
    /// With `mergeMenu`, the information of an item that can be merged offers to.
    void SetMergeData(UI_REWARD_ITEM_TYPE type, int value, int64_t count, bool mergeMenu);
    /// These leave the slot as it is if there is nothing to show.
    void SetData(Shared<CItem> item, Shared<CCharacterData> wearer = nullptr);
    void SetData(int64_t itemUID);
    void SetData(const Shared<CUIDisplayItem>& item, int skipCount = 1);
    void SetData(const Shared<CUIRewardItemSlotData>& reward);
    /// Also draws the entry's marks, and entries that carry their own picture.
    void SetDataV2(const Shared<CUIDisplayItem>& item);
    void SetProductData(const CShopProductData& product);
    /// A material, with how many the player has against how many are needed.
    void SetItemDataWithNeedCount(int itemID, int needCount);
    /// Draws the `CItem` that it was given again.
    void RefreshSlot(int64_t itemUID = 0);

    // A draw resets the counts and the marks, so these come after it.

    void SetHaveCount(int64_t needCount, int64_t haveCount);
    void SetCount(int64_t count);
    void SetCount(int64_t count, bool enough);
    void SetMinMaxCount(int64_t minCount, int64_t maxCount);
    /// The units in use, in green, out of those there are.
    void SetUseCount(int64_t useCount, int64_t count);
    void SetRewardCount(UI_REWARD_ITEM_TYPE type, int itemID, int64_t count, bool isRewarded = false);
    void SetShowCount(bool show);

    /// An item's set-option and unique-option marks, which a draw shows from the item's own icon.
    void SetSetOptionIcon(bool show);
    void SetUniqueOptionIcon(bool show);
    void SetDim(bool dim);
    void SetSelect(bool selected);
    void SetCheck(bool checked);
    void SetRewardComplete(bool received);
    void SetPieceDim(bool dim);
    void SetPieceCheck(bool checked);
    void SetMaxPieceDimActive(bool dim);
    void SetDisableObj(bool disabled);
    void SetEquip(bool show);
    void SetPVPEquip(bool show);
    void SetItemThumbnailSlotBGActive(bool show);
    /// Hides the star backgrounds that a piece shows behind its face.
    void HidePieceBackgrounds();
    void SetStar(int star);
    void SetBreakLimitMark(int count);
    void AllDeactiveAllFrames();
    void SetFrameImage(ITEM_GRADE grade, int singularityStep);
    void SetBonus(int percent);
    void SetSpeicalitemEnchantIcon(int64_t itemUID);
    void SetNewCharacter(bool isNew);
    void SetCharacterOnlyIcon();
    void SetVisibleLevelText(bool show);
    void SetCharacterLevelText(std::string_view level);

    /// Runs when merging has changed how many the player has.
    void SetAction(std::function<void()> action) { m_Action = std::move(action); }
    /// Replaces what a tap of the slot's button does, until it is replaced again; empty gives the tap back.
    void SetOnClick(std::function<void()> onClick) { m_OnClick = std::move(onClick); }
    /// Before the draw: the level and stars of a character.
    void SetRewardExpansion(int id) { RewardGroupExpansionID = id; }
    void SetRewardItem(bool isReward) { m_IsRewardItem = isReward; }
    bool IsRewardItem() const { return m_IsRewardItem; }
    void SetShowItemToolTipLock(bool show) { m_bShowItemToolTipLock = show; }
    void SetCheckItemConsumableInventory(bool check) { IsCheckInventory = check; }
    /// After the draw: the item's card offers to merge the material, when it can be merged, and a merge runs the
    /// action given by `SetAction`.
    void SetMergeMenu(bool merge);

    /// Opens the information that fits the entry.
    void OnBtnClick();
    /// Takes the item off its wearer, and shows its information again.
    void OnReleaseAction(int64_t itemUID);
    /// An equipment range that a reward view row offers: its own icon, the grade of its best item and the stars from
    /// its lowest to its best. A tap tells of `itemID`.
    void SetRewardViewData(const std::string& icon, ITEM_GRADE grade, int minStar, int maxStar, int itemID);
    /// Shows what a reward was turned into. False if it is of no kind that changes.
    bool ChangeRewardItemSlot();

    void Release();

    // What was last drawn.
    int ItemTempleteID = 0;
    int64_t ItemUID = 0;
    UI_REWARD_ITEM_TYPE ItemType{};
    int64_t ItemCount = 0;
    bool IsMergeMenu = false;
    bool IsCheckInventory = false;
    /// The product that sells an infiltration item.
    int ProductTempletID = 0;
    /// Null in a slot with `button="false"`, which leaves the taps to the cell that it stands in.
    Handle<CUIButton> m_Button;

    /// The count on a piece's face.
    const Handle<Text>& PieceCountText() const { return m_PieceCountText; }

private:
    void Draw(const ItemSlotEntry& entry, const Shared<CUIDisplayItem>& record);
    void HideAll();
    /// False if the draw ends without its marks.
    bool DrawEntry(const ItemSlotEntry& entry, const Shared<CUIDisplayItem>& record);
    bool DrawItem(const ItemSlotEntry& entry, bool fromRecord);
    bool DrawCharacter(bool fromRecord);
    bool DrawDisplayCharacter(const CUIDisplayItem& record);
    void DrawPiece(bool isBreakPiece, bool fromRecord);
    void DrawPieceLook(const std::string& faceName, bool isBreakPiece, int basicStar, bool showCount, bool scaled);
    void DrawSprite(const std::string& name, ITEM_GRADE grade = ITEM_GRADE::IG_NORMAL,
                    RESOURCE_TYPE atlas = RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM);
    void DrawCount(int64_t skipCount);
    void DrawMarks(const ItemSlotEntry& entry);
    void SetCountText(std::string_view text);
    /// The pooled picture, taken and shown on first need; false, with an error, when the pool has none.
    bool TakeItemThumbnail();
    void ShowItemThumbnail();
    /// Shows the picture without its dim cover, selection mark and caption.
    void ShowAndUndim();
    bool ShowCharacterThumbnail(bool scaled);
    void ReturnFaceIcon();
    float V2Scale() const;
    bool IsPiece() const;

    void OpenHeldItem();
    void OpenItemRecord();
    /// What a material's card offers beside the card itself.
    void OfferMaterialActions(Handle<CUIItemInfoPopup> popup);
    void OpenPiece(bool isBreakPiece);
    void OpenCharacter();
    /// The kinds that are neither items nor characters nor pieces: each has a card of its own.
    void OpenOtherKind(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count);
    bool ConvertEquipment();
    void Redraw(UI_REWARD_ITEM_TYPE type, int templetID, int64_t uid, int64_t count);

    Handle<Node> m_ItemThumbnailTm;
    Handle<Node> m_PieceObj;
    Handle<Node> m_PieceFaceTm;
    Handle<Text> m_PieceCountText;
    Handle<Node> m_FirstRewardObj;
    Handle<Node> m_GetRewardObj;
    Handle<Node> m_BonusRewardObj;
    Handle<Node> m_RandomObj;
    Handle<Node> m_PieceDimObj;
    Handle<Node> m_PieceCheckObj;
    Handle<Node> m_CheckObj;
    std::vector<Handle<Node>> m_PieceBGObjs;  ///< By basic star.
    Handle<Node> m_PieceRareObj;
    Handle<Node> m_PieceMaxDimObj;
    Handle<Node> m_BuffEventIconObj;
    bool m_UseItemThumbNailV2 = false;
    Handle<Node> m_DisableObj;
    Handle<Node> m_PieceFrontObj;
    Handle<Node> m_BreakPieceFrontObj;
    Handle<Node> m_PieceSelectObj;
    int m_BaseHeight = 126;
    float m_BasePieceImgScale = 0.79f;

    Handle<CUIItemThumbnail> m_ItemThumbnail;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    Handle<CUIFaceIcon> m_FaceIcon;
    Shared<CItem> m_TempItemData;
    Shared<CCharacterData> m_TempCharacterData;
    std::string m_strLoadedIcon;
    bool m_bChangeReward = false;
    bool m_IsRewardItem = false;
    int RewardGroupExpansionID = 0;
    bool m_bShowItemToolTipLock = false;
    std::function<void()> m_Action;
    std::function<void()> m_OnClick;

    REFLECT(CUIItemThumbnailSlot, m_ItemThumbnailTm, m_PieceObj, m_PieceFaceTm, m_PieceCountText,
            Optional(m_FirstRewardObj), Optional(m_GetRewardObj), Optional(m_BonusRewardObj), Optional(m_RandomObj),
            m_PieceDimObj, m_PieceCheckObj, Optional(m_CheckObj), m_PieceBGObjs, m_PieceRareObj,
            Optional(m_PieceMaxDimObj), Optional(m_BuffEventIconObj), m_UseItemThumbNailV2, Optional(m_Button),
            Optional(m_DisableObj), m_PieceFrontObj, m_BreakPieceFrontObj, Optional(m_PieceSelectObj), m_BaseHeight,
            m_BasePieceImgScale, OnBtnClick)
};

namespace CExtension {

/// Fills as many slots as there are things, and hides the rest.
void SetSlots(std::span<const Handle<CUIItemThumbnailSlot>> slots, const DisplayItemList& items);
void SetSlots(std::span<const Handle<CUIItemThumbnailSlot>> slots, int rewardID);
void Release(std::span<const Handle<CUIItemThumbnailSlot>> slots);

}  // namespace CExtension
