/*
 * Parses clips and animator controllers from XML, stopping at the first mistake with an XmlError.
 * Each tree is first checked against a table of allowed tags and attributes, so the later steps
 * look only for wrong values and missing parts. A controller is then merged with its base and read
 * in passes: parameters, states, and last the transitions, which refer to the first two by index.
 * Tracks and events go through the same code whether they stand in a clip or in a state.
 */
#include "engine/animation/animation_xml.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/animation/animator.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>

// Kept with a finished controller so that another one can name it as its base and merge changes
// into the elements rather than into the parsed result.
struct detail::ControllerSource {
    XmlElement Root;  // with its bases merged in
};

namespace {

struct ElementForm {
    std::string_view Tag;
    std::string_view Attributes;
    std::string_view Children;
};

// Each row gives a tag, the attributes it may have and the tags that may stand directly inside it.
// A tag named in the last column needs a row of its own, because CheckForm looks that row up
// without testing for a miss.
constexpr ElementForm ElementForms[] = {
    {"Controller", "base model fade", "Parameters State Transition"},
    {"Parameters", "bools triggers floats ints", ""},
    {"State", "name tag clip length loop speed trigger next fade behaviours", "Track Event Transition"},
    {"Transition", "to when at fade", ""},
    {"Clip", "length loop", "Track Event"},
    {"Track", "node animate component shape ease keys", ""},
    {"Event", "time at call arg", ""},
};

std::vector<std::string> WordsOf(std::string_view text) { return SplitAny(text, " \t\r\n,", EmptyParts::Skip); }

class AnimationReader {
public:
    explicit AnimationReader(std::string file) : m_File(std::move(file)) {}

    [[noreturn]] void Fail(const XmlElement& element, std::string_view message) const {
        throw XmlError(fmt::format("{}:{}: {}", m_File, element.Line, message));
    }

    // Walks the whole tree, passing each element's permitted children down as the next
    // allowedTags. The tag is tested before its row is fetched, which is what makes the unchecked
    // dereference of the search result valid.
    void CheckForm(const XmlElement& element, std::string_view allowedTags) const {
        if (std::ranges::count(WordsOf(allowedTags), element.Name) == 0) {
            Fail(element, fmt::format("<{}> does not belong here", element.Name));
        }
        const ElementForm& form = *std::ranges::find(ElementForms, element.Name, &ElementForm::Tag);
        const std::vector<std::string> allowed = WordsOf(form.Attributes);
        for (const XmlAttribute& attribute : element.Attributes) {
            if (std::ranges::count(allowed, attribute.Name) == 0) Fail(element, "unknown attribute " + attribute.Name);
        }
        for (const XmlElement& child : element.Children) CheckForm(child, form.Children);
    }

    float ToNumber(const XmlElement& element, std::string_view text) const {
        const std::optional<float> number = ParseFloat(text);
        // Infinity and NaN are refused here because they would slip through later comparisons:
        // NaN, for one, is not below 0.
        if (!number || !std::isfinite(*number)) Fail(element, fmt::format("\"{}\" is not a number", text));
        return *number;
    }

    /// A time, a speed or an index.
    std::optional<float> Amount(const XmlElement& element, std::string_view attribute) const {
        const std::string* text = element.FindAttribute(attribute);
        if (!text) return std::nullopt;
        const float amount = ToNumber(element, *text);
        if (amount < 0) Fail(element, fmt::format("{} is negative", attribute));
        return amount;
    }

    bool Loops(const XmlElement& element, bool fallback) const {
        const std::string* text = element.FindAttribute("loop");
        const std::optional<bool> loop = text ? ParseBool(*text) : fallback;
        if (!loop) Fail(element, "loop is true or false");
        return *loop;
    }

    // Adds to the tracks the clip already has, so a state can extend a model's clip. Finish runs
    // once all are in, and callers read the clip's Length only after this.
    void AddTracks(const XmlElement& element, AnimationClip& clip) const {
        for (const XmlElement* track : element.ChildrenNamed("Track")) clip.Tracks.push_back(ReadTrack(*track));
        clip.Finish();
    }

