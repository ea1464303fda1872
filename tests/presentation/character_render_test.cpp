/*
 * Checks how CCharacterRender changes the materials and parts of a model, and how CCharacter
 * drives it through hit flashes, death and set-up. Render tests mostly build their model with
 * MakeModel and then read results from the records in m_MaterialList or from the renderers
 * themselves. Effects that take time are moved on by hand, with Step and StepSeconds letting
 * frames pass and RunToEnd playing a returned routine to its finish, so timed results are checked
 * only after one of these. The set-up tests load a table row first, since Initialize takes its
 * values from the row with the character's ID.
 */
#include "presentation/character/character_render.h"
#include "battle/flow/dungeon_scene.h"
#include "presentation/character/character.h"
#include "support/engine_test.h"

#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"

#include "engine/scene/node.h"
#include "engine/world/renderer.h"

namespace {

class CharacterRenderTest : public EngineTest {
protected:
    /// A model whose listed meshes have these numbers of materials.
    Handle<CCharacterRender> MakeModel(std::initializer_list<int> slotsPerMesh) {
        const Handle<Node> model = Node::Create("Model");
        std::vector<Handle<Node>> meshes;
        for (const int slots : slotsPerMesh) {
            const Handle<Node> mesh = Node::Create("Mesh");
            mesh->SetParent(model);
            const Handle<MeshRenderer> renderer = mesh->AddComponent<MeshRenderer>();
            std::vector<Shared<Material>> materials;
            for (int i = 0; i < slots; ++i) materials.push_back(Material::Create("Cel"));
            renderer->SetMaterials(materials);
            meshes.push_back(mesh);
        }
        // The lists are part of the model, so they are there before the render is created.
        const Handle<CCharacterRender> render = model->AddComponent<CCharacterRender>();
        // Listing the meshes fills m_ObjectList and m_MaterialList in this order, one record per
        // material slot. So {2, 1} gives three records, and {1, 1} lets record i stand for mesh i,
        // which several tests rely on.
        for (const Handle<Node>& mesh : meshes) render->AddObject(mesh);
        return render;
    }
};

// Each material calls back as its dissolve ends; a model without materials is done at once.
TEST_F(CharacterRenderTest, ATimedDissolveCallsBackForEachMaterialAndLeavesTheModelWhole) {
    for (const std::initializer_list<int> slots : {std::initializer_list<int>{}, {1}, {2, 1}}) {
        const Handle<CCharacterRender> render = MakeModel(slots);
        int finished = 0;
        // The callback holds a reference to this pass's counter, so the dissolve has to be over
        // before the pass ends; the 2.5 s stepped below cover its 1.2 s.
        render->Dissolve(1.2f, Color(1, 0, 0, 1), DISSOLVE_TYPE::DEATH, false, [&] { ++finished; });
        // A model without materials has no last record to look at, and its callback need not wait
        // for a frame, so neither check inside would hold for it.
        if (!render->m_MaterialList.empty()) {
            Step();
            EXPECT_TRUE(render->m_MaterialList.back().material->IsKeywordEnabled("_DISSOLVE_ON"));
            EXPECT_EQ(finished, 0);
        }
        // No materials still give one call, hence the floor of 1: the three models expect 1, 1 and
        // 3 calls.
        const int expected = std::max(int(render->m_MaterialList.size()), 1);
        StepSeconds(1.5);
        EXPECT_EQ(finished, expected) << render->m_MaterialList.size() << " materials";
        for (const auto& record : render->m_MaterialList) {
            EXPECT_EQ(record.material->GetFloat("_DissolveRange"), 0);
            EXPECT_FALSE(record.material->IsKeywordEnabled("_DISSOLVE_ON"));
        }
        // A second more, well past the end, would show a callback that came late or was repeated.
        StepSeconds(1);
        EXPECT_EQ(finished, expected);
    }
}

// A status look is put on only for a type other than the one shown, and one reset brings the model's own back.
TEST_F(CharacterRenderTest, AStatusLookChangesOnlyToANewTypeAndOneResetRestoresTheModel) {
    const Handle<CCharacterRender> render = MakeModel({2, 1});
    // Reads the materials from the renderers, not from m_MaterialList, because a status look is
    // judged by what the meshes actually wear.
    const auto worn = [&] {
        std::vector<Shared<Material>> all;
        for (const Handle<Node>& mesh : render->m_ObjectList)
            for (const Shared<Material>& material : CCharacterRender::FirstRenderer(*mesh)->SharedMaterials())
                all.push_back(material);
        return all;
    };
    // Has to be taken before the first change, as it is the reference for every later comparison.
    const std::vector<Shared<Material>> own = worn();
    using enum CHARACTER_MATERIAL_TYPE;
    struct Case {
        CHARACTER_MATERIAL_TYPE asked, shown;
        int looksAsked;  // the sample content has no status looks: each slot's look is asked for, and missed
    };
    // The cases run in turn on one render, so each starts from the look the last one left. Frozen
    // asks for 3 looks (2 + 1 slots), frozen again for none, and stone for 3 more. The counts are
    // per case, not running totals.
    for (const Case c : {Case{CMT_NONE, CMT_NONE, 0},
                         {CMT_FROZEN, CMT_FROZEN, 3},
                         {CMT_FROZEN, CMT_FROZEN, 0},
                         {CMT_STONE, CMT_STONE, 3}}) {
        render->ChangeMaterials(c.asked);
        EXPECT_EQ(render->CurrentMaterialType, c.shown);
        EXPECT_EQ(TakeError("Material not found"), c.looksAsked) << int(c.asked);
        // A look that is missed still counts as put on: the renderers then no longer hold the
        // model's own materials.
        EXPECT_EQ(worn() == own, c.shown == CMT_NONE);
    }
    // Two looks were put on without a reset between them. The originals must therefore survive the
    // second change; saving whatever was worn at that moment would bring back the frozen look
    // here.
    render->ResetMaterials();
    EXPECT_EQ(render->CurrentMaterialType, CMT_NONE);
    EXPECT_EQ(worn(), own);
}

// One index is shown in every group that has elements; an empty group is passed over.
TEST_F(CharacterRenderTest, ATogglePicksTheSameIndexInEachGroupThatHasOne) {
    const Handle<CCharacterRender> render = MakeModel({1});
    const auto group = [&](int size) {
        std::vector<Handle<Node>> nodes;
        for (int i = 0; i < size; ++i) nodes.push_back(Node::Create("Part", render->GetNode()));
        return nodes;
    };
    // The groups differ in size so that index 1 is the middle of one and the last of the other; it
    // is valid in both.
    render->m_ToggleObjectList = group(3);
    render->m_ToggleObjectList3 = group(2);
    render->ToggleObject(1);
    EXPECT_EQ(render->ToggleIndex, 1);
    for (const auto* list : {&render->m_ToggleObjectList, &render->m_ToggleObjectList3})
        for (size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i]->IsActive(), i == 1) << i;
}

