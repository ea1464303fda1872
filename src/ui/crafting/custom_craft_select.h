#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/home_base/crafting.h"
#include "player/messages/craft_messages.h"
#include "ui/crafting/custom_craft.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <vector>

class CUIButton;
class CUIEquipmentSetText;
class CUIItemUniqueOptionText;
class Image;
class Text;

/// One chapter's panel of the custom craft: what it offers, the player's pending choice, and the step that completes
/// it. Only the panel of the selected chapter shows.
class CUICustomCraftSelectBaseItem : public Behaviour {
public:
    virtual CUSTOM_CRAFT_CHAPTER_TYPE GetChapterType() const { return CUSTOM_CRAFT_CHAPTER_TYPE::None; }
    /// Shows the panel when the chapter is its own, and says so.
    virtual bool Init(CUSTOM_CRAFT_CHAPTER_TYPE selected, Handle<CUICustomCraftBottomButtonItem> bottom,
                      Handle<CUICustomCraftLeftTargetItem> left);
    virtual void OnClickChapterComplete() {}
    virtual void OnClickSubOptionChangeOption() {}
    virtual void OnClickCraft();

    std::function<void()> m_OnChangeData;

protected:
    /// Asks with the shared question box, then sends the step; the window refreshes and shows the chapter's effect.
    Routine CoComplete(std::string questionKey, CWebREQ_ItemCustomUpdate request);
    static CFacilityManager::CCustomCraft& Craft();

    Handle<CUICustomCraftLeftTargetItem> m_LeftTargetItem;
    Handle<CUICustomCraftBottomButtonItem> m_BottomButtonItem;

    REFLECT(CUICustomCraftSelectBaseItem)
};

/// A part's button; its part is set in the template.
class CUICustomCraftSelectSubTypeSelectItem : public Behaviour {
public:
    void SetData(int pending, std::function<void(int)> onClick);
    void OnClickThisItem();

    int m_nItemSubType = 0;

private:
    Handle<Node> m_SelectObject;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUICustomCraftSelectSubTypeSelectItem, m_nItemSubType, m_SelectObject, OnClickThisItem)
};

/// Chapter 1: the equipment part.
class CUICustomCraftSelectSubTypeItem : public CUICustomCraftSelectBaseItem {
public:
    CUSTOM_CRAFT_CHAPTER_TYPE GetChapterType() const override { return CUSTOM_CRAFT_CHAPTER_TYPE::SubType; }
    bool Init(CUSTOM_CRAFT_CHAPTER_TYPE selected, Handle<CUICustomCraftBottomButtonItem> bottom,
              Handle<CUICustomCraftLeftTargetItem> left) override;
    void OnClickChapterComplete() override;
    void OnClickSubTypeSelectItem(int subType);

private:
    void UpdateButtons();

    std::vector<Handle<CUICustomCraftSelectSubTypeSelectItem>> m_SubTypeSelectItems;
    int m_eNowSelectSubType = 0;
    int m_eCompleteSubType = 0;

    REFLECT(CUICustomCraftSelectSubTypeItem, m_SubTypeSelectItems)
};

class CUICustomCraftSelectSpecialOptionScrollCell : public CUIReuseCell<CCustomCraftSpecialOptionData> {
public:
    void UpdateContent(const CCustomCraftSpecialOptionData& data) override;
    void RefreshSelect();

    std::function<bool(int itemID)> IsSelectFunc;

private:
    Handle<Image> m_IconImage;
    Handle<Node> m_SelectObject;
    Handle<Text> m_NameText;
    CCustomCraftSpecialOptionData m_Data;

    REFLECT(CUICustomCraftSelectSpecialOptionScrollCell, m_IconImage, m_SelectObject, m_NameText)
};

class CUICustomCraftSelectSpecialOptionScrollView : public CUIReuseScrollView<CCustomCraftSpecialOptionData> {
public:
    int m_CurrentSelectID = 0;
    void RefreshSelection();

protected:
    void InitializeCell(Handle<CUIReuseCell<CCustomCraftSpecialOptionData>> cell) override;

    REFLECT(CUICustomCraftSelectSpecialOptionScrollView)
};

/// The chosen entry's special option, class and set or unique text.
class CUICustomCraftSelectSpecialOptionSelectInfoItem : public Behaviour {
public:
    void SetData(const std::optional<CCustomCraftSpecialOptionData>& entry);

private:
    Handle<Image> m_IconImage;
    Handle<Image> m_ClassImage;
    Handle<Text> m_NameText;
    Handle<Text> m_ClassText;
    Handle<CUIItemUniqueOptionText> m_UniqueOptionTextItem;
    Handle<CUIEquipmentSetText> m_SetOptionTextItem;

    REFLECT(CUICustomCraftSelectSpecialOptionSelectInfoItem, m_IconImage, m_ClassImage, m_NameText, m_ClassText,
            m_UniqueOptionTextItem, m_SetOptionTextItem)
};

/// Chapter 2: the item of the part, chosen by its special option.
class CUICustomCraftSelectSpecialOption : public CUICustomCraftSelectBaseItem {
public:
    CUSTOM_CRAFT_CHAPTER_TYPE GetChapterType() const override { return CUSTOM_CRAFT_CHAPTER_TYPE::SpecialOption; }
    bool Init(CUSTOM_CRAFT_CHAPTER_TYPE selected, Handle<CUICustomCraftBottomButtonItem> bottom,
              Handle<CUICustomCraftLeftTargetItem> left) override;
    void OnClickChapterComplete() override;
    void OnClickActionCell(const CCustomCraftSpecialOptionData& entry);

