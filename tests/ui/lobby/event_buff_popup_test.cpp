/*
 * Checks which event buffs the popup turns into cards, which dungeon modes a card names, and what
 * the opened window shows. Two tests build buffs by hand and call static functions of the popup
 * and its cells, so no window is needed. The other two go the whole way: they fix the server time,
 * hand buffs to CBuffSystemManager, open the popup and read its entries or its nodes. The time
 * comes first because which buffs are running depends on it.
 */
#include "ui/lobby/event_buff_popup.h"

#include "data/table_test.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "net/wire/notice_records.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using EventBuffPopupTest = LobbyUITest;

// The default empty description matters: within a group, a buff after the first gets a card only
// when it has a description.
Shared<CEventBuffData> Buff(EVENT_BUFF_TYPE type, int16_t value, std::vector<DUNGEON_MODE> modes = {},
                            std::string desc = {}) {
    const auto buff = MakeShared<CEventBuffData>(type, value);
    buff->m_eDungeonModeList = std::move(modes);
    buff->m_EventBuffDesc = std::move(desc);
    buff->m_EventBuffTitle = EnumName(type);
    return buff;
}

// The vector is the function's own copy, so moving its pointers out leaves the caller's pointers
// valid for the identity checks.
Shared<CEventBuffGroupData> Group(std::vector<Shared<CEventBuffData>> buffs) {
    const auto group = MakeShared<CEventBuffGroupData>();
    for (auto& buff : buffs) group->AddBuff(std::move(buff));
    return group;
}

TEST_F(EventBuffPopupTest, EachBuffInItsTimeIsACardAndFurtherStagesWithoutWordsOfTheirOwnAreNot) {
    using enum EVENT_BUFF_TYPE;
    const auto first = Buff(EBT_GOLD, 20, {DUNGEON_MODE::DM_GOLD});
    const auto stage = Buff(EBT_GOLD, 30, {DUNGEON_MODE::DM_GOLD});
    // Third in its group like a further stage, but with a description, so it earns a card.
    const auto described = Buff(EBT_GOLD, 40, {DUNGEON_MODE::DM_GOLD}, "SYS_EVENTBUFF_DESC_0012");
    const auto bought = Buff(EBT_CRAFT_COST_DOWN, 15);
    bought->m_bIsPurchaseBuff = true;
    const auto later = Buff(EBT_DROP, 10, {DUNGEON_MODE::DM_NORMAL});
    // A start in the year 9000 keeps this buff out of its time whatever the clock says.
    later->m_StartTime = DateTime(9000, 1, 1);
    const auto gift = Group({Buff(EBT_USER_EXP, 5)});
    gift->IsGiftBuff = true;

    // Six buffs go in and three come out: the stage of 30 has no description, the drop buff has
    // not started, and the gift group is left out.
    const auto entries =
        CUIEventBuffInfoPopup::BuildEntries({Group({first, stage, described}), Group({bought}), Group({later}), gift});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->CurrentEventBuff(), bought) << "bought buffs come first";
    EXPECT_EQ(entries[1]->CurrentEventBuff(), first);
    EXPECT_EQ(entries[2]->CurrentEventBuff(), described);
    EXPECT_EQ(entries[1]->CurrentEventBuff().Get(), first.Get()) << "the manager's buff itself, not a copy";

    EXPECT_EQ(CUIEventBuffInfoScrollCell::Description(*entries[0], *bought), "Crafting costs -15%");
    // The wording comes from the description key and the 40 from the buff, so a gold buff can read
    // as a crafting one here.
    EXPECT_EQ(CUIEventBuffInfoScrollCell::Description(*entries[2], *described), "Crafting costs -40%")
        << "its own words, with its own value";
}

TEST_F(EventBuffPopupTest, EveryModeGetsALabelButEachFamilyOnlyOne) {
    const auto all = Buff(EVENT_BUFF_TYPE::EBT_GOLD, 10, {DUNGEON_MODE::DM_ALL});
    const std::vector<DUNGEON_MODE> modes = CUIEventBuffInfoScrollCell::LabelledModes(*all);
    // A negated check would also pass for a mode listed twice; the size comparison below covers
    // that.
    const auto has = [&](DUNGEON_MODE mode) { return std::ranges::count(modes, mode) == 1; };
    using enum DUNGEON_MODE;
    EXPECT_TRUE(has(DM_TOWER) && !has(DM_TOWER_HARD) && !has(DM_TOWER_ELEMENT) && !has(DM_TOWER_VERY_HARD));
    EXPECT_TRUE(has(DM_GUILD_RAID_SUB_BOSS) && !has(DM_GUILD_RAID_MAIN_BOSS));
    EXPECT_TRUE(has(DM_EXPLORATION_NORMAL) && !has(DM_EXPLORATION_SPOT_BOSS) && !has(DM_EXPLORATION_MAIN_BOSS));
    EXPECT_TRUE(has(DM_NORMAL) && has(DM_ALL)) << "a buff without a record names every value";
    // The six are the modes refused above: three towers, one raid boss and two exploration bosses.
    EXPECT_EQ(modes.size(), EnumValues<DUNGEON_MODE>().size() - 6);
    EXPECT_TRUE(std::ranges::is_sorted(modes, {}, [](DUNGEON_MODE mode) { return int(mode); }));
}

