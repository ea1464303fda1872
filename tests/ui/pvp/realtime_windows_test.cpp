#include "data/characters/character_tables.h"
#include "engine/template/template.h"
#include "features/realtime/messages/battle_server_records.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_realtime_ranking.h"
#include "ui/ui_test.h"

namespace {

using RealtimeWindowsTest = UITest;

}  // namespace

// A ranking row's face comes from the pool and goes back to it when the row is let go.
TEST_F(RealtimeWindowsTest, ARankingRowGivesItsFaceBackWhenReleased) {
    const auto heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    ASSERT_FALSE(heroes.empty());
    const Handle<Node> root =
        Instantiate("CUIPvpRealtimeRankingScrollCell", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponent<CUIPvpRealtimeRankingScrollCell>();
    ASSERT_TRUE(row);
    row->UpdateContent({.UserUID = 5, .HeroNameDecoded = "Oska", .FavoriteCharID = heroes.front()->ID, .Rank = 4});
    ASSERT_TRUE(root->GetComponentInChildren<CUIFaceIcon>());
    row->Release();
    EXPECT_FALSE(root->GetComponentInChildren<CUIFaceIcon>());
}
