/*
 * Packs small content folders and checks both the packer's verdicts and what the resource manager
 * then hands out. The packer tests look at errors, warnings and the number of bundles written
 * after a change. The other tests mostly install the packed output and follow objects, sprites,
 * scenes and sounds through loading, pooling, caching and release. Objects are told apart by their
 * handles, which become empty once the object is destroyed; since destruction can take a frame or
 * more, some checks come after steps of the engine.
 */
#include "assets/bundles/bundle_resources.h"
#include "assets/content_test.h"
#include "content/content_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"

#include <gmock/gmock.h>

namespace {

constexpr std::string_view Square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";

// Starts from table tests rather than from the fixture with the sample content, so a test sees
// only the files it puts there itself.
class PackedScratch : public TableTest {
protected:
    ScratchContent Content;
    Handle<CResourceManager> Resources = CResourceManager::Instance();
};

}  // namespace

TEST(Packer, PutsEachFileWhereTheGameAsksForIt) {
    using enum RESOURCE_TYPE;
    // The packer derives a bundle from a path and the game derives one from a type and a name. The
    // two must meet, or a packed file would not be found.
    const std::pair<const char*, RESOURCE_TYPE> cases[] = {
        {"ui/shop/CUIShop.xml", RT_UI},
        {"prefabs/effect/fire/FX_Hit_Big.xml", RT_EFFECT},
        {"prefabs/character/1001.glb", RT_CHARACTER},
        {"prefabs/ui/faceicon/1001.xml", RT_FACE_ICON},
        {"prefabs/ui/illust/Dawn.xml", RT_Illust},
        {"prefabs/lobbybg/Harbour.xml", RT_LOBBY_BG},
        {"prefabs/Chest.xml", RT_ETC},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(BundleOfFile(path), NormalizeBundleName(CResourceManager::GetBundleName(type, AssetNameOf(path))));
    // Files like these get no bundle name from their path, which the empty string expresses.
    for (const char* path :
         {"ui/base/Popup.xml", "ui/shop/shop.icons", "ui/dialogs/CUIMessageBox.xml", "scenes/Intro.xml"})
        EXPECT_EQ(BundleOfFile(path), "") << path;
}

TEST_F(PackedScratch, MistakesAreRefusedWithFileAndLine) {
    Content.Put("ui/a/Class.xml", "<Node>\n<Node class=\"CNoSuch\"/></Node>");
    Content.Put("ui/a/Key.xml", "<Node>\n\n<Text key=\"SYS_NONE\"/></Node>");
    // It is valid by itself, but shares its file name with the one in ui/a: names have to be
    // unique across folders.
    Content.Put("ui/b/Key.xml", "<Node/>");
    Content.Put("tables/EmoticonTemplet.xml", "<Table>\n<Row ID=\"1\" Colour=\"2\"/></Table>");
    Content.Put("tables/NoSuchTemplet.xml", "<Table/>");
    Content.Put("downloads.json", R"({"area": {"1": ["scenes/nowhere"]}})");

    // One run has to report all of these mistakes, rather than stop at the first.
    const std::vector<std::string> errors = Content.Pack().Errors;
    for (const char* expected :
         {"Class.xml:2: Unknown class", "Key.xml:3: there is no text SYS_NONE", "has the same name as",
          "EmoticonTemplet.xml:2: ", "NoSuchTemplet.xml:1: ", "no bundle scenes/nowhere"})
        EXPECT_THAT(errors, testing::Contains(testing::HasSubstr(expected)));
    // An error anywhere means that no output folder is made, not even for the files that were
    // fine.
    EXPECT_FALSE(std::filesystem::exists(Content.Packed()));
}

TEST_F(PackedScratch, AShownTextLackingALanguageIsWarnedAboutButPacked) {
    const std::string others = R"( Japanese="全部" China_Simplified="全部" China_Traditional="全部" Spanish="Todo")";
    // SYS_BARE has an empty Korean and a blank French text, and both count as lacking. SYS_UNSHOWN
    // lacks nearly everything but is used by no sheet, so it gets no warning.
    Content.Put("text/a.xml", "<Texts>\n<Text ID=\"SYS_FULL\" English=\"Full\" Korean=\"전부\" French=\"Tout\"" +
                                  others + "/>\n<Text ID=\"SYS_NO_FR\" English=\"No French\" Korean=\"프랑스어 없음\"" +
                                  others +
                                  R"(/>
<Text ID="SYS_BARE" English="Bare" Korean="" French=" "/>
<Text ID="SYS_UNSHOWN" English="Unshown"/>
</Texts>)");
    Content.Put("ui/a/Sheet.xml",
                "<Node>\n<Text key=\"SYS_FULL\"/>\n<Text key=\"SYS_NO_FR\"/>\n<Text key=\"SYS_BARE\"/></Node>");
    // Packs anew at each call, so calling it twice is what tests the unchanged run.
    const auto warnings = [&] {
        const PackReport report = Content.Pack();
        EXPECT_THAT(report.Errors, testing::IsEmpty());
        return report.Warnings;
    };
    const auto expected = testing::UnorderedElementsAre(
        testing::EndsWith("Sheet.xml:3: warning: the text SYS_NO_FR has no French"),
        testing::EndsWith("Sheet.xml:4: warning: the text SYS_BARE has no Korean, Japanese, China_Simplified, "
                          "China_Traditional, Spanish, French"));
    EXPECT_THAT(warnings(), expected);
    EXPECT_TRUE(std::filesystem::exists(Content.Packed()));
    EXPECT_THAT(warnings(), expected) << "a run with nothing changed warns again";

    // The sheet is left as it was; filling the gaps in the texts alone has to silence its
    // warnings.
    Content.Put("text/a.xml", "<Texts><Text ID=\"SYS_FULL\" English=\"Full\" Korean=\"전부\" French=\"Tout\"" + others +
                                  "/>\n<Text ID=\"SYS_NO_FR\" English=\"No French\" Korean=\"프랑스어 없음\" "
                                  "French=\"Sans français\"" +
                                  others + "/>\n<Text ID=\"SYS_BARE\" English=\"Bare\" Korean=\"맨\" French=\"Nu\"" +
                                  others + "/></Texts>");
    EXPECT_THAT(warnings(), testing::IsEmpty());
}

TEST_F(PackedScratch, OnlyWhatChangedIsRedoneAndWhatDependsOnItIsChecked) {
    Content.Put("text/a.xml", R"(<Texts><Text ID="SYS_A" English="A"/></Texts>)");
    Content.Put("ui/a/Cell.xml", R"(<Text key="SYS_A"/>)");
    // The element Cell refers to the file Cell.xml, so the sheet depends on it.
    Content.Put("ui/a/Sheet.xml", "<Node><Cell/></Node>");
    ASSERT_THAT(Content.Pack().Errors, testing::IsEmpty());
    EXPECT_EQ(Content.Pack().BundlesWritten, 0);

    Content.Put("tables/EmoticonTemplet.xml", R"(<Table><Row ID="1"/></Table>)");
    EXPECT_EQ(Content.Pack().BundlesWritten, 2);

    // Cell.xml has not changed, yet it uses the text that is now gone. Skipping unchanged files
    // must not skip this check.
    Content.Put("text/a.xml", "<Texts/>");
    EXPECT_THAT(Content.Pack().Errors, testing::Contains(testing::HasSubstr("no text SYS_A")));
}

TEST_F(PackedScratch, ObjectsComeFromTheirBundlesAndReturnToTheirPools) {
    Content.Put("ui/a/Cell.xml", R"(<Node><Node name="Inner"/></Node>)");
    Content.Put("ui/a/CUISheet.xml", "<Node><Cell/></Node>");
    Content.Put("ui/a/builtin/Early.xml", "<Node/>");
    Content.Install();
    constexpr RESOURCE_TYPE Ui = RESOURCE_TYPE::RT_UI;
    // The sheet contains a Cell, so its bundle has to name the cell's bundle as a dependency for
    // both to be loaded.
    EXPECT_THAT(Resources->Resources->Manifest()->GetBundleInfo("Prefabs/UI/CUISheet")->dependencies,
                testing::ElementsAre("prefabs/ui/cell"));

    const Handle<Node> sheet = Resources->GetGameObject(Ui, "CUISheet");
    ASSERT_TRUE(sheet && sheet->FindByName("Inner"));
    EXPECT_FALSE(sheet->IsActiveInTree());
    Resources->ReturnObject(sheet, Ui);
    // Returned twice on purpose. If the pool held it twice, the two requests further down would
    // hand the same object to two owners.
    Resources->ReturnObject(sheet, Ui);

    // This form passes over the pool for an isolated object: the sheet lies there unused and a new
    // one is made. Returning the isolated one destroys it instead of pooling it.
    const Handle<Node> isolated = Resources->GetGameObject(Ui, "CUISheet", true);
    EXPECT_NE(isolated, sheet);
    Resources->ReturnObject(isolated, Ui);
    EXPECT_FALSE(isolated);
    EXPECT_EQ(Resources->GetGameObject(Ui, "CUISheet"), sheet);
    EXPECT_NE(Resources->GetGameObject(Ui, "CUISheet"), sheet);

    // An isolated character frees its model bundle when it is returned; any other object given as one does not.
    constexpr RESOURCE_TYPE Character = RESOURCE_TYPE::RT_CHARACTER;
    constexpr std::string_view Freed = "ClearDefaultBundle(";
    // Isolated and returned as a character, but without the CCharacter component, so its bundle is
    // not cleared. The model below differs in having that component.
    Resources->ReturnObject(Resources->GetGameObject(Ui, "CUISheet", true), Character);
    EXPECT_EQ(CountWarnings(Freed), 0);
    const Handle<Node> model = Resources->GetGameObject(Ui, "Early", true);
    model->AddComponent<CCharacter>();
    Resources->ReturnObject(model, Character);
    EXPECT_EQ(CountWarnings(Freed), 1);

    // It comes from the "builtin" folder, and its pooled instance outlives Clear, while that of
    // the ordinary sheet does not.
    const Handle<Node> early = Resources->GetGameObject(Ui, "Early");
    Resources->ReturnObject(early, Ui);
    Resources->ReturnObject(sheet, Ui);
    Resources->Clear();
    // The pooled sheet is destroyed during a frame, not within Clear itself.
    Step();
    EXPECT_TRUE(early);
    EXPECT_FALSE(sheet);
}

// The callback form answers at once from a pool or from a bundle on the device, and never for a bundle that cannot be
// had. The stepwise form hands out a returned instance first, and an isolated one of its own is destroyed when given
// back.
TEST_F(PackedScratch, AnObjectAskedForByCallbackOrStepwiseComesFromItsPoolOrItsBundleOrNotAtAll) {
    Content.Put("ui/a/CUISheet.xml", "<Node/>");
    Content.Install();
    constexpr RESOURCE_TYPE Ui = RESOURCE_TYPE::RT_UI;
    std::vector<Handle<Node>> heard;
    // Records each answer, so the size of the list shows both that a callback came and that none
    // came twice.
    const auto hear = [&](Handle<Node> object) { heard.push_back(object); };

    Resources->GetGameObject(Ui, "CUISheet", hear);
    ASSERT_EQ(heard.size(), 1u) << "the bundle is on the device";
    ASSERT_TRUE(heard[0]);
    EXPECT_EQ(heard[0]->Name(), "CUISheet");
    EXPECT_FALSE(heard[0]->IsActiveInTree());
    Resources->ReturnObject(heard[0], Ui);
    // Unlike the direct form, the callback form takes a pooled instance even when an isolated one
    // is asked for.
    Resources->GetGameObject(Ui, "CUISheet", hear, true);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], heard[0]) << "a pooled instance goes to an isolated request too";

    Resources->GetGameObject(Ui, "CUINowhere", hear);
    EXPECT_EQ(CountWarnings("DownloadBundle File => prefabs/ui/CUINowhere"), 1);
    // The warning comes at once, but the failure needs some frames to arrive. Counting the answers
    // only afterwards shows that no late callback follows.
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_EQ(TakeError("Load Bundle failure.Error:"), 1);
    EXPECT_EQ(heard.size(), 2u);

    Resources->ReturnObject(heard[1], Ui);
    ASSERT_TRUE(RunToEnd(Resources->GetAsyncGameObject(Ui, "CUISheet", hear)));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], heard[0]) << "the pooled instance again";

    // The pooled instance is still held from the request before, so the pool is empty and a new
    // object has to be made.
    ASSERT_TRUE(RunToEnd(Resources->GetAsyncGameObject(Ui, "CUISheet", hear, true)));
    ASSERT_EQ(heard.size(), 4u);
    const Handle<Node> isolated = heard[3];
    ASSERT_TRUE(isolated);
    EXPECT_NE(isolated, heard[0]);
    Resources->ReturnObject(isolated, Ui);
    EXPECT_FALSE(isolated) << "destroyed, not pooled";

    ASSERT_TRUE(RunToEnd(Resources->GetAsyncGameObject(Ui, "CUINowhere", hear)));
    EXPECT_EQ(TakeError("IBundle.Result is null. : prefabs/ui/CUINowhere"), 1);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(PackedScratch, AChangeOfSceneKeepsTheModelPoolsOfTheFavouriteOnly) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    // Only their ids matter here: these tables have no heroes.
    for (const int id : {2000001, 3000001})
        inventory.DatasByTempleyID[id] = MakeShared<CCharacterData>(CharacterSetup{.ID = id});
    // Creating characters without their table rows logs these errors. They are taken here so that
    // they do not count against the test.
    TakeError("Not found templet");
    TakeError("Character Templet not found");

    constexpr RESOURCE_TYPE Character = RESOURCE_TYPE::RT_CHARACTER;
    // Returns a model under the given name, clears the pools and gives pending destruction three
    // frames. TakeBack succeeds only if the model is still pooled, so it tells a kept model from
    // one that merely has not been destroyed.
    const auto pooledAfterClear = [&](const std::string& name, int favourite) {
        inventory.FavoriteCharacterID = favourite;
        const Handle<Node> model = Node::Create(name);
        Resources->ReturnObject(model, Character);
        Resources->Clear();
        for (int frame = 0; frame < 3; ++frame) Step();
        const bool kept = bool(model) && Resources->TakeBack(model);
        // A survivor is destroyed, so that the next case starts without it.
        if (model) model->Destroy();
        return kept;
    };
    EXPECT_TRUE(pooledAfterClear("2000001", 2000001));
    EXPECT_FALSE(pooledAfterClear("2000002", 2000001)) << "another hero's model";
    EXPECT_FALSE(pooledAfterClear("3000001", 3000001)) << "no id above 2,999,999 is kept";
    // A name that is not a number matches no favourite.
    EXPECT_FALSE(pooledAfterClear("Hero", 2000001));

    // The inventory is reached through CPlayer and not owned by the fixture, so the test takes its
    // entries out again.
    inventory.FavoriteCharacterID = 0;
    for (const int id : {2000001, 3000001}) inventory.DatasByTempleyID.erase(id);
}

