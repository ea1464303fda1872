#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/io/crypto.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_draft.h"
#include "ui/pvp/pvp_draft_add_ban.h"
#include "ui/pvp/pvp_draft_deck.h"
#include "ui/pvp/pvp_draft_free_ban.h"
#include "ui/pvp/pvp_draft_panels.h"
#include "ui/pvp/pvp_draft_select.h"
#include "ui/pvp/pvp_realtime_ban.h"
#include "ui/pvp/pvp_tactics.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

#include <set>

namespace {

constexpr int64_t DraftMe = 41;
constexpr int64_t DraftRival = 42;

/// A master-league draft against a rival, with both teams picked: five heroes a side, in the match's turn order, the
/// player first. No server answers, so nothing that the window sends is accepted.
class RealtimeDraftWindowTest : public UITest {
protected:
    RealtimeDraftWindowTest() {
        for (const auto& hero : CharacterTables::Instance().GetAllPlayerableCharacters())
            if (hero->BasicStar >= 2 && Heroes.size() < 12) Heroes.push_back(hero->ID);
    }
    ~RealtimeDraftWindowTest() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    static CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }

    WSPvpMatchUserData Side(int64_t uid, size_t first, std::string name) const {
        WSPvpMatchUserData data;
        data.UserData.MatchUserUID = uid;
        data.UserData.UserUID = uid;
        data.UserData.HeroName = Crypto::ToBase64(name);
        data.UserData.RankDataMaster = {.Rank = 3, .Tier = 3, .TierPoint = 1280, .Win = 20, .Lose = 20};
        for (size_t i = first; i < first + 6; ++i)
            data.CharList.push_back({.CharUID = int64_t(uid * 100 + i),
                                     .CharID = Heroes.at(i),
                                     .TransStar = 3,
                                     .First = 1,
                                     .Second = 1,
                                     .Ultimate = 1,
                                     .ChainPassive = 1});
        return data;
    }

    /// Opens the draft on its free ban, and makes the bans: the rival's last hero and the player's last.
    void OpenAndBan() {
        OpenDraft();
        Play({"wait CUIPvpDraft/FreeBan/CharacterList/Hero"});
        Ban();
    }

    /// The draft of a match of that type, seen by that user: one of the two, or a spectator.
    void OpenDraft(MATCH_TYPE type = MATCH_TYPE::NORMAL, int64_t me = DraftMe) {
        ASSERT_GE(Heroes.size(), 12u);
        Manager().SetPvpRealtimeEnterData({.m_MatchType = type, .m_RealTimeScheduleTemplet = &Schedule});
        Manager().MyMatchUserUID = me;
        Match().SetMatch(710);
        const WSPvpMatchUserData mine = Side(DraftMe, 0, "Rin");
        const WSPvpMatchUserData theirs = Side(DraftRival, 6, "Oska");
        ASSERT_TRUE(Match().StartMatch({mine.UserData, theirs.UserData}));
        Match().GetMatchInfo(TEAM_TYPE::USER)->SetMatchData(mine);
        Match().GetMatchInfo(TEAM_TYPE::ENEMY)->SetMatchData(theirs);
        Match().GetMatchInfo(TEAM_TYPE::USER)->m_BeforeBanList = MyLastBans;
        Ui().GetUI<CUIPvpDraft>()->Open();
    }

    void Ban() {
        Match().BanCharacter(DraftMe, {Heroes[11]});
        Match().BanCharacter(DraftRival, {Heroes[5]});
        Match().ChangeDraftState(DRAFT_STATE::PICKPHASE);
    }

    /// Opens the draft and plays the picks: the player's are the first five heroes, the rival's the next five.
    void PickTeams() {
        OpenAndBan();
        size_t mineNext = 0;
        size_t theirsNext = 6;
        for (int step = 1; step <= 10; ++step) {
            const int64_t turn = Match().OrderUserUIDs.at(size_t(ScriptTurn(step)));
            Match().ChangeOrder(turn, step);
            Match().PickCharacter({Heroes.at(turn == DraftMe ? mineNext++ : theirsNext++)});
        }
    }

    /// The turn order 1-2-2-2-2-1.
    static int ScriptTurn(int step) { return std::array{0, 1, 1, 0, 0, 1, 1, 0, 0, 1}.at(size_t(step - 1)); }

    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }
    static bool Usable(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->GetComponent<CUIButton>()->Interactable();
    }

    std::vector<int> Heroes;
    std::vector<int> MyLastBans;  ///< The player's bans of the last matches, as the game's entry brings them.
    CPVPRealTimeScheduleTemplet Schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
};

}  // namespace

