#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIArchiveCG;
class CUIArchiveCharacter;
class CUIArchiveItem;
class CUIArchiveStoryTab;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Image;
class Text;

/// One relation: its characters, how many of them are owned, and its reward.
class CUIArchiveRelationScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& nID) override;
    void Release() override;
    void OnCellClick() override;
    void OnInfoClick();
    void OnClickCharacter(int nIndex);

    bool CanGetReward() const { return m_CanGetReward; }
    const std::vector<int>& CharacterIDs() const { return m_CharacterIDList; }

private:
    /// Fills every empty character place with a thumbnail from the pool, at its anchor.
    void TakeThumbnails();

    Handle<Text> m_TitleText;
    Handle<Text> m_CountText;
    Handle<Node> m_RedDotImage;
    std::vector<Handle<Node>> m_ThumbnailParents;
    std::vector<Handle<CUICharacterThumbnail>> m_ThumbnailList;
    Handle<CUIItemThumbnailSlot> m_RewardThumbnail;
    bool m_CanGetReward = false;
    int m_CurrentID = 0;
    std::vector<int> m_CharacterIDList;

    REFLECT(CUIArchiveRelationScrollCell, m_TitleText, m_CountText, m_RedDotImage, m_ThumbnailParents,
            m_RewardThumbnail, OnInfoClick, OnClickCharacter)
};

class CUIArchiveRelationScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIArchiveRelationScrollView)
};

/// The relation tab: groups of characters whose reward is claimed once they are all owned.
class CUIArchiveRelation : public Behaviour {
public:
    void Open();
    void Close();
    void InitUI();
    void OnClickReward(int nID);
    void OnClickAllReward();

    const std::vector<int>& Shown() const { return m_Shown; }
    const std::vector<int>& ClaimableIDs() const { return m_EnableGetRewardIDs; }

private:
    void Initialize();
    Routine CoSendReward(std::vector<int> ids);

    Handle<CUIArchiveRelationScrollView> m_ScrollView;
    bool m_IsInit = false;
    std::vector<int> m_EnableGetRewardIDs;
    std::vector<int> m_Shown;

    REFLECT(CUIArchiveRelation, m_ScrollView, OnClickAllReward)
};

/// The collection archive: characters, relations, items, stories and pictures, one tab at a time.
class CUIArchiveMain : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(ARCHIVE_CATEGORY_TYPE, int, NONE, CHARACTER, RELATION, EQUIPMENT, STORY, CG, ETC)

    void Open(ARCHIVE_CATEGORY_TYPE eType, int nCharacterID = 0);
    void OnClickMainTab(int nIndex);
    void SetMainPage(ARCHIVE_CATEGORY_TYPE eType);
    void RefreshRedDot();
    void CloseAllPage();
    /// The gallery's whole-screen picture lies over the window, outside the gallery's page.
    void OnClickCloseCG();

    /// The red dots of the live window; the tabs call it once a reward has been claimed.
    static std::function<void()> OnActionRefresh;

    ARCHIVE_CATEGORY_TYPE CurrentTab() const { return m_CurrentTabType; }
    Handle<CUIArchiveRelation> RelationTab() const { return m_ArchiveRelation; }
    Handle<CUIArchiveCharacter> CharacterTab() const { return m_ArchiveCharacter; }
    Handle<CUIArchiveStoryTab> StoryTab() const { return m_ArchiveStory; }
    Handle<CUIArchiveCG> CGTab() const { return m_ArchiveCG; }
    Handle<CUIArchiveItem> ItemTab() const { return m_ArchiveItem; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_Collection"; }
    bool OnTopSubMenuBackStep() override;
    void OnSubWindowOpened() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { CloseAllPage(); }

private:
    Handle<CUIArchiveCharacter> m_ArchiveCharacter;
    Handle<CUIArchiveItem> m_ArchiveItem;
    Handle<CUIArchiveRelation> m_ArchiveRelation;
    Handle<CUIArchiveStoryTab> m_ArchiveStory;
    Handle<CUIArchiveCG> m_ArchiveCG;
    Handle<Node> m_Root;
    std::vector<Handle<Node>> m_ArchivePanels;
    /// The character, relation and item tabs' dots, in that order.
    std::vector<Handle<Node>> m_RedDotImages;
    Handle<CUIToggleGroup> m_MainToggleGroup;
    ARCHIVE_CATEGORY_TYPE m_CurrentTabType = ARCHIVE_CATEGORY_TYPE::CHARACTER;
    int m_nTargetCharacterID = 0;

    REFLECT(CUIArchiveMain, m_ArchiveCharacter, m_ArchiveItem, m_ArchiveRelation, m_ArchiveStory, m_ArchiveCG, m_Root,
            m_ArchivePanels, m_RedDotImages, m_MainToggleGroup, OnClickMainTab, OnClickCloseCG)
};
