#include "assets/voice_manager.h"
#include "base/format.h"
#include "base/json.h"
#include "battle/rules/skill.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "data/table_test.h"
#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/node_count.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/common_define.h"
#include "foundation/option.h"
#include "foundation/player_prefs.h"
#include "foundation/system_names.h"
#include "foundation/text.h"
#include "net/wire/account_records.h"
#include "net/wire/reward_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/directed/cut_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/display/item_names.h"
#include "ui/display/time_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/character_info_lists.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/progression/notice_popup.h"
#include "ui/recruit/recruit.h"
#include "ui/recruit/recruit_demiurge.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/recruit/recruit_equip_custom.h"
#include "ui/recruit/recruit_equipment.h"
#include "ui/recruit/recruit_festival.h"
#include "ui/recruit/recruit_mileage.h"
#include "ui/recruit/recruit_pages.h"
#include "ui/recruit/recruit_rate_popup.h"
#include "ui/thumbnails/common_sprites.h"

#include <gmock/gmock.h>

#include <map>
#include <ranges>
#include <set>

namespace {

struct RecruitWindowTest : LobbyUITest {
    /// The recruit window over three elemental banners, delivered in the order given, with the element choice open.
    Handle<CUIRecruit> OpenWithElementalBanners(int first, int second, int third) {
        Service.Answer("recruit/info",
                       Format(R"({{"RecruitList":[{{"GroupID":{0}}},{{"GroupID":{1}}},{{"GroupID":{2}}}],)"
                              R"("RecruitGroupSelectList":[{{"RecruitType":4,"GroupID":0,)"
                              R"("StartTime":"2020-01-01T00:00:00Z","ExpiryTime":"2099-01-01T00:00:00Z"}}]}})",
                              first, second, third));
        const auto recruit = Ui().GetUI<CUIRecruit>();
        recruit->Open(0);
        Step(5);
        recruit->SetData(true);
        Step(5);
        return recruit;
    }
};

std::vector<int> IDsOf(const RecruitBanners& banners) {
    std::vector<int> ids;
    for (const auto& banner : banners) ids.push_back(banner->GroupID);
    return ids;
}

TEST_F(RecruitWindowTest, AHeldRollComesBackInTheOrderLastShownWhenTheStoredOrderFitsIt) {
    // As a roll is laid out: a hero met again comes as pieces.
    const auto roll = [](std::vector<int> ids) {
        std::vector<CRecuritData> queue;
        for (const int id : ids) {
            const bool again = std::ranges::find(queue, id, &CRecuritData::templetID) != queue.end();
            queue.push_back({.templetID = id, .itemCount = 1, .m_bIsPiece = again});
        }
        return queue;
    };
    const auto order = [](const std::optional<std::vector<CRecuritData>>& queue) {
        std::vector<std::pair<int, bool>> shown;
        if (queue)
            for (const auto& entry : *queue) shown.emplace_back(entry.templetID, entry.m_bIsPiece);
        return shown;
    };
    // The order is the device's, whoever signs in next.
    std::vector<CRecuritData> ordered;
    CUIRecruit::SaveSuffleList(roll({3, 1, 2, 1}), ordered);
    EXPECT_TRUE(CPlayer::RecruitSelection);
    EXPECT_EQ(order(ordered), order(roll({3, 1, 2, 1})));
    const int64_t user = CPlayer::UserUID();
    CPlayer::SetUserUID(42);
    EXPECT_EQ(Preferences().GetString("SelectionRecuritList"), "[3,1,2,1]");
    // The same heroes in another order come back as stored, each entry with its own mark: the first of a hero stored
    // twice takes the first of it that came.
    EXPECT_EQ(order(CUIRecruit::StoredSelectionOrder(roll({1, 1, 2, 3}))),
              (std::vector<std::pair<int, bool>>{{3, false}, {1, false}, {2, false}, {1, true}}));
    CPlayer::SetUserUID(user);
    // A roll that the stored order does not name exactly is shown as it came.
    for (const auto& other : {roll({3, 1, 2, 2}), roll({3, 1, 2}), roll({3, 1, 2, 1, 4})})
        EXPECT_FALSE(CUIRecruit::StoredSelectionOrder(other));
    Preferences().SetString("SelectionRecuritList", "not a list");
    EXPECT_FALSE(CUIRecruit::StoredSelectionOrder(roll({3, 1, 2, 1})));
    Preferences().DeleteKey("SelectionRecuritList");
    CPlayer::RecruitSelection = false;
}

TEST_F(RecruitWindowTest, TheTabsListTheOpenBannersBySortAndASelectionLeavesOnceUsedUp) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // the seasonal banner's season
    RecruitBanners delivered;
    for (const int id : {7600008, 7600003, 7600002, 7600004, 7600005, 7600006, 7600001, 999})
        delivered.push_back(MakeShared<CUIRecruitData>(id));
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)),
              (std::vector<int>{7600001, 7600003, 7600002, 7600005, 7600006, 7600008}))
        << "by sort, equal sorts as delivered; the ended banner and the unknown one are left out";

    // A selection goes once its ten-draws are spent, and stays while any is left.
    delivered[4]->Buy10Count = 1;
    delivered[5]->Buy10Count = 4;
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)),
              (std::vector<int>{7600001, 7600003, 7600002, 7600006, 7600008}));
    delivered[5]->Buy10Count = 5;
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)), (std::vector<int>{7600001, 7600003, 7600002, 7600008}));
    // A selection without a ten-draw limit stays however many it has drawn.
    CRecruitGroupTemplet unlimited = *delivered[5]->Templet;
    unlimited.MaxBuyCount_10 = 0;
    delivered[5]->Templet = Row<CRecruitGroupTemplet>(&unlimited);
    delivered[5]->Buy10Count = 50;
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)),
              (std::vector<int>{7600001, 7600003, 7600002, 7600006, 7600008}));
    CPlayer::SetServerTime(before);
}

TEST_F(RecruitWindowTest, AHeroDrawnAgainShowsThePiecesOfItsStarsOrOfAPickup) {
    using enum RECRUIT_TYPE;
    struct Case {
        int stars;
        bool pickup;
        RECRUIT_TYPE type;
        int pieces;
    };
    // The game's constants: 10, 20 and 50 pieces by stars, 100 for a pick-up.
    const Case cases[] = {{1, false, NORMAL, 10},    {2, false, PICKUP, 20},     {3, false, PICKUP, 50},
                          {1, true, PICKUP, 100},    {3, false, TELVA_FES, 100}, {3, false, TELVA_FES_SELECTION, 100},
                          {2, false, TELVA_FES, 20}, {2, true, TELVA_FES, 100}};
    for (const auto& [stars, pickup, type, pieces] : cases) {
        CCharacterTemplet character;
        character.BasicStar = uint8_t(stars);
        EXPECT_EQ(CUIRecruit::GetPieceCount(character, pickup, type), pieces)
            << stars << " stars, pick-up " << pickup << ", " << EnumName(type);
    }
}

TEST_F(RecruitWindowTest, SkippingATenDrawShowEndsItAndLeavesNoNodeBehind) {
    EnterLobby();
    const std::vector<int> drawn{2000001, 2000003, 2000006, 2000006, 2000008,
                                 2000004, 2000009, 2000003, 2000007, 2000002};
    const auto show = [&] {
        std::vector<CRecuritData> entries;
        for (const int id : drawn) entries.push_back({.templetID = id, .itemCount = 1});
        const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, drawn, entries);
        Play(
            {"wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip", "gone CUIRecruitDirecting"});
        EXPECT_TRUE(done->IsDone);
    };
    show();
    Step(5);
    const size_t before = CountLiveNodes();
    for (int i = 0; i < 5; ++i) show();
    Step(5);
    EXPECT_EQ(CountLiveNodes(), before);
}

