/*
 * Drives the game's top bar through scripted play and direct calls: which counters a screen's mask
 * brings up, how numbers, timers, titles and icons are shown, and which popups the bar leads to.
 * The pure text and mapping rules are tested without a screen. TopBar opens a trial home screen
 * over a known wallet, and TopBarOnline signs that screen in to a local server so that purchases
 * run to their end. Player data, tickets, buffs and missions live in shared statics and
 * singletons, so tests set them before asking the bar to refresh, and several put the old value
 * back at the end.
 */
#include "ui/framework/top_menu.h"
#include "base/json.h"
#include "data/archive/archive_tables.h"
#include "data/shop/product_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/render/display.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/project_setting.h"
#include "net/recording_screen.h"
#include "net/wire/collection_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/ticket_manager.h"
#include "server/local_server.h"
#include "support/engine_test.h"
#include "support/network_test.h"
#include "support/paths.h"
#include "ui/dialogs/effection_buy.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/stamina_use_confirm_popup.h"
#include "ui/framework/ticket_multi_buy_popup.h"
#include "ui/lobby/rolling_banner.h"
#include "ui/pvp/pvp_buy_ticket.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/ui_test.h"

#include <map>

/// A full screen that asks for the player, gold, crystals and stamina.
class TrialTopBarHome : public CUIWindow {
public:
    // Help and the arena ticket are not in the set, so tests can expect them to be gone and then
    // add them. It is a public member and not a constant because one test empties it before
    // opening the bar again.
    TopMenuMask Mask{TOPMENU_MASKTYPE::TT_BACK,   TOPMENU_MASKTYPE::TT_TITLE,       TOPMENU_MASKTYPE::TT_PLAYER,
                     TOPMENU_MASKTYPE::TT_BG,     TOPMENU_MASKTYPE::TT_STAMINA,     TOPMENU_MASKTYPE::TT_CREDIT,
                     TOPMENU_MASKTYPE::TT_MAIL,   TOPMENU_MASKTYPE::TT_ALL_CRISTAL, TOPMENU_MASKTYPE::TT_ALL_MENU,
                     TOPMENU_MASKTYPE::TT_HIDEUI, TOPMENU_MASKTYPE::TT_CHAT};

    // The bar's title comes from this text key; the first screen test expects it to read "Top Up".
    TextHash GetWindowNameID() override { return Symbol::GetCustomHashCode("SYS_TICKET_BUY_TITLE"); }
    void MakeTopMenuMask() override { m_maskTopMenuHashSet = Mask; }

    REFLECT(TrialTopBarHome)
};

