/*
 * Draws posed figures in software and gives the picture as PNG bytes. PaintPortrait and PaintGroup
 * make an Easel, PaintFigure poses each part with PosePart, projects it and fills its triangles,
 * and Png then averages the samples into pixels for EncodePng. Figures share the Easel's depth
 * buffer, so depth settles overlaps, not the order of painting. Png must come after the last Fill.
 */
#include "art/portrait.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Samples per pixel along each axis, so nine to a pixel. An Easel's sides must be multiples of it,
// since Png steps through whole blocks; both callers multiply the frame's size by it.
constexpr int Oversampling = 3;

struct PaintedPoint {
    Vec3 Place;  ///< In samples, y down; z grows towards the viewer.
    // Keeps the model's axes, y up, even after Place is projected.
    Vec3 Normal;
    Vec3 Tint;
};

std::string EncodePng(int width, int height, const std::string& rows) {
    const auto bigEndian = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const auto chunk = [&](const std::string& body) {
        // The length leaves out the four letters of the type, but the checksum covers them. The
        // IHDR body of 17 bytes is given as 13.
        return bigEndian(body.size() - 4) + body +
               bigEndian(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    };
    uLongf size = compressBound(rows.size());
    std::string packed(size, 0);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                  rows.size(), 3) != Z_OK)
        throw std::runtime_error("a picture could not be compressed");
    // compress2 has set `size` to the bytes it used; the rest of the buffer must not end up in the
    // IDAT chunk.
    packed.resize(size);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR" + bigEndian(width) + bigEndian(height) + std::string{8, 6, 0, 0, 0}) +
           chunk("IDAT" + packed) + chunk("IEND");
}

class Easel {
public:
    Easel(int width, int height) : m_Width(width), m_Height(height), m_Samples(size_t(width) * height) {}

    /// Fills the triangle if it faces the viewer.
    template <class Shader>
    void Fill(const PaintedPoint& a, const PaintedPoint& b, const PaintedPoint& c, Shader shade) {
        // Twice the signed area of p, q and (x, y), positive when they run counter-clockwise as
        // seen on the screen.
        const auto edge = [](Vec3 p, Vec3 q, float x, float y) {
            return (q.y - p.y) * (x - p.x) - (q.x - p.x) * (y - p.y);
        };
        const float area = edge(a.Place, b.Place, c.Place.x, c.Place.y);
        // Drops triangles that face away, and slivers whose tiny area would spoil the divisions
        // below.
        if (area <= 1e-3f) return;

        const Vec3 least = glm::min(a.Place, glm::min(b.Place, c.Place)),
                   most = glm::max(a.Place, glm::max(b.Place, c.Place));
        for (int y = std::max(0, int(least.y)); y <= std::min(m_Height - 1, int(most.y)); ++y) {
            for (int x = std::max(0, int(least.x)); x <= std::min(m_Width - 1, int(most.x)); ++x) {
                // The weights of the corners a, b and c at this sample; each is 1 at its own
                // corner and 0 on the opposite edge.
                const float u = edge(b.Place, c.Place, x, y) / area, v = edge(c.Place, a.Place, x, y) / area,
                            w = 1 - u - v;
                // The small tolerance keeps rounding from leaving gaps along an edge that two
                // triangles share.
                if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
                Sample& sample = m_Samples[size_t(y) * m_Width + x];
                const float depth = a.Place.z * u + b.Place.z * v + c.Place.z * w;
                // The larger z is nearer. At equal depth the triangle painted first stays.
                if (depth <= sample.Depth) continue;
                const Vec3 color =
                    shade(a.Tint * u + b.Tint * v + c.Tint * w, a.Normal * u + b.Normal * v + c.Normal * w);
                sample = {depth, glm::min(color, 1.f) * 255.f};
            }
        }
    }

    /// Behind the figures: the colour, 0 to 255, and the opacity, 0 to 1, of a sample that none covers. Without one,
    /// the picture is clear there.
    using Ground = std::function<glm::vec4(float x, float y)>;

