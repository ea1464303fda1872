#include "features/arena/arena_messages.h"
#include "server/handler.h"

// The local server has no other players and no fights yet: a new account stands unranked, with an empty opponent list,
// no battle logs and no played computer arenas. It keeps the defence team that the client sends.

HANDLE(CWebREQ_PVPInfo) {
    answer.PVPRanking.emplace();
    answer.PVPMatchInfo.emplace().RefreshTime = ServerClock::NowText();
    answer.PVPArenaInfo.emplace();
    if (const auto& deck = account.Get<ArenaDefenceRecord>().Deck) answer.PVPDeckList.push_back(*deck);
}

HANDLE(CWebREQ_PVPDeckUpdate) {
    Require(request.Deck.IsValid(), "the defence team is empty");
    auto& stored = account.Get<ArenaDefenceRecord>().Deck;
    if (!stored || request.UpDateType == CWebREQ_PVPDeckUpdate::PVP_DECK_UPDATE_TYPE::ALL) {
        stored = request.Deck;
    } else {
        // Only the battle power of a team that is already stored changes.
        stored->BattlePower = request.Deck.BattlePower;
    }
}

HANDLE(CWebREQ_PVPLogInfo) {}