namespace {

using PPU = CUITopProperty::PLAYER_PROPERTY_UI;

TEST(TopBarCounters, WriteNumbersInFullShortOrCapped) {
    struct Case {
        int64_t value, max;
        bool shortForm;
        const char* shown;
    };
    // A maximum of 0 means no maximum: 30 of 120 reads "30/120", but 1,234 of 0 is just "1,234".
    // The short form cuts digits and does not round, since 123,456 is 123.456K and must read
    // 123.45K, not 123.46K. At 99,999 the short form still writes the number in full. Without it,
    // 150,000,000 stops at the cap with a plus sign.
    for (const Case& c :
         {Case{123'456, 0, true, "123.45K"}, Case{99'999, 0, true, "99,999"},
          Case{150'000'000, 0, false, "99,999,999+"}, Case{30, 120, false, "30/120"}, Case{1'234, 0, false, "1,234"}}) {
        EXPECT_EQ(CUITopProperty::CountText(c.value, c.max, c.shortForm), c.shown) << c.value;
    }
}

TEST(TopBarCounters, KindsMapToTheirMaskAndTimer) {
    EXPECT_EQ(CUITopProperty::MaskOf(PPU::PPU_TICKET_FARMING), TOPMENU_MASKTYPE::TT_TICKET_FRAMING);
    EXPECT_EQ(CUITopProperty::MaskOf(PPU::PPU_RECRUIT_EQUIP), TOPMENU_MASKTYPE::TT_RECRUITE_TICKET);
    // A kind outside the known values must give TT_NONE and not borrow some other counter's mask.
    EXPECT_EQ(CUITopProperty::MaskOf(PPU(50)), TOPMENU_MASKTYPE::TT_NONE);
    EXPECT_EQ(CUITopProperty::TimerTicketOf(PPU::PPU_SPECIAL_TICKET_GUILD_RAID), TICKET_TYPE::TICKET_GUILD_RAID);
    EXPECT_EQ(CUITopProperty::TimerTicketOf(PPU::PPU_TICKET_IRREGULAR_CHASE), TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    // Gold has no refill, so there is no ticket to time and the result is empty, not a default
    // ticket.
    EXPECT_EQ(CUITopProperty::TimerTicketOf(PPU::PPU_CREDIT), std::nullopt);

    // The arguments are the target, the running value and the step. The answer is true while the
    // target still lies ahead in the step's direction: 150 is below 200 going up, and above 100
    // going down. Once the value stands on the target, or when the step is 0, there is nothing
    // left to count and it is false.
    EXPECT_TRUE(CUITopProperty::IsTargetValue(200, 150.0, 100));
    EXPECT_TRUE(CUITopProperty::IsTargetValue(100, 150.0, -100));
    EXPECT_FALSE(CUITopProperty::IsTargetValue(200, 200.0, 100));
    EXPECT_FALSE(CUITopProperty::IsTargetValue(200, 100.0, 0));
}

class MenuGuideQuestBanner : public EngineTest {};

TEST_F(MenuGuideQuestBanner, MakesItsOneDotOnceAndKeepsItHidden) {
    const Handle<CUIMenuGuideQuestBanner> banner = Spawn<CUIMenuGuideQuestBanner>();
    // The prefab hangs under the banner itself and not under Dots, so the child count at the end
    // sees just the copies the banner made.
    banner->m_nSlotPrefab = Node::Create("Dot", banner->GetNode())->AddComponent<CUIRollingPageSlot>();
    banner->m_SlotsTransform = RectTransform::Create("Dots", banner->GetNode());

    // The second update must find the dot of the first one; a banner that made its dots anew each
    // time would end with two in the list and two under Dots.
    banner->UpdateUI();
    banner->UpdateUI();
    ASSERT_EQ(banner->m_nRollingPageSlots.size(), 1u);
    EXPECT_EQ(banner->m_nRollingPageSlots[0]->GetNode()->Parent(), banner->m_SlotsTransform->GetNode());
    EXPECT_FALSE(banner->m_nRollingPageSlots[0]->GetNode()->IsActive());
    EXPECT_EQ(banner->m_SlotsTransform->GetNode()->ChildList().size(), 1u);
}

TEST(TopBarRules, TicketsTurnIntoTheirCounters) {
    EXPECT_EQ(CUITopMenu::ConvertDungeonTicket(TICKET_TYPE::TICKET_FARMING), PPU::PPU_TICKET_FARMING);
    EXPECT_EQ(CUITopMenu::ConvertDungeonTicket(TICKET_TYPE::TICKET_DAYOFWEEK), PPU::PPU_TICKET_WEEK);
    EXPECT_EQ(CUITopMenu::ConvertDungeonTicket(TICKET_TYPE::TICKET_STAMINA), PPU::PPU_STAMINA);
    // An unknown ticket falls back to the stamina counter, unlike MaskOf, which answers an unknown
    // kind with TT_NONE.
    EXPECT_EQ(CUITopMenu::ConvertDungeonTicket(TICKET_TYPE(42)), PPU::PPU_STAMINA);
}

// The arguments are screen width, height, whether help is shown, and the notch. Help takes 70 (the
// long title test has 530 without it and 460 with it), so 250 here is 320 less 70. The notch is
// taken off in full: 530 - 40 = 490. A squarer screen such as 1280x1024 keeps 320 and does not
// shrink further.
TEST(TopBarRules, TheTitleGrowsWithTheScreenAndGivesWayToHelpAndTheNotch) {
    EXPECT_FLOAT_EQ(CUITopMenu::TitleWidthLimit(1280, 720, true, 0), 250);
    EXPECT_FLOAT_EQ(CUITopMenu::TitleWidthLimit(2340, 1080, false, 0), 530);
    EXPECT_FLOAT_EQ(CUITopMenu::TitleWidthLimit(2340, 1080, false, 40), 490);
    EXPECT_FLOAT_EQ(CUITopMenu::TitleWidthLimit(1280, 1024, false, 0), 320);
}

// Opens the trial screen with 5,000 gold and 100 crystals. Tests rely on exactly these amounts, so
// changing them here breaks expected texts and prices further down.
class TopBar : public UITest {
protected:
    TopBar() {
        // The wallet is filled before the screen opens, so the counters have these numbers from
        // the start. Free crystals are set to 0 so that they cannot add to the 100 expected. The
        // steps at the end let the opened screen settle before a test looks at it.
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 5'000);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 100);
        CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
        m_Home = Ui().GetUI<TrialTopBarHome>();
        m_Home->OpenUI();
        Step(30);
    }

    Handle<CUITopMenu> Bar() { return Ui().m_UITopMenu; }
    // Finds a counter by its node's name among those the bar itself holds, and gives null for an
    // unknown name. Counters that a test builds from its own template are looked up through their
    // parent node instead.
    Handle<CUITopProperty> Counter(std::string_view name) {
        for (const auto& counter : Bar()->m_TopPropertys) {
            if (counter->GetNode()->Name() == name) return counter;
        }
        return nullptr;
    }
    // The name must belong to one of the bar's counters, because the result of the search is used
    // without a check.
    std::string Shown(std::string_view name) { return Counter(name)->m_CountText->GetText(); }

    Handle<TrialTopBarHome> m_Home;
};

TEST_F(TopBar, ShowsWhatTheScreenAsksForAndFollowsTheAssets) {
    ASSERT_TRUE(Bar());
    Play({"wait CUITopMenu/Gold", "expect CUITopMenu/Gold 5,000", "expect CUITopMenu/Crystals 100",
          "gone CUITopMenu/TicketArena", "gone CUITopMenu/Help"});
    EXPECT_EQ(Bar()->m_TitleNameText->GetText(), "Top Up");

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 123'456);
    // The wallet is changed first and the bar is then told to read it. The new number is counted
    // up to over several frames: after three steps it must not have arrived yet, and after a
    // second it must stand at the final text.
    Ui().UpdateTopMenuProperty();
    Step(3);
    EXPECT_NE(Shown("Gold"), "123.45K") << "a change counts up while it is shown";
    Play({"seconds 1", "expect CUITopMenu/Gold 123.45K"});
}

// The refill timer shows the hours of the day, and its row goes while the ticket is full.
TEST_F(TopBar, TheRefillTimerShowsTheHoursOfItsDayAndItsRowGoesWhileTheTicketIsFull) {
    const Handle<CUITopProperty> stamina = Counter("Stamina");
    ASSERT_TRUE(stamina && stamina->m_NextTimeText);
    // The player's ticket is set before the manager is started afresh, and the check below makes
    // sure the manager then knows it. The maximum and the refill time are set on the manager's own
    // ticket.
    CPlayer::SetTicket({.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 30, .ResetTime = "2030-01-01"});
    CTicketManager::Instance()->Release();
    CTicketManager::Instance()->Initialize();
    const auto ticket = CTicketManager::Instance()->GetTicket(TICKET_TYPE::TICKET_STAMINA);
    ASSERT_TRUE(ticket);
    // The row around the time text is what gets hidden, so the test watches the parent and not the
    // text itself.
    const Handle<Node> row = stamina->m_NextTimeText->GetNode()->Parent();
    const auto setStamina = [&](int quantity) {
        CPlayer::SetTicket(
            {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = quantity, .ResetTime = "2030-01-01"});
        ticket->MaxQuantity = 120;
        // 25 hours are one day and one hour, and the day is dropped: 25:03:04.5 reads "01:03:04".
        // The extra half second leaves room for the clock to move on a little between setting the
        // time and reading the text without the seconds changing.
        ticket->NextTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromHours(25) + TimeSpan::FromMinutes(3) +
                           TimeSpan::FromSeconds(4.5);
        // Shown again, the counter asks the tickets once at once.
        stamina->GetNode()->SetActive(false);
        stamina->GetNode()->SetActive(true);
    };

    setStamina(30);
    EXPECT_TRUE(row->IsActive());
    EXPECT_EQ(stamina->m_NextTimeText->GetText(), "01:03:04");
    // At 120 of 120 the row goes; 119, one below the maximum, is enough to bring it back.
    setStamina(120);
    EXPECT_FALSE(row->IsActive()) << "a full ticket has no refill to wait for";
    setStamina(119);
    EXPECT_TRUE(row->IsActive());
    stamina->GetNode()->SetActive(false);
    CTicketManager::Instance()->Release();
}

// A hidden counter is off the ticket manager's list: its timer row stands as it was until it is shown again.
TEST_F(TopBar, AHiddenTimedCounterHearsNoMoreOfItsTicket) {
    // One counter for each of three timed kinds, built apart from the bar's own so that all three
    // are on show whatever the home screen's mask says.
    const Template row("TimedCounters.xml", R"(<Row>
        <CUITopProperty name="TimedStamina" kind="PPU_STAMINA" icon="icon_stamina"/>
        <CUITopProperty name="TimedChase" kind="PPU_TICKET_IRREGULAR_CHASE" icon="icon_ticket"/>
        <CUITopProperty name="TimedRaidTurn" kind="PPU_SPECIAL_TICKET_GUILD_RAID" icon="icon_ticket"/>
      </Row>)");
    using enum TICKET_TYPE;
    const std::pair<const char*, TICKET_TYPE> cases[] = {
        {"TimedStamina", TICKET_STAMINA}, {"TimedChase", TICKET_IRREGULAR_CHASE}, {"TimedRaidTurn", TICKET_GUILD_RAID}};
    for (const auto& [name, type] : cases)
        CPlayer::SetTicket({.TicketType = int(type), .Quantity = 1, .ResetTime = "2030-01-01"});
    CTicketManager::Instance()->Release();
    CTicketManager::Instance()->Initialize();
    // The quantity stays at 1 throughout, so the maximum alone decides: 1 of 1 is full and hides
    // the row, 1 of 10 still refills and shows it. The half second keeps the shown seconds from
    // slipping to the next lower one while the test runs.
    const auto setTicket = [](TICKET_TYPE type, int max, int minutes) {
        const auto ticket = CTicketManager::Instance()->GetTicket(type);
        ticket->MaxQuantity = max;
        ticket->NextTime = CPlayer::ServerTime_RealTime() + TimeSpan::FromMinutes(minutes) + TimeSpan::FromSeconds(0.5);
    };
    for (const auto& [name, type] : cases) {
        ASSERT_TRUE(CTicketManager::Instance()->GetTicket(type)) << name;
        setTicket(type, 10, 5);
    }
    const Handle<Node> counters = row.Instantiate(Bar()->GetNode());
    Step(2);
    for (const auto& [name, type] : cases) {
        const Handle<CUITopProperty> counter = counters->FindByName(name)->GetComponent<CUITopProperty>();
        const Handle<Node> timerRow = counter->m_NextTimeText->GetNode()->Parent();
        EXPECT_EQ(counter->m_NextTimeText->GetText(), "00:05:00") << name;
        // Shown again, the counter asks its ticket at once.
        setTicket(type, 1, 5);
        counter->GetNode()->SetActive(false);
        counter->GetNode()->SetActive(true);
        EXPECT_FALSE(timerRow->IsActive()) << name << ": a full ticket has no refill to wait for";

        counter->GetNode()->SetActive(false);
        // The ticket stops being full while the counter is hidden. A counter still listening would
        // bring its row back within these steps; it must wait until it is shown again, and then
        // read 7 minutes and not the old 5.
        setTicket(type, 10, 7);
        Step(3);
        EXPECT_FALSE(timerRow->IsActive()) << name << ": hidden, it is told nothing";
        counter->GetNode()->SetActive(true);
        Step(2);
        EXPECT_TRUE(timerRow->IsActive()) << name;
        EXPECT_EQ(counter->m_NextTimeText->GetText(), "00:07:00") << name;
    }
    // The counters are destroyed while the ticket manager they follow still stands, and the
    // manager is released after them so that the altered tickets do not reach the next test.
    counters->Destroy();
    CTicketManager::Instance()->Release();
}

// The count from 100 to 200 is still running when the value drops to 150. If the older count were
// left alive, it would go on writing and end at 200. The sixty further steps are there to catch an
// old count that writes its last number after the new one has finished.
TEST_F(TopBar, ANewerNumberIsNotOverwrittenByAnOlderCount) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 200);
    Ui().UpdateTopMenuProperty();
    Step(5);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 150);
    Ui().UpdateTopMenuProperty();
    Play({"seconds 1", "expect CUITopMenu/Crystals 150"});
    Step(60);
    EXPECT_EQ(Shown("Crystals"), "150");
}

// Held, the gold tells what it is for and how much is held, without opening the shop; the back key or a tap on the
// card puts it away.
TEST_F(TopBar, HoldingTheGoldShowsItsCardUntilTheBackKeyOrATap) {
    // The expected card is the description of gold, a line break, and the reserves text with the
    // held amount filled in, written as the counter writes it.
    const std::string card = Format("{0}\n{1}", GetML("SYS_DISC_ASSET_GOLD"), GetML("SYS_MY_RESERVES", "5,000"));
    Play({"press CUITopMenu/Gold 1", "wait CUITopMenu/GoldTooltip"});
    EXPECT_EQ(Counter("Gold")->m_TooltipText->GetText(), card);
    // The bar remembers which card is open. That is what lets one back key close it, and the field
    // must be empty again once the card is gone, as the last check of this test asks.
    EXPECT_EQ(Bar()->m_PropertyTooltipObject, Counter("Gold")->m_TooltipObject);
    // Half a second is given for a shop to open, so the check that none did is not made too early.
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIGeneralShop")) << "a hold is not a tap";
    Play({"back", "gone CUITopMenu/GoldTooltip"});
    EXPECT_TRUE(m_Home->IsOpen) << "the back key only put the card away";

    Play({"press CUITopMenu/Gold 1", "wait CUITopMenu/GoldTooltip", "tap CUITopMenu/GoldTooltipCard",
          "gone CUITopMenu/GoldTooltip"});
    EXPECT_FALSE(Bar()->m_PropertyTooltipObject);
}

TEST_F(TopBar, AddedHelpChangesTheBarsCopyOfTheMask) {
    // SetHelp switches help on in the mask the bar holds. The screen's own set must stay as it
    // was, or the button would come back whenever that screen is opened again.
    Bar()->SetHelp(7);
    Play({"wait CUITopMenu/Help"});
    EXPECT_FALSE(m_Home->m_maskTopMenuHashSet.contains(TOPMENU_MASKTYPE::TT_HELP));
    EXPECT_EQ(Bar()->m_GuideID, 7);

    // Taking gold away must keep the help added before it: both edits work on the same copy, and
    // the counters not named are left alone.
    Bar()->RemoveMaskTopMenu(TOPMENU_MASKTYPE::TT_CREDIT);
    Play({"gone CUITopMenu/Gold", "wait CUITopMenu/Help", "expect CUITopMenu/Crystals 100"});
}

TEST_F(TopBar, TheShopPopupsAndTheFestivalEachSetTheirOwnBar) {
    using enum TOPMENU_MASKTYPE;
    // Gathers the flags in the order the enum lists them and not in the order they were set, so
    // the expected lists below must follow the enum too.
    const auto flags = [this] {
        std::vector<TOPMENU_MASKTYPE> set;
        for (const TOPMENU_MASKTYPE type : EnumValues<TOPMENU_MASKTYPE>())
            if (Bar()->IsEnableFlag(type)) set.push_back(type);
        return set;
    };

    CUtils::ShopPopupBasicUpdateTop();
    EXPECT_EQ(flags(), (std::vector{TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_BG}));
    Play({"wait CUITopMenu/Gold", "wait CUITopMenu/Crystals"});

    // The festival's bar replaces the shop's and is not added to it: crystals and stamina go, and
    // help comes.
    CUtils::SetAnniversaryFestivalBasicTop();
    EXPECT_EQ(flags(), (std::vector{TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_BG, TT_HELP}));
    Play({"wait CUITopMenu/Gold", "gone CUITopMenu/Crystals"});
}

// On a wide screen the bar's row would give a long title all its words: it stops at its limit, which the help button
// narrows, and a title that fits keeps the width of its words.
TEST_F(TopBar, ALongTitleStopsAtItsLimitOnAWideScreen) {
    // The screen size is shared by everything drawn, so it is kept here and put back at the end of
    // the test.
    const glm::ivec2 screen = Display::Size();
    Display::Resize({2340, 1080});
    using enum TOPMENU_MASKTYPE;
    // With the counters and the player's panel out of the row there is space to spare, so the
    // limit is the one thing that can stop the long title.
    for (const auto type : {TT_STAMINA, TT_CREDIT, TT_ALL_CRISTAL, TT_PLAYER}) Bar()->RemoveMaskTopMenu(type, false);
    const Handle<Text> title = Bar()->m_TitleNameText;
    const std::string tooLong = "The gathering of every expedition that ever set out from the old harbour";
    // Help is added and not taken away again, so the case without it has to run first. The title
    // is set again after the button appears, and its limit goes from 530 to 460.
    for (const auto [help, limit] : {std::pair(false, 530.0f), {true, 460.0f}}) {
        if (help) Bar()->SetHelp(7);
        Bar()->SetTitle(TOP_COLOR_TYPE::DARKNESS, tooLong);
        Step(2);
        EXPECT_FLOAT_EQ(title->GetRect()->Width(), limit) << (help ? "with help" : "without help");
    }
    Play({"seconds 0.3", "shot top-bar-long-title.png"});
    Bar()->SetTitle(TOP_COLOR_TYPE::DARKNESS, "Top Up");
    Step(2);
    // The short title is under the limit even with help still on, so its box must shrink back to
    // the words and not stay 460 wide.
    EXPECT_FLOAT_EQ(title->GetRect()->Width(), title->PreferredWidth());
    Display::Resize(screen);
}

// The player's picture is the favourite hero; without one a hero of the company becomes the favourite, and without
// any hero the favourite is none.
TEST_F(TopBar, ThePlayersPictureIsTheFavouriteOrAHeroWhoBecomesIt) {
    CCharacterInventory& heroes = CPlayer::CharacterInventory();
    heroes.RemoveAll();
    // A favourite that points to no hero in the empty inventory. Refreshing the player's panel
    // must clear it to 0 and not leave the dead ID.
    heroes.FavoriteCharacterID = 7;
    Bar()->UpdateTopPlayer();
    EXPECT_EQ(heroes.FavoriteCharacterID, 0);

    heroes.CreateCharacter({.UID = 41, .ID = 2000001});
    Bar()->UpdateTopPlayer();
    // The panel writes to the inventory and does not merely draw: the favourite takes the hero's
    // ID, 2000001, not the UID 41 that names this one copy.
    EXPECT_EQ(heroes.FavoriteCharacterID, 2000001);
    Play({"wait CUITopMenu/Player/Picture", "seconds 0.3", "shot top_bar_player.png"});
}

TEST_F(TopBar, AScreenWithoutAMaskLeavesTheBarAsItIs) {
    // An empty mask means that the screen has no wish about the bar. It must not be read as a wish
    // for an empty bar, so gold stays on show.
    m_Home->Mask.clear();
    Ui().OpenTopMenu(m_Home.As<CUIWindow>());
    Play({"expect CUITopMenu/Gold 5,000"});
}

TEST_F(TopBar, ASliderWithoutAMaximumStaysEmpty) {
    const Handle<CUITopProperty> stamina = Counter("Stamina");
    ASSERT_TRUE(stamina->m_SliderBar);
    // 30 of 120 fills a quarter. This comes first so that the bar is not already at 0 when the
    // next call has to empty it.
    stamina->SetCountSlider(30, 120);
    EXPECT_FLOAT_EQ(stamina->m_SliderBar->Value(), 0.25f);
    // Dividing by a maximum of 0 would give no number for 0 of 0 and infinity for 5 of 0; both
    // must leave the slider at 0.
    stamina->SetCountSlider(0, 0);
    EXPECT_EQ(stamina->m_SliderBar->Value(), 0);
    stamina->SetCountSlider(5, 0);
    EXPECT_EQ(stamina->m_SliderBar->Value(), 0);
}

// Both counters are given the same plain icon in the template, so a raid icon after SetData can
// only have been put there for the counter's kind.
TEST_F(TopBar, RaidCountersShowTheirOwnIcons) {
    const Template row("RaidCounters.xml", R"(<Row>
        <CUITopProperty name="Raid" kind="PPU_TICKET_GUILD_RAID" icon="icon_ticket"/>
        <CUITopProperty name="Turn" kind="PPU_SPECIAL_TICKET_GUILD_RAID" icon="icon_ticket"/>
      </Row>)");
    const Handle<Node> counters = row.Instantiate(Bar()->GetNode());
    const auto icon = [&](std::string_view name) {
        const Handle<CUITopProperty> counter = counters->FindByName(name)->GetComponent<CUITopProperty>();
        counter->SetData();
        return counter->m_IconImg->GetSprite()->Name();
    };
    EXPECT_EQ(icon("Raid"), "TI_Item_Ticket_Guild_Raid");
    EXPECT_EQ(icon("Turn"), "CM_TopMenu_Ticket_Raid_Turn");
}

// All four recruit tickets answer to one mask value; the banner's kind then keeps its own and hides the rest.
TEST_F(TopBar, RecruitTicketsAreNarrowedToTheScreensKind) {
    // The names are joined in this order, so the text for all four in the cases below has to list
    // them the same way.
    const std::vector<std::string> tickets{"TicketRecruit", "TicketRecruitPickup", "TicketRecruitSeasonal",
                                           "TicketRecruitEquip"};
    const auto shown = [&] {
        std::string names;
        for (const std::string& name : tickets)
            if (Counter(name)->GetNode()->IsActive()) names += (names.empty() ? "" : ",") + name;
        return names;
    };
    // SELECTION belongs to no single ticket, so it hides none. Its text is therefore also what the
    // mask alone should show.
    const std::pair<RECRUIT_TYPE, std::string> cases[] = {
        {RECRUIT_TYPE::NORMAL, "TicketRecruit"},
        {RECRUIT_TYPE::CUSTOM, "TicketRecruitPickup"},
        {RECRUIT_TYPE::TELVA_FES_SELECTION, "TicketRecruitSeasonal"},
        {RECRUIT_TYPE::EQUIPMENT_SELECTION, "TicketRecruitEquip"},
        {RECRUIT_TYPE::SELECTION, "TicketRecruit,TicketRecruitPickup,TicketRecruitSeasonal,TicketRecruitEquip"},
    };
    for (const auto& [type, left] : cases) {
        // The round before has hidden three of the counters. Adding the mask value again must
        // bring all four back, or the next kind would start from what the last one left.
        Bar()->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_RECRUITE_TICKET);
        ASSERT_EQ(shown(), cases[4].second) << "the mask alone shows every recruit ticket";
        Bar()->ShowRecruiteType(type);
        EXPECT_EQ(shown(), left) << EnumName(type);
        // Narrowing may touch the recruit tickets only; other counters of the bar stay.
        EXPECT_TRUE(Counter("Gold")->GetNode()->IsActive()) << EnumName(type);
    }
}