    /// Adds the element's events and gives the length: the one written, or else enough for keys and events.
    float AddEvents(const XmlElement& element, float keysLength, std::vector<AnimationEvent>& events) const {
        // With keys up to 0.8 and an event at time 1.2, the length is 1.2 unless one is written.
        // Events placed by `at` do not count here, since their time depends on the result.
        float length = keysLength;
        for (const XmlElement* event : element.ChildrenNamed("Event")) {
            length = std::max(length, Amount(*event, "time").value_or(0));
        }
        length = Amount(element, "length").value_or(length);
        // A length of 0 would be a division by zero when an animator works out normalized time.
        if (length <= 0) length = 1;

        for (const XmlElement* event : element.ChildrenNamed("Event")) {
            // `time` is in seconds and wins over `at`, which is a share of the length: at 0.25 of
            // a length of 2 is 0.5 seconds. An event with neither stands at 0.
            const float time = Amount(*event, "time").value_or(Amount(*event, "at").value_or(0) * length);
            if (!event->FindAttribute("call")) Fail(*event, "an event needs a call");
            events.push_back({time, event->Attribute("call"), event->Attribute("arg")});
        }
        // Stable, so events at the same time keep their order: those inherited from a clip first,
        // then the element's own as written.
        std::ranges::stable_sort(events, {}, &AnimationEvent::Time);
        // After sorting, the last event is the only one that needs the test. It covers inherited
        // events too, so a state that shortens its clip must still leave room for the clip's
        // events.
        if (!events.empty() && events.back().Time > length) Fail(element, events.back().Function + " is past the end");
        return length;
    }

private:
    AnimationTrack ReadTrack(const XmlElement& element) const {
        static const std::map<std::string, TrackProperty> Properties = {
            {"Position", TrackProperty::Position}, {"Rotation", TrackProperty::Euler},
            {"Scale", TrackProperty::Scale},       {"BlendShapes", TrackProperty::BlendShapes},
            {"Active", TrackProperty::Active},
        };
        static const std::map<std::string, Interpolation> Modes = {
            {"Step", Interpolation::Step}, {"Linear", Interpolation::Linear}, {"Smooth", Interpolation::Smooth}};

        AnimationTrack track{.Path = element.Attribute("node"), .Component = element.Attribute("component")};
        const std::string name = element.Attribute("animate");
        // A known property name means the node's own property only when no component is given.
        // With a component, even "Position" is a field of that component.
        const bool isField = !track.Component.empty() || !Properties.contains(name);
        track.Property = isField ? TrackProperty::Field : Properties.at(name);
        track.Field = isField ? name : "";
        // The cap is applied while the value is still a float, so a huge index cannot overflow the
        // conversion to int.
        track.FirstShape = TruncateToInt(std::min(Amount(element, "shape").value_or(0), 65535.0f));

        const std::string ease = element.Attribute("ease", track.Property == TrackProperty::Active ? "Step" : "Linear");
        if (!Modes.contains(ease)) Fail(element, "ease is Step, Linear or Smooth");
        track.Mode = Modes.at(ease);

        const bool isTransform = !isField && name != "Active" && name != "BlendShapes";
        for (const std::string& key : Split(element.Attribute("keys"), ';')) {
            // Allows a semicolon after the last key.
            if (Trim(key).empty()) continue;
            const std::vector<std::string> parts = Split(key, ':');
            std::vector<std::string> numbers = WordsOf(parts.back());
            // One number stands for all three axes: for Scale, "0:1; 0.5:2" goes from (1, 1, 1) to
            // (2, 2, 2). This comes before the width is taken, so short and full keys can be mixed
            // in one track.
            if (isTransform && numbers.size() == 1) numbers.resize(3, std::string(numbers.front()));
            // The first key sets how many numbers every later key must have.
            if (track.Times.empty()) track.Width = static_cast<int>(numbers.size());
            if (parts.size() != 2 || std::ssize(numbers) != track.Width) Fail(element, "malformed key \"" + key + '"');
            track.Times.push_back(ToNumber(element, parts.front()));
            for (const std::string& number : numbers) track.Values.push_back(ToNumber(element, number));
        }
        if (name.empty() || !track.IsValid()) Fail(element, "a track needs `animate` and keys that fit it, in order");
        return track;
    }

