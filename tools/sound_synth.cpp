#include "tools/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace tools {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Peak = 0.89f;  // about -1 dB below full scale

// A small fixed-seed noise source, so that every build makes the same files.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : s_(seed) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }

  private:
    std::uint32_t s_;
};

// One-pole low-pass filter; the cut-off may change every sample.
class LowPass {
  public:
    float step(float in, float cutoff_hz) {
        const float a = 1.0f - std::exp(-2.0f * Pi * cutoff_hz / SampleRate);
        y_ += a * (in - y_);
        return y_;
    }

  private:
    float y_ = 0;
};

std::vector<float> make(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * SampleRate), 0.0f);
}

// Attack ramp and exponential decay, time in seconds.
float envelope(float t, float attack, float decay) {
    const float rise = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
    return rise * std::exp(-t / decay);
}

// Fades the last `seconds` to silence so the clip never ends on a click.
void fade_out(std::vector<float>& s, float seconds) {
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * SampleRate));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Gentle saturation: makes the bang denser without hard clipping.
void saturate(std::vector<float>& s, float drive) {
    for (auto& v : s) v = std::tanh(v * drive);
}

// ---------------------------------------------------------------------------- the toolkit

constexpr float TwoPi = 2 * Pi;

std::size_t samples_in(float seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

float midi_hz(float key) {
    return 440.0f * std::pow(2.0f, (key - 69.0f) / 12.0f);
}

// A sound built up note by note. A loop's track wraps: what rings on past its end sounds at
// its start, so that it runs round without a seam.
class Track {
  public:
    Track(std::size_t length, bool wraps) : s_(length, 0.0f), wraps_(wraps) {}
    void add(std::size_t at, float v) {
        if (wraps_)
            s_[at % s_.size()] += v;
        else if (at < s_.size())
            s_[at] += v;
    }
    std::size_t size() const { return s_.size(); }
    std::vector<float>& samples() { return s_; }

  private:
    std::vector<float> s_;
    bool wraps_;
};

// An effect as it ships: faded out at its end (so it never stops on a click) and brought to
// its level.
std::vector<float> finished(Track& track, float fade, float peak) {
    std::vector<float> v = std::move(track.samples());
    fade_out(v, fade);
    normalise(v, peak);
    return v;
}

// The step a band-limited saw or pulse needs at its jumps (polyBLEP), so that high notes do
// not fold back as harsh tones below them.
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
  public:
    // One sample of each wave at `hz`, the phase moving on once per call of `advance`.
    float saw(float hz) const { return 2.0f * phase_ - 1.0f - blep(phase_, hz / SampleRate); }
    float pulse(float hz, float duty) const {
        const float dt = hz / SampleRate;
        float shifted = phase_ + 1.0f - duty;
        shifted -= std::floor(shifted);
        return (phase_ < duty ? 1.0f : -1.0f) + blep(phase_, dt) - blep(shifted, dt);
    }
    float sine() const { return std::sin(TwoPi * phase_); }
    void advance(float hz) {
        phase_ += hz / SampleRate;
        phase_ -= std::floor(phase_);
    }

  private:
    float phase_ = 0;
};

