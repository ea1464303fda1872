/*
 * Connects the client's shared singletons to a local server, signs a guest in, and gives tests
 * helpers to change and compare account state. Requests go out through `CNetwork`, and the test
 * steps the client until they end. What is changed directly on the server reaches `CPlayer` only
 * when the account is loaded again, so a grant is followed by `LoadAccount`.
 */
#include "server/server_test.h"

#include "base/json.h"
#include "features/shop/messages/shop_messages.h"
#include "net/account/login_messages.h"
#include "net/project_setting.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"

namespace {

/// One line for each thing that the client holds.
std::set<std::string> HeldByTheClient() {
    std::set<std::string> lines{fmt::format("{} with {} experience", CPlayer::HeroName(), CPlayer::UserExp())};
    const auto add = [&](const char* kind, int64_t id, int64_t amount) {
        // An entry held with amount zero gives no line, so it compares equal to an entry that the
        // other side lacks.
        if (amount != 0) lines.insert(fmt::format("{} {}: {}", kind, id, amount));
    };

    for (const auto& [type, asset] : CPlayer::Assets) add("currency", int(type), asset.Quantity);
    for (const auto& ticket : CPlayer::Tickets) {
        if (ticket) add("ticket", ticket->TicketType, ticket->Quantity);
    }

    const CCharacterInventory& characters = CPlayer::CharacterInventory();
    for (const auto& [uid, character] : characters.Datas)
        lines.insert(fmt::format("character {}: {} with {} experience", uid, character->ID(), character->Exp()));
    for (const auto& [id, pieces] : characters.PieceDataDic) add("pieces", id, pieces.Quantity);
    for (const auto& item : CPlayer::ItemInventory().Datas()) lines.insert(ToJson(WSItemData::From(*item)));
    return lines;
}

}  // namespace

SignedOutServerTest::SignedOutServerTest(std::shared_ptr<ServerProcess> process) : Process(std::move(process)) {
    // The server may be shared with earlier tests, whose faults would otherwise still act on this
    // one. `Local` refers into `Process`, which is declared before it and so is set first.
    Local.ClearFaults();
    using ServerList = std::map<std::string, ServerDataV2>;
    for (const auto& [key, server] : FromJson<ServerList>(Local.Fetch("ServerList.json").Body))
        CProjectSetting::AddServerData(key, server);
    CProjectSetting::SetServerData("global");
    CNetwork::Instance()->Screen = Screen;
    CNetwork::Initialize();
}

void SignedOutServerTest::SignIn(const std::string& token) {
    CWebREQ_LoginTemp login;
    login.AccessToken = token;
    ASSERT_TRUE(Send(login, NetworkServiceType::IdentityService));
    LoadAccount();
}

void SignedOutServerTest::LoadAccount() {
    // The flag is shared with the callback, which may still run after the wait has given up and
    // this function has returned.
    const auto loaded = std::make_shared<bool>();
    CNetwork::Instance()->RequestUserInfo([loaded] { *loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return *loaded; })) << "the account was not loaded";
}

void SignedOutServerTest::Grant(REWARD_ITEM_TYPE type, int id, int amount) {
    Local.Grant(CPlayer::UserUID(), type, id, amount);
    LoadAccount();
}

std::string SignedOutServerTest::StoreReceipt(int productID) {
    CWebREQ_StorePay pay;
    pay.ProductID = productID;
    const auto paid = Send(pay);
    // The function returns a value, so it cannot use `ASSERT_TRUE`. A failed payment is recorded
    // and gives an empty receipt.
    EXPECT_TRUE(paid) << "the store took no money for " << productID;
    return paid ? paid->Receipt : std::string();
}

void SignedOutServerTest::ExpectAgreement() {
    // Taken before the reload, which replaces the client's own reckoning with the server's. A
    // caller that has just reloaded would compare two server answers.
    const std::set<std::string> held = HeldByTheClient();
    LoadAccount();
    EXPECT_THAT(held, testing::ContainerEq(HeldByTheClient()));
}

WSDeckData SignedOutServerTest::Team() {
    WSDeckData deck;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (deck.CharList.size() < 4) deck.CharList.push_back(std::to_string(uid));
    return deck;
}

bool ServerTest::EnterLobbyScene() {
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
    // The instance is tested first because there is none until the scene is loaded. If the start
    // never completes, the second wait is skipped.
    return RunUntil([] { return CLobbyScene::Instance() && CLobbyScene::Instance()->IsStartCompleted(); }, 60) &&
           RunUntil([] { return !CLoadingScene::Instance(); });
}
