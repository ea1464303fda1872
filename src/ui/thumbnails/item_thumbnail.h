#pragma once

#include "assets/resource_type.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/items/item_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class CItem;
class CUIDisplayItem;
struct CItemTemplet;

/// How far an item has come, and how many there are of it.
struct ItemThumbnailState {
    int EnchantLevel = 0;
    int64_t Quantity = 0;
    int SmeltingCount = 0;
    int BreakLimitCount = 0;
    bool IsLock = false;
    int SingularityStep = 0;
};

/// The square picture of an item, in the frame of its grade. Most windows want a `CUIItemThumbnailSlot`, which takes
/// one of these from the pool; a cell that only ever shows items may have its own `<CUIItemThumbnail>`.
///
/// Every `SetData` resets the marks, so set them afterwards. One for an id without a record does nothing.
class CUIItemThumbnail : public Component {
public:
    void SetData(const Shared<CItem>& item);
    void SetData(const Shared<CUIDisplayItem>& item);
    void SetData(int templetID, const ItemThumbnailState& state = {});
    void SetData(Row<CItemTemplet> templet, const ItemThumbnailState& state = {});
    void SetData(const std::string& spriteName, ITEM_TYPE type, ITEM_GRADE grade);
    void SetData(const std::string& spriteName, RESOURCE_TYPE atlas, ITEM_TYPE type, ITEM_GRADE grade);
    /// For an entry that carries its own icon, grade and stars.
    void SetDataV2(const Shared<CUIDisplayItem>& item);
    void SetRewardViewData(const std::string& spriteName, RESOURCE_TYPE atlas, ITEM_TYPE type, ITEM_GRADE grade,
                           int minStar, int maxStar);

    void SetShowCountText(bool show);
    void SetEnableQuantityText(bool show) { SetShowCountText(show); }
    void SetCountText(std::string_view text);
    /// "3/5", dimmed while too few are held.
    void SetCountText(int64_t needCount, int64_t haveCount);
    /// Shows the count only if it is above `skipCount`.
    void SetSkipCountText(int64_t count, int64_t skipCount = 1);

    void SetEquip(bool show);
    void SetPVPEquip(bool show);
    void SetLock(bool show);
    void SetNewItem(bool show);
    void SetSlotBGActive(bool show);
    void SetSetOptionIcon(bool show);
    void SetUniqueOptionIcon(bool show);
    /// Only the mark of `count` steps broken; none below one.
    void SetBreakLimitMark(int count);
    void SetCheck(bool show);
    void SetSelectOnly(bool show);
    void SetDimOnly(bool show);
    /// Also clears the selection and the caption.
    void SetSimpleDim(bool dim) { SetDimObjEnable(dim, false); }
    /// Selected and dimmed.
    void SetSelect(bool selected) { SetDimObjEnable(selected, selected); }
    void SetGray(bool grey);
    /// Dims in either case.
    void SetMaterialRefund(bool refund);
    void SetSpeicalitemEnchantIcon(int64_t itemUID);
    void SetBonus(int percent);

    void SetFrameImage(ITEM_GRADE grade, int singularityStep);
    void DisableValue();
    void AllDeactiveAllFrames();
    void DisableStar();
    void SetStarGrade(int star, int smeltingCount, int singularityStep);

    void Release();

    /// The record that was last drawn.
    int ItemID = 0;

private:
    struct Look {
        ITEM_TYPE Type{};
        ITEM_GRADE Grade{};
        CHARACTER_CLASS_TYPE ClassLimit{};
        int Star = 0;
        std::string OptionIcon;
        ITEM_SUB_TYPE SubType = ITEM_SUB_TYPE::ITS_NONE;
    };

    void SetDefaultData(const Look& look, const ItemThumbnailState& state, const CUIDisplayItem* display = nullptr);
    void ResetMarks();
    void ShowStack(int64_t quantity, const CUIDisplayItem* display);
    void ShowEquipment(const Look& look, const ItemThumbnailState& state);
    void SetDimObjEnable(bool dim, bool selected, bool caption = false);
    void SetMinMaxStar(int min, int max);

    Handle<Node> m_ItemBgImage;
    Handle<Image> m_ItemImage;
    Handle<Node> m_ItemDisableImage;
    /// One for each grade, and a fifth for a unique item with a singularity step.
    std::vector<Handle<Image>> m_FrameImages;
    Handle<Node> m_FrameDisableImage;
    Handle<Node> m_UniqueFrameDisable;
    Handle<Node> m_ItemSlotBGImage;
    Handle<Node> m_DimObject;
    Handle<Node> m_SelectObject;
    Handle<Text> m_DescText;
    Handle<Image> m_CheckImage;
    Handle<Node> m_EquipImage;
    Handle<Node> m_PVPEquipImage;
    Handle<Image> m_SetOptionImage;
    Handle<Image> m_UniqueOptionImage;
    Handle<Image> m_ClassImage;
    /// Rows that lie on each other: plain stars, smelted ones, and those of a singularity.
    std::vector<Handle<Node>> m_StarObjs;
    std::vector<Handle<Node>> m_BreakLimitObjects;
    Handle<Node> m_EnchantObject;
    Handle<MeshEffect> m_EnchantGradient;
    Handle<MeshEffect> m_EnchantShadow;
    Handle<MeshEffect> m_EnchantOutline;
    Handle<Text> m_EnchantLevelText;
    Handle<Text> m_QuantityText;
    Handle<Node> m_NewObject;
    Handle<Text> m_MinMaxStarText;
    Handle<Node> m_LockObject;
    Handle<Node> m_EnchantLock;
    Handle<Node> m_MonadKeyItemObject;
    Handle<Node> m_BonusObject;
    Handle<Text> m_BonusPersent;
    std::optional<Color> m_QuantityColor;  ///< The template's, while an entry's own is in its place.
    const std::string m_strEnoughFormat = "<color=#53dc48>{0}</color>/{1}";
    const std::string m_strNotEnoughFormat = "<color=#fc3a3a>{0}</color>/{1}";

    REFLECT(CUIItemThumbnail, m_ItemBgImage, m_ItemImage, Optional(m_ItemDisableImage), m_FrameImages,
            Optional(m_FrameDisableImage), Optional(m_UniqueFrameDisable), m_ItemSlotBGImage, m_DimObject,
            m_SelectObject, m_DescText, m_CheckImage, m_EquipImage, m_PVPEquipImage, Optional(m_SetOptionImage),
            Optional(m_UniqueOptionImage), m_ClassImage, m_StarObjs, m_BreakLimitObjects, m_EnchantObject,
            Optional(m_EnchantGradient), Optional(m_EnchantShadow), Optional(m_EnchantOutline), m_EnchantLevelText,
            m_QuantityText, m_NewObject, m_MinMaxStarText, m_LockObject, m_EnchantLock, m_MonadKeyItemObject,
            m_BonusObject, m_BonusPersent)
};

/// The icon of an item's set, or else of its first unique option; empty if it has neither.
std::string ItemOptionIconName(const CItemTemplet& item);

namespace CExtension {

/// Releases a thumbnail that `CUIManager` handed out, and gives it back to the pool. Forget it afterwards.
void ReturnObject(Handle<CUIItemThumbnail> thumbnail);

}  // namespace CExtension
