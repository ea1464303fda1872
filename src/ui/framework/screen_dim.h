#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window_types.h"

#include <optional>

/// A panel that a window holds in its template and that dims the screen as a popup does: while it is shown, its
/// canvas is drawn, and touched, over the top bar, under which a screen's own canvas lies. Inside a popup, which
/// lies over the bar already, it keeps its popup's place.
class CUIScreenDim : public Behaviour {
public:
    /// The order of such a panel inside a window of that type: over the top bar and a screen's panels, under every
    /// popup. None where the window itself lies over the bar.
    static std::optional<int> OrderIn(WINDOW_TYPE owner);

protected:
    void OnEnable() override;

    REFLECT(CUIScreenDim)
};