TEST_F(RecruitWindowTest, AwayFromTheLobbyTheShowTurnsTheBattleCameraToAStageOfItsOwnAndGivesItBack) {
    // A battle's camera, framing a unit, and no lobby.
    const Handle<Node> rig = Node::Create("BattleCamera");
    const Handle<CCameraController> camera = rig->AddComponent<CCameraController>();
    const Handle<Node> unit = Node::Create("Unit");
    camera->SetCameraMode(CAMERA_MODE::CENTER, unit);
    size_t afterFirst = 0;
    for (int round = 0; round < 2; ++round) {
        const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(std::vector<int>{2000003}, true);
        Play({"wait CUIRecruitDirecting/NameCard"});
        const Handle<Node> stage = Node::FindAnywhere("RecruitStage");
        ASSERT_TRUE(stage);
        const auto hero = stage->GetComponentInChildren<CLobbyCharacterController>();
        ASSERT_TRUE(hero);
        EXPECT_EQ(camera->Mode(), CAMERA_MODE::RECRUIT);
        EXPECT_EQ(camera->Target(), Node::FindAnywhere("RecruitStage/LookAtDetailView"));
        EXPECT_TRUE(hero->IsCharacter()) << "the hero stands on the show's own stage";
        Play({"seconds 1", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
        EXPECT_TRUE(done->IsDone);
        EXPECT_EQ(camera->Mode(), CAMERA_MODE::CENTER);
        EXPECT_EQ(camera->Target(), unit);
        EXPECT_FALSE(stage->IsActiveInTree());
        EXPECT_FALSE(hero->IsCharacter());
        Step(5);
        if (round == 0) afterFirst = CountLiveNodes();
    }
    EXPECT_EQ(CountLiveNodes(), afterFirst) << "the stage is made once and the hero taken off it";
    rig->DestroyNow();
    unit->DestroyNow();
}

TEST_F(RecruitWindowTest, SkipStopsAtTopEquipmentBehindTheFrontAndNextInSkipModeEndsWithoutANewThreeStar) {
    EnterLobby();
    // Two heroes the player knows, a six-star unique piece, and a hero again.
    constexpr int Piece = 7602001;
    const std::vector<int> heroes{2000003, 2000006, 2000008};
    std::vector<CRecuritData> entries{{.templetID = 2000003, .itemCount = 1},
                                      {.templetID = 2000006, .itemCount = 1},
                                      {.itemUID = 0, .templetID = Piece, .itemCount = 1, .m_bIsChar = false},
                                      {.templetID = 2000008, .itemCount = 1}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, heroes, entries);
    Play({"wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip",
          "wait CUIRecruitDirecting/ItemCard"});
    Play({R"(expect CUIRecruitDirecting/ItemName "Oathkeeper Saber")"});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/ItemOption")) << "a piece of no set and no unique option names none";
    EXPECT_FALSE(done->IsDone);
    // The hero after it is no stop in skip mode.
    Play({"seconds 2", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

// A hero drawn twice is shown once, its card naming its element and class as every list names them.
TEST_F(RecruitWindowTest, AHeroDrawnTwiceIsShownOnceWithTheNamesOfItsElementAndClass) {
    EnterLobby();
    constexpr int Hero = 2000003;
    const std::vector<CRecuritData> entries{{.templetID = Hero, .itemCount = 1},
                                            {.templetID = Hero, .itemCount = 10, .m_bIsPiece = true}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {Hero}, entries);
    Play({"wait CUIRecruitDirecting/NameCard"});
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(Hero);
    ASSERT_TRUE(hero);
    Play({Format("expect CUIRecruitDirecting/NameCard/m_ElementText \"{0}\"",
                 GetML(CSystemString::CHARACTER_ELEMENT_NAMES[hero->Element])),
          Format("expect CUIRecruitDirecting/NameCard/m_ClassText \"{0}\"",
                 GetML(CSystemString::CHARACTER_CLASS_NAMES[hero->Class]))});
    Play({"seconds 1", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

TEST_F(RecruitWindowTest, APieceOfASetNamesItsSetOnItsCard) {
    EnterLobby();
    std::vector<CRecuritData> entries{{.templetID = 2000003, .itemCount = 1},
                                      {.itemUID = 0, .templetID = 7602002, .itemCount = 1, .m_bIsChar = false}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {2000003}, entries);
    Play({"wait CUIRecruitDirecting/Next", "seconds 4", "tap CUIRecruitDirecting/Next",
          "wait CUIRecruitDirecting/ItemCard", R"(expect CUIRecruitDirecting/ItemOptionName "Warden's Set")"});
    // Its kind is told with its grade.
    const auto piece = ItemTables::Instance().GetItemTemplet(7602002);
    ASSERT_TRUE(piece);
    Play({Format("expect CUIRecruitDirecting/ItemKind \"{0} {1}\"",
                 GetML(CSystemString::ITEM_GRADE_NAMES[piece->ItemGrade]),
                 CUtilUI::GetItemSubTypeName(piece->ItemSubType))});
    // The card comes in with its own entrance and then stands at its size.
    const Handle<Node> card = Node::FindAnywhere("CUIRecruitDirecting/ItemCard", true);
    EXPECT_LT(card->LocalScale().x, 1.0f);
    Play({"seconds 1", "shot recruit_item_card.png"});
    EXPECT_FLOAT_EQ(card->LocalScale().x, 1.0f);
    Play({"seconds 1", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

// A piece of equipment rings once for each of its stars, beginning half a second after its card; anything else rings
// none and may be passed at once.
TEST_F(RecruitWindowTest, EquipmentRingsItsStarsAfterHalfASecondAndOtherThingsPassAtOnce) {
    EnterLobby();
    // The interface sounds play at the main camera.
    const Handle<Node> listener = Node::Create("Listener");
    listener->AddComponent<Camera>()->IsMain = true;
    constexpr int Piece = 7602001, Material = 7100001;
    const auto piece = ItemTables::Instance().GetItemTemplet(Piece);
    ASSERT_TRUE(piece && piece->ItemType == ITEM_TYPE::IT_EQUIP);
    const std::vector<CRecuritData> entries{{.templetID = 2000003, .itemCount = 1},
                                            {.templetID = Piece, .itemCount = 1, .m_bIsChar = false},
                                            {.templetID = Material, .itemCount = 1, .m_bIsChar = false}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {2000003}, entries);
    Play({"wait CUIRecruitDirecting/Next", "seconds 1", "tap CUIRecruitDirecting/Next",
          "wait CUIRecruitDirecting/ItemCard"});
    // The frames on which a star's ring begins, counted from the card.
    const auto rings = [&](int frames) {
        std::vector<int> started;
        for (int frame = 0; frame < frames; ++frame) {
            const auto source = Camera::Main()->GetNode()->GetComponent<AudioSource>();
            const auto shot = source ? source->LastOneShot() : std::nullopt;
            if (shot && shot->Clip.Name() == "UI_Gacha_Item_Create_Star" && shot->Position < 0.5 / 60)
                started.push_back(frame);
            Step(1);
        }
        return started;
    };
    const std::vector<int> stars = rings(120);
    ASSERT_EQ(std::ssize(stars), piece->BasicStar);
    EXPECT_GE(stars.front(), 28) << "the first star waits half a second";
    EXPECT_LE(stars.front(), 32);

    Play({"tap CUIRecruitDirecting/Next", "expect CUIRecruitDirecting/ItemName \"" +
                                              GetML(ItemTables::Instance().GetItemTemplet(Material)->NameIDSymbol) +
                                              "\""});
    EXPECT_TRUE(rings(2).empty());
    EXPECT_FALSE(done->IsDone);
    Play({"tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone) << "a thing that is no equipment holds nothing back";
    listener->DestroyNow();
}

TEST_F(RecruitWindowTest, ANextPressedSoonAfterAnotherIsHeldOffForTheNextHerosOwnHalfSecond) {
    EnterLobby();
    // Two one-star heroes the player knows: each frees Next half a second after it starts.
    const std::vector<CRecuritData> entries{{.templetID = 2000003, .itemCount = 1},
                                            {.templetID = 2000006, .itemCount = 1}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {2000003, 2000006}, entries);
    Handle<CUIRecruitShow> show;
    ASSERT_TRUE(StepUntil([&] {
        const Handle<Node> window = Node::FindAnywhere("CUIRecruitDirecting", true);
        show = window ? window->GetComponentInChildren<CUIRecruitShow>(true) : nullptr;
        return show && show->IsPlaying();
    }));
    Play({"seconds 0.2"});
    show->OnClickNext();
    // The first hero's own release falls due now, in the second one's first half second, and must not free Next.
    Play({"seconds 0.4"});
    show->OnClickNext();
    EXPECT_FALSE(done->IsDone) << "the second Next came too soon";
    Play({"seconds 0.3"});
    show->OnClickNext();
    Play({"gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

TEST_F(RecruitWindowTest, TheItemCardShowsTheFixedPictureOfAKindWithoutARecord) {
    EnterLobby();
    const Handle<CUIRecruitShow> show =
        Ui().GetUI<CUIRecruitDirecting>()->GetNode()->GetComponentInChildren<CUIRecruitShow>(true);
    ASSERT_TRUE(show);
    const auto icon = [&] {
        const Handle<Node> node = show->GetNode()->FindByName("ItemIcon", true);
        const auto sprite = node ? node->GetComponent<Image>()->GetSprite() : nullptr;
        return sprite ? sprite->Name() : std::string();
    };
    show->SetItemData(UI_REWARD_ITEM_TYPE::UIT_ITEM, 7602002);
    const std::string piece = icon();
    EXPECT_FALSE(piece.empty());
    show->SetItemData(UI_REWARD_ITEM_TYPE::UIT_PUBLIC_PIECE, 0);
    EXPECT_EQ(show->ItemTempleteID, 0);
    EXPECT_NE(icon(), piece) << "the common pieces have a picture of their own";
    EXPECT_FALSE(show->GetNode()->FindByName("ItemName", true)->IsActive()) << "a kind without a record has no name";
    // An item that the tables do not know leaves the card as it was.
    const std::string common = icon();
    show->SetItemData(UI_REWARD_ITEM_TYPE::UIT_ITEM, 999);
    std::vector<std::string> logged;
    StepUntil([&] { return !logged.empty(); }, &logged);
    EXPECT_EQ(icon(), common);
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Item Templet not Found!! [999]")));
}

TEST_F(RecruitWindowTest, ANewThreeStarHeroHoldsTheShowUntilItsCardHasBeenSeen) {
    EnterLobby();
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(std::vector<int>{2000001}, true);
    Play({"wait CUIRecruitDirecting/Next", "seconds 2"});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Skip")) << "a new three-star hero cannot be skipped at first";
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Next")) << "nor passed";
    // Its first words are lettered over the stage, and cannot be skipped either.
    Play({"wait CUIRecruitDirecting/RareCommentText"});
    EXPECT_TRUE(Node::FindAnywhere("CUIRecruitDirecting/RareCommentSkip")) << "its skip stands there, disabled";
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/RareCommentSkip"));
    Play({"seconds 4", "wait CUIRecruitDirecting/NameCard", "seconds 2"});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Next")) << "the card is held a while before Next";
    Play({"seconds 4", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

TEST_F(RecruitWindowTest, AShowOpenedWithoutSkippingHoldsEachHeroUntilItsCardHasBeenSeen) {
    EnterLobby();
    // A one-star hero handed over by a reward that may not be passed.
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(2000003, false);
    Play({"wait CUIRecruitDirecting/NameCard", "seconds 1"});
    // The card names the hero's voice actor in the chosen voice language, not the key of the name.
    const std::string actor = GetML("CV_2000003_" + CVoiceManager::GetCountryPath(CVoiceManager::VoiceLanguageType()));
    Play({"expect CUIRecruitDirecting/ShowVoice \"" + actor + "\""});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Skip"));
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Next"));
    Play({"seconds 5", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
    ASSERT_TRUE(Ui().m_UITopMenu);
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI) << "the lobby's bar comes back with the lobby";
}

TEST_F(RecruitWindowTest, PassingAHeroTakesItsLetteringAndItsModelOffTheStage) {
    EnterLobby();
    // A three-star hero the player knows, then a piece of equipment.
    std::vector<CRecuritData> entries{{.templetID = 2000001, .itemCount = 1},
                                      {.itemUID = 0, .templetID = 7602002, .itemCount = 1, .m_bIsChar = false}};
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {2000001}, entries);
    Play({"wait CUIRecruitDirecting/RareCommentText"});
    const Handle<CUIRecruitShow> show =
        Node::FindAnywhere("CUIRecruitDirecting", true)->GetComponentInChildren<CUIRecruitShow>(true);
    ASSERT_TRUE(show);
    show->OnClickNext();
    Play({"wait CUIRecruitDirecting/ItemCard", "seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/RareCommentText")) << "the passed hero's words are not left lettered";
    Play({"seconds 2", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
    // A hero stands on the show's stage until the piece after it clears the stage.
    std::vector<CRecuritData> heroThenPiece{{.templetID = 2000003, .itemCount = 1}, entries[1]};
    const auto second = Ui().GetUI<CUIRecruitDirecting>()->Open(nullptr, {}, {2000003}, heroThenPiece);
    Play({"wait CUIRecruitDirecting/NameCard"});
    const Handle<Node> stageRoot = Node::FindAnywhere("RecruitStage");
    ASSERT_TRUE(stageRoot);
    const auto stage = stageRoot->GetComponentInChildren<CLobbyCharacterController>();
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->IsCharacter());
    Play({"seconds 1", "tap CUIRecruitDirecting/Next", "wait CUIRecruitDirecting/ItemCard"});
    EXPECT_FALSE(stage->IsCharacter()) << "the hero before leaves the stage to the piece's card";
    Play({"seconds 2", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(second->IsDone);
}

// A ribbon names exactly one kind; none and a kind the game does not know show nothing.
TEST_F(RecruitWindowTest, ABadgeShowsTheRibbonOfItsKindAlone) {
    const Handle<Node> item =
        Instantiate("CUIRecruitMainScrollItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto badge = item->GetComponentInChildren<CUIRecruitBadge>(true);
    ASSERT_TRUE(badge);
    const char* keys[] = {"", "NEW", "HOT", "PICKUP", "BATTLEPASS", "PREMIUM", "SEASONAL", "TELVA_FES", ""};
    for (int type = 0; type <= 8; ++type) {
        badge->SetBadge(RECRUIT_BADGE_TYPE(type));
        std::vector<std::string> shown;
        for (const auto& ribbon : badge->GetNode()->GetComponentsInChildren<Text>(true))
            if (ribbon->GetNode()->Parent()->IsActive()) shown.push_back(ribbon->GetText());
        const std::string key = keys[type];
        EXPECT_EQ(shown, key.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{GetML("SYS_RECRUIT_BADGE_" + key)})
            << type;
    }
    item->Destroy();
}

// The grid of ten deals its cards from the middle out: the two middle ones first, the two ends 0.4 s after them. The
// even cards come down from above and the odd ones up from below.
TEST_F(RecruitWindowTest, TheResultGridRevealsItsMiddleCardsFirstAndItsEndsLast) {
    const Handle<Node> root = CUIRoot::Instance()->RootRectTransform->GetNode();
    std::vector<Handle<CUIRecruitResultSlot>> slots;
    for (int index = 0; index < 10; ++index) {
        const Handle<Node> node = Instantiate("CUIRecruitResultSlot", root);
        slots.push_back(node->GetComponent<CUIRecruitResultSlot>());
        slots.back()->SetData(2000003, true, false, index, 0, RECRUIT_TYPE::NORMAL);
    }
    const auto height = [&](int index) { return slots[index]->GetNode()->FindByName("ResultCard")->LocalPosition().y; };
    EXPECT_FLOAT_EQ(height(0), 1000.0f);
    EXPECT_FLOAT_EQ(height(1), -1000.0f);
    for (const auto& slot : slots) slot->PlayAnimation();
    Play({"seconds 0.25"});
    EXPECT_FLOAT_EQ(height(4), -5.0f);
    EXPECT_FLOAT_EQ(height(5), -5.0f);
    for (const int index : {0, 9}) EXPECT_FLOAT_EQ(std::abs(height(index)), 1000.0f) << index;
    Play({"seconds 0.1"});
    EXPECT_FLOAT_EQ(height(3), -5.0f);
    EXPECT_FLOAT_EQ(std::abs(height(0)), 1000.0f) << "the ends wait 0.4 s";
    Play({"seconds 0.35"});
    for (int index = 0; index < 10; ++index) EXPECT_FLOAT_EQ(height(index), -5.0f) << index;
    for (const auto& slot : slots) {
        slot->Release();
        slot->GetNode()->Destroy();
    }
}

TEST_F(RecruitWindowTest, ATenDrawOfEquipmentShowsItsFirstHighGradeAsTheLowerAndHidesTheRestBehindTheLowest) {
    using enum RECRUIT_RECIPE_GRADE;
    const auto draw = [](std::vector<RECRUIT_RECIPE_GRADE> grades) {
        std::vector<CRecruitEquipResultData> results;
        for (const auto grade : grades) results.push_back({.ItemID = 10201, .ItemCount = 1, .RecruitGrade = grade});
        std::vector<std::pair<RECRUIT_RECIPE_GRADE, bool>> shown;
        for (const auto& grade : EquipDisplayGrades(results)) shown.emplace_back(grade.Shown, grade.Hidden);
        return shown;
    };
    // A single draw shows its own grade; grades out of range are brought within.
    EXPECT_EQ(draw({RG_GRADE_4}), (std::vector<std::pair<RECRUIT_RECIPE_GRADE, bool>>{{RG_GRADE_4, false}}));
    EXPECT_EQ(draw({RECRUIT_RECIPE_GRADE(9)}),
              (std::vector<std::pair<RECRUIT_RECIPE_GRADE, bool>>{{RG_GRADE_4, false}}));
    std::vector<RECRUIT_RECIPE_GRADE> ten(10, RG_GRADE_1);
    ten[2] = RG_GRADE_4;
    ten[5] = RG_GRADE_3;
    ten[7] = RG_GRADE_4;
    const auto shown = draw(ten);
    EXPECT_EQ(shown[2], std::make_pair(RG_GRADE_3, false));
    EXPECT_EQ(shown[5], std::make_pair(RG_GRADE_1, true));
    EXPECT_EQ(shown[7], std::make_pair(RG_GRADE_1, true));
    EXPECT_EQ(shown[0], std::make_pair(RG_GRADE_1, false));

    // The middle two appear first and the others follow outwards.
    EXPECT_EQ(CUIRecruitEquipResultSlot::StaggerOf(-1), 0);
    EXPECT_EQ(CUIRecruitEquipResultSlot::StaggerOf(4), 0);
    EXPECT_EQ(CUIRecruitEquipResultSlot::StaggerOf(5), 0);
    EXPECT_FLOAT_EQ(CUIRecruitEquipResultSlot::StaggerOf(0), 0.4f);
    EXPECT_FLOAT_EQ(CUIRecruitEquipResultSlot::StaggerOf(9), 0.4f);
}

// A top piece hidden behind the lowest grade shows its own grade first when tapped, rings the charge of a high grade
// and then turns over with its own sound; the skip turns a slot over in silence and leaves an open one as it is.
TEST_F(RecruitWindowTest, AHiddenTopPieceShowsItsGradeBeforeItOpensAndTheSkipOpensInSilence) {
    using enum RECRUIT_RECIPE_GRADE;
    const Handle<Node> listener = Node::Create("Listener");
    listener->AddComponent<Camera>()->IsMain = true;
    const Handle<Node> root = CUIRoot::Instance()->RootRectTransform->GetNode();
    constexpr int Piece = 7602001;
    ASSERT_TRUE(ItemTables::Instance().GetItemTemplet(Piece));
    std::vector<Handle<CUIRecruitEquipResultSlot>> slots;
    for (int index = 0; index < 2; ++index)
        slots.push_back(Instantiate("CUIRecruitEquipResultSlot", root)->GetComponent<CUIRecruitEquipResultSlot>());
    const auto effect = [](const Handle<CUIRecruitEquipResultSlot>& slot, const char* kind) {
        // The grade whose effect is on, 0 for none.
        int grade = 0, on = 0;
        for (const Handle<Node>& child : slot->GetNode()->FindByName("m_SlotObject")->Children()) {
            if (child->Name() != kind) continue;
            ++grade;
            if (child->IsActive()) on = grade;
        }
        return on;
    };
    const auto shown = [](const Handle<CUIRecruitEquipResultSlot>& slot, const char* name) {
        return slot->GetNode()->FindByName(name, true)->IsActiveInTree();
    };
    // The sounds begun over so many frames, in order.
    const auto sounds = [&](int frames) {
        std::vector<std::string> begun;
        for (int frame = 0; frame < frames; ++frame) {
            const auto source = Camera::Main()->GetNode()->GetComponent<AudioSource>();
            const auto shot = source ? source->LastOneShot() : std::nullopt;
            if (shot && shot->Position < 0.5 / 60) begun.push_back(shot->Clip.Name());
            Step(1);
        }
        return begun;
    };

    const CRecruitEquipResultData top{.ItemID = Piece, .ItemCount = 1, .RecruitGrade = RG_GRADE_4};
    slots[0]->SetData(top, 2, true, RG_GRADE_1);
    slots[1]->SetData(top, 3, true, RG_GRADE_3);
    EXPECT_EQ(slots[0]->DisplayGrade(), RG_GRADE_1);
    EXPECT_EQ(effect(slots[0], "m_EffectIdleObjects"), 1);
    EXPECT_FALSE(shown(slots[0], "m_SlotObject")) << "a prepared slot waits for its appearance";
    for (const auto& slot : slots) slot->PlayAnimation();
    Step(2);
    EXPECT_FALSE(shown(slots[0], "m_SlotObject")) << "index 2 comes 0.2 s after the middle";
    Play({"seconds 0.6"});
    EXPECT_TRUE(shown(slots[0], "m_SlotObject"));
    EXPECT_EQ(effect(slots[0], "m_EffectStartObjects"), 1);

    slots[0]->OnBtnClick();
    EXPECT_EQ(slots[0]->DisplayGrade(), RG_GRADE_4);
    EXPECT_EQ(effect(slots[0], "m_EffectIdleObjects"), 4) << "the true grade comes out before the open";
    EXPECT_FALSE(slots[0]->IsOpenComplete());
    slots[0]->OnBtnClick();
    const std::vector<std::string> opening = sounds(45);
    EXPECT_EQ(opening, (std::vector<std::string>{"UI_Gacha_Equip_Charge", "UI_Gacha_Thumbnail_Piece_02"}))
        << "a click while it opens starts nothing more";
    EXPECT_EQ(effect(slots[0], "m_EffectOpenObjects"), 4);
    EXPECT_TRUE(slots[0]->IsOpenComplete());
    EXPECT_TRUE(shown(slots[0], "m_ItemThumbnailSlot"));
    EXPECT_FALSE(shown(slots[0], "m_GradeImage"));
    EXPECT_EQ(effect(slots[0], "m_EffectIdleObjects"), 0);

    for (const auto& slot : slots) slot->PlayOpenEffect(true);
    EXPECT_TRUE(sounds(45).empty()) << "the skip plays no slot's sounds";
    EXPECT_TRUE(slots[1]->IsOpenComplete());
    EXPECT_EQ(effect(slots[1], "m_EffectOpenObjects"), 4);
    EXPECT_TRUE(slots[0]->IsOpenComplete());
    EXPECT_TRUE(shown(slots[0], "m_ItemThumbnailSlot"));

    for (const auto& slot : slots) {
        slot->Release();
        EXPECT_FALSE(slot->GetNode()->IsActive());
        EXPECT_EQ(effect(slot, "m_EffectOpenObjects"), 0);
        slot->GetNode()->Destroy();
    }
    listener->DestroyNow();
}

TEST_F(RecruitWindowTest, EachBannersMileageBuysTheHeroesOfItsKind) {
    RecruitBanners all;
    for (const int id : {7600002, 7600003, 7600004, 7600008}) all.push_back(MakeShared<CUIRecruitData>(id));
    const auto banner = [&](int id) { return MakeShared<CUIRecruitData>(id); };
    // The standard banner: every running featured banner's hero; the ended one is left out.
    EXPECT_EQ(RecruitMileage::PickupIDsOf(*banner(7600001), all), (std::vector<int>{2000001, 2000007}));
    // A featured banner lists its own hero first.
    EXPECT_EQ(RecruitMileage::PickupIDsOf(*all[1], all), (std::vector<int>{2000007, 2000001}));
    // Any other kind, its own heroes.
    EXPECT_EQ(RecruitMileage::PickupIDsOf(*banner(7600012), all),
              (std::vector<int>{2000007, 2000002, 2400001, 2000005, 2000006}));

    // The custom banner shows the elemental icon beside its own amount.
    const RecruitMileageKind custom = RecruitMileage::KindOf(RECRUIT_TYPE::CUSTOM);
    EXPECT_EQ(custom.Icon, ASSET_TYPE::AT_ELEMENTAL_MILEAGE);
    EXPECT_EQ(custom.Held, ASSET_TYPE::AT_CUSTOM_PICKUP_MILEAGE);
    EXPECT_EQ(RecruitMileage::KindOf(RECRUIT_TYPE::SEASONAL).BuyType, PRODUCT_BUY_TYPE::PBT_TELVA_FES_MILEAGE);
}

TEST_F(RecruitWindowTest, TheDemiurgeChoiceOpensOnTheFeaturedOneAndTakesOnlyAnotherAfterAYes) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    CWebRES_RecruitInfo info;
    info.RecruitGroupSelectList.push_back({.RecruitType = RECRUIT_TYPE::DEMIURGE,
                                           .GroupID = 7600014,
                                           .StartTime = now.AddDays(-31),
                                           .ExpiryTime = now.AddDays(-1)});
    CRecruitManager::Instance()->SetRecruitInfo(info);
    int chosen = 0;
    const auto popup = Ui().GetUI<CUIRecruitDemiurgeSelectPopup>();
    popup->Open([&](int groupID) { chosen = groupID; });
    Play({"wait CUIRecruitDemiurgeSelectPopup/Demiurges/Character_2000002"});
    EXPECT_EQ(popup->CurrentPickupCharID(), 2000005);
    EXPECT_FALSE(CanReach("CUIRecruitDemiurgeSelectPopup/DemiurgeSelect"))
        << "the featured demiurge is not chosen again";
    Play({"tap CUIRecruitDemiurgeSelectPopup/Demiurges/Character_2000005"});
    EXPECT_EQ(popup->ShownBanner()->GroupID, 7600014);
    // The preview lists its first, second, ultimate and chain passive skills, and so never more than fit.
    const auto skills = popup->GetNode()->GetComponentInChildren<CUISkillInfoScrollView>();
    ASSERT_TRUE(skills);
    std::vector<SKILL_TYPE> types;
    for (const auto& skill : *skills->CellData()) types.push_back(skill->Type());
    EXPECT_FALSE(types.empty());
    EXPECT_TRUE(std::ranges::all_of(types, [](SKILL_TYPE type) { return int(type) < 4; }));
    EXPECT_EQ(skills->GetNode()->GetComponentInChildren<ScrollRect>(true)->IsEnabled(), types.size() > 4);

    Play({"tap CUIRecruitDemiurgeSelectPopup/Demiurges/Character_2000002",
          "expect CUIRecruitDemiurgeSelectPopup/DemiurgeName Lunette",
          "tap CUIRecruitDemiurgeSelectPopup/DemiurgeSelect", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_EQ(chosen, 0) << "a no keeps the popup open and changes nothing";
    Play({"tap CUIRecruitDemiurgeSelectPopup/DemiurgeSelect", "tap CUIMessageBox/Yes",
          "gone CUIRecruitDemiurgeSelectPopup"});
    EXPECT_EQ(chosen, 7600015);

    // Without a featured demiurge there is nothing to open on.
    CRecruitManager::Instance()->Release();
    popup->Open([&](int groupID) { chosen = groupID; });
    Step(5);
    EXPECT_FALSE(CanReach("CUIRecruitDemiurgeSelectPopup/DemiurgeSelect"));
}

TEST_F(RecruitWindowTest, TheDemiurgeRecruitOpensOnceTheDrawsOfEveryBannerReachItsCount) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    // The demiurge banner opens at 30 draws: a ten-draw counts ten, and every banner's draws count.
    for (const auto& [ones, tens, opens] : {std::tuple{19, 1, false}, std::tuple{20, 1, true}}) {
        SCOPED_TRACE(testing::Message() << ones << " draws and " << tens << " ten-draws");
        Service.Answer(
            "recruit/info",
            Format(R"({{"RecruitList":[{{"GroupID":7600002,"BuyCount":{0}}},{{"GroupID":7600014,"BuyCount_10":{1}}}],)"
                   R"("RecruitGroupSelectList":[{{"RecruitType":3,"GroupID":7600014,)"
                   R"("StartTime":"2020-01-01T00:00:00Z","ExpiryTime":"2099-01-01T00:00:00Z"}}]}})",
                   ones, tens));
        recruit->Open(0);
        Step(5);
        recruit->SetData(true);
        Step(5);
        const auto demiurge =
            std::ranges::find_if(recruit->ShownBanners(), [](const auto& b) { return b->GroupID == 7600014; });
        ASSERT_NE(demiurge, recruit->ShownBanners().end());
        CDemiurgeMissionManager::Instance().IsOpenRecruit = false;
        recruit->SetCurrentData(*demiurge);
        Step(3);
        EXPECT_EQ(CDemiurgeMissionManager::Instance().IsOpenRecruit, opens);
        recruit->Close();
        Step(2);
    }
    CDemiurgeMissionManager::Instance().IsOpenRecruit = false;
}

// The chosen element's page follows its first hero: water and fire have their own, earth and the rest share one, and a
// group that the tables lack counts as none.
TEST_F(RecruitWindowTest, TheChosenElementsPageFollowsItsFirstHero) {
    const auto recruit = OpenWithElementalBanners(7600011, 7600012, 7600013);
    const auto elementals = recruit->ElementalBanners();
    ASSERT_FALSE(elementals.empty());
    const auto shownPage = [&] {
        std::string pages;
        for (const char* name : {"ElementPageOther", "ElementPageFire", "ElementPageWater"})
            if (recruit->GetNode()->FindByName(name)->IsActive()) pages += name;
        return pages;
    };
    struct Case {
        int group;
        const char* page;
    };
    for (const Case& c : {Case{7600011, "ElementPageFire"}, Case{7600012, "ElementPageWater"},
                          Case{7600013, "ElementPageOther"}, Case{7699999, "ElementPageOther"}}) {
        CRecruitManager::Instance()->m_nElementalPickupID = c.group;
        recruit->SetCurrentData(elementals.front());
        Step(2);
        EXPECT_TRUE(recruit->GetNode()->FindByName("ElementPanel")->IsActive()) << c.group;
        EXPECT_EQ(shownPage(), c.page) << c.group;
    }
    CRecruitManager::Instance()->m_nElementalPickupID = 0;
    recruit->SetCurrentData(elementals.front());
    Step(2);
    EXPECT_FALSE(recruit->GetNode()->FindByName("ElementPanel")->IsActive()) << "no element chosen, no page";
    EXPECT_EQ(shownPage(), "");
    recruit->Close();
}

TEST_F(RecruitWindowTest, TheElementChoicesFollowTheBannersAsDeliveredAndTheirInfoFollowsTheGroupIDs) {
    const auto recruit = OpenWithElementalBanners(7600013, 7600011, 7600012);
    const auto elementals = recruit->ElementalBanners();
    ASSERT_EQ(elementals.size(), 3u);
    ASSERT_EQ(elementals.front()->GroupID, 7600013) << "the banners stand as the server delivered them";

    // The first choice is the first banner delivered: its confirmation asks for that group.
    recruit->OnClickSelectElemental(0);
    Step(2);
    const auto choice = recruit->GetNode()->GetComponentInChildren<CUIRecruitElementSelectPopup>(true);
    ASSERT_TRUE(choice);
    Service.AnswerNext("recruit/selectGroup", "{}");
    choice->OnClickConfirmButton();
    Step(5);
    EXPECT_EQ(Service.Last("recruit/selectGroup")["GroupID"].AsInt64(), 7600013);

    // The first information is the lowest group: its first hero's card opens.
    recruit->OnClickElementalInfo(0);
    Step(2);
    const auto info = recruit->GetNode()->GetComponentInChildren<CUIRecruitElementCharacterInfoPopup>(true);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ShownCharacterID(), 2000001);
    recruit->Close();
}

// The standing banner gives three stars at 3%, shared by the seven three-star heroes that every player can draw; the
// eighth waits for a dungeon, so its weight is out of the shares. Chosen targets leave only themselves among the
// three-star heroes.
TEST_F(RecruitWindowTest, TheRatesShareAGradeAmongTheHeroesThatCanComeAndATargetListKeepsOnlyItsOwn) {
    for (const auto& [rate, text] : std::vector<std::pair<float, std::string>>{
             {1.5f, "1.5%"}, {0.04f, "0.04%"}, {12.34567f, "12.3457%"}, {100.0f, "100%"}, {0.5f, "0.5%"}})
        EXPECT_EQ(CUIRecruitRateInfoPopup::GetRateText(rate), text);

    ASSERT_FALSE(CDungeonDataManager::Instance().IsDungeonClear(100203));
    const auto group = RecruitTables::Instance().GetRecruitGroupTemplet(7600001);
    ASSERT_TRUE(group);
    const auto threeStars = [](const std::vector<CRecruitRateData>& rows) {
        std::vector<std::pair<int, std::string>> heroes;
        EXPECT_EQ(rows.at(0).m_eRowType, RATE_ROW_TYPE::GRADE);
        EXPECT_EQ(rows.at(0).m_Value, "3%");
        for (size_t i = 1; i < rows.size() && rows[i].m_eRowType == RATE_ROW_TYPE::CHARACTER; ++i)
            heroes.emplace_back(rows[i].m_CharacterID, rows[i].m_Value);
        return heroes;
    };
    const auto all = CUIRecruitRateInfoPopup::CreateCharacterRateDataList(*group, {});
    const auto heroes = threeStars(all);
    ASSERT_EQ(heroes.size(), 8u);
    for (const auto& [id, value] : heroes) EXPECT_EQ(value, "0.4286%") << id;  // 3% x 100 / 700
    EXPECT_EQ(heroes.back().first, 2400039);
    EXPECT_EQ(all.at(8).m_ConditionLevel, 1);

    const auto chosen = threeStars(CUIRecruitRateInfoPopup::CreateCharacterRateDataList(*group, {2000001, 2400001}));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, std::string>>{{2000001, "1.5%"}, {2400001, "1.5%"}}));
}

// The hero that waits for a dungeon is listed with the place that opens it, in place of its share.
TEST_F(RecruitWindowTest, ARateRowOfAHeroLockedByADungeonNamesThePlaceThatOpensIt) {
    ASSERT_FALSE(CDungeonDataManager::Instance().IsDungeonClear(100203));
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(100203);
    ASSERT_TRUE(dungeon);
    const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    const std::string place =
        area ? GetML(area->ShortNameIDSymbol) + " " + GetML(area->NameIDSymbol) : GetML(dungeon->NameIDSymbol);
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(2400039);
    ASSERT_TRUE(hero);

    const auto popup = Ui().GetUI<CUIRecruitRateInfoPopup>();
    popup->Open(RecruitTables::Instance().GetRecruitGroupTemplet(7600001), {});
    Play({"wait CUIRecruitRateInfoPopup/RateList/RateName"});
    std::map<std::string, std::string> shown;
    for (const auto& cell : popup->GetNode()->GetComponentsInChildren<CUIRecruitRateScrollCell>()) {
        const Handle<Node> name = cell->GetNode()->FindByName("RateName");
        if (name && name->IsActiveInTree())
            shown[name->GetComponent<Text>()->GetText()] =
                cell->GetNode()->FindByName("RateValue")->GetComponent<Text>()->GetText();
    }
    ASSERT_TRUE(shown.contains(GetML(hero->NameIDSymbol)));
    EXPECT_EQ(shown[GetML(hero->NameIDSymbol)], GetML("SYS_RECRUIT_CONDITION_DESC_001", place));
    EXPECT_EQ(std::ranges::count(shown | std::views::values, "0.4286%"), std::ssize(shown) - 1)
        << "every other three-star hero shows its share";
    Play({"tap CUIRecruitRateInfoPopup/RateClose", "gone CUIRecruitRateInfoPopup"});
}

// The element line follows the banner's fifth hero, and only earth, water and fire have one; the unlock count reads
// the draws needed first and those made second.
TEST_F(RecruitWindowTest, TheElementLineFollowsTheFifthHeroAndTheUnlockCountNamesTheNeedFirst) {
    const auto line = [](std::vector<int> pickups) {
        CRecruitGroupTemplet group;
        group.PickupIDsList = std::move(pickups);
        return CUIRecruitElementSelectPopup::ElementLine(group);
    };
    EXPECT_EQ(line({2000001, 2400039, 2000005, 2000002, 2000004}), GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_FIRE"));
    EXPECT_EQ(line({2000007, 2000002, 2400001, 2000005, 2000006}), GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_WATER"));
    EXPECT_EQ(line({2400016, 2000001, 2000003, 2000009, 2000008}), GetML("SYS_RECRUIT_ELEMENT_SELECT_TOOLTIP_EARTH"));
    EXPECT_EQ(line({2000008, 2000008, 2000008, 2000008, 2000095}), "") << "a light hero has no line";
    EXPECT_EQ(line({2000004}), "") << "without a fifth hero";

    const Handle<Node> node =
        Instantiate("CUIRecruitOpenDemiurgeConditionPopup", CUIRoot::Instance()->RootRectTransform->GetNode());
    node->GetComponent<CUIRecruitOpenDemiurgeConditionPopup>()->Open(12, 30);
    EXPECT_TRUE(node->IsActive());
    EXPECT_EQ(node->FindByName("DemiurgeConditionText")->GetComponent<Text>()->GetText(),
              GetML("SYS_RECRUIT_DEMIURGE_CONDITION_POPUP", 30, 12));
    node->Destroy();
}

TEST_F(RecruitWindowTest, TheDemiurgePeriodCountsWholeDaysThenTheTimeAndThenOffersTheChange) {
    const DateTime now(2025, 3, 1, 12, 0, 0);
    EXPECT_EQ(CUIRecruitPickUpPage::DemiurgeRemainText(now.AddHours(49), now), "Days to change: 2");
    EXPECT_EQ(CUIRecruitPickUpPage::DemiurgeRemainText(now.AddHours(24), now), "Days to change: 1");
    EXPECT_EQ(CUIRecruitPickUpPage::DemiurgeRemainText(now.AddHours(23), now),
              CUtilUI::GetRemainTimeText(TimeSpan::FromHours(23)));
    EXPECT_EQ(CUIRecruitPickUpPage::DemiurgeRemainText(now, now), "Choose a Demiurge");
}

TEST_F(RecruitWindowTest, TheMileagePurchaseHidesTheWindowAroundItAndAClosedWindowHearsNothing) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(CanReach("CUIRecruit/Main"));
    const auto post = [&](IEventType type, EventArgs args) {
        Ui().Notify(type, std::move(args));
        Step(2);
    };
    post(IEventType::UI_RECRUIT_HIDE, {true});
    EXPECT_FALSE(CanReach("CUIRecruit/Main")) << "hidden while the purchase runs";
    post(IEventType::UI_RECRUIT_HIDE, {false});
    EXPECT_TRUE(CanReach("CUIRecruit/Main"));
    post(IEventType::UI_RECRUIT_MISSION_REWARD, {});
    EXPECT_TRUE(CanReach("CUIRecruit/Main")) << "a taken reward refreshes the bar and the tabs in place";

    recruit->Close();
    Step(2);
    post(IEventType::UI_RECRUIT_HIDE, {false});
    EXPECT_FALSE(CanReach("CUIRecruit/Main")) << "a closed window is not shown again";
}

TEST_F(RecruitWindowTest, ABannerItemShowsItsBannersHeroAndPictureAndATouchShowsThatBanner) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_GE(recruit->ShownBanners().size(), 2u);
    // The items stand in the window, over the ground that hides the lobby.
    const Handle<Node> root = recruit->GetNode();
    const auto item = [&](int id) {
        const Handle<Node> node = Instantiate("CUIRecruitMainScrollItem", root);
        node->SetName("Item" + std::to_string(id));
        const auto component = node->GetComponent<CUIRecruitMainScrollItem>();
        component->SetData(id);
        component->OnClickItem = [recruit](Handle<CUIRecruitMainScrollItem> touched) {
            recruit->OnClickMainItem(touched);
        };
        return component;
    };
    const auto text = [](int id, std::string_view name) {
        return Node::FindAnywhere("Item" + std::to_string(id) + "/" + std::string(name), true)
            ->GetComponent<Text>()
            ->GetText();
    };
    const auto picture = [](int id) {
        const auto texture = Node::FindAnywhere("Item" + std::to_string(id) + "/BannerImage", true)
                                 ->GetComponent<RawImage>()
                                 ->GetTexture();
        return texture ? texture->Name() : "";
    };

    // A demiurge is named with its title; the festival's picture carries the name, in Japanese a picture of its own.
    const auto demiurge = item(7600014);
    EXPECT_FALSE(text(7600014, "BannerName").empty());
    EXPECT_FALSE(text(7600014, "BannerNick").empty());
    const auto festival = item(7600019);
    EXPECT_EQ(text(7600019, "BannerName"), "");
    EXPECT_EQ(text(7600019, "BannerNick"), "");
    EXPECT_EQ(picture(7600019), "Banner_Recruit_TelvaFes");
    COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
    festival->SetData();
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    EXPECT_EQ(picture(7600019), "Banner_Recruit_TelvaFes_JPN");
    // A group the tables lack leaves the item as it was.
    const std::string name = text(7600014, "BannerName");
    demiurge->SetData(999);
    EXPECT_EQ(text(7600014, "BannerName"), name);

    // A touch shows the item's banner and moves the mark to it.
    const int first = recruit->ShownBanners()[0]->GroupID, second = recruit->ShownBanners()[1]->GroupID;
    item(first);
    item(second);
    Node::FindAnywhere("Item7600014", true)->SetActive(false);
    Node::FindAnywhere("Item7600019", true)->SetActive(false);
    Node::FindAnywhere("Item" + std::to_string(first), true)->SetActive(false);
    Play({"tap Item" + std::to_string(second)});
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, second);
    EXPECT_TRUE(Node::FindAnywhere("Item" + std::to_string(second) + "/Selected", true)->IsActive());
    Node::FindAnywhere("Item" + std::to_string(second), true)->SetActive(false);
    Node::FindAnywhere("Item" + std::to_string(first), true)->SetActive(true);
    Play({"tap Item" + std::to_string(first)});
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, first);
    EXPECT_TRUE(Node::FindAnywhere("Item" + std::to_string(first) + "/Selected", true)->IsActive());
    EXPECT_FALSE(Node::FindAnywhere("Item" + std::to_string(second) + "/Selected", true)->IsActive());
}

// A refused or lost choice of element reads the banners again: the element the server kept is shown, and otherwise
// the choice comes back, so the elemental banner is never left without its choice and without its draws.
// Reading the banners again starts from the first tab, whichever was shown; a hero asked for goes to its banner.
// A draw button shows the ticket that one draw of it spends, and the banner's price while too few are held: an
// asset's free tickets give way to its paid ones, but an item's free ticket, once held, is the one counted.
TEST_F(RecruitWindowTest, TheDrawButtonsShowTheTicketsADrawSpendsOrElseThePrice) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    CRecruitGroupTemplet group = *RecruitTables::Instance().GetRecruitGroupTemplet(7600002);
    group.FreeCount = 0;
    group.AssetType = ASSET_TYPE::AT_GOLD;
    group.Price_1 = 100;
    group.Price_10 = 900;
    const auto banner = MakeShared<CUIRecruitData>(7600002);
    banner->Templet = Row<CRecruitGroupTemplet>(&group);
    const auto text = [&](const char* name) {
        return recruit->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    };
    const auto icon = [&](const char* name) {
        return recruit->GetNode()->FindByName(name)->GetComponent<Image>()->GetSprite();
    };
    constexpr int FreeItem = 1000004, PaidItem = 1000002;
    constexpr auto FreeAsset = ASSET_TYPE::AT_DEMIURGE_FREE, PaidAsset = ASSET_TYPE::AT_DEMIURGE;
    struct Case {
        RTT_ASSET tickets;
        int value, free, paid;
        Shared<Sprite> shown;  // null for the banner's price
        const char *one, *ten;
    };
    const auto item = [](int id) { return CUICommonSprites::GetIcon(RECRUIT_ITEM_ICON(id - 1000000)); };
    const Case cases[] = {
        {RTT_ASSET::RTT_ITEM, 1, 0, 0, nullptr, "100", "900"},
        {RTT_ASSET::RTT_ITEM, 1, 0, 1, item(PaidItem), "1", "10"},
        {RTT_ASSET::RTT_ITEM, 2, 1, 5, nullptr, "100", "900"},
        {RTT_ASSET::RTT_ITEM, 2, 2, 0, item(FreeItem), "2", "20"},
        {RTT_ASSET::RTT_ASSET, 2, 1, 2, CUICommonSprites::GetIcon(PaidAsset), "2", "20"},
        {RTT_ASSET::RTT_ASSET, 2, 2, 0, CUICommonSprites::GetIcon(FreeAsset), "2", "20"},
        {RTT_ASSET::RTT_ASSET, 2, 0, 1, nullptr, "100", "900"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.tickets) << " value " << test.value << " free " << test.free
                                        << " paid " << test.paid);
        const bool asset = test.tickets == RTT_ASSET::RTT_ASSET;
        group.RecruitTicketType = test.tickets;
        group.RecruitTicketValue = test.value;
        group.RecruitTicketID_FREE = asset ? int(FreeAsset) : FreeItem;
        group.RecruitTicketID = asset ? int(PaidAsset) : PaidItem;
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::SetAsset(FreeAsset, asset ? test.free : 0);
        CPlayer::SetAsset(PaidAsset, asset ? test.paid : 0);
        if (!asset && test.free > 0)
            CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 61, .ItemID = FreeItem, .Quantity = test.free});
        if (!asset && test.paid > 0)
            CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 62, .ItemID = PaidItem, .Quantity = test.paid});
        recruit->SetCurrentData(banner);
        const Shared<Sprite> expected = test.shown ? test.shown : CUICommonSprites::GetIcon(ASSET_TYPE::AT_GOLD);
        EXPECT_EQ(text("OnePrice"), test.one);
        EXPECT_EQ(text("TenPrice"), test.ten) << "ten draws of tickets although one draw's worth shows them";
        EXPECT_EQ(icon("OnePriceIcon"), expected);
        EXPECT_EQ(icon("TenPriceIcon"), expected);
        EXPECT_TRUE(CanReach("CUIRecruit/OneDraw"));
        EXPECT_FALSE(CanReach("CUIRecruit/FreeDraw"));
    }
    CPlayer::ItemInventory().RemoveAll();
    recruit->Close();
}

// An elemental banner with a draw of the day still free offers it, as every banner does; without one, its price.
TEST_F(RecruitWindowTest, AnElementalBannerOffersItsFreeDrawOfTheDay) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    CRecruitGroupTemplet group = *RecruitTables::Instance().GetRecruitGroupTemplet(7600011);
    group.RecruitTicketType = RTT_ASSET::RTT_ITEM;
    group.RecruitTicketID = group.RecruitTicketID_FREE = 0;
    group.Price_1 = 150;
    const auto banner = MakeShared<CUIRecruitData>(7600011);
    banner->Templet = Row<CRecruitGroupTemplet>(&group);
    CRecruitManager::Instance()->m_nElementalPickupID = 7600011;
    for (const int freeDraws : {1, 0}) {
        SCOPED_TRACE(testing::Message() << freeDraws << " free draws a day");
        group.FreeCount = freeDraws;
        recruit->SetCurrentData(banner);
        EXPECT_EQ(CanReach("CUIRecruit/FreeDraw"), freeDraws > 0);
        EXPECT_EQ(CanReach("CUIRecruit/OneDraw"), freeDraws == 0);
        if (freeDraws == 0)
            EXPECT_EQ(recruit->GetNode()->FindByName("OnePrice")->GetComponent<Text>()->GetText(), "150");
    }
    CRecruitManager::Instance()->m_nElementalPickupID = 0;
    recruit->Close();
}

TEST_F(RecruitWindowTest, AReloadShowsTheFirstTabUnlessAHeroIsAskedFor) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_GE(recruit->ShownBanners().size(), 2u);
    const auto first = recruit->ShownBanners().front();
    EXPECT_EQ(recruit->CurrentBanner(), first);
    recruit->OnClickRecruitBanner(recruit->ShownBanners()[1]);
    ASSERT_NE(recruit->CurrentBanner(), first);
    recruit->SetData(false);
    Step(5);
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, first->GroupID);
    recruit->Close();
    Step(2);
    recruit->Open(2000001);
    Step(5);
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, 7600002) << "the banner of that pick-up hero";
    recruit->SetData(false);
    Step(5);
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, first->GroupID) << "the hero asked for was taken once";
    recruit->Close();
    Step(2);
    // The hero of a demiurge that is not featured now leads to the featured demiurge.
    const DateTime now = CPlayer::ServerTime_RealTime();
    CRecruitManager::Instance()->SetRecruitGroupSelectData(WSRecruitGroupSelectData{
        .RecruitType = RECRUIT_TYPE::DEMIURGE, .GroupID = 7600014, .StartTime = now, .ExpiryTime = now.AddDays(30)});
    recruit->Open(2000002);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner()->Templet);
    EXPECT_EQ(recruit->CurrentBanner()->Templet->RecruitType, RECRUIT_TYPE::DEMIURGE);
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, 7600014);
    recruit->Close();
}

// Asked for the custom banner, the window opens on it; while the custom recruit is closed there is none to go to, and
// the banner shown stays.
TEST_F(RecruitWindowTest, OpenedForTheCustomBannerTheWindowShowsItWhileItIsOpen) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto first = recruit->CurrentBanner();
    ASSERT_TRUE(first && first->Templet);
    ASSERT_NE(first->Templet->RecruitType, RECRUIT_TYPE::CUSTOM);
    recruit->Open(CUIRecruit::OPEN_TO_CUSTOM);
    recruit->SetData(false);
    Step(5);
    EXPECT_EQ(recruit->CurrentBanner(), first) << "no custom banner is open";
    recruit->Close();
    Step(2);

    CWebRES_RecruitInfo banners;
    banners.CustomPickUpData = WSCustomPickUpData{{2000007, 0, 2400001}};
    Service.Answer("recruit/info", ToJson(banners));
    recruit->Open(0);
    Step(5);
    recruit->SetData(true);
    Step(5);
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, first->GroupID);
    recruit->Close();
    Step(2);
    recruit->Open(CUIRecruit::OPEN_TO_CUSTOM);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, 7600007);
    recruit->Close();
}

TEST_F(RecruitWindowTest, ADrawRefusedAsOverReadsTheBannersAgainAndLeavesTheWindowFree) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    struct Case {
        const char* name;
        int code;
        bool readAgain;
    };
    for (const Case& c : {Case{"the banner is over", int(SYSTEM_LOG::SL_RECRUIT_INVALID_DATE), true},
                          Case{"another refusal", 1234, false}}) {
        SCOPED_TRACE(c.name);
        const size_t asked = Service.Requests("recruit/info").size();
        Service.AnswerNext("recruit/recruit", ServiceReply::Code(c.code));
        recruit->OnClickFree();
        Play({"wait CUIMessageBox/Yes"});
        try {
            Play({"tap CUIMessageBox/Yes"});
        } catch (const DriveFailure&) {
            // The refusal is logged and told.
        }
        for (int frame = 0; frame < 600 && recruit->IsDrawing(); ++frame) {
            try {
                Step();
            } catch (const DriveFailure&) {
                // The refusal is logged and told.
            }
        }
        Step(5);
        EXPECT_FALSE(recruit->IsDrawing());
        EXPECT_TRUE(CUINoticePopup::DelayOpen) << "the notices wait on until a draw is shown or the window closes";
        EXPECT_EQ(Service.Requests("recruit/info").size() > asked, c.readAgain);
        // The player reads what went wrong and closes it.
        for (int tries = 0; tries < 5 && !CanReach("CUIRecruit/TenDraw"); ++tries) {
            if (CanReach("CUIMessageBox/Yes")) Play({"tap CUIMessageBox/Yes"});
            Step(30);
        }
        EXPECT_TRUE(CanReach("CUIRecruit/TenDraw")) << "the banner's page stays, its buttons free";
    }
    recruit->Close();
    Step(60);
    EXPECT_FALSE(CUINoticePopup::DelayOpen);
}

TEST_F(RecruitWindowTest, AFailedChoiceOfElementShowsWhatTheServerKept) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto elementals = recruit->ElementalBanners();
    ASSERT_FALSE(elementals.empty());
    const int group = elementals.front()->GroupID;
    const auto shown = [](std::string_view name) {
        const Handle<Node> node = Node::FindAnywhere("CUIRecruit/" + std::string(name), true);
        return node && node->IsActiveInTree();
    };
    // The refusal is logged and told; anything else logged fails the test below.
    std::vector<std::string> logged;
    const auto stepUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            try {
                Step();
            } catch (const DriveFailure& failure) {
                logged.push_back(failure.what());
            }
        }
        return done();
    };
    // The elemental period runs; the group is the element chosen, 0 before a choice.
    const auto period = [](int chosen) {
        return Format(
            R"({{"RecruitGroupSelectList":[{{"RecruitType":4,"GroupID":{0},"StartTime":"2020-01-01T00:00:00Z",)"
            R"("ExpiryTime":"2099-01-01T00:00:00Z"}}]}})",
            chosen);
    };
    struct Case {
        const char* name;
        bool kept;  // whether the server took the choice all the same
    };
    for (const Case& c : {Case{"refused, nothing kept", false}, Case{"kept, though the answer was refused", true}}) {
        SCOPED_TRACE(c.name);
        logged.clear();
        CWebRES_RecruitInfo open;
        open.RecruitGroupSelectList.push_back({.RecruitType = RECRUIT_TYPE::ELEMENTAL,
                                               .StartTime = DateTime(2020, 1, 1),
                                               .ExpiryTime = DateTime(2099, 1, 1)});
        CRecruitManager::Instance()->SetRecruitInfo(open);
        recruit->SetCurrentData(elementals.front());
        Step(2);
        ASSERT_TRUE(shown("ElementChoice"));
        const size_t asked = Service.Requests("recruit/info").size();
        Service.AnswerNext("recruit/selectGroup", ServiceReply::Code(1234));
        Service.AnswerNext("recruit/info", period(c.kept ? group : 0));
        recruit->SetElementalPickupID(group);
        ASSERT_TRUE(stepUntil([&] { return Service.Requests("recruit/info").size() > asked; }))
            << "the banners are read again";
        ASSERT_TRUE(stepUntil([&] { return recruit->CurrentBanner() == recruit->ShownBanners().front(); }))
            << "the reload starts again from the first tab";
        const auto elemental = std::ranges::find_if(recruit->ShownBanners(), [](const auto& banner) {
            return banner->Templet->RecruitType == RECRUIT_TYPE::ELEMENTAL;
        });
        ASSERT_NE(elemental, recruit->ShownBanners().end());
        recruit->OnClickRecruitBanner(*elemental);
        EXPECT_TRUE(stepUntil([&] { return shown("ElementChoice") || shown("ElementPanel"); }));
        EXPECT_EQ(shown("ElementChoice"), !c.kept);
        EXPECT_EQ(shown("ElementPanel"), c.kept);
        EXPECT_EQ(CRecruitManager::Instance()->m_nElementalPickupID, c.kept ? group : 0);
        EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    }
    recruit->Close();
}

