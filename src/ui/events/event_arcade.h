#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "engine/tween/ease.h"
#include "features/progression/missions/mission_data.h"
#include "ui/display/reward_info.h"
#include "ui/events/total_event_popup.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CShopProductData;
class CUIEventBingoDirectingPopup;
class CUIButton;
class CUIItemThumbnailSlot;
class Image;
struct CEventUITemplet;
class RectTransform;
class Slider;
struct CProductTemplet;
class Text;

// The arcade of the event hub: its three games, which cost arcade coins and whose outcomes the server draws, and its
// daily missions, which reward the plays of the day.

namespace ArcadeRules {
/// Degrees of one sector of the roulette's wheel, which has six.
inline constexpr float SectorAngle = 60.0f;
/// Where the wheel stops: whole turns, then the middle of the sector moved by the jitter (-15 to 14).
float RouletteStopAngle(float start, int spinRounds, int sector, int jitter);
/// The opponent's hand that a hand meets on a win or a loss; hand i beats hand (i + 1) mod 3.
int RpsOpponentHand(int chosen, bool win);
/// How many hand changes have happened by `t` (0 to 1) of the animation's steps, eased.
int RpsStepsDone(Ease ease, float t, int totalSteps);
/// The daily bar's fill for the missions' goals at the markers' positions (as fractions of the bar), standing at
/// mission `at` (the first still in progress, else the last) with `current` done.
/// `allDone` ends the bar at the last marker.
float DailyBarFill(const std::vector<float>& positions, const std::vector<int64_t>& goals, size_t at, int64_t current,
                   bool allDone);
}  // namespace ArcadeRules

/// What the three arcade games share: the plays, the coins, the time left and the way to the daily missions. Each
/// play is one routine; a refused play applies nothing and the page can be played again.
class CUIArcadeGamePage : public CTotalEventPage {
public:
    void Open(std::function<void()> moveDailyMission);
    void OnClickMoveDailyMission();

protected:
    /// The counts and the price again, from the game's record.
    void UpdateCountUI(EVENT_GAME_TYPE type);
    /// Whether the coins on hand pay a play; else the player is told so.
    bool CanPay() const;
    /// The end of each play: the rewards, then the page and the hub again.
    void ShowRewards(const RewardInfoList& rewards);
    virtual void UpdateUI() {}
    /// What a play changes on the page; the whole page unless a game says less.
    virtual void RefreshAfterPlay() { UpdateUI(); }

    Handle<Text> m_PlayCountText;
    Handle<Text> m_CoinCountText;
    Handle<Text> m_RemainTimeText;
    int m_PlayCost = 0;
    int64_t m_CoinCount = 0;
    std::function<void()> m_MoveDailyMission;

    REFLECT(CUIArcadeGamePage, m_PlayCountText, m_CoinCountText, m_RemainTimeText, OnClickMoveDailyMission)
};

/// The roulette: the wheel spins and stops on the sector that the server drew.
class CUIEventLuckyRouletteItem : public CUIArcadeGamePage {
public:
    void OnClickStartRouletteSpin();
    void UpdateUI() override;
    void UpdateCountUI();

    float totalSpinTime = 7.0f;
    int spinRounds = 10;
    Ease easeType = Ease::OutCubic;

protected:
    void OnCreated() override;
    /// A spin changes the counts only: the prizes on the wheel stay as they were.
    void RefreshAfterPlay() override { UpdateCountUI(); }

private:
    Routine CoSpin();
    /// Turns the wheel, and its prizes round with it, to `degrees`.
    void TurnWheel(float degrees);

    std::vector<Handle<CUIItemThumbnailSlot>> m_SlotList;
    Handle<CUIButton> m_RouletettButton;
    Handle<Node> wheel;

    REFLECT(CUIEventLuckyRouletteItem, m_SlotList, m_RouletettButton, wheel, totalSpinTime, spinRounds, easeType,
            OnClickStartRouletteSpin)
};

