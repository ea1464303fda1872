#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/window.h"
#include "ui/lists/character_scroll_view.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUIArchiveHeroFilterPopup;
class CUIButton;
class CUICharacterMainPageScrollCell;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Slider;
class Text;
struct CArchiveBonusTemplet;

/// The archive level that a number of received character rewards has reached, and the one after it.
namespace ArchiveLevels {
/// The level's gauge from the reached level to the next, the count's line and the reached level's bonus.
struct Progress {
    float Gauge = 1;
    int Level = 0;
    int Count = 0;
    int Target = 0;
    int StatID = 0;
};
Progress Of(int completeCount);
/// A rate in per mille as the panels show it: "+2.5%".
std::string RateText(int rate);
}  // namespace ArchiveLevels

/// One playable character: how many of its growth rewards have been received, and whether one waits.
class CUIArchiveCharacterScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& nCharID) override;
    void Release() override;

private:
    Handle<Slider> m_GaugeImage;
    Handle<Text> m_NameText;
    Handle<Text> m_GaugeText;
    /// The hero's card, as the roster draws it.
    Handle<CUICharacterMainPageScrollCell> m_PageSceollCell;

    REFLECT(CUIArchiveCharacterScrollCell, m_GaugeImage, m_NameText, m_GaugeText, m_PageSceollCell)
};

struct CArchiveCharacterBonusCellData {
    int m_ID = 0;         ///< The archive level's row.
    int m_CurrentID = 0;  ///< The row of the level reached; 0 for none.
};

/// One archive level: the rewards it takes and the bonus it gives.
class CUIArchiveCharacterBonusScrollCell : public CUIReuseCell<CArchiveCharacterBonusCellData> {
public:
    void UpdateContent(const CArchiveCharacterBonusCellData& data) override;

private:
    Handle<Node> m_CurrentObject;
    /// Every text of one list shows the same figure.
    std::vector<Handle<Text>> m_LevelTexts;
    std::vector<Handle<Text>> m_ConditionTexts;
    std::vector<Handle<Text>> m_AtkTexts;
    std::vector<Handle<Text>> m_DefTexts;
    std::vector<Handle<Text>> m_HPTexts;

    REFLECT(CUIArchiveCharacterBonusScrollCell, m_CurrentObject, m_LevelTexts, m_ConditionTexts, m_AtkTexts, m_DefTexts,
            m_HPTexts)
};

class CUIArchiveCharacterBonusScrollView : public CUIReuseScrollView<CArchiveCharacterBonusCellData> {
    REFLECT(CUIArchiveCharacterBonusScrollView)
};

/// Every archive level, the one reached marked.
class CUIArchiveCharacterBonusPopup : public Behaviour {
public:
    void Open(int nCompleteCount);
    void OnClickConfirm();

    const std::vector<CArchiveCharacterBonusCellData>& Levels() const { return m_Levels; }

private:
    Handle<CUIArchiveCharacterBonusScrollView> m_ScrollView;
    std::vector<CArchiveCharacterBonusCellData> m_Levels;

    REFLECT(CUIArchiveCharacterBonusPopup, m_ScrollView, OnClickConfirm)
};

/// The character tab: every playable character with its growth rewards, under the account's archive level.
class CUIArchiveCharacter : public Behaviour {
public:
    REFLECT_NESTED_ENUM(ARCHIVE_CHARACTER_TAB, int, ALL, STAR, ELEMENT, CLASS)

    void Open(int nTargetCharacterID);
    void Close();
    void SetCharacterData();
    void SetScrollView(int nGradeFilter, int nElementFilter, int nClassFilter);
    void OnClickCharacter(int nID);
    void MoveToCharacterInfo(int nID);
    void SaveScrollPosition();
    void RestoreScrollPosition();
    void OnClickMainTab(int nIndex);
    void OnClickSubTab(int nIndex);
    void OnClickFilter();
    void OnClickCharacterBonus();
    void OnClickAllArchiveReawrd();

    Handle<CUIArchiveCharacterBonusPopup> BonusPopup() const { return m_BonusPopup; }
    Handle<CUIArchiveHeroFilterPopup> FilterPopup() const { return m_FilterPopup; }
    const std::vector<int>& FilteredIDs() const { return *m_FilteredIDList; }
    ARCHIVE_CHARACTER_TAB CurrentTab() const { return m_CurrentTabType; }
    int CurrentSubTab() const { return m_CurrentSubTabType; }
    Handle<CUICharacterScrollView> List() const { return m_ScrollView; }

private:
    void Initialize();
    Routine CoMoveToCharacterInfoSafely(int nID);
    Routine CoRestoreScrollPosition();
    /// Shows the sub tabs of the chosen main tab, none chosen.
    void ShowSubTabs();

    Handle<CUIArchiveCharacterBonusPopup> m_BonusPopup;
    Handle<CUICharacterScrollView> m_ScrollView;
    Handle<Node> m_FilterActiveButton;
    Handle<CUIButton> m_AllRewardButton;
    Handle<Slider> m_GrowthGaugeImage;
    Handle<Text> m_GrowthLevelText;
    Handle<Text> m_GrowthCountText;
    Handle<Text> m_GrowthStatStrText;
    Handle<Text> m_GrowthStatDefText;
    Handle<Text> m_GrowthStatHPText;
    Handle<Node> m_NothingText;
    bool m_IsInit = false;
    Shared<CFilterResult> m_FilterResult;
    /// Shared with the character page, which steps through the same list.
    Shared<std::vector<int>> m_FilteredIDList = MakeShared<std::vector<int>>();
    int m_nGradeFilter = 0;
    int m_nElementFilter = 0;
    int m_nClassFilter = 0;

    ARCHIVE_CHARACTER_TAB m_CurrentTabType = ARCHIVE_CHARACTER_TAB::ALL;
    int m_CurrentSubTabType = -1;
    Vec2 m_SavedScrollNormalizedPosition{0, 1};
    bool m_bNeedRestoreScrollPosition = false;
    RoutineHandle m_CoRestoreScrollPosition;

    Handle<CUIArchiveHeroFilterPopup> m_FilterPopup;
    /// The main tabs: all, stars, elements, classes.
    Handle<CUIToggleGroup> m_TabToggleGroup;
    /// The sub tabs of the stars, the elements and the classes, in that order; their indices are the values chosen.
    std::vector<Handle<CUIToggleGroup>> m_SubTabToggleGroups;

    REFLECT(CUIArchiveCharacter, m_BonusPopup, Optional(m_FilterPopup), m_ScrollView, m_FilterActiveButton,
            m_AllRewardButton, m_GrowthGaugeImage, m_GrowthLevelText, m_GrowthCountText, m_GrowthStatStrText,
            m_GrowthStatDefText, m_GrowthStatHPText, m_NothingText, m_TabToggleGroup, m_SubTabToggleGroups,
            OnClickFilter, OnClickCharacterBonus, OnClickAllArchiveReawrd)
};
