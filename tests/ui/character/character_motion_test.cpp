#include "ui/character/character_motion.h"

#include "features/lobby/lobby_character_controller.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "scenes/lobby_scene.h"
#include "server/server_test.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"

#include <functional>

namespace {

constexpr int Leader = 2000001;  // the first hero of a new account

/// The motion window opened from the details of a new account's first hero, over her model in the lobby's detail
/// view.
struct CharacterMotionTest : ServerTest {
    CharacterMotionTest() {
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CPlayer::SelectedCharacterUID = CPlayer::CharacterInventory().GetCharacterByID(Leader)->UID;
        Info = CUIManager::Instance().GetUI<CUICharacterInfo>();
        Info->OpenTabType({CPlayer::SelectedCharacterUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::INFO);
        EXPECT_TRUE(RunUntil([] { return CUICharacterMotion::IsDetailViewCharacterReady(); }));
    }

    Handle<CUICharacterMotion> OpenMotion() {
        Info->OnClickLobbyMotion();
        const auto window = CUIManager::Instance().GetUI<CUICharacterMotion>();
        EXPECT_TRUE(RunUntil([&] { return window->IsOpen && !CUIManager::Instance().IsBlocked(); }));
        return window;
    }

    /// A button pressed during a frame, as a finger presses it, so that the model takes the motion in that frame.
    void Press(const std::function<void()>& click) {
        bool pressed = false;
        CUIManager::Instance().GetUI<CUICharacterMotion>()->RunAfter(0, [&] {
            click();
            pressed = true;
        });
        EXPECT_TRUE(RunUntil([&] { return pressed; }));
    }

    static Handle<CCharacter> Model() { return CLobbyScene::Instance()->DetailViewCharacter()->Character(); }

    Handle<CUICharacterInfo> Info;
};

TEST_F(CharacterMotionTest, ATouchHoldsTheButtonsUntilTheModelStopsPlayingIt) {
    const auto window = OpenMotion();
    Press([&] { window->OnClickLobbyTouch01(); });
    ASSERT_TRUE(window->IsPlaying());
    ASSERT_TRUE(RunUntil([] { return Model()->IsPlayingLobbyTouch(); }));
    window->OnClickLobbyLvUp();  // ignored while the touch plays
    Model()->ForceFinishLobbyMotion();
    EXPECT_TRUE(window->IsPlaying()) << "a touch ends with its animation, not at the model's end event";
    EXPECT_TRUE(RunUntil([&] { return !window->IsPlaying(); }));
    EXPECT_FALSE(Model()->IsPlayingLobbyTouch());
}

TEST_F(CharacterMotionTest, TheLevelUpEndsAtTheModelsEventAndClosingDuringItStandsTheModelAgain) {
    const auto window = OpenMotion();
    window->OnClickLobbyLvUp();
    ASSERT_TRUE(window->IsPlaying());
    window->OnClickLobbyTouch01();  // ignored while the level-up plays
    Model()->ForceFinishLobbyMotion();
    EXPECT_FALSE(window->IsPlaying());

    window->OnClickLobbyLvUp();
    ASSERT_TRUE(Model()->IsLeaderExpression);
    window->Close();
    EXPECT_FALSE(window->IsPlaying());
    EXPECT_FALSE(Model()->IsLeaderExpression) << "the model is put back to its stand";

    // The old level-up's end no longer reaches a later opening's motion.
    ASSERT_EQ(OpenMotion(), window);
    window->OnClickLobbyTouch01();
    Model()->ForceFinishLobbyMotion();
    EXPECT_TRUE(window->IsPlaying());
}

}  // namespace
