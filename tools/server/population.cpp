/*
 * Keeps the simulated players and turns them into the records that friend lists, supporter lists
 * and the chat carry. The fixed ones are built once from a table of sketches and get consecutive
 * UIDs; guild members join a second list through `Enrol` while the server runs. `Find` looks in
 * both lists, `FindByName` in the fixed one alone. Neither list moves or drops a player, so the
 * pointers that both functions give stay valid.
 */
#include "server/population.h"

#include "base/strings.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/io/crypto.h"
#include "features/chat/chat_frames.h"
#include "net/wire/character_records.h"
#include "net/wire/friend_records.h"
#include "server/clock.h"
#include "server/kept_in_memory.h"

#include <deque>

namespace {

std::string WireDate(DateTime time) { return time.ToString(); }

constexpr int64_t FirstUID = 8300001;

// The part of a player that is written by hand; `Build` derives the UID, the battle power and the
// request habits. `Heroes` must not be empty, as its first entry is read unchecked.
struct Sketch {
    const char* Name;
    int Level;
    std::vector<int> Heroes;  // The first is the favourite.
    int FrameID;
    int HoursAway;
    const char* Introduce;
};

// Names are what players type: some long, one with markup in it that must show as it is. Levels stay within the
// account level table, from which their experience is read: one past its top would read as level 1.
const std::vector<Sketch>& Sketches() {
    // A new sketch belongs at the end: UIDs and request habits follow from the place in this list,
    // so one put in earlier would shift them for all that come after it.
    static const std::vector<Sketch> sketches = {
        {"Aldric", 42, {2000001, 2000006, 2000003}, 8300002, 1, "Fire team, always looking for a strong healer."},
        {"Brannagh", 37, {2000002, 2000005}, 8300001, 3, "Light and dark only."},
        {"Corvin", 55, {2000005, 2000007, 2000008, 2000001, 2000002}, 8300003, 0, "Full roster, ask me for help."},
        {"Dagny", 12, {2000003}, 8300001, 26, ""},
        {"Eirlys", 28, {2000006, 2000009}, 8300002, 5, "Water is life."},
        {"Fenwick", 59, {2400001, 2400015, 2400016, 2400039}, 8300003, 0, "Top of the tower, eventually."},
        {"Gwendolyn-of-the-Long-Road", 33, {2000007}, 8300001, 48, "My name is long and so are my battles."},
        {"Hadrian", 19, {2000008, 2000001}, 8300001, 2, "New here, say hi!"},
        {"Isolde", 47, {2000009, 2000004}, 8300002, 7, ""},
        {"Jorund", 25, {2000004}, 8300001, 72, "Back after a long break."},
        {"Kestrel", 50, {2400015, 2000006, 2000002}, 8300003, 0, "Guild raids every evening."},
        {"Lioba", 9, {2000001}, 8300001, 1, ""},
        {"Merrow", 39, {2000006, 2000007}, 8300002, 12, "Collecting every frame."},
        {"Nimue", 58, {2000005, 2400039}, 8300001, 0, "Dark supporter at level 60."},
        {"Osric", 22, {2000003, 2000008}, 8300001, 30, ""},
        {"Peregrine", 44, {2400016, 2000009}, 8300002, 4, "Earth is underrated."},
        {"Quenby", 15, {2000002}, 8300001, 96, ""},
        {"Rowena", 36, {2000004, 2000001, 2000006}, 8300003, 6, "Happy to trade points daily."},
        {"<b>Sigurd</b>", 31, {2000007}, 8300001, 2, "<color=red>not red</color>"},
        {"Tamsin", 27, {2000008, 2000005}, 8300002, 9, "Light team in progress."},
        {"Ulric", 53, {2400001, 2000003}, 8300001, 0, ""},
        {"Vesna", 18, {2000009}, 8300001, 20, "Looking for friends to send points to."},
        {"Wystan", 40, {2000006, 2400015}, 8300002, 1, ""},
        {"Yseult", 34, {2000001, 2000002, 2000007}, 8300003, 14, "Fire and light."},
        {"Zephyrine", 60, {2400039, 2400016, 2000005, 2000004, 2000006}, 8300003, 0, "Max level, max patience."},
        {"Ansel", 11, {2000003}, 8300001, 200, ""},
        {"Berit", 29, {2000004, 2000008}, 8300001, 3, "Daily player."},
        {"Cadoc", 46, {2000002, 2000009}, 8300002, 8, ""},
    };
    return sketches;
}

std::vector<SimulatedPlayer> Build() {
    std::vector<SimulatedPlayer> players;
    int64_t uid = FirstUID;
    for (const Sketch& sketch : Sketches()) {
        SimulatedPlayer& player = players.emplace_back();
        player.UID = uid++;
        player.Name = sketch.Name;
        player.Level = sketch.Level;
        player.Heroes = sketch.Heroes;
        player.FavoriteCharID = sketch.Heroes.front();
        player.FrameID = sketch.FrameID;
        player.HoursAway = sketch.HoursAway;
        player.Introduce = sketch.Introduce;
        player.BattlePower = 0;
        // Adds up every hero at the owner's level, including one that `Supporters` leaves out
        // because its element is taken.
        for (const int hero : sketch.Heroes) player.BattlePower += Population::BattlePower(hero, sketch.Level, 0);
        // A few make the first move, and one never answers a request.
        player.SendsRequests = players.size() % 9 == 2;
        // The list holds this player already, so its size is the player's place counted from one.
        // Of the 28, the 2nd, 11th and 20th send requests, and the 13th and 26th do not accept
        // them.
        player.AcceptsRequests = players.size() % 13 != 0;
    }
    return players;
}

const std::vector<std::string> s_SmallTalk = {
    "Anyone up for the guild raid tonight?",
    "Good luck with your draws!",
    "Which supporter is best for the tower?",
    "Finally cleared the first area on hard.",
    "Sending friendship points to everyone on my list.",
    "Does the fire team need a healer?",
};

}  // namespace