// The server may take a banner's task claim and name nothing it paid: no reward shows, but the page is drawn again all
// the same, so that the claim button does not stay for a reward already taken.
TEST_F(RecruitWindowTest, ABannersTaskClaimedWithNothingToShowLosesItsButton) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // the seasonal banner's season
    CContentTaskManager::Instance().Initialize();
    // The seasonal banner's first task filled, and the equipment banner's monthly task filled a second time.
    Service.Answer("mission/info", R"({
        "TaskList":[{"TaskGroupID":7600010,"TaskRank":1,"Type":54},{"TaskGroupID":7600020,"TaskRank":1,"Type":19}],
        "ContentTaskInfo":[{"ContentTaskID":7600101,"Value":20},{"ContentTaskID":7600102,"Value":10}]})");
    const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());
    // The month's pick-up is saved, so the equipment page shows its task.
    CRecruitEquipmentPickup pickup;
    pickup.EnsureDefaultData();
    CWebRES_RecruitInfo banners;
    banners.EquipRecruitSelectList = pickup.GetUpdateData();
    for (auto& slot : banners.EquipRecruitSelectList) slot.UpdateTime = "2025-01-01T09:00:00Z";
    Service.Answer("recruit/info", ToJson(banners));

    struct Case {
        int banner;
        std::string part;  // the page's task parts: <part>Claim, <part>Count
        std::string path;
        int task;
    };
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    // The equipment banner's tab marks its claimable task.
    const auto equipmentDot = [] {
        const Handle<Node> dot = Node::FindAnywhere("CUIRecruit/Tabs/7600010/FreeDot", true);
        return dot && dot->IsActiveInTree();
    };
    Play({"scroll CUIRecruit/Tabs 8", "seconds 1", "wait CUIRecruit/Tabs/7600010"});
    EXPECT_TRUE(equipmentDot());
    for (const Case& c : {Case{7600010, "EquipMission", "mission/taskRewardRepeat", 7600010},
                          Case{7600008, "SeasonalMission", "mission/taskReward", 7600111}}) {
        SCOPED_TRACE(c.path);
        Service.Answer(c.path, "{}");
        const auto banner = std::ranges::find_if(recruit->ShownBanners(),
                                                 [&](const auto& shown) { return shown->GroupID == c.banner; });
        ASSERT_NE(banner, recruit->ShownBanners().end());
        recruit->SetCurrentData(*banner);
        Play({"wait CUIRecruit/" + c.part + "Claim", "expect CUIRecruit/" + c.part + "Count 10/10",
              "tap CUIRecruit/" + c.part + "Claim", "seconds 1", "gone CUIRecruit/" + c.part + "Claim"});
        EXPECT_FALSE(Node::FindAnywhere("CUIRewardPopup"));
        const Json sent = Service.Last(c.path);
        EXPECT_EQ(c.path == "mission/taskReward" ? sent["TaskIDList"].AsArray()[0].AsInt64() : sent["TaskID"].AsInt64(),
                  c.task);
    }
    EXPECT_FALSE(equipmentDot()) << "the claimed task's mark goes with its button";
    recruit->Close();
    CRecruitManager::Instance()->RecruitEquipmentPickup.Release();
    CPlayer::SetServerTime(before);
}

