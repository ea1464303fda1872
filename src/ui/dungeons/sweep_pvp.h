#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <string>
#include <vector>

class CUIButton;
class CUIChallengeSweapPopup;
class CUIPvpMemorialResultPopup;
class CUIPvpMemorialScrollView;
class Text;

/// The sweep popup's arena memorial page: the computer's arenas beaten before and not played today, skipped for a
/// ticket each, with the points and crystals that the chosen ones pay.
class CUISweepPvp : public Behaviour {
public:
    void Open();
    void Release();
    /// The page as it first shows: the arena matches listed, both sweep buttons, no result.
    void UpdatePvpMemorialUI();
    void UpdatePvpMathList();
    void UpdateRewardUI(const std::vector<std::string>& chosen);

    /// The first arenas of the list, as many as the tickets pay for.
    static std::vector<std::string> PreChosen(const std::vector<std::string>& listed, int tickets);

    Handle<CUIChallengeSweapPopup> m_SweepMain;

private:
    void InitContent();
    void OnClickPvpMemorialSweep();
    void OnClickAllPvpMemorialSweep();
    void OnClickClose();
    void PvPSweep(std::vector<int> ids);
    static Routine CoSweep(Handle<CUISweepPvp> page, std::vector<int> ids);

    Handle<CUIPvpMemorialResultPopup> m_CUIPvpMemorialResultPopup;
    Handle<Node> m_PvpSweepBeforeObject;
    Handle<Node> m_PvpSweepAfterObject;
    Handle<Text> m_PvpRewardText01;
    Handle<Text> m_PvpRewardText02;
    Handle<Text> m_PvpTicketCount;
    Handle<Text> m_PvpTicketTotalCount;
    Handle<CUIPvpMemorialScrollView> m_PvpMemorialScrollView;
    Handle<CUIButton> m_PvpSweepButton;
    Handle<CUIButton> m_PvpTotalSweepButton;
    std::vector<std::string> m_Listed;
    bool m_bFirstOpen = true;

    REFLECT(CUISweepPvp, m_CUIPvpMemorialResultPopup, m_PvpSweepBeforeObject, m_PvpSweepAfterObject, m_PvpRewardText01,
            m_PvpRewardText02, m_PvpTicketCount, m_PvpTicketTotalCount, m_PvpMemorialScrollView, m_PvpSweepButton,
            m_PvpTotalSweepButton, OnClickPvpMemorialSweep, OnClickAllPvpMemorialSweep, OnClickClose)
};
