#include "platform/sdl/sound_mixer.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <numbers>

#include "platform/core/files.h"

namespace platform::sdl {

namespace {

// Keeps the audio libraries from printing their own lines while a device is looked for:
// on a machine without sound ALSA writes a screenful; we say it once, in one line.
class QuietStderr {
  public:
    QuietStderr() {
        std::cerr.flush();
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
}  // namespace

Audio::Audio(bool open_device) {
    if (!open_device) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Audio::mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    bool subsystem = false;
    {
        QuietStderr quiet;
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (subsystem)
            device_ = SDL_OpenAudioDevice(
                nullptr, 0, &want, &have,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    }
    if (!subsystem || device_ == 0) {
        std::cerr << "No audio device (" << SDL_GetError() << "); the game runs silently.\n";
        subsystem_left_ = subsystem;
        return;
    }
    format_ = have.format;
    channels_ = have.channels;
    frequency_ = have.freq;
    silence_ = have.silence;
    bytes_per_second_ =
        static_cast<double>(have.freq) * have.channels * (SDL_AUDIO_BITSIZE(have.format) / 8);
    if (have.format == AUDIO_S16SYS && have.freq > 0 && have.channels > 0) {
        // 120 ms of a 880 Hz tone with a short fade at both ends.
        const int freq = have.freq, channels = have.channels;
        const int frames = freq * 12 / 100;
        const int fade = freq / 200;
        auto beep = std::make_shared<Clip>();
        beep->samples.resize(static_cast<std::size_t>(frames * channels) * 2);
        auto* out = reinterpret_cast<std::int16_t*>(beep->samples.data());
        for (int i = 0; i < frames; ++i) {
            double env = 1.0;
            if (i < fade) env = static_cast<double>(i) / fade;
            if (frames - i < fade) env = static_cast<double>(frames - i) / fade;
            const double v = 0.3 * env * std::sin(2 * std::numbers::pi * 880.0 * i / freq);
            for (int c = 0; c < channels; ++c)
                out[i * channels + c] = static_cast<std::int16_t>(v * 32767);
        }
        beep_ = std::move(beep);
    }
    SDL_PauseAudioDevice(device_, 0);
}

void Audio::settle() {
    if (!subsystem_left_) return;
    subsystem_left_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio::~Audio() {
    settle();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::mix(void* self, std::uint8_t* stream, int len) {
    auto& audio = *static_cast<Audio*>(self);
    std::memset(stream, audio.silence_, static_cast<std::size_t>(len));
    for (Channel& ch : audio.playing_) {
        if (!ch.clip) continue;
        const std::size_t left = ch.clip->samples.size() - ch.at;
        const std::size_t n = std::min(left, static_cast<std::size_t>(len));
        SDL_MixAudioFormat(stream, ch.clip->samples.data() + ch.at, audio.format_,
                           static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
        ch.at += n;
        // The clip is let go here only if the main thread holds it too (it always keeps the
        // clips it plays), so no memory is freed on the audio thread.
        if (ch.at >= ch.clip->samples.size()) ch.clip = nullptr;
    }
}

std::shared_ptr<const Clip> Audio::load_wav(const std::string& path, std::string* error) {
    if (device_ == 0) return nullptr;
    auto set_error = [&](const std::string& text) {
        if (error != nullptr) *error = text;
    };
    // Read through the file layer, as every file the game reads, so that a named pipe or a
    // device in the file's place is refused at once and a huge file is not taken in.
    std::string why;
    const auto bytes = files::read_all(path, &why, MaxWaveBytes);
    if (!bytes) {
        set_error(why);
        return nullptr;
    }
    SDL_AudioSpec file_format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1,
                       &file_format, &buffer, &length) == nullptr) {
        set_error(path + " is not a wave file the game can play: " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, file_format.format, file_format.channels, file_format.freq, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        set_error("cannot convert the sound " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->samples.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(clip->samples.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = clip->samples.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        set_error("cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    clip->samples.resize(static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len));
    return clip;
}

void Audio::play(int channel, std::shared_ptr<const Clip> clip) {
    if (device_ == 0 || channel < 0 || channel > 1) return;
    SDL_LockAudioDevice(device_);
    std::swap(playing_[channel].clip, clip);  // the old clip is let go outside the lock
    playing_[channel].at = 0;
    SDL_UnlockAudioDevice(device_);
}

void Audio::halt(int channel) {
    play(channel, nullptr);
}

bool Audio::playing(int channel) const {
    if (device_ == 0 || channel < 0 || channel > 1) return false;
    SDL_LockAudioDevice(device_);
    const bool on = playing_[channel].clip != nullptr;
    SDL_UnlockAudioDevice(device_);
    return on;
}

void Audio::beep() {
    if (beep_) play(BeepChannel, beep_);
}

MixerSoundPlayer::MixerSoundPlayer(Audio& audio, const Clock& clock)
    : audio_(audio), clock_(clock) {}

MixerSoundPlayer::~MixerSoundPlayer() {
    audio_.halt(Audio::SoundChannel);
}

std::shared_ptr<const Clip> MixerSoundPlayer::clip_for(const std::string& path) {
    if (!audio_.available()) return nullptr;
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    std::string error;
    std::shared_ptr<const Clip> clip = audio_.load_wav(path, &error);
    if (!clip) std::cerr << "Cannot play a sound, the game goes on without it: " << error << "\n";
    clips_.emplace(path, clip);  // a failed file is reported once
    return clip;
}

void MixerSoundPlayer::set_file(const std::string& path) {
    audio_.halt(Audio::SoundChannel);
    file_ = path;
    clip_ = clip_for(path);
    played_ = false;
}

void MixerSoundPlayer::play() {
    if (!clip_) return;
    audio_.play(Audio::SoundChannel, clip_);
    played_ = true;
    started_ = clock_.now();
}

double MixerSoundPlayer::length() const {
    if (!clip_ || audio_.bytes_per_second() <= 0) return 0;
    return static_cast<double>(clip_->samples.size()) / audio_.bytes_per_second();
}

double MixerSoundPlayer::position() const {
    if (!played_ || !clip_) return 0;
    const double len = length();
    if (!audio_.playing(Audio::SoundChannel)) return len;
    return std::clamp(clock_.now() - started_, 0.0, len);
}

}  // namespace platform::sdl
