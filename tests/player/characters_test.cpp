/*
 * Checks the player's characters and what surrounds them (stats, inventory, teams, costumes, the
 * awakening board, the synchro room, piece limits and chat notices) against small data tables with
 * results worked out by hand. A case usually loads its own table rows first, then creates heroes
 * through the fixture or from a server record, changes one thing and reads the outcome back. The
 * inventory, teams, awakening board, synchro room and stored options are reached through shared
 * singletons, so a change made through one is seen through the others. An error that the code is
 * meant to log is announced with ExpectError before the call that causes it. The last fixture adds
 * a local chat server, whose received frames show which characters were announced.
 */
#include "battle/buffs/buff.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/custom_boss_records.h"
#include "data/characters/character_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/chat/chatting_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/home_base/facility_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/project_setting.h"
#include "net/service_test.h"
#include "net/web_socket_manager.h"
#include "net/wire/arena_records.h"
#include "net/wire/friend_records.h"
#include "net/wire/monad_gate_records.h"
#include "player/characters/awakening.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/monster_data.h"
#include "player/characters/supporter_data.h"
#include "player/characters/synchro.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/synchro_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "support/loopback_peer.h"
#include "support/network_test.h"

#include <fmt/core.h>
#include <mutex>

namespace {

// The hero that most stat checks are worked out for: two stars, earth, a priest. At level 1 he has
// 600 hit points, 90 attack and 80 defence, and gains 50, 8 and 6 of them a level.
constexpr int OrrinID = 2000009;

// The sample tables are loaded in the constructor, before a case's body runs, so rows given to
// LoadRows in the body come after them.
struct CharactersTest : TableTest {
    CharactersTest() { LoadSampleTables(); }

    // Creates a hero in the player's own inventory, not a loose model. The uneven skill levels 3,
    // 1, 1, 2 let a case tell the hero's own levels from the 1, 1, 1, 1 that the synchro room
    // lends.
    Shared<CCharacterData> Own(int64_t uid, int id, int level = 1) {
        return Inventory.CreateCharacter(
            CharacterSetup{.UID = uid, .ID = id, .Level = level, .SkillLevels = {3, 1, 1, 2}});
    }

    /// Kael, Lunette, Sorrel and Brannoch want the chain places 1, 2, 0 and 0.
    Shared<CCharacterDeck> FullTeam() {
        // The list must be created first, since at(0) throws on an empty one.
        CPlayer::Deck().CreateDeckList();
        const auto deck = CPlayer::Deck().CharacterDeckList.at(0);
        // UIDs 1 to 4 go with the ids 2000001 to 2000004 in slots 0 to 3. The fourth hero is level
        // 50 and the others level 1, so he is the stronger of the two that want chain place 0. Own
        // runs as an argument, so the hero is in the inventory before the deck is given his UID.
        for (int i = 0; i < 4; ++i) deck->AddCharactrer(i, Own(i + 1, 2000001 + i, i == 3 ? 50 : 1)->UID);
        return deck;
    }

    // A reference to the player's shared inventory, so heroes created here are the ones that
    // decks, costumes and the synchro room look up.
    CCharacterInventory& Inventory = CPlayer::CharacterInventory();
};

/// The chat server hears what the player's new characters are announced with.
struct CharacterNoticeTest : WithService<CharactersTest> {
    // Members are built before this body runs, so ChatServer is already there to give its address.
    // The address has to be in the server data before ConnectChatServer is called.
    CharacterNoticeTest() {
        CChattingManager::ResetInstance();
        CProjectSetting::CurrentServerData()->ChatServer = ChatServer.Url("ws");
        CChattingManager::Instance().ConnectChatServer();
    }

    // A destructor's body runs before the members are destroyed, so the connection is closed while
    // the server, the frame list and the lock still exist.
    ~CharacterNoticeTest() override { CWebSocketManager::Instance()->Disconnect(); }

    /// The character ids of each rare-draw notice heard so far.
    std::vector<std::vector<int>> Notices() {
        // The server's handler appends to Frames while the case is reading, so the lock is held
        // for the whole walk over the list.
        const std::lock_guard lock(Lock);
        std::vector<std::vector<int>> notices;
        for (const std::string& frame : Frames) {
            const Json json = Json::Parse(frame);
            // Frames of other commands, such as the login that comes first, are passed over.
            if (json["Command"].AsInt64() != int(CHAT_COMMAND::CT_NOTICE_GACHA)) continue;
            // Every notice gets a list of its own, so two heroes in one notice read as one list of
            // two ids and not as two lists. The reference stays valid because nothing else is
            // appended until the next turn of the loop.
            std::vector<int>& ids = notices.emplace_back();
            for (const Json& id : json["CharIDList"].AsArray()) ids.push_back(int(id.AsInt64()));
        }
        return notices;
    }

    bool HeardAny() {
        const std::lock_guard lock(Lock);
        return !Frames.empty();
    }

    // The lock and the frames are declared before ChatServer on purpose of order: members are
    // destroyed in reverse, so the server whose handler uses them goes first.
    std::mutex Lock;
    std::vector<std::string> Frames;
    LoopbackPeer ChatServer{[this](PeerConnection& client) {
        if (!client.AcceptWebSocket()) return;
        // The wait for a frame happens outside the lock, which is taken only to store the frame.
        // Holding it during the wait would block Notices and HeardAny. The loop ends when
        // ReadFrame returns no frame.
        while (const auto frame = client.ReadFrame()) {
            const std::lock_guard lock(Lock);
            Frames.push_back(*frame);
        }
    }};
};

}  // namespace

// The record names no evolution, so it is derived from the level: 15599 experience is level 20,
// which gives the second evolution.
TEST_F(CharactersTest, StatsMatchThoseWorkedOutByHand) {
    WSCharacterData record{.CharUID = 9, .CharID = OrrinID, .Exp = 15599, .TransStar = 3, .CreateTime = "2026-01-02"};
    record.SetSkillLevel({1, 1, 1, 1});
    const auto orrin = Inventory.CreateCharacter(record);

    EXPECT_EQ(orrin->Name(), "Orrin Quill");
    EXPECT_EQ(orrin->Level(), 20);
    EXPECT_EQ(orrin->EvolutionLevel(), 2);

    // (level 1 + 19 levels + the second evolution) * 1.05 for the third star
    EXPECT_EQ(orrin->MaxHP(), 1732);  // 600 + 950 + 100
    // The bonus for the star applies to the whole sum and the fraction is dropped: 258 * 1.05 =
    // 270.9 gives 270, just as 1650 * 1.05 = 1732.5 gives 1732 hit points.
    EXPECT_EQ(orrin->Atk(), 270);     // 90 + 152 + 16
    EXPECT_EQ(orrin->Def(), 216);     // 80 + 114 + 12
    EXPECT_EQ(orrin->Speed(), 105);
    EXPECT_EQ(orrin->BattlePower(), 4023);

    // The same UID again updates the hero behind the pointer already held, and CreateCharacters
    // returns just the new ones, hence an empty list. One level more gives (90 + 160 + 16) * 1.05
    // = 279.3, so 279 attack.
    record.Exp = 17600;
    EXPECT_TRUE(Inventory.CreateCharacters({record}).empty());
    EXPECT_EQ(orrin->Level(), 21);
    EXPECT_EQ(orrin->Atk(), 279);
}

// A record shown in a ranking is turned into a model with the same rules for experience and stars,
// but it must not become one of the player's heroes. The lookup of UID 9 at the end proves that it
// was not registered.
TEST_F(CharactersTest, ARankedRecordMakesAModelOutsideTheInventory) {
    WSCharacterData record{.CharUID = 9, .CharID = OrrinID, .Exp = 15599, .TransStar = 3};
    record.SetSkillLevel({1, 1, 1, 1});
    // The second argument is left empty, and the model then wears nothing.
    const auto shown = CExtension::CreateCharacterData(record, {});
    EXPECT_EQ(shown->Level(), 20) << "the experience decides the level";
    EXPECT_EQ(shown->Star(), 3);
    EXPECT_TRUE(shown->GetEquipItems().empty());
    EXPECT_FALSE(Inventory.GetCharacter(9));
}

TEST_F(CharactersTest, TheEvolutionIsTheServersAndOnlyARecordWithoutOneDerivesItFromTheLevel) {
    // Level 20 reaches the second step's level, but the step is paid for apart from the level.
    WSCharacterData record{.CharUID = 9, .CharID = OrrinID, .Exp = 15599, .Evolution = 1};
    record.SetSkillLevel({1, 1, 1, 1});
    const CCharacterData unpaid(record);
    EXPECT_EQ(unpaid.Level(), 20);
    EXPECT_EQ(unpaid.EvolutionLevel(), 1);
    // Zero counts as no evolution given, so the level decides: level 20 yields 2. Any code that
    // builds a record for a hero without an evolution gets this derived value instead of 0.
    record.Evolution = 0;
    EXPECT_EQ(CCharacterData(record).EvolutionLevel(), 2);
}

TEST_F(CharactersTest, ExperienceStopsAtTheCapAndGrowthSteepensBeyondIt) {
    const auto orrin = Own(9, OrrinID);
    // Far more experience than level 100 needs. The level stops at the cap, and a next threshold
    // of 0 marks that there is nothing left to climb to.
    orrin->SetExp(2'000'000);
    EXPECT_EQ(orrin->Level(), 100);
    EXPECT_EQ(orrin->NextLevelExp, 0);

    // A higher step raises the cap; the next threshold waits for the next gain.
    orrin->SetLevelMaxStep(1);
    EXPECT_EQ(orrin->MaxLevel, 105);
    EXPECT_FALSE(orrin->IsMaxLevel());
    EXPECT_EQ(orrin->NextLevelExp, 0);
    orrin->SetExp(2'000'000);
    // Level 100 gives 90 + 99 * 8 = 882. The five levels above it, up to the new cap of 105, count
    // 16 each instead of 8, which makes 962.
    EXPECT_EQ(orrin->GetStatBaseValue(STAT_TYPE::ST_ATK), 882 + 5 * 8 * 2);
}