// A two-pole filter (the usual "cookbook" biquad); the cut-off may move from sample to sample.
class Filter {
  public:
    enum Kind { Low, High, Band };
    explicit Filter(Kind kind, float q = 0.707f) : kind_(kind), q_(q) {}
    float step(float x, float hz) {
        if (hz != hz_) tune(hz);
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    void tune(float hz) {
        hz_ = hz;
        const float w = TwoPi * std::clamp(hz, 10.0f, SampleRate * 0.45f) / SampleRate;
        const float cw = std::cos(w), alpha = std::sin(w) / (2 * q_), a0 = 1 + alpha;
        if (kind_ == Low) {
            b0_ = b2_ = (1 - cw) / 2 / a0;
            b1_ = (1 - cw) / a0;
        } else if (kind_ == High) {
            b0_ = b2_ = (1 + cw) / 2 / a0;
            b1_ = -(1 + cw) / a0;
        } else {
            b0_ = alpha / a0;
            b1_ = 0;
            b2_ = -alpha / a0;
        }
        a1_ = -2 * cw / a0;
        a2_ = (1 - alpha) / a0;
    }

    Kind kind_;
    float q_;
    float hz_ = -1;
    float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A note's loudness `t` seconds after it starts, held for `gate` seconds: it rises over
// `attack`, falls over `decay` to `sustain`, and after the gate dies away over `release`.
struct Adsr {
    float attack, decay, sustain, release;
    float at(float t, float gate) const {
        auto held = [&](float u) {
            if (u < attack) return u / attack;
            return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
        };
        if (t < gate) return held(t);
        const float from = held(gate), after = t - gate;
        return after >= release ? 0.0f : from * (1.0f - after / release);
    }
    float length(float gate) const { return gate + release; }
};

// The instruments. Each adds one note to a track at sample `at`, held `gate` seconds, and
// rings on until it has died away (cut off sooner, it would click).
void bass(Track& out, std::size_t at, float gate, float hz, float loud) {
    constexpr Adsr env{0.004f, 0.12f, 0.55f, 0.05f};
    Oscillator osc;
    Filter lp(Filter::Low, 0.9f);
    const std::size_t n = samples_in(env.length(gate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float raw = 0.7f * osc.saw(hz) + 0.3f * osc.pulse(hz, 0.5f);
        osc.advance(hz);
        const float v = lp.step(raw, 220.0f + 1300.0f * std::exp(-t / 0.07f));
        out.add(at + i, loud * env.at(t, gate) * v);
    }
}

void pad(Track& out, std::size_t at, float gate, float hz, float loud) {
    constexpr Adsr env{0.25f, 0.6f, 0.8f, 0.45f};
    constexpr float detune[] = {0.996f, 1.0f, 1.0045f};
    Oscillator osc[3];
    Filter lp(Filter::Low, 0.6f);
    const std::size_t n = samples_in(env.length(gate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        float raw = 0;
        for (int k = 0; k < 3; ++k) {
            raw += osc[k].saw(hz * detune[k]);
            osc[k].advance(hz * detune[k]);
        }
        out.add(at + i, loud * env.at(t, gate) * lp.step(raw / 3, 1000.0f));
    }
}

void lead(Track& out, std::size_t at, float gate, float hz, float loud) {
    constexpr Adsr env{0.012f, 0.25f, 0.7f, 0.12f};
    Oscillator osc, wobble;
    Filter lp(Filter::Low, 0.8f);
    const std::size_t n = samples_in(env.length(gate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        // A singer's vibrato, coming in once the note has settled.
        const float depth = 0.006f * std::clamp((t - 0.18f) / 0.25f, 0.0f, 1.0f);
        const float f = hz * (1.0f + depth * wobble.sine());
        wobble.advance(5.2f);
        const float raw = 0.55f * osc.pulse(f, 0.35f) + 0.45f * osc.sine();
        osc.advance(f);
        out.add(at + i, loud * env.at(t, gate) * lp.step(raw, 2600.0f));
    }
}

void pluck(Track& out, std::size_t at, float hz, float loud) {
    Oscillator osc;
    Filter lp(Filter::Low, 1.2f);
    const std::size_t n = samples_in(0.8f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float raw = osc.saw(hz);
        osc.advance(hz);
        const float v = lp.step(raw, 500.0f + 3200.0f * std::exp(-t / 0.05f));
        out.add(at + i, loud * envelope(t, 0.002f, 0.09f) * v);
    }
}

// A brass note: it scoops up to its pitch and brightens as it swells.
void brass(Track& out, std::size_t at, float gate, float hz, float loud, float vibrato = 0.004f) {
    constexpr Adsr env{0.035f, 0.2f, 0.8f, 0.16f};
    Oscillator osc, wobble;
    Filter lp(Filter::Low, 1.1f);
    const std::size_t n = samples_in(env.length(gate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float scoop = 1.0f - 0.02f * std::exp(-t / 0.025f);
        const float depth = vibrato * std::clamp((t - 0.2f) / 0.3f, 0.0f, 1.0f);
        const float f = hz * scoop * (1.0f + depth * wobble.sine());
        wobble.advance(5.5f);
        const float level = env.at(t, gate);
        const float raw = osc.saw(f);
        osc.advance(f);
        out.add(at + i, loud * level * lp.step(raw, 400.0f + 2600.0f * level));
    }
}

void kick(Track& out, std::size_t at, float loud) {
    float phase = 0;
    const std::size_t n = samples_in(0.8f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        phase += TwoPi * (44.0f + 80.0f * std::exp(-t / 0.035f)) / SampleRate;
        out.add(at + i, loud * std::sin(phase) * envelope(t, 0.001f, 0.11f));
    }
}

void snare(Track& out, std::size_t at, float loud, Noise& noise) {
    Filter bp(Filter::Band, 0.7f);
    float phase = 0;
    const std::size_t n = samples_in(0.4f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        phase += TwoPi * 185.0f / SampleRate;
        const float rattle = bp.step(noise.next(), 3200.0f) * envelope(t, 0.001f, 0.055f);
        const float body = std::sin(phase) * envelope(t, 0.001f, 0.03f);
        out.add(at + i, loud * (1.6f * rattle + 0.5f * body));
    }
}

void hat(Track& out, std::size_t at, float loud, float decay, Noise& noise) {
    Filter hp(Filter::High, 0.8f);
    const std::size_t n = samples_in(decay * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        out.add(at + i, loud * hp.step(noise.next(), 7000.0f) * envelope(t, 0.0005f, decay));
    }
}

// A struck metal or glass partial: a sine that rings down.
void ring(Track& out, std::size_t at, float hz, float loud, float decay) {
    const std::size_t n = samples_in(decay * 7);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        out.add(at + i, loud * std::sin(TwoPi * hz * t) * envelope(t, 0.0015f, decay));
    }
}

// `process` run on the loop as it sounds the second time round, after once before it: the
// echoes and filters then carry on across the seam as they do everywhere else.
template <typename Process>
std::vector<float> round_the_loop(const std::vector<float>& loop, Process process) {
    std::vector<float> three;
    for (int k = 0; k < 3; ++k) three.insert(three.end(), loop.begin(), loop.end());
    process(three);
    return std::vector<float>(three.begin() + static_cast<std::ptrdiff_t>(loop.size()),
                              three.begin() + static_cast<std::ptrdiff_t>(2 * loop.size()));
}

// A small room: three damped echoes fed back, mixed under the sound.
void room(std::vector<float>& s, float mix) {
    const std::size_t d1 = samples_in(0.0437f), d2 = samples_in(0.0613f), d3 = samples_in(0.21f);
    std::vector<float> wet(s.size(), 0.0f);
    Filter damp1(Filter::Low), damp2(Filter::Low), damp3(Filter::Low);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float a = i >= d1 ? damp1.step(wet[i - d1], 3000.0f) : 0.0f;
        const float b = i >= d2 ? damp2.step(wet[i - d2], 2500.0f) : 0.0f;
        const float c = i >= d3 ? damp3.step(wet[i - d3], 1800.0f) : 0.0f;
        wet[i] = s[i] + 0.3f * a + 0.22f * b + 0.18f * c;
    }
    // Below the lowest note is only a drift away from zero: it goes.
    Filter floor(Filter::High, 0.7f);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = floor.step(s[i] + mix * (wet[i] - s[i]), 25.0f);
}

struct Note {
    float beat, beats, key, loud;
};

// A piece of music: `beats` beats at `bpm`, looping.
class Score {
  public:
    Score(float bpm, float beats)
        : beat_(60.0f / bpm), track_(samples_in(beats * 60.0f / bpm), true) {}
    std::size_t at(float beat) const { return samples_in(beat * beat_); }
    float seconds(float beats) const { return beats * beat_; }
    Track& track() { return track_; }

  private:
    float beat_;
    Track track_;
};

// A chord held through each bar of eight, and a tune over them, each note of it held for
// `legato` of its length.
using Chords = float[8][3];
void chords_and_tune(Score& score, const Chords& chords, float pad_loud, std::span<const Note> tune,
                     float legato, float lead_loud) {
    for (int bar = 0; bar < 8; ++bar)
        for (float key : chords[bar])
            pad(score.track(), score.at(4.0f * bar), score.seconds(3.8f), midi_hz(key), pad_loud);
    for (const Note& n : tune)
        lead(score.track(), score.at(n.beat), score.seconds(n.beats) * legato, midi_hz(n.key),
             lead_loud * n.loud);
}

// The music as it ships: played in a small room, its peaks rounded off, at its level.
std::vector<float> mixed_down(Score& score, float room_mix) {
    auto v =
        round_the_loop(score.track().samples(), [&](std::vector<float>& s) { room(s, room_mix); });
    saturate(v, 1.2f);
    normalise(v, 0.7f);
    return v;
}

}  // namespace

void normalise(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float v : samples) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    for (auto& v : samples) v *= peak / top;
}

std::vector<float> impact_sound() {
    auto s = make(0.28f);
    Noise noise(0x1234567u);
    LowPass crack, body1, body2;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float white = noise.next();
        // The crack of the shell on the wall: bright noise that darkens fast.
        const float cutoff = 900.0f + 7000.0f * std::exp(-t / 0.03f);
        const float c = crack.step(white, cutoff) * envelope(t, 0.001f, 0.05f);
        // The wall's body: darker noise that lasts a little longer.
        const float b =
            body2.step(body1.step(white, 1400.0f), 1400.0f) * envelope(t, 0.002f, 0.08f);
        // A short falling thump under it.
        const float freq = 60.0f + 120.0f * std::exp(-t / 0.03f);
        phase += 2 * Pi * freq / SampleRate;
        const float thump = std::sin(phase) * envelope(t, 0.002f, 0.045f);
        s[i] = 2.0f * c + 5.0f * b + 0.45f * thump;
    }
    saturate(s, 1.6f);
    fade_out(s, 0.04f);
    normalise(s, Peak);
    return s;
}

std::vector<float> destroyed_sound() {
    auto s = make(0.85f);
    Noise noise(0xBADC0DEu), crackle(0x5EED5u);
    LowPass body1, body2, crack, debris, wobble;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float white = noise.next();
        // The first crack: bright noise for a few milliseconds.
        const float c = crack.step(white, 7000.0f) * envelope(t, 0.001f, 0.015f);
        // The boom: noise that closes down over half a second.
        const float cutoff = 250.0f + 3200.0f * std::exp(-t / 0.12f);
        const float b = body2.step(body1.step(white, cutoff), cutoff) * envelope(t, 0.004f, 0.25f);
        // A low rumble falling in pitch, roughened by slow noise so it never sounds like a tone.
        const float freq = 35.0f + 55.0f * std::exp(-t / 0.15f);
        phase += 2 * Pi * freq / SampleRate;
        const float rough = 0.5f + 4.0f * wobble.step(crackle.next(), 30.0f);
        const float rumble = std::sin(phase) * rough * envelope(t, 0.01f, 0.2f);
        // Debris: sparse ticks that thin out.
        float tick = 0;
        if (t > 0.08f && crackle.next() > 1.0f - 0.016f * std::exp(-(t - 0.08f) / 0.25f))
            tick = crackle.next();
        const float d = debris.step(tick, 2500.0f) * 5.0f * envelope(t, 0.0f, 0.35f);
        s[i] = 1.0f * c + 7.0f * b + 0.35f * rumble + d;
    }
    saturate(s, 1.5f);
    fade_out(s, 0.12f);
    normalise(s, Peak);
    return s;
}