// The equipment banner before a choice offers only the choice; after it, the chosen pieces with a mark on those that
// have come, and of the pieces come only those, whose slot alone opens the choice again.
TEST_F(RecruitWindowTest, TheEquipmentPageShowsThePiecesChosenAndOnlyThoseComeOpenTheChoice) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    const auto recruit = Ui().GetUI<CUIRecruit>();
    const auto showEquipment = [&] {
        recruit->Open(0);
        Step(5);
        const auto banner =
            std::ranges::find_if(recruit->ShownBanners(), [](const auto& shown) { return shown->GroupID == 7600010; });
        ASSERT_NE(banner, recruit->ShownBanners().end());
        recruit->OnClickRecruitBanner(*banner);
        Step(2);
    };
    const auto shown = [](const std::string& path) {
        const Handle<Node> node = Node::FindAnywhere("CUIRecruit/" + path, true);
        return node && node->IsActiveInTree();
    };
    showEquipment();
    EXPECT_TRUE(shown("EquipChoose"));
    EXPECT_FALSE(shown("EquipChosen"));
    recruit->Close();
    Step(2);

    CRecruitEquipmentPickup pickup;
    pickup.EnsureDefaultData();
    CWebRES_RecruitInfo banners;
    banners.EquipRecruitSelectList = pickup.GetUpdateData();
    ASSERT_EQ(banners.EquipRecruitSelectList.size(), 3u);
    for (auto& slot : banners.EquipRecruitSelectList) slot.UpdateTime = "2025-01-01T09:00:00Z";
    banners.EquipRecruitSelectList[1].IsObtained = CRecruitEquipmentPickup::OBTAINED_STATE;
    Service.Answer("recruit/info", ToJson(banners));
    showEquipment();
    EXPECT_FALSE(shown("EquipChoose"));
    EXPECT_TRUE(shown("EquipChosen"));
    EXPECT_FALSE(shown("EquipAllCame"));
    for (const int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i + 1);  // the boxes are named from 1
        EXPECT_TRUE(shown("EquipPick" + n + "/Piece"));
        EXPECT_EQ(shown("EquipPick" + n + "/Came"), i == 1);
        EXPECT_EQ(shown("EquipCame" + n + "/Piece"), i == 1);
        EXPECT_EQ(shown("EquipCame" + n + "/Came"), i == 1);
    }
    for (const int n : {1, 3}) Play({"tap CUIRecruit/EquipCame" + std::to_string(n), "seconds 0.5"});
    EXPECT_FALSE(Node::FindAnywhere("CUIRecruitEquipCustomPopup")) << "a slot whose piece has not come opens nothing";
    Play({"tap CUIRecruit/EquipCame2", "wait CUIRecruitEquipCustomPopup"});
    Ui().GetUI<CUIRecruitEquipCustomPopup>()->Close();
    Step(30);
    recruit->Close();
    CRecruitManager::Instance()->RecruitEquipmentPickup.Release();
    CPlayer::SetServerTime(before);
}