// Two separate choices are made from the same rows. The cap is the highest MaxLevel among the rows
// of the hero's star, element and step, while the growth modifier follows the level he stands at.
// Rows 4 and 5 would raise the cap to 120 if element or step were not compared.
TEST_F(CharactersTest, TheCapIsTheStepsHighestAndTheGrowthAbove100ComesFromTheStepReachedLast) {
    // Orrin is a two-star earth hero; a fire row and a row of another step never count.
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, R"(<Defaults BasicStar="2" Element="CET_EARTH" Step="3"/>
        <Row ID="1" RequireLevel="100" MaxLevel="105" LevelUpStatModifierAfter100="10"/>
        <Row ID="2" RequireLevel="103" MaxLevel="110" LevelUpStatModifierAfter100="20"/>
        <Row ID="3" RequireLevel="90" MaxLevel="110" LevelUpStatModifierAfter100="30"/>
        <Row ID="4" Element="CET_FIRE" RequireLevel="101" MaxLevel="120" LevelUpStatModifierAfter100="40"/>
        <Row ID="5" Step="4" RequireLevel="101" MaxLevel="120" LevelUpStatModifierAfter100="50"/>)");
    const auto orrin = Own(9, OrrinID);
    // Without a step no row applies: the cap is the plain 100 and there is no current row.
    EXPECT_EQ(orrin->MaxLevel, 100);
    EXPECT_FALSE(orrin->CurrentMaxLevelTemplet);

    orrin->SetLevelMaxStep(3);
    ASSERT_TRUE(orrin->CurrentMaxLevelTemplet);
    EXPECT_EQ(orrin->CurrentMaxLevelTemplet->ID, 2) << "the first of the highest caps";
    EXPECT_EQ(orrin->MaxLevel, 110);
    // A row counts once the level is above its RequireLevel. At 100 just the row asking for 90 is
    // passed, so the modifier is 30; at 102 the row asking for 100 takes over with 10; at 104 the
    // row asking for 103 gives 20 and keeps doing so up to 110.
    for (const auto [level, modifier] : {std::pair{100, 30}, {102, 10}, {104, 20}, {110, 20}}) {
        orrin->SetLevel(level);
        EXPECT_EQ(orrin->LevelUpStatModifierAfter100, modifier) << level;
    }
    // Going back to step 0 must take the modifier away along with the higher cap, or later stats
    // would still be worked out with the old growth.
    orrin->SetLevelMaxStep(0);
    EXPECT_EQ(orrin->MaxLevel, 100);
    EXPECT_EQ(orrin->LevelUpStatModifierAfter100, 0);
}

TEST_F(CharactersTest, StarsStayBetweenOneAndNineAndExperienceClimbsFromTheOwnLevel) {
    const auto orrin = Own(9, OrrinID);
    // Values outside 1 to 9 are moved to the nearer end, so 0 becomes 1 and 12 becomes 9.
    for (const auto [star, kept] : {std::pair{0, 1}, {12, 9}, {9, 9}, {4, 4}}) {
        orrin->SetStar(star);
        EXPECT_EQ(orrin->Star(), kept) << star;
    }

    // One point short of the second level's total of 101, so the level does not move yet.
    orrin->SetExp(100);
    EXPECT_EQ(orrin->Level(), 1);
    orrin->SetExp(101);  // exactly the second level's total
    EXPECT_EQ(orrin->Level(), 2);
    EXPECT_EQ(orrin->NextLevelExp, 248);

    // In the synchro room the gain raises only the own level; the lent one stays on show.
    CDataManager::SynchroData()->SetSynchroDatas({{2, 9, ""}, {3, 404, ""}}, true);
    // Slot 2 seats the hero with UID 9, who now shows the lent level 20. Slot 3 names a UID that
    // is not owned, which does not hinder the other seat.
    ASSERT_EQ(orrin->Level(), 20);
    // A total of 1025 is level 6. It goes to m_byRealLevel, the level the hero falls back to on
    // leaving the room, while Level() goes on answering 20.
    orrin->SetExp(1025);
    EXPECT_EQ(orrin->Level(), 20);
    EXPECT_EQ(orrin->m_byRealLevel, 6);
}

// With a fusion character set, the skill levels in the setup (3, 3, 3, 3) are ignored and those of
// the fusion level are used: 1, 1, 1, 1 at the first and 2, 2, 1, 1 at the third. A setup that
// names no fusion level starts at 1.
TEST_F(CharactersTest, AFusedHeroTakesTheSkillLevelsOfItsFusionLevelAndStartsAtTheFirst) {
    const auto fused = Inventory.CreateCharacter(
        CharacterSetup{.UID = 5, .ID = 2000001, .SkillLevels = {3, 3, 3, 3}, .FusionCharID = 7100011});
    EXPECT_EQ(fused->FusionLevel, 1);
    EXPECT_EQ(fused->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{1, 1, 1, 1}));
    const auto third = Inventory.CreateCharacter(CharacterSetup{
        .UID = 6, .ID = 2000001, .SkillLevels = {3, 3, 3, 3}, .FusionCharID = 7100011, .FusionLevel = 3});
    EXPECT_EQ(third->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{2, 2, 1, 1}));
}

TEST_F(CharactersTest, SetBonusesGoByTheWeakestOfTheBestPiecesAndCopiesStandAlone) {
    // No row exists for group 77 yet, and the lookup then answers with nothing.
    EXPECT_FALSE(GetSetBonusTemplet(77, {5}, 2));
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(
        <Defaults GroupID="77" OptionType_2P="IOT_STAT" StatType_2P="ST_ATK" ApplyingType_2P="OAT_ADD"
                  OptionType_4P="IOT_STAT" StatType_4P="ST_ATK" ApplyingType_4P="OAT_RATE"/>
        <Row ID="1" Level="2" OptionValue_2P="1" OptionValue_4P="100"/>
        <Row ID="2" Level="4" OptionValue_2P="50" OptionValue_4P="900"/>)");
    CStatValue attack(STAT_TYPE::ST_ATK, nullptr);
    attack.SetBaseValue(1000);
    // Four worn pieces of set 77 at levels 5, 3, 4 and 2. The two-piece bonus looks at the best
    // two, 5 and 4, and takes the weaker, so the level 4 row adds 50. The four-piece bonus needs
    // all of them and goes by the 2, so the level 2 row adds 100 per mille: 1000 * 1.1 + 50 =
    // 1150.
    attack.SetSetItemValue({{77, {5, 3, 4, 2}}});
    EXPECT_EQ(attack.GetFinalValue(), 1150);
    EXPECT_EQ(attack.GetEquipIncrementValue(), 150);

    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="91" ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>)");
    const auto wearer = Own(10, OrrinID);
    const auto weapon = MakeShared<CItem>(91, 1);
    wearer->Equip(weapon);
    wearer->SetArchiveStatByID(9310002);
    // The copy must own its equipment. If both heroes shared the item, the enchant level set on
    // the copy below would show up on the original wearer as well.
    const auto dressed = wearer->DeepCopy();
    EXPECT_EQ(dressed->ArchiveStatID, 9310002);
    const auto copied = dressed->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied.Get(), weapon.Get());
    copied->EnchantLevel = 7;
    EXPECT_EQ(wearer->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)->EnchantLevel, 0);

    const auto source = Own(9, OrrinID);
    const auto copy = source->DeepCopy();
    // Ten levels above the first give 90 + 10 * 8 = 170 attack on the copy, while the source stays
    // at 90.
    copy->SetLevel(11);
    // The level is set through the chain passive and read back through the ground backup skill:
    // the two share one level. The source still answers 2, the last of the four levels it was
    // created with.
    copy->SkillManager().UpdateSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE, 5);
    EXPECT_EQ(copy->Atk(), 170);
    EXPECT_EQ(copy->SkillManager().GetSkill(SKILL_TYPE::SKT_BACKUP_GROUND)->Level(), 5);
    EXPECT_EQ(source->Atk(), 90);
    EXPECT_EQ(source->SkillManager().GetSkill(SKILL_TYPE::SKT_BACKUP_GROUND)->Level(), 2);
}

