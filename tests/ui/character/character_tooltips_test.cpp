#include "ui/character/character_tooltips.h"

#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct StatToolTipTest : LobbyUITest {};
struct SubClassToolTipTest : LobbyUITest {};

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

    // Shown again from higher up, it starts from its own place and is not raised twice.
    const Vec3 raised = tooltip->GetNode()->LocalPosition();
    line->SetLocalPosition(line->LocalPosition() + Vec3(0, 200, 0));
    tooltip->SetData(STAT_TYPE::ST_HP);
    EXPECT_LT(tooltip->GetNode()->LocalPosition().y, raised.y);
    EXPECT_GE(rect->ScreenRect().y, CUIStatToolTip::SCREEN_BOTTOM_PADDING);
    line->DestroyNow();
}

// A sub class shows its name, its description and its picture; no sub class hides the tooltip, and hiding it gives
// the picture back.
TEST_F(SubClassToolTipTest, ASubClassShowsItsNameAndPictureAndNoSubClassHidesIt) {
    EnterLobby();
    const Handle<Node> detail = Instantiate("CUICharacterDetail", Node::FindAnywhere("CUIRoot/UIRootRect"));
    ASSERT_TRUE(detail);
    const Handle<CUISubClassToolTip> tooltip = detail->GetComponentInChildren<CUISubClassToolTip>(true);
    ASSERT_TRUE(tooltip);
    const auto picture = tooltip->GetNode()->GetComponentInChildren<RawImage>(true);
    ASSERT_TRUE(picture);
    // The panels above it open with the page that holds them.
    for (Handle<Node> above = tooltip->GetNode()->Parent(); above; above = above->Parent()) above->SetActive(true);

    tooltip->SetData(CHARACTER_SUB_CLASS_TYPE::BRUISER);
    EXPECT_TRUE(tooltip->GetNode()->IsActiveInTree());
    const auto texts = tooltip->GetNode()->GetComponentsInChildren<Text>(true);
    const auto shows = [&](const std::string& wording) {
        return std::ranges::any_of(texts, [&](const auto& text) { return text->GetText() == wording; });
    };
    EXPECT_TRUE(shows(GetML("SYS_CLASS_NAME_BRUISER")));
    EXPECT_TRUE(shows(GetML("SYS_CLASS_INFO_BRUISER")));
    ASSERT_TRUE(picture->GetTexture());
    EXPECT_EQ(picture->GetTexture()->Name(), "T_Sub_Class_BRUISER");

    tooltip->SetData(CHARACTER_SUB_CLASS_TYPE::NONE);
    EXPECT_FALSE(tooltip->GetNode()->IsActive());
    EXPECT_FALSE(picture->GetTexture()) << "hidden, it has given its picture back";
    detail->DestroyNow();
}

}  // namespace
