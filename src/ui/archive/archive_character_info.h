#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/collection_records.h"
#include "player/rewards.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <map>
#include <string>
#include <vector>

class CUIBPToolTip;
class CUIButton;
class CUICharacterDetail;
class CUIElementToolTip;
class CUISubClassToolTip;
class ContentSizeFitter;
class Image;
class CUICharacterStatText;
class CUISkillInfoGroup;
class CUICharacterTranscendentInfo;
class CUIItemThumbnail;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Slider;
class Text;

/// One growth step of a character: how far the character has come, its reward, and the claim.
class CUIArchiveGrowthScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& nID) override;
    void Release() override;
    void OnClickReward() { ReuseCell::OnCellClick(); }

private:
    Handle<Node> m_StarImage;
    Handle<Text> m_TitleText;
    Handle<Slider> m_GaugeImage;
    Handle<Text> m_ValueText;
    Handle<Node> m_CompleteObj;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIItemThumbnail> m_Thumbnail;  ///< A pooled thumbnail the row holds, given back when it is released.

    REFLECT(CUIArchiveGrowthScrollCell, m_StarImage, m_TitleText, m_GaugeImage, m_ValueText, m_CompleteObj,
            m_ItemThumbnail, m_RewardButton, OnClickReward)
};

class CUIArchiveGrowthScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIArchiveGrowthScrollView)
};

/// A list of areas, of which one may stand chosen: each cell shows the area's name, lit while it is chosen.
class CUIArchiveEpisodeScrollView : public CUIReuseScrollView<int> {
public:
    /// Chooses the area where the list holds it; an area that it does not hold changes nothing.
    void SelectCell(int nID);
    /// Leaves no area chosen, as for a new list.
    void ClearSelection();
    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    int m_CurrentSelectIndex = -1;

    REFLECT(CUIArchiveEpisodeScrollView)
};

class CUIArchiveEpisodeScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& nID) override;
    void UpdateSelection() override;

private:
    Handle<Text> m_NameText;
    Handle<Text> m_SelectNameText;
    Handle<Node> m_SelectObj;

    REFLECT(CUIArchiveEpisodeScrollCell, m_NameText, Optional(m_SelectNameText), Optional(m_SelectObj))
};

/// A character at each evolution step as the tables make it: its level and its power.
class CUIArchiveCharacterAbility : public Behaviour {
public:
    void Open(int nCharID);
    void SetData(int nCharID, int nEvolution);
    void OnClickEvolution(int index);
    void OnClickPrevEvolution();
    void OnClickNextEvolution();

    int Evolution() const { return m_EvolutionValue; }

private:
    Handle<CUIButton> m_PrevEvolButton;
    Handle<CUIButton> m_NextEvolButton;
    /// The art's detail view of the character; the evolution steps do not drive it.
    Handle<CUICharacterDetail> m_CharacterDetail;
    Handle<Text> m_LevelText;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_EvolutionEffect;
    Handle<CUIToggleGroup> m_EvolutionToggleGroup;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    std::vector<Handle<CUISkillInfoGroup>> m_SkillInfos;
    int m_nCurrentCharacterID = 0;
    int m_EvolutionValue = 0;
    int m_MaxEvolution = 8;

    REFLECT(CUIArchiveCharacterAbility, m_PrevEvolButton, m_NextEvolButton, Optional(m_CharacterDetail), m_LevelText,
            m_BattlePowerText, Optional(m_EvolutionEffect), m_EvolutionToggleGroup, m_StatTexts, m_SkillInfos,
            OnClickEvolution, OnClickPrevEvolution, OnClickNextEvolution)
};

