#pragma once

#include "data/items/item_growth_records.h"
#include "features/item_growth/growth_rules.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"
#include "ui/item_growth/growth_panel.h"

#include <functional>
#include <vector>

class CItem;
class CItemSubOptionData;
class CTweenGroupPlayer;
class CUIButton;
class CUIItemOptionChangeOptionItem;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Image;
class Slider;
class Text;

/// One substat place on the reforge tab: the stat with a bar for its base level and one for its level, or a note
/// that the place is still empty.
class CUISmeltingGauge : public Behaviour {
public:
    void SetData(const Shared<CItemSubOptionData>& option);
    /// The same while a result is replayed.
    void SetDataUpdate(const Shared<CItemSubOptionData>& option);
    int GetLevel() const;
    /// Both bars empty, before a new substat fills its place.
    Routine StartDirection();
    /// A substat that joined the place.
    Routine ShowAddEffect();
    /// The level bar drops to the level and grows one step, with the name and value flashing.
    Routine ShowUpEffect();
    Routine TextResult();
    /// The first empty place is the next one a reforge fills; it has no look of its own yet.
    void UpgradeTarget() {}

    Color EnableRemainCount = Color::FromRgb(0x42F43E);
    /// Nothing on the reforge tab reads it.
    bool ResultAction = false;

protected:
    void OnCreated() override;

private:
    void Init();
    void Fill(const Shared<CItemSubOptionData>& option);

    Handle<Node> m_StatRoot;
    Handle<Text> m_NoOptionText;
    Handle<Image> m_OptionImage;
    Handle<Text> m_OptionName;
    Handle<Text> m_OptionValue;
    Handle<Slider> m_Slider;
    Handle<Slider> m_AddSlider;
    /// The template's own frame of the place; the gauge does not change it.
    Handle<Image> m_SelectImage;
    Handle<Node> m_AddEffectObject;
    Handle<Node> m_UpEffectObject;
    Handle<Node> m_EndEffectObject;
    Handle<Node> m_AddProgressEffectObject;
    Handle<Node> m_SelectEffectObject;
    Color m_backupColor = Color::White;
    float m_fStartGage = 0;
    float m_fEndGage = 0;
    Shared<CItemSubOptionData> m_CurrentData;

    REFLECT(CUISmeltingGauge, m_StatRoot, m_NoOptionText, m_OptionImage, m_OptionName, m_OptionValue, m_Slider,
            m_AddSlider, Optional(m_SelectImage), Optional(m_AddEffectObject), Optional(m_UpEffectObject),
            Optional(m_EndEffectObject), Optional(m_AddProgressEffectObject), Optional(m_SelectEffectObject),
            EnableRemainCount)
};

/// Before a reforge reset: the substats now, and what the reset leaves of them.
class CUIItemSubOptionResetPopup : public Behaviour {
public:
    void Open(const CItem& item, std::function<void()> onReset);
    void OnClickReset();
    void OnClickClose() { GetNode()->SetActive(false); }

private:
    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_OldSubOptionItems;
    std::vector<Handle<CUIItemOptionChangeOptionItem>> m_NewSubOptionItems;
    Handle<Text> m_DescText;
    std::function<void()> m_OnSelectChange;

    REFLECT(CUIItemSubOptionResetPopup, m_OldSubOptionItems, m_NewSubOptionItems, m_DescText, OnClickReset,
            OnClickClose)
};

/// The reforge tab: several reforges bought at once with one material and gold, each adding a substat or raising
/// one, and for the finest gear a reset that takes them back.
class CUIItemSmelting : public CUIItemGrowthPanel {
public:
    REFLECT_NESTED_ENUM(SMELTING_STATE, int, SMELTING, RESET)

    void Open(int64_t nItemUID);
    void Close();
    void SetItem(int64_t nItemUID);
    void SetGrowthItem(int64_t nItemUID);

