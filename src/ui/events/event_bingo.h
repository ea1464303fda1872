#pragma once

#include "data/enums/mission_enums.h"
#include "engine/scene/routine.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class Animator;
class CEventGameData_Bingo;
class CMissionTaskData;
class CShopProductData;
class CTweenGroupPlayer;
class CUIButton;
class CUIItemThumbnailSlot;
class CUIMissionListScrollView;
class Image;
class Slider;
class Sprite;
class Text;
class Toggle;
struct CBingoLineRewardTemplet;
struct CBingoPageTemplet;

/// One cell of a board.
struct CBingoNodeData {
    int Index = 0;  ///< The cell's place in the board's numbers, row by row.
    int EventGameID = 0;
    int PageID = 0;
    int Number = 0;
    bool IsCompleted = false;  ///< Whether the number counts as drawn.
    float OpenTime = 0;
};

using BingoNode = Shared<CBingoNodeData>;

namespace BingoRules {
/// The lines of an n x n board, from its numbers row by row: the rows, the columns, then the diagonal from the top left
/// corner. Below 1 there is one empty line.
std::vector<std::vector<int>> FindBingoLines(const std::vector<int>& numbers, int n);
/// The most numbers one draw can ask for: as many as the coins pay for, no more than the undrawn cells nor than the
/// draws the board has left.
int LargestDrawCount(int64_t coins, int price, int undrawnCells, int maxRange, int drawn);
/// The bar of the point missions: each target an equal share, linear between two targets.
float PointGauge(int64_t points, const std::vector<int64_t>& targets);
/// The point purchases left: those that reach the top target, within the limit, less those made.
int PurchasesLeft(int64_t current, int64_t top, int goodsValue, int maxBuyCount, int buyCount);
}  // namespace BingoRules

/// A number cell: its number, its drawn mark, the reward a drawn cell gave, and its three animations.
class CUIEventBingoScrollCell : public CUIReuseCell<BingoNode> {
public:
    void Initialize() override;
    void UpdateContent(const BingoNode& node) override;
    Routine OpenTile();
    Routine ScaleLine(int delay);
    Routine TurnPanel(int delay);
    const BingoNode& Data() const { return m_Data; }

private:
    void ShowNumberReward(bool show);

    Handle<Text> m_BingoNumberText;
    Handle<Node> m_BingoCompleteImage;
    Handle<Node> m_BingoEffect;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailSlot;
    Handle<CTweenGroupPlayer> m_BingoTweenGroupPlayer;
    BingoNode m_Data;

    REFLECT(CUIEventBingoScrollCell, m_BingoNumberText, m_BingoCompleteImage, m_BingoEffect, m_RewardItemThumbnailSlot,
            m_BingoTweenGroupPlayer)
};

/// The board's grid.
class CUIEventBingoScrollView : public CUIReuseScrollView<BingoNode> {
public:
    Routine OpenBingoTile(int index);
    Routine OpenBingoLine(std::vector<int> indexes);
    Routine OpenBingoPanel();

private:
    Handle<CUIEventBingoScrollCell> CellAt(int index) const;

    REFLECT(CUIEventBingoScrollView)
};

/// The reward of one line position.
class CUIEventBingoRewardSlot : public Behaviour {
public:
    void SetSlot(int lineRewardID, const CEventGameData_Bingo& game);
    void Hide();
    Routine OpenLineReward();
    void OnClickRewardButton();
    int LineRewardID() const { return m_LineRewardID; }

    std::function<void(int)> OnClickReward;

private:
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_ReddotObj;
    Handle<Node> m_RewardButton;
    Handle<Node> m_BingoRewardEffect;
    int m_LineRewardID = 0;

    REFLECT(CUIEventBingoRewardSlot, m_RewardItemSlot, m_ReddotObj, m_RewardButton, m_BingoRewardEffect,
            OnClickRewardButton)
};

/// How many numbers a draw asks for, from 1 to the most the player can draw.
class CUIEventBingoSelectDrawCountPopup : public Behaviour {
public:
    void Open(int maxCount, int price, std::function<void(int)> onConfirm);
    void Hide();
    bool IsShown() const;
    int CurrentCount() const { return m_nCurrentCount; }

    void OnChangeValue(float value);
    void OnClickPlus();
    void OnClickMinus();
    void OnClickMin();
    void OnClickMax();
    void OnClickConfirm();
    void OnClickCancel() { Hide(); }

