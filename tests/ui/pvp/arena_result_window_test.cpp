#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/pvp_manager.h"
#include "player/characters/character_data.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window_part.h"
#include "ui/pvp/pvp_result.h"
#include "ui/pvp/pvp_season_reward.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

namespace {

using ArenaResultWindowTest = UITest;

}  // namespace

TEST_F(ArenaResultWindowTest, AnMvpStandsBeforeTheOutcomeAndItsTapStartsIt) {
    const auto heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    ASSERT_FALSE(heroes.empty());
    const auto mvp = MakeShared<CCharacterData>(WSCharacterData{.CharUID = 1,
                                                                .CharID = heroes.front()->ID,
                                                                .TransStar = 3,
                                                                .First = 1,
                                                                .Second = 1,
                                                                .Ultimate = 1,
                                                                .ChainPassive = 1});
    const Handle<CUIPvpResultWindow> window = Ui().GetUI<CUIPvpResultWindow>();
    window->Open(FINISH_TYPE::CLEAR, false, mvp);
    Play({"wait CUIPvpResultWindow/MvpName", "expect CUIPvpResultWindow/MvpName \"" + mvp->Name() + "\"", "seconds 3"});
    // The outcome waits for the tap.
    EXPECT_FALSE(CanReach("CUIPvpResultWindow/Victory"));
    EXPECT_FALSE(CanReach("CUIPvpResultWindow/RewardOK"));
    Play({"tap CUIPvpResultWindow/MVP", "gone CUIPvpResultWindow/MvpName", "wait CUIPvpResultWindow/Victory",
          "wait CUIPvpResultWindow/VictoryEffect", "wait CUIPvpResultWindow/RewardOK",
          "gone CUIPvpResultWindow/VictoryEffect"});
    window->Close();
    Step();

    // Without one, a defeat starts at once and lights no victory.
    Ui().GetUI<CUIPvpResultWindow>()->Open(FINISH_TYPE::FAIL, false);
    Play({"wait CUIPvpResultWindow/Defeat", "wait CUIPvpResultWindow/RewardEffect"});
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpResultWindow/VictoryEffect"));
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpResultWindow/MVP"));
}

namespace {

WSRewardData Crystals(std::vector<int64_t> byKind) {
    WSRewardData reward{.RewardType = REWARD_TYPE::RT_FIRST};
    for (size_t kind = 0; kind < byKind.size(); ++kind)
        reward.AssetList.push_back({.AssetType = ASSET_TYPE(kind), .Quantity = byKind[kind]});
    return reward;
}

}  // namespace

// Tiers reached together come from the highest down, each as its step and then its reward; one without a reward goes
// straight on; the closing action runs once, when the panel goes.
TEST_F(ArenaResultWindowTest, TiersReachedTogetherShowTheirStepsAndCrystalsInTurn) {
    Handle<CUIPvpAchieveResultWindow> panel;
    ASSERT_TRUE(MakePart(panel, "CUIPvpAchieveResultWindow", CUIManager::UIRoot()->GetNode()));
    CWebRES_PVPAchieve answer;
    answer.FirstRewardList = {
        {.Tier = 2, .RewardList = Crystals({0, 0, 200})}, {.Tier = 4}, {.Tier = 3, .RewardList = Crystals({500})}};
    int closed = 0;
    panel->Open(answer, [&] { ++closed; });
    const auto page = [](const char* name) { return Node::FindAnywhere(std::string("TierReached/") + name, true); };
    const auto slot = page("RewardPage/Reward")->GetComponent<CUIItemThumbnailSlot>();
    const auto name = [](int tier) {
        const auto row = PvpTables::Instance().GetPvpTemplet(tier);
        return row ? row->Name() : std::string();
    };
    struct Shown {
        int from = 0;
        int to = 0;  ///< 0: the reward page
        int64_t crystals = 0;
    };
    // The lowest tier comes from none; its entry has no reward. A list too short to hold the free crystals shows the
    // crystal without a count.
    const Shown steps[] = {{5, 4}, {4, 3}, {0, 0, 0}, {3, 2}, {0, 0, 200}};
    for (const Shown& step : steps) {
        ASSERT_TRUE(panel->GetNode()->IsActive());
        EXPECT_EQ(page("TierPage")->IsActive(), step.to != 0);
        EXPECT_EQ(page("RewardPage")->IsActive(), step.to == 0);
        if (step.to != 0) {
            EXPECT_EQ(page("FromTier")->GetComponent<Text>()->GetText(), name(step.from));
            EXPECT_EQ(page("ToTier")->GetComponent<Text>()->GetText(), name(step.to));
        } else {
            EXPECT_EQ(slot->ItemType,
                      CUtilUI::ReplaceAssetOrTicket(UI_REWARD_ITEM_TYPE::UIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE)));
            EXPECT_EQ(slot->ItemCount, step.crystals);
        }
        EXPECT_EQ(closed, 0);
        panel->OnClickClose();
    }
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(closed, 1);

    // The arena window hiding the panel runs the action as well, and only once.
    panel->Open(answer, [&] { ++closed; });
    panel->GetNode()->SetActive(false);
    EXPECT_EQ(closed, 2);
    panel->OnClickClose();
    EXPECT_EQ(closed, 2);

    // No tier reached: a hidden panel stays hidden with nothing to close, a shown one goes and closes.
    panel->Open(CWebRES_PVPAchieve(), [&] { ++closed; });
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(closed, 2);
    panel->Open(answer, [&] { ++closed; });
    panel->Open(CWebRES_PVPAchieve(), [&] { closed += 10; });
    EXPECT_FALSE(panel->GetNode()->IsActive());
    EXPECT_EQ(closed, 12);
    panel->GetNode()->Destroy();
}

