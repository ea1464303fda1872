/*
 * Writes models as binary glTF: a chunk of JSON, then a chunk of raw numbers. GlbFile gathers
 * both, and Add returns the index by which other entries refer to the new one, so an accessor is
 * added before its mesh and a mesh before its node. WriteFigureModel adds the bones first, since
 * the clips and child lists take a bone's number for its node's. Finish joins the parts and is
 * called last.
 */
#include "art/gltf_writer.h"

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr int GlByte = 5121, GlUnsigned = 5125, GlFloat = 5126;

using JsonList = std::vector<std::string>;

std::string Listed(const JsonList& items) { return fmt::format("[{}]", fmt::join(items, ",")); }

// As a double, a float prints with enough digits to give its exact value, so that stated bounds
// match the stored data.
std::string Listed(Vec3 v) { return fmt::format("[{},{},{}]", double(v.x), double(v.y), double(v.z)); }

// glTF takes vertex colours as linear, so the sRGB curve is undone: 0.5 becomes about 0.214.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

class GlbFile {
public:
    /// Gives its index in that list of the file.
    size_t Add(const std::string& list, std::string json) {
        m_Lists[list].push_back(std::move(json));
        return m_Lists[list].size() - 1;
    }

    template <class T>
    size_t Accessor(const std::vector<T>& values, const char* type, int component = GlFloat,
                    const std::string& more = {}) {
        const size_t length = values.size() * sizeof(T);
        // The view takes the data's present size as its offset, so it is added before the bytes
        // are. Elements here are multiples of 4 bytes, which keeps offsets aligned and lets the
        // data chunk do without padding.
        const size_t view =
            Add("bufferViews", fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}}})", m_Data.size(), length));
        m_Data.append(reinterpret_cast<const char*>(values.data()), length);
        return Add("accessors", fmt::format(R"({{"bufferView":{},"componentType":{},"count":{},"type":"{}"{}}})", view,
                                            component, values.size(), type, more));
    }

    size_t Points(const std::vector<Vec3>& points) {
        // Needs at least one point. glTF demands these bounds for positions.
        Vec3 least = points.front(), most = least;
        for (const Vec3& point : points) least = glm::min(least, point), most = glm::max(most, point);
        return Accessor(points, "VEC3", GlFloat, fmt::format(R"(,"min":{},"max":{})", Listed(least), Listed(most)));
    }

    size_t AddMesh(const Sculpt& part, bool skinned) {
        std::vector<Vec3> positions, normals, colors;
        std::vector<std::array<uint8_t, 4>> bones;
        std::vector<std::array<float, 4>> weights;
        for (const SculptVertex& v : part.Vertices) {
            positions.push_back(v.Position);
            normals.push_back(v.Normal);
            colors.push_back({ToLinear(v.Tint.r), ToLinear(v.Tint.g), ToLinear(v.Tint.b)});
            // A bone without a share is written as 0, as glTF wants for unused slots. With a
            // LowerShare of 0.25 the weights are 0.75, 0.25, 0 and 0; the last two slots stay
            // zero.
            bones.push_back({uint8_t(v.LowerShare < 1 ? v.Bone : 0), uint8_t(v.LowerShare > 0 ? v.LowerBone : 0)});
            weights.push_back({1 - v.LowerShare, v.LowerShare});
        }
        // Arguments may be evaluated in any order, so the accessors' numbers can vary, but each
        // index still lands beside its own name.
        std::string attributes = fmt::format(R"("POSITION":{},"NORMAL":{},"COLOR_0":{})", Points(positions),
                                             Accessor(normals, "VEC3"), Accessor(colors, "VEC3"));
        if (skinned)
            attributes += fmt::format(R"(,"JOINTS_0":{},"WEIGHTS_0":{})", Accessor(bones, "VEC4", GlByte),
                                      Accessor(weights, "VEC4"));

        JsonList targets, names;
        for (const SculptMorph& morph : part.Morphs) {
            targets.push_back(fmt::format(R"({{"POSITION":{}}})", Points(morph.Offsets)));
            names.push_back('"' + morph.Name + '"');
        }
        const std::string cel =
            fmt::format(R"(,"extras":{{"_ShadeColor":[{},{},{},1],"_OutlineWidth":{},"_RimColor":[0.12,0.11,0.1,1]}})",
                        part.Shade.r, part.Shade.g, part.Shade.b, part.Outline);
        const size_t material = Add("materials", fmt::format(R"({{"name":"{}"{}}})", part.Name, skinned ? cel : ""));
        return Add(
            "meshes",
            fmt::format(
                R"({{"primitives":[{{"attributes":{{{}}},"indices":{},"material":{}{}}}],"extras":{{"targetNames":{}}}}})",
                attributes, Accessor(part.Indices, "SCALAR", GlUnsigned), material,
                targets.empty() ? "" : ",\"targets\":" + Listed(targets), Listed(names)));
    }

    /// The nodes of the bones must be the first.
    void AddClip(const RigClip& clip, Vec3 hips) {
        std::vector<float> times;
        std::vector<Vec3> moves;
        for (const RigPose& pose : clip.Frames) {
            // Frames are spread evenly: five over 2 seconds fall at 0, 0.5, 1, 1.5 and 2. A clip
            // must have at least two. The quotient is taken first, so the last one is exactly 1
            // and its time equals the maximum stated below.
            times.push_back(clip.Length * (float(times.size()) / float(clip.Frames.size() - 1)));
            // An animated translation replaces the node's own, so the hips' resting place is added
            // to each move.
            moves.push_back(hips + pose.Move);
        }
        const size_t input =
            Accessor(times, "SCALAR", GlFloat, fmt::format(R"(,"min":[0],"max":[{}])", double(clip.Length)));

        JsonList samplers, channels;
        const auto channel = [&](int bone, const char* path, size_t output) {
            // The channel is written before its sampler is pushed, so the list's size is the
            // coming sampler's index.
            channels.push_back(
                fmt::format(R"({{"sampler":{},"target":{{"node":{},"path":"{}"}}}})", samplers.size(), bone, path));
            samplers.push_back(fmt::format(R"({{"input":{},"output":{}}})", input, output));
        };
        channel(RigBone::Hips, "translation", Accessor(moves, "VEC3"));
        for (int bone = 0; bone < RigBone::Count; ++bone) {
            std::vector<std::array<float, 4>> turns;
            for (const RigPose& pose : clip.Frames) {
                const Quat q = pose.Rotation(bone);
                turns.push_back({q.x, q.y, q.z, q.w});
            }
            channel(bone, "rotation", Accessor(turns, "VEC4"));
        }
        Add("animations", fmt::format(R"({{"name":"{}","samplers":{},"channels":{}}})", clip.Name, Listed(samplers),
                                      Listed(channels)));
    }

    std::string Finish(const std::vector<size_t>& roots) const {
        std::string json = fmt::format(
            R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[{}]}}],"buffers":[{{"byteLength":{}}}])",
            fmt::join(roots, ","), m_Data.size());
        for (const auto& [name, items] : m_Lists) json += fmt::format(",\"{}\":{}", name, Listed(items));
        json += '}';
        // The format asks for JSON in multiples of 4 bytes, padded with spaces: 61 bytes become
        // 64. This comes before the header, which states the padded length.
        json.resize((json.size() + 3) / 4 * 4, ' ');

        std::string bytes = "glTF";
        // The 28 bytes are the file's header of 12 and two chunk headers of 8. JSON of 64 bytes
        // and data of 100 make 192.
        for (const size_t word : {size_t(2), 28 + json.size() + m_Data.size(), json.size()})
            AppendBytes(bytes, uint32_t(word));
        bytes += "JSON" + json;
        AppendBytes(bytes, uint32_t(m_Data.size()));
        return bytes + std::string("BIN\0", 4) + m_Data;
    }