    /// The nearest whole count, halves to the even one, within the limits.
    static int CountOf(float value, int minCount, int maxCount);

private:
    void SetCount(int count);

    Handle<Slider> m_Slider;
    Handle<Text> m_CountText;
    Handle<Text> m_CostText;
    int m_nMinCount = 1;
    int m_nMaxCount = 1;
    int m_nCurrentCount = 1;
    int m_nPrice = 0;
    std::function<void(int)> m_OnConfirm;

    REFLECT(CUIEventBingoSelectDrawCountPopup, m_Slider, m_CountText, m_CostText, OnChangeValue, OnClickPlus,
            OnClickMinus, OnClickMin, OnClickMax, OnClickConfirm, OnClickCancel)
};

/// The bingo machine: one ball rolls out for each number drawn.
class CUIEventBingoDirectingPopup : public CUIWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(std::vector<int> numbers);
    Shared<WindowResult<>> OpenNumberHidden();
    void OnClickClose();
    bool IsDirecting() const { return m_IsDirecting; }

protected:
    void OnOpen() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    Routine CoRoll();
    Routine CoCharacter(std::vector<Shared<Sprite>> frames);
    void StartCharacter(const std::vector<Shared<Sprite>>& frames);

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Animator> m_BingoMachineAnimator;
    Handle<Animator> m_BingoBallAnimator;
    Handle<Image> m_BingoCharImage;
    std::vector<Shared<Sprite>> m_BingoCharSprites;
    std::vector<Shared<Sprite>> m_BingoCharResultSprites;
    Handle<Node> m_BingoBallImage;
    Handle<Node> m_BingoBallEffect;
    Handle<Node> m_BingoResultDim;
    Handle<Text> m_BingoNumberText;
    Handle<CUIButton> m_ConfirmButton;
    bool m_IsNumberHidden = false;
    bool m_IsDirecting = false;
    RoutineHandle m_CoBingoChar;
    std::vector<int> m_BingoNumberList;

    REFLECT(CUIEventBingoDirectingPopup, m_TweenGroupPlayer, Optional(m_BingoMachineAnimator),
            Optional(m_BingoBallAnimator), m_BingoCharImage, Optional(m_BingoCharSprites),
            Optional(m_BingoCharResultSprites), m_BingoBallImage, m_BingoBallEffect, m_BingoResultDim,
            m_BingoNumberText, m_ConfirmButton, OnClickClose)
};

/// A point mission: its reward, its target and whether it can be taken.
class CUIEventBingoPointScrollCell : public CUIReuseCell<Shared<CMissionTaskData>> {
public:
    void UpdateContent(const Shared<CMissionTaskData>& task) override;
    void Release() override;
    void OnClickRewardButton();

    std::function<void(Shared<CMissionTaskData>)> OnClickReward;

private:
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_ReddotObj;
    Handle<Node> m_RewardButton;
    Handle<Text> m_CountText;
    Shared<CMissionTaskData> m_Task;

    REFLECT(CUIEventBingoPointScrollCell, m_RewardItemSlot, m_ReddotObj, m_RewardButton, m_CountText,
            OnClickRewardButton)
};

/// The point missions along the gauge.
class CUIEventBingoPointScrollView : public CUIReuseScrollView<Shared<CMissionTaskData>> {
public:
    std::function<void(Shared<CMissionTaskData>)> OnClickReward;
    std::vector<Handle<Node>> m_IgnoreSiblingObjs;

protected:
    int IgnoreSiblingIndex() const override { return int(m_IgnoreSiblingObjs.size()); }
    void InitializeCell(Handle<CUIReuseCell<Shared<CMissionTaskData>>> cell) override;

    REFLECT(CUIEventBingoPointScrollView, Optional(m_IgnoreSiblingObjs))
};

/// The bingo: one board at a time with its lines, their rewards and the board's own reward, the draw of numbers by
/// the server, and beside the board the bingo missions, the points with their missions and the point purchase.
class CUIEventBingo : public CUIWindow {
public:
    void Open();
    /// As a page of another window.
    void OpenFromOtherWindow();

    int CurrentBingoPageID() const;
    const std::vector<int>& BingoLineIDList() const { return m_BingoLineIDList; }
    bool CanDrawBingo(bool showMessage) const;
    bool CheckPlayBingo(int pageID) const;