TEST_F(PackedScratch, EmptiedPoolsGoOverAFewFramesAndAreNeverHandedOutAgain) {
    // Each sheet is about half of what a frame destroys.
    Content.Put("ui/a/CUISheet.xml", R"(<Node><Node repeat="3500"/></Node>)");
    Content.Install();
    constexpr RESOURCE_TYPE Ui = RESOURCE_TYPE::RT_UI;
    std::vector<Handle<Node>> sheets;
    for (int i = 0; i < 4; ++i) sheets.push_back(Resources->GetGameObject(Ui, "CUISheet"));
    for (const Handle<Node>& sheet : sheets) Resources->ReturnObject(sheet, Ui);
    const auto alive = [&] {
        return std::ranges::count_if(sheets, [](const Handle<Node>& sheet) { return bool(sheet); });
    };

    Resources->Clear();
    // Asked for while the old sheets still await destruction: handing out one of them would give
    // an object about to vanish.
    const Handle<Node> fresh = Resources->GetGameObject(Ui, "CUISheet");
    EXPECT_EQ(std::ranges::count(sheets, fresh), 0);
    Step();
    // Both bounds are needed: some sheets must be left after one frame, and some must be gone.
    EXPECT_GT(alive(), 0) << "not all in one frame";
    EXPECT_LT(alive(), 4);
    EXPECT_TRUE(Resources->IsReleasingPools());
    // The limit of four more frames makes a release that stalls fail the next check instead of
    // looping forever.
    for (int frame = 0; frame < 4 && alive() > 0; ++frame) Step();
    EXPECT_EQ(alive(), 0);
    EXPECT_FALSE(Resources->IsReleasingPools());
    // The sheet handed out during the release must not be swept away with the old ones.
    EXPECT_TRUE(fresh);
}