TEST_F(RealtimeDraftWindowTest, TheLastBanTakesOnlyAnUnguardedPickOfTheOpponent) {
    PickTeams();
    Match().ChangeDraftState(DRAFT_STATE::LASTBANPHASE);
    Play({"wait CUIPvpDraft/AddBan/Theirs/Picks/Pick1", "seconds 1.5"});
    const int guard = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT);
    ASSERT_GE(guard, 1);
    EXPECT_TRUE(Shown(Format("CUIPvpDraft/AddBan/Theirs/Picks/Pick{0}/Guard", guard)));
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick1/Guard"));
    EXPECT_FALSE(Usable("CUIPvpDraft/AddBan/Select"));

    // The player's own picks and the guarded one choose nothing; the guard says why.
    Play({"tap CUIPvpDraft/AddBan/Mine/Picks/Pick1", Format("tap CUIPvpDraft/AddBan/Theirs/Picks/Pick{0}", guard),
          "expect CUIMessageBox \"" + GetML("SYS_REALTIME_ARENA_ML_LAST_BAN_BANGUARD") + "\""});
    EXPECT_FALSE(Usable("CUIPvpDraft/AddBan/Select"));
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Mine/Picks/Pick1/Selecting"));
    Play({"tap CUIPvpDraft/AddBan/Theirs/Picks/Pick2"});
    EXPECT_TRUE(Usable("CUIPvpDraft/AddBan/Select"));
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick2/Selecting"));

    // What the window would take by itself is never the guarded pick.
    const auto rival = Match().GetMatchInfo(TEAM_TYPE::ENEMY);
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::LASTBANPHASE, 0));
    EXPECT_FALSE(drawn.contains(rival->m_PickCharacterIDList.at(size_t(guard - 1))));
    for (const int id : drawn) EXPECT_TRUE(std::ranges::count(rival->m_PickCharacterIDList, id)) << id;
    EXPECT_EQ(drawn.size(), rival->m_PickCharacterIDList.size() - 1) << "every other pick can be drawn";
    EXPECT_EQ(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::LASTBANPHASE, Heroes[7]), Heroes[7]) << "a selection stands";
}

// Once the server took the ban, the opponent's row takes no more taps; the announced bans then mark the player's row.
TEST_F(RealtimeDraftWindowTest, AnAcceptedLastBanTakesNoMoreTapsAndTheAnnouncementMarksThePlayersRow) {
    PickTeams();
    Match().ChangeDraftState(DRAFT_STATE::LASTBANPHASE);
    Play({"wait CUIPvpDraft/AddBan/Theirs/Picks/Pick1", "seconds 1.5", "tap CUIPvpDraft/AddBan/Theirs/Picks/Pick2"});
    const auto addBan = Node::FindAnywhere("CUIPvpDraft/AddBan")->GetComponent<CUIPVPDraftAddBan>();
    ASSERT_TRUE(addBan);
    addBan->ActionEnd();
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Sent"));
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Choosing"));
    EXPECT_FALSE(Usable("CUIPvpDraft/AddBan/Select"));
    Play({"tap CUIPvpDraft/AddBan/Theirs/Picks/Pick4"});
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick4/Selecting"));
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick2/Selecting"));
    EXPECT_EQ(addBan->CurrentSelectCharID(), Heroes[7]);

    // The rival took the player's third pick.
    Match().BanCharacter(DraftRival, {Heroes[2]});
    addBan->PhaseEnd();
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Mine/Picks/Pick3/Selecting"));
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Mine/Picks/Pick2/Selecting"));
}

// A spectator watches the last ban without a button, and the deck position in the same view with its own countdown.
TEST_F(RealtimeDraftWindowTest, AnOnlookerSeesTheLastBansAndThenTheDeckPositionInOneView) {
    OpenDraft(MATCH_TYPE::FRIENDLY, 43);
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
    Ban();
    size_t mineNext = 0;
    size_t theirsNext = 6;
    for (int step = 1; step <= 10; ++step) {
        const int64_t turn = Match().OrderUserUIDs.at(size_t(ScriptTurn(step)));
        Match().ChangeOrder(turn, step);
        Match().PickCharacter({Heroes.at(turn == DraftMe ? mineNext++ : theirsNext++)});
    }
    Match().ChangeDraftState(DRAFT_STATE::LASTBANPHASE);
    Play({"wait CUIPvpDraft/AddBan/Watching", "wait CUIPvpDraft/AddBan/Spectator", "gone CUIPvpDraft/AddBan/Select",
          "tap CUIPvpDraft/AddBan/Theirs/Picks/Pick2"});
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick2/Selecting")) << "a spectator chooses nothing";

    Match().BanCharacter(DraftMe, {Heroes[9]});
    Match().BanCharacter(DraftRival, {Heroes[1]});
    Match().ChangeDraftState(DRAFT_STATE::DECKPOSITION);
    Play({"wait CUIPvpDraft/AddBan/WatchingOrder", "gone CUIPvpDraft/AddBan/Watching"});
    const auto addBan = Node::FindAnywhere("CUIPvpDraft/AddBan")->GetComponent<CUIPVPDraftAddBan>();
    EXPECT_EQ(addBan->CurrentSelectCharID(), Heroes[9]) << "the last rows set the bans they show";
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Mine/Picks/Pick2/Icon/Banned"));
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick4/Icon/Banned"));
    EXPECT_FALSE(Shown("CUIPvpDraft/AddBan/Theirs/Picks/Pick2/Icon/Banned"));
    const int seconds = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_TEAM_SET_COOL);
    Play({Format("seconds {0}", seconds + 2)});
    EXPECT_EQ(Match().CurrentDraftState, DRAFT_STATE::DECKPOSITION) << "the spectator's countdown sends nothing";
    EXPECT_TRUE(Shown("CUIPvpDraft/AddBan/WatchingOrder"));
}