namespace Population {

const std::vector<SimulatedPlayer>& All() {
    // Built at the first call and never again. The character tables have to be loaded by then, or
    // each hero counts as one star in the battle power for good.
    static const std::vector<SimulatedPlayer> players = Build();
    return players;
}

namespace {

/// A deque keeps the enrolled members where they are while more join.
std::deque<SimulatedPlayer>& Enrolled() {
    static std::deque<SimulatedPlayer> players;
    return players;
}

// Gives each enrolled member by UID and guild name, the one field that `Enrol` changes on a known
// member, so both a new member and a renamed guild alter the text.
const KeptInMemory s_KeptEnrolled([] {
    std::string text = "enrolled:";
    for (const SimulatedPlayer& player : Enrolled()) text += fmt::format(" {} {}", player.UID, player.GuildName);
    return text;
});

}  // namespace

const SimulatedPlayer* Find(int64_t uid) {
    const auto& players = All();
    // Consecutive UIDs make the place a subtraction: 8300003 gives 2, which is Corvin. The
    // enrolled are searched one by one.
    if (uid >= FirstUID && uid < FirstUID + int64_t(players.size())) return &players.at(size_t(uid - FirstUID));
    for (const auto& player : Enrolled())
        if (player.UID == uid) return &player;
    // Neither list holds the UID; callers have to expect null.
    return nullptr;
}

void Enrol(SimulatedPlayer player) {
    for (auto& known : Enrolled())
        if (known.UID == player.UID) {
            // Written in place, so a pointer that `Find` gave earlier shows the new name as well.
            // The other fields stay as they were first enrolled.
            known.GuildName = player.GuildName;
            return;
        }
    // Only a fixed player can still match here. It is left as it is, guild name included, and no
    // second entry takes its UID.
    if (Find(player.UID)) return;
    Enrolled().push_back(std::move(player));
}

std::vector<const SimulatedPlayer*> FindByName(std::string_view part) {
    std::vector<const SimulatedPlayer*> found;
    // Both sides are lowered, so "RIC" finds Aldric, Osric and Ulric, in the order of the
    // sketches.
    const std::string wanted = ToLowerAscii(std::string(part));
    for (const SimulatedPlayer& player : All()) {
        if (Contains(ToLowerAscii(player.Name), wanted)) found.push_back(&player);
    }
    return found;
}

int BattlePower(int characterID, int level, int transStar) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int stars = character ? character->BasicStar : 1;
    // A character of three basic stars at level 42 has 1200 + 4620 = 5820, and each gained star
    // adds 600. An unknown character counts as one star, and a level below 1 as 1.
    return 400 * stars + 110 * std::max(1, level) + 600 * transStar;
}

