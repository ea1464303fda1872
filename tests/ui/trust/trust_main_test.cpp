#include "ui/trust/trust_main.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "drive/screen.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/trust/trust.h"
#include "features/trust/trust_presents.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_sound.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/scenario/scenario_dialog.h"
#include "ui/trust/trust_like_popup.h"
#include "ui/trust/trust_lists.h"
#include "ui/trust/trust_present_popup.h"
#include "ui/trust/trust_present_section.h"
#include "ui/trust/trust_rewards.h"

#include <algorithm>

namespace {

constexpr int64_t Kael = 21;             // the first hero, with trust voices, faces, talks and touches
constexpr int64_t Quiet = 22;            // a hero with neither talks nor touches
constexpr int ThreePartVoice = 7420203;  // opens at trust 10
constexpr int TrustTen = 1260;
constexpr int TrustFive = 460;

struct TrustMainTest : LobbyUITest {
    TrustMainTest() {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList.clear();
    }
    ~TrustMainTest() override {
        CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList.clear();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    Handle<CUITrustMain> OpenTrust(int trustExp, int64_t uid = Kael, int id = 2000001) {
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .TrustExp = trustExp});
        EnterLobby();
        CPlayer::SelectedCharacterUID = uid;
        Ui().MoveWindow(MENU_STATE::CHARACTER_TRUST, uid, false);
        Play({"wait CUITrustMain/TrustLevel", "seconds 1"});
        return Ui().GetUI<CUITrustMain>();
    }

    /// What a cell's play button does: it marks its voice as playing, then hands it to the window.
    static void PressPlay(const Handle<CUITrustMain>& window, const Shared<CTrustVoiceData>& voice) {
        voice->isPlaying = true;
        window->OnClickVoicePlay(voice);
    }

    static Shared<CTrustVoiceData> Voice(int id) {
        for (const auto& voice : CTrust::GetData(Kael)->VoiceList)
            if (voice->m_nVoiceID == id) return voice;
        return nullptr;
    }
};

// Moved to from the lobby, the trust window stands over the hero's card and the roster, which back leads through.
TEST_F(TrustMainTest, AMoveFromTheLobbyPutsTheCardAndTheRosterUnderTheTrustWindow) {
    OpenTrust(TrustTen);
    const std::vector<std::string> expected = {"CUILobby", "CUICharacterMainPage", "CUICharacterInfo", "CUITrustMain"};
    EXPECT_EQ(Ui().OpenedWindowSteps(), expected);
}

TEST_F(TrustMainTest, AVoiceOfThreeFilesPlaysThemInOrderAndEndsOnTheChosenFace) {
    const auto window = OpenTrust(TrustTen);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5"});
    const auto voice = Voice(ThreePartVoice);
    ASSERT_TRUE(voice);
    window->OnClickVoiceSlot(voice);
    PressPlay(window, voice);
    EXPECT_EQ(window->CurrentPlayID(), ThreePartVoice);
    ASSERT_TRUE(window->PlayVoiceList());
    EXPECT_EQ(window->PlayVoiceList()->size(), 3u);
    EXPECT_TRUE(voice->isPlaying);
    Play(
        {"expect CUITrustMain/MentText \"I was seven when the camp burned. This ember is all that was left of it. I "
         "never "
         "told anyone that. Until now. \""});

    int furthest = window->CurrentPlayVoiceIndex();
    for (int frame = 0; frame < 600 && window->CurrentPlayID() != 0; ++frame) {
        Play({"seconds 0.02"});
        furthest = std::max(furthest, window->CurrentPlayVoiceIndex());
    }
    EXPECT_EQ(furthest, 3) << "every file was started";
    EXPECT_EQ(window->CurrentPlayID(), 0);
    EXPECT_FALSE(voice->isPlaying) << "the list's play button is back";
    EXPECT_EQ(window->CurrentFaceType(), EXPRESSION_TYPE::NORMAL);
    Play({"gone CUITrustMain/Ment"});
}

TEST_F(TrustMainTest, TheStopButtonEndsTheVoiceWithoutStartingItsNextFile) {
    const auto window = OpenTrust(TrustTen);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5"});
    const auto voice = Voice(ThreePartVoice);
    ASSERT_TRUE(voice);
    window->OnClickVoiceSlot(voice);
    PressPlay(window, voice);
    ASSERT_EQ(window->CurrentPlayVoiceIndex(), 1);
    window->OnClickVoiceStop(voice);
    EXPECT_EQ(window->CurrentPlayID(), 0);
    EXPECT_EQ(window->CurrentPlayVoiceIndex(), -1);
    EXPECT_FALSE(window->PlayVoiceList());
    EXPECT_FALSE(voice->isPlaying);
    Play({"seconds 1", "gone CUITrustMain/Ment"});
    EXPECT_EQ(window->CurrentPlayID(), 0) << "nothing went on playing";
}

// Closed in the middle of a voice, the window ends it: the next opening finds no voice under way and the voice's cell
// with its play button back.
TEST_F(TrustMainTest, ClosingDuringAVoiceEndsIt) {
    const auto window = OpenTrust(TrustTen);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5"});
    const auto voice = Voice(ThreePartVoice);
    ASSERT_TRUE(voice);
    window->OnClickVoiceSlot(voice);
    PressPlay(window, voice);
    ASSERT_EQ(window->CurrentPlayID(), ThreePartVoice);
    Play({"back", "gone CUITrustMain", "seconds 0.5"});
    EXPECT_EQ(window->CurrentPlayID(), 0);
    EXPECT_FALSE(window->PlayVoiceList());
    EXPECT_FALSE(voice->isPlaying);
}

TEST_F(TrustMainTest, ATapOnTheModelPlaysAnOpenVoiceAndNothingWithoutOne) {
    auto window = OpenTrust(TrustFive);
    window->PlayRandomVoice();
    const std::vector<int> open = {7420201, 7420202, 7420204, 7420205};
    EXPECT_NE(std::ranges::find(open, window->CurrentPlayID()), open.end()) << window->CurrentPlayID();

    // A hero without trust voices says nothing, and nothing breaks.
    Play({"back", "seconds 1"});
    window = OpenTrust(0, Quiet, 2000007);
    window->PlayRandomVoice();
    EXPECT_EQ(window->CurrentPlayID(), 0);
}

