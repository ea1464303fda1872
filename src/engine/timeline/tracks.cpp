/*
 * Turns the weighted clips of a track into a node's activity, poses and sounds. Each track creates
 * a mixer, which gets ProcessFrame for every step of playing; a timeline that loops may take
 * several steps in one frame. The motion and sound mixers remember the time of their last step and
 * compare it with PreviousTime. Where the two differ, playing has jumped, and events at the very
 * start of the step count, or the sound starts anew from its place in the clip.
 */
#include "engine/timeline/tracks.h"

#include "engine/animation/pose.h"
#include "engine/audio/audio_source.h"

#include <cmath>

namespace {

class ActivationMixer : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override {
        if (frame.Binding) frame.Binding->SetActive(frame.Strongest() != nullptr);
    }
};

class MotionMixer : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override {
        if (!frame.Binding) return;
        if (frame.Binding != m_Root) Bind(frame);
        // When a timeline of 4 s loops, the last step ended at 4 and the next comes from 0, so the
        // two times differ.
        if (frame.Time < m_Time || frame.PreviousTime != m_Time) m_HasJumped = true;
        m_Time = frame.Time;

        ShowPose(frame);
        for (size_t i = 0; i < m_Clips.size(); ++i) {
            if (m_Clips[i]) RaiseEvents(frame, *frame.Inputs[i].Clip.As<MotionClip>(), *m_Clips[i]);
        }
        m_HasJumped = false;
    }

private:
    static bool Loops(const MotionClip& motion, const AnimationClip& clip) {
        return (motion.Loop || clip.Loop) && clip.Length > 0;
    }

    void Bind(const TimelineFrame& frame) {
        m_Root = frame.Binding;
        m_Binding.emplace(m_Root);
        m_Clips.clear();
        for (const TimelineInput& input : frame.Inputs) {
            const Handle<MotionClip> motion = input.Clip.As<MotionClip>();
            // Adds an entry even for an input without an animation, so that one index fits
            // m_Clips, the binding and the frame's inputs.
            m_Binding->Add(m_Clips.emplace_back(motion ? motion->Clip.Share() : nullptr).get());
        }
    }

    void ShowPose(const TimelineFrame& frame) {
        float total = 0;
        for (size_t i = 0; i < m_Clips.size(); ++i) {
            if (!m_Clips[i]) continue;
            const TimelineInput& input = frame.Inputs[i];
            const MotionClip& motion = *input.Clip.As<MotionClip>();
            // A clip that ended within this frame still shows its last key, unless another has taken over.
            const bool hasJustEnded = frame.PreviousTime < motion.End() && motion.End() <= frame.Time;
            // A clip that ends at 2 weighs 0 in a step from 1.9 to 2.1, yet its local time is held
            // at its end. Giving it full weight once writes that final pose, where the last one
            // shown would otherwise be that of 1.9.
            const float weight = hasJustEnded && motion.EaseOut <= 0 && !frame.Strongest() ? 1 : input.Weight;
            if (weight <= 0) continue;

            double time = input.LocalTime * motion.Speed;
            if (Loops(motion, *m_Clips[i])) time = std::fmod(time, m_Clips[i]->Length);
            m_Binding->Sample(static_cast<int>(i), static_cast<float>(time), total > 0 ? m_Other : m_Pose);
            // Folding in each clip by its share of the weight so far gives a weighted mean:
            // weights of 0.5, 0.25 and 0.25 blend the second by 1/3 and the third by 1/4.
            if (total > 0) m_Binding->Blend(m_Pose, m_Other, weight / (total + weight));
            total += weight;
        }
        if (total <= 0) return;
        // The missing weight goes to the rest pose, so a lone clip at 0.6 is mixed with 0.4 of it.
        // The tolerance ignores rounding where eases add up to 1.
        if (total < 0.999f) m_Binding->Blend(m_Pose, m_Binding->RestPose(), 1 - total);
        m_Binding->WriteAll(m_Pose);
    }

    void RaiseEvents(const TimelineFrame& frame, const MotionClip& motion, const AnimationClip& clip) const {
        if (clip.Events.empty() || motion.Speed <= 0) return;
        const double until = std::min(frame.Time, motion.End());
        // Walks the laps in timeline seconds. A looping clip of length 2 at speed 2 that begins at
        // 1 starts laps at 1, 2, 3 and so on, and its event at 0.5 falls 0.25 s into each. No lap
        // starts at the clip's very end.
        for (double lap = motion.Begin; lap <= until && lap < motion.End(); lap += clip.Length / motion.Speed) {
            for (const AnimationEvent& event : clip.Events) {
                const double at = lap + event.Time / motion.Speed;
                // An event exactly at PreviousTime was raised by the step that ended there, unless
                // playing has jumped to that time.
                const bool isNew = m_HasJumped ? at >= frame.PreviousTime : at > frame.PreviousTime;
                // The node is tested for each event, because the handler of an earlier one may
                // have destroyed it.
                if (isNew && at <= until && m_Root) detail::RaiseAnimationEvent(m_Root, event);
            }
            if (!Loops(motion, clip)) break;
        }
    }

    Handle<Node> m_Root;
    std::vector<std::shared_ptr<AnimationClip>> m_Clips;
    std::optional<detail::PoseBinding> m_Binding;
    detail::Pose m_Pose;
    detail::Pose m_Other;
    double m_Time = 0;
    bool m_HasJumped = true;
};

class SoundMixer : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override {
        const TimelineInput* input = frame.Strongest();
        // Sounds weigh 1 throughout, so the one that began first wins. With sounds at 0 to 3 and 2
        // to 5, the second is heard from 3 on, starting 1 s into it.
        const Handle<SoundClip> sound = input ? input->Clip.As<SoundClip>() : nullptr;
        const bool hasJumped = std::exchange(m_Time, frame.Time) != frame.PreviousTime;
        // Leaves a sound that is already playing alone; setting its position every frame would
        // keep restarting it.
        if (sound == m_Sounding && !hasJumped) return;

        Silence();
        if (!sound || !frame.Binding) return;
        m_Sounding = sound;
        m_Source = frame.Binding->GetOrAddComponent<AudioSource>();
        m_Source->SetClip(sound->Clip);
        m_Source->SetLoop(sound->Loop);
        m_Source->SetPosition(input->LocalTime);
        m_Source->Play();
    }

    void OnPause() override { Silence(); }
    void OnDestroy() override { Silence(); }

private:
    void Silence() {
        if (m_Source) m_Source->SetClip(nullptr);
        // Forgetting the source and the clip makes the next ProcessFrame start the sound again at
        // its local time, which is how it comes back after a pause.
        m_Source = nullptr;
        m_Sounding = nullptr;
    }

    Handle<AudioSource> m_Source;
    Handle<SoundClip> m_Sounding;
    double m_Time = 0;
};

}  // namespace

std::unique_ptr<TimelineMixer> ActivationTrack::CreateMixer(int) { return std::make_unique<ActivationMixer>(); }

std::unique_ptr<TimelineMixer> MotionTrack::CreateMixer(int) { return std::make_unique<MotionMixer>(); }

std::unique_ptr<TimelineMixer> SoundTrack::CreateMixer(int) { return std::make_unique<SoundMixer>(); }
