#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WSCharacterData;
struct WSFriendData;
struct WSSupporterData;
struct ChatUserData;

/// The other players of the local server. They are not accounts: nobody signs in as them, and what they do is drawn
/// by the server when a real player meets them. Their UIDs lie far above those of real accounts.
struct SimulatedPlayer {
    int64_t UID = 0;
    std::string Name;
    int Level = 1;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int TitleID = 0;
    int BattlePower = 0;
    int HoursAway = 0;  ///< Since the last sign-in.
    std::string Introduce;
    std::string GuildName;       ///< As typed; empty outside a guild.
    std::vector<int> Heroes;     ///< Lent as supporters, one per element at most.
    bool SendsRequests = false;  ///< Asks a newcomer to be friends.
    bool AcceptsRequests = true;
};

namespace Population {

const std::vector<SimulatedPlayer>& All();
/// One of `All`, or a simulated member of a guild that has been enrolled.
const SimulatedPlayer* Find(int64_t uid);
/// Makes a guild's simulated member known to the profile and friend requests; a member met again keeps their UID and
/// takes the guild's present name.
void Enrol(SimulatedPlayer player);
/// Those whose name holds the text, compared as text and without regard to ASCII case.
std::vector<const SimulatedPlayer*> FindByName(std::string_view part);

/// The battle power that the server reckons for a character; the client's own figure is never taken.
/// `transStar` counts the stars gained above the character's basic star.
int BattlePower(int characterID, int level, int transStar);
/// The battle power of a hero that an account holds, whose `TransStar` is its whole star.
int HeroBattlePower(const WSCharacterData& hero);
/// The UID of a hero that a simulated player lends.
int64_t SupporterUID(const SimulatedPlayer& player, size_t hero);

/// As the friend lists show them.
WSFriendData FriendData(const SimulatedPlayer& player);
std::vector<WSSupporterData> Supporters(const SimulatedPlayer& player);
/// As the chat server lists them, with the name in Base64.
ChatUserData ChatUser(const SimulatedPlayer& player);

/// A line that the player might say in the public channel.
const std::string& SmallTalk(size_t index);
size_t SmallTalkCount();

}  // namespace Population
