#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"
#include "foundation/symbol.h"
#include "ui/inventory/item_shortcut.h"

#include <cstdint>
#include <functional>

class CCharacterData;
class CItem;
class CUIButton;
class CUIDisplayItem;
class CUIEquipmentSetText;
class CUIFaceIcon;
class CUIGemSlotStatText;
class CUIItemStatText;
class CUIItemThumbnail;
class CUIItemUniqueOptionText;
class CUITextGradient;
class CUIRedDot;
class CItemMainOption;
class CItemSpecialOption;
class CUISingularityStatText;
class Image;
class RawImage;
struct CCostumeTemplet;
struct CRewardTemplet;
class RectTransform;
class CUIDropEquipTooltip;
class Text;

/// The card of one item: its picture, name, grade and slot, stats or gem places, set and unique options, its wearer,
/// the places that give it, and the buttons for what may be done with it. Anything that is not equipment or a gem
/// shows a simpler card of two labelled values. The window that holds it says what the buttons do.
class CUIItemToolTip : public Behaviour {
public:
    /// An owned item by its UID; 0 empties the card.
    void Open(int64_t uid, bool showButtons, bool showLock);
    /// With a wearer given, the card belongs to that wearer's screen: change and release stay for the screen to offer.
    void Open(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool showLock);
    /// Something that is not owned, or not an item at all: a reward, an asset, a piece, a ticket.
    void Open(const Shared<CUIDisplayItem>& item, bool disableQuantity, bool showLock);
    /// A record, showing the player's own stack of it when there is one.
    void OpenTempletID(int templetID, bool showButtons);
    /// A random equipment reward that lies between two records: the higher one's card, titled with the reward's name,
    /// with each main option's range from the lower record to the higher and the set options it may carry.
    void OpenRewardView(const Symbol& titleSymbol, const std::string& iconName, int minItemID, int maxItemID,
                        const std::vector<int>& setOptionIDs);
    /// The candidate of an equipment change, its stats set against the piece it would replace (0 for an empty slot);
    /// no buttons but the lock.
    void OpenChangeEquipment(int64_t originUID, int64_t changeUID, bool showLock);
    /// A ticket, shown on its own (the display item names the ticket and the count).
    void OpenTicket(const Shared<CUIDisplayItem>& item, bool unused = false);
    /// The points of an event game; the display item's templet id is the game's type.
    void OpenEventGame(const Shared<CUIDisplayItem>& item, bool unused = false);
    /// A title of the adventure licence; the display item's templet id is the title's record.
    void OpenAdventureLicenseTitle(const Shared<CUIDisplayItem>& item, bool unused = false);
    /// A thing of the infiltration board. A product id other than 0 names the shop product whose name and sub text
    /// stand for the item's own; with the owned count, the count reads as held rather than as given.
    void OpenInfiltrateItem(const Shared<CUIDisplayItem>& item, int productTempletID, bool showOwnedCount);
    /// The piece that serves any character.
    void SetPublicPiece(int64_t count);
    /// A buff of the event buffs: the display item's templet id is the buff group, its count the hours it lasts.
    void SetBuff(const Shared<CUIDisplayItem>& item);
    /// A profile frame; an unknown one shows the empty card.
    void SetUserFrame(int frameID);
    /// A costume, with the button that shows it on its hero; an unknown one shows the empty card.
    void SetCostume(int costumeID);
    /// The card of a piece about to be crafted, with a confirm and a cancel in place of the buttons.
    void SetCustomCraft(const Shared<CItem>& item, std::function<void(bool)> action);
    /// The name is narrower while a price stands beside it.
    void SetPriceActive(bool active);
    /// Only on a card whose template has a price.
    void SetPrice(ASSET_TYPE asset, int64_t price);
    void Close();

    /// What the card shows, as a kind of reward: a piece, a break piece or an item.
    REWARD_ITEM_TYPE GetRewardItemType() const;
    Row<CCostumeTemplet> ShownCostume() const { return m_CostumeTemplet; }

