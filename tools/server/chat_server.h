#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Account;

/// What the chat server offers the other handlers.
namespace ChatServer {

/// Public channels are numbered from 1 to this.
inline constexpr int64_t MostChannels = 999;

/// The text with every listed bad word masked, letter for letter.
std::string Filtered(std::string text);
/// Whether the server has heard that user say that line lately.
bool WasHeard(int64_t userUID, const std::string& text);
/// Tells every public channel of heroes that the named player has just drawn.
void AnnounceRareDraw(const std::string& name, const std::vector<int>& characterIDs);
/// Whether the other user is on the account's list of friends. Kept with the friends.
bool IsFriendOf(Account& account, int64_t otherUID);
/// Forgets the lines heard.
void Forget();

}  // namespace ChatServer
