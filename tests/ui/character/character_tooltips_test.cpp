#include "ui/character/character_tooltips.h"

#include "data/battle/level_indexes.h"
#include "data/templet_type.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/characters/awakening.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "tests/data/table_test.h"
#include "ui/character/character_detail.h"
#include "ui/character/character_info.h"
#include "ui/display/stat_texts.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Hero 2000001 is a fire duellist of the striker class.
struct CharacterToolTipTest : LobbyUITest {
    CharacterToolTipTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10});
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 12, .ID = 2000002, .Level = 10});
    }
    ~CharacterToolTipTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    Handle<CUICharacterDetail> OpenDetail(int64_t uid) {
        EnterLobby();
        CPlayer::SelectedCharacterUID = uid;
        const auto window = Ui().GetUI<CUICharacterInfo>();
        window->OpenTabType({uid}, CUICharacterInfo::CHARACTER_TAB_TYPE::INFO);
        Play({"wait CUICharacterInfo/InfoTab", "seconds 1"});
        return Node::FindAnywhere("CUICharacterInfo/Detail")->GetComponent<CUICharacterDetail>();
    }

    static std::string TextOf(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node ? node->GetComponent<Text>()->GetText() : "(not shown)";
    }
    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }
};

TEST_F(CharacterToolTipTest, HoldingAnIconExplainsItAndLettingGoHidesEveryToolTip) {
    const auto detail = OpenDetail(11);
    EXPECT_TRUE(Shown("Detail/Element_fire")) << "the element's own icon, counted from earth";

    detail->OnBtnLongPressElement();
    EXPECT_EQ(TextOf("Detail/ElementToolTip/Text"), GetML("SYS_ELEMENT_FIRE"));
    detail->OnBtnLongPressClass();
    EXPECT_EQ(TextOf("Detail/ClassToolTip/Text"), GetML("SYS_CLASS_PASSIVE_ATTACKER"));
    detail->OnBtnLongPressSubClass();
    EXPECT_EQ(TextOf("Detail/SubClassToolTip/Title"), GetML("SYS_CLASS_NAME_ATTACKER"));
    const auto picture = detail->GetNode()->FindByName("Picture")->GetComponent<RawImage>();
    ASSERT_TRUE(picture->GetTexture());
    EXPECT_EQ(picture->GetTexture()->Name(), "T_Sub_Class_ATTACKER");
    const Texture* loaded = picture->GetTexture().Get();
    detail->OnBtnLongPressSubClass();
    EXPECT_EQ(picture->GetTexture().Get(), loaded) << "the same sub class keeps the picture it shows";

    detail->OnBtnUpClass();
    for (const char* tip : {"ToolTipRoot", "ElementToolTip", "ClassToolTip", "SubClassToolTip", "AffinityToolTip"})
        EXPECT_FALSE(Shown(std::string("Detail/") + tip)) << tip;
    EXPECT_FALSE(picture->GetTexture()) << "a hidden tooltip gives its picture back";
}

// Opened on the full list, the panel is not yet in its detailed mode: the first tap of the detail button keeps the
// twelve stats, the second folds them to the four main ones.
TEST_F(CharacterToolTipTest, TheDetailButtonFoldsTheStatsAtItsSecondTap) {
    OpenDetail(11);
    const auto lines = [] {
        return Node::FindAnywhere("Detail/Stat12") ? 12 : Node::FindAnywhere("Detail/Stat4") ? 4 : 0;
    };
    EXPECT_EQ(lines(), 12);
    Play({"tap Detail/ShowDetail"});
    EXPECT_EQ(lines(), 12);
    Play({"tap Detail/ShowDetail"});
    EXPECT_EQ(lines(), 4);
    EXPECT_FALSE(Shown("Detail/Stat5"));
    Play({"tap Detail/ShowDetail"});
    EXPECT_EQ(lines(), 12);
}

