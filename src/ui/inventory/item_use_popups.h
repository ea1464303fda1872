#pragma once

#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/shop/model/league_bundle.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/inventory/item_shortcut.h"
#include "ui/lists/character_select_scroll_view.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>

struct CItemTemplet;
class CItem;
class CShopProductData;
class CUIDisplayItem;
class CUIButton;
class CUICharacterToolTip;
class CUIItemThumbnail;
class CUIItemStatText;
class CUIItemToolTip;
class CUIToggle;
class CUIItemThumbnailSlot;
class Image;
class Slider;
class Text;

/// How many to take: boxes to open at once, or a product to buy. The answer is the count, 0 when cancelled; it sends
/// nothing itself.
class CUIItemUsePopup : public Behaviour, public IWindowResult<int> {
public:
    /// Item mode: up to the stack's quantity, starting at all of it.
    Shared<WindowResult<int>> Open(int64_t itemUID);
    /// Product mode: up to what the player can pay and may still buy.
    Shared<WindowResult<int>> Open(const CShopProductData& product, bool startAtMaximum);
    /// Advert mode: how many of the views still left to take at once, with what they give.
    Shared<WindowResult<int>> AdRewardOpen(int adMobID);
    void Close();
    void CloseIfOpen();
    bool IsOpen() const;

    /// The most a product allows: what is held over the price, within what is left of its limit.
    static int ProductMaximum(int64_t held, int price, int maxBuyCount, int bought);
    /// What the views numbered `count` down to 1 give, equal things summed.
    static std::vector<Shared<CUIDisplayItem>> AdRewards(int adMobID, int count);

    void OnClickCancel();
    void OnClickConfirm();
    void OnClickMinCount() { UpdateCount(1); }
    void OnClickMaxCount() { UpdateCount(m_MaxCount); }
    void OnClickMinusCount() { UpdateCount(m_UseCount - 1); }
    void OnClickPlusCount() { UpdateCount(m_UseCount + 1); }
    void OnSliderChange(float value);

    int UseCount() const { return m_UseCount; }
    int MaxCount() const { return m_MaxCount; }

private:
    /// Shows the popup with its slider's range; the count is set after.
    void Show();
    void ShowConfirm(bool withPrice);
    void UpdateCount(int count);
    /// The chosen count on the text, the slider, the rewards and the price.
    void ShowCount();
    void UpdateAdRewardUI();
    void UpdatePriceUI();

    Handle<Text> m_TitleText;
    Handle<Node> m_ThumbnailParent;
    Handle<Text> m_DescText1;
    Handle<Text> m_DescText2;
    Handle<Node> m_CountSettingObj;
    Handle<Text> m_CountText;
    Handle<Slider> m_CountSlider;
    /// The template's message and price parts; no mode of the popup changes them.
    Handle<Text> m_MsgText;
    Handle<Node> m_PriceObj;
    Handle<Text> m_PriceText;
    Handle<Image> m_BuyType;
    Handle<Text> m_ProductPriceText;
    /// The plain confirm of a count of boxes or adverts, and the one that names the price of a purchase.
    Handle<CUIButton> m_NoramlOK;
    Handle<CUIButton> m_BuyTypeOK;
    Handle<Node> m_AdRewardRoot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ThumbnailSlots;
    Handle<CUIItemThumbnail> m_Thumbnail;
    int m_AdMobID = -1;
    int m_ProductPrice = 0;
    int m_UseCount = 0;
    int m_MaxCount = 0;
    bool m_ProductMode = false;
    bool m_UseCristalCheck = false;

    REFLECT(CUIItemUsePopup, m_TitleText, m_ThumbnailParent, m_DescText1, m_DescText2, Optional(m_CountSettingObj),
            m_CountText, m_CountSlider, Optional(m_MsgText), m_PriceObj, Optional(m_PriceText), m_BuyType,
            m_ProductPriceText, m_NoramlOK, m_BuyTypeOK, m_AdRewardRoot, m_ThumbnailSlots, OnClickCancel,
            OnClickConfirm, OnClickMinCount, OnClickMaxCount, OnClickMinusCount, OnClickPlusCount, OnSliderChange)
};