// A rise pays its first reward after the step only when it is the best tier yet; otherwise the step leads out.
TEST_F(ArenaResultWindowTest, ARiseShowsTheFirstRewardOnlyForANewBestTier) {
    CPVPManager& arena = CPVPManager::Instance();
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
    for (const auto& [bestBefore, rewarded] : {std::pair(4, true), std::pair(2, false)}) {
        arena.SetRankingData(WSPVPRankingData{.TierPoint = 190, .Tier = 4, .MaxTier = bestBefore});
        arena.SetRankingData(WSPVPRankingData{.TierPoint = 210, .Tier = 3, .MaxTier = std::min(bestBefore, 3)});
        CWebRES_PVPFinish answer;
        answer.PVPRanking = WSPVPRankingData{.TierPoint = 210, .Tier = 3};
        answer.MyGetPoint = 20;
        auto crystals = MakeShared<CUIRewardInfo>();
        crystals->m_eType = UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE;
        crystals->m_nValue = 300;
        answer.ResultInfoList = {crystals};
        const Handle<CUIPvpResultWindow> window = Ui().GetUI<CUIPvpResultWindow>();
        window->SetPvpRewardData(answer);
        window->Open(FINISH_TYPE::CLEAR, false);
        Play({"wait CUIPvpResultWindow/RewardOK", "seconds 2", "tap CUIPvpResultWindow/RewardOK",
              "wait CUIPvpResultWindow/ChangeTier", "seconds 2.5", "tap CUIPvpResultWindow/ResultBG"});
        if (rewarded) {
            // The reward's picture leads out as the rest of the panel does.
            Play({"wait CUIPvpResultWindow/FirstTierReward", "gone CUIPvpResultWindow/ChangeTier", "seconds 2.5",
                  "tap CUIPvpResultWindow/FirstReward", "gone CUIPvpResultWindow"});
        } else {
            Play({"gone CUIPvpResultWindow"});
        }
    }
}

// Against a player a winning streak's bonus is named and counted up into the medals; against the computer's arena there
// is no bonus, and its free crystals show beside the medals.
TEST_F(ArenaResultWindowTest, AStreakBonusCountsUpAgainstPlayersAndCrystalsShowOnlyAgainstTheComputer) {
    CPVPManager& arena = CPVPManager::Instance();
    arena.SetRankingData(WSPVPRankingData{.TierPoint = 210, .Tier = 3, .WinStreak = 3});
    ASSERT_EQ(arena.WinStreakPoint(), 2);
    const auto line = [](UI_REWARD_ITEM_TYPE type, int64_t value) {
        auto info = MakeShared<CUIRewardInfo>();
        info->m_eType = type;
        info->m_nValue = value;
        return info;
    };
    const RewardInfoList lines = {line(UI_REWARD_ITEM_TYPE::UIT_PVP, 12),
                                  line(UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, 30)};
    const auto shown = [](const char* name) {
        const Handle<Node> node = Node::FindAnywhere(std::string("CUIPvpResultWindow/") + name, true);
        return node && node->IsActiveInTree();
    };
    const auto text = [](const char* name) {
        return Node::FindAnywhere(std::string("CUIPvpResultWindow/") + name, true)->GetComponent<Text>()->GetText();
    };
    const Handle<CUIPvpResultWindow> window = Ui().GetUI<CUIPvpResultWindow>();

    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
    CWebRES_PVPFinish won;
    won.PVPRanking = WSPVPRankingData{.TierPoint = 210, .Tier = 3};
    won.ResultInfoList = lines;
    window->SetPvpRewardData(won);
    window->Open(FINISH_TYPE::CLEAR, false);
    Play({"wait CUIPvpResultWindow/RewardOK"});
    EXPECT_TRUE(shown("StreakBonus"));
    EXPECT_EQ(text("StreakBonus"), GetML("SYS_PVP_WINNING_BONUS", 2));
    EXPECT_EQ(text("MedalCount"), "+10") << "the medals before the bonus";
    EXPECT_FALSE(shown("Crystals"));
    Play({"seconds 1.5"});
    EXPECT_EQ(text("MedalCount"), "+12");
    EXPECT_FALSE(shown("StreakBonus")) << "the bonus is counted in";
    window->Close();
    Step(2);

    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    CWebRES_PVPFinishArena computers;
    computers.ResultInfoList = lines;
    window->SetPvpArenaRewardData(computers);
    window->Open(FINISH_TYPE::CLEAR, false);
    Play({"wait CUIPvpResultWindow/RewardOK"});
    EXPECT_FALSE(shown("StreakBonus"));
    EXPECT_EQ(text("MedalCount"), "+12");
    EXPECT_TRUE(shown("Crystals"));
    EXPECT_EQ(text("CrystalCount"), "+30");
    window->Close();
    Step(2);
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
}
