#pragma once

#include "base/color.h"
#include "net/wire/irregular_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUICharacterThumbnailSlot;
class CUIUserFrameItem;
class Slider;
class Text;

/// One chase group's slot of the chase entry: its boss, whether it may be entered, and its counts.
class CAnihilationBossInfo : public Behaviour {
public:
    Handle<Node> m_objAccessTooltip;
    Handle<Text> m_textAccess;
    Handle<Text> m_textCubeCount;
    Handle<Text> m_textJoinCount;
    Handle<CUICharacterThumbnailSlot> m_thumbnail;
    Handle<Node> m_Body;  ///< What the intro reveals.
    Handle<Node> m_SlotFX;
    Handle<Text> m_textRoomCount;
    Handle<Node> m_BonusObj;
    Handle<Text> m_BonusCount;

    REFLECT(CAnihilationBossInfo, m_objAccessTooltip, m_textAccess, m_textCubeCount, m_textJoinCount, m_thumbnail,
            m_Body, m_SlotFX, m_textRoomCount, m_BonusObj, m_BonusCount)
};

/// The entry of the boss chase: one slot for each chase group, the stamina that earns the next ticket, and the records
/// of the ended hunts, whose closing collects their rewards.
class CUIChaseBoss : public CUIWindow {
public:
    void Open();
    void RefreshUI();
    void OnClickBoss(int slot);
    void OnClickShop();
    void OnClickRecord();
    void OnClickRoomUpdate();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Remains_03"; }

    /// The bosses whose hunts are over: the finished ones the client knows of, and the hunts given up.
    static std::vector<std::string> CollectFinishedChases();
    /// Shows the reward popup of the chases with a fixed list, to look at its layout.
    static void TestResult();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void RefreshCubeCount();
    void RefreshRedDots();
    Routine CoIntroChaseBoss();
    Routine CoUpdateRoomCountUI();
    Routine CoRecord();
    /// The records popup's close action: collects the rewards of the hunts that are over.
    void OnCloseRecord();
    Routine CoRequestRewardIrregular();
    /// Counts down to the chase season's reset, then sends the player to the lobby.
    Routine ResetTimeSetter();
    Routine CoRefresh();

    int m_MaxLogAllowEntrance = 10;
    Handle<Text> m_textRemainTime;
    Handle<Text> m_textStaminaProgress;
    Handle<Slider> m_sliderStemina;
    std::vector<Handle<Node>> m_objStaminaProgressTooltipText;
    std::vector<float> m_BossShowDelayIntervalTimes;
    bool m_AlwaysShowBossFx = false;
    std::vector<Handle<CAnihilationBossInfo>> m_bossinfo;
    Handle<Node> m_objRedDotExchange;
    Handle<Node> m_objRedDotChaseLog;
    DateTime m_NextRefresh;

    REFLECT(CUIChaseBoss, m_MaxLogAllowEntrance, m_textRemainTime, m_textStaminaProgress, m_sliderStemina,
            m_objStaminaProgressTooltipText, m_BossShowDelayIntervalTimes, m_AlwaysShowBossFx, m_bossinfo,
            m_objRedDotExchange, m_objRedDotChaseLog, OnClickBoss, OnClickShop, OnClickRecord, OnClickRoomUpdate,
            RefreshUI)
};

/// One ended hunt of the records.
struct CUIChaseRecordData {
    explicit CUIChaseRecordData(const WSIrregularChaseLogData& log);

    int ChaseID = 0;
    uint8_t MyRanking = 0;
    int MyDamage = 0;
    std::string UserUID_0, UserUID_1, UserUID_2;
    std::optional<WSUserProfileData> UserProfile_0, UserProfile_1, UserProfile_2;
    uint8_t IsClear = 0;
};

class CUIChaseRecordScrollCell : public CUIReuseCell<Shared<CUIChaseRecordData>> {
public:
    void UpdateContent(const Shared<CUIChaseRecordData>& record) override;

private:
    Handle<CUICharacterThumbnailSlot> m_ThumbnailBoss;
    Handle<Text> m_textDifficulty;
    std::vector<Handle<CUIUserFrameItem>> m_UserFrameItem;
    std::vector<Handle<Text>> m_textPlayerRank;
    std::vector<Handle<Text>> m_textPlayerName;
    Handle<Text> m_textMyRank;
    Handle<Text> m_textMyDamage;
    std::vector<Color> m_DifficultyColors;
    // The outcome reads by its own words, whose template colours them; these stay for the layout.
    Color m_colorSuccess = Color::White;
    Color m_colorFail = Color::White;
    Handle<Node> m_textSuccess;
    Handle<Node> m_textFail;

    REFLECT(CUIChaseRecordScrollCell, m_ThumbnailBoss, m_textDifficulty, m_UserFrameItem, m_textPlayerRank,
            m_textPlayerName, m_textMyRank, m_textMyDamage, m_DifficultyColors, m_colorSuccess, m_colorFail,
            m_textSuccess, m_textFail)
};

class CUIChaseRecordScrollView : public CUIReuseScrollView<Shared<CUIChaseRecordData>> {
    REFLECT(CUIChaseRecordScrollView)
};

/// The ended hunts that wait to be collected; closing it collects them.
class CUIChaseRecordPopUp : public PopupWindow {
public:
    void Open(std::function<void()> onClose);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<CUIChaseRecordScrollView> m_ScrollView;
    std::function<void()> m_ActionClose;

    REFLECT(CUIChaseRecordPopUp, m_ScrollView)
};

/// Shows a chase row's boss in a thumbnail slot.
void ShowChaseBoss(Handle<CUICharacterThumbnailSlot> slot, int chaseID);
