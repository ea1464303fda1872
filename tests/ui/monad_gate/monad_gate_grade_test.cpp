#include "ui/monad_gate/monad_gate_grade.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "ui/controls/button.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

/// The first theme at grade 1 with grade 2 reached; its three grades are its depth rows 1 to 3.
struct MonadGateGradeTest : LobbyUITest {
    MonadGateGradeTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo info;
        info.MonadGateList = std::vector<WSMonadGateData>{{.ThemeID = 1, .MaxGrade = 2, .Grade = 1}};
        Gate->SetMonadGateInfo(info);
        Gate->InitThemeID();
        Gate->SetTheme(1);
        Service.Answer("monadGate/grade/change", R"({"MonadGateList":[{"ThemeID":1,"MaxGrade":2,"Grade":2}]})");
        Popup->Open();
        Play({"wait CUIMonadGateGradeSettingPopup/CurrentGrade", "seconds 0.5"});
    }
    ~MonadGateGradeTest() override { Gate->Release(); }

    /// The grade cells from the top.
    std::vector<Handle<Node>> Cells() const {
        std::vector<Handle<Node>> cells;
        for (const auto& cell : Popup->GetNode()->GetComponentsInChildren<CUIMonadGateGradeSettingScrollCell>())
            cells.push_back(cell->GetNode());
        return cells;
    }
    static bool Locked(const Handle<Node>& cell) { return cell->FindByName("Lock")->IsActive(); }
    static bool Selected(const Handle<Node>& cell) { return cell->FindByName("Selected")->IsActive(); }
    static bool Pressable(const Handle<Node>& cell) { return cell->GetComponent<CUIButton>()->Interactable(); }
    std::string CurrentGrade() const {
        return Popup->GetNode()->FindByName("CurrentGrade")->GetComponent<Text>()->GetText();
    }
    void ExpectNotice(const char* key) {
        Play({"wait CUIMessageBox/Message", "expect CUIMessageBox/Message " + GetML(key), "tap CUIMessageBox/Yes",
              "gone CUIMessageBox"});
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateGradeSettingPopup> Popup = Ui().GetUI<CUIMonadGateGradeSettingPopup>();
};

// The grades above the deepest reached are locked and take no press; the current one is chosen at the opening, and
// confirming it sends nothing but says so.
TEST_F(MonadGateGradeTest, OpensOnTheCurrentGradeWithTheUnreachedOnesLocked) {
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    const bool locked[] = {false, false, true};
    // The rows' reward ratios are 1000, 1250 and 1500 per mille.
    const char* ratio[] = {"1", "1.25", "1.5"};
    for (size_t grade = 0; grade < cells.size(); ++grade) {
        SCOPED_TRACE(grade + 1);
        EXPECT_EQ(cells[grade]->FindByName("RewardRate")->GetComponent<Text>()->GetText(), ratio[grade]);
        EXPECT_EQ(Locked(cells[grade]), locked[grade]);
        EXPECT_EQ(Pressable(cells[grade]), !locked[grade]);
        EXPECT_EQ(Selected(cells[grade]), grade == 0);
    }
    EXPECT_EQ(CurrentGrade(), GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", "1"));

    Popup->OnClickGradeSelect();
    ExpectNotice("SYS_MISSION_MONAD_GATE_LEVEL_SETTING_NOTICE_02");
    EXPECT_TRUE(Service.Requests("monadGate/grade/change").empty());
}

// A reached grade chosen and confirmed goes to the server as the theme's new grade, and the popup reads it back.
TEST_F(MonadGateGradeTest, AnotherReachedGradeIsSentAndShownOnceTheServerTakesIt) {
    Play({"tap CUIMonadGateGradeSettingPopup/GradeList/Grade[1]"});
    const auto cells = Cells();
    EXPECT_FALSE(Selected(cells[0]));
    EXPECT_TRUE(Selected(cells[1]));

    Popup->OnClickGradeSelect();
    ExpectNotice("SYS_MISSION_MONAD_GATE_LEVEL_SETTING_NOTICE_03");
    const Json sent = Service.Last("monadGate/grade/change");
    EXPECT_EQ(sent["ThemeID"].AsInt64(), 1);
    EXPECT_EQ(sent["Grade"].AsInt64(), 2);
    EXPECT_EQ(CurrentGrade(), GetML("SYS_MONAD_GATE_LOBBY_OBJECT_DESC_01", "2"));
}

}  // namespace