// Run out of time, the window bans any playable hero that the match still allows, and picks among the player's own.
TEST_F(RealtimeDraftWindowTest, ARunOutBansAnyFreeHeroAndPicksOnlyAnOwnedFreeOne) {
    OpenAndBan();
    const std::set<int> banned{Heroes[11], Heroes[5]};
    std::set<int> bans;
    std::set<int> picks;
    for (int i = 0; i < 80; ++i) {
        bans.insert(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::BANPHASE, 0));
        picks.insert(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::PICKPHASE, 0));
    }
    EXPECT_GT(bans.size(), 1u) << "drawn, not the first in the list";
    for (const int id : bans) {
        EXPECT_FALSE(banned.contains(id)) << id;
        EXPECT_TRUE(CharacterTables::Instance().GetCharacterTemplet(id)) << id;
    }
    EXPECT_EQ(picks, (std::set<int>{Heroes[0], Heroes[1], Heroes[2], Heroes[3], Heroes[4]}))
        << "the player's six less the banned one";
    EXPECT_EQ(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::PICKPHASE, Heroes[2]), Heroes[2]) << "a selection stands";
    EXPECT_EQ(CUIPvpDraft::AutomaticChoice(DRAFT_STATE::DECKPOSITION, 0), 0);
}

TEST_F(RealtimeDraftWindowTest, TheSquadsOrderSwapsTwoPlacesAndTheAceStepOnlyMovesTheAce) {
    PickTeams();
    // The rival took the player's second pick away.
    Match().BanCharacter(DraftRival, {Heroes[1]});
    Match().ChangeDraftState(DRAFT_STATE::DECKPOSITION);
    Play({"wait CUIPvpDraft/DeckPosition/Place1", "seconds 1.5"});
    const auto deck = Node::FindAnywhere("CUIPvpDraft/DeckPosition")->GetComponent<CUIPVPDraftDeckPosition>();
    ASSERT_TRUE(deck);
    // The picks in their order, without the one taken; the first place shows the last of them, and is the ace.
    EXPECT_EQ(deck->SelectDeckCharList(), (std::vector{Heroes[0], Heroes[2], Heroes[3], Heroes[4]}));
    EXPECT_EQ(deck->SelectAceCharID(), Heroes[4]);
    EXPECT_TRUE(Shown("CUIPvpDraft/DeckPosition/Place1/Ace"));

    // A tap marks the others; the same tap again lets go; another swaps the two.
    Play({"tap CUIPvpDraft/DeckPosition/Place1"});
    EXPECT_TRUE(Shown("CUIPvpDraft/DeckPosition/Place2/Change"));
    EXPECT_FALSE(Shown("CUIPvpDraft/DeckPosition/Place1/Change"));
    Play({"tap CUIPvpDraft/DeckPosition/Place1"});
    EXPECT_FALSE(Shown("CUIPvpDraft/DeckPosition/Place2/Change"));
    Play({"tap CUIPvpDraft/DeckPosition/Place1", "tap CUIPvpDraft/DeckPosition/Place4"});
    EXPECT_EQ(deck->SelectDeckCharList(), (std::vector{Heroes[4], Heroes[2], Heroes[3], Heroes[0]}));
    EXPECT_TRUE(Shown("CUIPvpDraft/DeckPosition/Place4/Ace")) << "the ace moves with its hero";

    // In the ace step a tap moves the ace and swaps nothing.
    Play({"tap CUIPvpDraft/DeckPosition/Select", "tap CUIPvpDraft/DeckPosition/Place2",
          "tap CUIPvpDraft/DeckPosition/Place3"});
    EXPECT_EQ(deck->CurrentStep(), DECK_POSITION_STEP::SELECT_ACE);
    EXPECT_EQ(deck->SelectDeckCharList(), (std::vector{Heroes[4], Heroes[2], Heroes[3], Heroes[0]}));
    EXPECT_EQ(deck->SelectAceCharID(), Heroes[2]);
    EXPECT_TRUE(Shown("CUIPvpDraft/DeckPosition/Place3/Ace"));
    EXPECT_FALSE(Shown("CUIPvpDraft/DeckPosition/Place4/Ace"));
    // The ace is asked for once more, in the words of a match under way, and its confirmation sends the order.
    const auto aceClass = CharacterTables::Instance().GetCharacterTemplet(Heroes[2])->Class;
    const std::string notice = CUIPvpRealtimeTacticsPresetAceSelectResult::ClassTexts(aceClass, true).first;
    ASSERT_FALSE(notice.empty());
    Play({"tap CUIPvpDraft/DeckPosition/Select", "wait CUIPvpDraft/DeckPosition/AceResult/Confirm",
          "expect CUIPvpDraft/DeckPosition/AceResult/AceNotice \"" + GetML(notice) + "\"",
          "tap CUIPvpDraft/DeckPosition/AceResult/Confirm", "gone CUIPvpDraft/DeckPosition/AceResult",
          "expect CUIPvpDraft/DeckPosition/Desc \"" + GetML("SYS_REALTIME_ARENA_BATTLE_POSITION_DESC_03") + "\""});

    // Once the server took the deck, a tap in the ace step changes nothing.
    deck->ActionEnd();
    EXPECT_FALSE(Usable("CUIPvpDraft/DeckPosition/Select"));
    Play({"tap CUIPvpDraft/DeckPosition/Place1"});
    EXPECT_EQ(deck->SelectAceCharID(), Heroes[2]);
    EXPECT_TRUE(Shown("CUIPvpDraft/DeckPosition/Place3/Ace"));
}

