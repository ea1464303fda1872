/*
 * Lifts a dimming panel's canvas, when the panel is enabled, to a sorting order chosen by the type
 * of the window around it. Other window types, a missing window or a missing canvas leave the
 * order as it was.
 */
#include "ui/framework/screen_dim.h"

#include "engine/ui/canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

std::optional<int> CUIScreenDim::OrderIn(WINDOW_TYPE owner) {
    switch (owner) {
        case WINDOW_TYPE::WT_WINDOW: return CUIManager::TOP_MENU_LAYER_ORDER + 1;
        case WINDOW_TYPE::WT_SUBWINDOW: return CUIManager::TOP_MENU_LAYER_ORDER + 2;
        default: return std::nullopt;
    }
}

void CUIScreenDim::OnEnable() {
    const Handle<CUIWindow> window = GetComponentInParent<CUIWindow>(true);
    // A popup's own frame is built on the same panel.
    if (!window || window->GetNode() == GetNode()) return;
    const std::optional<int> order = OrderIn(window->m_eType);
    const Handle<Canvas> canvas = GetComponent<Canvas>();
    if (!order || !canvas) return;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(*order);
}