// Every frame the face's shading follows the head, drawn or not; a face material without the switch is left alone.
TEST_F(CharacterRenderTest, TheFaceIsShadedTowardTheHeadEveryFrame) {
    const Handle<CCharacterRender> render = MakeModel({1, 1});
    render->m_FaceObject = render->m_ObjectList[0];
    render->m_HeadToward = Node::Create("Bip001 Head", render->GetNode());
    // A turned head gives axes that differ from those of the unturned pose used further down, so
    // the two can be told apart.
    render->m_HeadToward->SetEulerAngles(Vec3(0, 90, 0));
    const Shared<Material> face = render->m_MaterialList[0].material;
    const Shared<Material> body = render->m_MaterialList[1].material;
    // Both materials get the switch, which leaves m_FaceObject as the only thing that sets the
    // face apart from the body.
    face->SetKeyword("_SDF_ON", true);
    body->SetKeyword("_SDF_ON", true);
    Step();
    // The directions come from the head bone's own axes: its up is the face's forward, and its
    // reversed forward is the face's right.
    const Vec3 up = render->m_HeadToward->Up(), right = -render->m_HeadToward->Forward();
    EXPECT_NEAR(glm::distance(Vec3(face->GetVector("_FaceForward")), up), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(Vec3(face->GetVector("_FaceRight")), right), 0, 1e-5f);
    EXPECT_EQ(face->GetVector("_FaceRight").w, 0);
    EXPECT_EQ(body->GetVector("_FaceForward"), Vec4(0)) << "only the face turns";

    face->SetKeyword("_SDF_ON", false);
    // The head turns back, but right still holds the direction of the earlier pose. Finding it in
    // the material shows that nothing was written while the switch was off.
    render->m_HeadToward->SetEulerAngles(Vec3(0, 0, 0));
    Step();
    EXPECT_NEAR(glm::distance(Vec3(face->GetVector("_FaceRight")), right), 0, 1e-5f) << "kept without the switch";
}

