#pragma once

#include "engine/scene/routine.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"

#include <array>
#include <map>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIResultRewardScrollView;
class Text;
struct CWebRES_DungeonUseSweepTicket;
struct WSRewardData;

/// The rewards of a sweep: revealed in up to five steps while the title counts the runs, then confirmed.
class CUISweepRewardPopup : public PopupWindow, public IWindowResult<> {
public:
    /// The most steps in which a sweep's rewards are revealed.
    static constexpr int ANIPLAY_MAX_COUNT = 5;

    Shared<WindowResult<>> OpenSweep(int sweepCount, const CWebRES_DungeonUseSweepTicket& answer,
                                     bool showEventBossPoints);
    void Close() override;

    /// How many of `runs` each of `steps` steps counts: the first ones one more while the remainder lasts.
    static std::vector<int> SetSplitArray(int runs, int steps);
    /// The lines of a sweep's answer, before they are summed: the experience, the normal entry, then the daily bonus
    /// (marked) and the piece bonus entries. `previousPieces` are the piece counts from before the sweep. The lines of
    /// the two bonus entries are also handed back apart when asked for.
    static RewardInfoList LinesOfAnswer(const std::vector<WSRewardData>& rewards,
                                        const OrderedMap<int, int>& previousPieces, RewardInfoList* daily = nullptr,
                                        RewardInfoList* pieces = nullptr);
    /// Deals summed lines out over the steps. Equipment and heroes go whole to one step each in turn; anything else
    /// is split evenly. `converted` counts equipment that the player's conversion option turned into something else.
    static std::vector<RewardInfoList> SplitReward(const RewardInfoList& lines, int steps, int& converted);
    /// Merges one step's lines into the shown list; equipment is never merged.
    static void CheckList(const RewardInfoList& step, RewardInfoList& shown);

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void OnClickRepeatBattleEnd() { Close(); }
    void SetListData(const CWebRES_DungeonUseSweepTicket& answer);
    void SetTitle(int counted);
    void StartSweepAni();
    void OnFinishedSweepAni();
    void SetAddRewardListScrollView(int step);
    void SetRewards(bool reset);
    void ShowLastLine();
    void ReleaseOwnLock();
    /// One step's animation, to its end.
    static Routine PlayStep(Handle<CUISweepRewardPopup> popup);
    static Routine EndAniAndEffect(Handle<CUISweepRewardPopup> popup);

    Handle<Text> m_TitleText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    /// The nodes of the step and completion animations, each moved by its position tween.
    Handle<Node> m_TweenSweepAni;
    Handle<Node> m_AniVictoryStartTween;
    Handle<Node> m_AniVictoryNextTween;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUIResultRewardScrollView> m_ScrollView;
    Handle<Node> m_CompleteEffectObject;
    Handle<Node> m_CompleteEffectLoopObject;
    Handle<Node> m_EventBossPointObject;
    Handle<Text> m_EventBossPointText;

    int m_CurrentPlaySweepCount = 0;
    int m_MaxPlaySweepCount = 0;
    std::array<int, ANIPLAY_MAX_COUNT> m_rateArray{};
    int m_nSweepCount = 0;
    int m_nSweepPlayCount = 0;
    int m_nConverted = 0;
    int m_nIndexCell = 0;  ///< The first line whose appearance has not played.
    bool m_bHoldsLock = false;
    RewardInfoList m_RewardInfoList;
    RewardInfoList m_TotalSumRewardInfoList;
    RewardInfoList m_TotalRewardInfoList;
    RewardInfoList m_DailyRewardInfoList;
    RewardInfoList m_SideStoryRewardInfoList;
    std::vector<RewardInfoList> m_RewardInfosDic;
    /// The piece counts from before the sweep, by character.
    OrderedMap<int, int> m_PrevCharacterPieces;
    RoutineHandle m_Playing;

    REFLECT(CUISweepRewardPopup, m_TitleText, m_TweenGroupPlayer, m_TweenSweepAni, m_AniVictoryStartTween,
            m_AniVictoryNextTween, m_ConfirmButton, m_ScrollView, m_CompleteEffectObject, m_CompleteEffectLoopObject,
            m_EventBossPointObject, m_EventBossPointText, OnClickRepeatBattleEnd)
};