TEST_F(RealtimeDraftWindowTest, ATeamRowSwapsTwoPlacesUntilItIsDisabled) {
    CPvpUserMatchInfo side(Side(DraftMe, 0, "Rin").UserData);
    side.SetMatchData(Side(DraftMe, 0, "Rin"));
    const std::vector<Shared<CCharacterData>> four(side.m_CharacterList.begin(), side.m_CharacterList.begin() + 4);
    const Handle<Node> root = Instantiate("CUIPvpDraftTeamSetting", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponent<CUIPvpDraftTeamSetting>();
    row->SetData(four);
    const auto order = [&] {
        std::vector<int> ids;
        for (const auto& character : row->DeckCharList()) ids.push_back(character->ID());
        return ids;
    };
    Play({"tap Slot1"});
    EXPECT_TRUE(Shown("CUIPvpDraftTeamSetting/Slot2/Change"));
    EXPECT_FALSE(Shown("CUIPvpDraftTeamSetting/Slot1/Change"));
    Play({"tap Slot1"});
    EXPECT_FALSE(Shown("CUIPvpDraftTeamSetting/Slot2/Change")) << "the same place again lets go";
    Play({"tap Slot1", "tap Slot3"});
    EXPECT_EQ(order(), (std::vector{Heroes[2], Heroes[1], Heroes[0], Heroes[3]}));
    EXPECT_FALSE(Shown("CUIPvpDraftTeamSetting/Slot2/Change"));

    Play({"tap Slot2"});
    row->SetEnable(false);
    EXPECT_FALSE(Shown("CUIPvpDraftTeamSetting/Slot1/Change")) << "disabling hides every mark";
    Play({"tap Slot4"});
    EXPECT_EQ(order(), (std::vector{Heroes[2], Heroes[1], Heroes[0], Heroes[3]}));
}

TEST_F(RealtimeDraftWindowTest, AColumnFillsItsSlotsInTurnAndPlaysItsBanOnce) {
    PickTeams();
    const auto me = Match().GetMatchInfo(TEAM_TYPE::USER);
    const Handle<Node> root = Instantiate("CUIPvpDraftInfo", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto column = root->GetComponent<CUIPvpDraftInfo>();
    column->SetData(me, true);
    EXPECT_FALSE(Shown("CUIPvpDraftInfo/FreeBan"));
    column->SetPreBanCharacter(Heroes[11]);
    EXPECT_TRUE(Shown("CUIPvpDraftInfo/FreeBan"));

    for (const auto& character : me->m_CharacterList) column->SetPickCharacter(character, true);
    // Six heroes for five slots: the last only logs.
    EXPECT_EQ(column->DraftCharacters(), (std::vector{Heroes[0], Heroes[1], Heroes[2], Heroes[3], Heroes[4]}));
    Play({"seconds 0.5"});
    EXPECT_FALSE(column->IsDirecting());

    column->SetBanCharacter(Heroes[2]);
    EXPECT_TRUE(column->IsDirecting());
    Play({"seconds 1", "wait CUIPvpDraftInfo/BanIcon"});
    EXPECT_FALSE(column->IsDirecting());
    column->SetBanCharacter(Heroes[3]);
    EXPECT_FALSE(column->IsDirecting()) << "a column plays its ban once";
    column->SetBanSlot(2);
    EXPECT_TRUE(Shown("CUIPvpDraftInfo/Slot3/Banned"));
    EXPECT_FALSE(Shown("CUIPvpDraftInfo/Slot2/Banned"));
    const auto thumbnails = [](const char* holder) { return Node::FindAnywhere(holder, true)->ChildCount(); };
    EXPECT_EQ(thumbnails("CUIPvpDraftInfo/Slot1/Thumb"), 1);
    EXPECT_EQ(thumbnails("CUIPvpDraftInfo/FreeBan/Thumb"), 1);
    column->Release();
    EXPECT_TRUE(column->DraftCharacters().empty());
    // The thumbnails go back to the pool, so a column filled again does not stack a new one over the old.
    EXPECT_EQ(thumbnails("CUIPvpDraftInfo/Slot1/Thumb"), 0);
    EXPECT_EQ(thumbnails("CUIPvpDraftInfo/FreeBan/Thumb"), 0);
}

TEST_F(RealtimeDraftWindowTest, APickWaitsForThePlayersTurnAndTheFavouritesComeFirst) {
    Manager().SetFavoriteCharacterIDList({Heroes[3]});
    OpenAndBan();
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Hero", "seconds 2"});
    const auto select = Node::FindAnywhere("CUIPvpDraft/CharacterSelect")->GetComponent<CUIPVPDraftCharacterSelect>();
    const auto list =
        Node::FindAnywhere("CUIPvpDraft/CharacterSelect/CharacterList")->GetComponent<CUIPvpDraftScrollView>();
    ASSERT_TRUE(select && list);
    ASSERT_FALSE(list->CellData()->empty());
    EXPECT_EQ(list->CellData()->front().CharID, Heroes[3]) << "a favourite stands before heroes of more stars";

    // The turns 1-2-2-2-2-1: the player has the first or the second.
    const bool first = Match().OrderUserUIDs.at(0) == DraftMe;
    const int mine = first ? 1 : 2;
    const int theirs = first ? 2 : 1;
    const auto turn = [&](int step) {
        Match().ChangeOrder(Match().OrderUserUIDs.at(size_t(ScriptTurn(step))), step);
        select->UpdateCharacterSelectionReadyUI(true);
        Play({"seconds 0.2"});
    };

    turn(theirs);
    Play({"tap CUIPvpDraft/CharacterSelect/CharacterList/Hero"});
    EXPECT_EQ(select->CurrentSelectCharID(), 0) << "nothing is chosen on the rival's turn";
    EXPECT_FALSE(Usable("CUIPvpDraft/CharacterSelect/Select"));
    EXPECT_TRUE(Shown("CUIPvpDraft/CharacterSelect/Countdown/Red"));
    EXPECT_FALSE(Shown("CUIPvpDraft/CharacterSelect/Countdown/Blue"));

    turn(mine);
    Play({"tap CUIPvpDraft/CharacterSelect/CharacterList/Hero"});
    EXPECT_NE(select->CurrentSelectCharID(), 0);
    EXPECT_TRUE(Usable("CUIPvpDraft/CharacterSelect/Select"));
    EXPECT_TRUE(Shown("CUIPvpDraft/CharacterSelect/Countdown/Blue"));
    EXPECT_FALSE(Shown("CUIPvpDraft/CharacterSelect/Countdown/Red"));
}

// A hero chosen but not yet confirmed stands in the picture until the next choice; a pick stands there a second. The
// guarded place of each row wears its shield.
TEST_F(RealtimeDraftWindowTest, APreviewStaysInThePictureAPickForASecondAndTheGuardedPlaceWearsItsShield) {
    OpenAndBan();
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Hero", "seconds 2"});
    const auto select = Node::FindAnywhere("CUIPvpDraft/CharacterSelect")->GetComponent<CUIPVPDraftCharacterSelect>();
    ASSERT_TRUE(select);
    const int guarded = int(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT));
    const auto places = select->GetNode()->GetComponentsInChildren<CUIPVPDraftCharacterSelectItem>(true);
    ASSERT_EQ(places.size(), 10u);
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i]->GetNode()->FindByName("Guard")->IsActive(), int(i % 5) + 1 == guarded) << i;

    const bool first = Match().OrderUserUIDs.at(0) == DraftMe;
    Match().ChangeOrder(Match().OrderUserUIDs.at(size_t(ScriptTurn(first ? 1 : 2))), first ? 1 : 2);
    select->UpdateCharacterSelectionReadyUI(true);
    Play({"seconds 0.2", "tap CUIPvpDraft/CharacterSelect/CharacterList/Hero", "seconds 2"});
    EXPECT_TRUE(Shown("CUIPvpDraft/CharacterSelect/Illust")) << "a preview stays";

    select->UpdateCharacterSelectItem(select->CurrentSelectCharID());
    Play({"seconds 0.5"});
    EXPECT_TRUE(Shown("CUIPvpDraft/CharacterSelect/Illust"));
    Play({"seconds 1"});
    EXPECT_FALSE(Shown("CUIPvpDraft/CharacterSelect/Illust")) << "a pick leaves after its second";
}

