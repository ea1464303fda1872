#include "data/characters/growth_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/framework/message_box.h"
#include "ui/monad_gate/monad_gate_members.h"
#include "ui/monad_gate/monad_gate_party.h"
#include "ui/ui_test.h"

#include <optional>

namespace {

constexpr int Leader = 2000001, Walker = 2000003, Straggler = 2000005;
/// A level-up of five for two characters of the run.
constexpr int TwoGrow = 936521;

/// The first of the run leads its team; the other two walk with it.
struct MonadGateGrowthTest : UITest {
    MonadGateGrowthTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateCharacterList =
            std::vector<WSMonadGateCharacterData>{{.CharID = Leader}, {.CharID = Walker}, {.CharID = Straggler}};
        info.MonadGateDeckList = std::vector<WSMonadGateDeckData>{{.Num = 0, .CharList = {Leader, 0, 0, 0}}};
        Gate->SetMonadGateInfo(info);
    }
    ~MonadGateGrowthTest() override { Gate->Release(); }

    void Open() {
        Popup->Open(
            MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(TwoGrow), [this] { ++Cancelled; },
            [this](std::vector<int> ids) { Grown = std::move(ids); });
        Step();
    }
    std::vector<Shared<CCharacterData>> Listed() const {
        return *Popup->GetNode()->FindByName("LevelList")->GetComponent<CUIMonadGateCharacterScrollview>()->CellData();
    }
    void Choose(int id) {
        for (const auto& character : Listed())
            if (character->ID() == id) return Popup->OnClickCellItem(character);
        Popup->OnClickCellItem(MonadGateRules::RunRecordCopy(*Gate->GetMonadCharacterData(id)));
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateCharacterGrowthPopup> Popup = Ui().GetUI<CUIMonadGateCharacterGrowthPopup>();
    std::optional<std::vector<int>> Grown;
    int Cancelled = 0;
};

// The team's own member stands in the team row, not in the list; a third choice is refused, and two confirm at once.
TEST_F(MonadGateGrowthTest, TheListLeavesOutTheTeamAndAFullChoiceConfirmsWithoutAsking) {
    Open();
    std::vector<int> listed;
    for (const auto& character : Listed()) listed.push_back(character->ID());
    EXPECT_EQ(listed, (std::vector<int>{Walker, Straggler}));

    Choose(Leader);
    Choose(Walker);
    Choose(Straggler);
    Popup->OnClickConfirm();
    ASSERT_TRUE(Grown);
    EXPECT_EQ(*Grown, (std::vector<int>{Leader, Walker}));
    Play({"gone CUIMonadGateCharacterGrowthPopup"});
    EXPECT_EQ(Cancelled, 0);
}

// A run record naming a character that the tables do not know is left out of the list; the others still show.
TEST_F(MonadGateGrowthTest, ARunRecordOfAnUnknownCharacterIsLeftOutOfTheList) {
    CWebRES_MonadGateInfo info;
    info.MonadGateCharacterList = std::vector<WSMonadGateCharacterData>{
        {.CharID = Leader}, {.CharID = Walker}, {.CharID = 1234567}, {.CharID = Straggler}};
    info.MonadGateDeckList = std::vector<WSMonadGateDeckData>{{.Num = 0, .CharList = {Leader, 0, 0, 0}}};
    Gate->SetMonadGateInfo(info);
    Open();
    std::vector<int> listed;
    for (const auto& character : Listed()) listed.push_back(character->ID());
    EXPECT_EQ(listed, (std::vector<int>{Walker, Straggler}));
    Popup->Close();
    Play({"gone CUIMonadGateCharacterGrowthPopup"});
}

// Fewer than the event allows asks first; no keeps the choice open, and closing without confirming rolls back.
TEST_F(MonadGateGrowthTest, AShortChoiceAsksFirstAndClosingWithoutConfirmingCancels) {
    Open();
    Choose(Straggler);
    Choose(Walker);
    Choose(Walker);
    Popup->OnClickConfirm();
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_FALSE(Grown);
    EXPECT_TRUE(Popup->IsOpen);

    Popup->OnClickConfirm();
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "gone CUIMessageBox/Yes",
          "gone CUIMonadGateCharacterGrowthPopup"});
    ASSERT_TRUE(Grown);
    EXPECT_EQ(*Grown, std::vector<int>{Straggler});
    EXPECT_EQ(Cancelled, 0);

    Grown.reset();
    Open();
    Popup->Close();
    Play({"gone CUIMonadGateCharacterGrowthPopup"});
    EXPECT_FALSE(Grown);
    EXPECT_EQ(Cancelled, 1);
}

