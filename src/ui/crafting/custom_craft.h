#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CItem;
class CUIButton;
class CUICustomCraftConsecutivelyAfootPopup;
class CUICustomCraftConsecutivelyMainPopup;
class CUICustomCraftConsecutivelyNoticePopup;
class CUICustomCraftSelectBaseItem;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUILobbyButton;
class Image;
class Text;
struct CCustomCraftData;

REFLECT_ENUM(CUSTOM_CRAFT_CHAPTER_TYPE, int, None = 0, SubType = 1, SpecialOption = 2, MainOption = 3, SubOption = 4)

namespace CustomCraftRules {

/// The chapter that the window opens on: the one after the last completed, and never past the sub options.
CUSTOM_CRAFT_CHAPTER_TYPE SelectedChapter(int completed);
/// A chapter beyond the next one to complete cannot be opened yet.
bool IsChapterLocked(int completed, CUSTOM_CRAFT_CHAPTER_TYPE chapter);
/// The effection that completing the chapter costs for that part: the main options are paid for on weapons and
/// accessories only.
int64_t CompleteCost(CUSTOM_CRAFT_CHAPTER_TYPE chapter, int subType);
/// The stat names of the chosen main options, one a line, up to the first place without an option record.
std::string MainOptionLines(const std::vector<int>& optionIDs);
/// The craft as the crafted item will be: its main and sub options and its unique options.
Shared<CItem> PreviewItem(const CCustomCraftData& craft);
/// Whether the red dot's preference is to note the reset time now; `stored` is what it holds.
bool ShouldStoreResetTime(std::string_view stored, DateTime now);
/// The device preference's key.
std::string RedDotKey();

}  // namespace CustomCraftRules

/// One of the four chapters across the top: locked until the one before is done, marked once it is.
class CUICustomCraftChapterButtonItem : public Behaviour {
public:
    void SetData(CUSTOM_CRAFT_CHAPTER_TYPE chapter, CUSTOM_CRAFT_CHAPTER_TYPE selected, int completed,
                 std::function<void(CUSTOM_CRAFT_CHAPTER_TYPE)> onClick);
    void OnClickThisItem();

private:
    Handle<Node> m_IconRootObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_SelectObject;
    std::vector<Handle<Text>> m_NameTexts;
    CUSTOM_CRAFT_CHAPTER_TYPE m_eThisChapterType = CUSTOM_CRAFT_CHAPTER_TYPE::None;
    int m_eCompleteChapterType = 0;
    std::function<void(CUSTOM_CRAFT_CHAPTER_TYPE)> m_OnClickItem;

    REFLECT(CUICustomCraftChapterButtonItem, m_IconRootObject, m_LockObject, m_CompleteObject, m_SelectObject,
            m_NameTexts, OnClickThisItem)
};

/// The piece as designed so far: its part, the item, its main options and the chapters done.
class CUICustomCraftLeftTargetItem : public Behaviour {
public:
    void UpdateUI(int completed);
    void SetEmpty();
    void SetCompleteEffect(CUSTOM_CRAFT_CHAPTER_TYPE chapter);
    void SetEffectDeactive();
    void OnClickItemSlot();

private:
    Handle<Text> m_RemainCountText;
    Handle<Image> m_SubTypeSelectImage;
    Handle<CUIItemThumbnailSlot> m_TargetItemThumbnailSlot;
    std::vector<Handle<Node>> m_ProgressDotObjects;
    std::vector<std::string> m_SubTypeSprites;
    Handle<Node> m_MainOptionRootObject;
    Handle<Text> m_MainOptionText;
    Handle<Node> m_ItemDescButtonObject;
    std::vector<Handle<Node>> m_ChapterCompleteEffects;
    Handle<Node> m_SubTypeSelectIconEffect;
    Handle<Node> m_AddOptionEffect;
    Handle<Node> m_MainOptionTextEffect;

    REFLECT(CUICustomCraftLeftTargetItem, m_RemainCountText, m_SubTypeSelectImage, m_TargetItemThumbnailSlot,
            m_ProgressDotObjects, m_SubTypeSprites, m_MainOptionRootObject, m_MainOptionText, m_ItemDescButtonObject,
            m_ChapterCompleteEffects, m_SubTypeSelectIconEffect, m_AddOptionEffect, m_MainOptionTextEffect,
            OnClickItemSlot)
};

/// The buttons under the chapters: complete the chapter, roll the sub options (once or until targets are met),
/// craft, and the way to where effection is earned.
class CUICustomCraftBottomButtonItem : public Behaviour {
public:
    void SetData(Handle<CUICustomCraftSelectBaseItem> panel, CUSTOM_CRAFT_CHAPTER_TYPE selected);
    void OnClickCompleteButton();
    void OnClickSubOptionChangeButton();
    void OnClickCraftButton();
    void OnClickConsecutivelyChange();
    void OnClickMoveContent();

    Handle<CUIButton> m_ChapterCompleteButton;
    Handle<CUIButton> m_OptionChangeButton;
    Handle<CUIButton> m_CraftButton;
    Handle<CUIButton> m_RuinIslandMoveBtn;
    Handle<CUIButton> m_ConsecutivelyChange;

protected:
    void OnCreated() override;

private:
    void SetRuinIslandButton();

    Handle<Text> m_DescText;
    Handle<Text> m_ChapterCompleteCostText;
    Handle<Text> m_OptionChangeCostText;
    Handle<Text> m_CraftCostText;
    int CUSTOM_CRAFT_COST_SUB_TYPE = 0;
    int CUSTOM_CRAFT_COST_ITEM_ID = 0;
    int CUSTOM_CRAFT_COST_MAIN_OPTION = 0;
    int CUSTOM_CRAFT_COST_SUB_OPTION = 0;
    int CUSTOM_CRAFT_COST_CRAFT = 0;
    Handle<CUICustomCraftSelectBaseItem> m_SelectBaseItem;
    int64_t m_nCompleteCost = 0;

