#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CCharacterData;
class CDungeonData;
class CUIAdventureDungeonInfoItem;
class CUISideStoryPieceSelectScrollView;
struct CRewardGroupTemplet;
class CUIItemThumbnailSlot;
class RawImage;
class Slider;
class Text;
class Texture;

/// The full-screen illustration of a side story whose every dungeon is cleared. The top bar hides while it shows.
class CUISideStoryCGItem : public Behaviour {
public:
    void Open(Row<CSideStoryTemplet> story);
    void OnClickCG(Row<CSideStoryTemplet> story);
    void OnClickCloseCG();
    bool IsShown() const;

protected:
    void OnDestroy() override;

private:
    Routine CoClose();
    void ReleaseTexture();

    Shared<Texture> m_Texture;
    std::string m_TextureName;
    Handle<RawImage> m_RawImageCG;

    REFLECT(CUISideStoryCGItem, m_RawImageCG, OnClickCloseCG)
};

/// A picture of the scenario art that fills the screen and fades in and out; for hosts that show one.
class CUISideStoryImgBox : public Behaviour {
public:
    void SetImg(const std::string& textureName);
    void HideImage();
    void UpdateBackGround();
    void ShowEffect(bool shown);
    void Release();

protected:
    void Start() override { UpdateBackGround(); }
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    Routine CoHide();

    Shared<Texture> m_Texture;
    Handle<RawImage> m_BackGroundImage;
    Handle<Node> m_Effect;
    Handle<Node> m_BackGroundRect;

    REFLECT(CUISideStoryImgBox, m_BackGroundImage, m_Effect, Optional(m_BackGroundRect))
};

/// One dungeon of a side story: its name, stars or story mark, its lock and the selection.
class CUISideStoryDungeonScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& dungeonID) override;
    void OnCellClick() override;
    void UpdateSelection() override;
    void ShowOpenEffect(std::function<void()> onEnd);
    void OnClickCell() { OnCellClick(); }

private:
    Routine CoOpenEffect(std::function<void()> onEnd);

    Row<CDungeonTemplet> m_DungeonTemplet;
    Shared<CDungeonData> m_DungeonData;

    Handle<Node> m_LockObject;
    Handle<Node> m_NormalObject;
    std::vector<Handle<Text>> m_DungeonNameTexts;
    std::vector<Handle<Node>> m_StarOffImages;
    std::vector<Handle<Node>> m_StarOnImages;
    Handle<Node> m_ScenarioObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_OpenEffect;
    Handle<CUIItemThumbnailSlot> m_PieceThumbnailSlot;
    /// The name of a dungeon that is open, and of one still locked.
    Color m_EnableColor = Color::White;
    Color m_DisableColor = Color::Gray;

    REFLECT(CUISideStoryDungeonScrollCell, m_LockObject, m_NormalObject, m_DungeonNameTexts, m_StarOffImages,
            m_StarOnImages, m_ScenarioObject, m_SelectObject, m_OpenEffect, Optional(m_PieceThumbnailSlot),
            m_EnableColor, m_DisableColor, OnClickCell)
};

/// The dungeons of a side story, by id.
class CUISideStoryDungeonScrollView : public CUIReuseScrollView<int> {
public:
    int m_SelectID = 0;
    void ShowOpenEffect(int index, std::function<void()> onEnd);

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUISideStoryDungeonScrollView)
};

/// The side story of one hero: its dungeons in order, the chosen one's panel, the progress, the all-clear reward and,
/// once all is cleared, the illustration.
class CUISideStory : public CUIWindow {
public:
    /// Opens on the side story of an owned hero; does nothing for a hero not owned or without one.
    void Open(int characterID);

    void OnClickDungeonItem(int dungeonID);
    void OnClickCGButton();
    void OnClickRewardButton();
    void RefreshRewardState();
    void EnsureSideStoryBundles(int dungeonID);
    void OnClickTeamSetting(int dungeonID);