int HeroBattlePower(const WSCharacterData& hero) {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(hero.CharID);
    // Turns the whole star into the stars gained: 5 on a basic star of 3 gives 2, and a star below
    // the basic one gives 0.
    const int gained = std::max(0, int(hero.TransStar) - (character ? int(character->BasicStar) : 1));
    return BattlePower(hero.CharID, GrowthTables::Instance().GetCharacterLevel(hero.Exp), gained);
}

// The hero's place becomes the last digit: player 8300003 with hero 4 gives 83000034. A place of
// 10 or more would run into the next player's UIDs.
int64_t SupporterUID(const SimulatedPlayer& player, size_t hero) { return player.UID * 10 + int64_t(hero); }

WSFriendData FriendData(const SimulatedPlayer& player) {
    WSFriendData data;
    data.UserUID = player.UID;
    data.HeroName = Crypto::ToBase64(player.Name);
    data.FrameID = player.FrameID;
    const auto level = GrowthTables::Instance().GetExpAccountTemplet(player.Level);
    data.Exp = level ? level->TotalExp : 0;
    // Counted back from the server's clock at each call, so a player who is 26 hours away stays so
    // however far the clock moves.
    data.LoginTime = WireDate(ServerClock::Now().AddHours(-player.HoursAway));
    data.Introduce = Crypto::ToBase64(player.Introduce);
    data.GuildName = player.GuildName.empty() ? std::string() : Crypto::ToBase64(player.GuildName);
    data.FavoriteCharID = player.FavoriteCharID;
    data.BattlePower = player.BattlePower;
    data.AdventureID = 0;
    return data;
}

std::vector<WSSupporterData> Supporters(const SimulatedPlayer& player) {
    std::vector<WSSupporterData> supporters;
    std::vector<CHARACTER_ELEMENT_TYPE> taken;
    for (size_t hero = 0; hero < player.Heroes.size(); ++hero) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(player.Heroes[hero]);
        // The first hero of an element is lent and later ones are passed over, as are characters
        // that the tables lack. `hero` still counts them, so a supporter's UID does not depend on
        // what was skipped.
        if (!character || std::ranges::find(taken, character->Element) != taken.end()) continue;
        taken.push_back(character->Element);
        // The hero stands at its owner's level, as its battle power says.
        const auto level = GrowthTables::Instance().GetExpCharacterTemplet(player.Level);
        supporters.push_back({.UserUID = player.UID,
                              .CharUID = SupporterUID(player, hero),
                              .CharID = character->ID,
                              .Exp = level ? level->TotalExp : 0,
                              .BattlePower = BattlePower(character->ID, player.Level, 0)});
    }
    return supporters;
}

ChatUserData ChatUser(const SimulatedPlayer& player) {
    return {.UserUID = player.UID,
            .UserName = Crypto::ToBase64(player.Name),
            .CharID = player.FavoriteCharID,
            .FrameID = player.FrameID};
}

// Any index will do, as it wraps around: with six lines, 8 gives the third.
const std::string& SmallTalk(size_t index) { return s_SmallTalk.at(index % s_SmallTalk.size()); }

size_t SmallTalkCount() { return s_SmallTalk.size(); }

}  // namespace Population
