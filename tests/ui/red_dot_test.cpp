#include "ui/framework/red_dot.h"
#include "engine/ui/image.h"
#include "features/chat/chatting_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/ui_test.h"

namespace red_dots {

using enum RED_DOT_TYPE;

class RedDots : public UITest {
protected:
    RedDots() {
        CRedDotManager::Instance().Initialize();
        Chat().IsNotiNormalChatting = Chat().IsNotiGuildChatting = false;
    }
    ~RedDots() override {
        for (const Handle<Node>& node : m_Nodes)
            if (node) node->Destroy();
    }

    static CChattingManager& Chat() { return CChattingManager::Instance(); }

    Handle<CUIRedDot> Badge(RED_DOT_TYPE mask, bool allCheck = true, bool withImage = true) {
        const Handle<Node> node = Node::Create("Badge", nullptr, false);
        m_Nodes.push_back(node);
        if (withImage) node->AddComponent<Image>();
        const Handle<CUIRedDot> badge = node->AddComponent<CUIRedDot>();
        badge->m_eType = mask;
        badge->m_bAllCheck = allCheck;
        node->SetActive(true);
        return badge;
    }

    static bool Lit(const Handle<CUIRedDot>& badge) {
        const Handle<Image> image = badge->GetComponent<Image>();
        return image && image->IsEnabled();
    }

private:
    std::vector<Handle<Node>> m_Nodes;
};

TEST_F(RedDots, BadgesLightFromAnyOfTheirKindsAndRedrawWithoutAskingAgain) {
    const auto both = Badge(CHATTING_NORMAL | CHATTING_GUILD);
    const auto guild = Badge(CHATTING_GUILD);
    const auto unchecked = Badge(RECRULT | CHARACTER_EVOLUTION);
    const auto bare = Badge(CHATTING_GUILD, true, false);
    EXPECT_FALSE(Lit(both) || Lit(guild) || Lit(unchecked));

    // Only a badge of exactly the guild's kind is asked again; the next redraw lights the other from the flags left.
    Chat().IsNotiGuildChatting = true;
    CRedDotManager::Instance().UpdateTypeEnable(CHATTING_GUILD);
    EXPECT_TRUE(Lit(guild));
    EXPECT_FALSE(Lit(both));
    CRedDotManager::Instance().UpdateFromType(CHATTING_GUILD);
    EXPECT_TRUE(Lit(both));
    EXPECT_FALSE(Lit(unchecked));
    EXPECT_FALSE(bare->GetComponent<Image>());

    CRedDotManager::Instance().UpdateAll();
    EXPECT_TRUE(Lit(both) && Lit(guild));
    EXPECT_FALSE(Lit(unchecked));

    // A badge that is hidden leaves the list and is no longer redrawn.
    guild->GetNode()->SetActive(false);
    Chat().IsNotiGuildChatting = false;
    CRedDotManager::Instance().UpdateAll();
    EXPECT_FALSE(Lit(both));
    EXPECT_TRUE(Lit(guild));
}

TEST_F(RedDots, AOneTargetBadgeAnswersForWhatItsWindowNamed) {
    Chat().IsNotiNormalChatting = true;
    const auto target = Badge(CHATTING_NORMAL, false);
    target->UpdateManual();
    EXPECT_FALSE(Lit(target));  // Without a target every kind answers false.

    // A UID wins over a tab; the chat's answer takes no notice of either.
    target->SetManualCheckType(2);
    target->SetManualCheck(77);
    target->UpdateManual();
    EXPECT_TRUE(Lit(target));

    // The normal mail's tab is 1: asked for tab 2, it gives its cleared flag.
    const auto mailTab = Badge(MAIL_NORMAL, false);
    mailTab->SetManualCheckType(2);
    mailTab->UpdateManual();
    EXPECT_FALSE(Lit(mailTab));

    EXPECT_EQ(CRedDotManager::CreateChecker(CHARACTER_EVOLUTION), nullptr);
    EXPECT_EQ(CRedDotManager::CreateChecker(MAIL_NORMAL | MAIL_STORE), nullptr);
    EXPECT_EQ(CRedDotManager::CreateChecker(MAIL_STORE)->Type, MAIL_STORE);
}

// Levelling needs a material actually held: a stack of none does not count, for every hero or for one.
TEST_F(RedDots, ALevelBadgeLightsOnlyWithALevelMaterialInHandAndAHeroBelowTheCap) {
    CPlayer::CharacterInventory().CreateCharacter({.UID = 31, .ID = 2000001, .Level = 1});
    const auto all = Badge(CHARACTER_LEVEL);
    const auto one = Badge(CHARACTER_LEVEL, false);
    struct Case {
        int quantity;
        int64_t uid;
        bool lit;
    };
    for (const Case c : {Case{0, 31, false}, Case{1, 31, true}, Case{1, 32, false}}) {
        WSItemData material;
        material.ItemUID = 900;
        material.ItemID = 7100001;
        material.Quantity = c.quantity;
        CPlayer::ItemInventory().CreateItems({material});
        one->SetManualCheck(c.uid);
        CRedDotManager::Instance().UpdateAll();
        EXPECT_EQ(Lit(all), c.quantity > 0) << c.quantity;
        EXPECT_EQ(Lit(one), c.lit) << c.quantity << " for " << c.uid;
    }
}

// The shop's list is fetched on the first ask: the badge is drawn off at once and lights when the answer brings a
// free product.
TEST_F(RedDots, AShopBadgeShownBeforeTheListCameLightsWhenTheListBringsAFreeProduct) {
    ScriptedService service;
    CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
    service.Connect();
    CNetwork::Instance()->SetLogin("test-session", 0);
    CNetwork::Instance()->HttpGame().SetConnect();
    constexpr auto FreeEveryDay = R"({"ProductList":[{"ProductID":7800023,"BuyCount":0}]})";
    service.Answer("shop/info", FreeEveryDay);
    ASSERT_FALSE(CPlayer::UIDataScheduler().HasData(UI_DATA_SCHEDULE::GENERAL_SHOP));

    const auto all = Badge(GENERAL_SHOP_NORAML);
    const auto pieceTab = Badge(GENERAL_SHOP_PIECE, false);
    pieceTab->SetManualCheckType(3);
    EXPECT_FALSE(Lit(all));
    ASSERT_TRUE(StepUntil([&] { return Lit(all); }));
    EXPECT_EQ(service.Requests("shop/info").size(), 1u);

    // The piece tab asks for free pieces only; the everyday product is not one.
    pieceTab->UpdateManual();
    EXPECT_FALSE(Lit(pieceTab));
}

// The month's last two days, up to the reset and not at it.
TEST_F(RedDots, TheMonthEndAlertLightsFromTwoDaysBeforeTheResetUntilIt) {
    const DateTime wasReset = std::exchange(CPlayer::m_ResetTimeMonthly, DateTime(2030, 3, 1));
    const Handle<Node> node = Node::Create("Alert", nullptr, false);
    const Handle<CUIAlertTime> alert = node->AddComponent<CUIAlertTime>();
    struct Case {
        DateTime now;
        CUIAlertTime::ALERT_MODE mode;
        bool lit;
    };
    using enum CUIAlertTime::ALERT_MODE;
    for (const Case c : {Case{DateTime(2030, 3, 29, 23), D2_BEFORE_MONTHLY_RESET_IRREGULAR, false},
                         Case{DateTime(2030, 3, 30), D2_BEFORE_MONTHLY_RESET_IRREGULAR, true},
                         Case{DateTime(2030, 3, 31, 23), D2_BEFORE_MONTHLY_RESET_IRREGULAR, true},
                         Case{DateTime(2030, 4, 1), D2_BEFORE_MONTHLY_RESET_IRREGULAR, false},
                         Case{DateTime(2030, 3, 31), NONE, false}}) {
        CPlayer::SetServerTime(c.now);
        alert->m_Mode = c.mode;
        EXPECT_EQ(alert->UpdateManual(), c.lit) << c.now.ToString("yyyy-MM-dd HH");
    }
    node->Destroy();
    CPlayer::m_ResetTimeMonthly = wasReset;
}

}  // namespace red_dots
