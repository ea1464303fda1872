/*
 * Feeds small templates to CheckPopupForm and CheckLobbyButtons and compares the complaints they
 * return. Each case pairs a template with a part of the one complaint expected, or with an empty
 * string where none may come. The popup cases resolve their tags through two base templates that
 * the fixture mounts.
 */
#include "content/window_checks.h"

#include "support/engine_test.h"
#include "ui/framework/window.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class TrialFormPopup : public PopupWindow {
    REFLECT(TrialFormPopup)
};

class TrialFormScreen : public CUIWindow {
    REFLECT(TrialFormScreen)
};

class WindowChecksTest : public EngineTest {
protected:
    WindowChecksTest() {
        // WidePopup is itself built on Popup, so the cases can reach Popup in one step or in two.
        // Mount is static and its effect outlives the fixture object, which is why the destructor
        // resets the assets.
        Assets::Mount(AssetSource::FromMemory(
            "bases", {{"Popup.xml", "<Node class='CUIWindow'/>"}, {"WidePopup.xml", "<Popup/>"}}));
    }
    ~WindowChecksTest() override { Assets::Reset(); }
};

TEST_F(WindowChecksTest, APopupIsAPopupWindowOnAPopupTemplate) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Popup class='TrialFormPopup'/>", ""},
        {"<WidePopup class='TrialFormPopup'/>", ""},
        {"<Box class='Canvas TrialFormScreen'/>", ""},
        {"<Box class='Canvas TrialFormPopup'/>", "TrialFormPopup is a PopupWindow, so its template's root is <Popup>"},
        {"<Column class='TrialFormPopup'/>", "not <Column>"},
        {"<Popup class='TrialFormScreen'/>", "TrialFormScreen derives from CUIWindow"},
        {"<WidePopup/>", "a <Popup> names its PopupWindow class"},
    };
    for (const auto& [xml, complaint] : cases) {
        const std::vector<std::string> complaints = CheckPopupForm(Template("T.xml", xml));
        // ElementsAre with one matcher demands exactly one complaint, so a second, unexpected one
        // fails the case too.
        if (*complaint)
            EXPECT_THAT(complaints, ElementsAre(HasSubstr(complaint))) << xml;
        else
            EXPECT_THAT(complaints, IsEmpty()) << xml;
    }
}

TEST_F(WindowChecksTest, ALobbyButtonOpensTheDestinationOfItsState) {
    const std::pair<const char*, const char*> cases[] = {
        {"<Box><LobbyButton name='Shop' state='SHOP'/></Box>", ""},
        {"<Box><Row><Pressable class='CUILobbyButton' m_eState='ADVENTURE'/></Row></Box>", ""},
        {"<Box class='CUILobbyButton'/>", ""},
        {"<Box><LobbyButton name='Spare' m_bUnUse='true'/></Box>", ""},
        {"<Box>\n<LobbyButton name='Shop'/></Box>", "the lobby button \"Shop\" (line 2) has no state"},
        {"<Box><Pressable class='CUILobbyAgitButton'/></Box>", "\"Pressable\" (line 1) has no state"},
        {"<Box><SlideButton name='Guide' state='GUIDE_QUEST' click='CUILobby.OnClickGuideQuest'/></Box>",
         "\"Guide\" (line 1) opens its state's window and takes no click handler"},
    };
    for (const auto& [xml, complaint] : cases) {
        const std::vector<std::string> complaints = CheckLobbyButtons(Template("T.xml", xml));
        if (*complaint)
            EXPECT_THAT(complaints, ElementsAre(HasSubstr(complaint))) << xml;
        else
            EXPECT_THAT(complaints, IsEmpty()) << xml;
    }
}

}  // namespace
