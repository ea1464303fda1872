/*
 * Turns recipes into 16-bit mono WAV files, for sound effects and voice lines or for looping
 * music. Both generators mix notes into one buffer of float samples, where the sounds add up, then
 * echo the mix, and at the end scale it to a peak and write the bytes. The order matters: the echo
 * repeats just what has been played before it. A buffer made with a loop length keeps that length
 * and wraps round, while the other kind grows with its notes.
 */
#include "art/generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SampleRate = 24000;
// Each word needs an entry in the Timbres of Play, whose lookup throws for an unknown voice.
constexpr const char* Voices = "bell pluck flute pad bass thump noise whoosh";

struct SynthNote {
    std::string Voice;
    // Start and Length are in seconds and Pitch in hertz. Gain only weighs a note against the
    // others, as Wave rescales the whole mix.
    float Start, Length, Pitch, Gain;
    float Slide = 1;  ///< What the pitch has been multiplied by at the end.
};

/// "C4", "F#5" or "Bb3", in hertz.
float PitchOf(const std::string& note, const Recipe& recipe, const std::string& attribute) {
    // The position in this string is the number of semitones above C: D is 2, F is 5, A is 9.
    const size_t letter = std::string_view("C D EF G A B").find(note.front());
    const int accidental = note.size() != 3 ? 0 : note[1] == '#' ? 1 : note[1] == 'b' ? -1 : 0;
    if (letter == std::string::npos || note.size() != (accidental ? 3 : 2) || note.back() < '0' || note.back() > '8')
        recipe.Fail('"' + note + "\" is not a note", attribute);
    // A4 is the reference at 440. "Bb3" gives 11 - 1 - 9 = 1 semitone and -1 octave, so about 233
    // hertz.
    return 440 * std::exp2((int(letter) + accidental - 9) / 12.f + float(note.back() - '4'));
}

class SynthTrack {
public:
    /// With a `loop` length, what rings on past the end is heard at the start.
    explicit SynthTrack(float loop = 0) : m_Loops(loop > 0), m_Samples(size_t(loop * SampleRate)) {}

    void Play(const SynthNote& note) {
        struct Timbre {
            std::array<float, 4> Harmonics;
            float Attack, Decay, Vibrato;
        };
        // Attack is in seconds, but Decay is spread over the whole note: 4 ends at exp(-4), about
        // 2% of the strength, however long the note is. Voices without harmonics are made from
        // filtered noise.
        static const std::map<std::string, Timbre> Timbres = {
            {"bell", {{1, 0.12f, 0, 0.2f}, 0.003f, 4, 0}},
            {"pluck", {{1, 0.5f, 0.25f, 0.12f}, 0.004f, 4, 0}},
            {"flute", {{1, 0.25f, 0.12f, 0.03f}, 0.03f, 0.5f, 0.004f}},
            {"pad", {{1, 0.35f, 0.15f, 0}, 0.35f, 0.3f, 0.002f}},
            {"bass", {{1, 0.5f, 0.2f, 0}, 0.008f, 1.5f, 0}},
            {"thump", {{1, 0.1f, 0, 0}, 0.002f, 4, 0}},
            {"noise", {{}, 0.002f, 5, 0}},
            {"whoosh", {{}, 0.12f, 1, 0}},
        };
        const Timbre& timbre = Timbres.at(note.Voice);
        const size_t first = size_t(note.Start * SampleRate), count = size_t(note.Length * SampleRate);
        if (!m_Loops) m_Samples.resize(std::max(m_Samples.size(), first + count));

        float phase = 0, low = 0, band = 0, pitch = note.Pitch, decay = 1;
        // Factors for one sample, which multiply up to the full slide and decay after `count`
        // samples.
        const float slide = std::pow(note.Slide, 1.f / count), fall = std::exp(-timbre.Decay / count);
        for (size_t i = 0; i < count; ++i, pitch *= slide, decay *= fall) {
            const float time = float(i) / SampleRate, step = 2 * HalfTurn * pitch / SampleRate;
            float value = 0;
            if (timbre.Harmonics[0] == 0) {
                // The noise goes through a resonant filter centred on the pitch. The cap, about
                // 4200 hertz, keeps it stable: from a step of about 1.42 on, its state would grow
                // without end.
                const float tuning = std::min(step, 1.1f);
                low += tuning * band;
                band += tuning * (m_Dice(-1, 1) - low - 0.7f * band);
                value = band * 1.5f;
            } else {
                phase += step * (timbre.Vibrato > 0 ? 1 + timbre.Vibrato * std::sin(time * 33) : 1);
                // Taking off a full turn keeps the phase small and precise, and is inaudible since
                // the harmonics are whole multiples.
                if (phase > 2 * HalfTurn) phase -= 2 * HalfTurn;
                float strength = 1;
                // Harmonics from half the sample rate up are left out, as they would fold back as
                // false tones. Each higher one fades faster, by another square root of the decay.
                for (int h = 0; h < 4 && step * (h + 1) < HalfTurn; ++h, strength *= std::sqrt(decay))
                    value += timbre.Harmonics[h] * strength * std::sin(phase * (h + 1));
            }
            // Rises over the attack and falls to zero over the last fifth of the note, so that
            // neither end clicks.
            const float envelope = std::min({1.f, time / timbre.Attack, (1 - float(i) / count) * 5}) * decay;
            // The remainder only matters in a loop, as the buffer otherwise already reaches the
            // end of the note.
            m_Samples[(first + i) % m_Samples.size()] += value * envelope * note.Gain;
        }
    }