TEST_F(TrustMainTest, ATapOnTheModelDuringAListVoiceGivesItsCellThePlayButtonBack) {
    const auto window = OpenTrust(TrustTen);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5"});
    const auto voice = Voice(ThreePartVoice);
    ASSERT_TRUE(voice);
    window->OnClickVoiceSlot(voice);
    PressPlay(window, voice);
    ASSERT_TRUE(voice->isPlaying);
    window->PlayRandomVoice();
    EXPECT_NE(window->CurrentPlayID(), 0);
    // Whichever voice the tap drew, none of the list's cells claims to be playing it.
    for (const auto& entry : CTrust::GetData(Kael)->VoiceList) EXPECT_FALSE(entry->isPlaying) << entry->m_nVoiceID;
}

TEST_F(TrustMainTest, ATapOnAVoiceCellPlaysItsVoice) {
    const auto window = OpenTrust(TrustFive);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5", "tap CUITrustMain/VoiceList/m_CellObject[1]", "seconds 0.2"});
    EXPECT_NE(window->CurrentPlayID(), 0);
    EXPECT_TRUE(CanReach("CUITrustMain/VoiceList/m_CellObject[1]/Stop"));
    EXPECT_TRUE(ShownNodes::Find("CUITrustMain/VoiceList/m_CellObject[1]/Play").empty());
}

// A voice above the hero's trust shows its opening level, no button, and a tap on its cell plays nothing.
TEST_F(TrustMainTest, ALockedVoiceCellShowsNeitherButtonAndATapOnItPlaysNothing) {
    const auto window = OpenTrust(TrustFive);
    Play({"tap CUITrustMain/VoiceTab", "seconds 0.5", "drag CUITrustMain/VoiceList 0 600", "seconds 1"});
    Handle<Node> locked;
    for (const Handle<Node>& cell : ShownNodes::Find("CUITrustMain/VoiceList/m_CellObject"))
        if (std::ranges::count(ShownNodes::Texts(*cell), "Opens at Trust 10")) locked = cell;
    ASSERT_TRUE(locked) << "the voice of trust 10 is in the list";
    EXPECT_TRUE(locked->FindByName("Lock")->IsActiveInTree());
    EXPECT_FALSE(locked->FindByName("Play")->IsActiveInTree());
    EXPECT_FALSE(locked->FindByName("Stop")->IsActiveInTree());
    locked->GetComponent<CUITrustVoiceScrollCell>()->OnCellClick();
    Play({"seconds 0.2"});
    EXPECT_EQ(window->CurrentPlayID(), 0);
    EXPECT_FALSE(Voice(ThreePartVoice)->isPlaying);
}

TEST_F(TrustMainTest, TheFacePageOpensTheRewardedFacesAndMakesTheChosenOneTheHerosOwn) {
    const auto window = OpenTrust(TrustFive);
    Play({"wait CUITrustMain/FaceList", "seconds 0.5",
          "expect CUITrustMain/FaceList/m_CellObject[2]/FaceName \"Special 1\"",
          "expect CUITrustMain/FaceList/m_CellObject[3]/LockText \"Opens at Trust 10\"",
          "tap CUITrustMain/FaceList/m_CellObject[3]"});
    EXPECT_EQ(window->CurrentFaceType(), EXPRESSION_TYPE::NORMAL) << "a locked face is not shown";
    Play({"tap CUITrustMain/FaceList/m_CellObject[1]"});
    EXPECT_EQ(window->CurrentFaceType(), EXPRESSION_TYPE::SHY);
    Play({"tap CUITrustMain/LeaderFace", "wait CUIMessageBox"});
    const auto kael = CPlayer::CharacterInventory().GetCharacter(Kael);
    EXPECT_EQ(kael->GetCharacterOption().m_eRepresentativeExpressionType, EXPRESSION_TYPE::SHY);
    Play({"wait CUITrustMain/FaceList/m_CellObject[1]/LeaderMark",
          "gone CUITrustMain/FaceList/m_CellObject[0]/LeaderMark"});
}

// The gauge counts the experience into the level against the level's width; at the top it is full and says so.
TEST_F(TrustMainTest, TheGaugeCountsIntoTheLevelAndIsFullAtTheTop) {
    const auto rows = TrustPresents::LevelRows();
    const int ten = TrustPresents::ThresholdOf(rows, 10);
    const int eleven = TrustPresents::ThresholdOf(rows, 11);
    ASSERT_GT(eleven, ten + 40);
    OpenTrust(ten + 40);
    Play({"expect CUITrustMain/TrustLevel 10", Format("expect CUITrustMain/TrustGaugeText {0}/{1}", 40, eleven - ten),
          "wait CUITrustMain/GaugeArea", "back", "seconds 1"});
    CPlayer::CharacterInventory().RemoveAll();

    OpenTrust(TrustPresents::ThresholdOf(rows, CTrustData::MaxLevel));
    Play({Format("expect CUITrustMain/TrustLevel {0}", CTrustData::MaxLevel), "gone CUITrustMain/GaugeArea"});
    EXPECT_EQ(Node::FindAnywhere("CUITrustMain/TrustGaugeText", true)->GetComponent<Text>()->GetText(), "Max");
}

// The profile writes the height and the weight in their units and a weight below zero as unknown; the three machines
// have a class for a height and neither a birthday nor a weight.
TEST_F(TrustMainTest, TheProfileWritesTheHerosMeasuresAndAMachinesClass) {
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet, R"(
        <Defaults ProfileScenario="ARCHIVE_PROFILE_2000001" GetToolTip="ARCHIVE_OBTAIN_RECRUIT" SkillSceneID="10001"
                  SkillSpawnID="100001"/>
        <Row ID="1" CharacterID="2000001" Birth="20000412" Height="165" Weight="52"/>
        <Row ID="2" CharacterID="2000002" Birth="19990830" Height="178" Weight="-1"/>
        <Row ID="3" CharacterID="2000095" Birth="20000101" Height="7" Weight="90"/>)");
    struct Case {
        int64_t uid;
        int id;
        std::string birthday, height, weight;
    };
    for (const Case& c :
         {Case{Kael, 2000001, GetML("SYS_MONTH_DAY", 4, 12), "165 cm", "52 kg"},
          Case{23, 2000002, GetML("SYS_MONTH_DAY", 8, 30), "178 cm", "??? kg"}, Case{24, 2000095, "-", "7C", "-"}}) {
        SCOPED_TRACE(c.id);
        OpenTrust(0, c.uid, c.id);
        Play({"tap CUITrustMain/ProfileTab", "wait CUITrustMain/Profile",
              "expect CUITrustMain/Birthday \"" + c.birthday + "\"", "expect CUITrustMain/Height \"" + c.height + "\"",
              "expect CUITrustMain/Weight \"" + c.weight + "\"", "back", "seconds 1"});
        CPlayer::CharacterInventory().RemoveAll();
    }
}

