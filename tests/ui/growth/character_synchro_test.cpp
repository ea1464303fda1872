/*
 * Checks the synchro window's level text and candidate list through direct calls, and its slots
 * through scripted taps. Slot data goes in through SetSynchroDatas as slot ID, seated hero's UID
 * (0 for nobody) and the time the slot rests until; the window is then opened on it. Taps lead to
 * a message box, and after a yes to a request whose reply decides how the slot looks.
 */
#include "ui/growth/character_synchro.h"

#include "data/characters/growth_records.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/characters/synchro.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

namespace {

// The fixture prepares nothing of its own, so a test that needs heroes empties the inventory at
// its start and again at its end.
struct CharacterSynchroTest : LobbyUITest {};

TEST_F(CharacterSynchroTest, TheRoomsLevelIsBlueForAHeroThatGainsRedForOneThatLosesAndPlainForAnEqual) {
    const auto window = Ui().GetUI<CUICharacterSynchro>();
    const int room = CSynchroData::SynchroLevel();
    ASSERT_EQ(room, 20) << "a room that no upgrade raises";
    // Lowering the case lets the colour code be written with either case of hex digits. The
    // unsigned char matters because tolower is undefined for negative values.
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    // With the room at 20, a level 19 hero would gain and sees blue, a level 20 hero gets the bare
    // number without a colour tag, and a level 21 hero would lose and sees red.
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
    // Grade and race must both fit. Candidates answers with UIDs, here 1 and 3, and not with hero
    // IDs.
    CSynchroTemplet slot{.ID = 1, .BasicStarList = {3, 2}, .RaceList = {CRT_HUMAN, CRT_ELF}};
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::UnorderedElementsAre(1, 3))
        << "2000002 is fused, 2000006 a one-star demon";
    // Without the two-star grade hero 3 drops out, so that grade alone had let it in.
    slot.BasicStarList = {3};
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::ElementsAre(1));

    // A second copy of a seated hero stays out with it.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = 2000001, .Level = 10});
    // Only UID 7 is seated, yet UID 1 disappears as well: copies are matched by their shared hero
    // ID, 2000001.
    CDataManager::SynchroData()->SetSynchroDatas({{1, 7, ""}}, false);
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::IsEmpty());
    // The seat is emptied first, so that the next empty list can only come from the missing races.
    CDataManager::SynchroData()->SetSynchroDatas({}, false);
    slot.RaceList.clear();
    EXPECT_THAT(CUICharacterSynchro::Candidates(slot, BATTLEPOWER), testing::IsEmpty())
        << "a slot without races admits nobody";
    CPlayer::CharacterInventory().RemoveAll();
}

// Only the open slot that has rested takes a hero; a hero past level 100 is turned away, and a no to the question
// brings the same slot's list back.
TEST_F(CharacterSynchroTest, ARestingSlotWaitsAHeroPastTheCapIsRefusedAndANoListsTheSameSlotAgain) {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Level = 10});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 2, .ID = 2000002, .Level = 101});
    // If creation held the level at 100, the refusal below would never be reached, so the test
    // stops here.
    ASSERT_EQ(CPlayer::CharacterInventory().GetCharacter(2)->Level(), 101);
    const std::string resting = CPlayer::ServerTime_RealTime().AddHours(1).ToString("yyyy-MM-dd HH:mm:ss");
    CDataManager::SynchroData()->SetSynchroDatas({{1, 0, resting}}, false);

    const auto window = Ui().GetUI<CUICharacterSynchro>();
    window->Open();
    Play({"wait CUICharacterSynchro/Slot1/CoolDown", "tap CUICharacterSynchro/Slot1", "seconds 1",
          "gone CUICharacterSynchro/CandidateList"});
    // The window is closed and seen gone before the slot data changes, so the next part starts
    // from a fresh opening.
    window->Close();
    Play({"gone CUICharacterSynchro"});

    CDataManager::SynchroData()->SetSynchroDatas({}, false);
    window->Open();
    // The level 101 hero is still listed and is refused only when tapped, with a toast. The level
    // 10 hero gets as far as the question.
    Play({"wait CUICharacterSynchro/Slot1/Empty", "tap CUICharacterSynchro/Slot1",
          "wait CUICharacterSynchro/CandidateList/2000002", "tap CUICharacterSynchro/CandidateList/2000002",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_POPUP_CHARACTER_MAX_LEVEL_WARNNING_DESC") + "\"",
          "tap CUICharacterSynchro/CandidateList/2000001", "wait CUIMessageBox/No", "tap CUIMessageBox/No",
          "wait CUICharacterSynchro/CandidateList/2000001", "wait CUICharacterSynchro/Slot1/Selected"});
    CPlayer::CharacterInventory().RemoveAll();
}

// Taking a hero out asks first; a yes asks the server, and the slot then rests as its answer says.
TEST_F(CharacterSynchroTest, TakingAHeroOutAsksFirstAndThenRestsTheSlotAsTheAnswerSays) {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 1, .ID = 2000001, .Level = 10});
    CDataManager::SynchroData()->SetSynchroDatas({{1, 1, ""}}, false);
    const DateTime rested = CPlayer::ServerTime_RealTime().AddHours(2);
    // The reply empties slot 1 and gives its rest time in ISO form, unlike the plain date and time
    // used for the resting slot above.
    Service.Answer("synchro/remove", R"({"SynchroList":[{"ID":1,"CharUID":0,"coolTime":")" +
                                         rested.ToString("yyyy-MM-ddTHH:mm:ss.fffZ") + R"("}]})");

    const auto window = Ui().GetUI<CUICharacterSynchro>();
    window->Open();
    Play({"wait CUICharacterSynchro/Slot1/Hero", "tap CUICharacterSynchro/Slot1", "wait CUIMessageBox/No",
          "tap CUIMessageBox/No", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("synchro/remove").empty()) << "a no keeps the hero in";
    Play({"tap CUICharacterSynchro/Slot1", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "seconds 1",
          "wait CUICharacterSynchro/Slot1/CoolDown"});
    // Checked with ASSERT because the next line reads the last request, which has to exist.
    ASSERT_EQ(Service.Requests("synchro/remove").size(), 1u);
    EXPECT_EQ(Service.Last("synchro/remove")["ID"].AsInt64(), 1);
    const auto remaining =
        window->GetNode()->FindByName("Slot1")->FindByName("Remain")->GetComponent<Text>()->GetText();
    // The expected text is worked out from the time in the reply, so the label must follow the
    // server's answer and not a fixed length.
    EXPECT_EQ(remaining, CUtilUI::GetRemainTimeText(rested));
    window->Close();
    CPlayer::CharacterInventory().RemoveAll();
}

}  // namespace