    std::optional<CCustomCraftSpecialOptionData> SelectOptionData;

private:
    void ShowSelection();

    Handle<Node> m_EmptySelectObject;
    Handle<Text> m_DescText;
    Handle<CUICustomCraftSelectSpecialOptionSelectInfoItem> m_SelectedInfoItem;
    Handle<CUICustomCraftSelectSpecialOptionScrollView> m_ScrollView;

    REFLECT(CUICustomCraftSelectSpecialOption, m_EmptySelectObject, m_DescText, m_SelectedInfoItem, m_ScrollView)
};

/// A main option that may be chosen.
class CUICustomCraftSelectMainOptionSelectOptionItem : public Behaviour {
public:
    void SetData(int optionID, const std::vector<int>& pending, std::function<void(int)> onClick);
    void OnClickItem();

    int m_nOptionID = 0;

private:
    Handle<Node> m_SelectObject;
    std::vector<Handle<Image>> m_IconImages;
    std::vector<Handle<Text>> m_StatTexts;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUICustomCraftSelectMainOptionSelectOptionItem, m_SelectObject, Optional(m_IconImages), m_StatTexts,
            OnClickItem)
};

/// Chapter 3: the item's fixed main option, and one of its group of choices.
class CUICustomCraftSelectMainOption : public CUICustomCraftSelectBaseItem {
public:
    CUSTOM_CRAFT_CHAPTER_TYPE GetChapterType() const override { return CUSTOM_CRAFT_CHAPTER_TYPE::MainOption; }
    bool Init(CUSTOM_CRAFT_CHAPTER_TYPE selected, Handle<CUICustomCraftBottomButtonItem> bottom,
              Handle<CUICustomCraftLeftTargetItem> left) override;
    void OnClickChapterComplete() override;
    void OnClickOptionItem(int optionID);

    const std::vector<int>& PendingOptions() const { return m_SelectOptionIDList; }

private:
    void UpdateOptions();

    Handle<Node> m_EmptyObject;
    Handle<Node> m_NormalObject;
    Handle<Image> m_StaticOptionIconImage;
    Handle<Text> m_StaticOptionText;
    Handle<Node> m_StaticOptionEmptyObject;
    std::vector<Handle<CUICustomCraftSelectMainOptionSelectOptionItem>> m_SelectOptionItems;
    std::vector<CCustomCraftOptionData> m_StaticDatas;
    std::vector<CCustomCraftOptionData> m_SelectDatas;
    std::vector<int> m_CompleteOptionIDList;
    std::vector<int> m_SelectOptionIDList;
    int m_nMaxSelectCount = 0;

    REFLECT(CUICustomCraftSelectMainOption, m_EmptyObject, m_NormalObject, Optional(m_StaticOptionIconImage),
            m_StaticOptionText, m_StaticOptionEmptyObject, m_SelectOptionItems)
};

/// Chapter 4: the sub options, rolled for effection; a later roll waits beside the current set for the player's
/// decision. The craft itself is sent from here.
class CUICustomCraftSelectSubOption : public CUICustomCraftSelectBaseItem {
public:
    CUSTOM_CRAFT_CHAPTER_TYPE GetChapterType() const override { return CUSTOM_CRAFT_CHAPTER_TYPE::SubOption; }
    bool Init(CUSTOM_CRAFT_CHAPTER_TYPE selected, Handle<CUICustomCraftBottomButtonItem> bottom,
              Handle<CUICustomCraftLeftTargetItem> left) override;
    void OnClickSubOptionChangeOption() override;
    void OnClickCraft() override;
    void OnClickSelectOption(int index);
    void OnClickOptionChange();
    /// Rolls again and again until the player's targets are met (see the consecutive popups).
    void ConsecutivelyChangeSubOption();

    /// Stores a roll where it belongs: the current set on the first roll, else beside it.
    static void StoreRolled(std::vector<WSSubOption> rolled);
    /// Shows a sub option set in its rows, one entry a row.
    static void FillRows(const std::vector<Handle<Text>>& rows, const std::vector<WSSubOption>& options);

    int m_nSelectOption = -1;
    Handle<CUICustomCraftConsecutivelyMainPopup> m_ConsecutivelyMainPopup;
    Handle<CUICustomCraftConsecutivelyNoticePopup> m_ConsecutivelyNoticePopup;
    Handle<CUICustomCraftConsecutivelyAfootPopup> m_ConsecutivelyAfootPopup;
    Handle<CUICustomCraftConfirmPopup> m_ConfirmPopup;

protected:
    void OnEnable() override;

private:
    Routine CoRoll();
    Routine CoCraft();
    Routine CoConsecutivelyProcess();
    void HideConsecutivePopups();

    std::vector<Handle<Text>> m_CurrentStatOptionItems;
    Handle<Node> m_ChangeOptionObject;
    std::vector<Handle<Text>> m_ChangeStatOptionItems;
    Handle<Node> m_ChangeArrowObject;
    Handle<CUIButton> m_ChangeButtonObject;
    Handle<Node> m_CurrentSelectObject;
    Handle<Node> m_ChangeSelectObject;
    Handle<Node> m_ChangeEffect;
    RoutineHandle m_ConsecutivelyProcess;
    bool m_bHaveChangeSubOption = false;

    REFLECT(CUICustomCraftSelectSubOption, m_CurrentStatOptionItems, m_ChangeOptionObject, m_ChangeStatOptionItems,
            m_ChangeArrowObject, m_ChangeButtonObject, m_CurrentSelectObject, m_ChangeSelectObject, m_ChangeEffect,
            OnClickSelectOption, OnClickOptionChange)
};