// Moving to 3000 shifts both queues by 1000, so 2000 and 2450 become 3000 and 3450. The gap of 450
// keeps the drawing order within the model.
TEST_F(CharacterRenderTest, RenderQueuesMoveAsABlockAndComeBack) {
    const Handle<CCharacterRender> render = MakeModel({2});
    render->m_MaterialList[0].material->Queue = 2000;
    render->m_MaterialList[1].material->Queue = 2450;
    // The live queues were changed after MakeModel had listed the mesh, so the recorded defaults
    // are set to agree with them; these are what SetDefaultRenderQueue returns to.
    render->m_MaterialList[0].DefaultRenderQueue = 2000;
    render->m_MaterialList[1].DefaultRenderQueue = 2450;
    render->SetRenderQueue(3000);
    EXPECT_EQ(render->m_MaterialList[0].material->Queue, 3000);
    EXPECT_EQ(render->m_MaterialList[1].material->Queue, 3450);
    render->SetDefaultRenderQueue();
    EXPECT_EQ(render->m_MaterialList[0].material->Queue, 2000);
    EXPECT_EQ(render->m_MaterialList[1].material->Queue, 2450);
}

// A tint writes only what the material has: an unlit one with a rim range but no rim colour never gains one.
TEST_F(CharacterRenderTest, ATintTouchesOnlyTheParametersAMaterialHasAndTheResetBringsItsOwnBack) {
    const Handle<Node> model = Node::Create("Model");
    const Handle<Node> mesh = Node::Create("Mesh", model);
    const Shared<Material> unlit = Material::Create("Unlit");
    // The material gets its values before AddObject lists the mesh, so they are already its own
    // when the render first sees it. MakeModel can't be used here, as it lists its meshes at once.
    unlit->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    unlit->SetFloat("_LightRimRange", 0.2f);
    unlit->SetFloat("_LightRimThreshold", 0.4f);
    mesh->AddComponent<MeshRenderer>()->SetMaterials({unlit});
    const Handle<CCharacterRender> render = model->AddComponent<CCharacterRender>();
    render->AddObject(mesh);
    const Shared<Material> material = render->m_MaterialList.at(0).material;

    // The last colour is meant for the rim and has nowhere to go on this material; the other three
    // values each land in a parameter that it has.
    render->SetColorEffect(Color(1, 0, 0, 1), 0.7f, 0.9f, Color(0, 1, 0, 1));
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(material->GetFloat("_LightRimRange"), 0.7f);
    EXPECT_EQ(material->GetFloat("_LightRimThreshold"), 0.9f);
    EXPECT_FALSE(material->Has("_RimColor"));

    // The reset has to pass over the missing rim colour too, or it would add the parameter that
    // the tint left out.
    render->ResetColorEffect();
    EXPECT_EQ(material->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(material->GetFloat("_LightRimRange"), 0.2f);
    EXPECT_EQ(material->GetFloat("_LightRimThreshold"), 0.4f);
    EXPECT_FALSE(material->Has("_RimColor"));
}

// Starting from 1 makes 0.5 a real change. Both results are compared exactly, so a fade over time
// must finish on its target value itself, not merely close to it.
TEST_F(CharacterRenderTest, ABrightnessFadeWithoutTimeSetsTheValueAtOnce) {
    const Handle<CCharacterRender> render = MakeModel({1});
    render->SetBrightnessValue(1);
    ASSERT_TRUE(RunToEnd(render->SetBrightnessEffect(0.5f, 0)));
    EXPECT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 0.5f);
    ASSERT_TRUE(RunToEnd(render->SetBrightnessEffect(0.0f, 1)));
    EXPECT_EQ(render->m_MaterialList[0].GetBrightnessValue(), 0.0f);
}