TEST_F(CharactersTest, EquipmentAddsItsOptionsOfTheStatAndOnlyTheExclusiveSlotItsUniqueAndExclusiveOnes) {
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(
        <Defaults OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD"/>
        <Row ID="1" OptionValue="10"/>
        <Row ID="2" ApplyingType="OAT_RATE" OptionValue="100"/>
        <Row ID="3" StatType="ST_DEF" OptionValue="999"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(
        <Defaults GroupID="5" Level="1" OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD"/>
        <Row ID="50" OptionValue="7"/>
        <Row ID="51" OptionType="IOT_BUFF" OptionValue="500"/>)");
    // Builds a fresh item on each call with one option of each kind. Main option 3 raises defence
    // and unique option 51 is a buff, so neither may count towards attack.
    const auto item = [] {
        auto worn = MakeShared<CItem>();
        worn->m_MainOptionList = {MakeShared<CItemMainOption>(1, 0.0f, 0.0f),
                                  MakeShared<CItemMainOption>(3, 0.0f, 0.0f)};
        auto sub = MakeShared<CItemSubOptionData>(2, 0, 0);
        sub->m_OptionValue = 100;
        worn->m_SubOptionList = {sub};
        for (const int id : {50, 51}) {
            auto unique = MakeShared<CItemSpecialOption>();
            unique->SetID(id);
            worn->m_UniqueOptionList.push_back(unique);
        }
        // The exclusive stat points at row 1, whose own value is 10, but carries 20. The total of
        // 1137 below shows that the value held by the item is the one used.
        auto exclusive = MakeShared<CItemSubOptionData>(1, 0, 0);
        exclusive->m_OptionValue = 20;
        worn->m_ExclusiveStatOption = exclusive;
        return worn;
    };

    CStatValue attack(STAT_TYPE::ST_ATK, nullptr);
    attack.SetBaseValue(1000);
    // A weapon gives its main and sub options: (1000) x 1.1 + 10.
    attack.SetItemOptionsValue({{ITEM_SUB_TYPE::ITS_EQUIP_WEAPON, item()}, {ITEM_SUB_TYPE::ITS_EQUIP_ARMOR, nullptr}});
    EXPECT_EQ(attack.GetFinalValue(), 1110);
    // The same worn as the exclusive piece adds its stat unique option and its exclusive stat, but no buff option.
    attack.SetItemOptionsValue({{ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE, item()}});
    // The weapon's 1110 plus 7 from unique option 50 and 20 from the exclusive stat. Option 51
    // with its 500 is left out because it is a buff.
    EXPECT_EQ(attack.GetFinalValue(), 1137);
    EXPECT_EQ(attack.GetEquipIncrementValue(), 137);
    // Each call starts afresh.
    attack.SetItemOptionsValue({});
    EXPECT_EQ(attack.GetFinalValue(), 1000);
}

// The same buff object is handed in twice. It is recognised and counted once, as its stacks times
// its value, so two stacks of 10 give 20 and not 40.
TEST_F(CharactersTest, AStackingStatBuffCountsOnceLeavesWithItsRemovalAndIsClonedWithTheCharacter) {
    const auto hero = Own(9, OrrinID);
    const int attack = hero->Atk();
    CBuffTemplet row;
    row.Type = BUFF_TYPE::BT_STACK_STAT;
    row.StatType = STAT_TYPE::ST_ATK;
    row.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
    row.Value = 10;
    const auto buff = MakeShared<CBuff>();
    // The buff points at the local row instead of holding a copy, so the row has to live as long
    // as the buff is used.
    buff->Templet = &row;
    buff->StackCount = 2;

    hero->AddStatBuff(buff);
    hero->AddStatBuff(buff);
    EXPECT_EQ(hero->Atk(), attack + 20);

    // The copy holds a buff of its own: another stack on the source leaves it as it was.
    const auto copy = hero->DeepCopy();
    buff->StackCount = 3;
    // After a stack is gained, handing the buff in again replaces its share: the total becomes 30,
    // not 20 + 30.
    hero->AddStatBuff(buff);
    EXPECT_EQ(hero->Atk(), attack + 30);
    EXPECT_EQ(copy->Atk(), attack + 20);

    // The second argument is the unit in battle. There is none here, so just the hero's stats
    // change. The copy keeps its 20 because it holds another buff object.
    hero->RemoveStatBuff(buff, nullptr);
    EXPECT_EQ(hero->Atk(), attack);
    EXPECT_EQ(copy->Atk(), attack + 20);
}

TEST_F(CharactersTest, AStatValueFormsItsBaseAndFinalValueFromItsParts) {
    const auto orrin = Own(9, OrrinID);
    // The modifier is read from the owner passed to SetBaseValue, so it affects just the case that
    // passes this hero.
    orrin->LevelUpStatModifierAfter100 = 500;
    CStatValue attack(STAT_TYPE::ST_ATK, nullptr);
    struct Case {
        int level, raise;
        const CCharacterData* owner;
        int base;
    };
    // Past level 100 a hero's line goes on and the modifier's share comes on top; a raise applies to the result.
    for (const Case c : {Case{100, 0, nullptr, 1090},
                         {110, 0, orrin.Get(), 1240},
                         {110, 0, nullptr, 1190},
                         {100, 200, nullptr, 1308},
                         {100, -5, nullptr, 1090}}) {
        // Starts each case from a new value, so that nothing set by the case before can leak into
        // it.
        attack = CStatValue(STAT_TYPE::ST_ATK, nullptr);
        // The first two numbers are the values at level 1 and level 100, so the line climbs (1090
        // - 100) / 99 = 10 a level and reaches 1190 at 110. With an owner whose modifier is 500
        // per mille, those ten levels bring another 50, which makes 1240. A raise of 200 per mille
        // gives 1090 * 1.2 = 1308, and a negative raise is ignored.
        attack.SetBaseValue(100, 1090, c.level, 0, c.raise, c.owner);
        EXPECT_EQ(attack.GetBaseValue(), c.base) << "level " << c.level << ", raise " << c.raise;
    }
    // The last case left a base of 1090, so the sum is far below zero, yet the final value stops
    // at 0.
    attack.SetEvolutionValue({{STAT_TYPE::ST_ATK, -5000}});
    EXPECT_EQ(attack.GetFinalValue(), 0);
    // A fixed value takes the place of the whole sum, even one that would otherwise come out at 0.
    attack.SetTempMaxValue(5000);
    EXPECT_EQ(attack.GetFinalValue(), 5000);
    attack.SetTempMaxValue(-1);
    EXPECT_EQ(attack.GetFinalValue(), 0);

    orrin->SetMaxHP(3000);
    EXPECT_EQ(orrin->GetStatValuePermille(STAT_TYPE::ST_HP, 1500), 4500);
    EXPECT_EQ(orrin->GetStatValuePermille(STAT_TYPE::ST_NONE, 1500), 0);
    // The share would be 4,000,000,000, more than an int can hold, and the result stops at the
    // largest int. The product before the division by 1000 is larger still, so it must not be
    // formed in 32 bits.
    orrin->SetMaxHP(2'000'000'000);
    EXPECT_EQ(orrin->GetStatValuePermille(STAT_TYPE::ST_HP, 2000), std::numeric_limits<int>::max());
}

// The order of the two caps matters when a debuff arrives. The standing 1200 is first cut to 1000,
// then the battle's -300 makes 700. Adding everything first would give 900.
TEST_F(CharactersTest, TheCriticalRateOfStandingBuffsIsCappedBeforeTheBattlesBuffsCount) {
    CBuffTemplet standing;
    standing.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
    standing.StatType = STAT_TYPE::ST_CRITICAL_RATE;
    standing.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
    standing.Value = 1200;
    // Copied from the standing buff, so the two differ just in how they are created and in the
    // value set in the loop.
    CBuffTemplet passing = standing;
    passing.BuffCreateType = BUFF_CREATE_TYPE::ON_TURN;
    // With +100 the sum would be 1100, and the final rate is cut to 1000 again.
    for (const auto [uid, value, rate] : {std::tuple{1, 100, 1000}, {2, -300, 700}}) {
        const auto orrin = Own(uid, OrrinID);
        orrin->AddPreviewStatPremiumBuff(&standing);
        passing.Value = value;
        const auto buff = MakeShared<CBuff>();
        buff->Templet = &passing;
        orrin->AddStatBuff(buff);
        EXPECT_EQ(orrin->CriticalRate(), rate) << value;
    }
}

TEST_F(CharactersTest, AWoundedUnitKeepsItsShareOfHitPointsWhenABuffOnThemEnds) {
    const auto hero = Own(9, OrrinID);
    CBuffTemplet row;
    row.Type = BUFF_TYPE::BT_STAT;
    row.StatType = STAT_TYPE::ST_HP;
    row.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
    row.Value = 400;
    const auto buff = MakeShared<CBuff>();
    buff->Templet = &row;
    hero->AddStatBuff(buff);
    // 600 of his own and 400 from the buff. The unit is set up after this, so it starts from the
    // raised maximum.
    ASSERT_EQ(hero->MaxHP(), 1000);

    const Handle<CCharacterBattle> unit = Node::Create("Unit")->AddComponent<CCharacterBattle>();
    unit->Initialize(hero, TEAM_TYPE::USER);
    unit->AddHP(800);
    // The unit is passed along so that its current hit points can follow the new maximum. It
    // stands at 800 of 1000, and four fifths of the remaining 600 are 480.
    hero->RemoveStatBuff(buff, unit.Get());
    EXPECT_EQ(hero->MaxHP(), 600);
    EXPECT_EQ(unit->HP(), 480);
}

TEST_F(CharactersTest, AShareOfAStatTruncatesAndStopsAtTheLargestNumber) {
    const auto hero = Own(9, OrrinID);
    hero->SetMaxHP(3000);
    EXPECT_EQ(hero->GetStatValuePermille(STAT_TYPE::ST_HP, 1500), 4500);
    // The share is given in thousandths: 3000 * 333 / 1000 = 999.
    EXPECT_EQ(hero->GetStatValuePermille(STAT_TYPE::ST_HP, 333), 999);
    EXPECT_EQ(hero->GetStatValuePermille(STAT_TYPE::ST_NONE, 1500), 0);
    hero->SetMaxHP(2'000'000'000);
    EXPECT_EQ(hero->GetStatValuePermille(STAT_TYPE::ST_HP, 1500), std::numeric_limits<int>::max());
}

TEST_F(CharactersTest, ABossHasTheHitPointsOfItsDamageBand) {
    CCustomBossLevelTemplet level;
    level.MaxDamage = 100000;
    CCustomBossData boss(OrrinID, &level);
    boss.Initialize({.ID = OrrinID});
    EXPECT_EQ(boss.MaxHP(), 100000);
    // SetDamage adds to a running total. Exactly 100000 still lies within the band; the single
    // point that follows makes 100001 and a level change falls due.
    boss.SetDamage(100000);
    EXPECT_FALSE(boss.IsLevelUp());
    boss.SetDamage(1);
    EXPECT_TRUE(boss.IsLevelUp());

    // Both ends of the band belong to it, so 100001 to 250000 holds 150000 hit points. The copy
    // made by DeepCopy must keep the boss's band rather than fall back to the hit points of the
    // character record.
    level.MinDamage = 100001;
    level.MaxDamage = 250000;
    level.BaseLevel = 1;
    // An advantage of 1000 per mille adds the whole value once more: 90 attack at level 1 becomes
    // 180.
    level.SpawnAdvantageRate_Atk = 1000;
    boss.ApplyLevel(level);
    EXPECT_EQ(boss.DeepCopy()->MaxHP(), 150000);
    EXPECT_EQ(boss.Atk(), 180);
}

// The boss's single level is also its last, so there is nothing to move on to: CheckLevelUp
// answers true, clears the due change and leaves the band at 0 to 500.
TEST_F(CharactersTest, ABossAtItsLastLevelOnlyForgetsItsDueChangeAndAPracticeTargetNeverMoves) {
    CCustomBossLevelTemplet last;
    last.MaxDamage = 500;
    CCustomBossData boss(OrrinID, &last);
    boss.Initialize({.ID = OrrinID});
    boss.SetMaxHP(5);  // a boss's hit points are its band, whatever is fixed on top
    EXPECT_EQ(boss.MaxHP(), 500);
    boss.SetDamage(501);
    // The total already stands at 501, so adding the largest int would overflow a plain sum.
    EXPECT_EQ(boss.SetDamage(std::numeric_limits<int>::max()), std::numeric_limits<int>::max())
        << "a long fight's total stops at the largest number instead of turning negative";
    ASSERT_TRUE(boss.IsLastLevel());
    EXPECT_TRUE(boss.CheckLevelUp(nullptr));
    EXPECT_FALSE(boss.IsLevelUp());
    EXPECT_EQ(boss.GetDamageRange(), std::pair(0, 500));

    CSkillDungeonMonsterData target(OrrinID);
    // The practice target's speed stays 0 although the setup gives a high level and a speed
    // advantage; attack is still worked out as usual.
    target.Initialize({.ID = OrrinID, .Level = 99, .SpawnAdvantageRateSpd = 500});
    EXPECT_EQ(target.Speed(), 0);
    EXPECT_GT(target.Atk(), 0);
}

TEST_F(CharactersTest, ASupporterKeepsTheLevelOfItsFirstExpAndKeepsItsHeroWhenTheOwnedOneIsGone) {
    CSupporterData fresh(WSSupporterData{.UserUID = 3, .CharUID = 41, .CharID = OrrinID, .Exp = 1025});
    EXPECT_EQ(fresh.Level(), 6);
    // The first record decides the level: 101 experience is level 2. The later Set brings 1025,
    // which a fresh supporter shows as level 6, but here just Exp is updated.
    CSupporterData lent(WSSupporterData{.UserUID = 3, .CharUID = 40, .CharID = OrrinID, .Exp = 101});
    EXPECT_EQ(lent.Level(), 2);
    EXPECT_EQ(lent.Type, CHARACTER_ELEMENT_TYPE::CET_EARTH);
    lent.Set(WSSupporterData{.UserUID = 3, .CharUID = 41, .CharID = OrrinID, .Exp = 1025});
    EXPECT_EQ(lent.Exp, 1025);
    EXPECT_EQ(lent.Level(), 2) << "a level once worked out is kept";
    EXPECT_EQ(lent.GetModelID(), OrrinID);
    lent.CharID = 404;
    // An id without a record is logged, and GetModelID answers 0 instead of failing.
    ExpectError("invalid CharID :404");
    EXPECT_EQ(lent.GetModelID(), 0);

    const auto hero = Own(9, OrrinID, 20);
    // The player's own supporter record carries just the UID, as text. The character id and battle
    // power are filled in from the owned hero with that UID.
    CSupporterData mine(WSMySupporterData{.CharUID = "9"});
    EXPECT_EQ(mine.CharID, OrrinID);
    EXPECT_EQ(mine.BattlePower, hero->BattlePower());
    // UID 77 is not in the inventory, so there is nothing to look up. The UID changes while the
    // character id keeps its last known value.
    mine.Set(WSMySupporterData{.CharUID = "77"});
    EXPECT_EQ(mine.CharUID, 77);
    EXPECT_EQ(mine.CharID, OrrinID);

    // Saved for bosses: without a unit in battle there is none to aim at.
    CCharacterOption option(9);
    option.m_eUseSkill = AUTO_PLAY_TYPE::BOSS_ONLY;
    option.m_eUseBurstSkill = AUTO_PLAY_TYPE::IMPOSSIBLE;
    // The boss-only setting needs a unit to judge by and answers false without one. Passing true
    // as the second argument turns the answer round even with no unit.
    EXPECT_FALSE(option.IsAutoSkillOn(nullptr));
    EXPECT_TRUE(option.IsAutoSkillOn(nullptr, true));
    EXPECT_FALSE(option.IsAutoBurstSkillOn(nullptr));
}

// Others may hold a pointer to a hero, so a repeated record must change that object and not put a
// new one in its place. The creation time is taken from the first record and is not overwritten by
// later ones.
TEST_F(CharactersTest, AnOwnedRecordUpdatesItsHeroInPlaceAndTheFirstOfAnIdStandsForIt) {
    WSCharacterData record{.CharUID = 9, .CharID = OrrinID, .Exp = 101, .CreateTime = "2026-01-02"};
    record.SetSkillLevel({1, 1, 1, 1});
    ASSERT_EQ(Inventory.CreateCharacters({record}).size(), 1u);
    const auto orrin = Inventory.GetCharacter(9);
    const DateTime created = orrin->CreateTime;
    record.Exp = 1025;
    record.CreateTime = "2026-05-05";
    EXPECT_TRUE(Inventory.CreateCharacters({record}).empty());
    EXPECT_EQ(Inventory.GetCharacter(9), orrin);
    EXPECT_EQ(orrin->Level(), 6);
    EXPECT_EQ(orrin->CreateTime, created);

    // A second of the same record: the id still names the first, and either's leaving drops the id.
    Own(10, OrrinID);
    // Heroes are found by UID and, separately, by id. The id lookup is settled by the first hero
    // added.
    EXPECT_EQ(Inventory.GetCharacterByID(OrrinID), orrin);
    Inventory.RemoveCharacter(10);
    EXPECT_FALSE(Inventory.GetCharacterByID(OrrinID));
    EXPECT_TRUE(Inventory.GetCharacter(9));
    // Removing a UID that is already gone logs an error and otherwise does nothing.
    ExpectError("Character not found!! [10]");
    Inventory.RemoveCharacter(10);
}

TEST_F(CharactersTest, TheFavouritesIdAndTheCurrentTeamsIdsCountAsInUse) {
    Inventory.FavoriteCharacterID = OrrinID;
    EXPECT_TRUE(Inventory.IsReUsedId(OrrinID)) << "the favourite's id counts before its hero is loaded";
    FullTeam();
    // 2000003 stands in the third slot of the current team, while 2000099 is neither the favourite
    // nor a member.
    EXPECT_TRUE(Inventory.IsReUsedId(2000003));
    EXPECT_FALSE(Inventory.IsReUsedId(2000099));
}

// 2000097 and 2000121 are the pair that may not meet. The check looks for both among the team and
// the candidate taken together.
TEST_F(CharactersTest, TwoHeroesThatMayNotMeetAreRefusedOnlyTogether) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000097"/> <Row ID="2000121"/> <Row ID="2000001"/>)");
    const auto first = MakeShared<CCharacterData>(2000097);
    const auto second = MakeShared<CCharacterData>(2000121);
    const auto bystander = MakeShared<CCharacterData>(2000001);
    struct Case {
        CharacterList team;
        Shared<CCharacterData> candidate;
        bool refused;
    };
    // An empty slot in the team is skipped, and a missing candidate means that the team is judged
    // on its own. One of the pair alone passes, and so does the same hero several times over,
    // because the other half never appears.
    for (const auto& [index, c] : std::vector<std::pair<int, Case>>{{0, {{first, nullptr, bystander}, second, true}},
                                                                    {1, {{first, second}, nullptr, true}},
                                                                    {2, {{first, bystander}, nullptr, false}},
                                                                    {3, {{}, second, false}},
                                                                    {4, {{first, first}, first, false}}}) {
        EXPECT_EQ(CCharacterInventory::IsIncompatibleCharacterCombination(c.team, c.candidate), c.refused) << index;
    }
}

TEST_F(CharactersTest, BattlePowerIsReportedOnlyWhenChangedAndAMinuteAfterTheLastReport) {
    const auto orrin = Own(9, OrrinID);
    Own(10, OrrinID);
    EXPECT_EQ(Inventory.GetHighestBattlePointCharacter(), orrin);  // equal powers: the first one added

    const DateTime now = DateTime::Parse("2026-03-01T10:00:00").value();
    CPlayer::SetServerTime(now);
    // Reports a power of 1 at the current server time. The real power differs, so from here on
    // just the elapsed time decides: 59 seconds are too few, 61 are enough.
    Inventory.SetBattlePower(1);
    CPlayer::SetServerTime(now + TimeSpan::FromSeconds(59));
    EXPECT_FALSE(Inventory.IsRefreshData());
    CPlayer::SetServerTime(now + TimeSpan::FromSeconds(61));
    EXPECT_TRUE(Inventory.IsRefreshData());
    // Now the reported power equals the real one, so even five minutes later there is nothing to
    // report.
    Inventory.SetBattlePower(Inventory.GetBattlePowerAllCharacter());
    CPlayer::SetServerTime(now + TimeSpan::FromMinutes(5));
    EXPECT_FALSE(Inventory.IsRefreshData());
    EXPECT_FALSE(Inventory.GetTempCharacters(0));
}

TEST_F(CharactersTest, ANewCostumeShowsForAnOwnedHeroUntilEachOfItsCostumesIsLookedAt) {
    CCharacterCostume& costumes = CPlayer::CharacterCostume();
    // 404 is no known costume and is dropped from the list without an entry.
    costumes.AddCostume(std::vector{7200101, 7200102, 7200103, 404});
    EXPECT_EQ(costumes.HaveCostumeList, (std::vector{7200101, 7200102, 7200103}));
    EXPECT_FALSE(costumes.IsNewAnyCostume());  // the player has none of their heroes yet

    Own(1, 2000001);
    // The first two costumes belong to hero 2000001 and the third to a hero the player lacks. The
    // mark therefore appears as soon as 2000001 is owned and goes out after his two have been
    // looked at, even though 7200103 was never looked at.
    EXPECT_TRUE(costumes.IsNewAnyCostume());
    costumes.RemoveNewCostume(7200101);
    EXPECT_TRUE(costumes.IsNewCostumeByCharacterID(2000001));
    costumes.RemoveNewCostume(7200102);
    EXPECT_FALSE(costumes.IsNewCostumeByCharacterID(2000001));
    EXPECT_FALSE(costumes.IsNewAnyCostume());
    // The hero's entry stays in the dictionary after its costumes have been seen, so finding the
    // key there does not mean that something is new.
    EXPECT_TRUE(costumes.NewCostumeTargetCharacterDic.contains(2000001));

    // Owned already, it is not new again.
    costumes.AddCostume(7200101);
    EXPECT_FALSE(costumes.IsNewCostumeByCostumeID(7200101));
    EXPECT_EQ(costumes.HaveCostumeList.size(), 3u);

    // A costume from a product is kept apart from the owned ones: just the check that looks
    // everywhere finds it.
    costumes.AddCostumeFromProduct(7200104);
    EXPECT_TRUE(costumes.IsHaveCostumeAnywhere(7200104));
    EXPECT_FALSE(costumes.IsHaveCostume(7200104));
    costumes.Release();
}

TEST_F(CharactersTest, AwakeningNodesReachTheirElementUntilTheBoardIsReset) {
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Row ID="1" AwakeningLevelGroupID="1" AwakeningApplyType="AAT_ELEMENTAL" ConnectionNodeIDList="2"/>
        <Row ID="2" AwakeningLevelGroupID="1" AwakeningNodeType="ANT_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(<Row ID="1" AwakeningLevelGroupID="1" AwakeningLevel="1"
        OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="10"/>)");
    const auto earth = Own(9, OrrinID);
    const auto fire = Own(1, 2000001);
    const auto board = CDataManager::AwakeningData();
    // Node 1 names node 2 in its connection list, so node 2 stays locked until node 1 is held.
    EXPECT_TRUE(board->IsNodeLocked(2));

    // The pair is a node id and its level. The heroes already exist at this point and take the
    // bonus at once, without being created again: earth goes from 90 to 100.
    board->SetUserNodeDatas({{1, 1}});
    EXPECT_FALSE(board->IsNodeLocked(2));
    EXPECT_EQ(earth->Atk(), 100);
    EXPECT_EQ(fire->Atk(), 130);

    // A reset must also take the bonus back out of the stats of heroes that already have it.
    board->RestoreNodeDatas();
    EXPECT_EQ(earth->Atk(), 90);
}