// The title under the player's name is the chosen title's text, or "no title" when there is none or it has no text.
TEST_F(TopBar, ThePlayersTitleFallsBackToNoneWithoutAText) {
    // The second row names a text that does not exist, which has to end in the same words as
    // having no title at all.
    LoadRows(TEMPLET_TYPE::UserNickNameTemplet, R"(
        <Row ID="1" TextID="SYS_OK"/>
        <Row ID="2" TextID="SYS_NO_SUCH_TITLE_TEXT"/>)");
    // The chosen title is a static of the player, so it is kept and put back after the test.
    const Row<CUserNickNameTemplet> before = CPlayer::SelectTitleTemplet;
    // An ID of 0 stands for no chosen title and sets the row to null; the panel is then refreshed
    // and its text read.
    const auto licence = [&](int id) {
        CPlayer::SelectTitleTemplet = id ? ArchiveTables::Instance().GetUserNickNameTemplet(id) : nullptr;
        Bar()->UpdateTopPlayer();
        return Bar()->m_TopPlayer->m_LicenceNameText->GetText();
    };
    EXPECT_EQ(licence(1), GetML("SYS_OK"));
    EXPECT_EQ(licence(2), GetML("SYS_NONE_TITLE"));
    EXPECT_EQ(licence(0), GetML("SYS_NONE_TITLE"));
    CPlayer::SelectTitleTemplet = before;
}