    /// With either flag the change, release and enchant (or, for special equipment, the gem equip) buttons show, and
    /// they take taps only with `interactable`; with neither they and the gem manage are hidden.
    void ChangeInteractable(bool interactable, bool show);
    void SetActiveButtonRoot(bool active);
    /// Shows the release per the flag; it may be pressed only while the shown piece is worn.
    void SetReleaseButton(bool active);
    void ToggleChangeButton(bool interactable);
    void ToggleReleaseButton(bool interactable);
    void ToggleGemEquipButton(bool interactable);
    /// The growth button; while it may be pressed its red dot follows the shown piece.
    void ToggleEnchantButton(bool interactable);
    /// Points the growth button's dot at the shown piece, or hides it.
    void ShowEnchantRedDot(bool shown);
    /// The second value of the card reads the count.
    void SetItemCount(int count);
    /// Shows the places that give the thing beside its description, which grows into their room when they are hidden.
    void ShowShortcutScrollView(bool show);
    bool IsOpen() const;
    /// A main option that may turn out as any of its group's records; an empty one for a group without records.
    static Shared<CItemMainOption> GetMainOption(int groupID);
    /// Offers the merge of a material from its family (in the lobby) even where the card's other buttons stay hidden.
    void SetMergeMenu(bool merge);
    /// Shows the button that looks for the material in held boxes, and the button row.
    void SetActiveCheckInventory();
    /// In the sale and dissolve states the lock may not change.
    void SetLockAble(bool lockAble);

    int64_t ItemUID() const { return m_nItemUID; }
    int TempletID() const { return m_nTempletID; }

    /// Sub types whose use button offers the stack for sale.
    static bool IsMaterialSellType(ITEM_SUB_TYPE type);
    /// The lobby background that a box gives first, shown on its card: empty when it gives none or the background
    /// has no picture for it.
    static std::string BoxPreviewPicture(int itemTempletID);
    /// Whether a box's contents may be looked at before it is opened: not when every outcome is a character whose
    /// pieces are already full.
    static bool ShowsPreview(int itemTempletID);
    /// True when every outcome of the reward is a character or piece whose character holds its pieces in full.
    static bool CheckRewardTemplets(const CRewardTemplet* reward);
    /// What the use button of a material or box says, or empty when it offers nothing.
    static std::string UseButtonKey(const CItem& item, bool mergeOffered);

    void SetEnchantAction(std::function<void(int64_t)> action) { m_EnchantAction = std::move(action); }
    void SetChangeAction(std::function<void(int64_t)> action) { m_ChangeAction = std::move(action); }
    void SetReleaseAction(std::function<void(int64_t)> action) { m_ReleaseAction = std::move(action); }
    void SetGemEquipAction(std::function<void(int64_t)> action) { m_GemEquipAction = std::move(action); }

    std::function<void(int64_t uid)> OnUseAction;
    std::function<void(int64_t uid)> m_EnchantAction;
    std::function<void(int64_t uid)> m_ReleaseAction;
    /// Offered for a worn piece while it is set: put another piece in its place.
    std::function<void(int64_t uid)> m_ChangeAction;
    /// Offered for special equipment in place of the enchant: its gems and its special enchant.
    std::function<void(int64_t uid)> m_GemEquipAction;
    std::function<void(int64_t uid)> OnEquipLockAction;
    /// Offered on a gem's card: the gem workshop.
    std::function<void()> OnGemManageAction;
    std::function<void(int itemID, REWARD_ITEM_TYPE type)> OnShortcutPopupAction;
    /// Offered for a material of a family that combines; it gets the material's templet.
    std::function<void(int itemID)> OnMergeAction;

    /// Whether the growth of the item may be taken back: owned six-star gear of rare grade or better, of the
    /// ordinary slots, that is not arena gear and has no singularity.
    static bool ShowsEnchantReset(const CItem& item);

