#include "drive/destinations.h"

#include "support/paths.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using testing::HasSubstr;
using MS = MENU_STATE;
constexpr PVP_REALTIME_LEAGUE_TYPE MASTER = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
constexpr PVP_REALTIME_LEAGUE_TYPE TACTICS = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;

/// A destination asked for from the lobby, and the window it must open there or the words that tell the player why
/// not.
struct Asked {
    MS state;
    int value;
    const char* shows;
    /// The destination is the battle server's: the game has logged in to it on the way, to this league.
    std::optional<PVP_REALTIME_LEAGUE_TYPE> league = std::nullopt;
};

/// The accounts and what their menu moves come to. The road's player may not yet fight in real time, nor play the
/// hard story; the moves that name nothing (no event chosen, no chase boss in play) open what the player can choose
/// from.
struct AccountMoves {
    const char* account;
    std::vector<Asked> moves;
};

void PrintTo(const AccountMoves& moves, std::ostream* out) { *out << moves.account; }

class DestinationsFrom : public testing::TestWithParam<AccountMoves> {};

TEST_P(DestinationsFrom, EachOpensItsWindowOrTellsWhyNot) {
    DestinationGame game(GetParam().account, DriveOptions{.content = SourcePath("content")});
    for (const Asked& asked : GetParam().moves) {
        const DestinationVisit visit = game.Ask(asked.state, asked.value, 600);
        const std::string name = EnumName(asked.state);
        EXPECT_EQ(visit.error, "") << name;
        std::string shown = visit.told;
        for (const std::string& window : visit.opened) shown += " " + window;
        EXPECT_THAT(shown, HasSubstr(asked.shows)) << name;
        if (asked.league) EXPECT_EQ(visit.league, asked.league) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, DestinationsFrom,
    testing::Values(AccountMoves{"road",
                                 {{MS::SIDESTORY, 2000001, "CUISideStory"},
                                  {MS::EVENT_DUNGEON, 0, "CUIEventDungeon"},
                                  {MS::CHASE_DETAIL, 0, "CUIChaseBoss"},
                                  {MS::DEMIURGE_MISSION, 0, "This stage isn't open yet."},
                                  {MS::PVP_FRIENDLY, 0, "Real-time battles open at account level 5 with 8 heroes."},
                                  {MS::PVP_REALTIME, 0, "Real-time battles open at account level 5 with 8 heroes."},
                                  // The tactics league asks for no level, and its session stays when its window is
                                  // left for the lobby; the master league's rematch does not pass its lock that way.
                                  {MS::PVP_REALTIME_TACTICS, 0, "CUIPvpRealtimeTactics", TACTICS},
                                  {MS::PVP_REALTIME_MASTER_REMATCH, 0,
                                   "Real-time battles open at account level 5 with 8 heroes."}}},
                    AccountMoves{"settlement",
                                 {{MS::NEW_USER_MISSION, 0, "CUIReturnUserPopup"},
                                  {MS::RUREZI_SETTLEMENT, 0, "CUIRureziSettlementMain"}}},
                    AccountMoves{"missions-guide-hard", {{MS::ADVENTURE_HARD, 0, "CUIStory"}}},
                    AccountMoves{"events-demiurge", {{MS::DEMIURGE_MISSION, 0, "CUITotalEventPopup"}}},
                    AccountMoves{"pvp-realtime-friends",
                                 {{MS::PVP_FRIENDLY, 0, "CUIPvpFriendlySearch", PVP_REALTIME_LEAGUE_TYPE::NONE}}},
                    AccountMoves{"pvp-realtime",
                                 {{MS::PVP_REALTIME_TACTICS, 0, "CUIPvpRealtimeTactics", TACTICS},
                                  {MS::PVP_REALTIME_TACTICS_REMATCH, 0, "CUIPvpMatching", TACTICS},
                                  {MS::PVP_REALTIME_MASTER_REMATCH, 0, "CUIPvpMatching", MASTER}}}),
    [](const testing::TestParamInfo<AccountMoves>& info) {
        std::string name = info.param.account;
        std::ranges::replace(name, '-', '_');
        return name;
    });

}  // namespace