private:
    std::map<std::string, JsonList> m_Lists;
    std::string m_Data;
};

}  // namespace

std::string WriteFigureModel(const Figure& figure, const std::vector<RigClip>& clips) {
    GlbFile file;
    std::vector<size_t> bones, meshes;
    std::vector<glm::mat4> inverseBinds;
    for (const RigJoint& joint : figure.Joints) {
        JsonList children;
        for (int other = 0; other < RigBone::Count; ++other) {
            // The joint at hand is not in the list of bones yet, so the list's size is its own
            // index.
            if (figure.Joints[other].Parent == int(bones.size())) children.push_back(std::to_string(other));
        }
        const Vec3 place = joint.Place - (joint.Parent < 0 ? Vec3(0) : figure.Joints[joint.Parent].Place);
        bones.push_back(
            file.Add("nodes", fmt::format(R"({{"name":"{}","translation":{}{}}})", joint.Name, Listed(place),
                                          children.empty() ? "" : ",\"children\":" + Listed(children))));
        // Bones rest unturned, so the inverse bind only has to undo a bone's place: an identity
        // matrix whose fourth column is the place negated.
        inverseBinds.emplace_back(1.f)[3] = Vec4(-joint.Place, 1);
    }
    file.Add("skins", fmt::format(R"({{"joints":[{}],"inverseBindMatrices":{}}})", fmt::join(bones, ","),
                                  file.Accessor(inverseBinds, "MAT4")));

    for (const Sculpt& part : figure.Parts)
        meshes.push_back(file.Add(
            "nodes", fmt::format(R"({{"name":"{}","mesh":{},"skin":0}})", part.Name, file.AddMesh(part, true))));
    for (const RigClip& clip : clips) file.AddClip(clip, figure.Joints[RigBone::Hips].Place);

    // The skeleton's root goes by the name under which the game looks its bones up.
    return file.Finish(
        {file.Add("nodes",
                  fmt::format(R"({{"name":"Root_Bone","scale":{},"children":[0]}})", Listed(Vec3(figure.Size)))),
         file.Add("nodes", fmt::format(R"({{"name":"MeshBody","children":[{}]}})", fmt::join(meshes, ",")))});
}

// A single node without skeleton or clips; unskinned, the mesh leaves out joints, weights and the
// cel extras.
std::string WriteSceneryModel(const Sculpt& scenery) {
    GlbFile file;
    return file.Finish(
        {file.Add("nodes", fmt::format(R"({{"name":"{}","mesh":{}}})", scenery.Name, file.AddMesh(scenery, false)))});
}