/// Rock-paper-scissors: the opponent's hand cycles while the player may play, and lands on what the server drew.
class CUIEventRockPaperScissorsItem : public CUIArcadeGamePage {
public:
    /// Hand 0 and no marks of an earlier play, then the page as every game opens it.
    void Open(std::function<void()> moveDailyMission);
    void OnClickSelectResult(int hand);
    void OnClickRock() { OnClickSelectResult(0); }
    void OnClickScissors() { OnClickSelectResult(1); }
    void OnClickPaper() { OnClickSelectResult(2); }
    void UpdateUI() override;
    void UpdateResultUI(int hand);

    float m_DefalutChangeSpeed = 1.0f;
    Ease m_EaseType = Ease::OutExpo;
    float m_TotalDuration = 7.0f;
    int m_TotalSteps = 20;

protected:
    void OnCreated() override;
    void Update() override;

private:
    Routine CoPlay(int hand);
    /// Hand 0 shown, and the play's marks cleared.
    void ResetResult();
    /// The covers and the outcome hidden; the idle cycling may go on.
    void ClearResult();

    std::vector<Handle<Node>> m_ResultObj;
    std::vector<Handle<Node>> m_ResultGrayObj;
    std::vector<Handle<CUIButton>> m_ResultButton;
    Handle<Node> m_WinObj;
    Handle<Node> m_LoseObj;
    int m_CurrentResult = 0;
    float m_CurrentChaingeSpeed = 0;
    bool m_SelectButton = false;

    REFLECT(CUIEventRockPaperScissorsItem, m_ResultObj, m_ResultGrayObj, m_ResultButton, m_WinObj, m_LoseObj,
            m_DefalutChangeSpeed, m_EaseType, m_TotalDuration, m_TotalSteps, OnClickRock, OnClickScissors, OnClickPaper)
};

/// The capsule gacha: a capsule drops and opens on what the server drew.
class CUIEventLuckyCapsuleItem : public CUIArcadeGamePage {
public:
    void OnClickSelectCapule();
    void UpdateUI() override;

protected:
    void OnCreated() override;

private:
    Routine CoDraw();

    Handle<CUIEventBingoDirectingPopup> m_EventBingoDirectingPopup;  ///< A window of its own, over the hub.
    Handle<Text> m_ConsumeCountText;
    Handle<CUIButton> m_Button;

    REFLECT(CUIEventLuckyCapsuleItem, m_ConsumeCountText, m_Button, OnClickSelectCapule)
};

/// A mission's marker on the bar: its rewards, its goal and a claim while it is completed.
class CUIArcadeMissionUI : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void()> onReward);
    /// Shows or hides the marker's place on the bar.
    void SetActive(bool on);
    /// Where the marker stands along the bar's content.
    float GetArcadeMissionUIPosX() const;
    bool IsClear() const;
    void OnClickReward();

private:
    Handle<RectTransform> PosRect() const;
    Routine CoReward();

    Shared<CMissionTaskData> m_MissionTaskData;
    std::function<void()> m_Reward;
    std::vector<Handle<CUIItemThumbnailSlot>> m_Slot;
    Handle<Node> m_RedDot;
    Handle<Node> m_RewardEffectObj;
    Handle<Node> m_RewardButtonObj;
    Handle<Node> m_RewardPassOnObj;
    Handle<Node> m_RewardPassOffObj;
    Handle<RectTransform> m_PosRect;  ///< The marker's own rectangle unless a template names another.
    Handle<Text> m_ClearValue;
    bool m_bRequesting = false;

    REFLECT(CUIArcadeMissionUI, m_Slot, m_RedDot, m_RewardEffectObj, m_RewardButtonObj, Optional(m_RewardPassOnObj),
            Optional(m_RewardPassOffObj), Optional(m_PosRect), m_ClearValue, OnClickReward)
};

/// The arcade's daily missions: the plays of the day along a bar of markers.
class CUIArcadeDailyMissionItem : public CTotalEventPage {
public:
    void Open(std::function<void()> moveCoinShop, const TotalEventEntry& entry);
    void UpdateUI();
    void OnClickMoveCoinShop();
    void OnClickDesc();

private:
    std::vector<Handle<CUIArcadeMissionUI>> m_RewardList;
    Handle<Slider> m_Slider;
    Handle<RectTransform> m_SliderRect;  ///< What the markers stand along: the bar's width.
    Handle<Text> m_TitleText;
    Handle<Text> m_PlayCountText;
    Handle<Text> m_CoinCountText;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_CoinShopButton;
    std::function<void()> m_MoveCoinShop;
    TotalEventEntry m_EventData;