TEST_F(TopBar, TheMultiplePurchaseWeighsACrystalPriceAgainstCrystals) {
    // With no gold and 100 crystals, the popup's colour shows which of the two it weighs the price
    // against.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    const auto popup = Ui().GetUI<CUITicketMultiBuyPopUp>();
    const auto flask = MakeShared<CShopProductData>();
    flask->ProductID = 81001;
    flask->Templet = ProductTables::Instance().GetProductTemplet(81001);
    ASSERT_TRUE(flask->Templet);
    // The same product four times stands for up to four purchases. The list, the lowest count and
    // the slider's range are all filled in by hand here and have to agree: 1 to 4.
    popup->m_CurrentProductList = {flask, flask, flask, flask};
    popup->m_nMinCount = 1;
    popup->m_CountSlider->SetMinValue(1);
    popup->m_CountSlider->SetMaxValue(4);

    popup->OnSliderChangeValue(2.5f);  // Halves go to the even count.
    EXPECT_EQ(popup->Count(), 2);
    popup->OnClickPlus();
    EXPECT_EQ(popup->Count(), 3);
    // Three at 30 crystals make 90, which 100 can pay. Four make 120, so the highest count turns
    // the price red.
    EXPECT_EQ(popup->PriceOf(popup->Count()), 90);
    EXPECT_EQ(popup->Owned(), 100);
    EXPECT_EQ(popup->m_PriceText->GetColor(), (Color{1, 1, 1, 1})) << "100 crystals pay for 90, whatever the gold";
    popup->OnClickMax();
    EXPECT_EQ(popup->m_PriceText->GetColor(), (Color{1, 0, 0, 1}));
    // Minus at the lowest count has no effect; the count must not fall to 0.
    popup->OnClickMin();
    popup->OnClickMinus();
    EXPECT_EQ(popup->Count(), 1);
}

