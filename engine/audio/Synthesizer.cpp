/*
 * Renders a recipe offline into 16-bit mono samples. A song is first unrolled into the same plain
 * notes an effect lists, so one oscillator, filter and envelope path serves both. The notes are
 * summed into a mix of doubles whose length is fixed beforehand, then the mix passes through the
 * DC filter, the master volume and the soft limiter, in that order. A song is treated as a loop
 * throughout: tails wrap to its start and the DC filter is primed across the seam. An empty result
 * is how failure travels from the length checks up to the caller.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace parapet {

namespace {

constexpr double kRate = AudioClip::kFrequency;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest attack and release: a sharper edge clicks.
constexpr double kMinEdge = 0.001;

using Recipe = SynthRecipe;

// A linear congruential generator whose modulus is the natural wrap of uint32_t, so the state must
// stay unsigned and 32 bits wide.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u + 0x6D2B79F5u) { Next(); }
    // Uniform in [-1, 1).
    double Next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, because the low bits of such a generator repeat quickly.
        // 0..16777215 divided by 8388608 gives 0 to just under 2, then shifts down by 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state;
};

// Band-limits the two hard edges of square and saw waves; without it high notes alias harshly.
double PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase step of one frame, so the correction touches
    // about one frame on either side. It is shaped for a jump from -1 to +1: at t = 0 it returns
    // -1, pulling a square's +1 to the midpoint 0. Callers subtract it for a falling edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double EnvelopeLevel(const Recipe::Envelope& env, double t, double held) {
    const double attack = std::max(static_cast<double>(env.attack), kMinEdge);
    const double decay = std::max(static_cast<double>(env.decay), 0.0);
    const double sustain = std::clamp(static_cast<double>(env.sustain), 0.0, 1.0);
    auto heldLevel = [&](double at) {
        if (at < attack) return at / attack;
        // With a decay of 0 this range is empty, so the division by decay is not reached.
        if (at < attack + decay) {
            const double x = 1.0 - (at - attack) / decay;
            return sustain + (1.0 - sustain) * x * x;
        }
        return sustain;
    };
    if (t < held) return heldLevel(t);
    const double release = std::max(static_cast<double>(env.release), kMinEdge);
    const double x = std::max(0.0, 1.0 - (t - held) / release);
    return heldLevel(held) * x * x;
}

// One-pole filter coefficient for a cutoff in Hz.
double OnePole(double cutoff) {
    // The cap at 0.45 of the rate keeps the coefficient at or below about 0.94.
    return 1.0 - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.45) / kRate);
}

int NoteFrames(const Recipe::Note& note) {
    const double release = std::max(static_cast<double>(note.voice.envelope.release), kMinEdge);
    // A negative duration counts as zero; such a note still sounds for its release.
    const double seconds = std::max(0.0f, note.duration) + release;
    // The small allowance keeps float noise (0.2f + 0.1f) from adding a frame.
    return static_cast<int>(std::ceil(seconds * kRate - 1e-3));
}

// Adds one note into mix from startFrame. When wrap is set the mix is a loop and whatever
// rings past its end continues from its start.
void RenderNote(const Recipe::Note& note, long long startFrame, std::vector<double>& mix, bool wrap,
                uint32_t seed) {
    const Recipe::Voice& voice = note.voice;
    const int frames = NoteFrames(note);
    const double held = std::max(0.0f, note.duration);
    // Includes the release, so a slide is still moving while the note fades and arrives as it
    // ends.
    const double total = frames / kRate;
    // The 1 Hz floor keeps the ratio endFreq / startFreq finite in the exponential slide.
    const double startFreq = std::max(1.0f, note.frequency);
    const double endFreq = note.endFrequency > 0.0f ? note.endFrequency : startFreq;
    // Keeps both edges of the square inside the period; at 0 or 1 the wave would be a constant.
    const double duty = std::clamp(static_cast<double>(voice.duty), 0.01, 0.99);
    const double lowpassCoef = voice.lowpass > 0.0f ? OnePole(voice.lowpass) : 1.0;
    const double highpassCoef = voice.highpass > 0.0f ? OnePole(voice.highpass) : 0.0;
    const auto size = static_cast<long long>(mix.size());

    NoiseSource noise(seed);
    double noiseValue = noise.Next();
    double phase = 0.0;
    double low1 = 0.0, low2 = 0.0, highState = 0.0;
    for (int i = 0; i < frames; ++i) {
        long long index = startFrame + i;
        if (wrap) {
            // The modulus lets a note longer than the loop pass over it several times, adding to
            // itself. It needs a mix that isn't empty, which Render ensures.
            index %= size;
        } else if (index >= size) {
            break;
        }
        const double t = i / kRate;
        const double progress = std::min(1.0, t / total);
        double freq = startFreq;
        // Exponential covers equal musical intervals in equal times. Halfway from 150 to 42 Hz it
        // is at about 79 Hz, where linear is at 96.
        if (endFreq != startFreq) {
            freq = voice.slide == Recipe::Slide::Linear
                       ? startFreq + (endFreq - startFreq) * progress
                       : startFreq * std::pow(endFreq / startFreq, progress);
        }
        if (voice.vibratoDepth != 0.0f && voice.vibratoRate > 0.0f) {
            // The depth is the swing to each side: 0.5 semitones multiplies the frequency by at
            // most 2^(0.5/12), about 1.029.
            freq *= std::exp2(voice.vibratoDepth / 12.0 * std::sin(kTwoPi * voice.vibratoRate * t));
        }
        // One whole period per frame is the limit. Noise pitched at or above kRate therefore draws
        // a fresh value on every frame.
        const double dt = std::min(freq / kRate, 1.0);

        double sample = 0.0;
        switch (voice.wave) {
            case Recipe::Wave::Square: {
                sample = phase < duty ? 1.0 : -1.0;
                sample += PolyBlep(phase, dt);
                // Phase measured from the falling edge at duty: with duty 0.25, phase 0.30 becomes
                // 0.05.
                sample -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                // At duty 0.25 the plain wave averages -0.5; removing that leaves levels of 1.5
                // and -0.5.
                sample -= 2.0 * duty - 1.0;  // an uneven duty would carry a DC offset
                break;
            }
            case Recipe::Wave::Saw:
                sample = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Recipe::Wave::Triangle:
                // Starts at zero and rises, like the sine, so a note begins without a step.
                sample = phase < 0.25   ? 4.0 * phase
                         : phase < 0.75 ? 2.0 - 4.0 * phase
                                        : 4.0 * phase - 4.0;
                break;
            case Recipe::Wave::Sine:
                sample = std::sin(kTwoPi * phase);
                break;
            case Recipe::Wave::Noise:
                sample = noiseValue;
                break;
        }
        // Phase is accumulated rather than computed from t, so the waveform stays continuous while
        // a slide or vibrato changes the frequency.
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise holds each value for one period, so its frequency is its pitch.
            if (voice.wave == Recipe::Wave::Noise) noiseValue = noise.Next();
        }

        // Two one-pole stages in series give a steeper cut than the single-stage highpass, which
        // subtracts the slow part of the already lowpassed signal.
        low1 += lowpassCoef * (sample - low1);
        low2 += lowpassCoef * (low1 - low2);
        sample = voice.lowpass > 0.0f ? low2 : sample;
        if (voice.highpass > 0.0f) {
            highState += highpassCoef * (sample - highState);
            sample -= highState;
        }
        // Notes add up here without any bound; SoftLimit brings the sum into range at the end.
        mix[static_cast<std::size_t>(index)] +=
            sample * EnvelopeLevel(voice.envelope, t, held) * voice.volume;
    }
}

// The drum kit of every drum track: short noise and swept-sine hits.
void AddDrum(Recipe::Drum drum, double start, float volume, std::vector<Recipe::Note>& out) {
    auto add = [&](Recipe::Wave wave, float freq, float endFreq, float decay, float release,
                   float level, float lowpass, float highpass) {
        Recipe::Note note;
        note.start = static_cast<float>(start);
        note.duration = decay;
        note.frequency = freq;
        note.endFrequency = endFreq;
        note.voice.wave = wave;
        // The decay doubles as the held time and sustain is 0, so a hit has almost died out when
        // its release begins: a closed hat is down to about 0.0016 of its level. The release still
        // counts toward the slide, so the kick reaches 42 Hz after 0.16 + 0.06 = 0.22 s.
        note.voice.envelope = {0.001f, decay, 0.0f, release};
        note.voice.volume = level * volume;
        note.voice.lowpass = lowpass;
        note.voice.highpass = highpass;
        out.push_back(note);
    };
    using W = Recipe::Wave;
    switch (drum) {
        case Recipe::Drum::Kick:
            add(W::Sine, 150.0f, 42.0f, 0.16f, 0.06f, 1.0f, 0.0f, 0.0f);
            add(W::Noise, 9000.0f, 0.0f, 0.012f, 0.01f, 0.25f, 2500.0f, 0.0f);
            break;
        case Recipe::Drum::Snare:
            add(W::Noise, 48000.0f, 0.0f, 0.11f, 0.05f, 0.55f, 7000.0f, 400.0f);
            add(W::Triangle, 230.0f, 170.0f, 0.06f, 0.03f, 0.45f, 0.0f, 0.0f);
            break;
        case Recipe::Drum::HiHat:
            add(W::Noise, 48000.0f, 0.0f, 0.025f, 0.02f, 0.22f, 0.0f, 6000.0f);
            break;
        // A later closed hat doesn't cut this one short, since hits are independent notes that sum
        // in the mix.
        case Recipe::Drum::OpenHat:
            add(W::Noise, 48000.0f, 0.0f, 0.12f, 0.1f, 0.18f, 0.0f, 5000.0f);
            break;
    }
}

// At 120 bpm with 4 steps per beat a step is 60 / 480 = 0.125 s. Tracks may use their own grid, so
// step numbers of different tracks aren't comparable.
double StepSeconds(const Recipe::Song& song, const Recipe::Track& track) {
    const int stepsPerBeat = track.stepsPerBeat > 0 ? track.stepsPerBeat : song.stepsPerBeat;
    return 60.0 / (static_cast<double>(song.bpm) * std::max(1, stepsPerBeat));
}

// Both the unrolling of notes and the loop length use this value, which keeps them in agreement.
double SongSeconds(const Recipe::Song& song) {
    return Synthesizer::SongBars(song) * std::max(1, song.beatsPerBar) * 60.0 /
           static_cast<double>(song.bpm);
}

// Unrolls every track's repeating pattern over the song into plain notes.
std::vector<Recipe::Note> SongNotes(const Recipe::Song& song) {
    std::vector<Recipe::Note> notes;
    const double songSeconds = SongSeconds(song);
    for (const Recipe::Track& track : song.tracks) {
        // A pattern length of zero would leave offset standing still and the loop below would not
        // end.
        if (track.patternSteps <= 0) continue;
        const double step = StepSeconds(song, track);
        // Rounded because the quotient may land just under a whole number, and truncating would
        // drop the last step.
        const int songSteps = static_cast<int>(std::llround(songSeconds / step));
        for (int offset = 0; offset < songSteps; offset += track.patternSteps) {
            for (const Recipe::Event& event : track.events) {
                const int at = offset + event.step;
                // Stops at the first event past the end, so events must be sorted by step. A
                // 24-step pattern in a 32-step song plays once in full, then its steps 0 to 7.
                if (at >= songSteps) break;
                if (track.drums) {
                    // Drum hits take just the volume from the track's voice; the event's length
                    // and the gate have no effect.
                    AddDrum(event.drum, at * step, track.voice.volume, notes);
                    continue;
                }
                Recipe::Note note;
                note.start = static_cast<float>(at * step);
                // Two steps of 0.125 s at gate 0.85 hold for 0.2125 s, and the release follows. A
                // note near the song's end keeps its full length, and its tail wraps around.
                note.duration = static_cast<float>(event.length * step * track.gate);
                note.frequency = event.frequency;
                note.voice = track.voice;
                notes.push_back(note);
            }
        }
    }
    return notes;
}

// Removes DC with a gentle high-pass (a few Hz). For a loop the filter first runs once around
// it, so its state at the start matches its state at the end and the seam stays continuous.
void BlockDc(std::vector<double>& mix, bool loop) {
    constexpr double r = 0.9995;
    double previousIn = 0.0, previousOut = 0.0;
    if (loop && !mix.empty()) {
        // In a loop the frame before the first is the last one. The priming pass starts with an
        // output of 0, and that error shrinks by r on each frame, to under 1% after 10000.
        previousIn = mix.back();
        for (double x : mix) {
            previousOut = x - previousIn + r * previousOut;
            previousIn = x;
        }
    }
    for (double& x : mix) {
        // The input is saved first because x is overwritten in place and the next frame needs the
        // unfiltered value.
        const double in = x;
        x = in - previousIn + r * previousOut;
        previousIn = in;
        previousOut = x;
    }
}

// Unchanged below the knee, then bends smoothly toward the ceiling without reaching it.
double SoftLimit(double x) {
    constexpr double knee = 0.6;
    constexpr double room = Synthesizer::kCeiling - knee;
    const double magnitude = std::abs(x);
    if (magnitude <= knee) return x;
    // tanh has slope 1 at zero, so the curve leaves the knee without a kink. An input of 0.95
    // comes out near 0.87, and 2.0 just under 0.95.
    return std::copysign(knee + room * std::tanh((magnitude - knee) / room), x);
}

}  // namespace

int Synthesizer::SongBars(const SynthRecipe::Song& song) {
    // An explicit count wins even when a pattern is longer; the pattern is then cut at the song's
    // end.
    if (song.bars > 0) return song.bars;
    const int beatsPerBar = std::max(1, song.beatsPerBar);
    int bars = 1;
    for (const SynthRecipe::Track& track : song.tracks) {
        const int stepsPerBeat = track.stepsPerBeat > 0 ? track.stepsPerBeat : song.stepsPerBeat;
        const int stepsPerBar = std::max(1, stepsPerBeat) * beatsPerBar;
        // Rounds up to whole bars: 20 steps at 16 per bar give (20 + 15) / 16 = 2.
        bars = std::max(bars, (track.patternSteps + stepsPerBar - 1) / stepsPerBar);
    }
    return bars;
}

int Synthesizer::SongFrames(const SynthRecipe::Song& song) {
    // Tested before SongSeconds divides by the tempo. Render takes a length of 0 as nothing to
    // play.
    if (song.bpm <= 0.0f) return 0;
    const double seconds = SongSeconds(song);
    if (seconds > kMaxSeconds) return 0;
    return static_cast<int>(std::llround(seconds * kRate));
}

std::vector<int16_t> Synthesizer::Render(const SynthRecipe& recipe) {
    const bool loop = recipe.song.has_value();
    std::vector<Recipe::Note> songNotes;
    if (loop) songNotes = SongNotes(*recipe.song);
    // When a song is set, the recipe's own notes are ignored.
    const std::vector<Recipe::Note>& notes = loop ? songNotes : recipe.notes;

    long long frames = 0;
    if (loop) {
        frames = SongFrames(*recipe.song);
    } else {
        // An effect lasts until its latest note has finished its release, whatever the order of
        // the list.
        for (const Recipe::Note& note : notes) {
            const long long start = std::llround(std::max(0.0f, note.start) * kRate);
            frames = std::max(frames, start + NoteFrames(note));
        }
        if (frames > static_cast<long long>(kMaxSeconds * kRate)) frames = 0;
    }
    if (frames <= 0) return {};

    std::vector<double> mix(static_cast<std::size_t>(frames), 0.0);
    uint32_t noteSeed = recipe.seed;
    for (const Recipe::Note& note : notes) {
        // Each note draws its own noise, so adding a note leaves the others' noise unchanged.
        noteSeed = noteSeed * 747796405u + 2891336453u;
        // Must round exactly as the length calculation above does, or the last note could lose its
        // final frame.
        const long long start = std::llround(std::max(0.0f, note.start) * kRate);
        RenderNote(note, start, mix, loop, noteSeed);
    }
    // Runs before the limiter because the filter can raise peaks, which would then pass the
    // ceiling.
    BlockDc(mix, loop);

    std::vector<int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Volume goes in ahead of the limiter, so a loud recipe is squeezed harder instead of
        // clipping. The largest output is about 0.95 * 32767 = 31129.
        const double limited = SoftLimit(mix[i] * recipe.volume);
        out[i] = static_cast<int16_t>(std::lround(limited * 32767.0));
    }
    return out;
}

std::shared_ptr<AudioClip> Synthesizer::Build(std::string_view name, const SynthRecipe& recipe) {
    std::vector<int16_t> samples = Render(recipe);
    if (samples.empty()) {
        Log::Error("Synth recipe '", name, "' renders no sound (no notes, or longer than ",
                   kMaxSeconds, " s)");
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, 1, std::move(samples));
}

}  // namespace parapet