// Every opening starts on the faces; the page bar then shows one page at a time, the one tapped.
TEST_F(TrustMainTest, ThePageBarShowsThePageTapped) {
    const auto window = OpenTrust(TrustFive);
    EXPECT_EQ(window->CurrentTab(), CUITrustMain::TRUST_TAB_TYPE::FACE);
    Play({"wait CUITrustMain/Faces", "gone CUITrustMain/Profile", "tap CUITrustMain/ProfileTab",
          "wait CUITrustMain/Profile", "gone CUITrustMain/Faces", "tap CUITrustMain/VoiceTab",
          "wait CUITrustMain/Voices", "gone CUITrustMain/Profile"});
    EXPECT_EQ(window->CurrentTab(), CUITrustMain::TRUST_TAB_TYPE::VOICE);
    Play({"back", "seconds 1"});
    CPlayer::CharacterInventory().RemoveAll();
    OpenTrust(TrustFive);
    Play({"wait CUITrustMain/Faces", "gone CUITrustMain/Voices"});
}

TEST_F(TrustMainTest, TheTalkButtonsFollowTodaysTalks) {
    struct Case {
        int64_t uid;
        int id;
        std::vector<int64_t> talked;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {Kael,
         2000001,
         {},
         {"wait CUITrustMain/TalkButton", "gone CUITrustMain/TalkButtonDone", "expect CUITrustMain/TalkTotal 5/5",
          "expect CUITrustMain/TalkMine \"Daily talk 1/1\"", "wait CUITrustMain/AffinityButton"}},
        {Kael,
         2000001,
         {Kael, 30, 31},
         {"wait CUITrustMain/TalkButtonDone", "gone CUITrustMain/TalkButton", "expect CUITrustMain/TalkTotal 2/5",
          "expect CUITrustMain/TalkMine \"Daily talk 0/1\""}},
        {Quiet,
         2000007,
         {},
         {"gone CUITrustMain/TalkButton", "gone CUITrustMain/TalkButtonDone", "gone CUITrustMain/AffinityButton",
          "gone CUITrustMain/AffinityButtonLocked", "expect CUITrustMain/TalkMine \"Daily talk\""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.uid);
        CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList = test.talked;
        OpenTrust(0, test.uid, test.id);
        for (const std::string& step : test.steps) Play({step});
        Play({"back", "seconds 1"});
        CPlayer::CharacterInventory().RemoveAll();
    }
}

// Five other heroes talked to today fill the day's talks: this hero still has its own talk, but the day has none left.
TEST_F(TrustMainTest, ATalkPastTheDaysHeroesSaysSoAndPlaysNothing) {
    CPlayer::CharacterInventory().DailyCommunicationCharacterUIDList = {30, 31, 32, 33, 34};
    OpenTrust(0);
    Play({"wait CUITrustMain/TalkButton", "expect CUITrustMain/TalkTotal 0/5", "tap CUITrustMain/TalkButton",
          "expect CUIMessageBox \"" + GetML("SYS_AFFINITY_TYPE_05_DESC_02") + "\"", "seconds 3", "gone CUIMessageBox"});
    EXPECT_FALSE(Ui().IsOpen<CUIScenarioDialog>());
    EXPECT_EQ(CPlayer::SelectAffinityCharacterUID, 0) << "no talk was begun";
}

}  // namespace

TEST_F(TrustMainTest, ThePresentPanelTakesPresentsUpToTheTopLevelAndNoFurther) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 901, .ItemID = 7410001, .Quantity = 3});
    const int top = TrustPresents::ThresholdOf(TrustPresents::LevelRows(), CTrustData::MaxLevel);
    OpenTrust(top - 1);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "expect CUITrustMain/SectionAddLevel \"(+1)\"", "expect CUITrustMain/SectionExp \"1080/1080\""});
    // Past the top the panel refuses, whatever the present is worth, and the selection stays as it was.
    Play({"tap CUITrustMain/SectionPresents/m_CellObject[0]", "wait CUIMessageBox",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"1\""});
    // Taking it out of its slot empties the preview.
    Play({"seconds 2.5", "tap CUITrustMain/SectionSlot0", "expect CUITrustMain/SectionAddLevel \"\""});
}

TEST_F(TrustMainTest, APanelSlotGivesBackOnePresentATapAndTheRestWhileHeld) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 902, .ItemID = 7410001, .Quantity = 5});
    OpenTrust(0);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "tap CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"3\"", "tap CUITrustMain/SectionSlot0",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"2\"", "press CUITrustMain/SectionSlot0 2",
          "gone CUITrustMain/SectionSlot0/Thumbnail", "expect CUITrustMain/SectionAddLevel \"\""});
}

// Past the top the popup refuses the next present with the common notice, not the negative one, and keeps the slot.
TEST_F(TrustMainTest, ThePresentPopupRefusesAPresentPastTheTopWithTheCommonNotice) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 904, .ItemID = 7410001, .Quantity = 3});
    OpenTrust(TrustPresents::ThresholdOf(TrustPresents::LevelRows(), CTrustData::MaxLevel) - 1);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]",
          "tap CUITrustPresentPopup/m_CellObject[0]", "expect CUITrustPresentPopup/Slot0/Thumbnail \"1\"",
          "tap CUITrustPresentPopup/m_CellObject[0]", "wait CUIMessageBox"});
    const Handle<Node> notice = Node::FindAnywhere("CUIMessageBox");
    ASSERT_TRUE(notice);
    std::vector<std::string> sounds;
    for (const auto& sound : notice->GetComponentsInChildren<CUISound>(true)) sounds.push_back(sound->SoundName());
    EXPECT_NE(std::ranges::find(sounds, CUIManager::m_SimpleCommonSoundName), sounds.end());
    EXPECT_EQ(std::ranges::find(sounds, CUIManager::m_SimpleNegativeSoundName), sounds.end());
    EXPECT_EQ(Ui().GetUI<CUITrustPresentPopup>()->ShownPresents().front()->m_nSelectCount, 1);
}

