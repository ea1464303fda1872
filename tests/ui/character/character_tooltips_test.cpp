#include "ui/character/character_tooltips.h"

#include "data/battle/level_indexes.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "ui/display/stat_texts.h"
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

struct DetailToolTipTest : LobbyUITest {
    ~DetailToolTipTest() override {
        if (m_Panel) m_Panel->DestroyNow();
    }
    template <class T>
    Handle<T> ToolTip() {
        if (!m_Panel) {
            EnterLobby();
            m_Panel = Instantiate("CUICharacterDetail", Node::FindAnywhere("CUIRoot/UIRootRect"));
        }
        return m_Panel ? m_Panel->GetComponentInChildren<T>(true) : nullptr;
    }
    Handle<Node> m_Panel;
};

// The class passive comes first; the account's main node of the hero's class adds its heading and its level line, and
// the line of what it grants only where its level names a buff; a class without a passive has no passive line.
TEST_F(DetailToolTipTest, TheClassToolTipTellsThePassiveAndTheClassesMainNode) {
    const auto tooltip = ToolTip<CUIBPToolTip>();
    ASSERT_TRUE(tooltip);
    const Handle<Text> text = tooltip->GetNode()->FindByName("Text")->GetComponent<Text>();
    const auto defender = MakeShared<CCharacterData>(CharacterSetup{.UID = 8, .ID = 2000004});
    tooltip->SetData(*defender);
    EXPECT_EQ(text->GetText(), GetML("SYS_CLASS_PASSIVE_DEFENDER"));

    // The defenders' main node, whose levels raise a stat and name no buff.
    const auto board = CDataManager::AwakeningData();
    board->SetUserNodeDatas({{7200306, 2}});
    defender->SetAwakeningNodes(board->UserAwakeningNodeDataList());
    tooltip->SetData(*defender);
    const std::string node = "\n\n" + GetML("SYS_GIFT_TOOLTIP") + "\n" +
                             GetML("SYS_GIFT_ENCHANT_INFO_MAIN_NODE_01", GetML("SYS_CLASS_DEFENDER"), 2) + "\n";
    EXPECT_EQ(text->GetText(), GetML("SYS_CLASS_PASSIVE_DEFENDER") + node);

    EXPECT_EQ(CUIBPToolTip::ClassPassiveKey(CHARACTER_CLASS_TYPE::CCT_NONE), "");
}

// The bonuses are those of the first gesture that names a buff, one a line up to the lines there are; a hero without
// gestures shows none.
TEST_F(DetailToolTipTest, TheAffinityToolTipListsTheFirstGestureWithKnownBuffs) {
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet, R"(
        <Row ID="1" CharacterID="9" BuffIDList=""/>
        <Row ID="2" CharacterID="9" BuffIDList="BF_ATK_UP,BF_CHAIN_RALLY,BF_KEEPER_WARD_1,BF_KEEPER_WARD_2,BF_COUNTER"/>
        <Row ID="3" CharacterID="9" BuffIDList="BF_RAGE"/>)");
    const auto tooltip = ToolTip<CUICharacterAffinityInfoToolTip>();
    ASSERT_TRUE(tooltip);
    const auto line = [&](const char* kind, int n) {
        const Handle<Node> node = tooltip->GetNode()->FindByName(kind + std::to_string(n));
        return node->IsActive() ? node->GetComponent<Text>()->GetText() : std::string("(hidden)");
    };
    tooltip->ShowToolTip(9);
    const std::string atk = GetML(CSystemString::STAT_TYPE_NAMES[STAT_TYPE::ST_ATK]);
    const std::string def = GetML(CSystemString::STAT_TYPE_NAMES[STAT_TYPE::ST_DEF]);
    const std::string names[] = {atk, def, def, def};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(line("StatName", n), names[n - 1]) << n;
    EXPECT_EQ(line("StatValue", 1),
              CUtilUI::GetStatBuffValue(CBuffTempletContainer::Instance().GetBuffTemplet("BF_ATK_UP", 1), true));

    tooltip->ShowToolTip(10);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(line("StatName", n) + line("StatValue", n), "(hidden)(hidden)") << n;
}

}  // namespace
