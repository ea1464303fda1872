#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"

/// Hides the way into a content while the server hides that content.
class CUIContentLockActiveCheckItem : public Behaviour {
public:
    void CheckOpen();

    CONTENT_LOCK_TYPE m_eContentLockType = CONTENT_LOCK_TYPE::NONE;

private:
    void OnEnable() override { CheckOpen(); }
    bool IsTutorialTarget() const;

    REFLECT(CUIContentLockActiveCheckItem, m_eContentLockType)
};