/// What a choice box lets the player pick, one entry of its fixed rewards.
struct ChoiceEntry {
    UI_REWARD_ITEM_TYPE Type{};
    int ID = 0;
    int Count = 0;
    /// The kind of reward as the box's table gives it: an item, a hero, pieces, break pieces or a grown hero.
    REWARD_ITEM_TYPE Reward = REWARD_ITEM_TYPE::RIT_ITEM;
    /// The fixed options of equipment, or the level and stars of a grown hero; 0 for none.
    int ExpansionID = 0;
    /// In a league bundle, the product whose first goods the entry shows.
    Shared<CShopProductData> Product;
    /// Those goods as the product gives them, which may be an asset such as crystals or gold rather than an item.
    Shared<CUIDisplayItem> Goods;
};

/// The rules of a choice box's heroes, which have real branches.
namespace ItemChoiceRules {
/// Whether a pick of this kind is refused as it stands, and the words that say why (empty when it is not).
std::string RefusalOf(const ChoiceEntry& entry);
/// The boxes that bring the pieces still missing: rounded up, and one when a box gives none but some are missing.
int BoxesNeeded(int missing, int perBox);
/// Whether every break-piece choice is full already, so that the box has nothing left to give.
bool AllBreakPiecesFull(const std::vector<ChoiceEntry>& choices);
/// The hero list's entry for a hero choice, with what the player's heroes say of it.
CCharacterSelectItemData HeroEntryOf(const ChoiceEntry& choice);
/// The hero list with the owned mark on: pieces that can still be used first, then heroes not owned before owned
/// ones, each part in the box's order.
std::vector<CCharacterSelectItemData> OwnedMarkOrder(std::vector<CCharacterSelectItemData> entries);
}  // namespace ItemChoiceRules

class CUIItemSelectScrollCell : public CUIReuseCell<ChoiceEntry>, public IReuseCellSelect {
public:
    void UpdateContent(const ChoiceEntry& entry) override;
    void UpdateSelection() override;

private:
    Handle<CUIItemThumbnailSlot> m_Slot;
    Handle<Text> m_ItemNameText;
    /// A material reads how many are held; equipment lists the ranges of its main options instead.
    Handle<Text> m_ItemCountText;
    std::vector<Handle<CUIItemStatText>> m_ItemStatTexts;
    Handle<Node> m_SelectImage;
    /// Over an entry that is dimmed or may not be picked.
    Handle<Node> m_DimObj;
    /// The record of the item shown; none for a hero or an asset.
    Row<CItemTemplet> m_ItemTemplet;

    REFLECT(CUIItemSelectScrollCell, m_Slot, m_ItemNameText, Optional(m_ItemCountText), Optional(m_ItemStatTexts),
            m_SelectImage, Optional(m_DimObj))
};

class CUIItemSelectScrollView : public CUIReuseScrollView<ChoiceEntry> {
public:
    int Selected = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<ChoiceEntry>> cell) override;

    REFLECT(CUIItemSelectScrollView)
};

/// The choice of a choice box: which of its rewards, and how many boxes to open for it.
struct ItemSelectPopupData {
    int itemID = 0;  ///< 0 when nothing was chosen.
    int itemCount = 0;
};

/// Picks one of the rewards of a choice box, and how many boxes to open for it; or, for a league bundle of the arena
/// shop, one of its products to buy.
///
///     const ItemSelectPopupData choice = co_await popup->OpenItem(box->UID);
///     popup->OpenLeague(bundle, [](Shared<CShopProductData> product, int count) { ... });
class CUIItemSelectPopup : public PopupWindow, public IWindowResult<ItemSelectPopupData> {
public:
    using ProductBuyResult = std::function<void(Shared<CShopProductData>, int count)>;