// A hero whose next threshold is unknown has it worked out from its level before the gauge is drawn.
TEST_F(CharacterToolTipTest, TheGaugeOfAHeroWithoutItsNextThresholdWorksItOut) {
    const auto detail = OpenDetail(11);
    const auto hero = CPlayer::CharacterInventory().GetCharacter(11);
    const int next = hero->NextLevelExp;
    ASSERT_GT(next, 0);
    const std::string span = TextOf("Detail/MaxExp");
    hero->NextLevelExp = 0;
    detail->Open(hero, nullptr, nullptr, false);
    EXPECT_EQ(hero->NextLevelExp, next);
    EXPECT_EQ(TextOf("Detail/MaxExp"), span);
}

// A hero past its cap names its own level as the top; one in the synchro room shows the room's colour and a full
// gauge without experience.
TEST_F(CharacterToolTipTest, TheLevelLineShowsAHeroPastItsCapAndOneInTheSynchroRoom) {
    const auto detail = OpenDetail(11);
    const auto hero = CPlayer::CharacterInventory().GetCharacter(11);
    hero->MaxLevel = 5;
    detail->Open(hero);
    EXPECT_EQ(TextOf("Detail/MaxLevel"), "/10");
    EXPECT_FALSE(Shown("Detail/SynchroMark"));

    hero->MaxLevel = 100;
    CPlayer::CharacterInventory().InSynchroCharacterIDs = {hero->ID()};
    detail->Open(hero);
    CPlayer::CharacterInventory().InSynchroCharacterIDs.clear();
    EXPECT_TRUE(Shown("Detail/SynchroMark"));
    EXPECT_EQ(Node::FindAnywhere("Detail/LevelText")->GetComponent<Text>()->GetColor(), detail->m_SynchroColor);
    EXPECT_FALSE(Shown("Detail/Exp")) << "no experience while the room sets the level";
    EXPECT_EQ(TextOf("Detail/MaxExp"), "");
    EXPECT_EQ(Node::FindAnywhere("Detail/ExpGauge/Fill", true)->GetComponent<Image>()->FillAmount(), 1.f);
}

// The extra buffs of a boss rank group show one description a line; a group whose rows all lack an option hides the
// button.
TEST_F(CharacterToolTipTest, TheExtraBuffButtonShowsOnlyForRowsWithAnOption) {
    LoadRows(TEMPLET_TYPE::SingularityBossRankBuffTemplet, R"(
        <Row ID="2" GroupID="1" BuffActiveRank="2" OptionID="BUFF_DEF_UP" OptionDesc="SYS_SINGULARITY_EXBUFF_GUARD"/>
        <Row ID="1" GroupID="1" BuffActiveRank="1" OptionID="BUFF_ATK_UP" OptionDesc="SYS_SINGULARITY_EXBUFF_ATTACK"/>
        <Row ID="3" GroupID="1" BuffActiveRank="3" OptionID="" OptionDesc="SYS_SINGULARITY_EXBUFF_GUARD"/>
        <Row ID="4" GroupID="2" BuffActiveRank="1" OptionID="" OptionDesc="SYS_SINGULARITY_EXBUFF_ATTACK"/>)");
    const auto detail = OpenDetail(11);
    detail->SetExBuffInfo(1);
    EXPECT_TRUE(Shown("Detail/ExBuff"));
    EXPECT_EQ(Node::FindAnywhere("Detail/ExBuffToolTip", true)->GetComponentInChildren<Text>(true)->GetText(),
              GetML("SYS_SINGULARITY_EXBUFF_ATTACK") + "\n" + GetML("SYS_SINGULARITY_EXBUFF_GUARD"));
    detail->SetExBuffInfo(2);
    EXPECT_FALSE(Shown("Detail/ExBuff"));
}

TEST_F(CharacterToolTipTest, AClassWithoutAPassiveHasNoPassiveText) {
    EXPECT_EQ(CUIBPToolTip::ClassPassiveKey(CHARACTER_CLASS_TYPE::CCT_NONE), "");
    EXPECT_EQ(CUIBPToolTip::ClassPassiveKey(CHARACTER_CLASS_TYPE(9)), "");
    EXPECT_EQ(CUIBPToolTip::ClassPassiveKey(CHARACTER_CLASS_TYPE::CCT_PRIEST), "SYS_CLASS_PASSIVE_PRIEST");
}

