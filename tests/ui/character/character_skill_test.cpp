/*
 * Plays the skill tab through scripted taps and waits, then checks the buttons, the texts, the
 * requests sent and the tooltip's layout. A test first makes its hero, then opens the tab, with
 * items and gold put in place between entering the lobby and opening it. Hero, items and gold live
 * in the static player state, so they are shared by everything the test touches. Server replies
 * are queued before the tap that sends the request.
 */
#include "ui/character/character_skill.h"

#include "base/format.h"
#include "engine/ui/control.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/conversions.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/display/text_colors.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/team/skill_tooltip.h"

namespace {

// The replies written as JSON below repeat this UID and the hero ID, so they have to change
// together.
constexpr int64_t HeroUID = 41;
constexpr int HeroID = 2000001;

struct CharacterSkillTest : LobbyUITest {
    // The player's state is static and outlives the fixture; a hero or a synchro entry left here
    // would show up in the next test.
    ~CharacterSkillTest() override {
        CPlayer::CharacterInventory().InSynchroCharacterIDs.clear();
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::SelectedCharacterUID = 0;
    }

    // Removes earlier heroes first, so a loop can call this again without two heroes sharing one
    // UID. The UID and ID given in the setup are overwritten.
    Shared<CCharacterData> Make(CharacterSetup setup) {
        CPlayer::CharacterInventory().RemoveAll();
        setup.UID = HeroUID;
        setup.ID = HeroID;
        return CPlayer::CharacterInventory().CreateCharacter(setup);
    }

    // The callback runs after the lobby is entered and before the tab opens, so what it sets is
    // there when the tab is first drawn. An empty callback is skipped, since calling an empty
    // std::function throws.
    void OpenTab(const std::function<void()>& inLobby = {}) {
        EnterLobby();
        if (inLobby) inLobby();
        CPlayer::SelectedCharacterUID = HeroUID;
        Ui().GetUI<CUICharacterInfo>()->OpenTabType({HeroUID}, CUICharacterInfo::CHARACTER_TAB_TYPE::SKILL);
        Play({"wait CUICharacterSkill/ChooseSkill"});
    }

