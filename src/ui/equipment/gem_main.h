#pragma once

#include "data/items/item_records.h"
#include "ui/equipment/gem_equip_manage.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CItem;
class CItemOption;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
struct CWebRES_ItemGemChangeOption;
class Text;

namespace GemMergeRules {
/// The gold that merging two gems of that grade costs, and that rerolling one costs; 0 without a row.
int64_t MergePrice(int star);
int64_t ChangePrice(int star);
/// What a merge of all these stacks costs at the given price of one merge: one merge a pair, an odd gem left over.
int64_t TotalMergeCost(int64_t unitPrice, const std::vector<Shared<CItem>>& stacks);
/// Whether `gem` may be chosen next for a merge of two, after those already chosen.
bool CanChooseForMerge(const std::vector<Shared<CItem>>& chosen, const Shared<CItem>& gem, int maxGrade);
/// Enters a reroll's answer, which its sender applies: the stack paid from, the new gem and the gold. Gives the new
/// gem as the inventory holds it.
Shared<CItem> ApplyOptionChange(const CWebRES_ItemGemChangeOption& answer);
}  // namespace GemMergeRules

/// The gold that an action costs, and its button, which is shown enabled or greyed.
class CUIGemBottomMergeButtonItem : public Component {
public:
    void SetData(int64_t cost, std::function<void()> merge, std::function<void()> filter, const std::string& name);
    void SetCost(int64_t cost);
    void SetButtonEnable(bool enabled);
    bool IsButtonEnabled() const;

    void OnClickMergeButton();
    void OnClickFilterButton();

private:
    Handle<Text> m_CostText;
    std::vector<Handle<Text>> m_ButtonTexts;
    Handle<Node> m_EnableButtonObject;
    Handle<Node> m_DisableButtonObject;
    std::function<void()> m_MergeAction;
    std::function<void()> m_FilterAction;

    REFLECT(CUIGemBottomMergeButtonItem, m_CostText, m_ButtonTexts, m_EnableButtonObject, m_DisableButtonObject,
            OnClickMergeButton, OnClickFilterButton)
};

/// One gem shown large: its picture, name and option.
class CUIGemInfoItem : public Component {
public:
    void SetData(const Shared<CItem>& gem);
    void Release();

private:
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Text> m_OptionText;

    REFLECT(CUIGemInfoItem, m_Thumbnail, m_NameText, m_OptionText)
};

/// Two gems of one grade become one of the next. The same stack may be chosen twice while it holds two.
class CUIGemNormalMergeItem : public Behaviour {
public:
    void Open(Handle<CUIGemBottomMergeButtonItem> bar);
    void OnClickGemItem(const Shared<CItem>& gem);
    void OnClickRemoveSelectGemButton(int index);
    void OnClickMerge();
    void OnClickFilterButton();
    void OnClose();
    void Release();

    const std::vector<Shared<CItem>>& Chosen() const { return m_SelectGemList; }
    int64_t Cost() const { return m_nCost; }

private:
    void Init();
    std::vector<Shared<CItem>> GetDataList() const;
    void Refresh();
    Routine CoMerge();

    Handle<CUIGemInfoScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    std::vector<Handle<CUIGemInfoItem>> m_SelectGemInfoItems;
    std::vector<Handle<Node>> m_EmptyGemInfos;
    std::vector<Handle<Node>> m_EffectObjects;
    Handle<CUIGemInfoItem> m_ResultInfoItem;
    Handle<Node> m_FilterOnObject;
    Handle<CUIGemBottomMergeButtonItem> m_BottomMerge;

    std::vector<Shared<CItem>> m_SelectGemList;
    int64_t m_nCost = 0;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    bool m_bLocking = false;

    REFLECT(CUIGemNormalMergeItem, m_ScrollView, m_EmptyObject, m_SelectGemInfoItems, m_EmptyGemInfos, m_EffectObjects,
            m_ResultInfoItem, m_FilterOnObject, OnClickRemoveSelectGemButton)
};

/// A gem stack of the merge of all, dimmed and ticked while it is chosen.
class CUIGemTotalMergeScrollCell : public CUIReuseCell<Shared<CItem>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CItem>& gem) override;
    void UpdateSelection() override;
    void ShowMergeEffect();
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Node> m_MergeEffect;
    bool m_bSelect = false;

    REFLECT(CUIGemTotalMergeScrollCell, m_Thumbnail, m_MergeEffect)
};

class CUIGemTotalMergeItemScrollView : public CUIReuseScrollView<Shared<CItem>> {
public:
    std::vector<int64_t> m_SelectedUIDs;

    void ShowMergeEffects();

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) override;

    REFLECT(CUIGemTotalMergeItemScrollView)
};

/// Every chosen stack of one grade is merged in pairs at once; the target grade is chosen by its tab.
class CUIGemTotalMergeItem : public Behaviour {
public:
    void Open(Handle<CUIGemBottomMergeButtonItem> bar);
    void OnClickGemItem(const Shared<CItem>& gem);
    void OnClickTargetMergeGrade(int grade);
    void OnClickMerge();
    void Release();

    uint8_t TargetGrade() const { return m_CurrentSelectGrade; }
    int64_t Cost() const { return m_nCost; }
    const std::vector<Shared<CItem>>& Chosen() const { return m_SelectGemList; }

private:
    void AutoSelectMergeGem();
    void Init();
    std::vector<Shared<CItem>> GetDataList() const;
    void Refresh();
    void Send();