    void Echo(float seconds, float gain) {
        // The repeats are taken from a copy, or they would be echoed again themselves. A gain of
        // 0.3 gives repeats of 0.3, 0.135 and 0.061.
        const std::vector<float> dry = m_Samples;
        const size_t delay = size_t(seconds * SampleRate);
        if (!m_Loops) m_Samples.resize(dry.size() + 3 * delay);
        for (size_t repeat = 1; repeat <= 3; ++repeat, gain *= 0.45f) {
            for (size_t i = 0; i < dry.size(); ++i) m_Samples[(i + repeat * delay) % m_Samples.size()] += dry[i] * gain;
        }
    }

    /// Scaled so that its loudest sample is `peak`.
    std::string Wave(float peak) const {
        // Above zero, so that a silent track is not divided by zero.
        float loudest = 1e-6f;
        for (const float sample : m_Samples) loudest = std::max(loudest, std::abs(sample));

        const uint32_t size = m_Samples.size() * 2;
        std::string bytes = "RIFF";
        AppendBytes(bytes, size + 36);
        bytes += "WAVEfmt ";
        // The header's length; PCM, one channel; samples and bytes a second; two bytes a sample, 16 bits.
        AppendBytes(bytes, std::array<uint32_t, 5>{16, 1 | 1 << 16, SampleRate, SampleRate * 2, 2 | 16 << 16});
        bytes += "data";
        AppendBytes(bytes, size);
        std::vector<int16_t> samples(m_Samples.size());
        std::ranges::transform(m_Samples, samples.begin(),
                               [&](float sample) { return int16_t(sample / loudest * peak * 32767); });
        // The samples are copied in the machine's byte order, and WAV wants little-endian.
        return bytes.append(reinterpret_cast<const char*>(samples.data()), size);
    }

private:
    bool m_Loops;
    std::vector<float> m_Samples;
    // The notes draw from it in turn, so the order of the noise notes shapes their samples.
    Dice m_Dice{1};
};

void PlayChord(SynthTrack& track, const Recipe& recipe, std::string chord, float start, float eighth, bool driving) {
    const bool minor = chord.size() > 1 && chord.back() == 'm';
    if (minor) chord.pop_back();
    float root = PitchOf(chord + '3', recipe, "chords");
    // Keeps the roots between about 104 and 196 hertz: A3 at 220 becomes 110, while G3 at 196
    // stays.
    if (root > 200) root /= 2;
    const float tones[] = {root, root * std::exp2((minor ? 3 : 4) / 12.f), root * std::exp2(7 / 12.f), root * 2};

    // Nine eighths in a bar of eight, so that the pad overlaps the next chord.
    for (int i = 0; i < 3; ++i) track.Play({"pad", start, eighth * 9, tones[i] * 2, 0.1f});
    for (int i = 0; i < 8; ++i) {
        constexpr int Pattern[] = {0, 2, 3, 1, 2, 3, 2, 1};
        const float at = start + i * eighth;
        track.Play({"pluck", at, eighth * 3, tones[Pattern[i]] * 2, i % 2 ? 0.13f : 0.18f});
        // Driving bass plays on every eighth, with the fourth and eighth an octave higher;
        // otherwise two long notes fill the bar.
        if (driving || i % 4 == 0)
            track.Play({"bass", at, eighth * (driving ? 0.9f : 3.8f), root / (i % 4 == 3 ? 1 : 2), 0.3f});
        if (!driving) continue;
        track.Play({"noise", at, 0.05f, 6000, 0.07f});
        // The slide drops the drum from 130 to 39 hertz.
        if (i % 4 == 0 || i == 5) track.Play({"thump", at, 0.16f, 130, 0.6f, 0.3f});
        if (i % 4 == 2) track.Play({"noise", at, 0.16f, 1800, 0.35f});
    }
}

}  // namespace