// An evolution material among the presents counts against the hero's daily allowance: three a day, one already
// given today. Past the allowance the list says so and takes no more; a slot tap gives one back.
TEST_F(TrustMainTest, EvolutionMaterialsStopAtTheDailyAllowance) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="7499901" ItemType="IT_PRESENT" NameID="ITEM_7200002_NAME"
        IconName="TI_Item_EvolutionCrystal" ItemSubType="ITS_MATERIAL_CHAR_EVO_EARTH" ItemGrade="IG_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::ItemEnchantExpTemplet,
             R"(<Row ID="7499901" ItemSubType="ITS_MATERIAL_CHAR_EVO_EARTH" ItemGrade="IG_NORMAL" BasicStar="0"
                     ExpValue="10"/>)");
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 907, .ItemID = 7499901, .Quantity = 5});
    OpenTrust(0);
    CPlayer::CharacterInventory().GetCharacter(Kael)->LimitDailyTrustCount = 1;
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]"});
    EXPECT_EQ(popup->EnableGiftEvoStoneCount(), 2);
    Play({"tap CUITrustPresentPopup/m_CellObject[0]", "tap CUITrustPresentPopup/m_CellObject[0]",
          "expect CUITrustPresentPopup/Slot0/Thumbnail \"2\""});
    EXPECT_EQ(popup->EnableGiftEvoStoneCount(), 0);
    Play({"tap CUITrustPresentPopup/m_CellObject[0]",
          "expect CUIMessageBox/Toast " + GetML("SYS_TRUST_EVO_MATERIAL_COUNT_OVER"), "gone CUIMessageBox/Toast",
          "expect CUITrustPresentPopup/Slot0/Thumbnail \"2\""});
    Play({"tap CUITrustPresentPopup/Slot0/SlotButton", "expect CUITrustPresentPopup/Slot0/Thumbnail \"1\""});
    EXPECT_EQ(popup->EnableGiftEvoStoneCount(), 1);
    EXPECT_EQ(popup->IncreaseExp(), 10);
}

// Holding a listed present keeps choosing it, no further than the stack holds.
TEST_F(TrustMainTest, HoldingAListedPresentChoosesItAgainUpToItsStack) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 905, .ItemID = 7410001, .Quantity = 2});
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]",
          "press CUITrustPresentPopup/m_CellObject[0] 2", "expect CUITrustPresentPopup/Slot0/Thumbnail \"2\""});
    EXPECT_EQ(Ui().GetUI<CUITrustPresentPopup>()->ShownPresents().front()->m_nSelectCount, 2);
}

// The trust window hears the levels that the gift was previewed to reach, whatever the server's answer grants.
TEST_F(TrustMainTest, AGiftTellsTheLevelsOfItsPreview) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 906, .ItemID = 7410001, .Quantity = 3});
    const int ten = TrustPresents::ThresholdOf(TrustPresents::LevelRows(), 10);
    OpenTrust(ten - 1);
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    int start = -1, end = -1;
    popup->Open([&](int from, int to, bool, bool, std::vector<Shared<CUIRewardInfo>>) { start = from, end = to; });
    Play({"wait CUITrustPresentPopup/m_CellObject[0]", "tap CUITrustPresentPopup/m_CellObject[0]"});
    ASSERT_GT(popup->IncreaseExp(), 0);
    Service.AnswerNext("character/trustEnchant",
                       Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}}}})", Kael, ten - 1));
    popup->OnClickPresent();
    Play({"seconds 4"});
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 10);
}

// A gift from the popup reloads the window's own panel: the stack given is no longer offered there, and the panel takes
// no taps until the level-up motion is over.
TEST_F(TrustMainTest, APopupGiftReloadsThePanelWhichWaitsForTheMotion) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 913, .ItemID = 7410001, .Quantity = 2});
    const auto window = OpenTrust(0);
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    const auto offers = [&] {
        return std::ranges::any_of(section->ShownPresents(), [](const auto& item) { return item->m_nItemUID == 913; });
    };
    ASSERT_TRUE(offers());
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]",
          "tap CUITrustPresentPopup/m_CellObject[0]", "tap CUITrustPresentPopup/m_CellObject[0]"});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    Service.AnswerNext("character/trustEnchant",
                       Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}},
                                  "ItemList":[{{"ItemUID":913,"ItemID":7410001,"Quantity":0}}]}})",
                              Kael, popup->IncreaseExp()));
    popup->OnClickPresent();
    Play({"seconds 4", "gone CUITrustPresentPopup"});
    EXPECT_FALSE(offers()) << "the panel offers what is left";
    EXPECT_FALSE(section->IsInteractable());
    window->PresentEndAni();
    EXPECT_TRUE(section->IsInteractable());
}

// A second tap on the give button while the gift is on its way sends nothing more: the presents go once.
TEST_F(TrustMainTest, ASecondTapWhileTheGiftIsOnItsWayGivesThePresentsOnce) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 909, .ItemID = 7410001, .Quantity = 5});
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]",
          "tap CUITrustPresentPopup/m_CellObject[0]"});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    Service.Answer(
        "character/trustEnchant",
        Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}}}})", Kael, popup->IncreaseExp()));
    popup->OnClickPresent();
    popup->OnClickPresent();
    Play({"seconds 4", "gone CUITrustPresentPopup"});
    EXPECT_EQ(Service.Requests("character/trustEnchant").size(), 1u);
}

// A refused gift leaves the selection on screen to be sent again as it is: the list and the slots take no more taps.
TEST_F(TrustMainTest, ARefusedGiftKeepsTheSelectionAndTakesNoMoreTaps) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 903, .ItemID = 7410001, .Quantity = 5});
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]",
          "tap CUITrustPresentPopup/m_CellObject[0]", "expect CUITrustPresentPopup/Slot0/Thumbnail \"1\""});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    ASSERT_EQ(popup->ShownPresents().size(), 1u);
    const auto stack = popup->ShownPresents().front();

    Service.AnswerNext("character/trustEnchant", ServiceReply::Code(1));
    popup->OnClickPresent();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/trustEnchant").empty(); }, &logged));
    StepUntil([] { return false; }, &logged);
    EXPECT_FALSE(logged.empty()) << "the refusal is logged";
    popup->OnClickPresentSlot(stack);
    popup->OnClickRegisterMaterialSlot(0);
    EXPECT_EQ(stack->m_nSelectCount, 1);
    const Handle<Node> give = popup->GetNode()->FindByName("Give");
    ASSERT_TRUE(give);
    EXPECT_TRUE(give->GetComponent<CUIButton>()->IsInteractable()) << "the same selection may be sent again";
}

