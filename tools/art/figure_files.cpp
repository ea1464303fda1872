#include "art/generator.h"
#include "art/gltf_writer.h"
#include "art/portrait.h"
#include "base/strings.h"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace {

/// Each picture is put on its image when a kind first shows it (`CUIFaceIcon::SetType`), so that a face made for a
/// list does not decode the bust as well.
constexpr const char* FaceIconTemplate = R"(<Box class="CUIFaceIcon CUIColorController" field="m_ColorController"
     m_FaceSprite="Face_{0}" m_BustSprite="Bust_{0}">
  <Image cover="true"
         field="m_FaceImage m_Thumbnail m_Turn m_IngameSkill m_Piece m_Equip m_Lobby m_Chain m_PVPRealtimeSmall m_BreakPiece"/>
  <Image cover="true" active="false"
         field="m_BustImage m_LongThumbnail m_IngameUltimateSkill m_UltimateSkill m_CutIn m_Recruit m_PVPRealtimeLarge"/>
</Box>
)";

// The sample figures stand upright; across, the same figure lies on its side.
constexpr const char* IllustrationTemplate = R"(<Box class="CUIIllust">
  <Image sprite="Figure_{0}" keepShape="true" field="m_ViewVertical m_SkillSkip m_ViewRecuritSelect"/>
  <Image sprite="Figure_{0}" keepShape="true" rotation="0 0 -90" active="false" field="m_ViewHorizontal"/>
  <Image sprite="Bust_{0}" cover="true" active="false" field="m_ViewRecuritResultList"/>
</Box>
)";

/// The model as a battle takes it from the pool: the unit, its render and collider, and the points that the camera and
/// the head display follow. Heights are those of the model at its size.
constexpr const char* BattlePrefabTemplate = R"(<Model source="Model_{0}" Controller="AC_{0}"
       class="Animator CharacterController CCharacterBattle CCharacterRender" Radius="{1:.2f}" Height="{2:.2f}"
       Center="0 {3:.2f} 0" m_ObjectList="{4}" m_WeaponObjectList="{5}" m_FaceObject="FACE">
  <Node name="CameraTransform" field="m_CameraTransform" position="0 {3:.2f} 0"/>
  <Node name="CameraTarget" field="m_CameraTarget" position="0 {3:.2f} 0"/>
  <Node name="CameraTargetFront" field="m_CameraTargetFront" position="0 {3:.2f} {6:.2f}"/>
  <Node name="CameraBack" field="m_CameraBack" position="0 {7:.2f} -{6:.2f}"/>
  <Node name="HeadUITarget" field="m_HeadUITarget" position="0 {8:.2f} 0"/>
  <Node name="CameraFaceTarget" field="m_CameraFaceTarget" bone="Bip001 Head"/>
  <Node name="CameraBone" field="m_CameraBone" bone="Bip001 Head" position="0.3 -0.15 4.8"/>
  <Node name="HeadToward" field="m_HeadToward" bone="Bip001 Head" position="0 0 0.3"/>
</Model>
)";

std::string ToXml(const XmlElement& element, int depth = 0) {
    const std::string indent(depth * 2, ' ');
    std::string text = indent + '<' + element.Name;
    for (const XmlAttribute& attribute : element.Attributes) {
        const std::string value = Replace(Replace(Replace(attribute.Value, "&", "&amp;"), "<", "&lt;"), "\"", "&quot;");
        text += fmt::format(" {}=\"{}\"", attribute.Name, value);
    }
    if (element.Children.empty()) return text + "/>\n";
    text += ">\n";
    for (const XmlElement& child : element.Children) text += ToXml(child, depth + 1);
    return text + indent + "</" + element.Name + ">\n";
}

/// A state of a known name gains the change's children and takes its attributes; any other is added.
void ApplyState(XmlElement& controller, const XmlElement& change) {
    const auto state = std::ranges::find_if(controller.Children, [&](const XmlElement& known) {
        return known.Name == "State" && known.Attribute("name") == change.Attribute("name");
    });
    if (state == controller.Children.end()) return controller.Children.push_back(change);

    std::erase_if(state->Attributes, [&](const XmlAttribute& old) { return change.FindAttribute(old.Name); });
    state->Attributes.insert(state->Attributes.begin(), change.Attributes.begin(), change.Attributes.end());
    state->Children.insert(state->Children.end(), change.Children.begin(), change.Children.end());
}