    /// What a request of up to `count` reforges can pay for now.
    SmeltingPurchase GetSmeltingData(int count) const;
    void UpdateSmeltingMeterialUI(const SmeltingPurchase& purchase);
    void UpdateSmeltingButton();
    bool IsReforgaeAvailable(bool errorMsg) const;
    bool IsResetAvailable(bool errorMsg) const;

    void OnClickTap(int index);
    Routine OnClickConfirm();
    void OnClickSmeltingMaxCount();
    void OnClickSmeltingMinCount();
    void OnClickSmeltingIncreaseCount(bool up);
    void OnClickPlus() { OnClickSmeltingIncreaseCount(true); }
    void OnClickMinus() { OnClickSmeltingIncreaseCount(false); }
    void OnClickResetConfirm();
    void OnClickLeftMoveItem() { MoveItem(-1); }
    void OnClickRightMoveItem() { MoveItem(1); }
    /// The material's card, with its merge and the boxes that hold it; a merge counts at once.
    void OnClickMaterial();
    /// The help desk's article on reforging.
    void OnClickProb();

    int ChosenCount() const { return m_nSmeltingCount; }

    // Selling the piece for gold or dissolving it into materials, then moving on to the next piece of the bag's list.
    void OnClickSell() { Run(CoGiveUp(false)); }
    void OnClickDissolve() { Run(CoGiveUp(true)); }
    /// Whether the piece may be sold, with a notice saying why not; sets the price and the warnings' flags.
    bool CheckSellItem();
    /// Whether the piece may be dissolved, with a notice saying why not; sets what it returns and the flags.
    bool CheckDissolveItem();
    void RequestItemSell(RewardInfoList& resultList);
    void RequestItemDissolve(RewardInfoList& resultList);
    static void AddResultItemList(RewardInfoList& list, const RewardInfoList& added);
    /// The piece the panel shows once this one is gone: the one after it in the bag's current list, the one before
    /// it when it is the last, none when it is alone.
    void SettingNextItemUID();
    Routine ShowSellEffect(RewardInfoList resultList);
    Routine ShowDissolveEffect(RewardInfoList resultList);
    void ActionClose();

    int64_t Price() const { return m_nAsset; }
    int64_t NextItemUID() const { return m_nNextItemUID; }
    bool ExistHigh() const { return m_bExistHigh; }
    bool IncludePreset() const { return m_bIncludePreset; }
    const DisplayItemList& DissolveYield() const { return m_DisplayItemList; }

protected:
    void OnCreated() override;

private:
    Routine CoItemReset();
    Routine CoGiveUp(bool dissolving);
    Routine ShowGiveUpEffect(bool dissolving, RewardInfoList resultList);
    bool CheckFree(const CItem& item) const;
    using SlotOptions = std::vector<std::pair<int, Shared<CItemSubOptionData>>>;
    Routine CoItemReforge();
    Routine PlayDirectAction(SlotOptions added, SlotOptions changed, int countBefore, int countAfter);
    Routine ShowStarEffect(int slot);
    void UpdateItem(int64_t nItemUID);
    void UpdateStar();
    bool LookUpItem(int64_t nItemUID);
    /// The smelting material and what is held of it; closes the panel without a smelting row.
    bool ReadMaterial();
    bool IsResettable() const;
    void ShowRemainCount();
    void ShowPrice();
    void ShowSmeltingButton();
    /// One gauge a substat and one for each reforge left; a replay redraws them without resetting their bars.
    void FillGauges(bool replaying);
    /// The material with the need against what is held, dimmed also when nothing is needed.
    void ShowMaterial();
    void FillStars();
    void MoveItem(int step);
    int MaterialFor(int smeltingCount) const;

    Color DisableRemainCount = Color::FromRgb(0xFF3C28);
    Color NormalCount = Color::White;

