#pragma once

#include "data/enums/character_enums.h"
#include "engine/scene/routine.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CCharacterData;
class CTween;
class CUICharacterStatText;
class Text;

/// A finished transcendence, over the window that asked for it: the new stars light one by one, then the battle power
/// and the stats that rose, what the hero's unique passive now does, and the gifts of the step. Input waits until the
/// reveal has played.
class CUICharacterTranscendentResult : public CUIWindow {
public:
    /// Nothing without both heroes.
    void Open(const Shared<CCharacterData>& before, const Shared<CCharacterData>& after, const RewardInfoList& rewards);
    void OnClickConfirm();

    bool OnTopSubMenuBackStep() override;
    bool IsPresenting() const { return m_bPresenting; }

    /// What the passive line reads for a hero at that star: the passive's description at the star's own level from
    /// star 3 on, the general word below it; empty when the passive has no record for that star.
    static std::string PassiveText(const CCharacterData& after);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoPresent();

    std::vector<Handle<Node>> m_ResultStarObj;
    Handle<CUICharacterStatText> m_BattlePowerText;
    std::vector<Handle<CUICharacterStatText>> m_StatTexts;
    Handle<Node> m_PassiveStatObj;
    Handle<Node> m_PassiveGradeObj;
    Handle<Text> m_PassiveLevelText;
    Handle<Text> m_PassiveStatText;
    Handle<CTween> m_Tween;
    Handle<Node> m_ConfirmObj;
    Shared<CCharacterData> m_CurrentCharacterData;
    Shared<CCharacterData> m_PrevCharacterData;
    RewardInfoList m_ResultInfoList;
    bool m_bPresenting = false;

    REFLECT(CUICharacterTranscendentResult, m_ResultStarObj, m_BattlePowerText, m_StatTexts, m_PassiveStatObj,
            m_PassiveGradeObj, m_PassiveLevelText, m_PassiveStatText, Optional(m_Tween), m_ConfirmObj, OnClickConfirm)
};