// The boss-weakening levels of the adventure board reach only the great foes; every other node reaches only the
// player's heroes, by the apply type's class, sub-class or element; the licence's nodes reach nobody.
TEST_F(CharactersTest, AnAwakeningNodeReachesOnlyTheCharactersItIsFor) {
    const auto hero = Own(1, 2000001);
    // Taken from the hero's own record, so node 4 names his element and node 5 a different one,
    // whatever the sample data says.
    const int element = int(hero->Element());
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, fmt::format(R"(
        <Row ID="1" AwakeningLevelGroupID="1" AwakeningType="PVE"/>
        <Row ID="2" AwakeningLevelGroupID="2" AwakeningType="PVE"/>
        <Row ID="3" AwakeningLevelGroupID="2" AwakeningType="ADVENTURE_LICENSE"/>
        <Row ID="4" AwakeningLevelGroupID="2" AwakeningApplyType="AAT_ELEMENTAL" AwakeningApplyTypeValue="{}"/>
        <Row ID="5" AwakeningLevelGroupID="2" AwakeningApplyType="AAT_ELEMENTAL" AwakeningApplyTypeValue="{}"/>)",
                                                                      element, element + 1));
    // Nodes 1 and 2 differ just in their level group. It is therefore the level record, 198
    // against 7, that makes the first one count for the boss alone and the second for the hero
    // alone.
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Row ID="198" AwakeningLevelGroupID="1" AwakeningLevel="1"/>
        <Row ID="7" AwakeningLevelGroupID="2" AwakeningLevel="1"/>)");
    const CCharacterData foe(3000001), boss(4000001);
    // Confirms that the two ids really are an ordinary monster and a boss; the table of cases
    // below means nothing otherwise.
    ASSERT_EQ(foe.Type(), CHARACTER_TYPE::CT_MONSTER);
    ASSERT_EQ(boss.Type(), CHARACTER_TYPE::CT_BOSS_MONSTER);
    struct Case {
        int node;
        bool hero, foe, boss;
    };
    for (const Case& c : {Case{1, false, false, true}, Case{2, true, false, false}, Case{3, false, false, false},
                          Case{4, true, false, false}, Case{5, false, false, false}}) {
        const CAwakeningNodeData node(WSGiftData{c.node, 1});
        EXPECT_EQ(hero->CheckNodeApply(node), c.hero) << c.node;
        EXPECT_EQ(foe.CheckNodeApply(node), c.foe) << c.node;
        EXPECT_EQ(boss.CheckNodeApply(node), c.boss) << c.node;
    }
}