// The ticket panel keeps its choice when an offer is missing, so confirming then does nothing; an offer bought out
// says so without asking the server.
TEST_F(TopBar, TheTicketPanelBuysOnlyTheChosenOfferAndRefusesOneBoughtOut) {
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    const auto flask = MakeShared<CShopProductData>();
    flask->ProductID = 81001;
    flask->Templet = ProductTables::Instance().GetProductTemplet(81001);
    ASSERT_TRUE(flask->Templet);
    const auto popup = Ui().GetUI<CUIPvpBuyTicketPopup>();
    // The first offer is missing and the second is the flask. The choice starts at the first,
    // index 0, so confirming has nothing to buy and must not raise a message either.
    popup->Open(nullptr, flask, {});
    Play({"gone CUIPvpBuyTicketPopup/Offer1", "wait CUIPvpBuyTicketPopup/Offer2"});
    EXPECT_EQ(popup->m_nSelectIndex, 0);
    popup->OnClickConfirm();
    Play({"seconds 0.2"});
    EXPECT_FALSE(CanReach("CUIMessageBox/Toast"));

    // A tap on an offer's goods or price picks the offer, as a tap beside them does.
    Play({"tap CUIPvpBuyTicketPopup/Goods2"});
    EXPECT_EQ(popup->m_nSelectIndex, 1);
    popup->OnClickProduct(0);
    Play({"tap CUIPvpBuyTicketPopup/Price2"});
    EXPECT_EQ(popup->m_nSelectIndex, 1);
    // The flask is now bought out and the wallet has no crystals either, yet the message has to
    // name the purchase limit.
    flask->BuyCount = flask->Templet->MaxBuyCount;
    popup->OnClickConfirm();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_PRODUCT_LIMITCOUNT") + "\""});
    popup->OnClickClose();
}