// The banner's monthly task: a count past its target stands as it is on a full gauge, and the claim is offered only
// while the reward waits.
TEST_F(RecruitWindowTest, TheEquipmentTaskCountsPastItsTargetAndOffersItsClaimOnlyWhileTheRewardWaits) {
    using enum MISSION_TASK_STATUS;
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    CRecruitEquipmentPickup pickup;
    pickup.EnsureDefaultData();
    CWebRES_RecruitInfo banners;
    banners.EquipRecruitSelectList = pickup.GetUpdateData();
    for (auto& slot : banners.EquipRecruitSelectList) slot.UpdateTime = "2025-01-01T09:00:00Z";
    Service.Answer("recruit/info", ToJson(banners));
    CMissionManager::Instance().Initialize();
    const auto missions = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP);
    ASSERT_TRUE(missions && missions->MissionTaskList.size() == 1);
    const Shared<CMissionTaskData> task = missions->MissionTaskList.front();

    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto banner =
        std::ranges::find_if(recruit->ShownBanners(), [](const auto& shown) { return shown->GroupID == 7600010; });
    ASSERT_NE(banner, recruit->ShownBanners().end());
    recruit->OnClickRecruitBanner(*banner);
    Step(2);
    const auto page = recruit->GetNode()->GetComponentInChildren<CUIRecruitEquipSelectionPage>();
    ASSERT_TRUE(page);
    const auto shown = [](const std::string& name) {
        const Handle<Node> node = Node::FindAnywhere("CUIRecruit/" + name, true);
        return node && node->IsActiveInTree();
    };
    struct Case {
        MISSION_TASK_STATUS status;
        int64_t value;
        const char* count;
        float gauge;
        bool claim;
    };
    for (const Case c : {Case{MST_PROGRESS, 4, "4/10", 0.4f, false}, Case{MST_PROGRESS, 12, "12/10", 1.0f, false},
                         Case{MST_COMPLETED, 10, "10/10", 1.0f, true}, Case{MST_DONE, 10, "10/10", 1.0f, false}}) {
        SCOPED_TRACE(c.count + std::string(c.claim ? ", claimable" : ""));
        task->TaskStatus = c.status;
        task->CurrentValue = c.value;
        page->RefreshMissionUI();
        EXPECT_EQ(page->CurrentMissionTask(), task);
        EXPECT_EQ(Node::FindAnywhere("CUIRecruit/EquipMissionCount", true)->GetComponent<Text>()->GetText(), c.count);
        EXPECT_FLOAT_EQ(Node::FindAnywhere("CUIRecruit/EquipMissionGauge", true)->GetComponent<Slider>()->Value(),
                        c.gauge);
        EXPECT_EQ(shown("EquipMissionClaim"), c.claim);
        EXPECT_EQ(shown("EquipMissionReady"), c.claim);
        EXPECT_TRUE(shown("EquipMissionReward"));
    }
    // A claim whose answer brings no lines to show still draws the page again: the task has moved on past its claim.
    task->TaskStatus = MST_COMPLETED;
    task->CurrentValue = 10;
    page->RefreshMissionUI();
    ASSERT_TRUE(shown("EquipMissionClaim"));
    Service.Answer("mission/taskRewardRepeat", "{}");
    page->OnClickGetRewardButton();
    Step(5);
    EXPECT_FALSE(shown("EquipMissionClaim"));
    EXPECT_FALSE(shown("EquipMissionReady"));
    EXPECT_NE(Node::FindAnywhere("CUIRecruit/EquipMissionCount", true)->GetComponent<Text>()->GetText(), "10/10");
    task->TaskStatus = MST_PROGRESS;
    task->CurrentValue = 0;
    recruit->Close();
    CRecruitManager::Instance()->RecruitEquipmentPickup.Release();
    CPlayer::SetServerTime(before);
}

// A draw's cards: the heroes that joined, then those that came as pieces, then things added to a stack held; the
// equipment comes from the result's own lines, whatever the reward's items name.
TEST_F(RecruitWindowTest, ADrawsCardsComeInTheOrderOfTheirKindsAndItsEquipmentFromTheResultsLines) {
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 880001, .ItemID = 1000001, .Quantity = 7}});
    WSRewardData drawn;
    drawn.RewardType = REWARD_TYPE::RT_RECRUIT;
    drawn.CharList = {{.CharUID = 990001, .CharID = 2000006}};
    drawn.PieceList = {{.CharID = 0, .Quantity = 5}, {.CharID = 2000003, .Quantity = 20}};
    // A stack held takes its held card; a thing not held and the equipment of the items show nothing here.
    drawn.ItemList = {{.ItemUID = 1, .ItemID = 1000001, .Quantity = 2},
                      {.ItemUID = 2, .ItemID = 1000008, .Quantity = 1},
                      {.ItemUID = 3, .ItemID = 7500001, .Quantity = 1}};
    RewardInfoList lines{CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 100)};
    auto equipment = MakeShared<CUIRewardInfo>();
    equipment->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    equipment->m_nItemID = 7500002;
    equipment->m_nItemUId = 770001;
    equipment->m_nValue = 1;
    lines.push_back(equipment);
    auto ticket = MakeShared<CUIRewardInfo>(*equipment);
    ticket->m_nItemID = 1000001;  // no equipment: its line is not a card of its own
    lines.push_back(ticket);

    std::vector<std::tuple<int, int64_t, int, bool, bool>> cards;
    for (const CRecuritData& entry : CUIRecruit::MakeRecruitResultQueue(drawn, lines))
        cards.emplace_back(entry.templetID, entry.itemUID, entry.itemCount, entry.m_bIsChar, entry.m_bIsPiece);
    EXPECT_EQ(cards, (std::vector<std::tuple<int, int64_t, int, bool, bool>>{{2000006, 990001, 1, true, false},
                                                                             {2000003, 0, 20, true, true},
                                                                             {1000001, 880001, 2, false, false},
                                                                             {7500002, 770001, 1, false, false}}));
}

