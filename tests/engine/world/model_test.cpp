/*
 * Imports the ribbon strip as text, binary and packed glTF, then compares its bounds, pixels and
 * error messages with values worked out by hand. Changed makes one textual edit to ribbon.gltf,
 * AsBinary wraps the same content as a GLB, and Read imports such altered bytes, while
 * Assets::Load covers the files as stored. Show puts a model under a new m_Root, which the tests
 * then pose, turn or clone. Broken bytes make Read throw std::runtime_error, whereas a broken file
 * loaded through Assets is reported as an error and still gives something to show.
 */
#include "engine/world/model.h"
#include "base/strings.h"
#include "engine/template/clone.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "engine/world/world_fixture.h"

#include <gmock/gmock.h>

namespace {

// ribbon.gltf is a strip 1 wide and 2 high that faces +z, red above and blue below. Its upper half follows the bone
// "Tip", and the shape "Wide" pulls one lower corner out by 1. ribbon_packed.glb is the same strip as another tool
// writes it: quantised to integers under a scaled node, with the bend resampled into normalised keys.
class ModelTest : public WorldTest {
protected:
    static std::string File(const std::string& name) { return Assets::Load<TextAsset>(name)->Bytes; }

    // The callback answers for ribbon.bin alone. It returns nullopt for any other path, which is
    // how the cases that rename the buffer file get their refusal.
    static Model Read(std::string_view bytes) {
        return Model::FromGltf("ribbon", bytes, [](const std::string& path) -> std::optional<std::string> {
            return path == "ribbon.bin" ? std::optional(File(path)) : std::nullopt;
        });
    }

    // The text to be replaced must be present: if it were not, the file would come back intact and
    // the case would not test the damage it describes.
    static std::string Changed(std::string_view from, std::string_view to) {
        EXPECT_TRUE(Contains(File("ribbon.gltf"), from)) << from;
        return Replace(File("ribbon.gltf"), from, to);
    }

    static std::string AsBinary() {
        // In a GLB, a first buffer without a uri means the binary chunk, so the uri has to go.
        std::string json = Changed(R"("uri": "ribbon.bin", )", "");
        // Chunks are aligned to four bytes and JSON is padded with spaces: 1001 bytes become (1001
        // + 3) / 4 * 4 = 1004, while 1004 stays 1004.
        json.resize((json.size() + 3) / 4 * 4, ' ');
        // Little-endian, with only the two low bytes filled in: 300 becomes 2C 01 00 00. Each size
        // written here must therefore stay below 65536.
        const auto word = [](size_t value) { return std::string{char(value), char(value >> 8), 0, 0}; };
        const std::string data = File("ribbon.bin");
        // The chunk type is four bytes long. Its closing zero is added as a char, because a string
        // literal would end before it.
        const std::string chunks = word(json.size()) + "JSON" + json + word(data.size()) + "BIN" + '\0' + data;
        // The total length counts the 12-byte header itself: magic, version and this length.
        return "glTF" + word(2) + word(12 + chunks.size()) + chunks;
    }

    // Each call makes a new root, and m_Root then refers to the latest model only.
    Handle<SkinnedMeshRenderer> Show(const Model& model) {
        m_Root = Node::Create("Model");
        model.Instantiate(m_Root);
        return m_Root->GetComponentInChildren<SkinnedMeshRenderer>();
    }