// Below the special-equipment level an ordinary present may carry the hero up to it and no further.
TEST_F(TrustMainTest, ThePresentPopupTakesPresentsUpToTheSpecialEquipmentLevel) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 911, .ItemID = 7410001, .Quantity = 3});
    OpenTrust(TrustPresents::ThresholdOf(TrustPresents::LevelRows(), 10) - 1);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]"});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    ASSERT_EQ(popup->ShownPresents().size(), 1u);
    const auto flowers = popup->ShownPresents().front();
    // Wild flowers are the first hero's liked kind, worth the liked bonus.
    EXPECT_TRUE(flowers->m_blikeItem);
    EXPECT_EQ(popup->GetPresentAddExp(flowers), TrustPresents::ExpOf(flowers->GetTemplet(), true));

    popup->OnClickPresentSlot(flowers);
    EXPECT_EQ(popup->IncreaseExp(), popup->GetPresentAddExp(flowers)) << "the present that reaches level 10 is taken";
    popup->OnClickPresentSlot(flowers);
    Play({Format("expect CUIMessageBox \"{0}\"", GetML("SYS_PRESENT_TO_SPECIAL_EQUIP", 10))});
    EXPECT_EQ(flowers->m_nSelectCount, 1);
    popup->ResetSelectedPresents();
    EXPECT_EQ(flowers->m_nSelectCount, 0);
    EXPECT_EQ(popup->IncreaseExp(), 0);
}

// The automatic choice takes whole stacks of ordinary presents towards the level that presents may reach, never a max
// present, and does nothing once the selection reaches that level.
TEST_F(TrustMainTest, TheAutomaticChoiceTakesOrdinaryPresentsOnlyAndStopsAtTheTarget) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 931, .ItemID = 7410001, .Quantity = 3});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 932, .ItemID = 7400204, .Quantity = 2});
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[1]"});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    ASSERT_EQ(popup->ShownPresents().size(), 2u);
    const auto grand = popup->ShownPresents()[0];
    const auto flowers = popup->ShownPresents()[1];
    ASSERT_TRUE(grand->m_bMaxItem) << "a max present is listed first";
    const int worth = popup->GetPresentAddExp(flowers);
    const int need = popup->GetPresentTargetNeedExp(popup->GetPresentTargetLevel());
    ASSERT_LT(3 * worth, need);
    EXPECT_TRUE(popup->EnableAddPresent());

    Play({"tap CUITrustPresentPopup/AutoAdd", "expect CUITrustPresentPopup/Slot0/Thumbnail \"3\""});
    EXPECT_EQ(flowers->m_nSelectCount, 3);
    EXPECT_EQ(grand->m_nSelectCount, 0) << "a max present is never chosen for the player";
    EXPECT_EQ(popup->IncreaseExp(), 3 * worth);
    int remain = -1, require = -1;
    EXPECT_EQ(popup->GetLevel(need, remain, require), popup->GetPresentTargetLevel());
    EXPECT_EQ(remain, 0) << "a threshold reached exactly leaves nothing above it";
    EXPECT_EQ(popup->GetLevel(need - 1, remain, require), popup->GetPresentTargetLevel() - 1);
    EXPECT_EQ(remain + 1, require) << "one short of the next level is the whole step but one";
    Play({"tap CUITrustPresentPopup/AutoAdd"});
    EXPECT_EQ(flowers->m_nSelectCount, 3) << "no stack goes past what it holds";
}

// The panel's automatic choice takes whole stacks towards the top level, passing over the max present and a present
// that is worth no trust: giving that would spend the stack for nothing.
TEST_F(TrustMainTest, ThePanelsAutomaticChoiceTakesWholeStacksOfPresentsWorthSomething) {
    LoadRows(TEMPLET_TYPE::ItemEnchantExpTemplet, R"(<Defaults BasicStar="0"/>
        <Row ID="1" ItemSubType="ITS_PRESENT_01" ItemGrade="IG_NORMAL" ExpValue="40"/>
        <Row ID="2" ItemSubType="ITS_PRESENT_05" ItemGrade="IG_NORMAL" ExpValue="0"/>
        <Row ID="3" ItemSubType="ITS_PRESENT_MAX" ItemGrade="IG_UNIQUE" ExpValue="400"/>)");
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 941, .ItemID = 7410001, .Quantity = 3});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 942, .ItemID = 7410008, .Quantity = 2});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 943, .ItemID = 7400204, .Quantity = 2});
    const auto window = OpenTrust(0);
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    const auto chosen = [&](int64_t uid) {
        for (const auto& item : section->ShownPresents())
            if (item->m_nItemUID == uid) return item->m_nSelectCount;
        return -1;
    };
    ASSERT_EQ(chosen(942), 0) << "a present worth nothing is listed";
    Play({"tap CUITrustMain/SectionAuto"});
    EXPECT_EQ(chosen(941), 3);
    EXPECT_EQ(chosen(942), 0);
    EXPECT_EQ(chosen(943), 0);
    const auto flowers = ItemTables::Instance().GetItemTemplet(7410001);
    EXPECT_EQ(section->IncreaseExp(), TrustPresents::StackExpOf(flowers, true, 3));
}

// The row of slots takes six stacks; a stack already in it still takes more, and a gap left in it is filled next.
TEST_F(TrustMainTest, ThePresentPopupHoldsSixStacksAndFillsAGapFirst) {
    for (int64_t uid = 921; uid <= 927; ++uid)
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = uid, .ItemID = 7410001, .Quantity = 3});
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/m_CellObject[0]"});
    const auto popup = Ui().GetUI<CUITrustPresentPopup>();
    const auto stacks = popup->ShownPresents();
    ASSERT_EQ(stacks.size(), 7u);
    for (size_t i = 0; i < 6; ++i) popup->OnClickPresentSlot(stacks[i]);
    popup->OnClickPresentSlot(stacks[6]);
    Play({Format("expect CUIMessageBox \"{0}\"", GetML("SYS_TRUST_SLOT_MAX_TOOLTIP"))});
    EXPECT_EQ(stacks[6]->m_nSelectCount, 0);
    popup->OnClickPresentSlot(stacks[2]);
    EXPECT_EQ(stacks[2]->m_nSelectCount, 2);

    popup->OnClickRegisterMaterialSlot(1);
    EXPECT_EQ(stacks[1]->m_nSelectCount, 0);
    popup->OnClickPresentSlot(stacks[6]);
    EXPECT_EQ(stacks[6]->m_nSelectCount, 1);
    Play({"expect CUITrustPresentPopup/Slot1/Thumbnail \"1\"", "expect CUITrustPresentPopup/Slot2/Thumbnail \"2\"",
          "tap CUITrustPresentPopup/LikeButton", "wait CUITrustPresentLikePopup"});
}

