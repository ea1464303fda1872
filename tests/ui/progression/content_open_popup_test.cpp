/*
 * Drives the popup that announces an opened content, and the toasts and texts that say why a
 * content is still closed. Direct calls start an action, and Play scripts then let the interface
 * run, tap it and wait for windows to come and go. Table rows, the server time and the server's
 * locks are shared state, so they are set before the call that depends on them. Expected words
 * come from GetML with the same keys, so no wording is fixed here.
 */
#include "ui/progression/content_open_popup.h"

#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/missions/content_lock_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/message_box.h"
#include "ui/ui_test.h"

#include <regex>

using ContentOpenPopupTest = UITest;

TEST_F(ContentOpenPopupTest, ItLeadsOnOnlyForAContentWithAMenu) {
    for (const MENU_STATE menu : {MENU_STATE::GUILD, MENU_STATE::NONE}) {
        CContentLockTemplet content;
        content.DescTextIDSymbol = Symbol("LOCK_OPENED_BATTLE_AUTO");
        content.ShortcutMenu = menu;

        const auto result = Ui().GetUI<CUIContentOpenPopup>()->Open(&content);
        // The wait for the popup to go also keeps the content, a local of this pass, alive for as
        // long as the popup is up.
        Play({"seconds 2", "tap CUIContentOpenPopup/Confirm", "gone CUIContentOpenPopup"});
        EXPECT_TRUE(result->IsDone);
        // Confirming finishes the result either way; its value tells whether to lead on, so GUILD
        // gives true and NONE gives false.
        EXPECT_EQ(result->Value, menu != MENU_STATE::NONE);
    }
}

// The windows behind wait while the announcement plays, and take input again however it ends.
TEST_F(ContentOpenPopupTest, TheWindowsBehindTakeInputAgainEvenWhenTheOpeningIsCutShort) {
    const auto behind = CUIMessageBox::OpenMessage(GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_OK"));
    Play({"wait CUIMessageBox"});
    CContentLockTemplet content;
    content.DescTextIDSymbol = Symbol("LOCK_OPENED_BATTLE_AUTO");
    for (const bool cutShort : {false, true}) {
        const auto result = Ui().GetUI<CUIContentOpenPopup>()->Open(&content);
        // Nothing plays between Open and this check, so the lock has to be taken within Open
        // itself.
        EXPECT_TRUE(behind->IsLocked());
        if (cutShort) {
            // Back is pressed with no wait before it, while the opening has barely begun.
            Play({"back", "gone CUIContentOpenPopup"});
        } else {
            Play({"seconds 2", "tap CUIContentOpenPopup/Confirm", "gone CUIContentOpenPopup"});
        }
        EXPECT_TRUE(result->IsDone);
        EXPECT_FALSE(behind->IsLocked()) << cutShort;
    }
}

TEST_F(ContentOpenPopupTest, AClosedContentSaysWhatOpensItUnlessOnlyTheServerHoldsIt) {
    using enum CONTENT_LOCK_TYPE;
    // 10 January lies between the start on the 9th and the end on the 11th, so both server locks
    // below are in force.
    CPlayer::SetServerTime(DateTime(2030, 1, 10));
    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector<WSContentLockData>{{int(PVP), 0, "2030-01-09 00:00:00", "2030-01-11 00:00:00", 0},
                                       {int(CHARACTER_EVOLUTION), 0, "2030-01-09 00:00:00", "2030-01-11 00:00:00", 0}});
    // Both types are held by the server, but only PVP falls back to the general notice;
    // CHARACTER_EVOLUTION still tells its own condition.
    const std::pair<CONTENT_LOCK_TYPE, std::string> cases[] = {
        {PVP, GetML("SYS_CONTENTS_CLOSE_BY_TOOL")},
        {CHARACTER_EVOLUTION, GetML("LOCK_CHARACTER_EVOLUTION")},
    };
    for (const auto& [type, told] : cases) {
        CUIContentManager::LockInfoMessage(type);
        // The toast must be gone before the next pass, or the next expectation could meet the
        // earlier words.
        Play({"expect CUIMessageBox/Toast \"" + told + "\"", "timeout 5", "gone CUIMessageBox"});
    }
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

TEST_F(ContentOpenPopupTest, TheClosedHardStoryNamesTheLastStageOfTheTenthAreaAndIsSilentWithoutIt) {
    // The sample story has no tenth area: there is no stage to name.
    CUIContentManager::LockInfoMessage(MENU_STATE::ADVENTURE_HARD);
    // Gives a toast the time to appear, so that its absence means something.
    Play({"seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIMessageBox/Toast"));

    // Rows 1001 and 1002 take area 10 from the defaults, while 1101 sets its own area 11. The
    // stage to name is therefore 1002, the last of area 10, and not the highest ID loaded.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Defaults AreaID="10" DungeonMode="DM_NORMAL"/>
        <Row ID="1001" NameIDSymbol="SYS_OK"/><Row ID="1002" NameIDSymbol="SYS_CANCEL"/><Row ID="1101" AreaID="11"/>)");
    const auto last = StageTables::Instance().GetDungeonTemplet(1002);
    ASSERT_TRUE(last);
    CUIContentManager::LockInfoMessage(MENU_STATE::ADVENTURE_HARD);
    const std::string told = GetML("SYS_AREA_LOCK_MES", GetML("SYS_CONTENTS_OPEN_DESC_HARD") + " <color=#f7ce54>" +
                                                            last->SeasonFullName() + "</color>");
    // The label reads the words without their colour.
    Play({"expect CUIMessageBox/Toast \"" + std::regex_replace(told, std::regex("<[^>]*>"), "") + "\"", "timeout 5",
          "gone CUIMessageBox"});
}

