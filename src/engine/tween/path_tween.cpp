/*
 * Moves a node along waypoints at a pace set by distance, not by the number of waypoints. When the
 * tween begins, the node's position becomes the first waypoint and the path is measured into a
 * table of distances; each progress is then looked up there and turned into a point. Begin must
 * therefore run before Apply.
 */
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"

#include <algorithm>
#include <glm/gtx/spline.hpp>
#include <memory>

namespace {
constexpr size_t SamplesPerLeg = 10;
constexpr float LookAheadFraction = 0.001f;

/// Waypoints, measured so that they can be walked at an even pace.
class MeasuredPath {
public:
    // Needs at least one waypoint. Entry i of m_Distances is the distance walked after i samples,
    // summed along straight chords, and the entry 0 that is there from the start gives even a
    // single point a length.
    MeasuredPath(std::vector<Vec3> waypoints, bool curved) : m_Waypoints(std::move(waypoints)), m_Curved(curved) {
        Vec3 previous = m_Waypoints.front();
        for (size_t sample = 1; sample <= (m_Waypoints.size() - 1) * SamplesPerLeg; ++sample) {
            const Vec3 point = AtLeg(float(sample) / SamplesPerLeg);
            m_Distances.push_back(Length() + glm::distance(previous, point));
            previous = point;
        }
    }

    float Length() const { return m_Distances.back(); }

    /// How many legs, whole and begun, lie in that fraction of the length.
    float LegsIn(float fraction) const {
        const float distance = Clamp01(fraction) * Length();
        // The first entry is 0, so the result is never the beginning and the entry before it
        // exists. With straight legs of 1 and 3, half the length is 2, between entries 13 (1.9)
        // and 14 (2.2), which gives 1.333 legs.
        const auto next = std::ranges::upper_bound(m_Distances, distance);
        if (next == m_Distances.end()) return float(m_Waypoints.size() - 1);
        return (float(next - m_Distances.begin() - 1) + InverseLerp(*(next - 1), *next, distance)) / SamplesPerLeg;
    }

    Vec3 At(float fraction) const { return AtLeg(LegsIn(fraction)); }

private:
    Vec3 AtLeg(float legs) const {
        const int last = int(m_Waypoints.size()) - 1;
        const int leg = TruncateToInt(legs);
        if (leg >= last) return m_Waypoints.back();

        const float t = legs - float(leg);
        const Vec3 from = m_Waypoints[leg];
        const Vec3 to = m_Waypoints[leg + 1];
        if (!m_Curved) return Lerp(from, to, t);
        // The first and last legs lack an outer neighbour for the spline, so one is made by
        // extending the leg backwards or forwards by its own length.
        const Vec3 before = leg > 0 ? m_Waypoints[leg - 1] : from * 2.0f - to;
        const Vec3 after = leg + 1 < last ? m_Waypoints[leg + 2] : to * 2.0f - from;
        return glm::catmullRom(before, from, to, after, t);
    }

    std::vector<Vec3> m_Waypoints;
    std::vector<float> m_Distances{0};
    bool m_Curved;
};

struct PathWalk {
    float Begin() {
        points.insert(points.begin(), node->Position());
        return path.emplace(std::move(points), options.curved).Length();
    }

    void Apply(float progress) {
        node->SetPosition(path->At(progress));
        const Vec3 heading = path->At(progress + LookAheadFraction) - path->At(progress - LookAheadFraction);
        // At clamps its fraction, so at either end the heading spans half the usual stretch. A
        // zero heading cannot be normalized, and the node then keeps its rotation.
        if (options.lookAhead && heading != Vec3(0)) node->SetRotation(LookRotation(glm::normalize(heading)));

        const int reached = TruncateToInt(path->LegsIn(progress));
        // Moving backwards lowers the mark, so those waypoints are reported again on the way
        // forward. A step from 0.9 to 2.3 legs reports 1 and then 2, and the first step also
        // reports 0, the starting point.
        lastWaypoint = std::min(lastWaypoint, reached);
        while (options.onWaypoint && node && lastWaypoint < reached) options.onWaypoint(++lastWaypoint);
    }

    Handle<Node> node;
    std::vector<Vec3> points;
    Tweens::PathOptions options;
    std::optional<MeasuredPath> path;
    int lastWaypoint = -1;
};
}  // namespace

Tween Tweens::MoveAlong(Handle<Node> node, std::vector<Vec3> points, float duration, PathOptions options) {
    // Both functions must work on the same walk, since Begin builds the path that Apply reads.
    const auto walk = std::make_shared<PathWalk>(PathWalk{node, std::move(points), std::move(options)});
    return Custom(
        &*node, duration, [walk] { return walk->Begin(); }, [walk](float progress) { walk->Apply(progress); });
}