TEST_F(CharactersTest, AMonadGateNodeLeavesTheStatsItDoesNotNameAsTheyWere) {
    const auto node = [](STAT_TYPE stat) {
        CMonadGateEnchantNodeTemplet row;
        row.OptionType = ITEM_OPTION_TYPE::IOT_STAT;
        row.StatType = stat;
        row.ApplyingType = OPTION_APPLYING_TYPE::OAT_ADD;
        row.OptionValue = 10;
        return row;
    };
    // Named variables, because the hero is given their addresses below. A temporary would be gone
    // before the stats are read.
    const CMonadGateEnchantNodeTemplet onAtk = node(STAT_TYPE::ST_ATK), onDef = node(STAT_TYPE::ST_DEF);
    const auto hero = Own(1, 2000001);
    const int atk = hero->Atk(), def = hero->Def();

    hero->SetMonadGateEnchantNodeNodes({&onAtk});
    const int raised = hero->Atk();
    EXPECT_GT(raised, atk);
    // This call names just the defence node, yet attack stays raised: a later call does not undo
    // an earlier one. ClearMonadEnchant is what takes both back.
    hero->SetMonadGateEnchantNodeNodes({&onDef});
    EXPECT_EQ(hero->Atk(), raised);
    EXPECT_GT(hero->Def(), def);

    hero->ClearMonadEnchant();
    EXPECT_EQ(hero->Atk(), atk);
    EXPECT_EQ(hero->Def(), def);
}

TEST_F(CharactersTest, UtilityNodesOfOneKindAddUpAndTheBoardOpensNodeByNodeUntilItIsReset) {
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Row ID="11" AwakeningType="UTILITY" AwakeningLevelGroupID="1"/>
        <Row ID="12" AwakeningType="UTILITY" AwakeningLevelGroupID="2" ConnectionNodeIDList="13"/>
        <Row ID="13" AwakeningLevelGroupID="3" AwakeningNodeType="ANT_NORMAL"/>
        <Row ID="14" AwakeningLevelGroupID="4"/>)");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Row ID="1" AwakeningLevelGroupID="1" AwakeningLevel="1" BuffType="EBT_GOLD" BuffValue="5"/>
        <Row ID="2" AwakeningLevelGroupID="2" AwakeningLevel="1" BuffType="EBT_GOLD" BuffValue="10"/>
        <Row ID="3" AwakeningLevelGroupID="3" AwakeningLevel="1" RequireGold="100" RequireItemIDList="77"
             RequireItemValueList="0"/>
        <Row ID="4" AwakeningLevelGroupID="4" AwakeningLevel="1"/> <Row ID="5" AwakeningLevelGroupID="4" AwakeningLevel="1"/>)");
    const auto board = CDataManager::AwakeningData();
    // Reads the summed gold buff from the buff manager, and answers 0 when the group is missing or
    // empty, which is the state after a reset.
    const auto gold = [] {
        const auto group = CBuffSystemManager::Instance().GetCustomEventBuffGroup(EVENT_BUFF_TYPE::EBT_GOLD);
        return group && !group->GetBuffs().empty() ? int(group->GetBuffs().front()->m_nBuffValue) : 0;
    };

    // A node without a record is passed over; the others still count.
    ExpectError("not found gift id : 404");
    // Nodes 11 and 12 are worth 5 and 10 of the same buff, and they add up to one buff of 15.
    board->SetUserNodeDatas({{11, 1}, {404, 1}, {12, 1}});
    EXPECT_EQ(board->UserAwakeningNodeDataList().size(), 2u);
    EXPECT_EQ(gold(), 15);
    // Another player's nodes are read the same way, and join no board; an answer without a list changes nothing.
    ExpectError("not found gift id : 405");
    EXPECT_EQ(CAwakeningData::CreateNodeDataList({{13, 1}, {405, 1}}).size(), 1u);
    // No list at all differs from a reset: the held nodes and their buffs stay as they are.
    board->SetUserNodeDatas(std::nullopt);
    EXPECT_EQ(board->UserAwakeningNodeDataList().size(), 2u);
    EXPECT_EQ(gold(), 15);

    // The held node opens the one it leads to; its first level asks for the gold, its top level for nothing more.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 99);
    // Node 12 is held and leads to 13, so 13 is open. With 99 gold it still cannot be raised,
    // being one short of its price of 100.
    EXPECT_FALSE(board->IsNodeLocked(13));
    EXPECT_FALSE(board->CanUpgrade(13));
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100);
    EXPECT_TRUE(board->CanUpgrade(13));
    // Group 2 has a record for level 1 alone, so node 12 is already at its top.
    EXPECT_FALSE(board->CanUpgrade(12));
    // A step with two records of its own has no price to pay.
    EXPECT_FALSE(CAwakeningData::IsEnoughMaterial(14, 0));
    // Only the enhancement check wants some of a material, however few it asks for.
    EXPECT_FALSE(board->IsEnhanceable(3, false));

    const int resets = board->GiftRestoreCount;
    // A reset is counted and takes effect everywhere at once: the list is emptied, the gold buff
    // is gone, and node 13 locks again because 12 is no longer held.
    board->RestoreNodeDatas();
    EXPECT_TRUE(board->UserAwakeningNodeDataList().empty());
    EXPECT_EQ(board->GiftRestoreCount, resets + 1);
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(board->IsNodeLocked(13));
}

TEST_F(CharactersTest, TheSynchroRoomLendsItsLevelsAndGivesTheOwnOnesBack) {
    const auto orrin = Own(9, OrrinID, 5);
    const auto room = CDataManager::SynchroData();
    room->SetSynchroDatas({{2, 9, ""}, {3, 404, ""}}, true);
    EXPECT_EQ(orrin->Level(), 20);
    EXPECT_EQ(orrin->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{1, 1, 1, 1}));
    // The count goes by the heroes' own levels. Orrin shows 20 but is himself level 5, so nobody
    // is counted.
    EXPECT_EQ(Inventory.GetMyCharacterCountWithLevel(20), 0);

    // The slot's guest is released while the list still names him. Emptying the list first would
    // leave no way to tell whom slot 2 had seated.
    room->RemoveSlotSkill(2);
    room->SetSynchroDatas({}, false);
    EXPECT_EQ(orrin->Level(), 5);
    EXPECT_EQ(orrin->EvolutionLevel(), 1);
    EXPECT_EQ(orrin->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{3, 1, 1, 2}));
}

TEST_F(CharactersTest, LeavingASlotGivesBackOnlyItsOwnGuestsLevels) {
    const auto first = Own(9, OrrinID, 5);
    const auto second = Own(10, 2000001, 7);
    const auto room = CDataManager::SynchroData();
    // Slot 1 holds UID 0, which means that nobody is seated there.
    room->SetSynchroDatas({{1, 0, ""}, {2, 9, ""}, {3, 10, ""}}, true);
    ASSERT_EQ(first->Level(), 20);
    ASSERT_EQ(second->Level(), 20);

    // The argument is the slot number, not a UID: slot 2 seats UID 9. The guest in slot 3 keeps
    // the lent level.
    room->RemoveSlotSkill(2);
    EXPECT_EQ(first->Level(), 5);
    EXPECT_EQ(first->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{3, 1, 1, 2}));
    EXPECT_EQ(second->Level(), 20);
}