    int SideStoryID() const { return m_SideStoryTemplet ? m_SideStoryTemplet->ID : 0; }
    int SelectedDungeonID() const { return m_DungeonScrollView->m_SelectID; }
    Handle<CUIAdventureDungeonInfoItem> DungeonInfo() const { return m_DungeonInfoItem; }
    bool IsAllClear() const { return m_bAllClear; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OpenInfo(int dungeonID);
    void OnClickEnter(int dungeonID);
    Routine CoOnClickTeamSettingSafely(int dungeonID);
    Routine CoClaim();
    void SetCardImage(const std::string& name);
    void ReleaseCardImage();
    void FillPieceChoices();
    void OnClickPieceChoice(const Row<CRewardGroupTemplet>& entry);

    Shared<CCharacterData> m_CharacterData;
    Row<CSideStoryTemplet> m_SideStoryTemplet;
    bool m_bAllClear = false;
    Shared<Texture> m_CardTexture;
    std::string m_CardTextureName;
    RoutineHandle m_CoCard;
    /// The heroes' pieces that the all-clear reward lets the player choose among; empty when it offers no choice.
    RowList<CRewardGroupTemplet> m_PieceChoices;

    Handle<CUISideStoryDungeonScrollView> m_DungeonScrollView;
    Handle<CUIAdventureDungeonInfoItem> m_DungeonInfoItem;
    Handle<RawImage> m_CardImage;
    Handle<Node> m_AllClearImageRedot;
    Handle<Node> m_AllClearRewardRedot;
    Handle<Slider> m_DungeonClearCountGaguge;
    Handle<Text> m_DungeonClearCountText;
    Handle<CUIItemThumbnailSlot> m_ItemThunbnailSlot;
    Handle<CUISideStoryCGItem> m_CGItem;
    Handle<Node> m_RewardButtonEnableObject;
    Handle<Node> m_RewardButtonDisableObject;
    Handle<Node> m_PieceChoiceObject;
    Handle<CUISideStoryPieceSelectScrollView> m_PieceSelectScrollView;

    REFLECT(CUISideStory, m_DungeonScrollView, m_DungeonInfoItem, m_CardImage, m_AllClearImageRedot,
            m_AllClearRewardRedot, m_DungeonClearCountGaguge, m_DungeonClearCountText, m_ItemThunbnailSlot, m_CGItem,
            m_RewardButtonEnableObject, m_RewardButtonDisableObject, Optional(m_PieceChoiceObject),
            Optional(m_PieceSelectScrollView), OnClickCGButton, OnClickRewardButton)
};

class CUIToggle;
class CUIToggleGroup;
class CUIButton;

/// A tab of the side story cards: one category, with a red dot while one of its stories has something to take.
class CUISideStoryTabMenuItem : public Behaviour {
public:
    void SetData(int category, Handle<CUIToggleGroup> group, bool contentOpen);
    void UpdateRedDotActive();
    void OnClickLock();
    int Category() const { return m_Category; }

private:
    int m_Category = 0;
    std::vector<Handle<Text>> m_TabNameTexts;
    Handle<Node> m_RedDot;
    Handle<CUIToggle> m_Toggle;
    Handle<Node> m_LockObject;

    REFLECT(CUISideStoryTabMenuItem, m_TabNameTexts, m_RedDot, m_Toggle, Optional(m_LockObject), OnClickLock)
};

/// One side story as a card: its art, title, star progress, red dots, and while closed what opens it.
class CUISideStoryScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& sideStoryID) override;
    void Release() override;
    /// A card that goes away gives its art back as a released one does.
    void OnDestroy() override { Release(); }
    void OnClickShowReward();
    void OnClickCard() { OnCellClick(); }
    int SideStoryID() const { return m_nCurrentId; }

    /// What the card does with the art it lets go of and with the name of the art it takes.
    void SetCallBackCardRelease(std::function<void(Shared<Texture>)> onRelease,
                                std::function<void(const std::string&)> onUsed);

    std::function<void(Shared<Texture>)> CardReleaseCallBack;
    std::function<void(const std::string&)> CardUsedCallBack;

