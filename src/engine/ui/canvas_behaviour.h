#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

class Canvas;

/// The base of everything that lives on a canvas rectangle. A subclass that overrides a hook calls its base's.
class CanvasBehaviour : public Behaviour {
public:
    /// Never null: the node is given a rectangle if it has none.
    RectTransform* GetRect() const;

    /// The nearest canvas at or above this node, if any.
    Canvas* GetCanvas() const;

protected:
    friend class RectTransform;
    friend class CanvasGroup;

    void OnCreated() override { GetRect(); }

    /// The rectangle's size or pivot changed. Reaches only active, enabled behaviours.
    virtual void OnRectChanged() {}

    /// A canvas group at or above this node changed whether it is interactable. Reaches only active ones.
    virtual void OnGroupChanged() {}

    void MarkOwnLayoutDirty();

    /// One of the settings stored with `Assign` has a new value.
    virtual void OnSettingChanged() {}

    template <class T>
    void Assign(T& setting, const std::type_identity_t<T>& value) {
        if (setting == value) return;
        setting = value;
        OnSettingChanged();
    }

    REFLECT(CanvasBehaviour)
};
