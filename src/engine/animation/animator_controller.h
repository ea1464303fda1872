#pragma once

#include "engine/animation/clip.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TypeInfo;

/// Stands for the name of a state, a tag or a parameter. The empty name gives 0.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return name.empty() ? 0 : static_cast<int>(hash);
}

/// A name or its hash, whichever the caller has.
struct AnimatorId {
    constexpr AnimatorId(int hash) : Hash(hash) {}
    template <std::convertible_to<std::string_view> Text>
    constexpr AnimatorId(const Text& name) : Hash(AnimatorHash(name)) {}

    int Hash;
};

/// Controllers have one layer. A state's full path is this name, a dot and its own name.
inline constexpr std::string_view AnimatorLayerName = "Base Layer";

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    double Default = 0;
};

struct AnimatorCondition {
    enum class Test { Equal, NotEqual, Less, Greater };

    int Parameter = 0;
    Test Comparison = Test::NotEqual;
    double Value = 0;
};

struct AnimatorTransition {
    int To = 0;
    /// The normalised time that the state must have reached; up to 1, a looping state reaches it on every lap.
    std::optional<float> ExitTime;
    float Fade = 0;  ///< seconds
    std::vector<AnimatorCondition> Conditions;
};

struct AnimatorState {
    std::string Name;
    int NameHash = 0;
    int FullPathHash = 0;
    int TagHash = 0;
    std::shared_ptr<const AnimationClip> Clip;  ///< null in a state that moves nothing
    float Length = 1;                           ///< seconds at speed 1, above 0
    bool Loop = false;
    float Speed = 1;
    std::vector<AnimationEvent> Events;  ///< the clip's and the state's own, by time
    std::vector<AnimatorTransition> Transitions;
    std::vector<const TypeInfo*> Behaviours;  ///< classes derived from `StateBehaviour`
};

namespace detail {
struct ControllerSource;
}

/// The states of an animator and the ways between them: an asset made from a .controller file (docs/animation.md).
struct AnimatorController {
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;  ///< the first is where it starts
    std::vector<AnimatorTransition> AnyStateTransitions;

    /// What it was made from, for the controllers that are based on it.
    std::shared_ptr<const detail::ControllerSource> Source;

    /// Both give an index, or -1. A state is found by its name or its full path.
    int FindState(AnimatorId id) const;
    int FindParameter(AnimatorId id) const;
};