TEST_F(CharactersTest, ARemoveAnswerGivesTheSlotsGuestItsOwnLevelsBeforeTheListIsReplaced) {
    const auto orrin = Own(9, OrrinID, 5);
    const auto room = CDataManager::SynchroData();
    room->SetSynchroDatas({{2, 9, ""}, {3, 404, ""}}, true);
    ASSERT_EQ(orrin->Level(), 20);

    // Slot 3 holds a hero no longer owned: nothing to give back, the list is still replaced.
    CWebREQ_SynchroRemove unowned;
    unowned.ID = 3;
    CWebRES_SynchroRemove answer;
    answer.SynchroList = {{2, 9, ""}, {3, 0, ""}};
    // The answer is applied together with its request, because the slot that was left is named
    // just in the request while the answer brings the new list.
    answer.OnApply(unowned);
    EXPECT_EQ(room->m_SynchroList.size(), 2u);
    EXPECT_EQ(orrin->Level(), 20);

    CWebREQ_SynchroRemove leave;
    leave.ID = 2;
    answer.SynchroList.clear();
    // The new list no longer names Orrin, so his own levels, 5 and 3, 1, 1, 2, must be given back
    // from the old list before it is replaced.
    answer.OnApply(leave);
    EXPECT_TRUE(room->m_SynchroList.empty());
    EXPECT_EQ(orrin->Level(), 5);
    EXPECT_EQ(orrin->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{3, 1, 1, 2}));
}

TEST_F(CharactersTest, RaisingTheRoomsSkillLevelReachesEverySeatedGuestAtOnce) {
    LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
        <Row ID="760" Category="FCT_SYNCHRO" FacilityEnchantType="FET_SYNCHRO_SKILL_LEVEL" FacilityEnchantValue="1"/>)");
    const auto orrin = Own(9, OrrinID, 5);
    const auto room = CDataManager::SynchroData();
    room->SetSynchroDatas({{1, 0, ""}, {2, 9, ""}}, true);
    ASSERT_EQ(orrin->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{1, 1, 1, 1}));

    // The facility adds 1 to the room's skill level, which goes from 1 to 2. Orrin is seated
    // already, so the call that follows is what carries the new level to him; his lent character
    // level is untouched.
    CFacilityManager::Instance().CreateFacilityData(760);
    room->SetSkillLevelOverrideAll();
    EXPECT_EQ(orrin->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{2, 2, 2, 2}));
    EXPECT_EQ(orrin->Level(), 20);
}

TEST_F(CharactersTest, AFullTeamStoresItsChainOrderUntilItLosesAMember) {
    const auto deck = FullTeam();
    // The list gives a slot for each chain place. Slots 2 and 3 both want place 0 and the
    // stronger, slot 3, gets it. Slots 0 and 1 get the places 1 and 2 they want, and slot 2 is
    // left with place 3.
    EXPECT_EQ(COption::GetChainSequence(0), (std::vector{3, 0, 1, 2}));
    EXPECT_EQ(deck->GetChargeCPValue(), 12);

    // An order is refused as a whole when it has something other than a number, a slot named
    // twice, or a slot beyond 3. The order set before remains.
    for (const char* bad : {"1,2,x,3", "0,0,1,2", "0,1,2,9"}) deck->SetChainSeq(bad);
    EXPECT_EQ(deck->GetChainSeqStr(), "3,0,1,2");
    deck->SetChainSeq("3,2,1,0");
    EXPECT_EQ(COption::GetChainSequence(0), (std::vector{3, 2, 1, 0}));

    // Removing a hero from the inventory also clears his place in the team, here slot 1. A team of
    // three has no full chain, so the order stored for it is erased.
    Inventory.RemoveCharacter(2);
    EXPECT_EQ(deck->GetEmptyCharacterSlot(), 1);
    EXPECT_FALSE(COption::GetChainSequence(0));
}

// Two of one hero both want place 0 at the same strength: the lower slot takes it, the other the first place left.
TEST_F(CharactersTest, AChainPlaceSoughtByEqualStrengthGoesToTheLowerSlot) {
    CCharacterDeck deck;
    // The number under which the order is stored in the options, so that it does not mix with the
    // order of team 0.
    deck.Num = 7;
    for (int i = 0; i < 3; ++i) deck.AddCharactrer(i, Own(i + 1, 2000001 + i)->UID);
    // The same hero as in slot 2 under another UID. Slot 2 takes place 0, slots 0 and 1 take the
    // places 1 and 2 they want, and this one is left with place 3.
    deck.AddCharactrer(3, Own(5, 2000003)->UID);
    EXPECT_EQ(deck.ChainSequenceList, (std::vector{2, 0, 1, 3}));
    EXPECT_EQ(COption::GetChainSequence(7), (std::vector{2, 0, 1, 3}));
}

TEST_F(CharactersTest, ATeamsRecordAndItsBonusesFollowTheBattleBeingPrepared) {
    const auto deck = FullTeam();
    EXPECT_EQ(deck->GetDeckData(true).Num, CCharacterDeck::UnsavedDeckNum);
    // The record depends on the kind of battle chosen. For a side story the saved team sends no
    // members, each shown as "0"; for a dungeon the same team sends its four UIDs.
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::SideStory);
    EXPECT_EQ(deck->GetDeckData().CharList, (std::vector<std::string>{"0", "0", "0", "0"}));
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    EXPECT_EQ(deck->GetDeckData().CharList, (std::vector<std::string>{"1", "2", "3", "4"}));

    const CCharacterDeck empty;
    EXPECT_EQ(empty.GetChargeCPValue(), 0);
    // An empty team is number 0, and its shown name counts from 1.
    EXPECT_EQ(empty.GetShowDeckName(), GetML("SYS_TEAM_NAME", 1));

    // A smaller gold or stat bonus adds the larger one on top; experience keeps the larger.
    LoadRows(TEMPLET_TYPE::SideDungeonIncreaseTemplet,
             R"(<Defaults IncreaseType="IRT_CLASS" IncreaseValue="CCT_PRIEST"/>
        <Row ID="1" GoldRate="10" StatRate="30" ExpRate="20"/> <Row ID="2" GoldRate="30" StatRate="10" ExpRate="50"/>
        <Row ID="3" IncreaseType="IRT_CHARACTER" IncreaseValue="2000009" GoldRate="5"/>)");
    CCharacterDeck team;
    team.AddCharactrer(0, Own(9, OrrinID)->UID);
    // The rates are experience, gold and stat. With rows 1 and 2 in this order, gold goes from 10
    // to 10 + 30 = 40, while stat starts at 30 and the smaller 10 adds nothing. In the reverse
    // order gold stays at 30 and stat becomes 10 + 30 = 40. Experience is 50 both ways.
    EXPECT_EQ(team.GetCharacterIncreaseValue({1, 2}).ValueOr(9), (DeckIncreaseRates{50, 40, 30}));
    EXPECT_EQ(team.GetCharacterIncreaseValue({2, 1}).ValueOr(9), (DeckIncreaseRates{50, 30, 40}));
    EXPECT_EQ(team.GetCharacterIncreaseValue({3}).ValueOr(9), (DeckIncreaseRates{0, 5, 0}));
    // A record id that does not exist yields no bonus at all, rather than one with zero rates.
    EXPECT_TRUE(team.GetCharacterIncreaseValue({404}).empty());
}

TEST_F(CharactersTest, ASupporterIsNeverSavedAndOutlastsARefusedPlacement) {
    const auto deck = FullTeam();
    // A copy, not another pointer to the same team; otherwise the edits below would change the
    // baseline too and no difference would be found.
    const CDeck::Decks baseline = {MakeShared<CCharacterDeck>(deck)};
    Inventory.CreateCharacterSupporter(CharacterSetup{.UID = 50, .ID = OrrinID});
    deck->AddCharactrer(2, 50);
    deck->SupporterCharUID = 50;
    // The supporter has taken the place of a member in slot 2, but this alone does not count as a
    // change worth sending.
    EXPECT_TRUE(CPlayer::Deck().GetModifiedDeckData(baseline).empty());

    ExpectError("Invalid Character UID[404]");
    // A UID that nobody has is refused and logged, and the slot keeps the supporter it had.
    deck->AddCharactrer(2, 404);
    EXPECT_EQ(deck->SupporterCharUID, 50);

    deck->RemoveCharacter(0);
    const auto changed = CPlayer::Deck().GetModifiedDeckData(baseline);
    ASSERT_EQ(changed.size(), 1u);
    // Removing slot 0 makes the team one to send. The supporter's slot is written as "0", and the
    // battle power counts just the two owned members, who are named by id in the check below.
    EXPECT_EQ(changed[0].CharList, (std::vector<std::string>{"0", "2", "0", "4"}));
    EXPECT_EQ(changed[0].BattlePower, Inventory.GetBattlePower({2000002, 2000004}));
}

TEST_F(CharactersTest, SavedTeamsGrowWithTheirSlotsAndOnlyTeamsWithOtherMembersAreSent) {
    CDeck& decks = CPlayer::Deck();
    const auto full = FullTeam();
    ASSERT_EQ(decks.CharacterDeckList.size(), 3u);  // without slot data
    CPlayer::SetSlotData({SLOT_TYPE::ST_DECK, 0});
    CPlayer::GetSlotData(SLOT_TYPE::ST_DECK)->CurrentSlotCount = 5;
    // Called again, it adds the missing teams and leaves the existing ones in place. The pointer
    // compared below is still the same object, so edits to the first team are not lost.
    decks.CreateDeckList();
    ASSERT_EQ(decks.CharacterDeckList.size(), 5u);
    EXPECT_EQ(decks.CharacterDeckList[0], full);
    EXPECT_EQ(decks.CharacterDeckList[4]->Num, 4);

    // A new chain order is kept on the device and sends nothing.
    const CDeck::Decks baseline = {MakeShared<CCharacterDeck>(full)};
    full->SetChainSequenceList({3, 2, 1, 0}, false);
    EXPECT_TRUE(decks.GetModifiedDeckData(baseline).empty());
    EXPECT_EQ(COption::GetChainSequence(0), (std::vector{3, 2, 1, 0}));

    // A team past the end of the baseline is measured against an empty one.
    decks.CharacterDeckList[3]->AddCharactrer(1, 1);
    const auto changed = decks.GetModifiedDeckData(baseline);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Num, 3);

    struct Case {
        int power;
        std::vector<std::string> members;
        bool valid;
    };
    // A team is worth sending with exactly four entries, at least one real member and a battle
    // power above zero. Both "0" and an empty text stand for a free slot.
    for (const Case& c : {Case{5, {"0", "0", "0", "0"}, false}, Case{5, {"0", "", "0", "7"}, true},
                          Case{0, {"0", "", "0", "7"}, false}, Case{5, {"7", "0", "0"}, false}}) {
        EXPECT_EQ(CDeck::IsValidDeck(WSDeckData{.BattlePower = c.power, .CharList = c.members}), c.valid)
            << c.members.size() << " members, power " << c.power;
    }

    // The remains take a copy of the current team once; a reset leaves the monad gate's team.
    decks.SetTeamType(DUNGEON_TEAM_TYPE::Remains);
    // The copy is made when the team is first asked for. Later calls return the same object, so
    // changes made to it are kept apart from the normal team.
    const auto remains = decks.GetDeck();
    EXPECT_NE(remains, full);
    EXPECT_EQ(remains->MemberList, full->MemberList);
    EXPECT_EQ(decks.GetDeck(), remains);
    decks.MakeMonadGateDeck({});
    const auto monad = decks.GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode);
    decks.RemoveAll();
    EXPECT_EQ(decks.GetDeck(DUNGEON_TEAM_TYPE::MonadGateNode), monad);
    EXPECT_TRUE(decks.CharacterDeckList.empty());
}