    void OnClickPrevPage();
    void OnClickNextPage();
    void OnToggleDirectSkip(bool on);
    void OnClickBingoStart();
    void OnClickBingoComplete();
    void OnClickBingoReward(int lineRewardID);
    void OnClickBuyPoint();
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickPointReward(Shared<CMissionTaskData> task);

    std::function<void()> m_Action;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;
    bool OnTopMenuBackStep() override;

    void Init();
    void SetBingoPage(int pageID);
    void SetBingoMission(bool reset);
    /// The lines of the shown board, taken as n x n.
    std::vector<std::vector<int>> FindBingoLines(int n) const;
    int GetBingoLineID(const std::vector<int>& numbers) const;

private:
    /// Open on its own or shown as a page of another window, which does not open it.
    bool IsShown() const;
    void SetDrawButton();
    void SetPurchaseState();
    void CallAction();
    Routine CoDraw(int count);
    Routine CoLineReward(std::vector<int> lineRewardIDs);
    Routine CoComplete();
    Routine CoMissionReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs, const char* title,
                            bool drawButton);
    Routine CoShowReward(const RewardInfoList& lines, const char* title);
    Routine OpenBingoTile(std::vector<int> numbers);
    Routine CompleteBingoLine(std::vector<int> lineRewardIDs);
    Routine CompleteBingoPage();
    void Purchase(int count);
    Routine CoPurchase(Shared<CShopProductData> product, int count);

    Handle<CUIEventBingoDirectingPopup> m_BingoDirectingPopup;  ///< A window of its own, over this one.
    Handle<CUIEventBingoSelectDrawCountPopup> m_BingoSelectDrawCountPopup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_BingoTitleText;
    Handle<Text> m_UseDiceText;
    Handle<Node> m_PrevPageButton;
    Handle<Node> m_NextPageButton;
    Handle<CUIEventBingoScrollView> m_ScrollView;
    std::vector<Handle<Node>> m_BingoLineCompleted;
    std::vector<Handle<Node>> m_BingoLineEffects;
    std::vector<Handle<CUIEventBingoRewardSlot>> m_BingoRewardSlots;
    Handle<Node> m_BingoCompleteImage;
    Handle<CUIItemThumbnailSlot> m_CompleteRewardItemSlot;
    Handle<Node> m_CompleteReddotObj;
    Handle<Node> m_CompleteRewardButton;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<Text> m_BingoPointText;
    Handle<Slider> m_BingoPointSlider;
    Handle<CUIEventBingoPointScrollView> m_BingoPointScrollView;
    Handle<Text> m_PointBuyCountText;
    Handle<CUIButton> m_PointBuyButton;
    Handle<Toggle> m_SkipDirectingToggle;
    Handle<CUIButton> m_DrawButton;
    Handle<Node> m_DrawReddotObj;

    Shared<CEventGameData_Bingo> m_EventGameData;
    Row<CBingoPageTemplet> m_BingoPageTemplet;
    std::vector<int> m_BingoPageIDList;
    int m_nCurrnetBingoPageIndex = 0;
    int m_nMaxBingoPageNum = 0;
    std::vector<Row<CBingoLineRewardTemplet>> m_BingoLineRewardTempletList;
    std::vector<int> m_BingoLineIDList;
    std::vector<int> m_BingoCompletedLineIDList;
    std::vector<BingoNode> m_CurrentBingoNodeList;
    bool m_IsSkipDirecting = false;
    bool m_IsEnableBuyPoint = false;

    REFLECT(CUIEventBingo, m_BingoSelectDrawCountPopup, m_TweenGroupPlayer, m_BingoTitleText, m_UseDiceText,
            m_PrevPageButton, m_NextPageButton, m_ScrollView, m_BingoLineCompleted, m_BingoLineEffects,
            m_BingoRewardSlots, m_BingoCompleteImage, m_CompleteRewardItemSlot, m_CompleteReddotObj,
            m_CompleteRewardButton, m_MissionScrollView, m_BingoPointText, m_BingoPointSlider, m_BingoPointScrollView,
            Optional(m_PointBuyCountText), Optional(m_PointBuyButton), m_SkipDirectingToggle, m_DrawButton,
            m_DrawReddotObj, OnClickPrevPage, OnClickNextPage, OnToggleDirectSkip, OnClickBingoStart,
            OnClickBingoComplete, OnClickBuyPoint)
};
