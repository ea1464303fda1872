#pragma once

#include "engine/scene/behaviour.h"
#include "ui/character/character_info.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// A page of the hero information window, behind one of its tabs.
///
/// Adding a page takes no edit of the window: derive a class from `CUICharacterInfoPage`, give it a template of its
/// own under its area (`<Box class="CUICharacterSkill">`, named like the class), and register it once in its source:
///
///     const bool s_SkillPage = CharacterInfoPages::Register(CUICharacterInfo::CHARACTER_TAB_TYPE::SKILL,
///                                                           "CUICharacterSkill");
///
/// The window makes the page under its page area when it is first made, shows the tab's toggle from then on, and
/// calls `OpenPage` with the hero shown whenever the tab is chosen or the player pages to another hero, and
/// `ClosePage` when the player leaves the tab or the window. A page reads the hero from the UID it is given (which is
/// `CPlayer::SelectedCharacterUID` as well) and hides the window's menu with `m_OnVisibleMenuCallBack(false)` while one
/// of its own panels covers the screen.
class CUICharacterInfoPage : public Behaviour {
public:
    /// Draws the page for that hero and shows it.
    virtual void OpenPage(int64_t characterUID) = 0;
    /// Hides the page; an override ends here too.
    virtual void ClosePage() { GetNode()->SetActive(false); }
    /// The back key while the page is shown: true when the page has used it (to close a panel of its own).
    virtual bool OnPageBackStep() { return false; }
    /// The window is closed or pooled: let go of what the page holds.
    virtual void ReleasePage() {}
    /// Held materials or gold changed under the page: it redraws what it shows of them.
    virtual void RefreshPage() {}
    /// Hides or shows the page's own button row, for a page that has one.
    virtual void SetHideButton(bool) {}

    /// Shows or hides the window's tabs and buttons.
    std::function<void(bool visible)> m_OnVisibleMenuCallBack;
    /// Re-evaluates the window's red dots for the shown hero, after the page has changed something.
    std::function<void()> m_OnEquipChange;

    REFLECT(CUICharacterInfoPage)
};

namespace CharacterInfoPages {

struct Entry {
    CUICharacterInfo::CHARACTER_TAB_TYPE Tab;
    std::string TemplateName;
};

/// Registers the template of a tab's page; the last registration of a tab wins. Returns true, for a static.
bool Register(CUICharacterInfo::CHARACTER_TAB_TYPE tab, std::string templateName);
void Unregister(CUICharacterInfo::CHARACTER_TAB_TYPE tab);
const std::vector<Entry>& All();

}  // namespace CharacterInfoPages

/// The growth windows that the information window's buttons open, each given the hero's UID. A window that is made
/// elsewhere registers its opener (`CharacterInfoActions::Register("Evolution", ...)`); a button whose window is not
/// registered says that it is not available yet.
namespace CharacterInfoActions {

bool Register(std::string name, std::function<void(int64_t characterUID)> open);
/// Whether it was registered; the call itself runs only then.
bool Run(const std::string& name, int64_t characterUID);

}  // namespace CharacterInfoActions
