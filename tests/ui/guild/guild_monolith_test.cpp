#include "ui/guild/guild_monolith.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/ui_test.h"

#include <string>

namespace {

/// A member hall whose second effect is a buff and a gold hall, both built at level 1 and raised to level 2, and a
/// training hall not yet built.
class GuildMonolithTest : public UITest {
protected:
    GuildMonolithTest() {
        LoadRows(TEMPLET_TYPE::GuildMonolithTemplet, R"(
            <Row ID="8400101" MonolithLevel="1" NextLevelID="8400102" BasicMonolith="1" Type="MEMBER"
                 NameID="SYS_GUILD_MONOLITH_MEMBER" Image="GUILD_MONOLITH_MEMBER" EffectType="MAX_GUILD_MEMBER,GUILD_GOLD_BUFF" EffectValue="30,50"/>
            <Row ID="8400102" MonolithLevel="2" NextLevelID="0" Type="MEMBER" NameID="SYS_GUILD_MONOLITH_MEMBER" Image="GUILD_MONOLITH_MEMBER"
                 CostValue="1200" EffectType="MAX_GUILD_MEMBER,GUILD_GOLD_BUFF" EffectValue="35,75"/>
            <Row ID="8400120" MonolithLevel="1" NextLevelID="8400121" BasicMonolith="1" Type="GOLD"
                 NameID="SYS_GUILD_MONOLITH_GOLD" Image="GUILD_MONOLITH_GOLD" EffectType="GUILD_GOLD_BUFF" EffectValue="50"/>
            <Row ID="8400121" MonolithLevel="2" NextLevelID="0" Type="GOLD" NameID="SYS_GUILD_MONOLITH_GOLD" Image="GUILD_MONOLITH_GOLD"
                 CostValue="800" EffectType="GUILD_GOLD_BUFF" EffectValue="75"/>
            <Row ID="8400130" MonolithLevel="0" NextLevelID="8400131" BasicMonolith="1" Type="EXP"
                 NameID="SYS_GUILD_MONOLITH_EXP" Image="GUILD_MONOLITH_EXP"/>
            <Row ID="8400131" MonolithLevel="1" NextLevelID="0" Type="EXP" NameID="SYS_GUILD_MONOLITH_EXP" Image="GUILD_MONOLITH_EXP"
                 CostValue="600" EffectType="GUILD_EXP_BUFF" EffectValue="30"/>)");
        WSGuildInfo record;
        record.GuildUID = 77;
        const auto guild = MakeShared<CGuildInfo>(record);
        guild->m_Monolith = {8400101, 8400120, 8400130};
        guild->m_MyGuildPosition = GUILD_MEMBER_POSITION::MASTER;
        guild->m_nMedal = 5000;
        CPlayer::Guild().m_MyGuildInfo = guild;
    }
    ~GuildMonolithTest() override { CPlayer::Guild().RemoveAll(); }
};

}  // namespace

// The first effect reads in its own form, a buff in tenths of a percent; the second is a count whatever its type.
// A level that asks for no guild level still shows its need, met.
TEST_F(GuildMonolithTest, TheUpgradeShowsTheFirstEffectInItsFormAndTheSecondAsACount) {
    const struct {
        int building;
        std::string firstBefore, firstAfter, cost;
        bool second;
        std::string secondBefore, secondAfter;
    } cases[] = {
        {0, "30", "35", "1200", true, "50", "75"},
        {1, "5%", "7.5%", "800", false, "", ""},
        {2, "0%", "3%", "600", false, "", ""},  // a building not yet built has no value before
    };
    const Handle<CUIGuildMonolith> window = Ui().GetUI<CUIGuildMonolith>();
    window->Open();
    Step(2);
    for (const auto& c : cases) {
        window->OnClickItem(c.building);
        Play({"wait CUIGuildMonolith/UpgradePopup",
              "expect CUIGuildMonolith/UpgradeFirstBefore \"" + c.firstBefore + "\"",
              "expect CUIGuildMonolith/UpgradeFirstAfter \"" + c.firstAfter + "\"",
              "expect CUIGuildMonolith/UpgradeCostMet \"" + c.cost + "\"",
              "expect CUIGuildMonolith/UpgradeLevelMet \"Lv.0\""});
        if (c.second) {
            Play({"expect CUIGuildMonolith/UpgradeSecondBefore \"" + c.secondBefore + "\"",
                  "expect CUIGuildMonolith/UpgradeSecondAfter \"" + c.secondAfter + "\""});
        } else {
            Play({"gone CUIGuildMonolith/UpgradeSecond"});
        }
        Play({"tap CUIGuildMonolith/UpgradeCancel", "gone CUIGuildMonolith/UpgradePopup"});
    }
}

