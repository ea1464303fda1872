#include "ui/framework/red_dot.h"
#include "engine/ui/image.h"
#include "features/chat/chatting_manager.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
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

}  // namespace red_dots