TEST_F(RealtimeDraftWindowTest, APickedHeroIsMarkedAndDimmedABannedOneOnlyMarkedAndAnUnlistedChoiceSelectsNone) {
    PickTeams();
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Taken", "seconds 1"});
    const auto list =
        Node::FindAnywhere("CUIPvpDraft/CharacterSelect/CharacterList")->GetComponent<CUIPvpDraftScrollView>();
    ASSERT_TRUE(list);
    const auto cells = list->GetNode()->GetComponentsInChildren<CUIPvpDraftScrollCell>();
    const auto cellOf = [&](int id) -> Handle<Node> {
        for (const auto& cell : cells)
            if (cell->Data().CharID == id) return cell->GetNode();
        return {};
    };
    const auto shown = [](const Handle<Node>& cell, std::string_view part) {
        const Handle<Node> node = cell->FindByName(part, true);
        return node && node->IsActive();
    };
    const Handle<Node> picked = cellOf(Heroes[0]);
    const Handle<Node> banned = cellOf(Heroes[5]);
    ASSERT_TRUE(picked && banned);
    EXPECT_TRUE(shown(picked, "Picked"));
    EXPECT_TRUE(shown(picked, "m_DimImage"));
    EXPECT_TRUE(shown(banned, "Banned"));
    EXPECT_FALSE(shown(banned, "Picked"));
    EXPECT_FALSE(shown(banned, "m_DimImage")) << "a ban marks the hero without dimming it";

    list->SelectCharacter(Heroes[0]);
    EXPECT_TRUE(shown(picked, "Selected"));
    list->SelectCharacter(99999999);
    for (const auto& cell : cells) EXPECT_FALSE(shown(cell->GetNode(), "Selected")) << cell->Data().CharID;
}