    void OnClickUse();
    void OnClickEnchant();
    void OnClickRelease();
    void OnClickChange();
    /// The stats that a main option of a piece not yet owned may roll as.
    void OnClickRandomStatsDescToolTip();
    void OnCloseRandomStatsDescToolTip();
    void OnClickGemEquip();
    void OnClickGemManage();
    void OnClickEquipLock();
    void OnClickShortCutPopup();
    void OnClickPreview();
    void OnClickMerge();
    void OnClickEnchantReset();
    void OnClickCheckInventory();
    void OnClickCraftConfirmButton();
    void OnClickCraftCancelButton();
    /// Shown on the tactics screen only: its window offers the presets for the shown piece's slot.
    void OnClickTacticsPresetChange();
    /// Heard with true when the player confirms the craft, false when they cancel it.
    std::function<void(bool confirm)> OnCraftAction;

protected:
    void OnCreated() override;

private:
    void Reset();
    void SetNoItem();
    /// The card of an item object; the use button stands only with `visibleButton`.
    void SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, bool visibleButton);
    /// A display item that is given.
    void OpenDisplayItem(const Shared<CUIDisplayItem>& item);
    /// A display item that is shown only.
    void OpenDisplayOnly(const Shared<CUIDisplayItem>& item);
    void TakeDisplayItem(const CUIDisplayItem& item);
    void ShowDisplayedItem(const Shared<CUIDisplayItem>& shown, int64_t quantity);
    void ShowShortcutButton(bool equipment);
    /// The buttons of the cards that are not an item's: none of them, nor their row.
    void HideSimpleCardButtons();
    void SetEquip(const Shared<CItem>& item, const Shared<CCharacterData>& wearer);
    void SetGem(const Shared<CItem>& item);
    void SetMaterial(const Shared<CItem>& item, bool visibleButton);
    void SetBoxImagePreview(const CItem& item);
    void SetPiece(int characterID, int64_t count, bool breakPiece);
    void SetAsset(const Shared<CUIDisplayItem>& item);
    void SetTicket(const Shared<CUIDisplayItem>& item);
    /// The piece that serves any character.
    void SetEventGame(const Shared<CUIDisplayItem>& item);
    void SetPrivewBtn(int templetID);
    void SetUseButtonText(const std::string& key);
    void SetOther(const std::string& label1, const std::string& value1, const std::string& label2,
                  const std::string& value2, const std::string& desc);
    void SetTitle(const std::string& name, ITEM_GRADE grade, int singularityStep);
    void SetWearer(const CItem& item, const Shared<CCharacterData>& wearer);
    void HideRewardSetOptions();
    /// Shows the set options a reward may come with; true when any was named.
    bool SetRewardSetOptions(const std::vector<int>& setOptionIDs);
    void ApplyCalculatedSize(bool always = false);
    void SetLockState(bool locked);
    void SetThumbnail(const std::function<void(CUIItemThumbnail&)>& fill);
    void InitItemShortcutScrollView();
    void OnLockApplied(int64_t uid, bool lock);
    Routine CoEnchantReset(int64_t uid);

    Handle<Node> m_ThumbnailParent;
    Handle<Text> m_TitleText;
    /// Colours the name of a piece past its singularity.
    Handle<CUITextGradient> m_TitleGradient;
    Handle<Text> m_TypeText;
    Handle<Text> m_EquipNameText;
    Handle<Text> m_CountText;
    Handle<Node> m_NoticeObj;
    Handle<Node> m_InfoObj;
    Handle<RectTransform> m_WearerRoot;
    /// A hero's piece: one plate per basic star, the mark of a rare hero, the face's parent and the two frames.
    Handle<Node> m_PieceObj;
    std::vector<Handle<Node>> m_PieceGrades;
    Handle<Node> m_PieceRareObj;
    Handle<RectTransform> m_PieceTm;
    Handle<Node> m_PieceFrontObj;
    Handle<Node> m_BreakPieceFrontObj;
    std::vector<Handle<Node>> m_LockObj;

    Handle<Node> m_EquipObj;
    Handle<Text> m_ClassLimitText;
    std::vector<Handle<CUIItemStatText>> m_MainTexts;
    Handle<Text> m_SimpleSubText;
    Handle<Node> m_SubRoot;
    std::vector<Handle<CUIItemStatText>> m_SubTexts;
    Handle<Node> m_GemRoot;
    std::vector<Handle<CUIGemSlotStatText>> m_GemSlotTexts;
    Handle<Node> m_ExclusiveRoot;
    Handle<Image> m_ExclusiveIcon;
    Handle<Text> m_ExclusiveText;
    Handle<CUIEquipmentSetText> m_SetOptionText;
    Handle<Node> m_SpecialRoot;
    Handle<CUIItemUniqueOptionText> m_SpecialOptionText;
    Handle<CUISingularityStatText> m_SingularityText;

    Handle<Node> m_OtherObj;
    Handle<Text> m_Main1Text;
    Handle<Text> m_MainValue1Text;
    Handle<Node> m_Main2Root;
    Handle<Text> m_Main2Text;
    Handle<Text> m_MainValue2Text;
    Handle<Text> m_DescriptionText;
    /// A box that gives a lobby background shows the background.
    Handle<RawImage> m_BoxImagePreview;

    Handle<Node> m_ShortcutRoot;
    Handle<CUIItemShortcutScrollView> m_ItemShortcutScrollView;

    Handle<Node> m_ButtonRoot;
    Handle<CUIButton> m_UseButton;
    Handle<CUIButton> m_EnchantButton;
    Handle<CUIButton> m_ReleaseButton;
    Handle<CUIButton> m_ChangeButton;
    Handle<CUIDropEquipTooltip> m_RandomStatsDescToolTip;
    Handle<Node> m_RandomStatsButton;
    Handle<CUIButton> m_GemEquipButton;
    Handle<CUIButton> m_GemManageButton;
    Handle<CUIButton> m_LockButton;
    Handle<Text> m_LockText;
    Handle<CUIButton> m_ShortcutButton;
    Handle<CUIButton> m_PreviewButton;
    Handle<CUIButton> m_MergeButton;
    Handle<CUIButton> m_ResetButton;
    Handle<CUIButton> m_CheckInventoryButton;
    Handle<CUIButton> m_TacticsButton;
    Handle<CUIRedDot> m_EnchantRedDot;
    /// The set options a random reward may come with, one picture and name each.
    Handle<Node> m_RewardSetOptionRoot;
    std::vector<Handle<Image>> m_RewardSetOptions;
    std::vector<Handle<Text>> m_RewardSetOptionTexts;
    Handle<Node> m_PriceObj;
    Handle<Text> m_PriceText;
    Handle<Image> m_PriceAssetIcon;
    Handle<Node> m_CustomCraftRoot;
    Handle<Text> m_CustomCraftCountText;
    Handle<CUIItemThumbnail> m_ItemThumbnail;
    Handle<CUIFaceIcon> m_WearerFace;
    /// The piece face, kept with its name until another face is needed.
    Handle<CUIFaceIcon> m_FaceIcon;
    std::string m_strLoadedIcon;

    /// Set by a template whose card takes the height of what it shows instead of its layout's.
    bool m_bCalculateSize = false;
    /// The width of the name beside a price, and without one.
    float m_TitleWidthWithPrice = 200;
    float m_TitleWidthWithoutPrice = 360;
    bool m_bCharacterPiece = false;
    bool m_bCharacterBreakPiece = false;
    /// The player's own item shown, 0 for a record, a reward or anything that is not an item.
    int64_t m_nItemUID = 0;
    int m_nTempletID = 0;
    int64_t m_nDisplayItemCount = 0;
    std::string m_strType;
    std::string m_strColorFormat0 = "<color=#BAA47D>{0}</color>  <color=#C8C8C8>{1}</color>";
    bool m_bSimpleEquipItem = false;
    /// The piece that the shown one would replace, in the change view only.
    int64_t m_nOriginItemUID = 0;
    bool m_bShowEquipLockBtn = false;
    Row<CCostumeTemplet> m_CostumeTemplet;
    bool IsMergeMenu = false;
    float fSize = 0;
    /// In the sale and dissolve states the lock may not change.
    bool IsLockAble = true;
    bool m_bInit = false;

    REFLECT(CUIItemToolTip, m_ThumbnailParent, m_TitleText, Optional(m_TitleGradient), Optional(m_TypeText),
            Optional(m_TacticsButton), Optional(m_EnchantRedDot), Optional(m_RewardSetOptionRoot),
            Optional(m_RewardSetOptions), Optional(m_RewardSetOptionTexts), m_bCalculateSize,
            OnClickTacticsPresetChange, m_EquipNameText, m_CountText, m_NoticeObj, m_InfoObj, m_WearerRoot,
            Optional(m_PieceObj), Optional(m_PieceGrades), Optional(m_PieceRareObj), Optional(m_PieceTm),
            Optional(m_PieceFrontObj), Optional(m_BreakPieceFrontObj), m_LockObj, m_EquipObj, m_ClassLimitText,
            m_MainTexts, m_SimpleSubText, m_SubRoot, m_SubTexts, m_GemRoot, m_GemSlotTexts, m_ExclusiveRoot,
            Optional(m_ExclusiveIcon), m_ExclusiveText, m_SetOptionText, m_SpecialRoot, m_SpecialOptionText,
            m_SingularityText, m_OtherObj, m_Main1Text, m_MainValue1Text, m_Main2Root, m_Main2Text, m_MainValue2Text,
            m_DescriptionText, Optional(m_BoxImagePreview), m_ShortcutRoot, m_ItemShortcutScrollView, m_ButtonRoot,
            m_UseButton, m_EnchantButton, m_ReleaseButton, Optional(m_ChangeButton), m_GemEquipButton,
            m_GemManageButton, m_LockButton, m_LockText, m_ShortcutButton, m_PreviewButton, m_CheckInventoryButton,
            m_MergeButton, m_ResetButton, Optional(m_PriceObj), Optional(m_PriceText), Optional(m_PriceAssetIcon),
            Optional(m_CustomCraftRoot), Optional(m_CustomCraftCountText), OnClickCraftConfirmButton,
            OnClickCraftCancelButton, OnClickUse, OnClickEnchant, OnClickRelease, OnClickChange,
            Optional(m_RandomStatsDescToolTip), Optional(m_RandomStatsButton), OnClickRandomStatsDescToolTip,
            OnCloseRandomStatsDescToolTip, OnClickGemEquip, OnClickGemManage, OnClickEquipLock, OnClickShortCutPopup,
            OnClickPreview, OnClickCheckInventory, OnClickMerge, OnClickEnchantReset)
};

/// One unique option, or one set option, as a picture and its name: the heroes' equipment screens and the tactics
/// presets list them so.
class CUIItemSpecialOptionText : public Behaviour {
public:
    /// The option's picture, and its name with its level.
    void SetSpecialOption(const Shared<CItemSpecialOption>& option);
    /// A set option by its record: picture and name.
    void SetSetOption(int setOptionID);
    void HideEffect() const;

private:
    void RestartEffect();
    void SetIcon(const std::string& iconName);

    Handle<Image> m_Icon;
    Handle<Text> m_NameText;
    Handle<Node> m_EffectObject;

    REFLECT(CUIItemSpecialOptionText, m_Icon, m_NameText, Optional(m_EffectObject))
};