    std::vector<Handle<CUISmeltingGauge>> m_CUISmeltingGauges;
    Handle<CUIItemThumbnailSlot> m_CurrentItem;
    std::vector<Handle<Node>> m_Star;
    std::vector<Handle<Node>> m_Star2;
    std::vector<Handle<Node>> m_SelectStar;
    Handle<Node> m_MaterialObj;
    Handle<Node> m_NotReforgingObj;
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<Text> m_RemainCountText;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_SmeltingButton;
    Handle<Text> m_SmeltingCountText;
    Handle<CUIButton> m_MinusButton;
    Handle<CUIButton> m_PlusButton;
    Handle<Node> m_LeftMoveObject;
    Handle<Node> m_RightMoveObject;
    Handle<CUIItemSubOptionResetPopup> m_ItemSubOptionResetPopup;
    Handle<CUIToggleGroup> m_Toggle;
    Handle<Node> m_ResetTapObj;
    Handle<Node> m_ResetTextObj;
    Handle<Node> m_SmeltingBtnGroup;
    Handle<Node> m_ResetBtnGroup;
    Handle<Node> m_SmeltingMaterialObj;
    Handle<Node> m_ResetMaterialObj;
    Handle<CUIItemThumbnailSlot> m_ResetMaterialItem;
    Handle<Text> m_ResetPriceText;
    Handle<Node> m_SellButtonObject;
    Handle<Node> m_DissolveButtonObject;
    Handle<Node> m_SellEffectObject;
    Handle<Node> m_DissolveEffectObject;
    std::vector<Handle<Node>> m_StarEffect;
    Handle<Node> m_SmeltingEndEffect;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_RecallEffect;
    /// The replay of a result runs this much faster: the substats, then the stars.
    float m_EffectTime = 2;
    float m_StartEffectTime = 2;

    Shared<CItem> m_ItemData;
    Shared<CItem> m_ResetItem;
    Row<CItemSmeltingTemplet> m_SmeltingRow;
    int64_t m_nNeedPrice = 0;
    int64_t m_nNeedResetPrice = 0;
    int64_t m_nItemUID = 0;
    int64_t m_nMaterialItemUID = 0;
    int m_nMaterialItemID = 0;
    int m_nNeedMaterialCount = 0;
    int m_nCurrentMaterialCount = 0;
    int m_nRemainCount = 0;
    int m_nSmeltingCount = 0;
    int m_nResetMaterialID = 0;
    SMELTING_STATE m_eSmelting_state = SMELTING_STATE::SMELTING;
    int m_nMaxSmeltingCount = 0;
    bool m_bExistHigh = false;
    bool m_bIncludePreset = false;
    int64_t m_nNextItemUID = 0;
    int64_t m_nAsset = 0;
    RewardInfoList m_ResultInfoList;
    DisplayItemList m_DisplayItemList;

    REFLECT(CUIItemSmelting, DisableRemainCount, NormalCount, m_CUISmeltingGauges, m_CurrentItem, m_Star, m_Star2,
            m_SelectStar, m_MaterialObj, m_NotReforgingObj, m_MaterialItem, m_RemainCountText, m_PriceText,
            m_SmeltingButton, m_SmeltingCountText, m_MinusButton, m_PlusButton, m_LeftMoveObject, m_RightMoveObject,
            m_ItemSubOptionResetPopup, m_Toggle, m_ResetTapObj, m_ResetTextObj, m_SmeltingBtnGroup, m_ResetBtnGroup,
            m_SmeltingMaterialObj, m_ResetMaterialObj, m_ResetMaterialItem, m_ResetPriceText, m_SellButtonObject,
            m_DissolveButtonObject, m_SellEffectObject, m_DissolveEffectObject, Optional(m_StarEffect),
            Optional(m_SmeltingEndEffect), Optional(m_TweenGroupPlayer), Optional(m_RecallEffect), OnClickConfirm,
            OnClickSmeltingMaxCount, OnClickSmeltingMinCount, OnClickPlus, OnClickMinus, OnClickResetConfirm,
            OnClickLeftMoveItem, OnClickRightMoveItem, OnClickSell, OnClickDissolve, OnClickMaterial, OnClickProb)
};