std::vector<float> bonus_sound() {
    auto s = make(0.62f);
    // A rising major arpeggio (E6, G#6, B6, E7), each note a small bell.
    constexpr float notes[] = {1318.5f, 1661.2f, 1975.5f, 2637.0f};
    constexpr float starts[] = {0.0f, 0.06f, 0.12f, 0.18f};
    struct Partial {
        float ratio, level, decay;
    };
    constexpr Partial bell[] = {
        {1.0f, 1.0f, 0.16f}, {2.0f, 0.35f, 0.08f}, {2.76f, 0.18f, 0.05f}, {4.07f, 0.08f, 0.03f}};
    for (int n = 0; n < 4; ++n) {
        const float loud = n == 3 ? 1.0f : 0.75f;
        const float hold = n == 3 ? 1.8f : 1.0f;  // the last note rings longest
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / SampleRate - starts[n];
            if (t < 0) continue;
            float v = 0;
            for (const auto& p : bell)
                v += p.level * std::sin(2 * Pi * notes[n] * p.ratio * t) *
                     envelope(t, 0.002f, p.decay * hold);
            s[i] += loud * v;
        }
    }
    fade_out(s, 0.05f);
    normalise(s, 0.85f);
    return s;
}

std::vector<float> shot_sound() {
    Track out(samples_in(0.24f), false);
    Noise noise(0x5407u);
    Filter puff(Filter::Low, 0.8f), snap(Filter::High, 0.7f);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float white = noise.next();
        // The gun's thump: a low tone dropping fast.
        phase += TwoPi * (55.0f + 140.0f * std::exp(-t / 0.022f)) / SampleRate;
        const float thump = std::sin(phase) * envelope(t, 0.0015f, 0.05f);
        // The blast of air: noise closing down.
        const float air =
            puff.step(white, 500.0f + 3500.0f * std::exp(-t / 0.02f)) * envelope(t, 0.001f, 0.045f);
        // A short snap at the very start.
        const float crack = snap.step(white, 2500.0f) * envelope(t, 0.0005f, 0.006f);
        out.add(i, 1.0f * thump + 1.5f * air + 0.35f * crack);
    }
    saturate(out.samples(), 1.3f);
    return finished(out, 0.05f, 0.7f);
}

