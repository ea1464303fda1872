#include "ui/home_base/aether_window.h"

#include "engine/ui/rect_transform.h"
#include "scenes/scene_manager.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using AetherWindowTest = LobbyUITest;

// In the lobby the changer is a popup in the middle over a dim; in the home base it stands in the corner beside its
// facility, with the way to the facility screen and no dim.
TEST_F(AetherWindowTest, TheLobbyCentresTheChangerOverADimAndTheHomeBasePutsItInTheCorner) {
    const struct {
        SCENE_TYPE scene;
        WINDOW_TYPE type;
        Vec2 corner;
        Vec2 place;
        bool facility;
    } cases[] = {{SCENE_TYPE::LOBBY, WINDOW_TYPE::WT_NOTIFICATION, {0.5f, 0.5f}, {0, 0}, false},
                 {SCENE_TYPE::AGIT, WINDOW_TYPE::WT_WINDOW, {1, 0}, {-26, 26}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.scene));
        CSceneManager::Instance().CurrentScene = c.scene;
        bool closed = false;
        const Handle<CUIAetherChanger> window = Ui().GetUI<CUIAetherChanger>();
        window->Open([&] { closed = true; });
        Play({"wait CUIAetherChanger/Changer"});
        const Handle<Node> node = window->GetNode();
        EXPECT_EQ(window->m_eType, c.type);
        const Handle<RectTransform> panel = RectTransform::Of(node->FindByName("Changer"));
        EXPECT_EQ(panel->AnchorMin(), c.corner);
        EXPECT_EQ(panel->Pivot(), c.corner);
        EXPECT_EQ(panel->AnchoredPosition(), c.place);
        EXPECT_EQ(node->FindByName("Dim")->IsActive(), !c.facility);
        EXPECT_EQ(node->FindByName("FacilityButton")->IsActive(), c.facility);
        // A slot that is not built makes nothing an hour.
        Play({"expect CUIAetherChanger/Rate_GOLD/Rate 0/1h"});
        window->Close();
        Play({"gone CUIAetherChanger/Changer"});
        EXPECT_TRUE(closed) << "the opener hears of the close";
    }
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
}

}  // namespace