// The first main node of the hero's class adds a heading, its level and, when its level names a buff, that buff.
TEST_F(CharacterToolTipTest, TheClassPassiveAddsTheFirstMainNodeOfTheHerosClass) {
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Defaults AwakeningType="JOB" AwakeningApplyType="AAT_CLASS" AwakeningGroupID="1" AwakeningLevelGroupID="9"
                  NodeDescID="AWAKEN_NODE_7200306_DESC"/>
        <Row ID="1" AwakeningApplyTypeValue="2" AwakeningNodeType="ANT_NORMAL"/>
        <Row ID="2" AwakeningApplyTypeValue="1" AwakeningNodeType="ANT_MAIN"/>
        <Row ID="3" AwakeningApplyTypeValue="2" AwakeningNodeType="ANT_MAIN"/>
        <Row ID="4" AwakeningApplyTypeValue="2" AwakeningNodeType="ANT_MAIN" NodeDescID="SYS_GIFT_TOOLTIP"/>)");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(
        <Row ID="1" AwakeningLevelGroupID="9" AwakeningLevel="1" BuffIDList="BF_HEAL"/>
        <Row ID="2" AwakeningLevelGroupID="9" AwakeningLevel="2"/>)");
    CCharacterData& hero = *CPlayer::CharacterInventory().GetCharacter(11);
    const auto nodes = [](std::vector<WSGiftData> gifts) {
        AwakeningNodes made;
        for (const WSGiftData& gift : gifts) made.push_back(MakeShared<CAwakeningNodeData>(gift));
        return made;
    };
    const auto shown = [&] {
        const auto detail = OpenDetail(11);
        detail->OnBtnLongPressClass();
        const std::string text = TextOf("Detail/ClassToolTip/Text");
        detail->OnBtnUpClass();
        return text;
    };
    const std::string passive = GetML("SYS_CLASS_PASSIVE_ATTACKER");
    const std::string heading = "\n\n" + GetML("SYS_GIFT_TOOLTIP") + "\n";

    hero.SetAwakeningNodes(nodes({{1, 1}, {2, 1}}));
    EXPECT_EQ(shown(), passive) << "a normal node, or a main node of another class, adds nothing";
    hero.SetAwakeningNodes(nodes({{2, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(shown(),
              passive + heading + "Attacker main node, level 1\nAttack +" +
                  CUtilUI::GetStatBuffValue(CBuffTempletContainer::Instance().GetBuffTemplet("BF_HEAL", 1), true));
    hero.SetAwakeningNodes(nodes({{3, 2}, {4, 1}}));
    EXPECT_EQ(shown(), passive + heading + "Attacker main node, level 2\n")
        << "a level without a buff ends at its line";
}

TEST_F(CharacterToolTipTest, TheAffinityBonusIsTheFirstGestureThatHasBuffs) {
    LoadRows(TEMPLET_TYPE::EmotionConnectTemplet, R"(
        <Row ID="1" CharacterID="2000001" BuffIDList=""/>
        <Row ID="3" CharacterID="2000001" BuffIDList="BF_HEAL,BF_HEAL_SPORE"/>
        <Row ID="4" CharacterID="2000001" BuffIDList="BF_HEAL,BF_HEAL,BF_HEAL,BF_HEAL,BF_HEAL"/>)");
    const auto detail = OpenDetail(11);
    detail->OnBtnAffinityInfoToolTip();
    EXPECT_EQ(TextOf("AffinityToolTip/StatName1"), GetML("SYS_STAT_ATK"));
    EXPECT_TRUE(Shown("AffinityToolTip/StatValue2"));
    EXPECT_FALSE(Shown("AffinityToolTip/StatName3")) << "the fourth gesture is never reached";

    // A hero without gestures shows the heading alone.
    detail->OnBtnUpClass();
    const auto other = OpenDetail(12);
    other->OnBtnAffinityInfoToolTip();
    EXPECT_TRUE(Shown("Detail/AffinityToolTip"));
    EXPECT_FALSE(Shown("AffinityToolTip/StatName1"));
}

TEST_F(CharacterToolTipTest, AStatWithoutADescriptionKeepsTheTextsItHad) {
    OpenDetail(11);
    const auto tip = Node::FindAnywhere("Detail/Stat1/StatToolTip", true)->GetComponent<CUIStatToolTip>();
    tip->GetNode()->SetActive(true);
    tip->SetData(STAT_TYPE::ST_DEF);
    EXPECT_EQ(TextOf("Stat1/StatToolTip/Desc"), GetML("SYS_DESC_DEF"));
    tip->SetData(STAT_TYPE(2));
    EXPECT_EQ(TextOf("Stat1/StatToolTip/Name"), GetML("SYS_STAT_DEF"));
    EXPECT_EQ(TextOf("Stat1/StatToolTip/Desc"), GetML("SYS_DESC_DEF"));
}

TEST_F(CharacterToolTipTest, AStatToolTipBelowTheScreensEdgeRisesToStandTenPixelsAboveIt) {
    OpenDetail(11);
    const auto tip = Node::FindAnywhere("Detail/Stat1/StatToolTip", true)->GetComponent<CUIStatToolTip>();
    tip->GetNode()->SetActive(true);
    Step();
    const Handle<RectTransform> rect = tip->GetNode()->GetRect();
    const auto bottom = [&] { return rect->ScreenRect().y; };
    // Its line stands so low that the tooltip's own place puts its bottom edge 4 pixels above the screen's.
    const Handle<Node> line = tip->GetNode()->Parent();
    const auto lineRect = line->GetRect();
    const auto from = lineRect->ScreenToLocal({0, bottom()}), to = lineRect->ScreenToLocal({0, 4});
    ASSERT_TRUE(from && to);
    line->SetLocalPosition(line->LocalPosition() + Vec3(0, to->y - from->y, 0));
    ASSERT_NEAR(bottom(), 4, 0.01);

    tip->SetData(STAT_TYPE::ST_DEF);
    EXPECT_NEAR(bottom(), 10, 0.01);
    tip->SetData(STAT_TYPE(2));
    EXPECT_NEAR(bottom(), 10, 0.01) << "a stat without texts is fitted again from the same place";
}

TEST_F(CharacterToolTipTest, AFusedHeroGoesByTheTitleOfItsFusionForm) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 13, .ID = 2000003, .Level = 10});
    OpenDetail(13);
    EXPECT_EQ(TextOf("Detail/NickName"), GetML("CHAR_2000003_NICK"));
    // Hero 2000001 fuses into the form 7100011.
    CPlayer::CharacterInventory().GetCharacter(11)->FusionCharID = 7100011;
    OpenDetail(11);
    EXPECT_EQ(TextOf("Detail/NickName"), GetML("CHAR_7100011_NICK"));
}