TEST_F(CharacterRenderTest, TheOutlineRampsOnlyTheMeshesAskedForAndNeverTheFace) {
    const Handle<CCharacterRender> render = MakeModel({1, 1, 1});
    // The names are given after the meshes were listed, so the ramp has to match them when it
    // runs. The second mesh has HAIR in its name as well and is left out only because it is the
    // face; the third keeps the name Mesh and doesn't match.
    render->m_ObjectList[0]->SetName("MESH_HAIR");
    render->m_ObjectList[1]->SetName("MESH_HAIR_FACE");
    render->m_FaceObject = render->m_ObjectList[1];
    ASSERT_TRUE(RunToEnd(render->SetOutlineExtraPower(OUTLINE_EXTRA_POWER_TYPE::HAIR, 0, 2, 1)));
    EXPECT_EQ(render->m_MaterialList[0].GetOutlineExtraPower(), 2);
    EXPECT_EQ(render->m_MaterialList[1].GetOutlineExtraPower(), 0);
    EXPECT_EQ(render->m_MaterialList[2].GetOutlineExtraPower(), 0);
}

// The colour passed in reaches _HitColor unchanged, and opaque black is the value at rest.
TEST_F(CharacterRenderTest, AHitFlashIsLightGreyUntilItClears) {
    const Handle<CCharacterRender> render = MakeModel({1});
    const Handle<CCharacter> character = render->GetNode()->AddComponent<CCharacter>();
    character->PlayHitLightEffect(Color(1, 0, 0, 1), 5);
    const Shared<Material> material = render->m_MaterialList[0].material;
    EXPECT_EQ(material->GetColor("_HitColor"), Color(1, 0, 0, 1));
    // Clears the colour while the 5 s flash above still has nearly all its time left.
    ASSERT_TRUE(RunToEnd(render->SetHitColorEffect(std::nullopt, 0.2f)));
    EXPECT_EQ(material->GetColor("_HitColor"), Color(0, 0, 0, 1));
    character->PlayHitLightEffect(Color(0, 1, 0, 1), 0.1f);  // stops the earlier, longer flash
    StepSeconds(0.3);
    EXPECT_EQ(material->GetColor("_HitColor"), Color(0, 0, 0, 1));
}

TEST_F(CharacterRenderTest, ADyingCharacterFadesOutAndIsDeadOnce) {
    ExpectError("Effect Create Fail : [FX_Death]");  // a death plays its effect, which these tables lack
    const Handle<CCharacterRender> render = MakeModel({2, 1});
    const Handle<CCharacter> character = render->GetNode()->AddComponent<CCharacter>();
    // SetDead takes effect only on a character that is already dying, so SetDie must come first.
    // The 1.5 s waited here are as long as the fade checked below, enough for one started by
    // mistake to show.
    character->SetDead();  // alive: nothing happens
    StepSeconds(1.5);
    EXPECT_TRUE(character->IsAlive());

    character->SetDie();
    EXPECT_TRUE(character->IsDying());
    character->SetDead();
    // The character is still dying after 1 s and dead by 1.5 s, so death waits for the fade to
    // end.
    StepSeconds(1);
    EXPECT_TRUE(character->IsDying());
    StepSeconds(0.5);
    EXPECT_TRUE(character->IsDead());
    // Removed once, whatever the number of materials: the model waits in the pool, out of sight.
    EXPECT_FALSE(character->IsInitialized);
    EXPECT_FALSE(character->GetNode()->IsActiveInTree());
    // Three materials end their dissolve, yet the removal may happen only once; a repeated one
    // would be expected to leave this warning.
    EXPECT_EQ(CountWarnings("Not available yet"), 0);

    // A battle halted for a give-up keeps its dead where they fell.
    const Handle<CDungeonScene> battle = Node::Create("Battle")->AddComponent<CDungeonScene>();
    battle->IsGiveUpToWin = true;
    const Handle<CCharacter> halted = MakeModel({1})->GetNode()->AddComponent<CCharacter>();
    // This character never goes through Initialize, so the flag is set by hand; otherwise the
    // check that it stays set could not tell a kept character from a removed one.
    halted->IsInitialized = true;
    halted->SetDie();
    halted->SetDead();
    StepSeconds(1.5);
    EXPECT_TRUE(halted->IsDead());
    EXPECT_TRUE(halted->IsInitialized);
    EXPECT_TRUE(halted->GetNode()->IsActiveInTree());
}

