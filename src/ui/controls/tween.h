#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/curve.h"
#include "engine/tween/tweens.h"
#include "engine/ui/control_event.h"

#include <functional>

/// Animates one value of its node. The first play saves that value; disabling or releasing puts it back.
class CTween : public Behaviour {
public:
    REFLECT_NESTED_ENUM(START_TYPE, int, ON_ENABLE, ON_PLAY)
    /// Only `NONE` and `CALLBACK` call the listeners.
    REFLECT_NESTED_ENUM(COMPLETE_ACTION, int, NONE, DISABLE, DEACTIVATE, CALLBACK)

    /// From the start, or backwards from the end. Nothing happens while the component is disabled.
    virtual void Play(bool forward = true);
    /// Jumps to where it was going, without calling back.
    virtual void Stop(bool kill);
    /// Shows the start or the end value. Colours, rotations and scales stay as they are.
    virtual void Reset([[maybe_unused]] bool start) {}
    virtual void Release();

    /// Hears every end until the next release.
    void AddCallback(std::function<void()> action) { m_ActionList.push_back(m_Callback.Subscribe(std::move(action))); }
    bool IsPlaying() const { return m_Tweener.IsPlaying(); }
    Tween Tweener() const { return m_Tweener; }
    void OnComplete();

    float m_fDuration = 1;
    float m_fDelay = 0;
    Ease m_eEaseType = Ease::Linear;
    bool m_UseAnimCurve = false;
    Curve m_AnimCurve;
    LoopType m_eLooptype = LoopType::Restart;
    /// 0 and 1 play once, -1 for ever.
    int m_nLoopCount = 0;
    bool m_Unscaled = false;
    START_TYPE m_StartType = START_TYPE::ON_ENABLE;
    COMPLETE_ACTION m_CompleteAction = COMPLETE_ACTION::NONE;

    ControlEvent<> m_Callback;
    ControlEvent<> onStart;
    ControlEvent<> onPlay;
    ControlEvent<> onUpdate;
    ControlEvent<> onStepComplete;
    /// Heard only when the tween is driven through `Tweener`: `Play` puts the end handler in their place.
    ControlEvent<> onComplete;
    ControlEvent<> onRewind;
    /// Which of these the template uses; the others are dropped when the tween is made.
    bool hasOnComplete = false;
    bool hasOnStepComplete = false;
    bool hasOnUpdate = false;
    bool hasOnPlay = false;
    bool hasOnRewind = false;
    bool hasOnStart = false;

protected:
    /// Saves the target's value, shows the start, and gives the tween to the end; none without a target.
    virtual Tween Create() = 0;
    virtual void Restore() = 0;

    void OnEnable() override;
    void OnDisable() override { Release(); }

private:
    void SetTween(Tween tween);
    void SetComplete(bool forward);
    /// The template's event as the library's callback of that kind, if the template uses it.
    Tween::Callback Slot(bool used, ControlEvent<>& event);

    Tween m_Tweener;
    std::vector<Subscription> m_ActionList;

    REFLECT(CTween, As("Duration", m_fDuration), As("Delay", m_fDelay), As("Ease", m_eEaseType), m_UseAnimCurve,
            m_AnimCurve, As("LoopType", m_eLooptype), As("Loops", m_nLoopCount), m_Unscaled, m_StartType,
            m_CompleteAction, m_Callback, onStart, onPlay, onUpdate, onStepComplete, onComplete, onRewind,
            hasOnComplete, hasOnStepComplete, hasOnUpdate, hasOnPlay, hasOnRewind, hasOnStart)
};

class CanvasGroup;
class Graphic;
class Material;

/// The colour of the node's graphic, or else of its renderer's material.
class CTweenColor : public CTween {
public:
    Color m_StartColor = Color::White;
    Color m_EndColor = Color::White;

protected:
    void OnCreated() override;

private:
    Tween Create() override;
    void Restore() override { Show(m_OrigianlColor); }
    void Show(Color color);
    void FindTarget();

    Handle<Graphic> m_Graphic;
    Shared<Material> m_Material;
    Color m_OrigianlColor;

    REFLECT(CTweenColor, As("From", m_StartColor), As("To", m_EndColor))
};

/// The alpha of the node's canvas group, or else of its graphic.
class CTweenFade : public CTween {
public:
    void Reset(bool start) override;

    float m_fStart = 1;
    float m_fEnd = 1;

protected:
    void OnCreated() override;

private:
    Tween Create() override;
    void Restore() override;
    bool FindTarget();
    /// What the target has now, to be put back.
    void Save();
    void Show(float alpha);

    Handle<CanvasGroup> m_CanvasGroup;
    Handle<Graphic> m_Graphic;
    Color m_OrigianlColor = Color::White;
    float m_OrigianlCanvasAlpha = 1;

    REFLECT(CTweenFade, As("From", m_fStart), As("To", m_fEnd))
};

/// A rectangle's anchored position, or another node's local one.
class CTweenPosition : public CTween {
public:
    void Reset(bool start) override { Show(start ? m_vStart : m_vEnd); }

    Vec3 m_vStart{0, 0, 0};
    Vec3 m_vEnd{0, 0, 0};
    /// Both ends count from where the rectangle is.
    bool m_OffsetMode = false;
    /// Otherwise they count from here.
    Vec3 Offset{0, 0, 0};

private:
    Tween Create() override;
    void Restore() override { Show(m_OriginalPosition); }
    void Show(Vec3 position);

    Vec3 m_OriginalPosition{0, 0, 0};

    REFLECT(CTweenPosition, As("From", m_vStart), As("To", m_vEnd), As("Relative", m_OffsetMode))
};

class CTweenRotation : public CTween {
public:
    Vec3 m_vStart{0, 0, 0};
    Vec3 m_vEnd{0, 0, 0};
    RotateMode m_RotateMode = RotateMode::Shortest;

private:
    Tween Create() override;
    void Restore() override { GetNode()->SetLocalRotation(m_OriginalRotation); }

    Quat m_OriginalRotation{1, 0, 0, 0};

    REFLECT(CTweenRotation, As("From", m_vStart), As("To", m_vEnd), m_RotateMode)
};

class CTweenScale : public CTween {
public:
    Vec3 m_vStart{1, 1, 1};
    Vec3 m_vEnd{1, 1, 1};

private:
    Tween Create() override;
    void Restore() override { GetNode()->SetLocalScale(m_OriginalScale); }

    Vec3 m_OriginalScale{1, 1, 1};

    REFLECT(CTweenScale, As("From", m_vStart), As("To", m_vEnd))
};

/// A rectangle's size. Releasing goes back to the start size.
class CTweenSizeDelta : public CTween {
public:
    void Reset(bool start) override;

    Vec2 m_vStart{0, 0};
    Vec2 m_vEnd{0, 0};

protected:
    void OnCreated() override;

private:
    Tween Create() override;
    void Restore() override { Reset(true); }

    Handle<RectTransform> m_RectTransform;

    REFLECT(CTweenSizeDelta, As("From", m_vStart), As("To", m_vEnd))
};