std::vector<float> brick_hit_sound() {
    Track out(samples_in(0.26f), false);
    Noise noise(0xB41Cu), grit(0x6217u);
    Filter body(Filter::Low, 0.9f), sand(Filter::Band, 1.0f);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        // A dull knock on the wall.
        phase += TwoPi * (95.0f + 60.0f * std::exp(-t / 0.02f)) / SampleRate;
        const float knock = std::sin(phase) * envelope(t, 0.001f, 0.03f);
        const float dust = body.step(noise.next(), 600.0f + 1800.0f * std::exp(-t / 0.03f)) *
                           envelope(t, 0.001f, 0.04f);
        // Bits of brick falling: sparse grains that thin out.
        float grain = 0;
        if (grit.next() > 1.0f - 0.04f * std::exp(-t / 0.07f)) grain = grit.next();
        const float crumble = sand.step(grain, 1900.0f) * 3.0f;
        out.add(i, 0.8f * knock + 1.8f * dust + crumble);
    }
    return finished(out, 0.06f, 0.75f);
}

std::vector<float> armour_hit_sound() {
    Track out(samples_in(0.42f), false);
    // A thick plate rings at partials that are not harmonics of one another; the shot
    // glancing off bends them down a little.
    struct Partial {
        float hz, loud, decay;
    };
    constexpr Partial plate[] = {{1180.0f, 1.0f, 0.09f},
                                 {1745.0f, 0.7f, 0.07f},
                                 {2530.0f, 0.45f, 0.05f},
                                 {3310.0f, 0.3f, 0.035f},
                                 {620.0f, 0.5f, 0.06f}};
    Noise noise(0xA7A0u);
    Filter tick(Filter::High, 0.7f);
    for (const auto& p : plate) {
        float phase = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / SampleRate;
            phase += TwoPi * p.hz * (1.0f - 0.03f * std::min(t / 0.3f, 1.0f)) / SampleRate;
            out.add(i, p.loud * std::sin(phase) * envelope(t, 0.0008f, p.decay));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        out.add(i, 1.2f * tick.step(noise.next(), 3000.0f) * envelope(t, 0.0003f, 0.004f));
    }
    return finished(out, 0.08f, 0.65f);
}