TEST_F(RealtimeDraftWindowTest, TheBanButtonListsTheWeeksBansOrSaysThatThereAreNone) {
    OpenAndBan();
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Hero", "tap CUIPvpDraft/GlobalBan",
          "expect CUIMessageBox \"" + GetML("SYS_PVP_REALTIME_BAN_DESC_01") + "\""});
    EXPECT_FALSE(Ui().IsOpen<CUIPVPRealtimeGlobalBan>());

    Schedule.GlobalBanCharacterList = {Heroes[10]};
    Play({"seconds 2.5", "tap CUIPvpDraft/GlobalBan", "wait CUIPVPRealtimeGlobalBan", "seconds 0.5",
          "shot realtime_draft_global_ban.png"});
    // Leaving the draft takes the list with it.
    Ui().GetUI<CUIPvpDraft>()->CloseUI();
    Play({"gone CUIPVPRealtimeGlobalBan"});
}

// A phase that the server ends before its view has come leaves nothing behind: the free ban, whose countdown would
// choose for the player in the picks, does not come back once its banner has played.
TEST_F(RealtimeDraftWindowTest, APhaseOverBeforeItsViewCameStartsNothing) {
    OpenDraft();
    Play({"seconds 0.2"});
    Ban();
    // The free ban's banner is over; the picks' view comes two seconds after their notice.
    Play({"seconds 1.6"});
    const Handle<Node> countdown = Node::FindAnywhere("CUIPvpDraft/FreeBan/Countdown", true);
    ASSERT_TRUE(countdown);
    EXPECT_FALSE(countdown->GetComponent<CUIPVPDraftCountdown>()->IsRunning());
    EXPECT_FALSE(Shown("CUIPvpDraft/FreeBan"));
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Hero"});
}

// A countdown that runs out counts a choice made for the player, unless the match is a friendly one; a spectator is
// never chosen for and leaving asks whether to stop watching.
TEST_F(RealtimeDraftWindowTest, ARunOutCountsOnlyForAPlayerOutsideFriendlyMatches) {
    constexpr int64_t Spectator = 43;
    const struct {
        MATCH_TYPE type;
        int64_t me;
        int counted;
        const char* leaving;
    } cases[] = {
        {MATCH_TYPE::NORMAL, DraftMe, 1, "SYS_REALTIME_ARENA_GIVEUP_MES"},
        {MATCH_TYPE::FRIENDLY, DraftMe, 0, "SYS_REALTIME_ARENA_GIVEUP_MES"},
        {MATCH_TYPE::FRIENDLY, Spectator, 0, "SYS_FRIENDSHIP_ARENA_WATCH_END_MES"},
    };
    for (const auto& c : cases) {
        OpenDraft(c.type, c.me);
        Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
        Match().AutoCommandCount = 0;
        const int free = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_FREE_BAN_COOL);
        Play({Format("seconds {0}", free)});
        EXPECT_EQ(Match().AutoCommandCount, c.counted) << c.leaving << " " << int(c.type);
        Play({"back", "expect CUIMessageBox \"" + GetML(c.leaving) + "\"", "tap CUIMessageBox/No",
              "gone CUIMessageBox"});
        EXPECT_TRUE(Ui().GetUI<CUIPvpDraft>()->IsOpen) << "a no keeps the draft";
        Ui().GetUI<CUIPvpDraft>()->CloseUI();
        Play({"gone CUIPvpDraft"});
    }
}

// Given up without a connection, the window steps back at once, and the give-up is still asked for: it goes out once
// the connection is back.
TEST_F(RealtimeDraftWindowTest, AGiveUpWithoutAConnectionIsStillAskedFor) {
    std::vector<std::string> lines;
    const LogSink sink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    OpenDraft();
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown", "back", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox"});
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.find("Request : [" + EnumName(PVP_COMMAND::PVP_GAME_GIVEUP) + "]") != std::string::npos;
    }));
}