    std::string Png(const Ground& ground = {}) const {
        std::string rows;
        // Nine bytes per pixel are more than its four channels and the row's extra byte take, so
        // the string never grows again.
        rows.reserve(m_Samples.size());
        for (int y = 0; y < m_Height; y += Oversampling) {
            // The first byte of a row is its PNG filter type, left at 0 for none.
            std::vector<char> row(1 + m_Width / Oversampling * 4);
            for (int x = 0; x < m_Width; x += Oversampling) {
                // Colours weighed by their opacity, so that a clear sample lends the pixel none of its colour.
                Vec3 sum{0};
                float cover = 0;
                for (int i = 0; i < Oversampling * Oversampling; ++i) {
                    const int sx = x + i % Oversampling, sy = y + i / Oversampling;
                    const Sample& sample = m_Samples[size_t(sy) * m_Width + sx];
                    if (sample.Depth > Nothing) {
                        sum += Vec3(sample.Tint), cover += 1;
                    } else if (ground) {
                        const glm::vec4 behind = ground(float(sx) / float(m_Width), float(sy) / float(m_Height));
                        sum += Vec3(behind) * behind.a, cover += behind.a;
                    }
                }
                char* pixel = &row[1 + x / Oversampling * 4];
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = char(cover > 0 ? int(std::lround(sum[channel] / cover)) : 48);
                // Six covered samples of nine, with no ground, give 6 * 255 / 9 = 170.
                pixel[3] = char(std::lround(cover * 255 / (Oversampling * Oversampling)));
            }
            rows.append(row.data(), row.size());
        }
        return EncodePng(m_Width / Oversampling, m_Height / Oversampling, rows);
    }

private:
    // Marks a sample that no triangle has reached; it must lie farther away than any figure, or
    // Fill would reject the figure's triangles.
    static constexpr float Nothing = -1e9f;

    struct Sample {
        float Depth = Nothing;
        glm::vec<3, uint8_t> Tint{0};
    };

    int m_Width, m_Height;
    std::vector<Sample> m_Samples;
};

/// The part's vertices in the pose, still in metres.
std::vector<PaintedPoint> PosePart(const Sculpt& part, const Skeleton& joints, const RigPose& pose,
                                   const std::string& morph) {
    std::array<Quat, RigBone::Count> turns;
    std::array<Vec3, RigBone::Count> places;
    // One pass is enough because each parent has a lower number than its children, so its turn and
    // place are ready.
    for (int bone = 0; bone < RigBone::Count; ++bone) {
        const int parent = joints[bone].Parent;
        turns[bone] = parent < 0 ? pose.Rotation(bone) : turns[parent] * pose.Rotation(bone);
        places[bone] = parent < 0 ? joints[bone].Place + pose.Move
                                  : places[parent] + turns[parent] * (joints[bone].Place - joints[parent].Place);
    }

    // A part without this morph keeps its own shape. Offsets run parallel to Vertices, and
    // points.size() is the number of the current vertex.
    const auto shape = std::ranges::find(part.Morphs, morph, &SculptMorph::Name);
    std::vector<PaintedPoint> points;
    for (const SculptVertex& v : part.Vertices) {
        const Vec3 rest = v.Position + (shape == part.Morphs.end() ? Vec3(0) : shape->Offsets[points.size()]);
        // Turns the resting vertex about the bone's joint. Blending the results of two bones by
        // LowerShare bends the skin smoothly at a knee or an elbow.
        const auto carried = [&](int bone) { return places[bone] + turns[bone] * (rest - joints[bone].Place); };
        points.push_back({glm::mix(carried(v.Bone), carried(v.LowerBone), v.LowerShare),
                          glm::mix(turns[v.Bone] * v.Normal, turns[v.LowerBone] * v.Normal, v.LowerShare),
                          {v.Tint.r, v.Tint.g, v.Tint.b}});
    }
    return points;
}