TEST_F(CharactersTest, AnEditOfTheDefenceTeamCanBeReverted) {
    CDeck& decks = CPlayer::Deck();
    WSPVPDeckData data;
    data.BattlePower = Own(9, OrrinID)->BattlePower();
    data.CharList = {"0", "9", "0", "0"};
    decks.SetPVPDefenceDeckData(false, false, {data});
    // Notes the team as it is now; both the comparison and the revert below go back to this point.
    decks.CheckPointPVPDefenceDeck();
    EXPECT_FALSE(decks.IsChangedPVPDefenceDeck());
    // The first measure only notes the power; a change counts once there was one to compare with.
    EXPECT_FALSE(decks.CheckPvpBattlePower().first);
    EXPECT_EQ(decks.PVPDefenceDeckBattlePower, data.BattlePower);
    EXPECT_FALSE(decks.CheckPvpBattlePower().first);

    // Her slot was the only one filled, so the power falls to 0. The team differs from the noted
    // one, its power has changed, and it is no longer valid to send.
    decks.m_PVPDefenceDeck->RemoveCharacter(1);
    EXPECT_TRUE(decks.IsChangedPVPDefenceDeck());
    EXPECT_TRUE(decks.CheckPvpBattlePower().first);
    EXPECT_EQ(decks.PVPDefenceDeckBattlePower, 0);
    EXPECT_FALSE(CDeck::IsValidDeck(decks.m_PVPDefenceDeck->GetDeckData()));
    decks.RevertPVPDefenceDeck();
    EXPECT_EQ(decks.m_PVPDefenceDeck->GetDeckData().CharList, data.CharList);
}

TEST_F(CharactersTest, TranscendenceWantsTheNextStepsPiecesAndLogsANextStepThatIsMissing) {
    // Read from the table so that the rows below match the hero's basic star whatever the sample
    // data holds.
    const int basic = CharacterTables::Instance().GetCharacterTemplet(OrrinID)->BasicStar;
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet,
             fmt::format(R"(<Defaults BasicStar="{}" CharacterID="{}" UseTransStar="True"/>
        <Row ID="1" TransStar="3" NextStar="4"/> <Row ID="2" TransStar="4" NextStar="0" MaterialCount="20"/>
        <Row ID="3" TransStar="5" NextStar="6"/> <Row ID="4" TransStar="9" NextStar="0"/>)",
                         basic, OrrinID));
    struct Case {
        int star, pieces;
        bool enabled;
        int missingLogged;
    };
    // Only the ninth star ends the road: a step below it without a next one is a missing record.
    for (const Case c : {Case{3, 19, false, 0},
                         {3, 20, true, 0},
                         {4, 99, false, 1},
                         {5, 99, false, 1},
                         {6, 99, false, 0},
                         {9, 99, false, 0}}) {
        // Clears the hero and the pieces of the case before, since UID 1 is used again with
        // another star.
        Inventory.RemoveAll();
        Inventory.CreateCharacterPiece({.CharID = OrrinID, .Quantity = c.pieces});
        const auto orrin = Inventory.CreateCharacter(CharacterSetup{.UID = 1, .ID = OrrinID, .Star = c.star});
        EXPECT_EQ(orrin->IsEnableTrnascendent(), c.enabled) << "star " << c.star << ", pieces " << c.pieces;
        EXPECT_EQ(TakeError("Not found CCharacterTranscendentTemplet. Character ID : " + std::to_string(OrrinID)),
                  c.missingLogged)
            << "star " << c.star;
    }
}

TEST_F(CharactersTest, AnItemsCharacterLimitAdmitsEveryoneAtZeroAndOtherwiseOnlyThatCharacter) {
    const auto orrin = Own(1, OrrinID);
    EXPECT_TRUE(CCharacterData::IsEnableCharacterLimit(orrin, 0));
    EXPECT_TRUE(CCharacterData::IsEnableCharacterLimit(orrin, OrrinID));
    EXPECT_FALSE(CCharacterData::IsEnableCharacterLimit(orrin, OrrinID + 1));
    // Zero means no limit, and this is decided before the character matters: even a missing
    // character passes. With a limit set, a missing one is refused.
    EXPECT_TRUE(CCharacterData::IsEnableCharacterLimit(nullptr, 0));
    EXPECT_FALSE(CCharacterData::IsEnableCharacterLimit(nullptr, OrrinID));

    // Fused, he also wears what his fusion form and the owner of his costume may wear.
    orrin->FusionCharID = 2000010;
    orrin->OriginalCharacterID = 2000011;
    for (const int limit : {OrrinID, 2000010, 2000011})
        EXPECT_TRUE(CCharacterData::IsEnableCharacterLimit(orrin, limit));
    EXPECT_FALSE(CCharacterData::IsEnableCharacterLimit(orrin, 2000012));
    // Without a fusion the original character's id no longer counts, although it is still set.
    orrin->FusionCharID = 0;
    EXPECT_FALSE(CCharacterData::IsEnableCharacterLimit(orrin, 2000011));
}

TEST_F(CharactersTest, AnItemIsWornInItsSlotWithinEveryLimitOfItsRecord) {
    // Orrin is a level 5 priest at the first level of trust.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" ItemSubType="ITS_EQUIP_WEAPON"/>
        <Row ID="91"/> <Row ID="92" CharacterLimit="2000010"/> <Row ID="93" ClassLimit="CCT_PRIEST"/>
        <Row ID="94" ClassLimit="CCT_MAGE"/> <Row ID="95" LevelLimit="5"/> <Row ID="96" LevelLimit="6"/>
        <Row ID="97" TrustLevelLimit="2"/> <Row ID="89" TrustLevelLimit="1"/> <Row ID="98" ItemType="IT_MATERIAL"/>
        <Row ID="99" ItemSubType="ITS_EQUIP_END"/> <Row ID="90" ItemSubType="ITS_EQUIP_OOPARTS"/>)");
    const auto orrin = Own(9, OrrinID, 5);
    struct Case {
        int id;
        bool wearable;
    };
    // The limits are inclusive: level 5 meets a limit of 5 but not 6, and trust 1 meets 1 but not
    // 2. Item 98 is no equipment, and 99 is equipment whose type names no slot.
    for (const Case c : {Case{91, true},
                         {92, false},
                         {93, true},
                         {94, false},
                         {95, true},
                         {96, false},
                         {97, false},
                         {89, true},
                         {98, false},
                         {99, false},
                         {90, true}}) {
        EXPECT_EQ(orrin->IsEnableEquip(MakeShared<CItem>(c.id, 1)), c.wearable) << "item " << c.id;
    }
    EXPECT_FALSE(orrin->IsEnableEquip(nullptr));

    const auto weapon = MakeShared<CItem>(91, 1);
    weapon->UID = 501;
    orrin->Equip(weapon);
    // The list always has one entry for each of the eight slots, with the weapon first and 0 where
    // nothing is worn.
    EXPECT_EQ(orrin->GetEquipUIDs(), (std::vector<int64_t>{501, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(orrin->IsEquiped(weapon));
    // Taking the item off also clears the wearer noted on the item itself, which would otherwise
    // go on pointing at Orrin.
    orrin->UnEquip(weapon);
    EXPECT_FALSE(orrin->IsEquiped(weapon));
    EXPECT_EQ(weapon->CharacterUID, 0);
}

TEST_F(CharactersTest, ASkillRisesOnlyWithItsGoldAndMaterialsBelowTheTopLevelAndOutsideTheSynchroRoom) {
    // Orrin (two stars) holds his first skill at 3 and his second at 1.
    constexpr int Scroll = 77;
    // EnchantLevel is the level to be reached. The first skill, at 3, uses the row for 4 and needs
    // just gold; the second, at 1, uses the row for 2 and needs three scrolls as well.
    LoadRows(TEMPLET_TYPE::CharacterSkillEnchantTemplet, R"(<Defaults BasicStar="2" UpgradePrice="100"/>
        <Row ID="1" EnchantLevel="4"/> <Row ID="2" EnchantLevel="2" ItemID_1="77" ItemCnt_1="3"/>)");
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="77" ItemType="IT_MATERIAL" CanStack="True"/>)");
    const auto orrin = Own(9, OrrinID);
    struct Case {
        int gold, scrolls;
        bool first, second;
    };
    for (const Case c :
         {Case{99, 9, false, false}, {100, 0, true, false}, {100, 2, true, false}, {100, 3, true, true}}) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, c.gold);
        WSItemData scrolls;
        // The same item UID in each round, so the record sets the quantity of one stack. If the
        // quantities were added up, the 9 of the first round would already satisfy the rounds with
        // 0 and 2.
        scrolls.ItemUID = 800;
        scrolls.ItemID = Scroll;
        scrolls.Quantity = c.scrolls;
        CPlayer::ItemInventory().CreateItems({scrolls});
        EXPECT_EQ(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_FIRST), c.first) << c.gold << " gold, " << c.scrolls;
        EXPECT_EQ(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_SECOND), c.second) << c.gold << " gold, " << c.scrolls;
    }
    // The top level, and a level without a record (the chain passive's third), go no further.
    EXPECT_TRUE(orrin->IsEnableAllSkillUp());
    orrin->SkillManager().UpdateSkill(SKILL_TYPE::SKT_FIRST, 5);
    EXPECT_FALSE(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_FIRST));
    EXPECT_FALSE(orrin->IsEnableSkillUpCheckOnlyMax(SKILL_TYPE::SKT_FIRST));
    EXPECT_FALSE(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_CHAIN_PASSIVE));

    // A material must be in the bag even where the step asks for none of it.
    for (const auto& [material, enabled] : {std::pair{78, false}, {Scroll, true}}) {
        LoadRows(TEMPLET_TYPE::CharacterSkillEnchantTemplet,
                 fmt::format(R"(<Row ID="2" BasicStar="2" EnchantLevel="2" ItemID_1="{}" ItemCnt_1="0"/>)", material));
        EXPECT_EQ(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_SECOND), enabled) << "material " << material;
    }

    // The price could be paid a moment ago, so it is the seat in the room alone that blocks the
    // upgrade.
    CDataManager::SynchroData()->SetSynchroDatas({{2, 9, ""}}, true);
    EXPECT_FALSE(orrin->IsEnableSkillUp(SKILL_TYPE::SKT_SECOND));
}