std::vector<float> purchase_sound() {
    Track out(samples_in(0.55f), false);
    // The tick of a coin, then two bells a fourth apart (B5 and E6).
    Noise noise(0xC017u);
    Filter tick(Filter::Band, 2.0f);
    for (std::size_t i = 0; i < samples_in(0.02f); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        out.add(i, 0.8f * tick.step(noise.next(), 5200.0f) * envelope(t, 0.0003f, 0.004f));
    }
    const struct {
        float start, hz, loud;
    } bells[] = {{0.012f, 987.77f, 0.7f}, {0.085f, 1318.51f, 1.0f}};
    for (const auto& b : bells) {
        const std::size_t at = samples_in(b.start);
        ring(out, at, b.hz, b.loud, 0.16f);
        ring(out, at, b.hz * 2.0f, 0.3f * b.loud, 0.07f);
        ring(out, at, b.hz * 3.01f, 0.12f * b.loud, 0.04f);
    }
    return finished(out, 0.06f, 0.75f);
}

std::vector<float> pause_sound() {
    Track out(samples_in(0.4f), false);
    // Two soft falling notes (A5, E5), round as a flute.
    const struct { float start, hz; } notes[] = {{0.0f, 880.0f}, {0.09f, 659.25f}};
    for (const auto& n : notes) {
        const std::size_t at = samples_in(n.start);
        for (std::size_t i = 0; i + at < out.size(); ++i) {
            const float t = static_cast<float>(i) / SampleRate;
            const float tone = std::sin(TwoPi * n.hz * t) + 0.2f * std::sin(TwoPi * 2 * n.hz * t);
            out.add(at + i, tone * envelope(t, 0.006f, 0.08f));
        }
    }
    return finished(out, 0.08f, 0.55f);
}