// The result compares the level left with the level reached, in the upgrade's own forms.
TEST_F(GuildMonolithTest, TheResultTellsTheLevelReachedAndComparesTheEffectsAsTheUpgradeDid) {
    const Handle<CUIGuildMonolith> window = Ui().GetUI<CUIGuildMonolith>();
    window->Open();
    Step(2);
    window->GetNode()
        ->FindByName("ResultPopup")
        ->GetComponent<CUIGuildMonolithLevelUpResultPopup>()
        ->SetData(8400101, 8400102);
    Play({"wait CUIGuildMonolith/ResultPopup",
          "expect CUIGuildMonolith/ResultMessage \"" +
              GetML("SYS_GUILD_MONOLITH_UPGRADE_FINISH_MES", 2, GetML("SYS_GUILD_MONOLITH_MEMBER")) + "\"",
          "expect CUIGuildMonolith/ResultFirstBefore \"30\"", "expect CUIGuildMonolith/ResultFirstAfter \"35\"",
          "expect CUIGuildMonolith/ResultSecondBefore \"50\"", "expect CUIGuildMonolith/ResultSecondAfter \"75\""});
    // The back step hides the result first and only then leaves.
    EXPECT_TRUE(window->OnTopSubMenuBackStep());
    Play({"gone CUIGuildMonolith/ResultPopup"});
}

// A sub-master sees the upgrade but not its button, and is told why; a building at its top opens nothing.
TEST_F(GuildMonolithTest, OnlyTheMasterUpgradesAndABuildingAtItsTopSaysSo) {
    CPlayer::Guild().m_MyGuildInfo->m_MyGuildPosition = GUILD_MEMBER_POSITION::SUB_MASTER;
    const Handle<CUIGuildMonolith> window = Ui().GetUI<CUIGuildMonolith>();
    window->Open();
    Step(2);
    window->OnClickItem(1);
    Play({"wait CUIGuildMonolith/UpgradeButtonOff", "gone CUIGuildMonolith/UpgradeButton",
          "tap CUIGuildMonolith/UpgradeButtonOff", "wait CUIMessageBox/Toast",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_GUILD_MONOLITH_NO_MASTER_MES") + "\"",
          "tap CUIGuildMonolith/UpgradeCancel", "gone CUIGuildMonolith/UpgradePopup"});
    CPlayer::Guild().m_MyGuildInfo->m_Monolith = {8400102, 8400120, 8400130};
    window->Init();
    window->OnClickItem(0);
    Play({"wait CUIMessageBox/Toast",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_GUILD_MONOLITH_MAX_LEVEL_MES") + "\"",
          "gone CUIGuildMonolith/UpgradePopup"});
}

// The effects list keeps the guild's own order of buildings and leaves out one that has no effect yet.
TEST_F(GuildMonolithTest, TheEffectsListKeepsTheGuildsOrderAndOnlyBuildingsWithAnEffect) {
    CPlayer::Guild().m_MyGuildInfo->m_Monolith = {8400120, 8400130, 8400101};
    const Handle<CUIGuildMonolith> window = Ui().GetUI<CUIGuildMonolith>();
    window->Open();
    Step(2);
    window->OnClickInfoButton();
    Play({"wait CUIGuildMonolith/InfoPopup", "wait CUIGuildMonolith/InfoCell/InfoBG",
          "expect CUIGuildMonolith/InfoCell/InfoName \"Lv.1 " + GetML("SYS_GUILD_MONOLITH_GOLD") + "\"",
          "expect CUIGuildMonolith/InfoCell[1]/InfoName \"Lv.1 " + GetML("SYS_GUILD_MONOLITH_MEMBER") + "\"",
          "gone CUIGuildMonolith/InfoCell[2]"});
    EXPECT_TRUE(window->OnTopSubMenuBackStep());
    Play({"gone CUIGuildMonolith/InfoPopup"});
}
