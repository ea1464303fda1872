#include "content/window_checks.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/xml.h"
#include "content/template_rule.h"
#include "data/loader/xml_parser.h"
#include "ui/framework/window.h"
#include "ui/lobby/lobby_button.h"

#include <algorithm>

// A popup is made one way, so that every popup opens, closes, dims and answers the back key alike: the packer refuses
// either half of it without the other. A lobby button is made one way too, so that a new destination is one line.

namespace {

constexpr int MaxBaseDepth = 16;

/// Whether the template's root is a <Popup>, or a template that is built on one.
bool StandsOnPopup(const Template& source) {
    std::string tag = source.Source().Name;
    for (int depth = 0; depth < MaxBaseDepth && tag != source.Name(); ++depth) {
        if (tag == "Popup") return true;
        const Asset<Template> base = Assets::Find<Template>(tag);
        if (!base || base->Name() != tag) return false;
        tag = base->Source().Name;
    }
    return false;
}

/// The first class of the root that is a window, if any.
const TypeInfo* WindowClassOf(const Template& source) {
    const XmlElement& root = source.Source();
    std::vector<std::string> names = SplitAny(root.Attribute("class"), " ", EmptyParts::Skip);
    names.push_back(root.Name);
    for (const std::string& name : names) {
        const TypeInfo* type = FindClass(name);
        if (type && type != &TypeOf<CUIWindow>() && type->IsA(TypeOf<CUIWindow>())) return type;
    }
    return nullptr;
}

bool IsLobbyButton(const XmlElement& element) {
    if (element.Name == "LobbyButton" || element.Name == "SlideButton") return true;
    std::vector<std::string> names = SplitAny(element.Attribute("class"), " ", EmptyParts::Skip);
    names.push_back(element.Name);
    return std::ranges::any_of(names, [](const std::string& name) {
        const TypeInfo* type = FindClass(name);
        return type && type->IsA(TypeOf<CUILobbyButton>());
    });
}

void CheckLobbyButtonsUnder(const XmlElement& parent, std::vector<std::string>& complaints) {
    for (const XmlElement& element : parent.Children) {
        if (IsLobbyButton(element)) {
            const std::string name = element.Attribute("name", element.Name);
            const bool isUnused = ParseBool(element.Attribute("m_bUnUse")).value_or(false);
            if (!element.FindAttribute("state") && !element.FindAttribute("m_eState") && !isUnused)
                complaints.push_back(
                    Format("the lobby button \"{0}\" (line {1}) has no state: it opens a menu "
                           "destination, written state=\"...\"",
                           name, element.Line));
            if (element.FindAttribute("click"))
                complaints.push_back(
                    Format("the lobby button \"{0}\" (line {1}) opens its state's window and takes "
                           "no click handler",
                           name, element.Line));
        }
        CheckLobbyButtonsUnder(element, complaints);
    }
}

}  // namespace

std::vector<std::string> CheckLobbyButtons(const Template& source) {
    // The root is a base such as LobbyButton itself, whose users give the state.
    std::vector<std::string> complaints;
    CheckLobbyButtonsUnder(source.Source(), complaints);
    return complaints;
}

std::vector<std::string> CheckPopupForm(const Template& source) {
    const TypeInfo* window = WindowClassOf(source);
    const bool isPopupClass = window && window->IsA(TypeOf<PopupWindow>());
    const bool isPopupRoot = StandsOnPopup(source);
    if (isPopupClass && !isPopupRoot)
        return {Format("{0} is a PopupWindow, so its template's root is <Popup>, not <{1}>", window->Name,
                       source.Source().Name)};
    if (isPopupRoot && !isPopupClass)
        return {window ? Format("a <Popup> is the root of a PopupWindow, and {0} derives from CUIWindow", window->Name)
                       : std::string("a <Popup> names its PopupWindow class")};
    return {};
}

namespace {

const TemplateRule s_PopupForm("ui/", CheckPopupForm);
const TemplateRule s_LobbyButtons("ui/", CheckLobbyButtons);

}  // namespace
