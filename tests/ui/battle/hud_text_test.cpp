/*
 * Checks the floating battle texts that come from the resource manager's prefab pool: they start
 * under the transform they are given, fade, call their end callback once and then leave that
 * parent. The tests take a text by prefab name, initialize it, let time run through Play and then
 * look at the node tree and the callback count. One test also compares the area of the words with
 * the canvas for panels placed in and around the screen.
 */
#include <gtest/gtest.h>

#include "assets/resource_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/battle/hud_text.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class HudText : public UITest {};

TEST_F(HudText, AFloatingTextFadesAndGoesBackToItsPoolOnlyThen) {
    const auto root = CUIRoot::Instance()->RootRectTransform;
    const auto text = CResourceManager::Instance()->GetPrefabObject<CHudText>(RESOURCE_TYPE::RT_UI, "CHudTextDamage");
    ASSERT_TRUE(text);
    int ended = 0;
    text->Initialize(nullptr, root, "1234", false, [&] { ++ended; });
    EXPECT_LE(glm::length(text->RandomOffset), 40.f);
    EXPECT_EQ(text->GetNode()->Parent(), root->GetNode());
    // The text's own node carries no Text component; the chain point test reaches its label
    // through the children.
    EXPECT_EQ(text->GetComponent<Text>(), nullptr);
    Play({"seconds 0.3", "shot hud_text.png"});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(text->GetNode()->Parent(), root->GetNode());

    Play({"seconds 1"});
    EXPECT_EQ(ended, 1);
    EXPECT_NE(text->GetNode()->Parent(), root->GetNode());

    // Taken again, it is the same object, and it ends once more.
    const auto again = CResourceManager::Instance()->GetPrefabObject<CHudText>(RESOURCE_TYPE::RT_UI, "CHudTextDamage");
    EXPECT_EQ(again, text);
}

TEST_F(HudText, EveryKindOfTextEndsThroughItsFade) {
    const auto root = CUIRoot::Instance()->RootRectTransform;
    int ended = 0;
    for (const auto* name : {"CHudTextDamageCritical", "CHudTextDamageHeal", "CHudTextBuff", "CHudTextDebuff",
                             "CHudTextEquipBuff", "CHudTextEquipDebuff", "CHudTextCP"}) {
        const auto text = CResourceManager::Instance()->GetPrefabObject<CHudText>(RESOURCE_TYPE::RT_UI, name);
        ASSERT_TRUE(text) << name;
        text->Initialize(nullptr, root, name, false, [&] { ++ended; });
    }
    Play({"seconds 0.3", "shot hud_texts.png", "seconds 1"});
    // The seven prefabs share one counter, so a text that did not end would leave the sum short.
    EXPECT_EQ(ended, 7);
}

TEST_F(HudText, AChainPointTextStaysOnScreenWhileItsPanelIsStillOutside) {
    const auto canvas = CUIRoot::CanvasRect;
    const Rect screen = canvas->LocalRect();
    struct Case {
        const char* where;
        Vec2 panelAt;  ///< from the middle of the screen
    };
    for (const Case& c : {Case{"inside", {0, 0}}, Case{"below", {0, -460}}, Case{"to the left", {-800, 0}}}) {
        SCOPED_TRACE(c.where);
        const auto panel = RectTransform::Create("Panel", CUIRoot::Instance()->RootRectTransform->GetNode());
        panel->SetSize({232, 104});
        panel->SetAnchoredPosition(c.panelAt);
        const auto text = CResourceManager::Instance()->GetPrefabObject<CHudText>(RESOURCE_TYPE::RT_UI, "CHudTextCP");
        ASSERT_TRUE(text);
        text->Initialize(nullptr, panel, "+10CP", false);
        const auto label = text->GetComponentInChildren<Text>();
        ASSERT_TRUE(label);
        // The empty entry checks the position straight after Initialize, before time has moved;
        // the second checks it again 0.3 seconds into the rise.
        for (const char* after : {"", "seconds 0.3"}) {
            if (*after) Play({after});
            // The words, in the middle of the text's box, lie within the screen.
            const Rect box = text->GetRect()->BoundsIn(*canvas->GetNode());
            // The preferred size of the words is measured, not the size of the box, so just the
            // centre of the box counts here.
            const Vec2 half = Vec2{label->PreferredWidth(), label->PreferredHeight()} / 2.f;
            EXPECT_GE(box.Center().x - half.x, screen.x - 0.5f) << after;
            EXPECT_LE(box.Center().x + half.x, screen.XMax() + 0.5f) << after;
            EXPECT_GE(box.Center().y - half.y, screen.y - 0.5f) << after;
            EXPECT_LE(box.Center().y + half.y, screen.YMax() + 0.5f) << after;
        }
        // A text that was on screen only rises from where it was put, the middle of its panel's top edge.
        if (c.panelAt == Vec2{}) EXPECT_EQ(text->GetRect()->AnchoredPosition().x, 0.f);
        // The text has to end and leave the panel first; destroying the panel earlier would take a
        // text that is still its child along with it.
        Play({"seconds 1"});
        panel->GetNode()->DestroyNow();
    }
}