/// Paints the posed figure, `shift` pixels to the right of the picture's middle and `towards` metres nearer.
void PaintFigure(Easel& easel, const PosedFigure& posed, const PortraitFrame& frame, float shift, int width,
                 int height) {
    // Samples per metre: a frame 300 pixels high is 900 samples, and with a span of 1.5 metres the
    // scale is 600.
    const float scale = height / frame.Span, flip = frame.Mirrored ? -1 : 1;
    // Comes from the upper left in the model's axes. Normals are not flipped with the picture, so
    // a mirrored figure is lit from the right.
    const Vec3 light = glm::normalize(Vec3(-0.42f, 0.42f, 0.8f));
    for (const Sculpt& part : posed.Model->Parts) {
        std::vector<PaintedPoint> points = PosePart(part, posed.Model->Joints, *posed.Pose, posed.Morph), hull = points;
        for (size_t i = 0; i < points.size(); ++i) {
            // There is no perspective: z stays in metres and only decides what covers what, so a
            // nearer figure is drawn no larger.
            const auto project = [&](Vec3 p) {
                return Vec3(width / 2.f + shift + (p.x + posed.Across) * scale * flip,
                            height / 2.f - (p.y - frame.Middle) * scale, p.z + posed.Towards);
            };
            // Must come before the next line, which replaces the posed place in metres with the
            // projected one.
            hull[i].Place = project(points[i].Place + points[i].Normal * part.Outline * 0.0048f);
            points[i].Place = project(points[i].Place);
        }

        const Vec3 shade(part.Shade.r, part.Shade.g, part.Shade.b);
        // Shade only grazes a face.
        const float litFrom = part.Name == "SKIN" ? -0.08f : 0.22f;
        const auto cel = [&](Vec3 tint, Vec3 normal) {
            const float facing = glm::dot(normal, light);
            // A bright edge on the side away from the light, where the surface turns from the
            // viewer; parts without an outline get none.
            const float rim = part.Outline > 0 && normal.z < 0.36f && normal.x > 0.5f ? 0.1f : 0;
            return tint * (facing > litFrom ? Vec3(1) : shade) + rim;
        };
        const auto ink = [](Vec3 tint, Vec3) { return tint * Vec3(0.32f, 0.24f, 0.32f); };
        for (size_t i = 0; i < part.Indices.size(); i += 3) {
            // Mirroring reverses the winding, so the first two corners swap to keep the front
            // faces in front.
            const uint32_t a = part.Indices[i + frame.Mirrored], b = part.Indices[i + !frame.Mirrored],
                           c = part.Indices[i + 2];
            easel.Fill(points[a], points[b], points[c], cel);
            // The reversed order draws only those faces of the swollen hull that point away. They
            // lie behind the part and show just around its rim, as an ink line.
            if (part.Outline > 0) easel.Fill(hull[b], hull[a], hull[c], ink);
        }
    }
}

Vec3 Bytes(Color color) { return Vec3(color.r, color.g, color.b) * 255.f; }

/// A ground laid over a scene clears towards the top, and towards the sides and the bottom over their last fifth of
/// the width and tenth of the height, so that no edge of it shows against the scene; the glow thins out with it.
float FadedOpacity(float x, float y, float lit) {
    // At x = 0.1 the side factor is 0.5. With y = 0.5 and lit = 0.2 the opacity is (0.45 + 0.2) *
    // 0.5 = 0.325.
    const float sides = glm::smoothstep(0.f, 0.2f, std::min(x, 1 - x)) * glm::smoothstep(0.f, 0.1f, 1 - y);
    return std::min(1.f, 0.9f * y + lit) * sides;
}

}  // namespace

std::string PaintPortrait(const Figure& figure, const RigPose& pose, const std::string& morph,
                          const PortraitFrame& frame) {
    const int width = frame.Width * Oversampling, height = frame.Height * Oversampling;
    Easel easel(width, height);
    PaintFigure(easel, {&figure, &pose, morph}, frame, 0, width, height);
    return easel.Png();
}

std::string PaintGroup(const std::vector<PosedFigure>& figures, const PortraitFrame& frame, float middle,
                       const PortraitGround& ground) {
    const int width = frame.Width * Oversampling, height = frame.Height * Oversampling;
    Easel easel(width, height);
    // A middle of 0.25 on 900 samples moves the group 225 samples to the left. Mirroring does not
    // affect it.
    const float shift = (middle - 0.5f) * float(width);
    for (const PosedFigure& posed : figures) PaintFigure(easel, posed, frame, shift, width, height);

    // The glow stands behind the group's chests, as round on a wide picture as on a tall one.
    const float aspect = float(frame.Width) / float(frame.Height);
    const Vec3 from = Bytes(ground.From), to = Bytes(ground.To), glow = Bytes(ground.Glow);
    return easel.Png([=](float x, float y) {
        // Runs from 0 at the top left corner to 1 at the bottom right; weighing x by the aspect
        // keeps the slant the same on any shape of picture.
        const float along = std::clamp((x * aspect + y) / (aspect + 1), 0.f, 1.f);
        const float reach = glm::length(Vec2((x - middle) * aspect, y - ground.GlowHeight)) / 0.62f;
        // Strongest at 0.6 in the centre and gone at 0.62 of the picture's height; halfway out it
        // is 0.6 * 0.75 = 0.45.
        const float lit = 0.6f * std::max(0.f, 1 - reach * reach);
        return glm::vec4(glm::mix(glm::mix(from, to, along), glow, lit), ground.Fades ? FadedOpacity(x, y, lit) : 1.f);
    });
}