private:
    Routine UnLock();

    int m_nCurrentId = 0;
    Shared<Texture> m_CardTexture;
    std::string m_CardTextureName;
    RoutineHandle m_UnLock;

    Handle<CUIButton> m_SlotButton;
    Handle<CUIButton> ShowRewardButton;
    Handle<RawImage> m_CardImage;
    Handle<Text> m_TitleText;
    Handle<Slider> m_ProgressSlider;
    Handle<Text> m_ProgressValueText;
    Handle<Node> m_LockObj;
    Handle<Node> m_LockIcon;
    Handle<Text> OpenConditionText;
    Handle<Node> RedDotImgReward;
    Handle<Node> RedDotStarReward;
    Handle<Node> m_LockEffect;

    REFLECT(CUISideStoryScrollCell, m_SlotButton, ShowRewardButton, m_CardImage, m_TitleText, m_ProgressSlider,
            m_ProgressValueText, m_LockObj, m_LockIcon, OpenConditionText, RedDotImgReward, RedDotStarReward,
            m_LockEffect, OnClickShowReward, OnClickCard)
};

/// The cards of one category, by side story id.
class CUISideStoryScrollView : public CUIReuseScrollView<int> {
public:
    void InitCardReleaseAction(std::function<void(Shared<Texture>)> onRelease,
                               std::function<void(const std::string&)> onUsed);

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

private:
    std::function<void(Shared<Texture>)> m_CardReleaseCallBack;
    std::function<void(const std::string&)> m_CardUsedCallBack;

    REFLECT(CUISideStoryScrollView)
};

/// The sort record of one card.
struct CSideStoryCard {
    int m_nID = 0;
    bool m_bIsLock = false;
    int m_nSort = 0;
};

/// Every side story as a card, a tab for each category. The host says what a card does.
class CUISideStoryCardList : public Behaviour {
public:
    REFLECT_NESTED_ENUM(CATEGORY_ELEMENT_TYPE, int, CET_NONE, CET_FIRE, CET_WATER, CET_EARTH, CET_LIGHT, CET_DARK)

    /// The colours of the cards of one element, as the template sets them.
    struct CCardColorTable {
        CATEGORY_ELEMENT_TYPE Type = CATEGORY_ELEMENT_TYPE::CET_NONE;
        Color BGColor = Color::White;
        Color GlowColor = Color::White;
        Color GlowPointColor = Color::White;
        Color TitleTextColor = Color::White;

        REFLECT(CCardColorTable, Type, BGColor, GlowColor, GlowPointColor, TitleTextColor)
    };

    /// Shows the panel on its first tab.
    void Open();
    void Close();
    void OnClickTab(int category);
    void UpdateCardList(int category);
    void RedDotUpdateCategory();
    void Release();
    void InitCardClickAction(std::function<void(int sideStoryID)> onClick);
    const std::vector<int>& Categories() const { return m_CategoryList; }

    /// Open stories first, each group by its sort order.
    static std::vector<int> OrderCards(const std::vector<int>& storyIDs);

protected:
    /// Sets the panel up once: its tabs, one per category, and its list.
    void OnCreated() override;

private:
    bool m_bSetUp = false;
    int m_nCategory = 0;
    std::vector<int> m_CategoryList;
    Handle<Node> m_SideStoryObject;
    std::vector<Handle<CUISideStoryTabMenuItem>> m_TabMenuItems;
    Handle<CUIToggleGroup> m_MenuTapGroup;
    Handle<CUISideStoryScrollView> m_ScrollView;
    std::vector<CCardColorTable> m_CardColorTableList;
    std::vector<Handle<CUIToggle>> m_ToggleTabs;

    REFLECT(CUISideStoryCardList, m_SideStoryObject, m_TabMenuItems, m_MenuTapGroup, m_ScrollView, m_CardColorTableList,
            Close)
};
