#include "ui/growth/character_synchro.h"

#include "data/characters/growth_records.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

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

TEST_F(CharacterSynchroTest, ASlotOffersOnlyUnfusedHeroesOfItsGradesAndRaces) {
    CPlayer::CharacterInventory().RemoveAll();
    for (const auto& [uid, id] : {std::pair{1, 2000001}, {2, 2000002}, {3, 2000003}, {6, 2000006}})
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 10});
    CPlayer::CharacterInventory().Datas.at(2)->FusionLevel = 1;

    using enum CHARACTER_RACE_TYPE;
    using enum CUIEnums::FILTER_SORT_ORDER;
    CSynchroTemplet slot{.ID = 1, .BasicStarList = {3, 2}, .RaceList = {CRT_HUMAN, CRT_ELF}};
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::UnorderedElementsAre(1, 3))
        << "2000002 is fused, 2000006 a one-star demon";
    slot.BasicStarList = {3};
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::ElementsAre(1));

    // A second copy of a seated hero stays out with it.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001, .Level = 10});
    CDataManager::SynchroData()->SetSynchroDatas({{1, 7, ""}}, false);
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::IsEmpty());
    CDataManager::SynchroData()->SetSynchroDatas({}, false);
    slot.RaceList.clear();
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::IsEmpty())
        << "a slot without races admits nobody";
    CPlayer::CharacterInventory().RemoveAll();
}

}  // namespace