    std::string m_File;
};

// Reads one controller, once: names collect in m_Controller, so a second Read would find every
// state's name already taken.
class ControllerReader : AnimationReader {
public:
    ControllerReader(const XmlElement& root, const std::string& file) : AnimationReader(file) {
        // Only the elements written here are checked; those of the base went through the same
        // check when the base was read.
        CheckForm(root, "Controller");
        m_Root = WithBase(root);
        // These point into m_Root, so they are gathered after the merge, and m_Root must not
        // change from here on.
        m_States = m_Root.ChildrenNamed("State");
    }

    AnimatorController Read() {
        if (m_States.empty()) Fail(m_Root, "a controller needs a state");
        for (const XmlElement* parameters : m_Root.ChildrenNamed("Parameters")) ReadParameters(*parameters);
        for (const XmlElement* state : m_States) {
            // A state's trigger declares its own parameter, so it need not be listed under
            // Parameters. Listing it there as a trigger does no harm; as another type it is an
            // error.
            if (const std::string* trigger = state->FindAttribute("trigger")) {
                AddParameter(*state, *trigger, AnimatorParameterType::Trigger);
            }
            m_Controller.States.push_back(ReadState(*state));
        }

        for (const XmlElement* transition : m_Root.ChildrenNamed("Transition")) {
            if (transition->FindAttribute("at") || WordsOf(transition->Attribute("when")).empty()) {
                Fail(*transition, "a transition from any state has `when` and no `at`");
            }
            m_Controller.AnyStateTransitions.push_back(ReadTransition(*transition));
        }
        // Runs after every state has its index, so a transition may name a state written further
        // down. m_States and States share the same order, which TransitionTo relies on as well.
        for (size_t i = 0; i < m_States.size(); ++i) ReadWaysOf(*m_States[i], m_Controller.States[i]);

        // Stores the merged tree, so a controller based on this one gets the whole chain without
        // following it again.
        m_Controller.Source = std::make_shared<detail::ControllerSource>(m_Root);
        return m_Controller;
    }

private:
    // Replaces attributes one by one and keeps the rest: speed and tag from the base with a new
    // speed leave the old tag. The line moves too, so that a mistake points at the change.
    static void OverrideAttributes(XmlElement& element, const XmlElement& changes) {
        element.Line = changes.Line;
        for (const XmlAttribute& change : changes.Attributes) {
            std::erase_if(element.Attributes, [&](const XmlAttribute& old) { return old.Name == change.Name; });
            element.Attributes.push_back(change);
        }
    }

    XmlElement WithBase(const XmlElement& root) const {
        const std::string* baseName = root.FindAttribute("base");
        if (!baseName) return root;

        // Names of the bases now being loaded, static so that nested readers share it. If A is
        // based on B and B on A, a name comes up again while still in the list, which ends what
        // would be endless recursion.
        static std::vector<std::string> loading;
        if (std::ranges::count(loading, *baseName) > 0) Fail(root, *baseName + " is based on itself");
        loading.push_back(*baseName);
        const Asset<AnimatorController> base = Assets::Load<AnimatorController>(*baseName);
        loading.pop_back();
        if (!base || !base->Source) Fail(root, "cannot read the base " + *baseName);

        XmlElement merged = base->Source->Root;
        OverrideAttributes(merged, root);
        for (const XmlElement& child : root.Children) {
            // Only states are matched, by name. Parameters and transitions are added after those
            // of the base.
            const auto state = std::ranges::find_if(merged.Children, [&](const XmlElement& old) {
                return child.Name == "State" && old.Name == "State" && old.Attribute("name") == child.Attribute("name");
            });
            if (state == merged.Children.end()) {
                merged.Children.push_back(child);
                continue;
            }
            OverrideAttributes(*state, child);
            // Children are replaced by tag, not one by one: if the base state has a Track and two
            // Events and the change has one Event, the Track stays and both old Events go.
            std::erase_if(state->Children, [&](const XmlElement& old) { return child.FindChild(old.Name); });
            state->Children.insert(state->Children.end(), child.Children.begin(), child.Children.end());
        }
        return merged;
    }

