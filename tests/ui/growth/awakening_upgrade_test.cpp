#include "ui/growth/awakening_upgrade.h"

#include "engine/ui/image.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/data_manager.h"
#include "player/characters/awakening.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct AwakeningUpgradeTest : LobbyUITest {
    AwakeningUpgradeTest() { CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 100101, .ClearCount = 1}); }
};

// The earth board: the main node leads to two nodes, the first of which leads on to a third. The walk goes down each
// path before the next, and the lines come in that order.
TEST_F(AwakeningUpgradeTest, TheLinesFollowEachPathToItsEndBeforeTheNext) {
    EnterLobby();
    Ui().GetUI<CUICharacterAwakeningUpgrade>()->Open(AWAKENING_TYPE::ELEMENTAL);
    Play({"wait CUICharacterAwakeningUpgrade/MainNode/Root", "seconds 1"});
    std::vector<std::string> lines;
    for (const auto& image : Ui().GetUI<CUICharacterAwakeningUpgrade>()->GetNode()->GetComponentsInChildren<Image>()) {
        const auto name = image->GetNode()->Name();
        if (image->GetNode()->IsActive() && name.find("->") != std::string::npos) lines.push_back(name);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"7200301->7200302", "7200302->7200314", "7200301->7200303"}));
}

}  // namespace
