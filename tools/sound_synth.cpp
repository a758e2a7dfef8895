#include "tools/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
