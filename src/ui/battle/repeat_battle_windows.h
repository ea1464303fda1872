#pragma once

#include "data/dungeons/dungeon_records.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"

#include <functional>
#include <string>

class CUIResultRewardScrollView;
class Text;

/// The count before a run's next battle. It answers true when the count ran out or the run's end was asked for.
class CUIRepeatBattleCount : public PopupWindow, public IWindowResult<bool> {
public:
    static constexpr int COUNT_NUM = 5;

    Shared<WindowResult<bool>> Open();
    /// Starts at once.
    void RepeatBattleStart();
    bool OnTopSubMenuBackStep() override { return true; }

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoCount();

    Handle<Text> m_InfoText;
    Handle<Text> m_CountText;

    REFLECT(CUIRepeatBattleCount, m_InfoText, m_CountText, RepeatBattleStart)
};

/// The banner over every battle of a run: its progress, and the buttons to end it, see its rewards, change its
/// settings or dim the screen.
class CUIRepeatBattleInfo : public CUIWindow {
public:
    void Close() override;
    void SetBlock(bool block);
    void RefreshRepeatBattleInfo();
    void SetRepeatTowerText(Row<CDungeonTemplet> dungeon);
    bool OnTopSubMenuBackStep() override { return false; }

    void OnClickRepeatEndBtn();
    void OnClickShowRewardBtn();
    void OnClickRepeatBattleOption();
    void OnClickEnterEnergySaving();

protected:
    void OnOpen() override;

private:
    Handle<Text> m_RepeatCountInfoText;
    Handle<Node> m_BlockObject;
    Vec2 originPos{0, 0};
    bool m_HasOriginPos = false;

    REFLECT(CUIRepeatBattleInfo, m_RepeatCountInfoText, m_BlockObject, OnClickRepeatEndBtn, OnClickShowRewardBtn,
            OnClickRepeatBattleOption, OnClickEnterEnergySaving)
};

/// The run's rewards so far (progress form, with an end button) or at its end (result form). Answers true once the
/// result form closes.
class CUIRepeatBattleRewardPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(bool isResult, Shared<RewardInfoList> lines, std::function<void()> endAction,
                                    std::string reason);
    void OnClickRepeatBattleEnd();
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void SetTexts();

    Handle<Text> m_TitleText;
    Handle<Text> m_InfoText;
    Handle<Text> m_RepeatEndBtnText;
    Handle<Node> m_RepectBallteButtonObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;  ///< "Open", "Close".
    Handle<CUIResultRewardScrollView> m_ScrollView;
    Handle<Node> m_NoRewardObject;  ///< Stands in for the list while the run has won nothing.
    bool m_bIsResult = false;
    Shared<RewardInfoList> m_RewardInfoList;
    std::function<void()> m_RepeatBattleEndAction;
    bool m_bOnClickClose = false;
    std::string m_InfoString;
    bool m_IsClosing = false;

    REFLECT(CUIRepeatBattleRewardPopup, m_TitleText, m_InfoText, m_RepeatEndBtnText, m_RepectBallteButtonObject,
            m_TweenGroupPlayer, m_ScrollView, Optional(m_NoRewardObject), OnClickRepeatBattleEnd)
};