TEST_F(PackedScratch, SpritesAndScenesLoadOrSayWhyNot) {
    Content.Put("spriteatlas/AT_SkillRuntime/Slash.svg", Square);
    Content.Put("scenes/LobbyScene/Harbour.xml", R"(<Scene><Node name="Quay"/></Scene>)");
    Content.Install();

    EXPECT_TRUE(Resources->GetSprite(RESOURCE_TYPE::RT_SPRITE_SKILL, "Slash"));
    // The skill atlas holds a sprite of that name, but the guild type looks in its own atlas and
    // does not find it.
    EXPECT_FALSE(Resources->GetSprite(RESOURCE_TYPE::RT_GUILD, "Slash"));
    EXPECT_EQ(TakeError("Sprite not found!! : [RT_GUILD] [Slash]"), 1);
    EXPECT_FALSE(Resources->GetSprite(RESOURCE_TYPE::RT_RUIN_ISLAND_SPRITE, "Slash")) << "a type without an atlas";
    EXPECT_EQ(TakeError("SpriteAtlas RESOURCE_TYPE Error!! : [RT_RUIN_ISLAND_SPRITE]"), 1);

    // Both outcomes go into one string, so the comparison below checks the order as well, and that
    // each request called back exactly once.
    std::string outcome;
    for (const char* name : {"Nowhere", "LobbyScene/Harbour"})
        Resources->LoadSceneAsync(name, [&] { outcome += "loaded"; }, [&] { outcome += "failed "; });
    ASSERT_TRUE(RunUntil([&] { return outcome == "failed loaded"; }));
    EXPECT_EQ(TakeError("Loads scene 'Scenes/Nowhere.xml' failure"), 1);
    EXPECT_TRUE(Node::FindAnywhere("Quay"));

    ASSERT_TRUE(RunToEnd(Resources->UnloadAdditiveScene("LobbyScene/Harbour")));
    EXPECT_FALSE(Node::FindAnywhere("Quay"));
}