std::vector<float> level_won_sound() {
    Track out(samples_in(2.3f), false);
    // A bugle call rising through C major, and the last chord held over a drum.
    const struct {
        float start, gate, key;
    } call[] = {{0.0f, 0.12f, 67},  {0.15f, 0.12f, 72}, {0.30f, 0.12f, 76},
                {0.45f, 0.26f, 79}, {0.78f, 0.12f, 76}, {0.93f, 1.05f, 84},
                {0.93f, 1.05f, 79}, {0.93f, 1.05f, 76}, {0.93f, 1.05f, 72}};
    for (const auto& n : call)
        brass(out, samples_in(n.start), n.gate, midi_hz(n.key), n.key == 84 ? 0.5f : 0.4f);
    Noise noise(0xFA2Eu);
    const std::size_t boom = samples_in(0.93f);
    kick(out, boom, 0.9f);
    for (int k = 0; k < 10; ++k)  // a short snare roll into the last chord
        snare(out, samples_in(0.55f + 0.035f * k), 0.03f + 0.012f * k, noise);
    return finished(out, 0.2f, 0.85f);
}

std::vector<float> game_over_sound() {
    Track out(samples_in(3.0f), false);
    // Four slow steps down (G, F sharp, F, E), the last one sinking; a low drum under each.
    const struct {
        float start, gate, key;
    } steps[] = {{0.0f, 0.38f, 67}, {0.5f, 0.38f, 66}, {1.0f, 0.38f, 65}, {1.5f, 1.1f, 64}};
    Noise noise(0x6A3Eu);
    for (const auto& n : steps) {
        const std::size_t at = samples_in(n.start);
        const bool last = n.gate > 1.0f;
        brass(out, at, n.gate, midi_hz(n.key), 0.5f, last ? 0.012f : 0.0f);
        brass(out, at, n.gate, midi_hz(n.key - 12), 0.3f, 0.0f);
        kick(out, at, 0.5f);
    }
    return finished(out, 0.4f, 0.8f);
}

