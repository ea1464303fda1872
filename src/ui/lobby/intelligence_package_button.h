#pragma once

#include "engine/scene/behaviour.h"

#include <vector>

class CPopupPackageData;
class Text;

/// The lobby's button for the running login deals: the one that ends first, its time left and how many there are.
class CUIIntelligencePackageButton : public Behaviour {
public:
    using Offers = std::vector<Shared<CPopupPackageData>>;

    /// Hides the button without offers.
    void SetData(Offers offers);
    void OnClickButton();

    const Shared<CPopupPackageData>& Shown() const { return m_CurrentPopupData; }

private:
    Routine CoTimer();

    Handle<Text> m_TextPruductRemainTime;
    Handle<Text> m_TextTag;
    Handle<Text> m_CountText;
    Handle<Node> m_ObjectTag;
    Shared<CPopupPackageData> m_CurrentPopupData;
    Offers m_PopupDatas;
    RoutineHandle m_Timer;

    REFLECT(CUIIntelligencePackageButton, Optional(m_TextPruductRemainTime), Optional(m_TextTag), Optional(m_CountText),
            Optional(m_ObjectTag), OnClickButton)
};

/// The login deals among the general shop's products, now.
std::vector<Shared<CPopupPackageData>> CurrentLoginDeals();
