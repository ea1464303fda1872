#pragma once

#include "engine/scene/behaviour.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/enum_list.h"
#include "foundation/observer.h"

class CRuinIslandBaseSpot;
class CRuinIslandSpot;
class Image;
class Slider;
class Sprite;
class Text;

/// The label that floats over a spot of the map: its level, its state or countdown, and the tap that opens it.
class CUIRuinIslandBaseSpot : public Behaviour {
public:
    Shared<CRuinIslandSpotData> Data() const { return m_Data; }

    virtual void SetData(Shared<CRuinIslandSpotData> data, Handle<CRuinIslandBaseSpot> spot);
    virtual void Refresh();
    virtual bool IsValidData() const { return m_Data && m_CSpot; }
    virtual void Release();
    void OnClickSpot();
    /// The spot's popup, once the camera is there.
    virtual void SpotAction() {}
    virtual void SetState(EXPLORATION_SPOT_STATE state);

    Handle<Node> m_MainObj;

protected:
    virtual Routine CoSetTimeText();
    void RefreshTexts(bool warning);
    Routine CountDown(EXPLORATION_SPOT_STATE whenOver);

    Handle<Text> m_LevelText;
    Handle<Text> m_InfoText;
    Handle<Node> m_InfoTextObj;
    EnumList<EXPLORATION_SPOT_STATE, Handle<Node>> m_TextObjs;
    std::vector<Handle<Node>> m_TextObjList;
    Handle<Node> m_WarningObj;
    Shared<CRuinIslandSpotData> m_Data;
    RoutineHandle m_CoTime;
    Handle<CRuinIslandBaseSpot> m_CSpot;

    REFLECT(CUIRuinIslandBaseSpot, m_MainObj, m_LevelText, m_InfoText, m_InfoTextObj, Optional(m_TextObjs),
            m_TextObjList, Optional(m_WarningObj), OnClickSpot)

private:
    void LateUpdate() override;
    void ZoomThenAct();
};

/// An explorer's spot, or a free place.
class CUIRuinIslandSpot : public CUIRuinIslandBaseSpot {
public:
    void Refresh() override;
    void SpotAction() override;

protected:
    Routine CoSetTimeText() override;

    REFLECT(CUIRuinIslandSpot)
};

/// A sub-boss, standing beside the spot where it came out.
class CUIRuinIslandBossSpot : public CUIRuinIslandBaseSpot {
public:
    void SetData(Shared<CRuinIslandSpotData> data, Handle<CRuinIslandBaseSpot> spot) override;
    void Refresh() override;
    bool IsValidData() const override { return CUIRuinIslandBaseSpot::IsValidData() && m_CharCSpot; }
    void Release() override;
    void SpotAction() override;
    void SetState(EXPLORATION_SPOT_STATE state) override;

protected:
    Routine CoSetTimeText() override;

    Handle<CRuinIslandSpot> m_CharCSpot;

    REFLECT(CUIRuinIslandBossSpot)
};

/// The line from a spot to the sub-boss that came out there.
class CUIRuinIslandSlider : public Behaviour, public IEventHandler {
public:
    void SetData(Handle<CRuinIslandBaseSpot> spot);
    void RefreshLineSprite(EXPLORATION_SPOT_STATE state);
    void Release();
    void HandleEvent(IEventType type, const EventArgs& args) override;

    Handle<Slider> m_Slider;
    Handle<Image> m_LineImg;
    EnumList<EXPLORATION_SPOT_STATE, std::string> m_SpotTypeBySprite;

    REFLECT(CUIRuinIslandSlider, m_Slider, m_LineImg, Optional(m_SpotTypeBySprite))

private:
    Handle<CRuinIslandBaseSpot> m_Spot;
};