/// The archive's page of one character: its growth rewards, its profile and its ability, stepping through the
/// character tab's list.
class CUIArchiveCharacterInfo : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(ARCHIVE_CHARACTER_TAB_TYPE, int, GROWTH, PROFILE, ABILITY, TRANSCENDENT)

    void Open(int nCharID, Shared<std::vector<int>> filteredIDList);
    void SetCharacterData(int nCharID);
    void SetInfoTab(ARCHIVE_CHARACTER_TAB_TYPE eType);
    void CheckAllReward();
    void OnClickGrowthReward(int nID);
    void OnClickAllGrowthReward();
    void OnClickMainTab(int nIndex);
    void OnClickLeftButton();
    void OnClickRightButton();
    void MoveToCharacter(int nCharID);
    void OnClickRewardPopup();
    void OnClickSkillPractice();
    void OnBtnLongPressElement();
    void OnBtnLongPressClass();
    void OnBtnLongPressSubClass();
    void OnBtnUpClass();

    int CurrentCharacter() const { return m_nCurrentCharacterID; }
    ARCHIVE_CHARACTER_TAB_TYPE CurrentTab() const { return m_eCurrentTabType; }
    const std::vector<int>& ClaimableIDs() const { return m_EnableGetRewardArchiveIDs; }
    bool IsLevelUpShown() const;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void InitGetToolTip();
    /// The name at its own width, or shrunk into the widest that the page gives it.
    void SetName(const std::string& name);
    Routine CoClaim(std::vector<WSArchiveCharacterRewardData> claims, std::vector<int> claimedIDs);
    Routine CoGetReward(RewardInfoList rewardInfos, int oldLevelID);

    Handle<Image> m_ElementIconImage;
    Handle<Image> m_ClassIconImage;
    Handle<Image> m_SubClassIconImage;
    Handle<Text> m_NameText;
    Handle<ContentSizeFitter> m_NameContentSizeFitter;
    Handle<Text> m_CvNameText;
    Handle<CUIElementToolTip> m_ElementToolTip;
    Handle<CUIBPToolTip> m_BPToolTip;
    Handle<CUISubClassToolTip> m_SubClassToolTip;
    Handle<Node> m_EmptyObj;
    Handle<Text> m_GetToolTipText;
    Handle<Text> m_GetToolTipBubbleText;
    Handle<Node> m_EmptyBubbleObj;
    Handle<Node> m_InfoRootObj;
    std::vector<Handle<Node>> m_InfoPanels;
    Handle<CUIToggleGroup> m_MainToggleGroup;
    Handle<CUIArchiveGrowthScrollView> m_GrowthScrollView;
    Handle<Node> m_ArchiveRewardPopup;
    Handle<Text> m_ArchiveLevelText;
    std::vector<Handle<Node>> m_ArchiveStatIcons;
    Handle<Text> m_ArchiveStatNameText;
    Handle<Text> m_ArchiveStatCurrentText;
    Handle<Text> m_ArchiveStatNextText;
    Handle<Text> m_BirthdayText;
    Handle<Text> m_GetDateText;
    Handle<Text> m_HeightText;
    Handle<Text> m_WeightText;
    Handle<Text> m_StoryText;
    Handle<CUIArchiveCharacterAbility> m_CharacterAbility;
    std::vector<Handle<CUICharacterTranscendentInfo>> m_CharacterTranscendentInfos;
    bool m_HasCharacter = false;
    int m_InitGetToolTipID = 0;
    ARCHIVE_CHARACTER_TAB_TYPE m_eCurrentTabType = ARCHIVE_CHARACTER_TAB_TYPE::GROWTH;
    int m_nCurrentCharacterID = 0;
    std::vector<int> m_EnableGetRewardArchiveIDs;
    Shared<std::vector<int>> m_FilteredIDList = MakeShared<std::vector<int>>();
    /// Characters whose profile gives a height of their own kind and no birthday or weight.
    static constexpr int m_SpecialProfileUseCharacter[] = {2000095, 2000096, 2000097};
    /// The widest that the name grows before it is shrunk.
    static constexpr float m_NameMaxWidthSize = 370.0f;

    REFLECT(CUIArchiveCharacterInfo, m_ElementIconImage, m_ClassIconImage, m_SubClassIconImage, m_NameText,
            Optional(m_NameContentSizeFitter), m_CvNameText, m_ElementToolTip, m_BPToolTip, m_SubClassToolTip,
            m_EmptyObj, m_GetToolTipText, m_GetToolTipBubbleText, m_EmptyBubbleObj, Optional(m_InfoRootObj),
            m_InfoPanels, m_MainToggleGroup, m_GrowthScrollView, m_ArchiveRewardPopup, m_ArchiveLevelText,
            m_ArchiveStatIcons, m_ArchiveStatNameText, m_ArchiveStatCurrentText, m_ArchiveStatNextText, m_BirthdayText,
            m_GetDateText, m_HeightText, m_WeightText, m_StoryText, m_CharacterAbility, m_CharacterTranscendentInfos,
            OnClickMainTab, OnClickAllGrowthReward, OnClickLeftButton, OnClickRightButton, OnClickRewardPopup,
            OnClickSkillPractice, OnBtnLongPressElement, OnBtnLongPressClass, OnBtnLongPressSubClass, OnBtnUpClass)
};
