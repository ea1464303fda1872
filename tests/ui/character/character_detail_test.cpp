#include "ui/character/character_detail.h"

#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

#include <algorithm>

namespace {

struct CharacterDetailTest : LobbyUITest {
    CharacterDetailTest() { CPlayer::CharacterInventory().RemoveAll(); }
    ~CharacterDetailTest() override {
        if (m_Panel) m_Panel->DestroyNow();
        CPlayer::CharacterInventory().RemoveAll();
    }

    Handle<CUICharacterDetail> Panel() {
        EnterLobby();
        m_Panel = Instantiate("CUICharacterDetail", Node::FindAnywhere("CUIRoot/UIRootRect"));
        return m_Panel ? m_Panel->GetComponent<CUICharacterDetail>() : nullptr;
    }
    bool Shown(std::string_view name) const {
        const Handle<Node> node = m_Panel->FindByName(name);
        return node && node->IsActiveInTree();
    }
    int StatLinesShown() const {
        int shown = 0;
        for (int n = 1; n <= 12; ++n) shown += Shown("Stat" + std::to_string(n));
        return shown;
    }
    std::string TextOf(std::string_view name) const {
        return m_Panel->FindByName(name)->GetComponent<Text>()->GetText();
    }

    Handle<Node> m_Panel;
};

// Opened without a list the panel shows the twelve detailed stats; its first detail tap keeps them, the second folds
// them to the four simple ones, and the next opening starts over.
TEST_F(CharacterDetailTest, TheDetailButtonKeepsTheDetailedStatsFirstAndFoldsThemSecond) {
    const auto panel = Panel();
    ASSERT_TRUE(panel);
    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 8, .ID = 2000001, .Level = 10});
    panel->Open(hero);
    EXPECT_EQ(StatLinesShown(), 12);
    panel->OnClickShowDetail();
    EXPECT_EQ(StatLinesShown(), 12);
    panel->OnClickShowDetail();
    EXPECT_EQ(StatLinesShown(), 4);
    EXPECT_EQ(panel->StatTypes(), CUICharacterDetail::StatTypeSImpleList);
    panel->Open(hero);
    EXPECT_EQ(StatLinesShown(), 12);
}

// A hero above its cap reads its own level as the cap; the trust badge shows only for a hero that the player owns.
TEST_F(CharacterDetailTest, AHeroAboveItsCapReadsItsLevelAsTheCapAndOnlyAnOwnedHeroShowsItsTrust) {
    const auto panel = Panel();
    ASSERT_TRUE(panel);
    const auto stranger = MakeShared<CCharacterData>(CharacterSetup{.UID = 8, .ID = 2000001, .Level = 70});
    stranger->MaxLevel = 60;
    panel->Open(stranger);
    EXPECT_EQ(TextOf("MaxLevel"), "/70");
    EXPECT_EQ(TextOf("LevelText"), GetML("SYS_COMMON_LEVELTXT", 70));
    EXPECT_FALSE(Shown("Trust"));

    const auto owned = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 9, .ID = 2000002});
    panel->Open(owned);
    EXPECT_TRUE(Shown("Trust"));
    EXPECT_EQ(TextOf("MaxLevel"), "/" + std::to_string(owned->MaxLevel));
}

// Below its cap a hero's gauge counts the experience into its level against the level's span; in the synchro room the
// level takes the synchro colour and its mark, and the gauge stands full without numbers.
TEST_F(CharacterDetailTest, TheGaugeCountsIntoTheLevelAndTheSynchroRoomFillsIt) {
    const auto panel = Panel();
    ASSERT_TRUE(panel);
    const auto rows = GrowthTables::Instance().GetExpTempletList(11);
    ASSERT_GE(rows.size(), 11u);
    const int base = rows[9]->TotalExp, next = rows[10]->TotalExp;
    ASSERT_EQ(rows[9]->Level, 10);
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 9, .ID = 2000002, .Level = 10, .Exp = base + 100});
    ASSERT_FALSE(hero->IsMaxLevel());
    const auto gauge = m_Panel->FindByName("ExpGauge")->FindByName("Fill")->GetComponent<Image>();
    ASSERT_TRUE(gauge);

    panel->Open(hero);
    EXPECT_EQ(TextOf("Exp"), "100");
    EXPECT_TRUE(Shown("Exp"));
    EXPECT_EQ(TextOf("MaxExp"), Format("/{0}", next - base));
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 100.f / float(next - base));
    EXPECT_FALSE(Shown("SynchroMark"));
    const Color normal = m_Panel->FindByName("LevelText")->GetComponent<Text>()->GetColor();

    CPlayer::CharacterInventory().InSynchroCharacterIDs = {hero->ID()};
    panel->Open(hero);
    EXPECT_TRUE(Shown("SynchroMark"));
    EXPECT_FALSE(Shown("Exp"));
    EXPECT_EQ(TextOf("MaxExp"), "");
    EXPECT_FLOAT_EQ(gauge->FillAmount(), 1.f);
    EXPECT_NE(m_Panel->FindByName("LevelText")->GetComponent<Text>()->GetColor(), normal);
    EXPECT_EQ(m_Panel->FindByName("LevelText")->GetComponent<Text>()->GetColor(), panel->m_SynchroColor);
    CPlayer::CharacterInventory().InSynchroCharacterIDs.clear();
}

// A boss buff group whose rows name no option hides the button; otherwise the descriptions come one a line, by the
// rank they start at, a row without a description adding none.
TEST_F(CharacterDetailTest, TheBossBuffButtonShowsOnlyForAGroupWithAnOption) {
    LoadRows(TEMPLET_TYPE::SingularityBossRankBuffTemplet, R"(
        <Row ID="1" GroupID="1" BuffActiveRank="1" OptionDesc="SYS_OK"/>
        <Row ID="2" GroupID="2" BuffActiveRank="3" OptionID="B3" OptionDesc="SYS_CANCEL"/>
        <Row ID="3" GroupID="2" BuffActiveRank="1" OptionID="B1" OptionDesc="SYS_OK"/>
        <Row ID="4" GroupID="2" BuffActiveRank="2" OptionID="B2"/>)");
    const auto panel = Panel();
    ASSERT_TRUE(panel);
    panel->Open(MakeShared<CCharacterData>(CharacterSetup{.UID = 8, .ID = 2000001}));
    panel->SetExBuffInfo(1);
    EXPECT_FALSE(Shown("ExBuff"));
    panel->SetExBuffInfo(2);
    EXPECT_TRUE(Shown("ExBuff"));
    EXPECT_EQ(m_Panel->FindByName("ExBuffToolTip")->GetComponentInChildren<Text>(true)->GetText(),
              GetML("SYS_OK") + "\n" + GetML("SYS_CANCEL"));
    panel->SetExBuffInfo(0);
    EXPECT_FALSE(Shown("ExBuff"));
}

}  // namespace