// A gift that the panel had refused keeps the selection on screen, and the panel takes no taps until it is let go.
TEST_F(TrustMainTest, ARefusedPanelGiftKeepsTheSelectionAndTheCellsStill) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 904, .ItemID = 7410001, .Quantity = 5});
    const auto window = OpenTrust(0);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"1\""});
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    Service.AnswerNext("character/trustEnchant", ServiceReply::Code(1));
    section->OnClickPresent();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("character/trustEnchant").empty(); }, &logged));
    StepUntil([] { return false; }, &logged);
    Play({"tap CUITrustMain/SectionPresents/m_CellObject[0]", "seconds 0.5",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"1\""});
    Play({"tap CUITrustMain/SectionSlot0", "seconds 0.5", "expect CUITrustMain/SectionSlot0/Thumbnail \"1\""});
    // The refused selection may be given again as it stands.
    Service.AnswerNext("character/trustEnchant", ServiceReply::Code(1));
    section->OnClickPresent();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("character/trustEnchant").size() == 2; }, &logged));
    EXPECT_EQ(Service.Requests("character/trustEnchant")[1]["ItemList"].AsArray().size(), 1u);
}

// A second tap on the panel's give button while the gift is on its way sends nothing more: the presents go once.
TEST_F(TrustMainTest, ASecondPanelTapWhileTheGiftIsOnItsWayGivesThePresentsOnce) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 910, .ItemID = 7410001, .Quantity = 5});
    const auto window = OpenTrust(0);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "expect CUITrustMain/SectionSlot0/Thumbnail \"1\""});
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    Service.Answer(
        "character/trustEnchant",
        Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}}}})", Kael, section->IncreaseExp()));
    section->OnClickPresent();
    section->OnClickPresent();
    Play({"seconds 4"});
    EXPECT_EQ(Service.Requests("character/trustEnchant").size(), 1u);
}

// Looking at the model empties the panel's slots and nothing else: the chosen presents stay chosen, the next tap on
// one puts its stack back in the first slot with its whole count, and a gift gives the whole choice.
TEST_F(TrustMainTest, LookingAtTheModelEmptiesThePanelsSlotsButKeepsItsChoice) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 912, .ItemID = 7410001, .Quantity = 5});
    const auto window = OpenTrust(0);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "tap CUITrustMain/SectionPresents/m_CellObject[0]", "expect CUITrustMain/SectionSlot0/Thumbnail \"2\""});
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    const int two = section->IncreaseExp();
    Play({"tap CUITrustMain/HideUI", "gone CUITrustMain/Main", "hold CUITrustMain 1", "seconds 0.1", "lift 1",
          "wait CUITrustMain/ShowUI", "tap CUITrustMain/ShowUI", "wait CUITrustMain/Main",
          "gone CUITrustMain/SectionSlot0/Thumbnail", "expect CUITrustMain/SectionAddLevel \"(+1)\""});
    EXPECT_EQ(section->IncreaseExp(), two) << "the preview stays";
    Play({"tap CUITrustMain/SectionPresents/m_CellObject[0]", "expect CUITrustMain/SectionSlot0/Thumbnail \"3\""});
    Service.AnswerNext(
        "character/trustEnchant",
        Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}}}})", Kael, section->IncreaseExp()));
    Play({"tap CUITrustMain/SectionGive", "seconds 0.5"});
    ASSERT_EQ(Service.Requests("character/trustEnchant").size(), 1u);
    const auto list = Service.Requests("character/trustEnchant")[0]["ItemList"].AsArray();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["Quantity"].AsInt64(), 3);
}

// After a gift the panel reloads from the answer as soon as its gauge has run: the selection is gone and the list
// shows what is left while the end of the effect is still to come, and the panel waits to be let go.
TEST_F(TrustMainTest, AfterAPanelGiftTheListShowsWhatIsLeftBeforeTheEffectEnds) {
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 908, .ItemID = 7410001, .Quantity = 5});
    const auto window = OpenTrust(0);
    Play({"wait CUITrustMain/SectionPresents/m_CellObject[0]", "tap CUITrustMain/SectionPresents/m_CellObject[0]",
          "tap CUITrustMain/SectionPresents/m_CellObject[0]", "expect CUITrustMain/SectionSlot0/Thumbnail \"2\"",
          "expect CUITrustMain/SectionPresents/m_CellObject[0]/m_Thumbnail \"3\""});
    const auto section = window->GetNode()->GetComponentInChildren<CUITrustPresentSection>(true);
    ASSERT_TRUE(section);
    const int gift = section->IncreaseExp();
    ASSERT_GT(gift, 0);
    Service.AnswerNext("character/trustEnchant",
                       Format(R"({{"Character":{{"CharUID":{0},"CharID":2000001,"TrustExp":{1}}},
                                  "ItemList":[{{"ItemUID":908,"ItemID":7410001,"Quantity":3}}]}})",
                              Kael, gift));
    section->OnClickPresent();
    Play({"seconds 2.4"});
    EXPECT_TRUE(Node::FindAnywhere("CUITrustMain/SectionEffect")) << "the end of the effect is showing";
    EXPECT_EQ(section->IncreaseExp(), 0);
    EXPECT_FALSE(Node::FindAnywhere("CUITrustMain/SectionSlot0/Thumbnail"));
    Play({"expect CUITrustMain/SectionPresents/m_CellObject[0]/m_Thumbnail \"3\""});
    EXPECT_FALSE(section->IsInteractable());
}

TEST_F(TrustMainTest, TheRewardTableMarksTheNextLevelAndSumsTheStatsReached) {
    const auto window = OpenTrust(TrustFive);
    Play({"tap CUITrustMain/TrustInfo", "wait CUITrustRewardInfoPopup/Rewards/m_CellObject[2]", "seconds 0.3",
          "expect CUITrustRewardInfoPopup/Rewards/m_CellObject[2]/NextLevelText \"10\"",
          "gone CUITrustRewardInfoPopup/Rewards/m_CellObject[1]/NextBadge",
          "expect CUITrustRewardInfoPopup/Atk \"250\"", "expect CUITrustRewardInfoPopup/Def \"0\"",
          "tap CUITrustRewardInfoPopup/Rewards/m_CellObject[1]/Stat",
          "expect CUITrustRewardInfoPopup/TooltipDesc \"Attack +250\"",
          "tap CUITrustRewardInfoPopup/Rewards/m_CellObject[0]/Emotion",
          "expect CUITrustRewardInfoPopup/TooltipTitle \"Faces\"", "tap CUITrustRewardInfoPopup/CloseButton",
          "gone CUITrustRewardInfoPopup"});

    // The level-up popup adds up only the levels gained: 1 to 5 holds the attack buff, 5 to 10 nothing.
    const auto kael = CPlayer::CharacterInventory().GetCharacter(window->CharacterUID());
    ASSERT_TRUE(kael);
    EXPECT_EQ(TrustRewards::StatsOf(TrustRewards::Between(*kael, 1, 5)).Atk, 250);
    EXPECT_EQ(TrustRewards::StatsOf(TrustRewards::Between(*kael, 5, 10)).Atk, 0);
    EXPECT_EQ(TrustRewards::Between(*kael, 0, 10).size(), 3u);
}