TEST_F(EventBuffPopupTest, ThePopupOpensOnWhatIsRunningNow) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_ALL"/>
        <Row ID="2" GroupID="2" BuffType="EBT_DROP" DungeonModeList="DM_NORMAL"/>)");
    // At noon, buff 1 has an hour to run and buff 2 ended an hour ago.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    buffs.SetEventBuff({{1, "2030-05-03T13:00:00Z"}, {2, "2030-05-03T11:00:00Z"}});
    const auto popup = Ui().GetUI<CUIEventBuffInfoPopup>();
    popup->Open();
    Play({"wait CUIEventBuffInfoPopup/BuffList"});
    ASSERT_EQ(popup->Entries().size(), 1u) << "the buff that has ended is left out";
    EXPECT_EQ(popup->Entries()[0]->CurrentEventBuff()->m_nBuffType, EVENT_BUFF_TYPE::EBT_GOLD);
    Play({"tap CUIEventBuffInfoPopup/CloseButton", "gone CUIEventBuffInfoPopup"});
}

TEST_F(EventBuffPopupTest, ACardShowsItsTimeAndTheModesItAppliesTo) {
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    using enum EVENT_BUFF_TYPE;
    using enum DUNGEON_MODE;
    // The craft buff names DM_NORMAL so that its missing labels mean something. Its end in year 1
    // lies before the server time, yet a card is expected, so that date does not end the buff.
    WSEventBuffData craft{.EventBuffUID = 1,
                          .DungeonMode = uint8_t(DM_NORMAL),
                          .BuffType = int(EBT_CRAFT_COST_DOWN),
                          .BuffValue = 15,
                          .StartTime = "2030-05-01T00:00:00Z",
                          .EndTime = "0001-01-01T00:00:00Z"};
    WSEventBuffData gold{.EventBuffUID = 2,
                         .DungeonMode = uint8_t(DM_ALL),
                         .BuffType = int(EBT_GOLD),
                         .BuffValue = 20,
                         .StartTime = "2030-05-01T00:00:00Z",
                         .EndTime = "2030-05-03T13:00:00Z"};
    CBuffSystemManager::Instance().UpdateEventBuff({craft, gold});
    const auto popup = Ui().GetUI<CUIEventBuffInfoPopup>();
    popup->Open();
    Play({"wait CUIEventBuffInfoPopup/BuffList", "expect CUIEventBuffInfoPopup/BuffList - left"});

    struct Card {
        std::vector<std::string> labels;
        int rows = 0;
    };
    // Keyed by the description shown, so a card is found by its text and not by its position in
    // the list.
    std::map<std::string, Card> cards;
    for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIEventBuffInfoScrollCell>()) {
        Card card;
        for (const auto& label : cell->GetNode()->GetComponentsInChildren<CUIEventBuffInfoApplyDungeonModeItem>())
            card.labels.push_back(label->GetNode()->GetComponentInChildren<Text>()->GetText());
        for (int row = 1; row <= 3; ++row)
            card.rows += cell->GetNode()->FindByName("Modes" + std::to_string(row))->IsActive() ? 1 : 0;
        cards[cell->GetNode()->FindByName("Desc")->GetComponent<Text>()->GetText()] = card;
    }
    // Stops here if the card is missing, because operator[] below would insert an empty card and
    // the checks for no labels would pass.
    ASSERT_EQ(cards.count("Crafting costs -15%"), 1u);
    EXPECT_TRUE(cards["Crafting costs -15%"].labels.empty()) << "crafting ignores the dungeon modes";
    EXPECT_EQ(cards["Crafting costs -15%"].rows, 0);
    // With the crafting card gone, the one left must be the gold card, and its text need not be
    // known.
    cards.erase("Crafting costs -15%");
    ASSERT_EQ(cards.size(), 1u);
    const Card& all = cards.begin()->second;
    // The expected number comes from LabelledModes, so a new dungeon mode does not break this
    // check.
    EXPECT_EQ(all.labels.size(),
              CUIEventBuffInfoScrollCell::LabelledModes(*popup->Entries()[1]->CurrentEventBuff()).size());
    EXPECT_GT(all.rows, 1) << "labels that pass the row's width move on to the next row";
}

}  // namespace
