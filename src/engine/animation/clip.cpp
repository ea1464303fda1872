/*
 * Reads keyed tracks at a given time and gets filled clips ready to play. `Sample` finds the keys
 * around the time and mixes them by the track's mode, with Hermite weights, along an arc for
 * rotations or in a straight line. It checks nothing itself, so a track must have passed `IsValid`
 * first: without a key or with too few values it would read outside its arrays.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace {

// Slopes are per unit of `t`, so callers multiply a slope per second by the span between the keys.
float HermiteBetween(float from, float fromSlope, float to, float toSlope, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * from + (t3 - 2 * t2 + t) * fromSlope + (3 * t2 - 2 * t3) * to + (t3 - t2) * toSlope;
}

/// The harmonic mean of the slopes on both sides, with which a spline never overshoots its keys.
float SmoothSlope(const AnimationTrack& track, size_t key, size_t channel) {
    if (key == 0 || key + 1 == track.Times.size()) return 0;
    const auto slopeAfter = [&](size_t k) {
        const float span = track.Times[k + 1] - track.Times[k];
        const float* value = &track.Values[k * track.Width + channel];
        return span > 0 ? (value[track.Width] - value[0]) / span : 0;
    };
    const float before = slopeAfter(key - 1);
    const float after = slopeAfter(key);
    // Slopes 1 and 3 give 1.5, nearer the flatter one. At a peak the signs differ, the product is
    // negative and the slope is 0.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

float Dot4(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// The shares are not divided by the sine of the whole angle, so the result has the right direction
// but not length 1 until `Sample` normalises it. Nearly equal keys keep the linear shares.
void SlerpKeys(const float* from, const float* to, float t, float* value) {
    const float dot = Dot4(from, to);
    float fromShare = 1 - t;
    float toShare = t;
    if (std::abs(dot) < 0.995f) {
        const float angle = std::acos(std::abs(dot));
        fromShare = std::sin(fromShare * angle);
        toShare = std::sin(toShare * angle);
    }
    // A quaternion and its negative are the same rotation; flipping one takes the shorter way
    // round.
    if (dot < 0) toShare = -toShare;
    for (int i = 0; i < 4; ++i) value[i] = from[i] * fromShare + to[i] * toShare;
}

}  // namespace

bool AnimationTrack::IsValid() const {
    const bool isVector =
        Property == TrackProperty::Position || Property == TrackProperty::Euler || Property == TrackProperty::Scale;
    if (Width < 1 || FirstShape < 0 || (isVector && Width != 3)) return false;
    if (Property == TrackProperty::Rotation && Width != 4) return false;
    if (Property == TrackProperty::Active && Width != 1) return false;
    if (Property == TrackProperty::Field && Width > 4) return false;

    const size_t stride = static_cast<size_t>(Width) * (Mode == Interpolation::Cubic ? 3 : 1);
    return !Times.empty() && Values.size() == Times.size() * stride && std::ranges::is_sorted(Times) &&
           std::ranges::all_of(Times, [](float time) { return std::isfinite(time); });
}

void AnimationTrack::Sample(float time, float* value) const {
    size_t cursor = 0;
    Sample(time, value, cursor);
}

void AnimationTrack::Sample(float time, float* value, size_t& cursor) const {
    const size_t width = Width;
    const bool isCubic = Mode == Interpolation::Cubic;
    const size_t stride = isCubic ? 3 * width : width;
    const float* times = Times.data();
    const size_t count = Times.size();
    // The first key after `time`, as an upper bound finds it.
    const auto isNext = [&](size_t at) {
        return at <= count && (at == 0 || times[at - 1] <= time) && (at == count || times[at] > time);
    };
    size_t next = cursor;
    // With keys at 0, 1 and 2 s, time 1.5 gives `next` 2, so the value lies between keys 1 and 2.
    // The binary search runs only when neither the cursor nor the place after it fits.
    if (!isNext(next) && !isNext(++next)) next = std::upper_bound(times, times + count, time) - times;
    cursor = next;
    const size_t key = next == 0 ? 0 : next - 1;
    const float* from = Values.data() + key * stride + (isCubic ? width : 0);
    if (next == 0 || next == Times.size() || Mode == Interpolation::Step) {
        std::copy_n(from, width, value);
        return;
    }

    const float* to = from + stride;
    // Above 0 even where keys share a time, because `times[next]` is later than `time` and
    // `times[key]` is not.
    const float span = times[next] - times[key];
    const float t = (time - times[key]) / span;
    const bool isRotation = Property == TrackProperty::Rotation;
    if (isCubic) {
        for (size_t i = 0; i < width; ++i) {
            value[i] = HermiteBetween(from[i], from[width + i] * span, to[i], (to - width)[i] * span, t);
        }
    } else if (isRotation) {
        SlerpKeys(from, to, Mode == Interpolation::Smooth ? t * t * (3 - 2 * t) : t, value);
    } else if (Mode == Interpolation::Smooth) {
        for (size_t i = 0; i < width; ++i) {
            value[i] = HermiteBetween(from[i], SmoothSlope(*this, key, i) * span, to[i],
                                      SmoothSlope(*this, next, i) * span, t);
        }
    } else {
        for (size_t i = 0; i < width; ++i) value[i] = from[i] + (to[i] - from[i]) * t;
    }

    if (!isRotation) return;
    const float length = std::sqrt(Dot4(value, value));
    for (int i = 0; i < 4 && length > 0; ++i) value[i] /= length;
}

void AnimationClip::Finish() {
    // Stable, so events at the same time keep the order in which they were added.
    std::ranges::stable_sort(Events, {}, &AnimationEvent::Time);
    if (!Events.empty()) Length = std::max(Length, Events.back().Time);
    for (const AnimationTrack& track : Tracks) {
        if (track.IsValid()) Length = std::max(Length, track.Times.back());
    }
}