/// Where the run's characters stand before a node, by their experience: levels 39, 41 and 60.
struct MonadGateGrowthResultTest : MonadGateGrowthTest {
    static constexpr int Level39 = 86792, Level41 = 99200, Level59 = 267032, Level60 = 279719, Level80 = 624179;

    void Place(int leaderExp, int walkerExp, int stragglerExp, uint8_t leaderStars = 0) {
        CWebRES_MonadGateInfo info;
        info.MonadGateCharacterList =
            std::vector<WSMonadGateCharacterData>{{.CharID = Leader, .Exp = leaderExp, .TransStar = leaderStars},
                                                  {.CharID = Walker, .Exp = walkerExp},
                                                  {.CharID = Straggler, .Exp = stragglerExp}};
        info.MonadGateDeckList = std::vector<WSMonadGateDeckData>{{.Num = 0, .CharList = {Leader, 0, 0, 0}}};
        Gate->SetMonadGateInfo(info);
    }
    Node& Shown(std::string_view path) const {
        // The first name is found anywhere in the popup, the rest as child names below it.
        const auto cut = path.find('/');
        auto node = Result->GetNode()->FindByName(path.substr(0, cut));
        if (node && cut != std::string_view::npos) node = node->FindByPath(path.substr(cut + 1));
        if (!node) throw std::runtime_error("no " + std::string(path));
        return *node;
    }
    std::string TextOf(std::string_view path) const { return Shown(path).GetComponent<Text>()->GetText(); }
    bool Active(std::string_view path) const { return Shown(path).IsActiveInTree(); }

    Handle<CUIMonadGateCharacterGrowthResultPopup> Result = Ui().GetUI<CUIMonadGateCharacterGrowthResultPopup>();
};

// A run member's level is read from the character level table; its four skills all stand at the level that the run
// gives for it.
TEST_F(MonadGateGrowthResultTest, AMembersLevelAndItsFourEqualSkillLevelsComeFromItsExperience) {
    const struct {
        int exp;
        int level;
        uint8_t skill;
    } cases[] = {{0, 1, 1}, {Level39, 39, 2}, {Level41, 41, 3}, {Level80, 80, 5}};
    for (const auto& [exp, level, skill] : cases) {
        SCOPED_TRACE(exp);
        const WSMonadGateCharacterData member{.CharID = Leader, .Exp = exp};
        EXPECT_EQ(member.Level(), level);
        EXPECT_EQ(member.SkillLevelList(), std::vector<uint8_t>(4, skill));
    }
}

// Only those who gained a level are noted, with the experience they had and have; none gained means no popup.
TEST_F(MonadGateGrowthResultTest, TheLevelUpCheckNotesOnlyThoseWhoRose) {
    Place(Level39, Level41, Level60);
    Gate->StorePrevCharacterDatas();
    EXPECT_TRUE(CUIMonadGateCharacterGrowthResultPopup::LevelUps().empty());

    Place(Level41, Level41 + 100, Level80);
    const auto changes = CUIMonadGateCharacterGrowthResultPopup::LevelUps();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].CharacterID, Leader);
    EXPECT_EQ(changes[0].BeforeExp, Level39);
    EXPECT_EQ(changes[0].AfterExp, Level41);
    EXPECT_EQ(changes[1].CharacterID, Straggler);
}

// The skill row shows only when the skill level rises: 39 to 41 goes from 2 to 3, 41 to 59 stays at 3, and 80 caps
// at 5.
TEST_F(MonadGateGrowthResultTest, LevelUpRowsShowTheSkillLevelOnlyWhenItRises) {
    Place(Level41, Level59, Level80);
    Result->OpenLevelUp({{Leader, Level39, Level41}, {Walker, Level41, Level59}, {Straggler, Level60, Level80}});
    Step();
    struct Case {
        std::string_view row, before, after, skillBefore, skillAfter;
    };
    for (const Case& expected :
         {Case{"Row1", "Lv.39", "Lv.41", "Skills Lv.2", "Skills Lv.3"}, Case{"Row2", "Lv.41", "Lv.59", "", ""},
          Case{"Row3", "Lv.60", "Lv.80", "Skills Lv.4", "Skills Lv.5"}}) {
        SCOPED_TRACE(expected.row);
        const std::string row(expected.row);
        EXPECT_TRUE(Active(row));
        EXPECT_EQ(TextOf(row + "/m_rootLevel/m_levelBefore"), expected.before);
        EXPECT_EQ(TextOf(row + "/m_rootLevel/m_levelAfter"), expected.after);
        EXPECT_EQ(Active(row + "/m_rootSkillLevel"), !expected.skillBefore.empty());
        if (expected.skillBefore.empty()) continue;
        EXPECT_EQ(TextOf(row + "/m_rootSkillLevel/m_skillBefore"), expected.skillBefore);
        EXPECT_EQ(TextOf(row + "/m_rootSkillLevel/m_skillAfter"), expected.skillAfter);
    }
    EXPECT_FALSE(Active("Row4"));
    EXPECT_FALSE(Active("Added"));
    EXPECT_TRUE(Active("Stat1"));
}