TEST_F(RecruitWindowTest, ADrawsCardsFollowTheResultIDsAndThoseTheyDoNotNameFollowInTheirOwnOrder) {
    const std::vector<CRecuritData> queue{{.templetID = 1}, {.templetID = 2}, {.templetID = 3}, {.templetID = 2}};
    struct Case {
        std::vector<int> resultIDs;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{}, {1, 2, 3, 2}},            // no order given
        {{9, 8}, {1, 2, 3, 2}},        // an order that names nothing drawn
        {{3, 9, 2}, {3, 2, 1, 2}},     // a stray id is passed over, the rest keep their order
        {{2, 2, 1, 3}, {2, 2, 1, 3}},  // a repeat takes the next entry of that id
        {{2, 2, 2}, {2, 2, 1, 3}},     // and none once they are all taken
    };
    for (const auto& [resultIDs, shown] : cases) {
        std::vector<int> ids;
        for (const auto& entry : CUIRecruit::MakeRecruitResultDisplayList(resultIDs, queue))
            ids.push_back(entry.templetID);
        EXPECT_EQ(ids, shown) << testing::PrintToString(resultIDs);
    }
}

// The second card of a hero drawn twice is its pieces, not a new hero.
TEST_F(RecruitWindowTest, AHeroDrawnTwiceInOneDrawIsNewOnlyOnItsFirstCard) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    Service.Answer("recruit/recruit", R"({"RecruitBuyType":4,"RecruitData":{"GroupID":7600001,"FreeCount":1},
        "ResultList":[2000006,2000006],"RewardList":[{"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":990201}],
        "PieceList":[{"CharID":2000006,"Quantity":10}]}]})");
    recruit->OnClickFree();
    Play({"tap CUIMessageBox/Yes", "wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip",
          "gone CUIRecruitDirecting", "wait CUIRecruit/ResultConfirm"});
    EXPECT_TRUE(CanReach("CUIRecruit/Slot0/m_NewObject"));
    EXPECT_FALSE(CanReach("CUIRecruit/Slot1/m_NewObject"));
    EXPECT_TRUE(CanReach("CUIRecruit/Slot1/Pieces"));
    Play({"tap CUIRecruit/ResultConfirm"});
    recruit->Close();
}

// With free draws left after a free draw, the retry offers the next free one with its count, and on a banner of
// tickets also the price of one draw; the last free draw of the day leaves the retry a paid one.
TEST_F(RecruitWindowTest, AFreeDrawsRetryShowsTheFreeDrawsLeftBesideThePriceOfOne) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    ASSERT_EQ(recruit->CurrentBanner()->GroupID, 7600001) << "the normal banner, of tickets, with a free draw a day";
    for (const int used : {0, 1}) {
        SCOPED_TRACE(used);
        const int hero = used == 0 ? 2000006 : 2000008;  // one star each, so that the show may be passed
        Service.Answer("recruit/recruit", Format(R"({{"RecruitBuyType":4,"RecruitData":{{"GroupID":7600001,
            "FreeCount":{0}}},"ResultList":[{2}],"RewardList":[{{"RewardType":11,"CharList":[{{"CharID":{2},
            "CharUID":{1}}}]}}]}})",
                                                 used, 990101 + used, hero));
        recruit->OnClickFree();
        Play({"tap CUIMessageBox/Yes", "wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip",
              "gone CUIRecruitDirecting", "wait CUIRecruit/Retry", "wait CUIRecruit/ResultConfirm"});
        EXPECT_EQ(CanReach("CUIRecruit/Retry/RetryFree"), used == 0) << "the free draws left";
        EXPECT_TRUE(CanReach("CUIRecruit/Retry/RetryPrice")) << "the price of one draw";
        if (used == 0) Play({"expect CUIRecruit/Retry/RetryFree Free 1/1"});
        Play({"tap CUIRecruit/ResultConfirm", "wait CUIRecruit/TenDraw"});
        recruit->CurrentBanner()->m_FreeCount = 0;
        recruit->SetCurrentData(recruit->CurrentBanner());
    }
    recruit->Close();
}

// On a banner without tickets a ten-draw that reaches the banner's limit of ten-draws offers no retry; a draw for paid
// crystals offers one at its price, which only goes back to the banner.
TEST_F(RecruitWindowTest, ATenDrawAtItsLimitOffersNoRetryAndACrystalDrawsRetryOnlyGoesBack) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(
        <Row ID="7600001" RecruitType="NORMAL" Sort="1" PricePayCount="1" MaxBuyCount_10="1" AssetType="AT_CRYSTAL"
             Price_1="150" Price_10="1500" Price_Pay="100" RecruitTicketType="RTT_ITEM" StartDate="0"
             EndDateTime="0" ShowDate="True" BGImageName="BG_Recruit_Normal" BannerImageName="Banner_Recruit_7600001"
             RibbonType="NONE"/>)");
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100000);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 100000);
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    ASSERT_EQ(recruit->CurrentBanner()->GroupID, 7600001);
    const auto draw = [&](int buyType, const std::string& counters) {
        Service.AnswerNext("recruit/recruit",
                           Format(R"({{"RecruitBuyType":{0},"RecruitData":{{"GroupID":7600001,{1}}},)"
                                  R"("ResultList":[2000006],"RewardList":[{{"RewardType":11,"CharList":[{{)"
                                  R"("CharID":2000006,"CharUID":{2}}}]}}]}})",
                                  buyType, counters, 990300 + buyType));
        Play({"wait CUIRecruitConfirmPopUp/Confirm", "tap CUIRecruitConfirmPopUp/Confirm",
              "wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip", "gone CUIRecruitDirecting",
              "wait CUIRecruit/ResultConfirm"});
    };

    recruit->OnClickTen();
    draw(3, R"("BuyCount_10":1)");
    EXPECT_FALSE(CanReach("CUIRecruit/Retry")) << "the banner's ten-draws are spent";
    Play({"tap CUIRecruit/ResultConfirm", "wait CUIRecruit/TenDraw"});

    recruit->OnClickCrystal();
    draw(1, R"("CrystalCount":1)");
    Play({"wait CUIRecruit/Retry", "expect CUIRecruit/Retry/RetryPrice 100"});
    const size_t asked = Service.Requests("recruit/recruit").size();
    Play({"tap CUIRecruit/Retry", "wait CUIRecruit/TenDraw", "seconds 1", "gone CUIRecruitConfirmPopUp/Confirm"});
    EXPECT_EQ(Service.Requests("recruit/recruit").size(), asked);
    EXPECT_FALSE(recruit->IsDrawing());
    recruit->Close();
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
}

// A draw button pressed while a draw is being shown starts nothing: the paid draw goes on to its grid with the counters
// it brought. An answer that names nothing drawn gives back the banner's page with its top bar and the notices.
TEST_F(RecruitWindowTest, ADrawUnderWayIsNotCutShortAndOneThatDrewNothingGivesThePageBack) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    ASSERT_EQ(recruit->CurrentBanner()->GroupID, 7600001);
    Service.AnswerNext("recruit/recruit", R"({"RecruitBuyType":4,"RecruitData":{"GroupID":7600001,"FreeCount":1},
        "ResultList":[2000006],"RewardList":[{"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":990401}]}]})");
    recruit->OnClickFree();
    Play({"tap CUIMessageBox/Yes", "wait CUIRecruitDirecting/Skip"});
    ASSERT_TRUE(recruit->IsDrawing());
    recruit->OnClickFree();
    recruit->OnClickTen();
    Play({"seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIMessageBox/Yes")) << "no second draw is asked for";
    EXPECT_FALSE(CanReach("CUIRecruitConfirmPopUp/Confirm"));
    Play({"seconds 0.5", "tap CUIRecruitDirecting/Skip", "gone CUIRecruitDirecting", "wait CUIRecruit/ResultConfirm"});
    EXPECT_EQ(recruit->CurrentBanner()->FreeCount(), 1) << "the paid draw's counters";
    EXPECT_EQ(Service.Requests("recruit/recruit").size(), 1u);
    EXPECT_FALSE(CUINoticePopup::DelayOpen);
    Play({"tap CUIRecruit/ResultConfirm", "wait CUIRecruit/TenDraw"});

    Service.AnswerNext("recruit/recruit", R"({"RecruitBuyType":3,"RecruitData":{"GroupID":7600001,"BuyCount_10":1}})");
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100000);
    recruit->OnClickTen();
    Play({"wait CUIRecruitConfirmPopUp/Confirm", "tap CUIRecruitConfirmPopUp/Confirm", "seconds 1",
          "wait CUIRecruit/TenDraw"});
    EXPECT_FALSE(recruit->IsDrawing());
    EXPECT_FALSE(CUINoticePopup::DelayOpen) << "nothing is shown, so the notices wait no longer";
    EXPECT_FALSE(recruit->IsResultShown());
    ASSERT_TRUE(Ui().m_UITopMenu);
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI) << "the page keeps its top bar and its way back";
    recruit->Close();
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
}

// An equipment draw answered without a piece shows no grid either: the banner's page is back with its top bar.
TEST_F(RecruitWindowTest, AnEquipmentDrawThatGaveNoPieceGivesThePageBackWithItsTopBar) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    CRecruitEquipmentPickup pickup;
    pickup.EnsureDefaultData();
    CWebRES_RecruitInfo banners;
    banners.EquipRecruitSelectList = pickup.GetUpdateData();
    for (auto& slot : banners.EquipRecruitSelectList) slot.UpdateTime = "2025-01-01T09:00:00Z";
    Service.Answer("recruit/info", ToJson(banners));
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 100000);
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto banner =
        std::ranges::find_if(recruit->ShownBanners(), [](const auto& shown) { return shown->GroupID == 7600010; });
    ASSERT_NE(banner, recruit->ShownBanners().end());
    recruit->OnClickRecruitBanner(*banner);
    Step(2);
    ASSERT_TRUE(CRecruitManager::Instance()->RecruitEquipmentPickup.IsSelected);

    Service.AnswerNext("recruit/equip/recruit", R"({"RecruitBuyType":2,"RecruitData":{"GroupID":7600010}})");
    recruit->OnClickOne();
    Play({"wait CUIRecruitConfirmPopUp/Confirm", "tap CUIRecruitConfirmPopUp/Confirm", "seconds 1"});
    EXPECT_EQ(Service.Requests("recruit/equip/recruit").size(), 1u);
    EXPECT_FALSE(recruit->IsDrawing());
    EXPECT_FALSE(CUINoticePopup::DelayOpen);
    EXPECT_FALSE(recruit->IsResultShown());
    ASSERT_TRUE(Ui().m_UITopMenu);
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI) << "the page keeps its top bar and its way back";
    recruit->Close();
    Step(2);
    CRecruitManager::Instance()->RecruitEquipmentPickup.Release();
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL})
        CPlayer::SlotCountDic.erase(type);
    CPlayer::SetServerTime(before);
}

TEST_F(RecruitWindowTest, APickupPageShowsItsHerosClassAndOpensItsCardAtFullPower) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(2000001);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    ASSERT_EQ(recruit->CurrentBanner()->GroupID, 7600002) << "the banner of that pick-up hero";
    Play({"wait CUIRecruit/FeaturedClass", "wait CUIRecruit/FeaturedCard", "tap CUIRecruit/FeaturedInfo",
          "wait CUICharacterInfoPopup/SkillPreview"});
    Ui().GetUI<CUICharacterInfoPopup>()->Close();
    Step(30);

    // A banner's period shows however far off its end lies; one whose dates the tables leave out shows none.
    const auto page = recruit->GetNode()->FindByName("PickUpPage")->GetComponent<CUIRecruitPickUpPage>();
    const auto period = recruit->GetNode()->FindByName("Period")->GetComponent<Text>();
    ASSERT_TRUE(page && period);
    EXPECT_FALSE(period->GetNode()->IsActive());
    CRecruitGroupTemplet dated = *recruit->CurrentBanner()->Templet;
    dated.StartDateTime = DateTime(2024, 12, 1);
    dated.EndDateTime = DateTime(2099, 12, 31);
    const auto banner = MakeShared<CUIRecruitData>(dated.ID);
    banner->Templet = Row<CRecruitGroupTemplet>(&dated);
    page->SetData(banner);
    EXPECT_TRUE(period->GetNode()->IsActive());
    EXPECT_EQ(period->GetText(), "2024.12.01~2099.12.31");
    page->SetData(recruit->CurrentBanner());
    recruit->Close();
}

// A seasonal banner's card of its hero is at full power and offers the skill preview; the card of a hero opened
// from elsewhere does not keep that button.
TEST_F(RecruitWindowTest, ASeasonalPagesHeroCardOffersTheSkillPreview) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // the seasonal banner's season
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto banner =
        std::ranges::find_if(recruit->ShownBanners(), [](const auto& shown) { return shown->GroupID == 7600008; });
    ASSERT_NE(banner, recruit->ShownBanners().end());
    recruit->SetCurrentData(*banner);
    Play({"wait CUIRecruit/SeasonalInfo", "tap CUIRecruit/SeasonalInfo", "wait CUICharacterInfoPopup/SkillPreview"});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    popup->Close();
    Step(30);
    popup->Open(2000001, 1, 0);
    Play({"wait CUICharacterInfoPopup", "gone CUICharacterInfoPopup/SkillPreview"});
    popup->Close();
    Step(30);
    recruit->Close();
    CPlayer::SetServerTime(before);
}

// The window opens without the pages of the banners not shown and without the cards of a draw. A banner's page is made
// when the banner is first chosen, where the featured page stands: under the elemental choice and the draw buttons.
TEST_F(RecruitWindowTest, ABannersPageIsMadeWhenItsBannerIsFirstChosenInTheFeaturedPagesPlace) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const Handle<Node> window = recruit->GetNode();
    EXPECT_FALSE(window->FindByName("SelectionPage"));
    EXPECT_TRUE(window->GetComponentsInChildren<CUIRecruitResultSlot>(true).empty());
    const auto selection = std::ranges::find_if(recruit->ShownBanners(), [](const auto& banner) {
        return banner->Templet->RecruitType == RECRUIT_TYPE::SELECTION;
    });
    ASSERT_NE(selection, recruit->ShownBanners().end());
    recruit->OnClickRecruitBanner(*selection);
    Step(2);
    const Handle<Node> page = window->FindByName("SelectionPage");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->IsActiveInTree());
    const Handle<Node> featured = window->FindByName("PickUpPage");
    EXPECT_FALSE(featured->IsActive());
    EXPECT_EQ(page->Parent(), featured->Parent());
    EXPECT_EQ(page->SiblingIndex(), featured->SiblingIndex() + 1);
    EXPECT_LT(page->SiblingIndex(), window->FindByName("ElementChoice")->SiblingIndex());
    // Back and forth, the same page shows again.
    recruit->OnClickRecruitBanner(recruit->ShownBanners().front());
    EXPECT_FALSE(page->IsActive());
    recruit->OnClickRecruitBanner(*selection);
    EXPECT_EQ(window->FindByName("SelectionPage"), page);
    EXPECT_TRUE(page->IsActive());
    recruit->Close();
}