// Of a product group only its first product that can still be bought is offered, and the offers stand in the order
// of their place in the popup, whatever their ids.
TEST_F(TopBar, TheTicketPopupOffersEachGroupsFirstBuyableProductInItsOrder) {
    // 90001 and 90002 share a group, at places 2 and 3. 90003 has no group and place 1. 90004 has
    // place 0 and is not offered, and 90005 is left out because its goods are another ticket.
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductGoodsType="PGT_TICKET" ProductGoodsID="1" ProductBuyType="PBT_GOLD" PriceValue="100"
                  MaxBuyCount="1" ProductGoodsValue="5"/>
        <Row ID="90001" ProductGroupID="7" ChargePopupShop="2"/>
        <Row ID="90002" ProductGroupID="7" ChargePopupShop="3"/>
        <Row ID="90003" ChargePopupShop="1"/>
        <Row ID="90004" ChargePopupShop="0"/>
        <Row ID="90005" ChargePopupShop="1" ProductGoodsID="2"/>)");
    std::vector<Shared<CShopProductData>> shop;
    // Handed over from the highest ID to the lowest, so neither the order of the offers nor the
    // choice within a group can come from the input. It also means that shop[4] is 90001 and
    // shop[3] is 90002 below.
    for (const int id : {90005, 90004, 90003, 90002, 90001}) {
        const auto product = MakeShared<CShopProductData>();
        product->ProductID = id;
        product->Templet = ProductTables::Instance().GetProductTemplet(id);
        ASSERT_TRUE(product->Templet) << id;
        shop.push_back(product);
    }
    const auto offered = [&] {
        std::vector<int> ids;
        for (const auto& product : CUIBuyTicketPopup::OfferedProducts(shop, TICKET_TYPE::TICKET_GOLD))
            ids.push_back(product->ProductID);
        return ids;
    };
    EXPECT_EQ(offered(), (std::vector<int>{90003, 90001}));
    shop[4]->BuyCount = 1;  // 90001 is bought out: the next of its group stands in.
    EXPECT_EQ(offered(), (std::vector<int>{90003, 90002}));
    // With both products of the group bought out, the group gives no offer and 90003 stands alone.
    shop[3]->BuyCount = 1;
    EXPECT_EQ(offered(), (std::vector<int>{90003}));
}

TEST_F(TopBar, TheStaminaQuestionShowsTheCostAndAnswers) {
    // What the player has is coloured only when it falls short of the cost: 5 of 10 is marked, 12
    // of 10 is plain.
    EXPECT_EQ(CUIStaminaUseConfirmPopup::StaminaText(5, 10), "<color=#FA5A2C>5</color>/10");
    EXPECT_EQ(CUIStaminaUseConfirmPopup::StaminaText(12, 10), "12/10");

    int confirmed = 0;
    const auto popup = Ui().GetUI<CUIStaminaUseConfirmPopup>();
    // The question answers in two ways, through the callback and through the returned result. One
    // tap on confirm must call the first exactly once and finish the second with true.
    const auto answer = popup->Open("Enter", "Spend stamina?", -3, [&] { ++confirmed; });
    Play({"wait CUIStaminaUseConfirmPopup/Confirm"});
    const int have = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    // A cost below zero is shown as 0. The stamina held is then always enough, so the text carries
    // no colour even if the player has none.
    EXPECT_EQ(popup->m_StaminaText->GetText(), Format("{0}/0", have)) << "the cost of -3 counts as none";
    Play({"tap CUIStaminaUseConfirmPopup/Confirm", "gone CUIStaminaUseConfirmPopup"});
    EXPECT_TRUE(answer->IsDone);
    EXPECT_TRUE(answer->Value);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(TopBar, TheModesHotTimeIconShowsWhileABuffOfItsModeRuns) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_GOLD"/>
        <Row ID="2" GroupID="2" BuffType="EBT_PVP_MEDAL_DROP" DungeonModeList="DM_ALL"/>)");
    // The server time is shared by the whole program. The test moves it to noon, an hour before
    // the buffs end, and sets it back when done.
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    const Handle<Node> icon = Bar()->m_DungeonModeHotTimeObject;
    ASSERT_TRUE(icon);

    buffs.SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    Bar()->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_GOLD, 0);
    EXPECT_TRUE(icon->IsActive());
    Bar()->InitHotTimeByDungeonMode({DUNGEON_MODE::DM_NORMAL, DUNGEON_MODE::DM_TOWER}, 0);
    EXPECT_FALSE(icon->IsActive());
    // The two modes take the place of the gold mode asked for before; a list that grew would hold
    // three.
    EXPECT_EQ(Bar()->m_CurrentDungeonModeList.size(), 2u);
    Bar()->InitPVPHotTime();
    EXPECT_FALSE(icon->IsActive()) << "gold is no arena buff";

    // A medal buff for all modes does count for the arena, where the gold buff did not.
    buffs.SetEventBuff({{2, "2030-05-03T13:00:00Z"}});
    Bar()->InitPVPHotTime();
    EXPECT_TRUE(icon->IsActive());
    // At 14:00 the buff that ended at 13:00 is over. The icon is checked again by the call that
    // follows, which has to hide it.
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 14));
    Bar()->InitPVPHotTime();
    EXPECT_FALSE(icon->IsActive()) << "the buff has run out";
    CPlayer::SetServerTime(before);
}