// The shared voice lists give every hero lines of the same names: each hero's line is cached as that hero's.
TEST_F(PackedScratch, AVoiceLineIsCachedForItsOwnSpeaker) {
    // The language has to agree with both the "jp" variant of the bundles and the "Japanese" in
    // the requested paths.
    COption::m_OptionData.m_eVoiceLanguageType = COption::VOICE_LANGUAGE_TYPE::JAPANESE;
    Content.PutSound("voice/7.jp/Hi.wav", 1);
    // The same name with twice the length: a cache keyed by the line's name alone would return the
    // one-second clip for hero 8.
    Content.PutSound("voice/8.jp/Hi.wav", 2);
    Content.Install();

    const Asset<AudioClip> seven = Resources->GetVoiceAudioClip("voice", "Japanese/7/Hi");
    const Asset<AudioClip> eight = Resources->GetVoiceAudioClip("voice", "Japanese/8/Hi");
    ASSERT_TRUE(seven && eight);
    EXPECT_NEAR(seven->Length(), 1, 0.05);
    EXPECT_NEAR(eight->Length(), 2, 0.05);
    // The same clip object has to come back, not a second one decoded from the same file.
    EXPECT_EQ(Resources->GetVoiceAudioClip("voice", "Japanese/7/Hi").Get(), seven.Get());
    // Two lines called "Hi" are cached by now, and neither may stand in for a hero who has none.
    EXPECT_FALSE(Resources->GetVoiceAudioClip("voice", "Japanese/9/Hi")) << "no bundle of that hero";
}