// A dungeon condition names the stage to clear, under the content's name where that has a text of its own.
TEST_F(ContentOpenPopupTest, ALockTextNamesTheStageToClearUnderTheContentsNameWhereThatHasAText) {
    using enum CONTENT_LOCK_TYPE;
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="9" DungeonMode="DM_NORMAL" NameIDSymbol="SYS_OK"/>)");
    // Rows without a condition value of their own point at stage 9. Row 3 points at 404 instead,
    // which is not the stage loaded above, and its text comes out empty. A LockTextID that names a
    // text replaces the stage line, as in row 4, but does nothing for the tutorial condition of
    // row 5.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(<Defaults UnLockConditionValue="9"/>
        <Row ID="1" ContentType="BATTLE_AUTO"/>
        <Row ID="2" ContentType="GUILD" LockTextID="0"/>
        <Row ID="3" ContentType="MAIN_MENU_PVP" UnLockConditionValue="404"/>
        <Row ID="4" ContentType="BATTLE_SPEED" LockTextID="SYS_CANCEL"/>
        <Row ID="5" ContentType="EQUIP_ALL" UnLockConditionType="TUTORIAL_CLEAR" LockTextID="SYS_CANCEL"/>
        <Row ID="6" ContentType="UNEQUIP_ALL" UnLockConditionType="MONAD_CLEAR" LockTextID="SYS_CANCEL"/>)");
    const std::string stage =
        GetML("SYS_CONTENT_LOCK_MSG", StageTables::Instance().GetDungeonTemplet(9)->SeasonFullName());
    // BATTLE_MENU has no row above and stands for a content without a lock, whose text is empty.
    const std::pair<CONTENT_LOCK_TYPE, std::string> cases[] = {
        // The breaks stay as the texts write them.
        {BATTLE_AUTO, "<color=#ffd133>" + GetML("SYS_CONTENS_LOCK_BATTLE_AUTO") + "</color>\\n\\n" + stage},
        {GUILD, stage},
        {MAIN_MENU_PVP, ""},
        {BATTLE_SPEED, GetML("SYS_CANCEL")},
        {EQUIP_ALL, ""},
        {UNEQUIP_ALL, GetML("SYS_CANCEL")},
        {BATTLE_MENU, ""}};
    for (const auto& [type, text] : cases) EXPECT_EQ(CUIContentManager::GetLockText(type), text) << EnumName(type);
}
