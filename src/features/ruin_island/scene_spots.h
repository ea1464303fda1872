#pragma once

#include "engine/scene/behaviour.h"
#include "engine/world/sprite_renderer.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/enum_list.h"
#include "foundation/observer.h"

class CUIRuinIslandBaseSpot;

/// Draws one spot on the map. The scene takes it from the pool, and releases it before giving it back.
class CRuinIslandBaseSpot : public Behaviour, public IEventHandler {
public:
    Handle<SpriteRenderer> m_MainRenderer;
    Handle<SpriteRenderer> m_MainGlowRenderer;
    Handle<SpriteRenderer> m_AreaRenderer;
    Handle<Node> m_MainObj;
    Handle<CUIRuinIslandBaseSpot> m_CUIRuinIslandSpot;
    REFLECT(CRuinIslandBaseSpot, m_MainRenderer, m_MainGlowRenderer, m_AreaRenderer, m_MainObj)

    Shared<CRuinIslandSpotData> Data() const { return m_Data; }
    virtual bool IsValidData() const { return bool(m_Data); }

    /// Places the spot, and gives it its label.
    virtual void SetData(const CRuinIslandSpotDataBuilder& builder);
    virtual void Refresh() {}
    virtual void Release();
    virtual void SetState(EXPLORATION_SPOT_STATE state);
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    /// An empty name hides the renderer.
    static void SetSprite(Handle<SpriteRenderer> renderer, const std::string& name);
    static void ReleaseSprite(Handle<SpriteRenderer> renderer);

    Shared<CRuinIslandSpotData> m_Data;

    /// Keeps the label when it is of the right kind, else takes one from the pool, and shows the record on it.
    virtual Handle<CUIRuinIslandBaseSpot> SetCUISpot(const CRuinIslandSpotDataBuilder&) { return nullptr; }
    /// Makes the label follow this spot and show the builder's record.
    Handle<CUIRuinIslandBaseSpot> AttachLabel(Handle<CUIRuinIslandBaseSpot> label,
                                              const CRuinIslandSpotDataBuilder& builder);
};

/// An explorer's spot, or a free place.
class CRuinIslandSpot : public CRuinIslandBaseSpot {
public:
    EnumList<EXPLORATION_SPOT_STATE, Handle<Node>> m_StateEffectObjs;
    Handle<Node> m_SpotOrderEffectObj;
    Handle<Node> m_SpotStartEffectObj;
    Handle<Node> m_SpotEmptyStartEffectObj;
    REFLECT(CRuinIslandSpot, m_StateEffectObjs, m_SpotOrderEffectObj, m_SpotStartEffectObj, m_SpotEmptyStartEffectObj)

    void SetData(const CRuinIslandSpotDataBuilder& builder) override;
    void Refresh() override;
    void Release() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;
    std::string GetCharSprite() const;

protected:
    void OnCreated() override;

private:
    Handle<CUIRuinIslandBaseSpot> SetCUISpot(const CRuinIslandSpotDataBuilder& builder) override;
    void HideEffects();

    RoutineHandle m_CoEffect;
    /// How long each effect plays, read once from its particles.
    float m_SpotOrderEffectWaitForSecond = 0;
    float m_SpotStartEffectWaitForSecond = 0;
    float m_SpotEmptyStartEffectWaitForSecond = 0;
};

/// A sub-boss, beside the spot where it appeared.
class CRuinIslandBossSpot : public CRuinIslandBaseSpot {
public:
    Handle<Node> m_ClearObj;
    Handle<Node> m_RewardObj;
    Handle<Node> m_MonsterSliderPos;  ///< Where the line from the plain spot ends.
    Handle<Node> m_OrderExploEffectObj;
    Handle<Node> m_SpotSpawnEffectObj;
    Handle<Node> m_SpotActiveEffectObj;
    REFLECT(CRuinIslandBossSpot, m_ClearObj, m_RewardObj, m_MonsterSliderPos, m_OrderExploEffectObj,
            m_SpotSpawnEffectObj, m_SpotActiveEffectObj)

    void SetData(const CRuinIslandSpotDataBuilder& builder) override;
    void Refresh() override;
    void Release() override;
    /// The damage order's event comes with its `Row<CExplorationOrderTemplet>`.
    void HandleEvent(IEventType type, const EventArgs& args) override;
    std::string GetMonsterSprite() const;

    void SpawnEffectStart();
    /// The boss gives way to its chest.
    Routine CoRewardProduction();
    void EffectObjsActive(bool active);

protected:
    void OnCreated() override;

private:
    Handle<CUIRuinIslandBaseSpot> SetCUISpot(const CRuinIslandSpotDataBuilder& builder) override;
    Routine CoSpawnEffect();
    Routine CoOrderEffect(int damage);
    Routine CoRewardShow();

    RoutineHandle m_CoRewardProduction;
    bool m_bRewardShowing = false;  ///< The defeat presentation is on; its caller waits for it.
    RoutineHandle m_CoOrderffect;
    RoutineHandle m_CoSpawnEffect;
    float m_OrderExploEffectWaitTime = 0;
    float m_SpotSpawnEffectWaitTime = 0;
};