    Handle<Node> m_Root;
};

TEST_F(ModelTest, EachFormFollowsItsBonesShapesAndClips) {
    for (const Model& model :
         {*Assets::Load<Model>("ribbon"), Read(AsBinary()), *Assets::Load<Model>("ribbon_packed")}) {
        const Handle<SkinnedMeshRenderer> ribbon = Show(model);
        EXPECT_TRUE(IsNear(ribbon->WorldBounds().Min(), {-1, 0, 0}));
        EXPECT_TRUE(IsNear(ribbon->WorldBounds().Max(), {0, 2, 0}));

        const Shared<AnimationClip> bend = model.FindClip("Bend");
        ASSERT_EQ(bend->Tracks.size(), 2u);
        EXPECT_EQ(bend->Length, 2);
        float key[4];
        bend->Tracks[0].Sample(2, key);
        // The sampled key holds x, y, z, w, the order in which glTF stores rotations, while Quat
        // takes w first.
        m_Root->FindByPath(bend->Tracks[0].Path)->SetLocalRotation(Quat(key[3], key[0], key[1], key[2]));
        // Second 1 is half way through the clip of 2 seconds, so the shape has half its weight and
        // moves the corner from x = -1 to -1.5.
        bend->Tracks[1].Sample(1, key);
        ribbon->SetBlendShapeWeight(ribbon->GetMesh()->FindBlendShape("Wide"), key[0]);

        // In the file the top swings to -x, which is +x here; the corner is half way out.
        EXPECT_TRUE(IsNear(ribbon->WorldBounds().Min(), {-1.5f, 0, 0}));
        EXPECT_TRUE(IsNear(ribbon->WorldBounds().Max(), {1, 2, 0}));
    }
}

TEST_F(ModelTest, ACloneFollowsItsOwnBones) {
    const Handle<SkinnedMeshRenderer> original = Show(*Assets::Load<Model>("ribbon"));
    // Weights run to 100, so the corner is pulled out fully, from x = -1 to -2.
    original->SetBlendShapeWeight(0, 100);
    const Handle<Node> copy = Clone(m_Root);
    copy->SetPosition({10, 0, 0});
    // The copy's corner is at 10 - 2 = 8, which shows both that the weight was cloned and that the
    // bones are the copy's own. A renderer still tied to the original's bones would stay at -2.
    EXPECT_TRUE(IsNear(copy->GetComponentInChildren<Renderer>()->WorldBounds().Min(), {8, 0, 0}));
    EXPECT_TRUE(IsNear(original->WorldBounds().Min(), {-2, 0, 0}));
}

TEST_F(ModelTest, ShowsItsFrontWithThePictureUprightAlsoWhenMirrored) {
    OpenScreen();
    Show(*Assets::Load<Model>("ribbon"));
    // The strip faces +z and the camera looks along +z from z = -10, so it sees the back.
    EXPECT_EQ(SeenHex({-0.5f, 1.5f, 0}), "000000") << "its back is culled";

    // The half turn moves the strip from x -1..0 to 0..1, so the places looked at change sign too.
    m_Root->SetEulerAngles({0, 180, 0});
    EXPECT_EQ(SeenHex({0.5f, 1.5f, 0}), "FF0000");
    EXPECT_EQ(SeenHex({0.5f, 0.5f, 0}), "0000FF");

    // The scale applies before the turn, so the strip is back at x -1..0. A negative scale also
    // reverses the winding of the triangles; if culling did not allow for that, the front would
    // vanish.
    m_Root->SetLocalScale({-1, 1, 1});
    EXPECT_EQ(SeenHex({-0.5f, 1.5f, 0}), "FF0000");
    EXPECT_EQ(SeenHex({0.5f, 1.5f, 0}), "000000");
}

TEST_F(ModelTest, EveryPrimitiveModeBecomesAList) {
    // Indexed by the glTF mode number, for six vertices. A loop has 6 segments and so 12 indices,
    // an open line strip has 5 and so 10; a triangle strip or fan has 6 - 2 = 4 triangles and so
    // 12.
    const std::pair<Topology, uint32_t> expected[] = {
        {Topology::Points, 6},    {Topology::Lines, 6},      {Topology::Lines, 12},    {Topology::Lines, 10},
        {Topology::Triangles, 6}, {Topology::Triangles, 12}, {Topology::Triangles, 12}};
    for (int mode = 0; mode < 7; ++mode) {
        // Dropping the indices makes the six vertices count in their stored order, so the expected
        // numbers follow from the mode alone.
        const Model model = Read(Changed(R"("indices": 4, "mode": 5)", R"("mode": )" + std::to_string(mode)));
        const SubMesh part = model.Nodes.back().Geometry->SubMeshes.at(0);
        EXPECT_EQ(std::pair(part.Kind, part.Count), expected[mode]) << mode;
    }
    for (const MeshVertex& vertex : Assets::Load<Mesh>("ribbon")->Vertices)
        EXPECT_TRUE(IsNear(vertex.Normal, Axis::Forward));
}

TEST_F(ModelTest, DamageIsRefused) {
    // The brackets balance, so this is well-formed JSON, 100000 levels deep. A parser that
    // recurses for each level without a limit would exhaust the stack instead of throwing.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Each pair damages one thing. The offset 18446744073709551615 is 2^64 - 1: adding 12 to it in
    // 64 bits wraps round to 11, so a range check must not rely on the plain sum. "LINEAR" fails
    // because a cubic spline stores three values per key, and the number of values then no longer
    // fits the keys.
    const std::pair<std::string, std::string> changes[] = {
        {"ribbon.bin", "/etc/passwd"},
        {R"("byteStride": 24)", R"("byteStride": 240)"},
        {R"("byteOffset": 12,)", R"("byteOffset": 18446744073709551615,)"},
        {R"("byteOffset": 0,)", R"("byteOffset": 99999,)"},
        {R"({"componentType": 5126, "count": 6)", R"({"componentType": 5126, "count": 4000000000000)"},
        {R"("count": 6, "type": "VEC3")", R"("count": 3, "type": "VEC3")"},
        {R"("count": 1, "indices")", R"("count": -1, "indices")"},
        {R"("children": [1])", R"("children": [1, 0])"},
        {R"("joints": [0, 1])", R"("joints": [0])"},
        {R"("joints": [0, 1])", R"("joints": [0, 7])"},
        {R"("material": 0)", R"("material": 3)"},
        {R"("POSITION": 0)", R"("POSITION": 1)"},
        {R"("CUBICSPLINE")", R"("LINEAR")"},
        {R"("scenes")", R"("extensionsRequired": ["EXT_unheard_of"], "scenes")"},
        {R"(["Wide"])", deep},
    };
    // The message is cut to 60 characters because the nested case is 200000 long.
    for (const auto& [from, to] : changes)
        EXPECT_THROW(Read(Changed(from, to)), std::runtime_error) << to.substr(0, 60);

    const std::string binary = AsBinary();
    // The step of 97 is odd, so the cuts fall at every alignment within a four-byte word. The full
    // size is never reached, as that file is valid.
    for (size_t size = 0; size < binary.size(); size += 97)
        EXPECT_THROW(Read(binary.substr(0, size)), std::runtime_error) << size;
}

TEST_F(ModelTest, ARefusalSaysWhatIsWrong) {
    const std::string ribbon = File("ribbon.gltf");
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file is empty"},
        {"{", "it is too short to be glTF"},
        {"[1, 2, 3]", "its JSON is no object"},
        {ribbon.substr(0, ribbon.size() / 2), "the JSON is damaged: line "},
        {Changed(R"("joints": [0, 1], )", ""), "skin 0 has no joints"},
        {Changed(R"("joints": [0, 1])", R"("joints": ["Root"])"), "skin 0 has a joint that is no node number"},
        {Changed("ribbon.bin", "lost.bin"), R"(the file "lost.bin" that a buffer names cannot be read)"},
        {Changed(R"("uri": "ribbon.bin")", R"("uri": " ")"), "a buffer names no file"},
        {Changed(R"({"version": "2.0"})", "{}"), R"(it has no "asset" with a "version")"},
        {Changed(R"("scenes")", R"("cameras": [{"type": "perspective", "perspective": {"znear": 1}}], "scenes")"),
         "'yfov' property is missing in camera"},
        {Changed(R"("version": "2.0")", R"("version": "1.0")"), "it is not glTF 2"},
    };
    for (const auto& [bytes, reason] : cases) {
        try {
            Read(bytes);
            // Reached only when Read accepted the bytes. The try block is written out because the
            // test needs the text of the exception.
            ADD_FAILURE() << reason;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(reason));
            EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("File read error")));
        }
    }
}

TEST_F(ModelTest, ADamagedFileIsNamedAndHasAStandIn) {
    // The header still declares the full length, but only the first 500 bytes are there.
    Assets::Mount(AssetSource::FromMemory("bundle", {{"models/torn.glb", AsBinary().substr(0, 500)}}));
    Show(*Assets::Load<Model>("torn"));
    EXPECT_EQ(TakeError("models/torn.glb"), 1);
    EXPECT_TRUE(m_Root->GetComponentInChildren<MeshRenderer>());

    // A picture that cannot be decoded does not refuse the model: Read returns, one error is
    // reported and the material gets a placeholder texture.
    const Model blank = Read(Changed(R"("bufferView": 8)", R"("bufferView": 2)"));
    EXPECT_EQ(TakeError("of ribbon"), 1);
    EXPECT_TRUE(blank.Nodes.back().Materials.at(0)->GetTexture("_MainTex")->IsPlaceholder());
}

}  // namespace