    void ReadParameters(const XmlElement& element) {
        using enum AnimatorParameterType;
        for (const auto& [attribute, type] :
             {std::pair("bools", Bool), {"triggers", Trigger}, {"floats", Float}, {"ints", Int}}) {
            for (const std::string& word : WordsOf(element.Attribute(attribute))) AddParameter(element, word, type);
        }
    }

    /// "Name" or "Name=default".
    void AddParameter(const XmlElement& element, const std::string& text, AnimatorParameterType type) {
        const std::vector<std::string> parts = Split(text, '=');
        const std::string& name = parts.front();
        // Naming a parameter again with the same type is allowed, and a later default replaces the
        // earlier one. "Lives=3" gives the name Lives and the default 3.
        if (m_Controller.FindParameter(name) < 0) m_Controller.Parameters.push_back({name, AnimatorHash(name), type});
        AnimatorParameter& parameter = m_Controller.Parameters[m_Controller.FindParameter(name)];
        // The lookup goes by hash, so the names are compared as well to catch two that share one.
        if (parameter.Type != type || parameter.Name != name) Fail(element, name + " is already another parameter");
        if (parts.size() > 1) parameter.Default = ToNumber(element, parts[1]);
    }

    /// Without `clip`, the model's clip of the state's own name, if it has one.
    std::shared_ptr<const AnimationClip> FindClip(const XmlElement& state) const {
        const std::string model = m_Root.Attribute("model");
        const std::string name = state.Attribute("clip", state.Attribute("name"));
        const bool isNamed = state.FindAttribute("clip") && !name.empty();
        Asset<AnimationClip> clip;
        // With model "hero", a state Run without `clip` tries "hero:Run" and may end up with none.
        // With `clip` written as Sprint, "hero:Sprint" is tried first, then "Sprint" by itself,
        // and finding neither is an error.
        if (!model.empty() && !name.empty()) clip = Assets::Find<AnimationClip>(model + ':' + name);
        if (!clip && isNamed) clip = Assets::Find<AnimationClip>(name);
        if (!clip && isNamed && !model.empty()) Fail(state, fmt::format("{} has no clip {}", model, name));
        return clip.Share();
    }

    AnimatorState ReadState(const XmlElement& element) const {
        AnimatorState state{.Name = element.Attribute("name")};
        // Read adds each state after this returns, so the search sees only earlier states, and a
        // repeated name fails at its second use.
        if (state.Name.empty() || m_Controller.FindState(state.Name) >= 0) Fail(element, "a state needs its own name");
        state.NameHash = AnimatorHash(state.Name);
        state.FullPathHash = AnimatorHash(fmt::format("{}.{}", AnimatorLayerName, state.Name));
        state.TagHash = AnimatorHash(element.Attribute("tag"));
        state.Speed = Amount(element, "speed").value_or(1);

        state.Clip = FindClip(element);
        if (element.FindChild("Track")) {
            // Tracks go into a copy, because the clip found is an asset that other states and
            // animators may be using. Without one, a new clip takes the state's name.
            auto clip = std::make_shared<AnimationClip>(state.Clip ? *state.Clip : AnimationClip{.Name = state.Name});
            AddTracks(element, *clip);
            state.Clip = clip;
        }
        // The state starts with its clip's events, loop and length. Its own events are added,
        // while a written loop or length takes the place of the clip's.
        if (state.Clip) state.Events = state.Clip->Events;
        state.Loop = Loops(element, state.Clip && state.Clip->Loop);
        state.Length = AddEvents(element, state.Clip ? state.Clip->Length : 0, state.Events);

        for (const std::string& name : WordsOf(element.Attribute("behaviours"))) {
            const TypeInfo* type = FindClass(name);
            // The instance made here only proves that the class can be created as a
            // StateBehaviour, and is dropped at once. The state keeps the type, from which each
            // animator creates its own.
            if (!type || !type->Create<StateBehaviour>()) Fail(element, name + " is not a state behaviour");
            state.Behaviours.push_back(type);
        }
        return state;
    }

