#include "data/characters/character_tables.h"
#include "player/characters/character_data.h"
#include "ui/pvp/pvp_result.h"
#include "ui/ui_test.h"

namespace {

using ArenaResultWindowTest = UITest;

}  // namespace

TEST_F(ArenaResultWindowTest, AnMvpStandsBeforeTheOutcomeAndItsTapStartsIt) {
    const auto heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    ASSERT_FALSE(heroes.empty());
    const auto mvp = MakeShared<CCharacterData>(WSCharacterData{.CharUID = 1,
                                                                .CharID = heroes.front()->ID,
                                                                .TransStar = 3,
                                                                .First = 1,
                                                                .Second = 1,
                                                                .Ultimate = 1,
                                                                .ChainPassive = 1});
    const Handle<CUIPvpResultWindow> window = Ui().GetUI<CUIPvpResultWindow>();
    window->Open(FINISH_TYPE::CLEAR, false, mvp);
    Play({"wait CUIPvpResultWindow/MvpName", "expect CUIPvpResultWindow/MvpName \"" + mvp->Name() + "\"", "seconds 3"});
    // The outcome waits for the tap.
    EXPECT_FALSE(CanReach("CUIPvpResultWindow/Victory"));
    EXPECT_FALSE(CanReach("CUIPvpResultWindow/RewardOK"));
    Play({"tap CUIPvpResultWindow/MVP", "gone CUIPvpResultWindow/MvpName", "wait CUIPvpResultWindow/Victory",
          "wait CUIPvpResultWindow/VictoryEffect", "wait CUIPvpResultWindow/RewardOK",
          "gone CUIPvpResultWindow/VictoryEffect"});
    window->Close();
    Step();

    // Without one, a defeat starts at once and lights no victory.
    Ui().GetUI<CUIPvpResultWindow>()->Open(FINISH_TYPE::FAIL, false);
    Play({"wait CUIPvpResultWindow/Defeat", "wait CUIPvpResultWindow/RewardEffect"});
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpResultWindow/VictoryEffect"));
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpResultWindow/MVP"));
}