// The next level to reach is the first above the hero's trust (a new hero stands at trust 1), and there is none at the
// top, where every level is dimmed as reached; a hero without a reward at trust 10 has no headline reward.
TEST_F(TrustMainTest, TheRewardTableMarksTheFirstLevelAboveTheTrustAndNoneAtTheTop) {
    struct Case {
        int exp;
        int64_t uid;
        int id;
        std::vector<bool> marked;
        std::vector<std::string> steps;
    };
    const int top = TrustPresents::ThresholdOf(TrustPresents::LevelRows(), CTrustData::MaxLevel);
    const Case cases[] = {
        {0,
         Kael,
         2000001,
         {false, true, false},
         {"wait CUITrustRewardInfoPopup/Headline", "wait CUITrustRewardInfoPopup/Rewards/m_CellObject[0]/Reached",
          "gone CUITrustRewardInfoPopup/Rewards/m_CellObject[1]/Reached",
          "wait CUITrustRewardInfoPopup/Rewards/m_CellObject[1]/NextBadge"}},
        {top,
         Kael,
         2000001,
         {false, false, false},
         {"wait CUITrustRewardInfoPopup/Rewards/m_CellObject[0]/Reached",
          "wait CUITrustRewardInfoPopup/Rewards/m_CellObject[2]/Reached",
          "gone CUITrustRewardInfoPopup/Rewards/m_CellObject[0]/NextBadge"}},
        {0, Quiet, 2000007, {}, {"gone CUITrustRewardInfoPopup/Headline"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.uid);
        OpenTrust(test.exp, test.uid, test.id);
        Play({"tap CUITrustMain/TrustInfo", "wait CUITrustRewardInfoPopup/Atk", "seconds 0.5"});
        std::vector<bool> marked;
        for (const auto& row : Ui().GetUI<CUITrustRewardInfoPopup>()->Rows()) marked.push_back(row->m_bTargetLevel);
        EXPECT_EQ(marked, test.marked);
        for (const std::string& step : test.steps) Play({step});
        Play({"tap CUITrustRewardInfoPopup/CloseButton", "gone CUITrustRewardInfoPopup", "back", "seconds 1"});
        CPlayer::CharacterInventory().RemoveAll();
    }
}

// The level-up popup names the levels as they are, shows only the stats gained between them, and tells its caller once
// that it has closed.
// The present popup leaves the windows locked for the level-up motion: a present that raised no level only unlocks
// them when the motion ends; one that raised it shows the level-up popup, then its rewards, and unlocks them after.
TEST_F(TrustMainTest, APresentThatRaisesTheLevelShowsItsPopupsAndOneThatDoesNotOnlyUnlocks) {
    const auto window = OpenTrust(TrustFive);
    const auto shown = [](const char* path) {
        const Handle<Node> node = Node::FindAnywhere(path, true);
        return node && node->IsActiveInTree();
    };
    Ui().Interactable(false);
    window->ShowReward(5, 5, false, false, {});
    ASSERT_TRUE(window->IsLocked());
    window->PresentEndAni();
    Play({"seconds 0.5"});
    EXPECT_FALSE(shown("CUITrustRewardPopup/Confirm"));
    EXPECT_FALSE(window->IsLocked());

    Ui().Interactable(false);
    window->ShowReward(4, 5, true, false, {CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 300)});
    window->PresentEndAni();
    window->PresentEndAni();  // a second end of the motion changes nothing
    Play({"wait CUITrustRewardPopup/Confirm", "expect CUITrustRewardPopup/NewLevel \"5\""});
    EXPECT_FALSE(shown("CUIRewardPopup/Title")) << "the rewards wait for the level-up popup";
    Play({"tap CUITrustRewardPopup/Confirm", "wait CUIRewardPopup/Title", "tap CUIRewardPopup/Dim",
          "gone CUIRewardPopup", "seconds 0.3"});
    EXPECT_FALSE(window->IsLocked());
}

// Without a model to report the end of its level-up motion, the windows that the present left locked are let go all
// the same, a few seconds on.
TEST_F(TrustMainTest, APresentWithoutALevelUpMotionStillLetsTheWindowsGo) {
    const auto window = OpenTrust(TrustFive);
    const auto lobby = CLobbyScene::Instance();
    ASSERT_FALSE(lobby && lobby->DetailViewCharacter() && lobby->DetailViewCharacter()->Character());
    Ui().Interactable(false);
    window->ShowReward(5, 5, false, false, {});
    Play({"seconds 3"});
    EXPECT_TRUE(window->IsLocked()) << "the motion's end is waited for first";
    Play({"seconds 1.5"});
    EXPECT_FALSE(window->IsLocked());
}

TEST_F(TrustMainTest, TheLevelUpPopupShowsTheStatsOfTheLevelsGainedAndReportsItsCloseOnce) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = Kael, .ID = 2000001, .TrustExp = TrustTen});
    const auto shown = [](const char* name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUITrustRewardPopup/") + name, true);
        return node && node->IsActiveInTree();
    };
    int closed = 0;
    Ui().GetUI<CUITrustRewardPopup>()->Open(Kael, 1, 5, [&] { ++closed; });
    Play({"wait CUITrustRewardPopup/Confirm", "expect CUITrustRewardPopup/OldLevel \"1\"",
          "expect CUITrustRewardPopup/NewLevel \"5\"", "expect CUITrustRewardPopup/Atk \"250\""});
    EXPECT_TRUE(shown("AtkLine"));
    EXPECT_FALSE(shown("DefLine"));
    EXPECT_FALSE(shown("HPLine"));
    Play({"tap CUITrustRewardPopup/Confirm", "gone CUITrustRewardPopup", "seconds 0.3"});
    EXPECT_EQ(closed, 1);

    Ui().GetUI<CUITrustRewardPopup>()->Open(Kael, 5, 105, {});
    Play({"wait CUITrustRewardPopup/Confirm", "expect CUITrustRewardPopup/NewLevel \"105\""});
    EXPECT_FALSE(shown("AtkLine")) << "no attack buff above level 5";
    Play({"tap CUITrustRewardPopup/Confirm", "gone CUITrustRewardPopup"});
    EXPECT_EQ(closed, 1);
}