// The free ban lists the heroes that the match bans already first, and a side's row shows its last bans from the
// latest backwards, as many as it has slots. A banned hero cannot be chosen, and the choice is closed once the server
// has taken the ban.
TEST_F(RealtimeDraftWindowTest, TheFreeBanListsMatchBansFirstAndOpensItsChoiceOnlyForAFreeHero) {
    MyLastBans = {Heroes[6], Heroes[7], Heroes[8], Heroes[9]};
    OpenDraft();
    Match().BanCharacter(DraftRival, {Heroes[4]});
    Play({"wait CUIPvpDraft/FreeBan/CharacterList/Hero"});
    const auto freeBan = Node::FindAnywhere("CUIPvpDraft/FreeBan")->GetComponent<CUIPVPDraftFreeBan>();
    freeBan->UpdateScrollUI();

    const auto list = Node::FindAnywhere("CUIPvpDraft/FreeBan/CharacterList")->GetComponent<CUIPvpDraftScrollView>();
    ASSERT_FALSE(list->CellData()->empty());
    EXPECT_EQ(list->CellData()->front().CharID, Heroes[4]);
    std::vector<int> row;
    for (const auto& cell :
         Node::FindAnywhere("CUIPvpDraft/FreeBan/Mine/Before")->GetComponentsInChildren<CUIPvpDraftScrollCell>())
        row.push_back(cell->Data().CharID);
    EXPECT_EQ(row, (std::vector{Heroes[9], Heroes[8], Heroes[7]}));

    EXPECT_FALSE(Usable("CUIPvpDraft/FreeBan/Select"));
    freeBan->OnClickScrollSelect(SDraftCharacter(Heroes[4], DRAFT_STATE::BANPHASE));
    EXPECT_EQ(freeBan->CurrentSelectCharID(), 0);
    EXPECT_FALSE(Usable("CUIPvpDraft/FreeBan/Select")) << "a hero banned in the match";
    freeBan->OnClickScrollSelect(SDraftCharacter(Heroes[2], DRAFT_STATE::BANPHASE));
    EXPECT_TRUE(Usable("CUIPvpDraft/FreeBan/Select"));
    freeBan->ActionEnd(Heroes[2]);
    EXPECT_FALSE(Usable("CUIPvpDraft/FreeBan/Select"));
    Play({"expect CUIPvpDraft/FreeBan/Select \"" + GetML("SYS_REALTIME_ARENA_ML_BUTTON_03") + "\""});
}

// A tap on a face of the row of last bans chooses the hero that face shows, however many bans the row holds.
TEST_F(RealtimeDraftWindowTest, ATapOnALastBanChoosesTheHeroItShows) {
    for (const size_t count : {2u, 3u}) {
        SCOPED_TRACE(count);
        MyLastBans.assign(Heroes.begin() + 6, Heroes.begin() + 6 + std::ptrdiff_t(count));
        OpenDraft();
        Play({"wait CUIPvpDraft/FreeBan/CharacterList/Hero"});
        const auto freeBan = Node::FindAnywhere("CUIPvpDraft/FreeBan")->GetComponent<CUIPVPDraftFreeBan>();
        for (size_t slot = 0; slot < count; ++slot) {
            const std::string cell = Format("CUIPvpDraft/FreeBan/Mine/Before/Hero[{0}]", slot);
            const int shown = Node::FindAnywhere(cell)->GetComponent<CUIPvpDraftScrollCell>()->Data().CharID;
            EXPECT_EQ(shown, MyLastBans.at(count - 1 - slot));
            Play({"tap " + cell});
            EXPECT_EQ(freeBan->CurrentSelectCharID(), shown) << "slot " << slot + 1;
        }
    }
}

// A spectator of a friendly room's game watches the picks without the list or its button, whoever's turn it is.
TEST_F(RealtimeDraftWindowTest, AnOnlookerWatchesThePicksWithoutAListToChooseFrom) {
    constexpr int64_t Spectator = 43;
    OpenDraft(MATCH_TYPE::FRIENDLY, Spectator);
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
    Ban();
    Play({"wait CUIPvpDraft/CharacterSelect/Bottom/Watching", "gone CUIPvpDraft/CharacterSelect/Bottom/ListRoot"});
    Ui().GetUI<CUIPvpDraft>()->CloseUI();
    Play({"gone CUIPvpDraft"});

    OpenDraft(MATCH_TYPE::FRIENDLY, DraftMe);
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
    Ban();
    Play({"wait CUIPvpDraft/CharacterSelect/Bottom/ListRoot/Row/Select",
          "gone CUIPvpDraft/CharacterSelect/Bottom/Watching", "wait CUIPvpDraft/CharacterSelect/CharacterList/Hero"});
    const Handle<Node> list = Node::FindAnywhere("CUIPvpDraft/CharacterSelect/CharacterList");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->GetComponentsInChildren<CUICharacterThumbnail>(true).empty());
    Ui().GetUI<CUIPvpDraft>()->CloseUI();
    Play({"gone CUIPvpDraft"});
    EXPECT_TRUE(list->GetComponentsInChildren<CUICharacterThumbnail>(true).empty()) << "the list's thumbnails go back";
}

