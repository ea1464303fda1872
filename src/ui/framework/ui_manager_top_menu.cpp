// The manager's dealings with the top bar.

#include "engine/ui/canvas.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The one bar, fetched on first need and kept.
Handle<CUITopMenu> FetchTopMenu(CUIManager& ui) {
    // Later calls reuse the stored handle. GetUI may yield nothing, so callers test the result,
    // and the next call then asks again.
    if (!ui.m_UITopMenu) ui.m_UITopMenu = ui.GetUI<CUITopMenu>();
    return ui.m_UITopMenu;
}

}  // namespace

// A window with an empty mask leaves the bar exactly as it stands, and so does a window opened
// while the loading scene is current.
void CUIManager::OpenTopMenu(Handle<CUIWindow> window) {
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOADING || window->m_maskTopMenuHashSet.empty()) return;

    OpenTopMenu(window->m_maskTopMenuHashSet, window->m_eColorTopMenu, GetML(window->WindowNameID));
    // Read only after the call above, which is what fills m_UITopMenu on first use.
    const Handle<CUITopMenu> bar = m_UITopMenu;
    if (!bar) return;
    if (window->WindowGuideID >= 1) bar->SetHelp(window->WindowGuideID);
    if (bar->m_DungeonModeHotTimeObject) bar->m_DungeonModeHotTimeObject->SetActive(false);
}

void CUIManager::OpenTopMenu(const TopMenuMask& mask, TOP_COLOR_TYPE color, const std::string& title) {
    if (mask.empty()) return;
    if (const Handle<CUITopMenu> bar = FetchTopMenu(*this)) bar->Open(title, mask, color);
}

void CUIManager::OpenTopMenu(Handle<CUIWindow> window, const std::string& title, int sortingOrder) {
    const Handle<CUITopMenu> bar = FetchTopMenu(*this);
    if (!bar) return;
    // Without a window the bar keeps the colour it already has.
    bar->Open(title, window ? window->m_eColorTopMenu : bar->m_eColorType);
    // Opening gives the bar its usual place; this form puts it where the caller asks, over or under other windows.
    const Handle<Canvas> canvas = bar->GetCanvas();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
}

void CUIManager::HideTopMenu(bool hide) {
    // SetHideUI switches the canvas, not the node.
    if (const Handle<CUIWindow> topMenu = Instance().TopMenuWindow()) topMenu->SetHideUI(hide);
}

void CUIManager::UpdateTopMenuProperty() {
    // Does not fetch a bar: with none made yet, there is nothing to refresh.
    if (m_UITopMenu) m_UITopMenu->UpdateProperty();
}

void CUIManager::TopTweenClose() {
    const Handle<CUIWindow> topMenu = TopMenuWindow();
    // Plays the tween alone. CloseAfterTween is not involved, so nothing here marks the bar as
    // closing or calls CloseUI at the end.
    if (const Handle<CTweenGroupPlayer> player = topMenu ? topMenu->GetTweenGroupPlayer() : nullptr)
        player->Play("Close");
}
