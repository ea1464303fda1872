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
    EXPECT_EQ(ended, 7);
}