// A pick whose time runs out on the rival's turn counts nothing for the player; on the player's own turn it counts the
// choice made for them.
TEST_F(RealtimeDraftWindowTest, APickRunOutCountsOnlyOnThePlayersTurn) {
    OpenAndBan();
    Play({"wait CUIPvpDraft/CharacterSelect/CharacterList/Hero", "seconds 2"});
    const auto select = Node::FindAnywhere("CUIPvpDraft/CharacterSelect")->GetComponent<CUIPVPDraftCharacterSelect>();
    ASSERT_TRUE(select);
    const bool first = Match().OrderUserUIDs.at(0) == DraftMe;
    const int cool = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL);
    for (const bool mine : {false, true}) {
        SCOPED_TRACE(mine);
        const int step = mine == first ? 1 : 2;
        Match().ChangeOrder(Match().OrderUserUIDs.at(size_t(ScriptTurn(step))), step);
        select->UpdateCharacterSelectionReadyUI(true);
        Match().AutoCommandCount = 0;
        Play({Format("seconds {0}", cool)});
        EXPECT_EQ(Match().AutoCommandCount, mine ? 1 : 0);
    }
}

namespace {

// The server's verdict ends the draft by its kind: a penalty of the player's own before the battle was ready is a
// defeat told as such, a winner opens the result, and no winner is an error that sends the player back in.
TEST_F(RealtimeDraftWindowTest, AResultEndsTheDraftByItsKind) {
    const struct {
        int64_t winner;
        bool penalty;
        const char* shown;
    } cases[] = {
        {DraftRival, true, "CUIMessageBox \"{PENALTY}\""},
        {0, false, "CUIMessageBox \"{ERROR}\""},
        {DraftRival, false, "CUIPvpRealtimeResultWindow"},  // last: the result window stays
    };
    for (const auto& c : cases) {
        OpenDraft();
        Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
        Match().SetGiveupUser(c.penalty ? DraftMe : 0, c.penalty);
        CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_RESULT, {c.winner});
        std::string expected = c.shown;
        if (const auto at = expected.find("{PENALTY}"); at != std::string::npos)
            expected.replace(at, 9, GetML("SYS_PVP_REALTIME_PENALTY_DEFEAT_MSG"));
        if (const auto at = expected.find("{ERROR}"); at != std::string::npos)
            expected.replace(at, 7, GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01"));
        Play({expected.starts_with("CUIMessageBox") ? "expect " + expected : "wait " + expected});
        Ui().CloseAllNotification();
        Ui().GetUI<CUIPvpDraft>()->CloseUI();
        Play({"gone CUIPvpDraft", "gone CUIMessageBox"});
    }
}

// Both squads placed, the battle's countdown ends on one; a verdict that comes then is the end of the match, and the
// battle that the countdown was leading to does not begin, also while the draft stays under the verdict's message.
TEST_F(RealtimeDraftWindowTest, TheBattleCountdownEndsOnOneAndAVerdictThenStopsTheBattle) {
    OpenAndBan();
    Match().ChangeDraftState(DRAFT_STATE::COMPLETE);
    const int count =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_BATTLE_START_DELAY_SEC);
    Play({"seconds 2.2", Format("expect CUIPvpDraft/BattleCountdown/Count {0}", count), Format("seconds {0}", count),
          "expect CUIPvpDraft/BattleCountdown/Count 1"});
    // A verdict without a winner keeps the draft on screen under its message.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_RESULT, {int64_t(0)});
    Play({"expect CUIMessageBox \"" + GetML("SYS_REALTIME_ARENA_BATTLE_ERROR_01") + "\"", "seconds 3"});
    EXPECT_TRUE(CPlayer::Deck().PvpRealtimeDeckList.empty()) << "the battle did not start";
}

}  // namespace

namespace {

// A phase given N seconds shows four fewer and acts a second after it shows none.
TEST_F(RealtimeDraftWindowTest, ACountdownShowsFourSecondsLessAndActsASecondAfterNought) {
    OpenDraft();
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
    const auto countdown =
        Node::FindAnywhere("CUIPvpDraft/FreeBan/Centre/Row/Countdown")->GetComponent<CUIPVPDraftCountdown>();
    int acted = 0;
    countdown->StartCountdown(10, [&acted] { ++acted; });
    Play({"expect CUIPvpDraft/FreeBan/Centre/Row/Countdown/Seconds 6", "seconds 6.8"});
    EXPECT_EQ(acted, 0);
    Play({"seconds 0.4"});
    EXPECT_EQ(acted, 1);
}

// With the buff's card up, the back key only puts the card away; next it asks whether to give up.
TEST_F(RealtimeDraftWindowTest, TheBackKeyFirstPutsTheBuffCardAway) {
    OpenDraft();
    Play({"wait CUIPvpDraft/FreeBan/Centre/Row/Countdown"});
    Ui().GetUI<CUIPvpDraft>()->OnClickBuffInfo("", "Rally", "The squad strikes first.");
    Play({"wait CUIPvpDraft/SkillToolTipRoot", "back", "gone CUIPvpDraft/SkillToolTipRoot", "seconds 0.3"});
    EXPECT_FALSE(Shown("CUIMessageBox"));
    Play({"back", "expect CUIMessageBox \"" + GetML("SYS_REALTIME_ARENA_GIVEUP_MES") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
}

}  // namespace