    REFLECT(CUICustomCraftBottomButtonItem, m_ChapterCompleteButton, m_OptionChangeButton, m_CraftButton,
            m_RuinIslandMoveBtn, m_ConsecutivelyChange, m_DescText, m_ChapterCompleteCostText, m_OptionChangeCostText,
            m_CraftCostText, OnClickCompleteButton, OnClickSubOptionChangeButton, OnClickCraftButton,
            OnClickConsecutivelyChange, OnClickMoveContent)
};

/// In place of the chapters once the period's craft is made: the time to the reset and an extra craft to buy.
class CUICustomCraftRightEmptyItem : public Behaviour {
public:
    void Init(std::function<void()> onChange);
    void OnClickBuyCount();

private:
    Routine CheckResetTime();
    Routine CoBought();

    Handle<CUIButton> m_CountBuyButton;
    Handle<Text> m_CostText;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_BuyCountEffect;
    Handle<Image> m_AssetImage;
    Handle<Node> m_AddMaterialTextObj;
    std::function<void()> m_OnChange;
    int m_AddMaterialID = 0;
    Shared<CItem> m_AddMaterialItem;
    bool m_bAddMaterial = false;
    RoutineHandle m_Countdown;
    double m_NextReload = 0;  ///< Unscaled time.

    REFLECT(CUICustomCraftRightEmptyItem, m_CountBuyButton, m_CostText, m_RemainTimeText, m_BuyCountEffect,
            m_AssetImage, m_AddMaterialTextObj, OnClickBuyCount)
};

/// The piece as it will be crafted, shown on the item card, asked about once more before the gold is spent.
class CUICustomCraftConfirmPopup : public Behaviour {
public:
    void Open(std::function<void()> onConfirm);
    void Close();
    bool IsShown() const;

private:
    Handle<CUIItemToolTip> m_ItemToolTip;
    std::function<void()> m_OnCraftConfrim;

    REFLECT(CUICustomCraftConfirmPopup, m_ItemToolTip, Close)
};

/// The custom craft: one piece of equipment a period, designed through four chapters (its part, the item with its
/// special option, its main options, its sub options) and then crafted.
class CUICustomCraft : public CUIWindow {
public:
    void Open() { OpenUI(); }
    /// The change action of every step panel: the whole window again from the craft's state.
    void OnChangeData() { OnOpen(); }
    /// The craft's state again from the server, then the window.
    void OnChangeCountData();
    void OnClickChapterButtonItem(CUSTOM_CRAFT_CHAPTER_TYPE chapter);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

    CUSTOM_CRAFT_CHAPTER_TYPE SelectedChapter() const { return m_eSelectType; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void UpdateUI();
    static void UpdateRedDotPreference();

    std::vector<Handle<CUICustomCraftChapterButtonItem>> m_ChapterButtonItems;
    Handle<CUICustomCraftLeftTargetItem> m_LeftTargetItem;
    Handle<CUICustomCraftBottomButtonItem> m_BottomButtonItem;
    Handle<CUICustomCraftRightEmptyItem> m_RightEmptyItem;
    Handle<Node> m_NormalObject;
    std::vector<Handle<CUICustomCraftSelectBaseItem>> m_SelectItems;
    Handle<Node> m_SubOptionChangePopup;
    Handle<CUICustomCraftConfirmPopup> m_CraftConfrimPopup;
    Handle<CUICustomCraftConsecutivelyMainPopup> m_ConsecutivelyMainPopup;
    Handle<CUICustomCraftConsecutivelyNoticePopup> m_ConsecutivelyNoticePopup;
    Handle<CUICustomCraftConsecutivelyAfootPopup> m_ConsecutivelyAfootPopup;
    int m_eCompleteType = 0;
    CUSTOM_CRAFT_CHAPTER_TYPE m_eSelectType = CUSTOM_CRAFT_CHAPTER_TYPE::SubType;

    REFLECT(CUICustomCraft, m_ChapterButtonItems, m_LeftTargetItem, m_BottomButtonItem, m_RightEmptyItem,
            m_NormalObject, m_SelectItems, Optional(m_SubOptionChangePopup), m_CraftConfrimPopup,
            m_ConsecutivelyMainPopup, m_ConsecutivelyNoticePopup, m_ConsecutivelyAfootPopup)
};

/// The custom craft's corner of the home base's hub: the time to the reset, or an extra craft to buy.
class CUICustomCraftAgitButtonItem : public Behaviour {
public:
    void Init();
    void OnClickBuyButton();

protected:
    void OnEnable() override;

private:
    Routine CheckResetTime();
    Routine CoBought();

    Handle<Node> m_CurrentMakingObject;
    Handle<Node> m_RemainTimeObject;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_BuyButtonObject;
    Handle<Text> m_BuyCostText;
    Handle<Node> m_BuyCountEffect;
    Handle<Text> m_RemainBuyCount;
    Handle<CUILobbyButton> m_LobbyButton;  ///< The hub's button of the custom craft, whose dot the purchase clears.
    Handle<Image> m_AssetImage;
    int m_nCost = 0;
    int m_AddMaterialID = 0;
    Shared<CItem> m_AddMaterialItem;
    bool m_bAddMaterial = false;
    RoutineHandle m_Countdown;

    REFLECT(CUICustomCraftAgitButtonItem, m_CurrentMakingObject, m_RemainTimeObject, m_RemainTimeText,
            m_BuyButtonObject, m_BuyCostText, m_BuyCountEffect, m_RemainBuyCount, Optional(m_LobbyButton), m_AssetImage,
            OnClickBuyButton)
};
