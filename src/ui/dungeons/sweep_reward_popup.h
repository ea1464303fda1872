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

namespace SweepSteps {

/// The most steps in which a sweep's rewards are revealed.
constexpr int MaxSteps = 5;

/// How many of `runs` each of `steps` steps counts: the first ones one more while the remainder lasts.
std::vector<int> RunsPerStep(int runs, int steps);

/// The lines of a sweep's answer, before they are summed: the experience, the normal entry, then the daily bonus
/// (marked) and the piece bonus entries. `previousPieces` are the piece counts from before the sweep.
RewardInfoList LinesOfAnswer(const std::vector<WSRewardData>& rewards, const OrderedMap<int, int>& previousPieces);

/// Deals summed lines out over the steps. Equipment and heroes go whole to one step each in turn; anything else is
/// split evenly. `converted` counts equipment that the player's conversion option turned into something else.
std::vector<RewardInfoList> Deal(const RewardInfoList& lines, int steps, int& converted);

/// Merges one step's lines into the shown list; equipment is never merged.
void Reveal(const RewardInfoList& step, RewardInfoList& shown);

}  // namespace SweepSteps

/// The rewards of a sweep: revealed in up to five steps while the title counts the runs, then confirmed.
class CUISweepRewardPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> OpenSweep(int sweepCount, const CWebRES_DungeonUseSweepTicket& answer,
                                     bool showEventBossPoints);
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void OnClickRepeatBattleEnd() { Close(); }
    void SetTitle(int counted);
    void ReleaseOwnLock();
    static Routine Play(Handle<CUISweepRewardPopup> popup);

    Handle<Text> m_TitleText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUIResultRewardScrollView> m_ScrollView;
    Handle<Node> m_CompleteEffectObject;
    Handle<Node> m_CompleteEffectLoopObject;
    Handle<Node> m_EventBossPointObject;
    Handle<Text> m_EventBossPointText;

    int m_nSweepCount = 0;
    int m_nConverted = 0;
    int m_nIndexCell = 0;  ///< The first line whose appearance has not played.
    bool m_bHoldsLock = false;
    RewardInfoList m_RewardInfoList;
    std::vector<RewardInfoList> m_RewardInfosDic;

    REFLECT(CUISweepRewardPopup, m_TitleText, m_TweenGroupPlayer, m_ConfirmButton, m_ScrollView, m_CompleteEffectObject,
            m_CompleteEffectLoopObject, m_EventBossPointObject, m_EventBossPointText, OnClickRepeatBattleEnd)
};
