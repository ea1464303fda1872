#include "engine/scene/clock.h"
#include "foundation/option.h"
#include "foundation/singleton.h"
#include "player/attendance.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/lobby_custom.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "support/fresh_state.h"

#include <tuple>

namespace {

/// Each test starts as a new process would: no managers made yet, the options unread, no tickets, and the player's
/// wallet and holders as a new account has them. An emptied holder is not always a new one: an emptied deck has lost
/// the teams it starts with.
const FreshState s_FreshAccount([] {
    // Taken before the first test, as the process started with it.
    static const auto newWallet = CPlayer::Assets;
    static const int noDungeon = CPlayer::CurrentDungeonID;
    static const auto noReset =
        std::tuple(CPlayer::m_ResetTimeDaily, CPlayer::m_ResetTimeWeekly, CPlayer::m_ResetTimeMonthly);
    ResetSingletons();
    COption::Unload();
    CPlayer::RemoveAll();
    CPlayer::Assets = newWallet;
    // A restart keeps the dungeon last entered, and the tutorial's battle would turn the next lobby's loading screen
    // into the tutorial's black fade.
    CPlayer::CurrentDungeonID = noDungeon;
    CPlayer::Tickets = {};
    CPlayer::CharacterInventory() = CCharacterInventory();
    CPlayer::ItemInventory() = CItemInventory();
    CPlayer::Deck() = CDeck();
    CPlayer::CharacterCostume() = CCharacterCostume();
    CPlayer::Mailbox() = CMailbox();
    CPlayer::Attendance() = CAttendance();
    CPlayer::LobbyCustom() = CLobbyCustom();
    // A boss met in an earlier test would skip its entry scene, and the battle would keep other time.
    CPlayer::BossEntryPlayOnceList.clear();
    // No server has told the time yet: the clock reads as in a new process, a second a second from the day zero. A
    // date that an earlier test signed in with would make each daily list look due again at every look.
    CPlayer::SetServerTime(DateTime().AddSeconds(double(int64_t(Time::RealNow()))));
    // Nor the day's reset: a daily check-in would look due in a lobby that an earlier test's sign-in left behind.
    std::tie(CPlayer::m_ResetTimeDaily, CPlayer::m_ResetTimeWeekly, CPlayer::m_ResetTimeMonthly) = noReset;
});

}  // namespace