    /// The held box `boxUID`; or, with a record id, what a box of that record offers, without the means to choose,
    /// which answers with nothing chosen.
    Shared<WindowResult<ItemSelectPopupData>> OpenItem(int64_t boxUID, int templetID = 0);
    /// League mode: the bundle's products that can still be bought. The chosen one goes through the shop's buy check
    /// and buy popup; once the player can pay for the count, the popup closes and hands both to `onBuy`.
    void OpenLeague(CUIPVPLeagueBundleData bundle, ProductBuyResult onBuy);
    void InitializeExternalData();

    /// The fixed rewards of a box, which its owner picks among.
    static std::vector<ChoiceEntry> ChoicesOf(int rewardID);
    /// The products of a bundle that can still be bought, each with the first goods it gives.
    static std::vector<ChoiceEntry> ProductsOf(const CUIPVPLeagueBundleData& bundle);
    /// What a bundle product's purchase limit says, and whether its area is shown at all.
    static std::string BuyLimitText(const CShopProductData& product, bool& shown);

    void OnClickConfirm();
    void OnClickCancel();
    void OnClickProductBuy();
    void OnClickPVPLeagueProduct(int index);
    void OnClickCharacter(int characterID);
    void OnToggleCheckCharacter(bool on);
    void OnClickMinCount() { UpdateCount(1); }
    void OnClickMaxCount() { UpdateCount(m_MaxCount); }
    void OnClickMinusCount() { UpdateCount(m_UseCount - 1); }
    void OnClickPlusCount() { UpdateCount(m_UseCount + 1); }
    /// The slider lands on the nearest whole count, halves going to the even one.
    void OnSliderChange(float value);
    /// The back key takes back the pick.
    bool OnTopSubMenuBackStep() override;

    int UseCount() const { return m_UseCount; }
    int SelectID() const { return m_nSelectID; }
    const std::vector<CCharacterSelectItemData>& HeroList() const { return m_SortedSelectCharacterDataList; }

protected:
    void OnClose() override;

private:
    void OpenPreview(int templetID);
    void UpdateItemUI();
    void UpdatePVPLeagueBundleProductUI();
    void ShowAreas(bool heroes, bool bundle);
    void SetCharacterList(bool ownedMark);
    void UpdateCount(int count);
    void OnChoose(int index);
    void ShowHeroCard(const ChoiceEntry& entry);
    void ShowItemCard(const ChoiceEntry& entry);
    void ShowBuyLimit(const CShopProductData& product);
    /// Sets the counts that a hero's pieces allow: as many boxes as bring the missing ones, within the stack.
    void SetPieceCounts(const ChoiceEntry& entry);
    Routine CoConfirm(ChoiceEntry entry, int count);
    Routine CoBuy(Shared<CShopProductData> product);
    /// The first choice that may be picked as it stands.
    int DefaultPick() const;
    void SetChoices(std::vector<ChoiceEntry> choices);
    bool IsCharacterChoice() const;
    int IndexOfHero(int characterID) const;
    bool HeroAreaShown() const;

    Handle<Text> m_TitleText;
    Handle<Node> m_ItemSelectObj;
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<CUIItemSelectScrollView> m_ItemScrollView;
    Handle<Text> m_CountText;
    Handle<CUIButton> m_OKButton;
    Handle<Node> m_CountSettingObj;
    Handle<Slider> m_CountSlider;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_BuyPriceObj;
    Handle<Node> m_BuyLimitObj;
    Handle<Text> m_BuyLimitCountText;
    Handle<Text> m_BuyCostText;
    Handle<Image> m_BuyCostIconImage;
    Handle<Node> m_CharacterSelectObj;
    Handle<CUICharacterToolTip> m_CharacterToolTip;
    Handle<CUICharacterSelectScrollView> m_CharacterScrollView;
    Handle<Node> m_CharacterCheckObj;
    Handle<CUIToggle> m_CharacterCheckToggle;
    Handle<Node> m_CharacterSelectButton;
    Handle<Node> m_CharacterSelectLayoutGroup;
    Handle<Node> m_CharacterCountSettingObj;
    Handle<Text> m_CharacterCountText;
    Handle<Slider> m_CharacterCountSlider;