using CharacterSetUpTest = TableTest;

// The record's own scale stands in for a plain 1 unless told otherwise, and an enemy faces the other way unless its
// model forbids it.
TEST_F(CharacterSetUpTest, AModelTakesItsRecordsScaleForAPlainOneAndAnEnemyIsMirroredUnlessItsModelForbidsIt) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" InitScaleValue="0.8"/>)");
    struct Case {
        TEAM_TYPE team;
        float scale;
        bool ignoreRecord, unUseMirror;
        Vec3 expected;
    };
    // A scale of 1 gives way to the record's 0.8, while 1.2 is used as it is and not multiplied to
    // 0.96. Mirroring negates x alone, after the scale is chosen: an enemy gets (-0.8, 0.8, 0.8),
    // and (-1, 1, 1) when the record is ignored.
    for (const Case& c :
         {Case{TEAM_TYPE::USER, 1, false, false, Vec3(0.8f)},
          Case{TEAM_TYPE::ENEMY, 1, false, false, Vec3(-0.8f, 0.8f, 0.8f)},
          Case{TEAM_TYPE::ENEMY, 1, false, true, Vec3(0.8f)}, Case{TEAM_TYPE::USER, 1.2f, false, false, Vec3(1.2f)},
          Case{TEAM_TYPE::ENEMY, 1, true, false, Vec3(-1, 1, 1)}}) {
        const Handle<Node> model = Node::Create("Model");
        model->AddComponent<CCharacterRender>();
        const Handle<CCharacter> character = model->AddComponent<CCharacter>();
        // Set before Initialize, which settles the mirroring together with the scale.
        character->m_bUnUseMirror = c.unUseMirror;
        character->Initialize(MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 101}), c.team, c.scale, true, 1,
                              0, 0, c.ignoreRecord, 0);
        EXPECT_EQ(character->BasicScale, c.expected) << int(c.team) << " at " << c.scale;
        EXPECT_EQ(model->LocalScale(), c.expected);
        EXPECT_EQ(character->IsMirrored(), c.expected.x < 0);
        // The layer follows the team and not the mirroring: the enemy whose model forbids
        // mirroring is on 11 as well.
        EXPECT_EQ(character->GetLayerIndex(), c.team == TEAM_TYPE::USER ? 10 : 11);
        EXPECT_TRUE(character->IsAlive());
        EXPECT_TRUE(character->IsInitialized);
    }
}

// A lobby model whose own controller is missing asks for the plain one after a single warning; a battle model, whose
// own is the plain one, asks for it twice.
TEST_F(CharacterSetUpTest, AModelWithoutItsLobbyControllerFallsBackToThePlainOne) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="101" ModelID="990101"/>)");
    const Handle<Node> model = Node::Create("Model");
    model->AddComponent<Animator>();
    const Handle<CCharacter> character = model->AddComponent<CCharacter>();
    const auto data = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 101});
    character->Initialize(data, TEAM_TYPE::USER, 1, false);
    EXPECT_EQ(CountWarnings("bundle not found. : character/pc/990101, AC_990101_Lobby"), 1);
    // A warning is counted when it contains the text, so the lobby warning matches this shorter
    // name too: one for the lobby controller and one for the plain one make 2.
    EXPECT_EQ(CountWarnings("bundle not found. : character/pc/990101, AC_990101"), 2);
    character->Initialize(data, TEAM_TYPE::USER, 1, true);
    EXPECT_EQ(CountWarnings("AC_990101_Lobby"), 1);
    // The counts run on over both calls: the 2 from the lobby set-up and 2 requests for the plain
    // controller make 4, while the lobby count stays at 1.
    EXPECT_EQ(CountWarnings("bundle not found. : character/pc/990101, AC_990101"), 4);
}

}  // namespace