    void ReadWaysOf(const XmlElement& element, AnimatorState& state) {
        for (const XmlElement* transition : element.ChildrenNamed("Transition")) {
            state.Transitions.push_back(ReadTransition(*transition));
        }
        // `next` is short for a transition without conditions at the end of the state, and comes
        // after the written ones.
        if (const std::string next = element.Attribute("next"); !next.empty()) {
            state.Transitions.push_back(TransitionTo(element, next));
            state.Transitions.back().ExitTime = 1;
        }
        // `trigger` is short for a transition into this state from any other, under that one
        // condition. These follow the controller's own any-state transitions, which Read has added
        // already.
        if (const std::string* trigger = element.FindAttribute("trigger")) {
            m_Controller.AnyStateTransitions.push_back(TransitionTo(element, state.Name));
            m_Controller.AnyStateTransitions.back().Conditions = {ReadCondition(element, *trigger)};
        }
    }

    AnimatorTransition TransitionTo(const XmlElement& element, const std::string& name) const {
        const int to = m_Controller.FindState(name);
        if (to < 0) Fail(element, "there is no state \"" + name + '"');
        // The fade belongs to the state being entered: with 0.2 on the controller and 0.05 on
        // Jump, going to Jump takes 0.05 and going to a state without a fade takes 0.2.
        return {.To = to, .Fade = Amount(*m_States[to], "fade").value_or(Amount(m_Root, "fade").value_or(0))};
    }

    AnimatorTransition ReadTransition(const XmlElement& element) const {
        AnimatorTransition transition = TransitionTo(element, element.Attribute("to"));
        transition.Fade = Amount(element, "fade").value_or(transition.Fade);
        transition.ExitTime = Amount(element, "at");
        for (const std::string& word : WordsOf(element.Attribute("when"))) {
            transition.Conditions.push_back(ReadCondition(element, word));
        }
        // With neither `when` nor `at`, the transition waits for the end of the state. With `when`
        // alone there is no exit time, so the conditions decide by themselves.
        if (transition.Conditions.empty() && !transition.ExitTime) transition.ExitTime = 1;
        return transition;
    }

    /// "Name", "!Name", "Name=2", "Name!=2", "Name>0.5" or "Name<0.5".
    AnimatorCondition ReadCondition(const XmlElement& element, std::string_view text) const {
        using enum AnimatorCondition::Test;
        AnimatorCondition condition;
        std::string_view name = text;
        if (name.starts_with('!')) {
            name.remove_prefix(1);
            condition.Comparison = Equal;
        }
        // "!=" has to be tried before "=", which it contains: otherwise "Ammo!=2" would be split
        // into "Ammo!" and 2.
        for (const auto& [sign, test] : {std::pair("!=", NotEqual), {"=", Equal}, {"<", Less}, {">", Greater}}) {
            const size_t place = text.find(sign);
            if (place == text.npos) continue;
            name = text.substr(0, place);
            // The 0 only fills the place of the parameter's index, which is looked up below once
            // the name is known.
            condition = {0, test, ToNumber(element, text.substr(place + std::string_view(sign).size()))};
            break;
        }
        condition.Parameter = m_Controller.FindParameter(name);
        if (condition.Parameter < 0) Fail(element, fmt::format("there is no parameter \"{}\"", name));
        return condition;
    }

    XmlElement m_Root;
    std::vector<const XmlElement*> m_States;
    AnimatorController m_Controller;
};

}  // namespace

std::vector<std::string> AnimationAttributes(std::string_view tag) {
    // Templates ask about a tag before CheckForm has seen it, so an unknown one must give an empty
    // list here; the check rejects it afterwards.
    const auto form = std::ranges::find(ElementForms, tag, &ElementForm::Tag);
    return WordsOf(form == std::end(ElementForms) ? "" : form->Attributes);
}

std::shared_ptr<AnimationClip> ReadAnimationClip(const XmlElement& element, const std::string& file) {
    const AnimationReader reader(file);
    reader.CheckForm(element, "Clip");
    auto clip = std::make_shared<AnimationClip>();
    reader.AddTracks(element, *clip);
    clip->Loop = reader.Loops(element, false);
    clip->Length = reader.AddEvents(element, clip->Length, clip->Events);
    return clip;
}

std::shared_ptr<AnimatorController> ReadAnimatorController(const XmlElement& element, const std::string& file) {
    return std::make_shared<AnimatorController>(ControllerReader(element, file).Read());
}