/// Written out in full for each figure, so that its bundle needs no other.
std::string WriteController(const Recipe& recipe, const Recipe& rig, const RigMotion& motion,
                            const std::string& model) {
    const auto base = std::ranges::find(rig.Children(), "Controller", &Recipe::Kind);
    if (base == rig.Children().end()) rig.Fail("a rig needs a <Controller>");
    base->AcceptAll();

    XmlElement controller = base->Element();
    controller.Attributes.push_back({"model", model});
    for (const Recipe& state : recipe.Children()) {
        if (state.Kind() != "State") state.Fail("a figure holds only <State> elements");
        const std::string name = state.Text("name");
        const auto named = [&](const Recipe& known) { return known.Text("name", "") == name; };
        if (!state.Has("tag") && std::ranges::none_of(base->Children(), named))
            state.Fail("the rig has no state \"" + name + "\", and a new one needs a tag");
        if (state.Has("clip") && !std::ranges::count(motion.Clips, state.Text("clip"), &RigClip::Name))
            state.Fail("the rig has no clip \"" + state.Text("clip") + '"', "clip");
        state.AcceptAll();
        ApplyState(controller, state.Element());
    }
    return ToXml(controller);
}

std::string WriteBattlePrefab(const std::string& id, const Figure& figure) {
    std::vector<std::string> meshes, weapons;
    for (const Sculpt& part : figure.Parts) {
        if (part.Vertices.empty()) continue;
        meshes.push_back(part.Name);
        if (part.Name == "WEAPON") weapons.push_back(part.Name);
    }
    const float height = 1.5f * figure.Size, radius = 0.3f * figure.Size;
    return fmt::format(BattlePrefabTemplate, id, radius, height, height / 2, fmt::join(meshes, ", "),
                       fmt::join(weapons, ", "), 1.5f * figure.Size, 0.8f * height, height + 0.25f);
}

}  // namespace

ArtFiles GenerateFigure(const Recipe& recipe, const Recipe& rig) {
    const std::string id = recipe.Names("id").front(), folder = "character/pc/" + id + '/', model = "Model_" + id;
    const FigureLook look(recipe);
    Figure figure(look);
    const RigMotion motion(rig, look.FightingStyle());

    ArtFiles files;
    files[folder + model + ".glb"] = WriteFigureModel(figure, motion.Clips);
    files[folder + "AC_" + id + ".controller"] = WriteController(recipe, rig, motion, model);
    // The lobby's idle blinks; a battle's only stands.
    files[folder + "AC_" + id + "_Lobby.controller"] =
        "<Controller base=\"AC_" + id + "\">\n  <State name=\"Idle\" tag=\"ST_STAND_BLINK\"/>\n</Controller>\n";
    files["prefabs/character/" + id + ".xml"] = WriteBattlePrefab(id, figure);
    // The awakening hall dresses its figure in a golden look, the face a shade lighter than the body.
    files[folder + "M_" + id + "_Gift_Matcap.material"] = "Cel _Color=#E8C46A _ShadeColor=#8A6A2A\n";
    files[folder + "M_" + id + "_Gift_Matcap_FACE.material"] = "Cel _Color=#F4DC9A _ShadeColor=#A8864A\n";
    rig.RefuseUnread();

    const auto paint = [&](const std::string& name, const PortraitFrame& frame) {
        files[name + ".png"] =
            PaintPortrait(figure, motion.Poses.at("portrait"), look.Mood == "bright" ? "MouthSmile" : "", frame);
    };
    paint("portraits/" + id + "/Figure_" + id, {720, 720, 0.92f, 1.96f});

    // The closer pictures would show only a stray corner of it.
    std::erase_if(figure.Parts, [](const Sculpt& part) { return part.Name == "WEAPON"; });
    paint("prefabs/ui/faceicon/Face_" + id, {192, 192, 1.14f, 0.86f});
    paint("spriteatlas/AT_DungeonRuntime/IG_Turn_" + id, {96, 96, 1.12f, 0.72f});
    paint("spriteatlas/AT_DungeonRuntime/IG_Turn_" + id + "_E", {96, 96, 1.12f, 0.72f, true});
    paint("portraits/" + id + "/Bust_" + id, {320, 400, 1.1f, 1.3f});
    // A costume's thumbnail shows the head and the clothes that it changes; a hero's own is its basic costume.
    const bool isCostume = !recipe.Text("like", "").empty();
    const std::string costume = isCostume ? "TI_Costume_" + id : "TI_Costume_Clothes_" + id + "_01";
    paint("spriteatlas/AT_ThumbnailCostumeRuntime/" + costume, {192, 192, 0.95f, 1.3f});
    // The chain's cut-in: a wide strip across the eyes.
    paint("texture/cutin/T_CutIn_" + id, {640, 128, 1.1f, 0.36f});
    files["prefabs/ui/faceicon/FI_" + id + ".xml"] = fmt::format(FaceIconTemplate, id);
    files["prefabs/ui/illust/illust_" + id + ".xml"] = fmt::format(IllustrationTemplate, id);
    return files;
}
