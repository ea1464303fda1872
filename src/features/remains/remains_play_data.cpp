/*
 * Builds a play from the server's record or from the player's remains team, and fills in health
 * when none is known.
 */
#include "features/remains/remains_play_data.h"

#include "foundation/collections.h"
#include "player/characters/deck.h"
#include "player/player.h"

CRemainsPlayData::CRemainsPlayData(const WSRemainsPlayData& play)
    : FloorID(play.FloorID),
      Clear(play.Clear),
      NodeID(play.NodeID),
      Play(play.Play),
      Turn(play.Turn),
      BrazierTurn(play.BrazierTurn),
      Weight(play.Weight),
      _CharList(play.CharList),
      _HpList(play.HPList) {}

// Without a remains deck the party stays empty.
CRemainsPlayData::CRemainsPlayData(int floorID) : FloorID(floorID) {
    if (const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Remains)) _CharList = deck->MemberList;
}

int64_t CRemainsPlayData::GetChar(int slot) const { return CExtension::GetValueOrDefault(_CharList, slot); }

int CRemainsPlayData::GetHp(int slot) const { return CExtension::GetValueOrDefault(_HpList, slot); }

void CRemainsPlayData::InitHp() {
    // Known health must survive, or resuming would heal the party.
    if (!_HpList.empty()) return;
    // A party of {501, 0, 733} gets {100000, 0, 100000}.
    for (const int64_t uid : _CharList) _HpList.push_back(uid > 0 ? FullHp : 0);
}
