#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Account;

/// What the chat server offers the other handlers.
namespace ChatServer {

/// Public channels are numbered from 1 to this.
inline constexpr int64_t MostChannels = 999;

/// Whether the server has heard that user say that line lately.
bool WasHeard(int64_t userUID, const std::string& text);
/// Tells every public channel of heroes that the named player has just drawn.
void AnnounceRareDraw(const std::string& name, const std::vector<int>& characterIDs);
/// Whether the other user is on the account's list of friends. Kept with the friends.
bool IsFriendOf(Account& account, int64_t otherUID);
/// Whether the other user is a member of that guild, as the account's book of guilds has it. Kept with the guilds.
bool IsGuildMateOf(Account& account, int64_t guildUID, int64_t otherUID);
/// A token that lets the invited user, and nobody else, join that match once: random, and known only to the server
/// and to the invitee. It lasts ten minutes.
std::string IssueJoinToken(int64_t invitedUID, int64_t matchUID);
/// Whether that user holds a live token for that match; a token that answers yes is used up.
bool RedeemJoinToken(int64_t userUID, int64_t matchUID, const std::string& token);
/// Whispers an invitation into a friendly room to that user from another player (the house), with a join token in
/// place of the room's password. False when the user is not in the chat.
bool InviteToRoom(int64_t invitedUID, int64_t matchUID, const std::string& roomName, int matchRule, int64_t fromUID,
                  const std::string& fromName, int favoriteCharID, int frameID, int battlePower);
/// What a guild's channel hears once the guild has changed: a member came in (by acceptance, at once or as founder),
/// left or was expelled, a position changed, the notice was rewritten. The guild keeps these frames and its members'
/// lines with the server's stored records, and plays them again to a member who logs in to the chat. Names and the
/// notice are as typed. `account` is the one whose request changed the guild.
void TellGuildJoined(Account& account, int64_t guildUID, int64_t userUID, const std::string& name);
/// The one who went hears it too, and is taken out of the guild's channel.
void TellGuildLeft(Account& account, int64_t guildUID, int64_t userUID, const std::string& name, bool expelled);
void TellGuildPosition(Account& account, int64_t guildUID, int64_t userUID, const std::string& name, int position);
void TellGuildNotice(Account& account, int64_t guildUID, const std::string& notice);
/// A guild that is gone keeps nothing.
void ForgetGuild(Account& account, int64_t guildUID);
/// Forgets the lines heard and the tokens issued.
void Forget();

}  // namespace ChatServer