std::vector<float> engine_hum() {
    // One second, so that every tone here (whole numbers of hertz) fits it a whole number of
    // times and the loop has no seam.
    constexpr std::size_t Length = SampleRate;
    constexpr int Firings = 30;  // a second
    std::vector<float> engine(Length, 0.0f), tracks(Length, 0.0f);
    Noise noise(0xE61Eu), chance(0x7A5Eu);
    // The engine: a firing thirty times a second, each a little unlike the last, growling
    // (the saturated tone has the overtones a small speaker can play).
    for (int k = 0; k < Firings; ++k) {
        const float loud = 0.85f + 0.25f * chance.next();
        const std::size_t at = Length * static_cast<std::size_t>(k) / Firings;
        for (std::size_t i = 0; i < samples_in(0.033f); ++i) {
            const float t = static_cast<float>(i) / SampleRate;
            const float v = std::tanh(3.0f * std::sin(TwoPi * 75.0f * t)) + 0.5f * noise.next();
            engine[(at + i) % Length] += loud * v * envelope(t, 0.002f, 0.011f);
        }
    }
    // A steady drone under it, and the tracks' links clanking six times a second.
    for (std::size_t i = 0; i < Length; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        engine[i] += 0.3f * std::sin(TwoPi * 30.0f * t) + 0.15f * std::sin(TwoPi * 150.0f * t);
        const float clank = std::pow(0.5f + 0.5f * std::cos(TwoPi * 6.0f * t), 12.0f);
        tracks[i] = clank * noise.next();
    }
    engine = round_the_loop(engine, [](std::vector<float>& s) {
        Filter low(Filter::Low, 0.8f), low2(Filter::Low, 0.7f);
        for (auto& x : s) x = low2.step(low.step(x, 900.0f), 1200.0f);
    });
    tracks = round_the_loop(tracks, [](std::vector<float>& s) {
        Filter band(Filter::Band, 1.2f);
        for (auto& x : s) x = band.step(x, 1700.0f);
    });
    for (std::size_t i = 0; i < Length; ++i) engine[i] += 0.5f * tracks[i];
    // The firings push one way more than the other; a loop must swing about zero.
    float mean = 0;
    for (float v : engine) mean += v / Length;
    for (auto& v : engine) v -= mean;
    normalise(engine, 0.32f);
    return engine;
}

std::vector<float> menu_music() {
    // A steady march: A minor, 120 beats a minute, eight bars of four.
    Score score(120, 32);
    Track& out = score.track();
    constexpr Chords chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
                               {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}};
    constexpr float roots[8] = {45, 41, 48, 43, 45, 41, 43, 40};
    constexpr Note tune[] = {
        {0, 1.5f, 76, 1},        {1.5f, 0.5f, 74, 0.8f}, {2, 1, 72, 0.9f},  {3, 0.5f, 71, 0.8f},
        {3.5f, 0.5f, 72, 0.8f},  {4, 2, 69, 1},          {6, 1, 72, 0.9f},  {7, 1, 77, 0.9f},
        {8, 1.5f, 76, 1},        {9.5f, 0.5f, 79, 0.8f}, {10, 1, 76, 0.9f}, {11, 1, 72, 0.8f},
        {12, 3, 74, 1},          {15, 1, 71, 0.8f},      {16, 1.5f, 76, 1}, {17.5f, 0.5f, 74, 0.8f},
        {18, 1, 72, 0.9f},       {19, 1, 76, 0.9f},      {20, 1.5f, 81, 1}, {21.5f, 0.5f, 79, 0.8f},
        {22, 1, 77, 0.9f},       {23, 1, 81, 0.9f},      {24, 1.5f, 79, 1}, {25.5f, 0.5f, 77, 0.8f},
        {26, 1, 76, 0.9f},       {27, 1, 74, 0.9f},      {28, 1, 76, 1},    {29, 0.5f, 74, 0.8f},
        {29.5f, 0.5f, 72, 0.8f}, {30, 2, 71, 0.9f}};
    Noise noise(0x3A2Cu);
    for (int bar = 0; bar < 8; ++bar) {
        const float b = 4.0f * bar;
        // The bass walks root and fifth; the last beat of a bar leads on.
        const float walk[4] = {0, 7, 0, 7};
        for (int beat = 0; beat < 4; ++beat)
            bass(out, score.at(b + beat), score.seconds(0.8f), midi_hz(roots[bar] + walk[beat]),
                 beat == 0 ? 0.5f : 0.4f);
        kick(out, score.at(b), 0.55f);
        kick(out, score.at(b + 2), 0.45f);
        snare(out, score.at(b + 1), 0.26f, noise);
        snare(out, score.at(b + 3), 0.26f, noise);
        snare(out, score.at(b + 2.75f), 0.09f, noise);  // a ghost before the beat
        if (bar == 7)                                   // a roll up to the top of the loop
            for (int k = 0; k < 8; ++k)
                snare(out, score.at(b + 2 + 0.25f * k), 0.1f + 0.03f * k, noise);
    }
    chords_and_tune(score, chords, 0.16f, tune, 0.92f, 0.3f);
    return mixed_down(score, 0.3f);
}