ArtFiles GenerateSound(const Recipe& recipe) {
    SynthTrack track;
    if (recipe.Children().empty()) recipe.Fail("a sound needs a <Play>");
    for (const Recipe& play : recipe.Children()) {
        float start = play.Number("at", 0, 0, 10);
        if (play.Words("notes").empty()) play.Fail("<Play> needs \"notes\"");
        for (const std::string& note : play.Words("notes")) {
            track.Play({play.Choice("voice", Voices), start, play.Number("length", 0.3f, 0.01f, 10),
                        PitchOf(note, play, "notes"), play.Number("gain", 1, 0, 10),
                        play.Number("slide", 1, 0.01f, 50)});
            // The step is independent of the length, so by default notes of 0.3 seconds start 0.07
            // apart and overlap.
            start += play.Number("step", 0.07f, 0, 10);
        }
    }
    if (recipe.Has("echo")) track.Echo(recipe.Number("echo", 0, 0.01f, 1), 0.3f);

    ArtFiles files;
    const std::string wave = track.Wave(recipe.Number("volume", 0.5f, 0, 1));
    const std::string folder = recipe.Choice("folder", "ui effect voice");
    for (const std::string& name : recipe.Names("name")) {
        if (folder != "voice") {
            files["sound/" + folder + '/' + name + ".wav"] = wave;
            continue;
        }
        // A voice line goes to its speaker's bundle of each voice language, where the voice manager looks for it.
        const int speaker = int(recipe.Number("speaker", 0, 1, 1e8f));
        for (const char* language : {"en", "kr", "jp"})
            files[fmt::format("voice/{}.{}/{}.wav", speaker, language, name)] = wave;
    }
    return files;
}

ArtFiles GenerateMusic(const Recipe& recipe) {
    // A beat is two eighths: a tempo of 100 gives 0.3 seconds.
    const float eighth = 30 / recipe.Number("tempo", 100, 40, 240);
    const std::vector<std::string> chords = recipe.Words("chords");
    std::vector<std::string> melody = recipe.Words("melody");
    // Bar lines are only for reading and must go before the steps are counted.
    std::erase(melody, "|");
    if (chords.empty() || melody.size() != chords.size() * 8)
        recipe.Fail("the melody needs eight steps for each chord", "melody");

    SynthTrack track(eighth * melody.size());
    const bool driving = recipe.Choice("drums", "false true") == "true";
    for (size_t bar = 0; bar < chords.size(); ++bar)
        PlayChord(track, recipe, chords[bar], bar * 8 * eighth, eighth, driving);

    const std::string voice = recipe.Choice("voice", Voices);
    for (size_t step = 0; step < melody.size(); ++step) {
        // A "-" is already counted in the note it holds; after a rest or at the very start it is
        // silent.
        if (melody[step] == "-" || melody[step] == ".") continue;
        size_t held = 1;
        while (step + held < melody.size() && melody[step + held] == "-") ++held;
        // "C4 - - ." holds three steps, 0.94 seconds at a tempo of 100. The extra time carries the
        // fade into the next step, and lets a bell ring.
        const float length = held * eighth + (voice == "bell" ? 0.8f : 0.04f);
        track.Play({voice, step * eighth, length, PitchOf(melody[step], recipe, "melody"), 0.36f});
    }
    track.Echo(eighth * 1.5f, driving ? 0.12f : 0.26f);

    ArtFiles files;
    const std::string folder = recipe.Choice("builtin", "false true") == "true" ? "sound/bgm/builtin/" : "sound/bgm/";
    for (const std::string& name : recipe.Names("name")) files[folder + name + ".wav"] = track.Wave(0.6f);
    return files;
}
