#include "art/portrait.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Oversampling = 3;

struct PaintedPoint {
    Vec3 Place;  ///< In samples, y down; z grows towards the viewer.
    Vec3 Normal;
    Vec3 Tint;
};

std::string EncodePng(int width, int height, const std::string& rows) {
    const auto bigEndian = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const auto chunk = [&](const std::string& body) {
        return bigEndian(body.size() - 4) + body +
               bigEndian(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    };
    uLongf size = compressBound(rows.size());
    std::string packed(size, 0);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                  rows.size(), 3) != Z_OK)
        throw std::runtime_error("a picture could not be compressed");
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
        const auto edge = [](Vec3 p, Vec3 q, float x, float y) {
            return (q.y - p.y) * (x - p.x) - (q.x - p.x) * (y - p.y);
        };
        const float area = edge(a.Place, b.Place, c.Place.x, c.Place.y);
        if (area <= 1e-3f) return;

        const Vec3 least = glm::min(a.Place, glm::min(b.Place, c.Place)),
                   most = glm::max(a.Place, glm::max(b.Place, c.Place));
        for (int y = std::max(0, int(least.y)); y <= std::min(m_Height - 1, int(most.y)); ++y) {
            for (int x = std::max(0, int(least.x)); x <= std::min(m_Width - 1, int(most.x)); ++x) {
                const float u = edge(b.Place, c.Place, x, y) / area, v = edge(c.Place, a.Place, x, y) / area,
                            w = 1 - u - v;
                if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
                Sample& sample = m_Samples[size_t(y) * m_Width + x];
                const float depth = a.Place.z * u + b.Place.z * v + c.Place.z * w;
                if (depth <= sample.Depth) continue;
                const Vec3 color =
                    shade(a.Tint * u + b.Tint * v + c.Tint * w, a.Normal * u + b.Normal * v + c.Normal * w);
                sample = {depth, glm::min(color, 1.f) * 255.f};
            }
        }
    }

    std::string Png() const {
        std::string rows;
        rows.reserve(m_Samples.size());
        for (int y = 0; y < m_Height; y += Oversampling) {
            std::vector<char> row(1 + m_Width / Oversampling * 4);
            for (int x = 0; x < m_Width; x += Oversampling) {
                glm::ivec3 sum{0};
                int covered = 0;
                for (int i = 0; i < Oversampling * Oversampling; ++i) {
                    const Sample& sample = m_Samples[size_t(y + i / Oversampling) * m_Width + x + i % Oversampling];
                    if (sample.Depth > Nothing) sum += glm::ivec3(sample.Tint), ++covered;
                }
                char* pixel = &row[1 + x / Oversampling * 4];
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = char(covered ? sum[channel] / covered : 48);
                pixel[3] = char(covered * 255 / (Oversampling * Oversampling));
            }
            rows.append(row.data(), row.size());
        }
        return EncodePng(m_Width / Oversampling, m_Height / Oversampling, rows);
    }

private:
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
    for (int bone = 0; bone < RigBone::Count; ++bone) {
        const int parent = joints[bone].Parent;
        turns[bone] = parent < 0 ? pose.Rotation(bone) : turns[parent] * pose.Rotation(bone);
        places[bone] = parent < 0 ? joints[bone].Place + pose.Move
                                  : places[parent] + turns[parent] * (joints[bone].Place - joints[parent].Place);
    }

    const auto shape = std::ranges::find(part.Morphs, morph, &SculptMorph::Name);
    std::vector<PaintedPoint> points;
    for (const SculptVertex& v : part.Vertices) {
        const Vec3 rest = v.Position + (shape == part.Morphs.end() ? Vec3(0) : shape->Offsets[points.size()]);
        const auto carried = [&](int bone) { return places[bone] + turns[bone] * (rest - joints[bone].Place); };
        points.push_back({glm::mix(carried(v.Bone), carried(v.LowerBone), v.LowerShare),
                          glm::mix(turns[v.Bone] * v.Normal, turns[v.LowerBone] * v.Normal, v.LowerShare),
                          {v.Tint.r, v.Tint.g, v.Tint.b}});
    }
    return points;
}

}  // namespace

std::string PaintPortrait(const Figure& figure, const RigPose& pose, const std::string& morph,
                          const PortraitFrame& frame) {
    const int width = frame.Width * Oversampling, height = frame.Height * Oversampling;
    const float scale = height / frame.Span, flip = frame.Mirrored ? -1 : 1;
    const Vec3 light = glm::normalize(Vec3(-0.42f, 0.42f, 0.8f));
    Easel easel(width, height);

    for (const Sculpt& part : figure.Parts) {
        std::vector<PaintedPoint> points = PosePart(part, figure.Joints, pose, morph), hull = points;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto project = [&](Vec3 p) {
                return Vec3(width / 2.f + p.x * scale * flip, height / 2.f - (p.y - frame.Middle) * scale, p.z);
            };
            hull[i].Place = project(points[i].Place + points[i].Normal * part.Outline * 0.0048f);
            points[i].Place = project(points[i].Place);
        }

        const Vec3 shade(part.Shade.r, part.Shade.g, part.Shade.b);
        // Shade only grazes a face.
        const float litFrom = part.Name == "SKIN" ? -0.08f : 0.22f;
        const auto cel = [&](Vec3 tint, Vec3 normal) {
            const float facing = glm::dot(normal, light);
            const float rim = part.Outline > 0 && normal.z < 0.36f && normal.x > 0.5f ? 0.1f : 0;
            return tint * (facing > litFrom ? Vec3(1) : shade) + rim;
        };
        const auto ink = [](Vec3 tint, Vec3) { return tint * Vec3(0.32f, 0.24f, 0.32f); };
        for (size_t i = 0; i < part.Indices.size(); i += 3) {
            const uint32_t a = part.Indices[i + frame.Mirrored], b = part.Indices[i + !frame.Mirrored],
                           c = part.Indices[i + 2];
            easel.Fill(points[a], points[b], points[c], cel);
            if (part.Outline > 0) easel.Fill(hull[b], hull[a], hull[c], ink);
        }
    }
    return easel.Png();
}