std::vector<float> play_music() {
    // A driving beat: E minor, 126 beats a minute, eight bars of four.
    Score score(126, 32);
    Track& out = score.track();
    constexpr Chords chords = {{52, 55, 59}, {52, 55, 59}, {52, 55, 60}, {54, 57, 62},
                               {52, 55, 59}, {52, 55, 59}, {52, 55, 60}, {54, 59, 63}};
    constexpr float roots[8] = {40, 40, 36, 38, 40, 40, 36, 35};
    constexpr float riff[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    constexpr Note tune[] = {{16, 1.5f, 71, 1}, {17.5f, 0.5f, 69, 0.8f}, {18, 1, 67, 0.9f},
                             {19, 1, 64, 0.8f}, {20, 1, 67, 0.9f},       {21, 1, 69, 0.9f},
                             {22, 2, 71, 1},    {24, 1.5f, 72, 1},       {25.5f, 0.5f, 71, 0.8f},
                             {26, 1, 69, 0.9f}, {27, 1, 67, 0.9f},       {28, 2, 66, 1},
                             {30, 2, 71, 0.9f}};
    Noise noise(0x9B1Au);
    for (int bar = 0; bar < 8; ++bar) {
        const float b = 4.0f * bar;
        for (int e = 0; e < 8; ++e)
            bass(out, score.at(b + 0.5f * e), score.seconds(0.4f), midi_hz(roots[bar] + riff[e]),
                 e % 2 == 0 ? 0.5f : 0.38f);
        for (float beat : {0.0f, 1.5f, 2.0f}) kick(out, score.at(b + beat), 0.6f);
        if (bar % 2 == 1) kick(out, score.at(b + 3.5f), 0.45f);
        snare(out, score.at(b + 1), 0.4f, noise);
        snare(out, score.at(b + 3), 0.4f, noise);
        for (int e = 0; e < 8; ++e) {
            const bool open = bar % 2 == 1 && e == 7;
            hat(out, score.at(b + 0.5f * e), e % 2 == 0 ? 0.12f : 0.08f, open ? 0.06f : 0.012f,
                noise);
        }
        // The second half: an arpeggio climbing the chord.
        if (bar >= 4)
            for (int s = 0; s < 16; ++s) {
                const float key = chords[bar][s % 3] + 12.0f * static_cast<float>(1 + (s / 3) % 2);
                pluck(out, score.at(b + 0.25f * s), midi_hz(key), s % 4 == 0 ? 0.16f : 0.1f);
            }
    }
    chords_and_tune(score, chords, 0.1f, tune, 0.9f, 0.26f);
    return mixed_down(score, 0.22f);
}

std::vector<float> game_sound_samples(context::GameSound sound) {
    using context::GameSound;
    switch (sound) {
        case GameSound::Impact:
            return impact_sound();
        case GameSound::Destroyed:
            return destroyed_sound();
        case GameSound::Bonus:
            return bonus_sound();
        case GameSound::Shot:
            return shot_sound();
        case GameSound::HitBrick:
            return brick_hit_sound();
        case GameSound::HitArmour:
            return armour_hit_sound();
        case GameSound::Purchase:
            return purchase_sound();
        case GameSound::Pause:
            return pause_sound();
        case GameSound::LevelWon:
            return level_won_sound();
        case GameSound::GameOver:
            return game_over_sound();
        case GameSound::EngineHum:
            return engine_hum();
        case GameSound::MenuMusic:
            return menu_music();
        case GameSound::PlayMusic:
            return play_music();
    }
    return {};
}

platform::Bytes wav_bytes(const std::vector<float>& samples, int rate) {
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    platform::Bytes b(44 + data_size);
    std::size_t at = 0;
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(t[i]);
    };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        b[at++] = static_cast<std::uint8_t>(v & 0xFF);
        b[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    text("RIFF");
    u32(36 + data_size);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(data_size);
    for (float v : samples) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return b;
}

}  // namespace tools
