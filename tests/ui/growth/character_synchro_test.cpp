#include "ui/growth/character_synchro.h"

#include "player/characters/synchro.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>
#include <cctype>

namespace {

struct CharacterSynchroTest : LobbyUITest {};

TEST_F(CharacterSynchroTest, TheRoomsLevelIsBlueForAHeroThatGainsRedForOneThatLosesAndPlainForAnEqual) {
    const auto window = Ui().GetUI<CUICharacterSynchro>();
    const int room = CSynchroData::SynchroLevel();
    ASSERT_EQ(room, 20) << "a room that no upgrade raises";
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    EXPECT_EQ(lower(window->SynchroLevelText(room - 1)), "<color=#1780a2>20</color>");
    EXPECT_EQ(window->SynchroLevelText(room), "20");
    EXPECT_EQ(lower(window->SynchroLevelText(room + 1)), "<color=#e14329>20</color>");
}

}  // namespace