TEST_F(CharactersTest, ALobbyTouchClipIsNamedWithANumberAboveZero) {
    // Case and underscores do not matter, and the misspelt form is accepted as well. Text may come
    // before the name when an underscore separates it, so "Idle_" passes and "Special" does not.
    // The number must follow directly and be above zero, which rules out "00" and "A1".
    for (const auto& [name, touch] : std::vector<std::pair<std::string, bool>>{{"LobbyTouch01", true},
                                                                               {"lobbytocuh2", true},
                                                                               {"Lobby_Touch_01", true},
                                                                               {"Idle_LobbyTouch3_Loop", true},
                                                                               {"SpecialLobbyTouch01", false},
                                                                               {"LobbyTouch", false},
                                                                               {"LobbyTouch00", false},
                                                                               {"LobbyTouchA1", false},
                                                                               {"Idle", false}}) {
        EXPECT_EQ(CCharacterData::IsLobbyTouchClip(name), touch) << name;
    }
}

// Pieces recruit a hero that is not owned, then pay for each star above its own; break pieces pay for the cap steps
// not yet taken. Orrin is a two-star earth hero.
TEST_F(CharactersTest, PieceLimitsCountTheStarsAndCapStepsStillAhead) {
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet, R"(<Defaults BasicStar="2"/>
        <Row ID="1" TransStar="2" MaterialCount="10"/> <Row ID="2" TransStar="3" MaterialCount="20"/>
        <Row ID="3" TransStar="4" MaterialCount="30"/>)");
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet, R"(<Defaults BasicStar="2" Element="CET_EARTH"/>
        <Row ID="1" Step="1" CharBreakPieceQuantity="5"/> <Row ID="2" Step="2" CharBreakPieceQuantity="7"/>
        <Row ID="3" Step="1" Element="CET_FIRE" CharBreakPieceQuantity="100"/>)");
    // Sets the number of pieces held rather than adding to it, so each case below can name its own
    // total.
    const auto pieces = [&](int count) { Inventory.CreateCharacterPiece(WSCharacterPieceData{OrrinID, count}); };
    const auto breakPieces = [&](int count) {
        Inventory.CreateCharacterBreakPiece(WSCharacterPieceData{OrrinID, count});
    };

    pieces(9);
    // Star 2 is his own star and its row asks for 10, so 9 are one short. The limit of 60 is 10 +
    // 20 + 30.
    EXPECT_FALSE(CPlayer::IsCharacterRecruit(OrrinID)) << "the recruit costs the pieces of the hero's own star";
    EXPECT_EQ(CPlayer::GetLimitMaxPieceCount(OrrinID), 60) << "every star counts for a hero not owned";
    pieces(10);
    EXPECT_TRUE(CPlayer::IsCharacterRecruit(OrrinID));
    EXPECT_FALSE(CPlayer::IsMaxCharBreakPiece(OrrinID));
    // For a hero who is not owned there are no cap steps to pay for yet: nothing remains, and
    // still he does not count as full.
    EXPECT_EQ(CPlayer::GetRemainMaxBreakPieceCount(OrrinID), 0);

    const auto orrin = Inventory.CreateCharacter(CharacterSetup{.UID = 9, .ID = OrrinID, .Star = 2});
    EXPECT_FALSE(CPlayer::IsCharacterRecruit(OrrinID)) << "an owned hero is not recruited again";
    struct Case {
        int star, held, added;
        bool max, over;
    };
    // At star 2 the rows for 3 and 4 remain, 20 + 30 = 50. Holding 49, one more just fits and two
    // are over. At star 3 the limit is 30. At star 9 it is 0, so he is full without a single
    // piece.
    for (const Case c : {Case{2, 49, 1, false, false}, Case{2, 49, 2, false, true}, Case{2, 50, 0, true, false},
                         Case{3, 29, 1, false, false}, Case{3, 30, 1, true, true}, Case{9, 0, 0, true, false}}) {
        orrin->SetStar(c.star);
        pieces(c.held);
        EXPECT_EQ(CPlayer::IsMaxPiece(OrrinID), c.max) << c.star << " " << c.held;
        EXPECT_EQ(CPlayer::IsOverPieceAddCount(OrrinID, c.added), c.over) << c.star << " " << c.held;
    }

    EXPECT_EQ(CPlayer::GetLimitMaxBreakPieceCount(OrrinID), 12) << "the fire step is another element's";
    breakPieces(11);
    EXPECT_FALSE(CPlayer::IsMaxCharBreakPiece(OrrinID));
    EXPECT_EQ(CPlayer::GetRemainMaxBreakPieceCount(OrrinID), 1);
    breakPieces(12);
    EXPECT_TRUE(CPlayer::IsMaxCharBreakPiece(OrrinID));
    breakPieces(0);
    // The first step's 5 pieces are paid, so of the 5 + 7 = 12 just the 7 of the second remain.
    orrin->SetLevelMaxStep(1);
    EXPECT_EQ(CPlayer::GetLimitMaxBreakPieceCount(OrrinID), 7);
    EXPECT_FALSE(CPlayer::IsMaxCharBreakPiece(OrrinID));
    orrin->SetLevelMaxStep(2);
    EXPECT_TRUE(CPlayer::IsMaxCharBreakPiece(OrrinID)) << "the last step taken needs no more pieces";
}

// A piece reward is worth offering while one of its heroes can still take pieces and is not left out of the piece
// dungeons by the game constants.
TEST_F(CharactersTest, ARewardGroupIsMaxedOnceEachOfItsHeroesIsLeftOutOrAtItsPieceLimit) {
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet, R"(<Defaults BasicStar="2"/>
        <Row ID="1" TransStar="2" MaterialCount="10"/> <Row ID="2" TransStar="3" MaterialCount="20"/>
        <Row ID="3" TransStar="4" MaterialCount="30"/>)");
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet,
             Format(R"(<Row ID="1" GroupID="60" Type="RIT_PIECE" TypeID="{0}" MinCount="4" MaxCount="4"/>)", OrrinID));
    const auto leaveOut = [](int id) {
        LoadRows(TEMPLET_TYPE::GameConfigTemplet,
                 Format(R"(<Row ID="PIECE_DUNGEON_IGNORE_CHAR_PIECE_ID" ValueString="{0}"/>)", id));
        // The manager keeps its own list of the ids left out, so it is dropped here to have the
        // changed constant take effect.
        CDungeonDataManager::Instance().m_PieceDungeonIgnoreList.reset();
    };

    leaveOut(OrrinID);
    EXPECT_TRUE(CPlayer::IsMaxPieceFromRewardID(60)) << "its only hero is left out";
    EXPECT_TRUE(CPlayer::IsMaxPieceFromRewardID(61)) << "an empty group offers nothing";
    // Leaves out an id that is not in the group, so Orrin counts again and, holding no pieces, can
    // still take some.
    leaveOut(9);
    EXPECT_FALSE(CPlayer::IsMaxPieceFromRewardID(60));
    Inventory.CreateCharacterPiece(WSCharacterPieceData{OrrinID, 60});
    EXPECT_TRUE(CPlayer::IsMaxPieceFromRewardID(60)) << "every star's pieces are held";
}

TEST_F(CharacterNoticeTest, OnlyNewCharactersOfThreeStarsOrMoreAreAnnouncedAndAGrantOfSeveralInOneNotice) {
    // The first frame shows that the connection is up before any hero is created, so a missing
    // notice later cannot be put down to a chat that was not yet connected.
    ASSERT_TRUE(StepUntilReally([&] { return HeardAny(); })) << "the chat logs in first";
    const auto record = [](int64_t uid, int id) {
        WSCharacterData made{.CharUID = uid, .CharID = id};
        made.SetSkillLevel({1, 1, 1, 1});
        return made;
    };
    // Two and three stars, with another three-star one; then the same again, which only updates them.
    const std::vector<WSCharacterData> grant = {record(1, 2000003), record(2, 2000001), record(3, 2000005)};
    ASSERT_EQ(Inventory.CreateCharacters(grant).size(), 3u);
    ASSERT_TRUE(StepUntilReally([&] { return Notices().size() == 1; }));
    // 2000003 has two stars and is left out. The other two share one notice, in the order in which
    // they were granted.
    EXPECT_EQ(Notices().front(), (std::vector{2000001, 2000005}));

    EXPECT_TRUE(Inventory.CreateCharacters(grant).empty());
    EXPECT_TRUE(Inventory.CreateCharacter(record(4, 2000004)));
    EXPECT_EQ(Inventory.CreateCharacters({record(5, 2000002)}, false).size(), 1u) << "a grant told not to announce";
    // One on its own: it is the next notice, so none was sent for what came between.
    EXPECT_TRUE(Inventory.CreateCharacter(record(6, 2000007)));
    // A missing notice cannot be waited for, so the count does the work: one from the grant and
    // one for 2000007. Had any of the three calls above sent its own, the last notice or the total
    // would differ.
    ASSERT_TRUE(StepUntilReally([&] { return Notices().size() == 2; }));
    EXPECT_EQ(Notices().back(), (std::vector{2000007}));
}