// A dungeon sprite is counted while it is shown: it stays cached until it has been given back as often as it was
// handed out, and a banner texture keeps the first one given for its id.
TEST_F(PackedScratch, ACountedSpriteStaysUntilEachHandingOutIsReturnedAndABannerKeepsItsFirstTexture) {
    Content.Put("spriteatlas/AT_DungeonRuntime/Mark.svg", Square);
    Content.Install();
    constexpr RESOURCE_TYPE Dungeon = RESOURCE_TYPE::RT_SPRITE_DUNGEON;
    // Asked from a bundle that does not hold it, only the cache can give it.
    const auto cached = [&] { return Resources->GetSpriteByBundleName(Dungeon, "nowhere", "Mark"); };

    const Shared<Sprite> mark = Resources->GetSprite(Dungeon, "Mark");
    ASSERT_TRUE(mark);
    EXPECT_EQ(Resources->GetSprite(Dungeon, "Mark"), mark);
    // Handed out twice and given back once, so it has to remain cached.
    Resources->ReturnSprite(mark);
    EXPECT_EQ(cached(), mark);
    // With the call through the cache, the sprite has been handed out three times and returned
    // once. Three more returns make four, so one beyond the count has to be harmless.
    for (int i = 0; i < 3; ++i) Resources->ReturnSprite(mark);
    EXPECT_FALSE(cached());
    EXPECT_EQ(TakeError("sprite not found!! : bundle : [nowhere, name : Mark]"), 1);

    const Shared<Texture> first = Texture::Placeholder("first"), second = Texture::Placeholder("second");
    Resources->AddBannerTexture(3, first);
    // The second texture for the same id is ignored rather than replacing the first, and an id
    // without a texture yields an empty result.
    Resources->AddBannerTexture(3, second);
    EXPECT_EQ(Resources->GetBannerTexture(3), first);
    EXPECT_FALSE(Resources->GetBannerTexture(4));
}