// The event's growth picks the list: a level-up leaves out those at the top level, but not the team's own, who can
// still be chosen; an evolution lists everyone off the team, whatever their level. The count names the growth.
TEST_F(MonadGateGrowthResultTest, TheGrowthPicksItsListAndTheTopLevelIsLeftOutOfTheLevelListOnly) {
    const int top = GrowthTables::Instance().GetExpCharacterTemplet(110)->TotalExp;
    Place(top, top, Level41);
    const auto ids = [](const std::vector<Shared<CCharacterData>>& characters) {
        std::vector<int> listed;
        for (const auto& character : characters) listed.push_back(character->ID());
        return listed;
    };
    const auto list = [&](const char* name) {
        return Popup->GetNode()->FindByName(name)->GetComponent<CUIMonadGateCharacterScrollview>();
    };
    const auto deck = [&] { return Popup->GetNode()->FindByName("Deck1")->GetComponent<CUIMonadGateCharacterDeck>(); };
    const auto count = [&] { return Popup->GetNode()->FindByName("Count")->GetComponent<Text>()->GetText(); };
    constexpr int Evolution = 936531;

    Open();
    EXPECT_TRUE(list("LevelList")->GetNode()->IsActive());
    EXPECT_FALSE(list("EvolutionList")->GetNode()->IsActive());
    EXPECT_EQ(ids(*list("LevelList")->CellData()), std::vector<int>{Straggler});
    EXPECT_TRUE(deck()->GetNode()->IsActive());
    EXPECT_FALSE(deck()->m_UseEvolution);
    Choose(Leader);
    EXPECT_EQ(Popup->Chosen(), std::vector<int>{Leader});
    EXPECT_EQ(count(), GetML("SYS_MONAD_GATE_HERO_LV_UP", "5", "1", "2"));
    Popup->Close();
    Play({"gone CUIMonadGateCharacterGrowthPopup"});

    Popup->Open(MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(Evolution), {}, {});
    Step();
    EXPECT_FALSE(list("LevelList")->GetNode()->IsActive());
    EXPECT_TRUE(list("EvolutionList")->GetNode()->IsActive());
    EXPECT_EQ(ids(*list("EvolutionList")->CellData()), (std::vector<int>{Walker, Straggler}));
    EXPECT_TRUE(deck()->m_UseEvolution);
    EXPECT_TRUE(Popup->Chosen().empty());
    EXPECT_EQ(count(), GetML("SYS_MONAD_GATE_HERO_EVOLUTION_LV_UP", "1", "0", "2"));
}

// A second join with no star left to gain says so, hides the power after and shows HP, attack and defence as they are.
TEST_F(MonadGateGrowthResultTest, AStarResultWithNoRiseShowsOnlyThreeStatsBefore) {
    Place(Level41, Level41, Level41, 3);
    Result->OpenStar(Leader, 3, 3);
    Step();
    EXPECT_TRUE(Active("One"));
    EXPECT_FALSE(Active("Several"));
    EXPECT_TRUE(Active("Added"));
    EXPECT_NE(TextOf("Added").find("no star left to gain"), std::string::npos);
    EXPECT_FALSE(Active("PowerAfterRow"));
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const std::string path = "Stat" + std::to_string(row + 1);
        EXPECT_EQ(Active(path), row < 3);
        if (row < 3) EXPECT_FALSE(Active(path + "/m_statAfter"));
    }

    Result->OpenStar(Leader, 2, 3);
    Step();
    EXPECT_NE(TextOf("Added").find("gained a star"), std::string::npos);
    EXPECT_TRUE(Active("PowerAfterRow"));
}

}  // namespace