namespace {

TEST(TrustPresentPopupTest, EachElementTakesOnlyItsOwnEvolutionMaterial) {
    using enum ITEM_SUB_TYPE;
    using enum CHARACTER_ELEMENT_TYPE;
    // The materials are not in the order of the elements: water's is the third, fire's the second.
    const std::pair<CHARACTER_ELEMENT_TYPE, ITEM_SUB_TYPE> pairs[] = {{CET_EARTH, ITS_MATERIAL_CHAR_EVO_EARTH},
                                                                      {CET_WATER, ITS_MATERIAL_CHAR_EVO_WATER},
                                                                      {CET_FIRE, ITS_MATERIAL_CHAR_EVO_FIRE},
                                                                      {CET_LIGHT, ITS_MATERIAL_CHAR_EVO_LIGHT},
                                                                      {CET_DARK, ITS_MATERIAL_CHAR_EVO_DARK}};
    for (const auto& [element, own] : pairs) {
        for (int type = int(ITS_MATERIAL_CHAR_EVO_EARTH); type <= int(ITS_MATERIAL_CHAR_EVO_DARK); ++type)
            EXPECT_EQ(CUITrustPresentPopup::IsEnableGiftCharEvoStone(ITEM_SUB_TYPE(type), element),
                      ITEM_SUB_TYPE(type) == own)
                << int(element) << " " << type;
        EXPECT_TRUE(CUITrustPresentPopup::IsCharEvoStone(own));
    }
    EXPECT_FALSE(CUITrustPresentPopup::IsEnableGiftCharEvoStone(ITS_MATERIAL_CHAR_EVO_EARTH, CET_NONE));
    EXPECT_FALSE(CUITrustPresentPopup::IsCharEvoStone(ITS_PRESENT_MAX));
    EXPECT_FALSE(CUITrustPresentPopup::IsCharEvoStone(ITS_MATERIAL_CHAR_RECALL));
}

}  // namespace

namespace {

// Looking at the model: a finger shows the way back, which hides itself 5 s after the last touch; the back key leaves
// the view and keeps the window.
TEST_F(TrustMainTest, AViewOfTheModelShowsItsWayBackOnATouchAndTheBackKeyLeavesIt) {
    const auto window = OpenTrust(TrustFive);
    Play({"tap CUITrustMain/HideUI", "gone CUITrustMain/Main", "wait CUITrustMain/Motions"});
    ASSERT_TRUE(window->IsInterfaceHidden());
    const auto topBar = Ui().m_UITopMenu;
    ASSERT_TRUE(topBar);
    EXPECT_TRUE(topBar->IsHideUI) << "the top bar leaves with the interface";
    Play({"seconds 5.5", "gone CUITrustMain/ShowUI"});

    Play({"hold CUITrustMain 1", "seconds 0.1", "lift 1", "wait CUITrustMain/ShowUI", "seconds 4"});
    EXPECT_TRUE(CanReach("CUITrustMain/ShowUI")) << "4 s after the touch";
    Play({"seconds 1.5", "gone CUITrustMain/ShowUI"});

    Play({"hold CUITrustMain 1", "seconds 0.1", "lift 1", "wait CUITrustMain/ShowUI", "back", "wait CUITrustMain/Main",
          "gone CUITrustMain/ShowUI", "gone CUITrustMain/Motions", "seconds 0.5"});
    EXPECT_FALSE(window->IsInterfaceHidden());
    EXPECT_FALSE(topBar->IsHideUI);
    EXPECT_TRUE(window->IsOpen) << "the back key left the view, not the window";

    Play({"tap CUITrustMain/QuarterTurn", "wait CUITrustMain/QuarterMotions", "hold CUITrustMain 1", "seconds 0.1",
          "lift 1", "wait CUITrustMain/QuarterShowUI"});
    EXPECT_TRUE(topBar->IsHideUI);
    Play({"tap CUITrustMain/QuarterShowUI", "wait CUITrustMain/Main", "gone CUITrustMain/QuarterMotions"});
    EXPECT_FALSE(window->IsInterfaceHidden());
    EXPECT_FALSE(topBar->IsHideUI);
}

}  // namespace

// A liked present shows its information on a tap; an empty list leaves the line as it was.
// The liked-presents popup is kept between openings: a shorter list leaves no slot of the longer one before.
TEST_F(TrustMainTest, AReusedLikedPresentsPopupShowsNoSlotOfItsListBefore) {
    OpenTrust(0);
    auto liked = CUITrustPresentLikePopup::LikedPresents(Kael);
    ASSERT_GE(liked.size(), 2u);
    const auto likes = Ui().GetUI<CUITrustPresentLikePopup>();
    likes->Open(liked, Kael);
    Play({"wait CUITrustPresentLikePopup/Liked1"});
    likes->Close();
    Play({"gone CUITrustPresentLikePopup"});
    liked.resize(1);
    likes->Open(liked, Kael);
    Play({"wait CUITrustPresentLikePopup/Liked0", "gone CUITrustPresentLikePopup/Liked1"});
}

TEST_F(TrustMainTest, TheLikedPresentsPopupShowsAPresentOnATapAndKeepsItsLineForNone) {
    OpenTrust(0);
    Play({"tap CUITrustMain/PresentButton", "wait CUITrustPresentPopup/LikeButton",
          "tap CUITrustPresentPopup/LikeButton", "wait CUITrustPresentLikePopup/Liked0",
          "tap CUITrustPresentLikePopup/Liked0", "wait CUIItemInfoPopup"});
    const auto line = [] {
        const auto shown = ShownNodes::Find("CUITrustPresentLikePopup/LikeText");
        return shown.empty() ? std::vector<std::string>{} : ShownNodes::Texts(*shown.front());
    };
    const auto before = line();
    ASSERT_FALSE(before.empty());
    Ui().GetUI<CUITrustPresentLikePopup>()->Open({}, Kael);
    EXPECT_EQ(line(), before);
}