// The back key takes the tooltip away before it takes the player anywhere.
TEST_F(TopBar, TheModesHotTimeMarkOpensItsTooltipWhichTheBackKeyCloses) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK"/>
        <Row ID="1" GroupID="1" BuffType="EBT_GOLD" DungeonModeList="DM_GOLD"/>)");
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CBuffSystemManager::Instance().SetEventBuff({{1, "2030-05-03T13:00:00Z"}});
    Bar()->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_GOLD, 0);

    // The mark and its tooltip are tried twice, closed once by the back key and once by a tap on
    // the tooltip itself. In between, the home screen must still be open, which shows the back key
    // went no further than the tooltip.
    Play({"tap CUITopMenu/DungeonHotTime", "wait CUITopMenu/HotTimeTooltip", "back", "gone CUITopMenu/HotTimeTooltip"});
    EXPECT_TRUE(m_Home->IsOpen);
    Play({"tap CUITopMenu/DungeonHotTime", "wait CUITopMenu/HotTimeTooltip", "tap CUITopMenu/HotTimeTooltip",
          "gone CUITopMenu/HotTimeTooltip"});
    CPlayer::SetServerTime(before);
}

TEST_F(TopBar, TheFirstPurchaseButtonWaitsForItsRewardToBeTaken) {
    // The button and its dot are made here and put into the bar's fields. The button starts
    // hidden, so it is on show later only if FirstPurchaseOn switched it on.
    const Handle<Node> button = Node::Create("FirstBuy", Bar()->GetNode());
    const Handle<Node> dot = Node::Create("RedDot", button);
    button->SetActive(false);
    Bar()->m_FirstBuyButton = button;
    Bar()->m_FirstBuyRedDotObj = dot;
    Bar()->FirstPurchaseOn();
    EXPECT_FALSE(button->IsActive()) << "no task, no button";

    // The task at that many cash purchases, with its reward taken or not.
    const auto setTask = [](int64_t purchases, bool rewarded) {
        // Starting the missions afresh drops the task of the call before, so each state stands
        // alone. A state of 2 marks the reward as taken and 1 as not yet taken, while the
        // purchases go in as the value of the content task.
        CMissionManager& missions = CMissionManager::Instance();
        missions.Initialize();
        CWebRES_MissionInfo info;
        info.TaskList.push_back(
            {CUIFirstBuyPopup::MISSION_TASK_ID, int16_t(rewarded ? 2 : 1), MISSION_CATEGORY_TYPE::MCT_NONE});
        info.ContentTaskInfo.push_back({.ContentTaskID = 3503, .Value = purchases});
        missions.SetTaskInfo(info);
    };
    // No purchase yet shows the button without its dot; one purchase makes the reward ready and
    // lights the dot; a taken reward leaves no reason for the button.
    setTask(0, false);
    Bar()->FirstPurchaseOn();
    EXPECT_TRUE(button->IsActive());
    EXPECT_FALSE(dot->IsActive());
    setTask(1, false);
    Bar()->FirstPurchaseOn();
    EXPECT_TRUE(dot->IsActive()) << "the reward is there to take";

    // The button is put away first, so what is tested is that FirstPurchaseOn does not bring it
    // back once the reward is taken.
    Bar()->FirstPurchaseOff();
    setTask(1, true);
    Bar()->FirstPurchaseOn();
    EXPECT_FALSE(button->IsActive());
}

/// The same screen, signed in to a local server of its own.
class TopBarOnline : public TopBar {
protected:
    // The base fixture has already opened the home screen before anyone is signed in. The order
    // here matters: the server addresses are known before "global" is chosen, the network is
    // started after that, and only then comes the login. EXPECT is used because ASSERT cannot
    // return from a constructor.
    TopBarOnline() {
        using ServerList = std::map<std::string, ServerDataV2>;
        for (const auto& [key, server] : FromJson<ServerList>(m_Server.Fetch("ServerList.json").Body))
            CProjectSetting::AddServerData(key, server);
        CProjectSetting::SetServerData("global");
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        CNetwork::Initialize();

        CWebREQ_LoginTemp login;
        login.AccessToken = "top bar guest";
        const auto signedIn = CNetwork::Request(NetworkServiceType::IdentityService, login);
        EXPECT_TRUE(StepUntilReally([&] { return signedIn.IsDone(); }));
        LoadAccount();
        // As a screen opened once the account is in.
        Ui().OpenTopMenu(m_Home.As<CUIWindow>());
    }

    void LoadAccount() {
        // The flag is shared with the callback and not held on the stack, so an answer that comes
        // after the wait has been given up still writes to live memory.
        const auto loaded = std::make_shared<bool>();
        CNetwork::Instance()->RequestUserInfo([loaded] { *loaded = true; });
        EXPECT_TRUE(StepUntilReally([&] { return *loaded; })) << "the account was not loaded";
    }

    // Declared before the server because the server is built on its path. Members are destroyed in
    // reverse, so the server stops before its folder goes.
    TemporaryFolder m_Folder;
    LocalServer m_Server{m_Folder.Path()};
};

TEST_F(TopBarOnline, ATicketBoughtFromTheBarRaisesItsCount) {
    // The grant is made on the server, so the account has to be loaded again before the player
    // here has the gold. The bar is then refreshed and given a second to finish counting.
    m_Server.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1000);
    LoadAccount();
    Ui().UpdateTopMenuProperty();
    Play({"seconds 1"});

    const int before = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    Play({"shot top_bar.png", "tap CUITopMenu/Stamina"});
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIBuyTicketPopup"); }));
    // A tap on the second offer's goods picks that offer.
    Play({"wait CUIBuyTicketPopup/Buy", "seconds 1", "shot ticket_popup.png", "tap CUIBuyTicketPopup/Goods2",
          "tap CUIBuyTicketPopup/Buy"});
    // The purchase ends with the server's answer, so the test waits for the ticket count itself.
    // The second offer gives 20 stamina for 1,000 gold.
    ASSERT_TRUE(
        StepUntilReally([&] { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) == before + 20; }));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 1000);
    // What was bought is shown, and a touch puts it away.
    Play({"gone CUIBuyTicketPopup", "wait Touch", "expect CUIRewardPopup/Title \"Purchase Complete\"",
          "expect Reward/Message \"You bought Sip of stamina.\"", "shot ticket_bought.png", "tap Touch",
          "gone CUIRewardPopup", "seconds 1"});
    // The counter is compared with the text built from its own maximum, so the test does not
    // depend on what that maximum is.
    EXPECT_EQ(Shown("Stamina"), CUITopProperty::CountText(before + 20, Counter("Stamina")->m_MaxValue, false));
}

