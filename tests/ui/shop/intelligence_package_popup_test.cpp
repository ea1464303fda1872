#include "ui/shop/intelligence_package_popup.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/shop_manager.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/intelligence_package_button.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/character_package_popup.h"
#include "ui/shop/new_user_package_popup.h"

namespace {

constexpr int LobbyOffer = 7860021;  // shown with the lobby's icon
constexpr int OtherOffer = 360001;

struct IntelligencePackagePopupTest : LobbyUITest {
    IntelligencePackagePopupTest() {
        Release();
        CPopupPackageManager::Instance().Initialize();
        CShopManager::Instance()->SetProductList({{.ProductID = LobbyOffer}, {.ProductID = OtherOffer}});
        const DateTime now = CPlayer::ServerTime_RealTime();
        for (const int id : {LobbyOffer, OtherOffer})
            CPopupPackageManager::Instance().AddPopupPackageData(
                {id, now.AddHours(-1).ToString("o"), now.AddDays(2).ToString("o")});
    }
    ~IntelligencePackagePopupTest() override { Release(); }

    static void Release() {
        CPopupPackageManager::Instance().Release();
        CShopManager::Instance()->Release();
    }

    static Shared<CPopupPackageData> Offer(int id) { return CPopupPackageManager::Instance().GetPopupPackageData(id); }
};

TEST_F(IntelligencePackagePopupTest, PagingWrapsAround) {
    const auto popup = Ui().GetUI<CUIIntelligencePackagePopup>();
    popup->Open(Offer(LobbyOffer), {Offer(LobbyOffer), Offer(OtherOffer)});
    Step(2);
    popup->OnClickLeftButton();
    EXPECT_EQ(popup->Shown(), Offer(OtherOffer)) << "back from the first is the last";
    popup->OnClickRightButton();
    EXPECT_EQ(popup->Shown(), Offer(LobbyOffer)) << "on from the last is the first";
    popup->OnClickRightButton();
    EXPECT_EQ(popup->Shown(), Offer(OtherOffer));
}

TEST_F(IntelligencePackagePopupTest, ASecondTapWhileThePaymentRunsBuysNothingMore) {
    Service.Answer("shop/prePurchaseCheck", "{}");
    const auto popup = Ui().GetUI<CUIIntelligencePackagePopup>();
    popup->Open(Offer(LobbyOffer));
    Play({"wait CUIIntelligencePackagePopup/BuyButton", "tap CUIIntelligencePackagePopup/BuyButton",
          "wait CUIMessageBox/Yes"});
    // The store's dialog waits for the player for longer than any fixed guard would last.
    Play({"seconds 2"});
    EXPECT_TRUE(popup->IsPurchaseRunning());
    popup->OnClickBuy(LobbyOffer);
    Play({"seconds 0.5"});
    EXPECT_EQ(Service.Requests("shop/prePurchaseCheck").size(), 1u);

    // Turned down at the store: nothing is bought, and the popup may be used again.
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_TRUE(StepUntil([&] { return !popup->IsPurchaseRunning(); }));
    EXPECT_TRUE(CanReach("CUIIntelligencePackagePopup/BuyButton"));
    EXPECT_TRUE(Service.Requests("shop/packageBuy").empty());

    // A popup closed while its payment waits can buy again when it is shown next.
    Play({"seconds 1"});
    popup->OnClickBuy(LobbyOffer);
    Play({"wait CUIMessageBox/Yes", "seconds 1.5"});
    popup->Close();
    Play({"gone CUIIntelligencePackagePopup", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    popup->Open(Offer(LobbyOffer));
    Play({"wait CUIIntelligencePackagePopup/BuyButton", "tap CUIIntelligencePackagePopup/BuyButton",
          "wait CUIMessageBox/Yes"});
    EXPECT_EQ(Service.Requests("shop/prePurchaseCheck").size(), 3u);
}

TEST_F(IntelligencePackagePopupTest, TheDummyBuyAnswersWithTheOfferShownAndBuysNothing) {
    const auto popup = Ui().GetUI<CUIIntelligencePackagePopup>();
    const auto result = popup->Open(Offer(LobbyOffer), {Offer(LobbyOffer), Offer(OtherOffer)});
    Step(2);
    popup->OnClickRightButton();
    popup->OnClickBuyDummy(0);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, OtherOffer) << "the offer shown, whatever id the button carried";
    EXPECT_TRUE(Service.Requests("shop/prePurchaseCheck").empty());
    EXPECT_TRUE(Service.Requests("shop/packageBuy").empty());
    EXPECT_EQ(CShopManager::Instance()->GetProductData(OtherOffer)->BuyCount, 0);
}

// The button shows the offer that ends first; once that one ends it is built again from the deals still running, and
// with none left it goes.
TEST_F(IntelligencePackagePopupTest, TheButtonShowsTheOfferEndingFirstAndGoesWhenItEndsWithNoneLeft) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    CPopupPackageManager::Instance().AddPopupPackageData(
        {LobbyOffer, now.AddHours(-1).ToString("o"), now.AddSeconds(2).ToString("o")});
    const auto root = Node::Create("Deals", Ui().UIRoot()->GetNode());
    const auto button = root->AddComponent<CUIIntelligencePackageButton>();
    ASSERT_TRUE(button);

    button->SetData({Offer(OtherOffer), Offer(LobbyOffer)});
    EXPECT_TRUE(root->IsActive());
    ASSERT_TRUE(button->Shown());
    EXPECT_EQ(button->Shown()->ProductID(), LobbyOffer);

    // No general shop list is held here, so no deal is left once the first has ended.
    Play({"seconds 4"});
    EXPECT_FALSE(root->IsActive());
    EXPECT_FALSE(button->Shown());
    root->Destroy();
}

TEST_F(IntelligencePackagePopupTest, AMetOfferIsAskedForOnlyWhenTheShopsAnswerNamesTheOpenedOffers) {
    Release();
    CPopupPackageManager& offers = CPopupPackageManager::Instance();
    offers.Initialize();
    Offer(LobbyOffer)->SetValue(1);
    const std::vector<WSProductSimpleData> products = {{.ProductID = LobbyOffer}};

    // An answer without its list of opened offers says nothing of the others either.
    offers.SetPopupPackageData(products, std::nullopt);
    EXPECT_FALSE(Offer(LobbyOffer)->IsWaitRequest);
    EXPECT_FALSE(offers.IsRegistered(LobbyOffer));

    offers.SetPopupPackageData(products, std::vector<WSProductPopupData>());
    EXPECT_TRUE(Offer(LobbyOffer)->IsWaitRequest) << "the met offer is asked for";
}

// A task event moves only the offers of its type; the one that completes an offer asks for it once, however many
// events follow, and a type that no offer follows starts nothing.
TEST_F(IntelligencePackagePopupTest, AnEventThatMeetsAnOffersConditionAsksForItOnce) {
    constexpr int EvolutionPack = 7860041;  // follows one evolution
    Release();
    CPopupPackageManager& offers = CPopupPackageManager::Instance();
    offers.Initialize();
    CContentTaskManager::Instance().SetMissionCheckFunc();
    const auto evolve = [&](CONTENT_TASK_TYPE type) {
        CTaskContents contents;
        contents.CustomTask[type] = 1;
        offers.CheckMission(type, contents);
    };

    evolve(CONTENT_TASK_TYPE::CTT_PVP_WIN);
    EXPECT_FALSE(offers.IsRegistering()) << "no offer follows that type";
    EXPECT_EQ(Offer(EvolutionPack)->Value, 0);

    evolve(CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION);
    EXPECT_EQ(Offer(EvolutionPack)->Value, 1);
    EXPECT_TRUE(Offer(EvolutionPack)->IsWaitRequest);
    evolve(CONTENT_TASK_TYPE::CTT_CHARACTER_EVOLUTION);
    EXPECT_EQ(Offer(EvolutionPack)->Value, 1) << "a met condition counts no further";
    ASSERT_TRUE(StepUntil([&] { return !offers.IsRegistering(); }));
    EXPECT_EQ(Service.Requests("shop/popup").size(), 1u);
}

// The server that will not open an offer (7202 to 7204) is not answered with a message, and the offer is not asked for
// again until the offers are built anew; another refusal takes the common road.
TEST_F(IntelligencePackagePopupTest, ARefusedOfferIsSilentAndNotAskedForAgain) {
    Release();
    CPopupPackageManager& offers = CPopupPackageManager::Instance();
    offers.Initialize();
    Offer(LobbyOffer)->SetValue(1);
    const std::vector<WSProductSimpleData> products = {{.ProductID = LobbyOffer}};
    Service.Answer("shop/popup", ServiceReply::Code(7203));

    offers.SetPopupPackageData(products, std::vector<WSProductPopupData>());
    Play({"seconds 1"});
    ASSERT_FALSE(offers.IsRegistering());
    EXPECT_EQ(Service.Requests("shop/popup").size(), 1u);
    EXPECT_FALSE(Offer(LobbyOffer)->IsRegistered);
    EXPECT_FALSE(offers.IsRegistered(LobbyOffer)) << "the refused offer is out of the queue";
    Play({"seconds 0.3"});
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox"));

    offers.SetPopupPackageData(products, std::vector<WSProductPopupData>());
    Play({"seconds 0.3"});
    EXPECT_EQ(Service.Requests("shop/popup").size(), 1u) << "asked for again before the offers were rebuilt";
}

// A bought offer counts once in the shop's list until the shop's information comes again.
TEST_F(IntelligencePackagePopupTest, ABoughtOfferCountsOnceInTheShop) {
    Service.Answer("shop/prePurchaseCheck", "{}");
    Service.Answer("store/pay", R"({"Receipt":"paid"})");
    Service.Answer("shop/packageBuy", R"({"ProductID":7860021})");
    const auto popup = Ui().GetUI<CUIIntelligencePackagePopup>();
    const auto result = popup->Open(Offer(LobbyOffer));
    Play({"wait CUIIntelligencePackagePopup/BuyButton", "tap CUIIntelligencePackagePopup/BuyButton",
          "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    EXPECT_TRUE(StepUntil([&] { return result->IsDone; }));
    EXPECT_EQ(Service.Requests("shop/packageBuy").size(), 1u);
    EXPECT_EQ(result->Value, LobbyOffer);
    EXPECT_EQ(CShopManager::Instance()->GetProductData(LobbyOffer)->BuyCount, 1);
}

// Each offer that the server opens on the player's word pops up once, in the window of its kind: the lobby's deal in
// the intelligence window, one without a banner in the character window, and a member of a banner group that is not
// its lead never. An offer whose product the server has closed waits until it opens again.
TEST_F(IntelligencePackagePopupTest, AMetOfferPopsUpOnceInTheWindowOfItsKind) {
    constexpr int Starter = 350001;  // of the newcomer's group, whose lead is another banner
    Release();
    CPopupPackageManager& offers = CPopupPackageManager::Instance();
    offers.Initialize();
    CShopManager::Instance()->SetProductList(
        {{.ProductID = OtherOffer}, {.ProductID = LobbyOffer}, {.ProductID = Starter}});
    Offer(OtherOffer)->SetValue(20);
    Offer(LobbyOffer)->SetValue(1);
    const DateTime now = CPlayer::ServerTime_RealTime();
    for (const int id : {OtherOffer, LobbyOffer, Starter})
        Service.AnswerNext("shop/popup",
                           Format(R"({{"PopupData":{{"ProductID":{0},"StartTime":"{1}","EndTime":"{2}"}}}})", id,
                                  now.AddHours(-1).ToString("o"), now.AddDays(2).ToString("o")));
    offers.SetPopupPackageData(
        std::vector<WSProductSimpleData>{{.ProductID = OtherOffer}, {.ProductID = LobbyOffer}, {.ProductID = Starter}},
        std::vector<WSProductPopupData>());
    ASSERT_TRUE(StepUntil([&] { return !offers.IsRegistering(); }));
    EXPECT_EQ(Service.Requests("shop/popup").size(), 3u);
    for (const int id : {OtherOffer, LobbyOffer, Starter}) EXPECT_TRUE(Offer(id)->IsRegistered) << id;

    const auto runs = [&](Routine routine) {
        const RoutineHandle running = CNetwork::Instance()->Run(std::move(routine));
        return running;
    };
    // The group's member stays quiet.
    EXPECT_FALSE(runs(offers.OpenSpecialPackagePopup()));
    EXPECT_FALSE(Ui().IsOpen<CUINewUserPackagePopup>());

    CNoticeManager::Instance()->SetShopIgnore({{PRODUCT_CATEGORY::PC_POPUP, {OtherOffer}, 0}});
    EXPECT_FALSE(runs(offers.OpenPackagePopup())) << "a closed product opens nothing";
    EXPECT_FALSE(Ui().IsOpen<CUICharacterPackagePopup>());
    CNoticeManager::Instance()->SetShopIgnore({});

    const RoutineHandle character = runs(offers.OpenPackagePopup());
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUICharacterPackagePopup>(); }));
    EXPECT_FALSE(Ui().IsOpen<CUIIntelligencePackagePopup>());
    Ui().GetUI<CUICharacterPackagePopup>()->Close();
    ASSERT_TRUE(StepUntil([&] { return !character; }));
    EXPECT_FALSE(runs(offers.OpenPackagePopup())) << "shown once";

    const RoutineHandle deal = runs(offers.OpenIntelliencePackagePopup());
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIIntelligencePackagePopup>(); }));
    EXPECT_EQ(Ui().GetUI<CUIIntelligencePackagePopup>()->Shown(), Offer(LobbyOffer));
    Ui().GetUI<CUIIntelligencePackagePopup>()->Close();
    ASSERT_TRUE(StepUntil([&] { return !deal; }));
    EXPECT_FALSE(runs(offers.OpenIntelliencePackagePopup()));
}

}  // namespace
