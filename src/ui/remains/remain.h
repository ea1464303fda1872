#pragma once

#include "base/reflect.h"
#include "data/modes/remains_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CUIDisplayItemScrollView;
class CUIToggle;
class CUIToggleGroup;
class CUIText;
class Image;
class LayoutGroup;
class Slider;
class Text;
struct WSRemainsWeekData;

/// One floor of the remains as a card: its title, box progress, lock and what opens it, and for a loop floor its
/// countdown. The floor info popup shows the same card.
class CUIRemainAreaScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& floorID) override;
    void UpdateResetTimeText();
    void UpdatePlayCount();
    /// The lock opens: its effect plays, then the card shows as open.
    Routine UnLock(std::function<void()> onEnd);
    void OnResetTimeUpdate(const std::string& text);
    void OnClickCard() { OnCellClick(); }
    void ShowSelectGlow(bool shown);
    int CurrentId() const { return m_nCurrentId; }

private:
    Routine UpdateResetTime(WSRemainsWeekData week);

    Handle<Text> m_TitleText;
    Handle<Slider> m_ProgressSliders;
    Handle<Text> m_OpenConditionText;
    Handle<CUIText> m_ResetTimeText;
    std::vector<Handle<Node>> m_BGOpenObjects;  ///< By floor kind, less one.
    std::vector<Handle<Node>> m_BGLockObjects;
    Handle<Node> m_NormalObj;
    Handle<Node> m_SelectObj;
    Handle<Node> m_ClearObj;
    Handle<Node> m_LockObj;
    Handle<Node> m_SelectGlowObj;
    Handle<Image> m_LockIcon;
    Handle<Node> m_LoopPlayCountMax;
    Handle<Node> m_LockEffect;
    int m_nCurrentId = 0;
    std::vector<std::string> m_OpenText;
    FLOOR_TYPE m_eCurrentAreaType = FLOOR_TYPE::FT_ONCE;

    REFLECT(CUIRemainAreaScrollCell, m_TitleText, m_ProgressSliders, m_OpenConditionText, m_ResetTimeText,
            m_BGOpenObjects, m_BGLockObjects, m_NormalObj, m_SelectObj, m_ClearObj, m_LockObj, m_SelectGlowObj,
            m_LockIcon, m_LoopPlayCountMax, m_LockEffect, OnClickCard)
};

/// The floors of one kind, by floor id.
class CUIRemainAreaScrollView : public CUIReuseScrollView<int> {
public:
    /// Plays the unlock of the card that shows that entry; nothing when none does.
    void PlayUnlockAnimation(int dataIndex, std::function<void()> before, std::function<void()> after);

    REFLECT(CUIRemainAreaScrollView)
};

/// The remains: a tab for the floors that are played once and one for the loop floors of the week, each a row of
/// cards. A card opens the floor's information, from which a floor is started, continued or reset.
class CUIRemain : public CUIWindow {
public:
    /// With a floor, its map opens over the list at once.
    void Open(int nOpenFloorID, int nContinueNodeID);
    void OpenLoop();
    /// Draws the list again, after a floor has been reset or the team window has closed.
    void Reflash();
    void OpenMap(int nFloorID, int nContinueNodeID);
    void OpenAreaInfoPopup(int floorID);
    void OnClickTab(FLOOR_TYPE type);
    void UpdateCardList(FLOOR_TYPE type, int nOnceFloorID, bool bReset);
    void UpdateRestTimeText();
    void OnClickMoveShop();
    void OnLoopLockInfoMessage(int);
    static bool CheckUnLock(CONTENT_LOCK_TYPE type);

    FLOOR_TYPE CurrentAreaType() const { return m_eCurrentAreaType; }
    const std::vector<int>& ShownFloors() const { return m_ShownFloors; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;

protected:
    void OnLoad() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ApplyLoopLock(bool loopOpen);
    void BindCards(std::vector<int> floors, int focusFloor, bool bReset);

    Handle<CUIToggleGroup> m_MenuTapGroup;
    Handle<CUIRemainAreaScrollView> m_ScrollView;
    Handle<LayoutGroup> m_HorizontalLayoutGroup;  ///< The layout of the list's cards.
    Handle<Text> m_LoopModeRestTimeText;
    Handle<Node> m_LoopLockImg;
    FLOOR_TYPE m_eCurrentAreaType = FLOOR_TYPE::FT_ONCE;
    std::vector<Handle<CUIToggle>> m_ToggleTabs;
    int m_nOpenFloorID = 0;
    int m_nContinueNodeID = 0;
    std::vector<int> m_ShownFloors;

    REFLECT(CUIRemain, m_MenuTapGroup, m_ScrollView, m_LoopModeRestTimeText, Optional(m_LoopLockImg), OnClickMoveShop,
            OnLoopLockInfoMessage)
};

/// One floor in full: its card, description, boxes and field curses, and for a loop floor the weekly reward. Its main
/// button chooses a team for a new run, continues the run in progress, or from the map starts the floor again.
class CUIRemainInfoPopUp : public PopupWindow {
public:
    static constexpr int CHARACTER_PIECE_COUNT_LINE = 6;
    /// The weekly reward area's height besides its full lines: its heading and one line of rewards.
    static constexpr float RewardAreaBaseHeight = 160;

    void Open(int floorID, bool newStart, bool currentMap);
    void OnClickTeamSetting();
    void OnClickReset();
    void OnClickCancle() { Close(); }
    void OnClickArtifactIcon();
    void OnClickNormalBoxIcon();
    void OnClickRareBoxIcon();
    std::string GetResetDesc() const;

    int m_nCurrentID = 0;
    bool m_bNewStart = false;
    bool m_bCurrentMap = false;

    void Release() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateArtifactIcon(Handle<Image> icon, int artifactID);
    void AskReset(std::function<void()> onDone);
    /// The weekly reward area is as tall as its full lines of rewards, with room for its heading and one line more.
    void SizeRewardArea(int rows);

    Handle<CUIRemainAreaScrollCell> m_AreaCard;
    Handle<Text> m_DiscText;
    Handle<Slider> m_NormalBoxSlider;
    Handle<Text> m_NormalBoxText;
    Handle<Slider> m_RareBoxSlider;
    Handle<Text> m_RareBoxText;
    std::vector<Handle<Image>> m_FieldArtifactIcons;
    Handle<Text> m_BtnText;
    Handle<Node> m_ResetBtn;
    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<Node> m_RewardObj;
    Handle<Node> m_CurseLine;
    /// Both looked up on first use.
    Handle<RectTransform> m_RewardRect;
    Handle<CUIGridLayoutGroup> m_ScrollContentGridLayout;

    REFLECT(CUIRemainInfoPopUp, m_AreaCard, m_DiscText, m_NormalBoxSlider, m_NormalBoxText, m_RareBoxSlider,
            m_RareBoxText, m_FieldArtifactIcons, m_BtnText, m_ResetBtn, m_ScrollView, m_RewardObj,
            Optional(m_CurseLine), OnClickTeamSetting, OnClickReset, OnClickCancle, OnClickArtifactIcon,
            OnClickNormalBoxIcon, OnClickRareBoxIcon)
};