TEST_F(TopBarOnline, AStaminaVideoGivesItsRewardAndThenMakesTheNextWait) {
    const int before = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    Play({"tap CUITopMenu/Stamina"});
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIBuyTicketPopup"); }));
    // The video's reward picks the video, as a tap beside it does.
    Play({"wait CUIBuyTicketPopup/Offer3", "wait CUIBuyTicketPopup/AdvertVideo", "gone CUIBuyTicketPopup/AdvertSkip",
          "expect AdvertCount \"Videos left today 5/5\"", "expect AdvertWait \"Watch a video for stamina\"",
          "seconds 1", "shot ticket_popup_advert.png", "tap CUIBuyTicketPopup/AdvertReward",
          "tap CUIBuyTicketPopup/Buy"});
    ASSERT_TRUE(
        StepUntilReally([&] { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA) == before + 10; }));
    // After one video the count is 1 while the popup says 4 of 5 are left: it holds the videos
    // watched, not those remaining.
    EXPECT_EQ(CPlayer::GetRemainAdMobCount(CUIBuyTicketPopup::STAMINA_ADMOB_ID).Count, 1);
    Play({"gone CUIBuyTicketPopup", "wait Touch", "tap Touch", "gone CUIRewardPopup"});

    // The next video has a wait of its own, which the popup counts down.
    Play({"tap CUITopMenu/Stamina", "wait CUIBuyTicketPopup/Offer3", "expect AdvertCount \"Videos left today 4/5\"",
          "tap CUIBuyTicketPopup/Offer3", "tap CUIBuyTicketPopup/Buy", "wait CUIMessageBox", "seconds 3"});
    // During the wait a second try gives a message and no reward. The stamina stays at the first
    // video's 10, and the popup remains open.
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), before + 10);
    EXPECT_TRUE(Ui().IsOpen("CUIBuyTicketPopup"));
}

TEST_F(TopBarOnline, EssenceIsBoughtWithTheChosenOfferAndThePopupCloses) {
    const int64_t essence = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // Opens the popup directly and not through a tap, since the trial screen's mask has no essence
    // counter.
    CUITopProperty::OpenEffectionBuy();
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIEffectionBuy"); }));
    // A tap on an offer's goods picks the offer.
    Play({"wait CUIEffectionBuy/Buy", "seconds 0.5", "shot essence_popup.png", "expect Limit1 Daily limit 3/3",
          "expect Limit2 Daily limit 1/1", "tap CUIEffectionBuy/Goods2", "tap CUIEffectionBuy/Buy"});
    ASSERT_TRUE(StepUntilReally([&] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) == essence + 20; }));
    // The second offer, the drop, gives 20 essence for 2,000 gold.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 2000);
    Play({"gone CUIEffectionBuy"});

    // The drop is bought out for today; the vial is left, and bought without a choice.
    CUITopProperty::OpenEffectionBuy();
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIEffectionBuy"); }));
    Play({"wait CUIEffectionBuy/Buy", "expect Limit1 Daily limit 3/3", "gone Offer2", "tap CUIEffectionBuy/Buy"});
    // 20 from the drop and 100 from the vial make 120. The vial is now the one offer left, so Buy
    // takes it without a tap to choose.
    ASSERT_TRUE(StepUntilReally([&] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) == essence + 120; }));
    Play({"gone CUIEffectionBuy"});
}

// Gold that cannot pay for the drop only says so and sends nothing; paid for, the drop is shown as bought.
TEST_F(TopBarOnline, AnEssenceOfferTheWalletCannotPayIsRefusedAndABoughtOneIsShown) {
    const int64_t essence = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CUITopProperty::OpenEffectionBuy();
    ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIEffectionBuy"); }));
    // One gold short of the drop's price of 2,000. This changes only the player's data on this
    // side and not the account on the server, so setting the old amount back below makes both
    // agree again.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1999);
    // A tap on an offer's price picks the offer.
    Play({"wait CUIEffectionBuy/Buy", "seconds 0.3", "tap CUIEffectionBuy/Price2", "tap CUIEffectionBuy/Buy",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 1"});
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION), essence);
    EXPECT_TRUE(Ui().IsOpen("CUIEffectionBuy"));

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, gold);
    // The offer is not tapped a second time. The gain of 20 shows that the refusal kept the drop
    // as the choice.
    Play({"gone CUIMessageBox/Toast", "tap CUIEffectionBuy/Buy"});
    ASSERT_TRUE(StepUntilReally([&] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) == essence + 20; }));
    Play({"gone CUIEffectionBuy", "wait Touch",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_PURCHASE_COMPLETE") + "\"", "tap Touch",
          "gone CUIRewardPopup"});
}

TEST_F(TopBarOnline, WithEveryEssenceOfferBoughtOutTheTapOnlySaysSo) {
    // Enough gold for all four purchases, so that the daily limits and not the wallet end the
    // offers.
    m_Server.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 100'000);
    LoadAccount();
    // The drop once, then the vial as often as a day allows.
    for (int purchase = 0; purchase < 4; ++purchase) {
        SCOPED_TRACE(purchase);
        const int64_t essence = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION);
        CUITopProperty::OpenEffectionBuy();
        ASSERT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIEffectionBuy"); }));
        Play({"wait CUIEffectionBuy/Buy", "seconds 0.3"});
        // The drop has a limit of 1 and the vial of 3, which makes four purchases. Only the first
        // round has two offers to choose between; after it the vial is alone and already chosen.
        if (purchase == 0) Play({"tap CUIEffectionBuy/Offer2"});
        Play({"tap CUIEffectionBuy/Buy"});
        // The drop and the vial give different amounts, so any rise counts as the purchase having
        // gone through.
        ASSERT_TRUE(StepUntilReally([&] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EFFECTION) > essence; }));
        Play({"gone CUIEffectionBuy"});
    }
    CUITopProperty::OpenEffectionBuy();
    // The refusal comes as a box to be confirmed and not as a passing toast, and it takes the
    // place of the popup, which must not have opened behind it.
    Play({"wait CUIMessageBox", "expect CUIMessageBox \"" + GetML("SYS_EFFECTION_BUY_MAX") + "\"",
          "gone CUIMessageBox/Toast", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_FALSE(Ui().IsOpen("CUIEffectionBuy"));
}

// The counterpart of holding the gold: a short tap leads to the shop, while a hold shows the card.
TEST_F(TopBarOnline, TappingTheGoldOpensTheShop) {
    CShopManager::Instance()->InitGeneralShopDic();  // as the lobby does
    Play({"tap CUITopMenu/Gold"});
    EXPECT_TRUE(StepUntilReally([&] { return Ui().IsOpen("CUIGeneralShop"); }));
}

}  // namespace