    Handle<CUIToggleGroup> m_GradeToggleGroup;
    Handle<CUIGemTotalMergeItemScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    Handle<Text> m_SelectCountText;
    Handle<CUIGemBottomMergeButtonItem> m_BottomMerge;

    uint8_t m_CurrentSelectGrade = 2;
    std::vector<Shared<CItem>> m_SelectGemList;
    int64_t m_nCost = 0;

    REFLECT(CUIGemTotalMergeItem, m_GradeToggleGroup, m_ScrollView, m_EmptyObject, m_SelectCountText,
            OnClickTargetMergeGrade)
};

/// One line of the options that a grade of gem may have.
class CUIGemChangeOptionListScrollCell : public CUIReuseCell<Shared<CItemOption>> {
public:
    void UpdateContent(const Shared<CItemOption>& option) override;

private:
    Handle<Node> m_BGObject;
    Handle<Text> m_NameText;
    Handle<Text> m_ValueText;

    REFLECT(CUIGemChangeOptionListScrollCell, m_BGObject, m_NameText, m_ValueText)
};

class CUIGemChangeOptionListScrollView : public CUIReuseScrollView<Shared<CItemOption>> {
    REFLECT(CUIGemChangeOptionListScrollView)
};

/// The options that a reroll may give a gem of that grade, over the page.
class CUIGemChangeOptionStatListPopup : public Component {
public:
    void Open(const Shared<CItem>& gem);
    void OnClickClose();
    bool IsShown() const;
    void Release();

    /// The options of every kind of gem of that grade, in record order.
    static std::vector<Shared<CItemOption>> OptionsOfGrade(int star);

private:
    Handle<CUIGemChangeOptionListScrollView> m_ScrollView;

    REFLECT(CUIGemChangeOptionStatListPopup, m_ScrollView, OnClickClose)
};

/// One gem's option is drawn again for gold.
class CUIGemOptionChangeItem : public Behaviour {
public:
    void Open(Handle<CUIGemBottomMergeButtonItem> bar);
    void OnClickGemItem(const Shared<CItem>& gem);
    void OnClickFilter();
    void OnClickChangeOption();
    void OnClickChangeOptionInfoButton();
    /// False while the option list is shown: back closes only the list.
    bool OnTopMenuBackStep();
    void OnClose();
    void Release();

    const Shared<CItem>& Chosen() const { return m_SelectItem; }
    int64_t Cost() const { return m_nCost; }

private:
    void Init();
    std::vector<Shared<CItem>> GetList() const;
    void Refresh();
    Routine CoChangeOption();

    Handle<CUIGemInfoScrollView> m_ScrollView;
    Handle<Node> m_NoSelectObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_TotalStatDisableObject;
    Handle<Node> m_TotalStatEnableObject;
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Text> m_OptionText;
    Handle<Node> m_OptionChangeEffect;
    Handle<CUIGemChangeOptionStatListPopup> m_OptionListPopup;
    Handle<Node> m_FilterOnObject;
    Handle<CUIGemBottomMergeButtonItem> m_BottomMerge;

    Shared<CItem> m_SelectItem;
    int64_t m_nCost = 0;
    Shared<CFilterResult> m_FilterResult = MakeShared<CFilterResult>(CFilterResult::UI_FILTER_POPUP_TYPE::GEM);
    bool m_bLocking = false;

    REFLECT(CUIGemOptionChangeItem, m_ScrollView, m_NoSelectObject, m_SelectObject, m_TotalStatDisableObject,
            m_TotalStatEnableObject, m_Thumbnail, m_NameText, m_OptionText, m_OptionChangeEffect, m_OptionListPopup,
            m_FilterOnObject, OnClickChangeOptionInfoButton)
};

/// The gem workshop: merging two gems, merging every gem of a grade, and rerolling a gem's option.
class CUIGemMain : public CUIWindow {
public:
    enum class TAB_TYPE { NORMAL_MERGE = 0, TOTAL_MERGE = 1, OPTION_CHANGE = 2 };

    /// The highest grade of gem, which is not merged: -1 until the window first opens.
    static inline int GemMaxGrade = -1;

    void Open();
    void OnChangeToggle(int tab);

    TAB_TYPE CurrentTab() const { return m_CurrentTabType; }
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

protected:
    void OnOpen() override { OnChangeToggle(int(m_CurrentTabType)); }
    void OnClose() override;
    void Release() override;

private:
    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<CUIGemNormalMergeItem> m_NormalMerge;
    Handle<CUIGemTotalMergeItem> m_TotalMerge;
    Handle<CUIGemOptionChangeItem> m_OptionChange;
    Handle<CUIGemBottomMergeButtonItem> m_BottomMergeBottomButtonItem;
    Handle<CUIGemBottomMergeButtonItem> m_BottomMergeBottomButtonNonFilterItem;
    TAB_TYPE m_CurrentTabType = TAB_TYPE::NORMAL_MERGE;

    REFLECT(CUIGemMain, m_TabToggleGroup, m_NormalMerge, m_TotalMerge, m_OptionChange, m_BottomMergeBottomButtonItem,
            m_BottomMergeBottomButtonNonFilterItem, OnChangeToggle)
};