// Choosing the festival's hero asks the server for its banner; the page then offers that hero's draws and says so.
TEST_F(RecruitWindowTest, AFestivalHeroChosenTurnsThePageToItsDrawsAndSaysSo) {
    // The festival's choice is open and no hero is chosen yet.
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));
    Service.Answer("recruit/info", R"({"RecruitList":[{"GroupID":7600001},{"GroupID":7600020}],)"
                                   R"("RecruitGroupSelectList":[{"RecruitType":8,"GroupID":0,)"
                                   R"("ExpiryTime":"2099-01-01T00:00:00Z"}]})");
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto festival = std::ranges::find_if(recruit->ShownBanners(), [](const auto& banner) {
        return banner->Templet->RecruitType == RECRUIT_TYPE::TELVA_FES_SELECTION;
    });
    ASSERT_NE(festival, recruit->ShownBanners().end());
    recruit->OnClickRecruitBanner(*festival);
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(2000005);  // the second banner's
    ASSERT_TRUE(hero);
    const std::string name = GetML(hero->NickNameIDSymbol) + " " + GetML(hero->NameIDSymbol);
    Play({"wait FestivalSelect", "tap FestivalChoice2/FestivalChoiceSelect", "wait CUIMessageBox/Yes",
          Format("expect CUIMessageBox/Yes \"{0}\"", GetML("SYS_OK"))});
    Service.Answer("recruit/selectGroup", R"({"RecruitGroupSelectData":{"RecruitType":8,"GroupID":7600021,)"
                                          R"("ExpiryTime":"2099-01-01T00:00:00Z"}})");
    // The window reads its banners again, the chosen one among them.
    Service.Answer("recruit/info", R"({"RecruitList":[{"GroupID":7600001},{"GroupID":7600021}],)"
                                   R"("RecruitGroupSelectList":[{"RecruitType":8,"GroupID":7600021,)"
                                   R"("ExpiryTime":"2099-01-01T00:00:00Z"}]})");
    Play({"tap CUIMessageBox/Yes", "wait FestivalChosen",
          Format("expect FestivalChosen/FestivalChosenName \"{0}\"", GetML(hero->NameIDSymbol))});
    EXPECT_EQ(CRecruitManager::Instance()->RecruitTelvaFesSeletion.PickupCharID, 2000005);
    // The choice is told with the hero's title and name.
    Play({"expect CUIMessageBox/Toast " + Format(GetML("SYS_FES_RECRUIT_SELECTION_COMPLETE"), name)});
    recruit->Close();
    CPlayer::SetServerTime(before);
}

// Closing the window lets go of what its grid showed: a later opening starts with empty cards.
TEST_F(RecruitWindowTest, ClosingTheWindowFreesTheCardsOfTheLastDraw) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    Service.Answer("recruit/recruit", R"({"RecruitBuyType":4,"RecruitData":{"GroupID":7600001,"FreeCount":1},
        "ResultList":[2000006],"RewardList":[{"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":990201}]}]})");
    recruit->OnClickFree();
    Play({"tap CUIMessageBox/Yes", "wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip",
          "gone CUIRecruitDirecting", "wait CUIRecruit/ResultConfirm"});
    const auto cards = [&] {
        std::vector<int> shown;
        for (const auto& slot : recruit->GetNode()->GetComponentsInChildren<CUIRecruitResultSlot>(true))
            if (slot->CharacterID() != 0) shown.push_back(slot->CharacterID());
        return shown;
    };
    EXPECT_EQ(cards(), std::vector<int>{2000006});
    recruit->Close();
    Step(2);
    EXPECT_TRUE(cards().empty());
}

TEST_F(RecruitWindowTest, AWindowClosedUnderTheCutSceneTakesItAwayAndGivesTheLobbyBack) {
    // The lobby scene's loading asks for these too.
    for (const char* path :
         {"adventure/info", "attendance/info", "dungeon/info", "dungeon/pveInfo", "dungeon/sideStoryInfo", "event/info",
          "eventUI/info", "friend/info", "friend/requestList", "friend/supporterPointGet", "mission/demiurgeInfo",
          "mission/info", "pvp/info", "recruit/selectGroup", "remains/info", "shop/ignore", "singularity/info"})
        Service.Answer(path, "{}");
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
    const auto started = [] {
        return CLobbyScene::Instance() && CLobbyScene::Instance()->IsStartCompleted() && !CLoadingScene::Instance();
    };
    for (int tries = 0; tries < 6 && !started(); ++tries) StepUntil(started);
    ASSERT_TRUE(started());
    EnterLobby();
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    StepUntil([&] { return bool(recruit->CurrentBanner()); });
    ASSERT_TRUE(recruit->CurrentBanner());
    Service.Answer("recruit/recruit", R"({"RecruitBuyType":4,"RecruitData":{"GroupID":7600001,"FreeCount":1},
        "ResultList":[2000006],"RewardList":[{"RewardType":11,"CharList":[{"CharID":2000006,"CharUID":990201}]}]})");
    recruit->OnClickFree();
    Play({"tap CUIMessageBox/Yes", "wait CutScene_Gacha/Skip"});
    // As the move to the lobby after a changed day closes it.
    CUIManager::MoveToHome();
    EXPECT_TRUE(StepUntil([] { return !CCutSceneGacha::Instance(); })) << "the cut scene stayed over the lobby";
    EXPECT_TRUE(StepUntil([] { return Ui().IsOpen("CUILobby"); }));
    Step(2);
    EXPECT_FALSE(recruit->IsOpen);
    EXPECT_FALSE(CUIRoot::Instance()->BlackPanel()->GetNode()->IsActiveInTree()) << "nothing is left over the lobby";
}

}  // namespace

namespace {

// The selection banner whose single ten-draw is held by the server until taken.
TEST_F(RecruitWindowTest, ASelectionAsksOnceShowsItsRollInFullAndAHeldRollComesBackInItsOrderWithoutItsShow) {
    Preferences().DeleteKey("SelectionRecuritList");
    CPlayer::RecruitSelection = false;
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto& shown = recruit->ShownBanners();
    const auto selection = std::ranges::find(shown, 7600005, [](const auto& banner) { return banner->GroupID; });
    ASSERT_NE(selection, shown.end());
    recruit->OnClickRecruitBanner(*selection);
    Step(2);
    const auto cards = [&] {
        std::vector<int> ids;
        for (const auto& slot : recruit->GetNode()->GetComponentsInChildren<CUIRecruitResultSlot>())
            ids.push_back(slot->CharacterID());
        return ids;
    };
    const auto sent = [&] {
        const Json last = Service.Last("recruit/selectionInfo");
        return std::pair{last["GroupID"].AsInt64(), last["IsNewRecruit"].AsInt64()};
    };
    // One star each, so that the show may be passed; the repeat is a card of its own.
    const std::vector<int> rolled{2000008, 2000006, 2000008};
    const auto showInFull = [&] {
        Play({"tap CUIMessageBox/Yes", "wait CUIRecruitDirecting/Skip", "seconds 1", "tap CUIRecruitDirecting/Skip",
              "gone CUIRecruitDirecting", "wait CUIRecruit/SelectionHold"});
    };

    Service.Answer("recruit/selectionInfo", R"({"CharList":[2000008,2000006,2000008]})");
    // Notices held back by an earlier draw come once the roll has been laid out.
    CUINoticePopup::DelayOpen = true;
    recruit->OnClickSelectionRecruit();
    showInFull();
    EXPECT_FALSE(CUINoticePopup::DelayOpen);
    EXPECT_EQ(sent(), (std::pair<int64_t, int64_t>{7600005, 0}));
    EXPECT_EQ(cards(), rolled);
    // The repeat is no new hero: it comes as the pieces of its one star, and so does a hero held already.
    const auto pieces = [](int slot) {
        const Handle<Node> row = Node::FindAnywhere(Format("CUIRecruit/Slot{0}/Pieces", slot), true);
        const Handle<Node> count = Node::FindAnywhere(Format("CUIRecruit/Slot{0}/PieceCount", slot), true);
        return row && row->IsActive() && count ? std::string(count->GetComponent<Text>()->GetText()) : std::string();
    };
    const bool held = bool(CPlayer::CharacterInventory().GetCharacterByID(2000008));
    EXPECT_EQ(pieces(0), held ? "x10" : "");
    EXPECT_EQ(pieces(2), "x10");
    EXPECT_TRUE(CPlayer::RecruitSelection);
    EXPECT_EQ(Preferences().GetString("SelectionRecuritList"), "[2000008,2000006,2000008]");
    EXPECT_FALSE(CanReach("CUIRecruit/ResultConfirm") || CanReach("CUIRecruit/Retry"));
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->IsHideUI) << "the show leaves the roll without the top bar";

    // Held, and asked for again: the same heroes in the server's order come back as laid out, without a question or
    // the show.
    Play({"tap CUIRecruit/SelectionHold", "wait CUIRecruit/SelectionStart"});
    EXPECT_FALSE(top->IsHideUI) << "the banner's page has its bar again";
    Service.Answer("recruit/selectionInfo", R"({"CharList":[2000006,2000008,2000008]})");
    recruit->OnClickSelectionRecruit();
    Play({"wait CUIRecruit/SelectionHold"});
    EXPECT_FALSE(Ui().IsOpen("CUIRecruitDirecting"));
    EXPECT_EQ(cards(), rolled);

    // A new roll is shown in full in the order it came, and its order is stored instead.
    Service.Answer("recruit/selectionInfo", R"({"CharList":[2000006,2000008]})");
    recruit->OnClickSelectionRetryButton();
    showInFull();
    EXPECT_EQ(sent(), (std::pair<int64_t, int64_t>{7600005, 1}));
    EXPECT_EQ(cards(), (std::vector<int>{2000006, 2000008}));
    EXPECT_EQ(Preferences().GetString("SelectionRecuritList"), "[2000006,2000008]");

    // Taken, the banner's only ten-draw is spent: it leaves the list, and the elemental banners now open are shown,
    // the first of them on the page.
    Service.Answer("recruit/selectionConfirm", R"({"RecruitData":{"GroupID":7600005,"BuyCount_10":1}})");
    Play({"tap CUIRecruit/SelectionTake", "tap CUIMessageBox/Yes"});
    ASSERT_TRUE(StepUntil([&] {
        if (const auto popup = Ui().FindOpen<CUIRecruitElementalOpenPopup>()) popup->Close();
        return !recruit->IsDrawing();
    }));
    EXPECT_EQ(Service.Last("recruit/selectionConfirm")["GroupID"].AsInt64(), 7600005);
    EXPECT_EQ(std::ranges::count(shown, 7600005, [](const auto& banner) { return banner->GroupID; }), 0);
    ASSERT_TRUE(recruit->CurrentBanner());
    EXPECT_EQ(recruit->CurrentBanner()->GroupID, recruit->ElementalBanners().front()->GroupID);
    recruit->Close();
    Preferences().DeleteKey("SelectionRecuritList");
    CPlayer::RecruitSelection = false;
}

}  // namespace

// An empty custom slot shows no hero and none of a hero's marks; a slot's choice offers the banner's three-star heroes
// that no slot holds, the tapped slot's own hero included, and the one chosen takes that slot.
TEST_F(RecruitWindowTest, ACustomSlotOffersOnlyTheBannersThreeStarsThatNoSlotHolds) {
    CWebRES_RecruitInfo banners;
    banners.CustomPickUpData = WSCustomPickUpData{{2000007, 0, 2400001}};
    Service.Answer("recruit/info", ToJson(banners));
    CRecruitCustomPickup& pickup = CRecruitManager::Instance()->RecruitCustomPickup;
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto custom =
        std::ranges::find_if(recruit->ShownBanners(), [](const auto& banner) { return banner->GroupID == 7600007; });
    ASSERT_NE(custom, recruit->ShownBanners().end());
    recruit->SetCurrentData(*custom);
    Play({"wait CUIRecruit/CustomSlot1/CustomHeroCard"});
    const auto shown = [](const std::string& path) {
        const Handle<Node> node = Node::FindAnywhere("CUIRecruit/" + path, true);
        return node && node->IsActiveInTree();
    };
    EXPECT_TRUE(shown("CustomSlot1/m_CharacterThumbnail"));
    EXPECT_TRUE(shown("CustomSlot1/m_ChangeImage"));
    for (const char* part : {"m_CharacterThumbnail", "m_ChangeImage", "m_LockImage", "CustomElement", "CustomHeroCard"})
        EXPECT_FALSE(shown(std::string("CustomSlot2/") + part)) << part;
    EXPECT_TRUE(shown("CustomSlot2/CustomIllust"));

    Play({"tap CUIRecruit/CustomSlot1", "wait CUICharacterSelectPopup/Character_2000001"});
    for (const int held : {2000007, 2400001})
        EXPECT_FALSE(Node::FindAnywhere("CUICharacterSelectPopup/Character_" + std::to_string(held), true)) << held;
    for (const int offered : {2000002, 2000005, 2400015, 2400016})
        EXPECT_TRUE(Node::FindAnywhere("CUICharacterSelectPopup/Character_" + std::to_string(offered), true))
            << offered;
    Play({"tap CUICharacterSelectPopup/Character_2000005", "tap CUICharacterSelectPopup/Confirm",
          "gone CUICharacterSelectPopup"});
    EXPECT_EQ(pickup.SelectedCharIDList, (std::vector<int>{2000005, 0, 2400001}));
    recruit->Close();
    pickup.Release();
}

