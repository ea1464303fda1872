#include "ui/character/character_tooltips.h"

#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct StatToolTipTest : LobbyUITest {};

// A stat held near the foot of the screen opens its explanation just above the edge; a stat that has none keeps the
// texts it had, and is fitted all the same.
TEST_F(StatToolTipTest, TheExplanationStaysAboveTheFootOfTheScreenAndAnUnknownStatKeepsItsTexts) {
    EnterLobby();
    const Handle<Node> line = Instantiate("CUICharacterStatText", Node::FindAnywhere("CUIRoot/UIRootRect"));
    ASSERT_TRUE(line);
    const Handle<CUIStatToolTip> tooltip = line->GetComponentInChildren<CUIStatToolTip>(true);
    ASSERT_TRUE(tooltip);
    tooltip->GetNode()->SetActive(true);
    const auto rect = RectTransform::Of(tooltip->GetNode());
    const auto text = [&](const char* name) { return tooltip->GetNode()->FindByName(name)->GetComponent<Text>(); };

    tooltip->SetData(STAT_TYPE::ST_ATK);
    EXPECT_EQ(text("Name")->GetText(), GetML("SYS_STAT_ATK"));
    EXPECT_EQ(text("Desc")->GetText(), GetML("SYS_DESC_ATK"));
    const float placed = rect->ScreenRect().y;
    // Where the line stands the explanation's foot comes 4 above the edge.
    line->SetLocalPosition(line->LocalPosition() + Vec3(0, 4 - placed, 0));
    tooltip->SetData(STAT_TYPE(2));
    EXPECT_NEAR(rect->ScreenRect().y, CUIStatToolTip::SCREEN_BOTTOM_PADDING, 0.01);
    EXPECT_EQ(text("Name")->GetText(), GetML("SYS_STAT_ATK"));
    EXPECT_EQ(text("Desc")->GetText(), GetML("SYS_DESC_ATK"));
    line->DestroyNow();
}

}  // namespace