    std::vector<ChoiceEntry> m_Choices;
    /// The choices by id; for items also the amount a box gives and the expansion of its fixed options.
    std::vector<int> m_ItemIDList;
    std::vector<int> m_ItemCountList;
    std::vector<int> m_RewardGroupExpansionIDList;
    /// The bundle's products still on sale, in the list's order.
    std::vector<Shared<CShopProductData>> m_ProductDataList;
    std::vector<CCharacterSelectItemData> m_SelectCharacterDataList;
    std::vector<CCharacterSelectItemData> m_SortedSelectCharacterDataList;
    CUIPVPLeagueBundleData m_PVPLeagueBundleData;
    ProductBuyResult m_ProductBuyResult;
    /// The kind of the box's last entry, which says how the whole box is chosen from.
    REWARD_ITEM_TYPE m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_ITEM;
    int64_t m_ItemUID = 0;
    int m_ItemID = 0;
    int m_nSelectID = 0;
    /// The place of the pick among the choices; -1 for none.
    int m_SelectIndex = -1;
    int m_nStackCount = 1;
    int m_UseCount = 1;
    int m_MaxCount = 1;
    bool m_bAsking = false;

    REFLECT(CUIItemSelectPopup, m_TitleText, m_ItemSelectObj, m_ItemToolTip, m_ItemScrollView, m_CountText, m_OKButton,
            m_CountSettingObj, m_CountSlider, m_BuyButton, m_BuyPriceObj, m_BuyLimitObj, m_BuyLimitCountText,
            m_BuyCostText, m_BuyCostIconImage, m_CharacterSelectObj, m_CharacterToolTip, m_CharacterScrollView,
            m_CharacterCheckObj, m_CharacterCheckToggle, m_CharacterSelectButton, m_CharacterSelectLayoutGroup,
            m_CharacterCountSettingObj, m_CharacterCountText, m_CharacterCountSlider, OnClickConfirm, OnClickCancel,
            OnClickProductBuy, OnToggleCheckCharacter, OnClickMinCount, OnClickMaxCount, OnClickMinusCount,
            OnClickPlusCount, OnSliderChange)
};

/// Sells part of a stack of materials. The answer is true once something was sold.
class CUIItemSell : public PopupWindow, public IWindowResult<bool> {
public:
    /// `onSellComplete` runs after a sale that the server accepted, before the window closes.
    Shared<WindowResult<bool>> Open(const Shared<CItem>& item, std::function<void()> onSellComplete = {});
    Shared<WindowResult<bool>> Open(int64_t uid, std::function<void()> onSellComplete = {});

    void OnClickMinCount() { UpdateCount(1); }
    void OnClickLeftCount() { UpdateCount(m_nCurrentCount - 1); }
    void OnClickRightCount() { UpdateCount(m_nCurrentCount + 1); }
    void OnClickMaxCount() { UpdateCount(m_nMaxCount); }
    void OnClickSlider(float value) { UpdateCount(int(value)); }
    void OnClickSell();

protected:
    void OnOpen() override;
    void OnClose() override {
        m_OnSellComplete = {};
        m_Result->Done();
    }
    void Release() override;

private:
    /// The stack as it stands now: the count starts again at one.
    void UpdateContent();
    void UpdateCount(int count);
    Routine CoSell(int64_t uid, int count);

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<CUIButton> m_OkButton;
    Handle<Text> m_NameText;
    Handle<Text> m_CountText;
    Handle<Text> m_PriceText;
    Handle<Text> m_DescText;
    Handle<Slider> m_MultiCountSlider;
    Handle<Image> m_MultiBuyIconImages;
    Shared<CItem> m_Item;
    int64_t m_ItemUID = 0;
    int m_nCurrentCount = 0;
    int m_nMaxCount = 0;
    int m_nPriceValue = 0;
    std::function<void()> m_OnSellComplete;

    REFLECT(CUIItemSell, m_ItemThumbnailSlot, m_OkButton, m_NameText, m_CountText, m_PriceText, m_DescText,
            m_MultiCountSlider, m_MultiBuyIconImages, OnClickMinCount, OnClickLeftCount, OnClickRightCount,
            OnClickMaxCount, OnClickSlider, OnClickSell)
};