    REFLECT(CUIArcadeDailyMissionItem, m_RewardList, m_Slider, m_SliderRect, m_TitleText, m_PlayCountText,
            m_CoinCountText, m_RemainTimeText, m_CoinShopButton, OnClickMoveCoinShop, OnClickDesc)
};

/// The arcade's coin-use missions: the coins spent in all along a bar of markers, and a bubble that bounces.
class CUIArcadeCoinUseItem : public CTotalEventPage {
public:
    void Open(std::function<void()> moveCoinShop);
    void UpdateUI();
    void OnClickMoveCoinShop();

    float m_ScaleUpDuration = 0.4f;
    float m_ShakeDuration = 0.5f;
    int m_ShakeCount = 8;
    float m_ShakeAngle = 5;
    float m_ShowStayDuration = 2;
    float m_ScaleDownDuration = 0.4f;
    float m_LastStayDuration = 0.5f;

protected:
    void Update() override;

private:
    Routine CoDesc();

    std::vector<Handle<CUIArcadeMissionUI>> m_RewardList;
    Handle<Slider> m_Slider;
    Handle<RectTransform> m_ContentRect;  ///< The row that the markers stand in, as wide as the bar.
    Handle<Text> m_CoinUseText;
    Handle<Text> m_CoinCountText;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_CoinShopButton;
    Handle<Node> m_Desc;
    std::function<void()> m_MoveCoinShop;
    bool m_AnimPlay = false;

    REFLECT(CUIArcadeCoinUseItem, m_RewardList, m_Slider, m_ContentRect, m_CoinUseText, m_CoinCountText,
            m_RemainTimeText, m_CoinShopButton, Optional(m_Desc), m_ScaleUpDuration, m_ShakeDuration, m_ShakeCount,
            m_ShakeAngle, m_ShowStayDuration, m_ScaleDownDuration, m_LastStayDuration, OnClickMoveCoinShop)
};

/// A product of the arcade shop: its goods, how many are left and its price in coins.
class CUIArcadeShopCell : public Behaviour {
public:
    void SetData(Shared<CShopProductData> product, std::function<void()> onBought);
    void OnClickProductBuy();

private:
    Routine CoBuy();

    Handle<Text> m_NameText;
    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Text> m_CountText;
    Handle<Text> m_PriceText;
    Handle<Image> m_PriceIcon;
    Handle<CUIButton> m_BuyButton;
    Shared<CShopProductData> m_Data;
    std::function<void()> m_UpdateAction;
    bool m_bBuying = false;

    REFLECT(CUIArcadeShopCell, m_NameText, m_ItemSlot, m_CountText, m_PriceText, m_PriceIcon, m_BuyButton,
            OnClickProductBuy)
};

/// The arcade shop: the goods of the hub event's group, for arcade coins, one at a time or all that can be paid.
class CUIArcadeShopItem : public CTotalEventPage {
public:
    void Open(const CEventUITemplet* row, const TotalEventEntry& entry, std::function<void()> moveDailyMission);
    void Release() override;
    void UpdateUI();
    void OnClickMoveCoinShop();
    void OnClickAllBuy();
    void ActAllBuy();
    void OnProductBuyComplete();
    /// The first product that can be bought now, skipping those named; else none, and why.
    Shared<CShopProductData> GetPurchasableProduct(const std::set<int>& skip, std::string& reason) const;

    bool IsAllBuying() const { return m_bAllBuying; }

private:
    Routine CoAllBuy();

    std::vector<Handle<CUIArcadeShopCell>> m_ArcadeShopCellList;
    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_CoinCountText;
    const CEventUITemplet* m_Data = nullptr;
    RowList<CProductTemplet> m_ProductTempletList;
    TotalEventEntry m_EventData;
    std::function<void()> m_MoveDailyMission;
    bool m_bAllBuying = false;

    REFLECT(CUIArcadeShopItem, m_ArcadeShopCellList, m_TitleText, m_RemainTimeText, m_CoinCountText,
            OnClickMoveCoinShop, OnClickAllBuy)
};
