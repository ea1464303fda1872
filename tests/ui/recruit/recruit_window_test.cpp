#include "data/characters/character_tables.h"
#include "features/recruit/recruit_data.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/recruit/recruit.h"
#include "ui/recruit/recruit_directing.h"

namespace {

using RecruitWindowTest = LobbyUITest;

std::vector<int> IDsOf(const RecruitBanners& banners) {
    std::vector<int> ids;
    for (const auto& banner : banners) ids.push_back(banner->GroupID);
    return ids;
}

size_t CountNodes() {
    size_t count = 0;
    std::vector<Handle<Node>> open = Node::Roots();
    while (!open.empty()) {
        const Handle<Node> node = open.back();
        open.pop_back();
        if (!node) continue;
        ++count;
        for (int i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return count;
}

TEST_F(RecruitWindowTest, TheTabsListTheOpenBannersBySortAndASelectionWithoutALimitStays) {
    RecruitBanners delivered;
    for (const int id : {7600008, 7600003, 7600002, 7600004, 7600005, 7600006, 7600001, 999})
        delivered.push_back(MakeShared<CUIRecruitData>(id));
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)),
              (std::vector<int>{7600001, 7600003, 7600002, 7600005, 7600006, 7600008}))
        << "by sort, equal sorts as delivered; the ended banner and the unknown one are left out";

    // The limited selection goes once its ten-draw is spent; the one without a limit never does.
    delivered[4]->Buy10Count = 1;
    delivered[5]->Buy10Count = 40;
    EXPECT_EQ(IDsOf(CUIRecruit::ShownBannersOf(delivered)),
              (std::vector<int>{7600001, 7600003, 7600002, 7600006, 7600008}));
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
    const size_t before = CountNodes();
    for (int i = 0; i < 5; ++i) show();
    Step(5);
    EXPECT_EQ(CountNodes(), before);
}

TEST_F(RecruitWindowTest, ANewThreeStarHeroHoldsTheShowUntilItsCardHasBeenSeen) {
    EnterLobby();
    const auto done = Ui().GetUI<CUIRecruitDirecting>()->Open(std::vector<int>{2000001}, true);
    Play({"wait CUIRecruitDirecting/Next", "seconds 2"});
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Skip")) << "a new three-star hero cannot be skipped at first";
    EXPECT_FALSE(CanReach("CUIRecruitDirecting/Next")) << "nor passed";
    Play({"seconds 5", "tap CUIRecruitDirecting/Next", "gone CUIRecruitDirecting"});
    EXPECT_TRUE(done->IsDone);
}

}  // namespace
