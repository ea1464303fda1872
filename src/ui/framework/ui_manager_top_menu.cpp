// The manager's dealings with the top bar.

#include "engine/pending.h"
#include "scenes/scene_manager.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"

void CUIManager::OpenTopMenu(Handle<CUIWindow> window) {
    if (CSceneManager::Instance().CurrentScene == SCENE_TYPE::LOADING || window->m_maskTopMenuHashSet.empty()) return;

    OpenTopMenu(window->m_maskTopMenuHashSet, window->m_eColorTopMenu, GetML(window->WindowNameID));
    if (window->WindowGuideID >= 1) Pending("CUITopMenu::SetHelp");
    Pending("CUITopMenu::m_DungeonModeHotTimeObject, to hide it");
}

void CUIManager::OpenTopMenu(const TopMenuMask& mask, TOP_COLOR_TYPE, const std::string&) {
    if (!mask.empty()) Pending("CUITopMenu::Open with a title, a mask and a colour, on m_UITopMenu fetched if need be");
}

void CUIManager::OpenTopMenu(Handle<CUIWindow>, const std::string&, int) {
    Pending("CUITopMenu::Open with a title and a colour, on m_UITopMenu fetched and given the sorting order");
}

void CUIManager::HideTopMenu(bool hide) {
    if (const Handle<CUIWindow> topMenu = Instance().TopMenuWindow()) topMenu->SetHideUI(hide);
}

void CUIManager::UpdateTopMenuProperty() {
    if (m_UITopMenu) Pending("CUITopMenu::UpdateProperty");
}

void CUIManager::TopTweenClose() {
    const Handle<CUIWindow> topMenu = TopMenuWindow();
    if (const Handle<CTweenGroupPlayer> player = topMenu ? topMenu->GetTweenGroupPlayer() : nullptr)
        player->Play("Close");
}