    // A missing node gives false just as a disabled button does, so a false result alone does not
    // prove that the button is there.
    static bool Interactable(const char* path) {
        const auto node = Node::FindAnywhere(path);
        return node && node->GetComponent<Control>()->IsInteractable();
    }
};

TEST_F(CharacterSkillTest, ChoosingASkillHidesTheMenuAndChoosingItAgainBringsItBack) {
    // One hero covers both cases: the first skill stands at its last level, 5, and the second at 2
    // can still rise.
    Make({.Level = 10, .SkillLevels = {5, 2}});
    OpenTab();
    Play({"wait CUICharacterInfo/InfoTabs", "tap CUICharacterSkill/Skill1", "wait CUICharacterSkill/SkillToolTip",
          "gone CUICharacterInfo/InfoTabs", "wait CUICharacterSkill/EnchantButton"});
    // A skill at its last level raises no further.
    EXPECT_FALSE(Interactable("CUICharacterSkill/EnchantButton"));
    EXPECT_FALSE(Interactable("CUICharacterSkill/FullEnchantButton"));
    Play({"tap CUICharacterSkill/Skill2", "wait CUICharacterSkill/SkillToolTip"});
    EXPECT_TRUE(Interactable("CUICharacterSkill/EnchantButton"));
    // Tapping another skill moved the choice; tapping the chosen one clears it, and only then do
    // the tabs return.
    Play({"tap CUICharacterSkill/Skill2", "gone CUICharacterSkill/SkillToolTip", "gone CUICharacterSkill/EnchantButton",
          "wait CUICharacterInfo/InfoTabs"});
}

TEST_F(CharacterSkillTest, ARaisedSkillKeepsTheWordsOfItsLastWrittenLevel) {
    // The sample skills write their words once, for the first level.
    Make({.Level = 10, .SkillLevels = {5}});
    OpenTab();
    Play({"tap CUICharacterSkill/Skill1", "wait CUICharacterSkill/SkillToolTip"});
    const auto words = Node::FindAnywhere("CUICharacterSkill/SkillToolTip/m_SkillDescription");
    ASSERT_TRUE(words);
    EXPECT_FALSE(words->GetComponent<Text>()->GetText().empty());
}

TEST_F(CharacterSkillTest, AHeroInTheSynchroRoomRaisesNoSkill) {
    const auto hero = Make({.Level = 10});
    // The synchro list holds character IDs, not UIDs. It is filled before the tab opens, so the
    // badge and the notice are decided with the hero already in it.
    OpenTab([&hero] { CPlayer::CharacterInventory().InSynchroCharacterIDs = {hero->ID()}; });
    Play({"gone CUICharacterSkill/Skill1/Badge", "tap CUICharacterSkill/Skill1", "wait CUICharacterSkill/SynchroNotice",
          "gone CUICharacterSkill/EnchantButton", "gone CUICharacterSkill/FullEnchantButton"});
}

TEST_F(CharacterSkillTest, AFusedFormHasTheFusionButtonUntilItsLastFusionLevel) {
    // A nonzero FusionCharID makes the hero a fused form. Level 2 stands for a form that can still
    // rise, and the limit is taken from the class so the case follows it.
    const struct {
        int fusionLevel;
        bool button;
    } cases[] = {{2, true}, {CUICharacterSkill::MaxFusionLevel, false}};
    for (const auto& c : cases) {
        Make({.Level = 10, .FusionCharID = 2000002, .FusionLevel = c.fusionLevel});
        OpenTab();
        Play({"tap CUICharacterSkill/Skill1", "wait CUICharacterSkill/SkillToolTip",
              "gone CUICharacterSkill/EnchantButton"});
        // The tooltip has been waited for already, so a button not found here is really not
        // offered, rather than not yet shown.
        EXPECT_EQ(bool(Node::FindAnywhere("CUICharacterSkill/FusionButton")), c.button) << c.fusionLevel;
        // Closes the window and lets half a second pass, so the next case opens the tab anew with
        // its own hero.
        Ui().GetUI<CUICharacterInfo>()->Close();
        Play({"seconds 0.5"});
    }
}

TEST_F(CharacterSkillTest, TheConfirmationSaysWhatIsShortAndSendsNothing) {
    // The next level of a three-star hero's first skill takes two skill books and 6,000 gold.
    const struct {
        const char* what;
        int books;
        int64_t gold;
        const char* message;
        Color price;  // of the gold in the slot after the books
    } cases[] = {
        {"no books", 0, 100000, "Not enough materials to raise the skill.", CUtilUI::TEXT_ITEM_ENOUGH_COLOR},
        {"the books but too little gold", 10, 5999, "That can't be done right now.",
         CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR},
    };
    for (const auto& c : cases) {
        Make({.Level = 10});
        OpenTab([&c] {
            // With zero books no item is created at all, so the count is taken from an inventory
            // without that item.
            if (c.books > 0)
                CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 900, .ItemID = 7200001, .Quantity = c.books});
            CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, c.gold);
        });
        Play({"tap CUICharacterSkill/Skill1", "tap CUICharacterSkill/EnchantButton",
              "wait CUICharacterSkill/EnhancePopup/Confirm"});
        const auto price = Node::FindAnywhere("CUICharacterSkill/EnhancePopup/Material2/m_QuantityText");
        ASSERT_TRUE(price) << c.what;
        // The raw text includes its colour tag, so one comparison checks both the amount and the
        // colour.
        EXPECT_EQ(price->GetComponent<Text>()->GetText(),
                  Format("<color=#{0}>6,000</color>", CExtension::ColorToHex(c.price)))
            << c.what;
        // The last wait shows that the popup is still open behind the message, so a refusal does
        // not lose the player's place.
        Play({"tap CUICharacterSkill/EnhancePopup/Confirm", Format("expect CUIMessageBox \"{0}\"", c.message),
              "wait CUICharacterSkill/EnhancePopup/Confirm"});
        EXPECT_TRUE(Service.Requests("character/skillEnchant").empty()) << c.what;
        Ui().GetUI<CUICharacterInfo>()->Close();
        Play({"gone CUIMessageBox", "seconds 0.5"});
    }
}

TEST_F(CharacterSkillTest, ARaiseSendsTheTargetLevelShowsBothLevelsAndKeepsTheSkillChosen) {
    // The first skill's next level takes two books and 6,000 gold.
    Make({.Level = 10, .SkillLevels = {1, 1, 1, 1}});
    OpenTab([] {
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 900, .ItemID = 7200001, .Quantity = 10});
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    });
    Play({"tap CUICharacterSkill/Skill1", "tap CUICharacterSkill/EnchantButton",
          "wait CUICharacterSkill/EnhancePopup/Confirm"});
    // The reply matches the cost: 100,000 less 6,000 gold leaves 94,000, 10 less 2 books leaves 8,
    // and the first skill goes from 1 to 2.
    Service.AnswerNext("character/skillEnchant", R"({"Character":{"CharUID":41,"CharID":2000001,
        "First":2,"Second":1,"Ultimate":1,"ChainPassive":1},"Asset_0":94000,
        "ItemList":[{"ItemUID":"900","Quantity":8}]})");
    Play({"tap CUICharacterSkill/EnhancePopup/Confirm", "wait CUICharacterSkillResult/Confirm",
          "expect CUICharacterSkillResult/LevelBefore Lv.1", "expect CUICharacterSkillResult/LevelAfter Lv.2"});
    const auto sent = Service.Last("character/skillEnchant");
    EXPECT_EQ(sent["CharUID"].AsString(), "41");
    EXPECT_EQ(sent["SkillType"].AsInt64(), int(SKILL_TYPE::SKT_FIRST));
    // The request names the level to reach, 1 + 1 = 2, not the current one.
    EXPECT_EQ(sent["SkillLevel"].AsInt64(), 2);
    // The index counts from zero, so Skill1 is 0. It is read while the result window is still
    // open.
    EXPECT_EQ(Ui().GetUI<CUICharacterInfo>()->GetComponentInChildren<CUICharacterSkill>()->SelectedIndex(), 0)
        << "the raised skill stays chosen";
    Play(
        {"tap CUICharacterSkillResult/Confirm", "gone CUICharacterSkillResult", "wait CUICharacterSkill/SkillToolTip"});
}

