#include "ui/shop/custom_package.h"
#include "engine/template/template.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/characters/character_costume.h"
#include "player/player.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// Three lines: gold alone, then two items and a costume, then two stones.
constexpr int Custom = 7890021;
constexpr int OwnedCostume = 7200102;

struct CustomPackagePopupTest : LobbyUITest {
    CustomPackagePopupTest() {
        CShopManager::Instance()->Release();
        CShopManager::Instance()->SetProductList({{.ProductID = Custom}});
    }
    ~CustomPackagePopupTest() override {
        CShopManager::Instance()->Release();
        CPlayer::CharacterCostume().SetData({});
    }

    static void Save(std::vector<int> choice) {
        CShopManager::Instance()->SetCustomPackage({Custom, std::move(choice)});
    }

    Handle<CUICustomPackagePopup> OpenPopup() {
        const auto popup = Ui().GetUI<CUICustomPackagePopup>();
        popup->Open(CShopManager::Instance()->GetProductData(Custom));
        Play({"wait CUICustomPackagePopup/LineList/Line2", "seconds 0.5"});
        return popup;
    }

    static bool Enabled(const char* path) {
        const auto node = Node::FindAnywhere(path);
        const auto button = node ? node->GetComponent<CUIButton>() : nullptr;
        return button && button->IsInteractable();
    }

    static std::vector<int> Ints(const Json& list) {
        std::vector<int> values;
        for (const Json& value : list.AsArray()) values.push_back(int(value.AsInt64()));
        return values;
    }
};

TEST(CustomPackageChoice, IsBoughtOnlyWhenEveryLineIsChosenAsSaved) {
    const std::vector<int> saved = {1, 2, 1};
    const struct {
        std::vector<int> edited;
        const std::vector<int>* saved;
        bool purchasable;
    } cases[] = {
        {{1, 2, 1}, &saved, true},
        {{1, 2, 1}, nullptr, false},    // nothing saved on the server
        {{1, 0, 1}, &saved, false},     // a line unchosen
        {{1, 3, 1}, &saved, false},     // changed since the save
        {{1, 2, 1, 1}, &saved, false},  // more lines than were saved
        {{}, &saved, true},             // no line to choose
    };
    for (const auto& test : cases)
        EXPECT_EQ(CUICustomPackagePopup::IsPurchasable(test.edited, test.saved), test.purchasable)
            << ::testing::PrintToString(test.edited);
}

TEST_F(CustomPackagePopupTest, LinesStartFromTheSavedChoiceAndAnEditMustBeSavedBeforeBuying) {
    Save({1, 2, 1});
    const auto popup = OpenPopup();
    // Every line in view reports its saved choice.
    EXPECT_EQ(popup->Edited(), (std::vector{1, 2, 1}));
    EXPECT_TRUE(Enabled("CUICustomPackagePopup/Buy"));

    Play({"tap CUICustomPackagePopup/Line1/Choices/m_CellObject[0]", "seconds 0.2"});
    EXPECT_EQ(popup->Edited(), (std::vector{1, 1, 1}));
    EXPECT_FALSE(Enabled("CUICustomPackagePopup/Buy")) << "the edit is not what the server would sell";

    Service.AnswerNext("shop/customPackageUpdate",
                       Format(R"({{"ShopCustomPackageData":{{"ProductID":{0},"RewardList":[1,1,1]}}}})", Custom));
    Play({"tap CUICustomPackagePopup/Save", "expect CUIMessageBox/Toast " + GetML("SYS_CUSTOM_PACKAGE_SAVE")});
    EXPECT_EQ(Ints(Service.Last("shop/customPackageUpdate")["RewardList"]), (std::vector{1, 1, 1}));
    EXPECT_TRUE(Enabled("CUICustomPackagePopup/Buy"));

    // Back to the first choice without saving: again not what is saved.
    Play({"tap CUICustomPackagePopup/Line1/Choices/m_CellObject[1]", "seconds 0.2"});
    EXPECT_FALSE(Enabled("CUICustomPackagePopup/Buy"));

    // The page waiting on the popup goes on as the popup starts to close, not once it has faded.
    const auto result = popup->m_Result;
    Play({"tap CUICustomPackagePopup/Cancel"});
    EXPECT_TRUE(result->IsDone);
}

TEST_F(CustomPackagePopupTest, AnOpenLineKeepsBuyShutAndAnOwnedCostumeIsRefused) {
    CPlayer::CharacterCostume().SetData({OwnedCostume});
    // The saved costume is owned by now, so its line opens unchosen.
    Save({1, 3, 2});
    const auto popup = OpenPopup();
    EXPECT_EQ(popup->Edited(), (std::vector{1, 0, 2}));
    EXPECT_FALSE(Enabled("CUICustomPackagePopup/Buy"));
    EXPECT_FALSE(Node::FindAnywhere("CUICustomPackagePopup/Line1/ChosenItem"));

    Play({"tap CUICustomPackagePopup/Line1/Choices/m_CellObject[2]",
          "expect CUIMessageBox/Toast " + GetML("SYS_DUPLICATE_COSTUME"), "gone CUIMessageBox"});
    EXPECT_EQ(popup->Edited(), (std::vector{1, 0, 2}));
    EXPECT_TRUE(Service.Requests("shop/customPackageUpdate").empty());

    Play({"tap CUICustomPackagePopup/Line1/Choices/m_CellObject[1]", "wait CUICustomPackagePopup/Line1/ChosenItem"});
    EXPECT_EQ(popup->Edited(), (std::vector{1, 2, 2}));
    EXPECT_FALSE(Enabled("CUICustomPackagePopup/Buy")) << "the new choice is not saved yet";
}

}  // namespace

namespace {

struct CustomPackagePageTest : OnlineUITest {
    CustomPackagePageTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }
};

// A package that has reached its limit since the list was drawn says so, and no composition opens for it.
TEST_F(CustomPackagePageTest, ABoughtOutPackageSaysSoAndOpensNoComposition) {
    const Handle<Node> sheet =
        Instantiate("CUIGeneralShopCustomPackagePageItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    sheet->GetComponent<CUIGeneralShopCustomPackagePageItem>()->Open(0, false);
    Play({"wait CustomPage/CustomList/7890021"});
    CShopManager::Instance()->GetProductData(Custom)->AddBuyCount(2);
    Play({"tap CustomPage/CustomList/7890021", "expect CUIMessageBox/Toast " + GetML("SYS_PRODUCT_LIMITCOUNT"),
          "gone CUIMessageBox"});
    EXPECT_FALSE(Node::FindAnywhere("CUICustomPackagePopup"));
    sheet->DestroyNow();
}

// A package's card leaves one empty place for each of its lines, however many rows a line offers.
TEST_F(CustomPackagePageTest, APackageCardShowsAnEmptyPlaceForEachOfItsLines) {
    const Handle<Node> sheet =
        Instantiate("CUIGeneralShopCustomPackagePageItem", CUIRoot::Instance()->RootRectTransform->GetNode());
    sheet->GetComponent<CUIGeneralShopCustomPackagePageItem>()->Open(0, false);
    Play({"wait CustomPage/CustomList/7890021", "wait CustomPage/CustomList/7890031"});
    const struct {
        int product;
        int lines;
    } cases[] = {{7890021, 3}, {7890031, 2}};
    for (const auto& [product, lines] : cases) {
        for (int place = 1; place <= 4; ++place)
            EXPECT_EQ(bool(Node::FindAnywhere(Format("CustomPage/CustomList/{0}/Line{1}", product, place))),
                      place <= lines)
                << product << " place " << place;
    }
    sheet->DestroyNow();
}

}  // namespace
