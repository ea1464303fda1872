#pragma once

#include "data/enums/character_enums.h"
#include "engine/scene/routine.h"
#include "ui/character/character_detail.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CItem;
class CUICharacterThumbnail;
class Image;
class Text;

/// One hero that can take the growth item.
class CUIGrowItemScrollViewItem : public CUIReuseCell<Shared<CCharacterData>> {
public:
    void UpdateContent(const Shared<CCharacterData>& character) override;
    std::function<bool(int dataIndex)> IsCurrentSelectFunc;

private:
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Node> m_SelectObject;

    REFLECT(CUIGrowItemScrollViewItem, m_Thumbnail, m_SelectObject)
};

class CUIGrowItemScrollView : public CUIReuseScrollView<Shared<CCharacterData>> {
public:
    /// Marks the hero of that UID; -1 when it is not listed.
    void SelectItem(int64_t uid);
    int m_CurrentSelectIndex = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) override;

    REFLECT(CUIGrowItemScrollView)
};

/// What the item would make of the chosen hero: its level or evolution now and after, its battle power, and the
/// stats that rise, each with its value now and after.
class CUIGrowItemChracterDetail : public CUICharacterDetail {
public:
    void ShowStat(const CCharacterData& current, const CCharacterData& preview, const CItem& item);

private:
    Handle<Node> m_Exp;
    Handle<Node> m_Evolution;
    Handle<Text> m_CurrentBattlePoint;
    Handle<Text> m_NextBattlePoint;
    Handle<Text> m_CurrenttLevelText;
    Handle<Text> m_NextLevelText;
    Handle<Text> m_EvolutionCurrenttLevelText;
    Handle<Text> m_EvolutionNextLevelText;
    Handle<Image> m_EvolutionCurrenttLevelImage;
    Handle<Image> m_EvolutionNextLevelImage;

    REFLECT(CUIGrowItemChracterDetail, m_Exp, m_Evolution, m_CurrentBattlePoint, m_NextBattlePoint, m_CurrenttLevelText,
            m_NextLevelText, m_EvolutionCurrenttLevelText, m_EvolutionNextLevelText, m_EvolutionCurrenttLevelImage,
            m_EvolutionNextLevelImage)
};

/// Uses a special growth item on a hero of the player's choice: the level item raises a hero to the item's level,
/// the evolution item raises its evolution to the item's step. The heroes that can take it are listed by element.
class CUIGrowItem : public CUIWindow {
public:
    /// `onUsed` runs after a use that the server accepted.
    void Open(Shared<CItem> item, std::function<void()> onUsed);

    void OnClickElement(int element);
    void OnClickShowUsePopup(bool show);
    void OnClickUseItem();
    void OnClickCloseResult();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    const std::vector<Shared<CCharacterData>>& Shown() const { return m_Shown; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// Readies the window for the item: nothing chosen, every element, the heroes that can take it.
    void InitData(Shared<CItem> item, std::function<void()> onUsed);
    bool IsLevelItem() const;
    void ShowLevelResult(const Shared<CCharacterData>& character, int before, int target);
    void ShowEvolutionResult(const Shared<CCharacterData>& character, int before, int target);
    void UpdateUI();
    void UpdateDetatilUI();
    void SelectScrollItem(const Shared<CCharacterData>& character);

    Handle<CUIGrowItemScrollView> m_ScrollView;
    Handle<CUIGrowItemChracterDetail> m_ChracterDetail;
    Handle<Node> m_None;
    Handle<Text> m_NoneDesc;
    Handle<Text> m_Desc;
    Handle<Node> m_UsePopup;
    Handle<Text> m_UseDesc;
    Handle<Node> m_LevelUpSpecial;
    Handle<Text> m_LevelUpSpecialText;
    Handle<CUICharacterThumbnail> m_LevelUpCharacter;
    Handle<Node> m_EvoSpecial;
    Handle<Text> m_EvoSpecialText;
    Handle<CUICharacterThumbnail> m_EvoBeforeCharacter;
    Handle<CUICharacterThumbnail> m_EvoAfterCharacter;
    Handle<Image> m_EvoBeforeLevelImage;
    Handle<Image> m_EvoAfterLevelImage;
    Handle<Node> m_DetailRoot;

    std::vector<Shared<CCharacterData>> m_CharacterList;
    std::vector<Shared<CCharacterData>> m_Shown;
    int m_ElementType = -1;
    Shared<CCharacterData> m_SelectCharacter;
    Shared<CItem> m_UseItem;
    /// The opener's action, run after a use that the server accepted.
    std::function<void()> m_Result;

    REFLECT(CUIGrowItem, m_ScrollView, m_ChracterDetail, m_None, m_NoneDesc, m_Desc, m_UsePopup, m_UseDesc,
            m_LevelUpSpecial, m_LevelUpSpecialText, m_LevelUpCharacter, m_EvoSpecial, m_EvoSpecialText,
            m_EvoBeforeCharacter, m_EvoAfterCharacter, m_EvoBeforeLevelImage, m_EvoAfterLevelImage, m_DetailRoot,
            OnClickElement, OnClickShowUsePopup, OnClickUseItem, OnClickCloseResult)
};