TEST_F(CharacterToolTipTest, OnlyAnOwnedHeroShowsItsTrust) {
    const auto detail = OpenDetail(11);
    EXPECT_TRUE(Shown("Detail/Trust"));
    detail->Open(MakeShared<CCharacterData>(CharacterSetup{.UID = 99, .ID = 2000002}));
    EXPECT_FALSE(Shown("Detail/Trust")) << "a hero that is not the player's has no trust with them";
}

// Hero 2000001 is born with three stars; its sixth takes 60 pieces, and the ninth is its last.
TEST_F(CharacterToolTipTest, PiecesCountTowardTheNextStarOrShowTheTop) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000001, .Quantity = 7});
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10, .Star = 5});
    EXPECT_EQ(CUICharacterDetail::PieceCountText(*inventory.GetCharacter(11)), "7/60");
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10, .Star = 9});
    EXPECT_EQ(CUICharacterDetail::PieceCountText(*inventory.GetCharacter(11)), "7/MAX");
    // One not owned gathers for the star it is born with, whatever star it is shown at.
    inventory.RemoveAll();
    const CCharacterData unowned(CharacterSetup{.ID = 2000001, .Star = 5});
    EXPECT_EQ(CUICharacterDetail::PieceCountText(unowned), "7/40");
}

}  // namespace