TEST_F(CharacterSkillTest, AMergeFromAMaterialsCardCountsTheConfirmationAgain) {
    // Ten torn pages bind into the two books that the next level takes.
    Make({.Level = 10});
    OpenTab([] {
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 901, .ItemID = 7200005, .Quantity = 10});
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000);
    });
    // Ten pages at five a book give two books and leave none. The merge costs 600 gold, and the
    // remaining 99,400 still covers the 6,000 of the raise.
    Service.Answer("item/merge", R"({"Asset_0":99400,"getItem":{"ItemUID":902,"ItemID":7200001,"Quantity":2},)"
                                 R"("useItem":{"ItemUID":901,"ItemID":7200005,"Quantity":0}})");
    Service.Answer("character/skillEnchant", "{}");
    // The confirmation stays open under the item card and the merge window. Its count has to go
    // from 0/2 to 2/2 without being reopened, or the final confirm would still be refused for lack
    // of books.
    Play({"tap CUICharacterSkill/Skill1", "tap CUICharacterSkill/EnchantButton",
          "wait CUICharacterSkill/EnhancePopup/Confirm",
          "expect CUICharacterSkill/EnhancePopup/Material1/m_QuantityText 0/2",
          "tap CUICharacterSkill/EnhancePopup/Material1", "wait CUIItemInfoPopup/ItemCard/MergeButton",
          "tap CUIItemInfoPopup/ItemCard/MergeButton", "wait CUIItemMerge/MergeConfirm", "tap CUIItemMerge/MergeMax",
          "tap CUIItemMerge/MergeConfirm", "expect CUIMessageBox \"The materials were combined.\"",
          "expect CUICharacterSkill/EnhancePopup/Material1/m_QuantityText 2/2", "tap CUIItemMerge/CloseButton",
          "gone CUIItemMerge", "back", "gone CUIItemInfoPopup", "tap CUICharacterSkill/EnhancePopup/Confirm",
          "gone CUICharacterSkill/EnhancePopup"});
    EXPECT_EQ(Service.Requests("character/skillEnchant").size(), 1u);
}

}  // namespace

namespace {

// The node has to exist, as the lookup is not checked; callers wait for the tooltip first.
float HeightOf(std::string_view path) { return RectTransform::Of(Node::FindAnywhere(path))->Height(); }

struct SkillTipRoom : CharacterSkillTest {
    SkillTipRoom() {
        Make({.Level = 10, .SkillLevels = {2}});
        OpenTab();
    }

    /// Opens the first skill in a tooltip that its list makes this tall, and gives the heights of its summary and
    /// of its levels.
    std::pair<float, float> SummaryAndLevels(float tipHeight) {
        // No skill is chosen yet, so the tooltip is still hidden and the lookup passes true to
        // reach it. The height is set before the tap so that the first layout already uses it.
        const auto wishes = Node::FindAnywhere("CUICharacterSkill/SkillToolTip", true)->GetComponent<LayoutElement>();
        // Minimum and preferred height are set alike to pin the tooltip to one height, which is
        // checked below before the parts are measured.
        wishes->SetMinHeight(tipHeight);
        wishes->SetPreferredHeight(tipHeight);
        Play({"tap CUICharacterSkill/Skill1", "wait CUICharacterSkill/SkillToolTip", "seconds 0.2"});
        EXPECT_FLOAT_EQ(HeightOf("CUICharacterSkill/SkillToolTip"), tipHeight);
        EXPECT_FLOAT_EQ(HeightOf("CUICharacterSkill/SkillToolTip/Description"), CUISkillToolTip::BASE_SKILLDESC_HEIGHT);
        return {HeightOf("CUICharacterSkill/SkillToolTip/Summary"), HeightOf("CUICharacterSkill/SkillToolTip/Levels")};
    }
};

TEST_F(SkillTipRoom, TheLevelsTakeTheRoomTheSummaryLeaves) {
    const auto [summary, levels] = SummaryAndLevels(400);
    // The two parts fill the tooltip exactly: a summary of 250, for example, would leave the
    // levels 150.
    EXPECT_FLOAT_EQ(levels, 400 - summary);
}

TEST_F(SkillTipRoom, LessRoomThanTheSummaryTakesLeavesTheLevelsTheirFullHeight) {
    const auto [summary, levels] = SummaryAndLevels(200);
    // Makes sure the case is really reached: 200 less the summary would be negative, so the levels
    // get their full height instead of the remainder.
    EXPECT_GT(summary, 200);
    EXPECT_FLOAT_EQ(levels, CUISkillToolTip::MAX_HEIGHT_ADDITIONAL_INFO);
}

}  // namespace
