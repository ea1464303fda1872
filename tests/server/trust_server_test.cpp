#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "server/server_test.h"

namespace {

constexpr int Ember = 2000001;      // trust 1; likes the first kind of present, and has rewards at 5 and 10
constexpr int Nine = 2000009;       // trust 9, one short of the special-equipment level
constexpr int Topped = 2000003;     // trust 100
constexpr int Everbloom = 7410004;  // first kind, unique: 320, or 480 liked
constexpr int Wildflowers = 7410001;
constexpr int Locket = 7410007;  // the fourth kind, which the trust-9 hero likes

class TrustServerTest : public ServerTest {
protected:
    void Begin() {
        Local.PutInState(CPlayer::UserUID(), "trust");
        LoadAccount();
    }

    Shared<CCharacterData> Hero(int id) { return CPlayer::CharacterInventory().GetCharacterByID(id); }
    Shared<CItem> Present(int id) { return CPlayer::ItemInventory().FindItemByTempletID(id); }

    CWebREQ_CharacterTrustEnchant Give(int hero, std::vector<std::pair<std::string, int>> lines) {
        CWebREQ_CharacterTrustEnchant request;
        request.CharUID = std::to_string(Hero(hero)->UID);
        for (auto& [uid, count] : lines) {
            WSItemSimpleData& line = request.ItemList.emplace_back();
            line.ItemUID = uid;
            line.Quantity = count;
        }
        return request;
    }
    int TrustExp(int hero) { return CTrust::GetData(Hero(hero)->UID)->Exp(); }
    std::string UIDOf(int item) { return std::to_string(Present(item)->UID); }

    void ExpectRefused(CWebREQ_CharacterTrustEnchant request, std::string_view why) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
    }
};

TEST_F(TrustServerTest, ALikedPresentIsWorthMoreAndPaysTheLevelReward) {
    Begin();
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const int held = Present(Everbloom)->Quantity;

    ASSERT_TRUE(Send(Give(Ember, {{UIDOf(Everbloom), 1}})));
    EXPECT_EQ(TrustExp(Ember), 480);
    EXPECT_GE(CTrust::GetData(Hero(Ember)->UID)->Level(), 5);
    EXPECT_EQ(Present(Everbloom)->Quantity, held - 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 50);

    // The same kind to a hero who does not like it: the plain worth.
    const int before = TrustExp(Nine);
    ASSERT_TRUE(Send(Give(Nine, {{UIDOf(Wildflowers), 2}})));
    EXPECT_EQ(TrustExp(Nine), before + 80);
    ExpectAgreement();
}

TEST_F(TrustServerTest, ForgedPresentsAreRefusedWithNothingChanged) {
    Guest = "second guest";
    SignIn();
    Begin();
    const std::string foreign = UIDOf(Everbloom);
    Guest = "first guest";
    SignIn();
    Begin();

    const int exp = TrustExp(Nine);
    const int held = Present(Locket)->Quantity;
    ExpectRefused(Give(Nine, {{foreign, 1}}), "the item is not owned");
    ExpectRefused(Give(Topped, {{UIDOf(Wildflowers), 1}}), "the hero's trust is at its highest");
    // Liked, it would carry the hero from 9 past the special-equipment level 10.
    ExpectRefused(Give(Nine, {{UIDOf(Locket), 1}}), "the present would carry the hero too far");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), held + 1}}), "fewer presents are held");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), 1}, {UIDOf(Wildflowers), 1}}), "a present is listed twice");
    ExpectRefused(Give(Nine, {{UIDOf(Wildflowers), 0}}), "a present is given at least once");

    EXPECT_EQ(TrustExp(Nine), exp);
    EXPECT_EQ(Present(Locket)->Quantity, held);
    ExpectAgreement();
}

}  // namespace
