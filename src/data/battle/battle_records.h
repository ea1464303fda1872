#pragma once

#include "data/battle/battle_enums.h"
#include "data/record.h"
#include "data/splitter.h"

/// Where the units of both sides stand, and how the camera frames them. Rotations are pitch and yaw.
///
/// Its 3-vector columns are read by the splitter: blanks are dropped, and fewer than three numbers fail the row.
struct CFormationTemplet {
    BATTLE_FORMATION_TYPE ID{};
    std::array<Vec3, 5> vLeftPosition{};
    std::array<Vec3, 5> vRightPosition{};
    float BasicFOV = 0;
    Vec3 vCenterLookAt{0};
    Vec3 vCenterLookAtLeft{0};
    Vec3 vCenterLookAtRight{0};
    Vec3 vCenterTransformLeft{0};
    Vec3 vCenterTransformRight{0};
    Vec2 vCenterCamRotation{0};
    float CenterCamDistance = 0;
    Vec2 vMidFocusCamRotation{0};
    float MidFocusCamDistance = 0;
    Vec3 vMidFocusCamOffsetLeft{0};
    Vec3 vMidFocusCamOffsetRight{0};
    Vec2 vFocusCamRotation{0};
    float FocusCamDistance = 0;
    Vec3 vFocusCamOffsetLeft{0};
    Vec3 vFocusCamOffsetRight{0};
    REFLECT(CFormationTemplet, ID, Setter("Left0", SetLeft<0>), Setter("Left1", SetLeft<1>),
            Setter("Left2", SetLeft<2>), Setter("Left3", SetLeft<3>), Setter("Left4", SetLeft<4>),
            Setter("Right0", SetRight<0>), Setter("Right1", SetRight<1>), Setter("Right2", SetRight<2>),
            Setter("Right3", SetRight<3>), Setter("Right4", SetRight<4>), BasicFOV,
            Setter("CenterLookAt", SetVector<&CFormationTemplet::vCenterLookAt>),
            Setter("CenterLookAtLeft", SetVector<&CFormationTemplet::vCenterLookAtLeft>),
            Setter("CenterLookAtRight", SetVector<&CFormationTemplet::vCenterLookAtRight>),
            Setter("CenterTransformLeft", SetVector<&CFormationTemplet::vCenterTransformLeft>),
            Setter("CenterTransformRight", SetVector<&CFormationTemplet::vCenterTransformRight>),
            As("CenterCamRotation", vCenterCamRotation), CenterCamDistance,
            As("MidFocusCamRotation", vMidFocusCamRotation), MidFocusCamDistance,
            Setter("MidFocusCamOffsetLeft", SetVector<&CFormationTemplet::vMidFocusCamOffsetLeft>),
            Setter("MidFocusCamOffsetRight", SetVector<&CFormationTemplet::vMidFocusCamOffsetRight>),
            As("FocusCamRotation", vFocusCamRotation), FocusCamDistance,
            Setter("FocusCamOffsetLeft", SetVector<&CFormationTemplet::vFocusCamOffsetLeft>),
            Setter("FocusCamOffsetRight", SetVector<&CFormationTemplet::vFocusCamOffsetRight>))

private:
    template <Vec3 CFormationTemplet::* Field>
    void SetVector(std::string_view text) {
        this->*Field = CSplitter::StringToVector3(text);
    }

    template <int Slot>
    void SetLeft(std::string_view text) {
        vLeftPosition[Slot] = CSplitter::StringToVector3(text);
    }

    template <int Slot>
    void SetRight(std::string_view text) {
        vRightPosition[Slot] = CSplitter::StringToVector3(text);
    }
};

/// One phase of a boss's rage.
struct CRageData {
    int TriggerValue = 0;
    int RageDuration = 0;
    int ServiceTurnLimit = 0;  ///< A rage within this many of the boss's turns rewards the player's team...
    int ServiceChargeCP = 0;   ///< ...with this many chain points.
};

/// When the boss `ID` rages, and what a break does to it.
struct CRageTemplet {
    int ID = 0;
    std::vector<std::string> BreakBuffIDList;
    RAGE_TRIGGER_TYPE TriggerType{};
    std::array<CRageData, 2> Datas;
    REFLECT(CRageTemplet, ID, BreakBuffIDList, TriggerType, Setter("TriggerValue1", SetTrigger<0>),
            Setter("RageDuration1", SetDuration<0>), Setter("ServiceTurnLimit1", SetTurnLimit<0>),
            Setter("ServiceChargeCp1", SetCharge<0>), Setter("TriggerValue2", SetTrigger<1>),
            Setter("RageDuration2", SetDuration<1>), Setter("ServiceTurnLimit2", SetTurnLimit<1>),
            Setter("ServiceChargeCp2", SetCharge<1>))

private:
    template <int Phase>
    void SetTrigger(int value) {
        Datas[Phase].TriggerValue = value;
    }

    template <int Phase>
    void SetDuration(int value) {
        Datas[Phase].RageDuration = value;
    }

    template <int Phase>
    void SetTurnLimit(int value) {
        Datas[Phase].ServiceTurnLimit = value;
    }

    template <int Phase>
    void SetCharge(int value) {
        Datas[Phase].ServiceChargeCP = value;
    }
};

/// The buff that the character `ID` shows for its part in a skill chain.
struct CChainCombinationTemplet {
    int ID = 0;
    int Sequence = 0;
    std::string ShowBuffID;
    Buff_Icon_Type BuffIconType{};
    std::string IconName;
    REFLECT(CChainCombinationTemplet, ID, Sequence, ShowBuffID, BuffIconType, IconName)
};