// Each kind of ended period names its exchange in its own four texts and shows what it became; the seasonal and the
// festival ones become memory stars at the rate of their constant, 5 without one; an unknown kind shows nothing.
TEST_F(RecruitWindowTest, AnExchangeNoticeShowsWhatEachKindOfMileageBecame) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet,
             R"(<Row ID="TELVA_FES_MILEAGE_EXCHANGE_TO_STAR_MEMORY" ValueString="3"/>)");
    using enum RESET_TYPE;
    const struct {
        RESET_TYPE type;
        int64_t quantity;
        std::string key;
        int64_t received;
    } cases[] = {
        {RET_RECRUIT_SEASONAL, 10, "SYS_MILEAGE_SEASONAL_EXCHANGE", 50},
        {RET_RECRUIT_TELVA_FES, 10, "SYS_MILEAGE_TELVA_FES_EXCHANGE", 30},
        {RET_RECRUIT_ELEMENTAL, 160, "SYS_RECRUIT_ELEMENT_MILEAGE_EXCHANGE", 160},
        {RET_RECRUIT_CUSTOM, 4, "SYS_RECRUIT_CUSTOM_MILEAGE_EXCHANGE", 4},
        {RET_PVP_LEAGUE, 7, "SYS_PVP_LEAGUE_MEDAL_EXCHANGE", 7},
    };
    const auto texts = [](std::string_view name) {
        std::vector<std::string> shown;
        if (const Handle<Node> node = Node::FindAnywhere(name))
            for (const auto& text : node->GetComponentsInChildren<Text>()) shown.push_back(text->GetText());
        return shown;
    };
    for (const auto& test : cases) {
        WSAssetConvertData convert;
        convert.ResetType = test.type;
        convert.Quantity = test.quantity;
        const auto done = Ui().GetUI<CUIMileagePopup>()->Open(convert);
        Step(2);
        ASSERT_TRUE(Ui().IsOpen("CUIMileagePopup")) << test.key;
        EXPECT_EQ(texts("CUIMileagePopup/ExchangeTitle"), std::vector{GetML(test.key)});
        EXPECT_EQ(texts("CUIMileagePopup/ExchangeEnded"), std::vector{GetML(test.key + "_MES")});
        EXPECT_EQ(texts("CUIMileagePopup/ExchangeDesc"), std::vector{GetML(test.key + "_TOOLTIP")});
        EXPECT_EQ(texts("CUIMileagePopup/ExchangeCount"), std::vector{GetML(test.key + "_VALUE", test.quantity)});
        EXPECT_THAT(texts("CUIMileagePopup/ExchangeTo"),
                    testing::Contains(testing::HasSubstr(Format("{0:N0}", test.received))))
            << test.key;
        EXPECT_FALSE(done->IsDone);
        Play({"tap CUIMileagePopup/ExchangeOk", "gone CUIMileagePopup"});
        EXPECT_TRUE(done->IsDone) << test.key;
    }
    WSAssetConvertData unknown;
    unknown.ResetType = RET_DEMIURGE_MISSION;
    EXPECT_TRUE(Ui().GetUI<CUIMileagePopup>()->Open(unknown)->IsDone);
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !logged.empty(); }, &logged));
    EXPECT_THAT(logged, testing::ElementsAre(testing::HasSubstr("RET_DEMIURGE_MISSION 처리 미구현")));
    EXPECT_FALSE(Ui().IsOpen("CUIMileagePopup"));
}

// A hero's mileage good is refused for its limit or for want of mileage before anything is sent, and a hero already
// at full stars is bought only after a yes.
TEST_F(RecruitWindowTest, TheMileageShopRefusesALimitOrAShortfallUnsentAndAsksBeforeAHeroAtFullStars) {
    CShopManager::Instance()->SetProductList({{.ProductID = 7600602, .BuyCount = 1}});
    CPlayer::SetAsset(ASSET_TYPE::AT_MILEAGE, 1000);
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner());
    ASSERT_EQ(recruit->CurrentBanner()->GroupID, 7600001);
    const auto buy = [&](int hero) {
        const std::string cell = Format("CUIRecruitMileageGoodsPopup/GoodsList/{0}/Buy", hero);
        Play({"wait " + cell, "tap " + cell, "wait CUIRecruitMileageBuyConfirmPopup/BuyConfirm",
              "tap CUIRecruitMileageBuyConfirmPopup/BuyConfirm", "gone CUIRecruitMileageBuyConfirmPopup"});
    };
    Play({"tap CUIRecruit/MileageShop", "wait CUIRecruitMileageGoodsPopup/GoodsList/2000007/Goods1"});
    EXPECT_FALSE(CanReach("CUIRecruitMileageGoodsPopup/GoodsList/2000007/Goods1/Level"))
        << "a hero on offer comes without a level";
    Play({"tap CUIRecruitMileageGoodsPopup/GoodsList/2000007/Buy", "wait CUIRecruitMileageBuyConfirmPopup/BuyConfirm"});
    EXPECT_TRUE(CanReach("CUIRecruitMileageBuyConfirmPopup/BuyGoods1"));
    EXPECT_FALSE(CanReach("CUIRecruitMileageBuyConfirmPopup/BuyGoods1/Level"));
    Play({"tap CUIRecruitMileageBuyConfirmPopup/BuyCancel", "gone CUIRecruitMileageBuyConfirmPopup"});

    buy(2000007);
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_PRODUCT_LIMITCOUNT") + "\"", "seconds 2.5"});
    CShopManager::Instance()->SetProductList({{.ProductID = 7600602, .BuyCount = 0}});
    CPlayer::SetAsset(ASSET_TYPE::AT_MILEAGE, 199);
    buy(2000007);
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 2.5"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());

    CPlayer::SetAsset(ASSET_TYPE::AT_MILEAGE, 200);
    WSCharacterData owned;
    owned.CharUID = 880002;
    owned.CharID = 2000007;
    owned.SetSkillLevel({1, 1, 1, 1});
    const auto created = CPlayer::CharacterInventory().CreateCharacters({owned});
    ASSERT_EQ(created.size(), 1u);
    created[0]->SetStar(CCommonDefine::MAX_CHARACTER_STAR);
    buy(2000007);
    Play({"wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox", "seconds 1"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty()) << "a no buys nothing";
    Play({"tap CUIRecruitMileageGoodsPopup/MileageClose", "gone CUIRecruitMileageGoodsPopup"});
    recruit->Close();
}

// The top bar counts the tickets of the banner's kind: the free tickets, the demiurge's or none.
TEST_F(RecruitWindowTest, TheTopBarCountsTheTicketsOfTheBannersKind) {
    using enum RECRUIT_TYPE;
    using enum TOPMENU_MASKTYPE;
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // the seasonal banner's season
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto top = Ui().m_UITopMenu;
    ASSERT_TRUE(top);
    const auto expected = [](RECRUIT_TYPE type) {
        std::vector<TOPMENU_MASKTYPE> masks{TT_BACK, TT_FREE_CRISTAL, TT_PAY_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP};
        if (type != ELEMENTAL && type != EQUIPMENT_SELECTION) masks.push_back(TT_CHARACTER_PIECE);
        if (IsAnyOf(type, NORMAL, PICKUP, SEASONAL, TELVA_FES, CUSTOM, TELVA_FES_SELECTION, EQUIPMENT_SELECTION))
            masks.insert(masks.end(), {TT_RECRUITE_TICKET, TT_ICON_TEXT});
        if (type == DEMIURGE) masks.insert(masks.end(), {TT_DEMIURGE, TT_ICON_TEXT});
        if (type == SEASONAL_SELECTION) masks.push_back(TT_RECRUITE_TICKET);
        return masks;
    };
    std::set<RECRUIT_TYPE> seen;
    for (const auto& banner : RecruitBanners(recruit->ShownBanners())) {
        const RECRUIT_TYPE type = banner->Templet->RecruitType;
        recruit->SetRecruitData(banner);
        Step(2);
        std::vector<TOPMENU_MASKTYPE> shown;
        for (const auto mask : {TT_BACK, TT_FREE_CRISTAL, TT_PAY_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_HELP,
                                TT_CHARACTER_PIECE, TT_RECRUITE_TICKET, TT_ICON_TEXT, TT_DEMIURGE, TT_ALL_CRISTAL})
            if (top->IsEnableFlag(mask)) shown.push_back(mask);
        std::vector<TOPMENU_MASKTYPE> wanted = expected(type);
        std::ranges::sort(wanted);
        std::ranges::sort(shown);
        EXPECT_EQ(shown, wanted) << EnumName(type);
        seen.insert(type);
    }
    std::string kinds;
    for (const auto type : seen) kinds += EnumName(type) + " ";
    EXPECT_EQ(kinds, "NORMAL SELECTION PICKUP SEASONAL TELVA_FES TELVA_FES_SELECTION EQUIPMENT_SELECTION ")
        << "the season's banners, each kind once at least";
    recruit->Close();
    CPlayer::SetServerTime(before);
}

// A page's picture named "0" keeps the one it has, and an empty name hides it; a tab is found by its banner's id
// alone; the festival's logo is that of the text's language, the first for any other.
TEST_F(RecruitWindowTest, APagesPictureKeepsItsArtForNoneAndTheTabsAreFoundByTheirBannersID) {
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    const auto page = recruit->GetNode()->FindByName("PickUpPage")->GetComponent<CUIRecruitPickUpPage>();
    const auto art = recruit->GetNode()->FindByName("PageArt")->GetComponent<RawImage>();
    ASSERT_TRUE(page && art);
    ASSERT_TRUE(StepUntil([&] { return bool(art->GetTexture()); })) << "the first banner's own picture";
    const Shared<Texture> shown = art->GetTexture();
    CRecruitGroupTemplet group = *RecruitTables::Instance().GetRecruitGroupTemplet(7600002);
    group.BGImageName = "0";
    page->SetRecruitGroupTemplet(Row<CRecruitGroupTemplet>(&group));
    Step(3);
    EXPECT_TRUE(art->GetNode()->IsActive());
    EXPECT_EQ(art->GetTexture(), shown);
    group.BGImageName = "";
    page->SetRecruitGroupTemplet(Row<CRecruitGroupTemplet>(&group));
    EXPECT_FALSE(art->GetNode()->IsActive());
    page->SetRecruitGroupTemplet(recruit->CurrentBanner()->Templet);

    const auto tabs = recruit->GetNode()->FindByName("Tabs")->GetComponent<CUIRecruitTabScrollView>();
    ASSERT_TRUE(tabs);
    const RecruitBanners& banners = recruit->ShownBanners();
    ASSERT_GE(banners.size(), 2u);
    EXPECT_EQ(tabs->GetIndexByName(std::to_string(banners[1]->GroupID)), 1);
    for (const char* name : {"Tabs", "7600002x", "", "999"}) EXPECT_EQ(tabs->GetIndexByName(name), -1) << name;

    using enum COption::LANGUAGE_TYPE;
    const std::pair<COption::LANGUAGE_TYPE, size_t> logos[] = {{JAPANESE, 1}, {CHINESE_S, 2}, {CHINESE_T, 3},
                                                               {ENGLISH, 0},  {KOREAN, 0},    {FRENCH, 0}};
    for (const auto [language, logo] : logos) EXPECT_EQ(RecruitFestivalLogo::IndexOf(language), logo);
    recruit->Close();
}

// A demiurge that may give equipment tells the player of a full inventory before any draw, and lets only the day's
// free draw go on to its question.
TEST_F(RecruitWindowTest, ADemiurgeDrawTellsOfAFullInventoryAndGoesOnOnlyForTheFreeDraw) {
    LoadRows(TEMPLET_TYPE::RecruitGradeRecipeTemplet,
             R"(<Row ID="7600343" GroupID="7600014" Grade="3" NormalRate="300" RewardID="990001"/>)");
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(0);
    Step(5);
    recruit->SetCurrentData(MakeShared<CUIRecruitData>(7600014));
    Step(2);
    CPlayer::SlotCountDic.clear();  // an earlier test in this process may have bought some
    ASSERT_TRUE(CPlayer::ItemInventory().IsInventoryFull(false)) << "an account without slots has no room";
    const auto said = [] {
        std::vector<std::string> texts;
        for (const auto& text : CUIRoot::Instance()->GetNode()->GetComponentsInChildren<Text>())
            texts.push_back(text->GetText());
        return texts;
    };
    recruit->OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_RECRUIT_1);
    Step(5);
    EXPECT_THAT(said(), testing::Contains(GetML("SYS_INVENTORY_FULL_MES")));
    EXPECT_FALSE(Ui().IsOpen("CUIRecruitConfirmPopUp")) << "a paid draw stops there";
    Ui().CloseAllNotification();
    Step(5);

    recruit->OpenRecruitPopup(RECRUIT_BUY_TYPE::RBT_FREE_PER_DAY);
    Step(5);
    EXPECT_THAT(said(), testing::Contains(GetML("SYS_INVENTORY_FULL_MES")));
    EXPECT_THAT(said(), testing::Contains(GetML("SYS_POPUP_DEMI_PICKUP_FREE_DESC_01"))) << "the free draw still asks";
    Ui().CloseAllNotification();
    Step(5);
    recruit->Close();
}

// The elemental banners show once the elemental recruit has opened: the chosen element's alone, or before a choice
// only the first one delivered; a demiurge shows only while it is the featured one.
TEST_F(RecruitWindowTest, TheTabsListOneElementalBannerAndOnlyTheFeaturedDemiurge) {
    CRecruitManager& recruit = *CRecruitManager::Instance();
    RecruitBanners delivered;
    for (const int id : {7600012, 7600011, 7600013, 7600014, 7600015})
        delivered.push_back(MakeShared<CUIRecruitData>(id));
    const auto shown = [&] { return IDsOf(CUIRecruit::ShownBannersOf(delivered)); };
    recruit.m_ElememntalPickupEndTime = DateTime();
    recruit.m_nDemiurgePickupID = 0;
    EXPECT_TRUE(shown().empty()) << "the elemental recruit has not opened, and no demiurge is featured";
    recruit.m_ElememntalPickupEndTime = CPlayer::ServerTime_RealTime().AddDays(1);
    recruit.m_nDemiurgePickupID = 7600015;
    EXPECT_EQ(shown(), (std::vector<int>{7600012, 7600015}));
    recruit.m_nElementalPickupID = 7600013;
    EXPECT_EQ(shown(), (std::vector<int>{7600013, 7600015}));
    recruit.m_nElementalPickupID = 0;
    recruit.m_nDemiurgePickupID = 0;
    recruit.m_ElememntalPickupEndTime = DateTime();
}

TEST_F(RecruitWindowTest, OpeningOnTheCustomBannerAndTheBackKeyLeavesTheResultsBeforeTheWindow) {
    CWebRES_RecruitInfo banners;
    banners.CustomPickUpData = WSCustomPickUpData{{2000007, 0, 2400001}};
    Service.Answer("recruit/info", ToJson(banners));
    const auto recruit = Ui().GetUI<CUIRecruit>();
    recruit->Open(CUIRecruit::OPEN_TO_CUSTOM);
    Step(5);
    ASSERT_TRUE(recruit->CurrentBanner() && recruit->CurrentBanner()->Templet);
    EXPECT_EQ(recruit->CurrentBanner()->Templet->RecruitType, RECRUIT_TYPE::CUSTOM);
    recruit->SetData(false);
    Step(5);
    EXPECT_NE(recruit->CurrentBanner()->Templet->RecruitType, RECRUIT_TYPE::CUSTOM) << "asked for once";

    const auto node = [&](const char* name) { return recruit->GetNode()->FindByName(name); };
    node("Result")->SetActive(true);
    node("Main")->SetActive(false);
    EXPECT_FALSE(recruit->OnTopMenuBackStep()) << "the key leaves the results for the banner page";
    EXPECT_FALSE(node("Result")->IsActive());
    EXPECT_TRUE(node("Main")->IsActive());
    EXPECT_TRUE(recruit->OnTopMenuBackStep()) << "from the banner page the key leaves the window";
    recruit->Close();
}
