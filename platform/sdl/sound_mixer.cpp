#include "platform/sdl/sound_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>

#include "platform/core/files.h"

namespace platform::sdl {

namespace {
constexpr int SoundChannel = 0;
constexpr int BeepChannel = 1;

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
    bool subsystem = false;
    bool opened = false;
    {
        QuietStderr quiet;
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = subsystem && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!subsystem) {
        std::cerr << "No audio device (" << SDL_GetError() << "); the game runs silently.\n";
        return;
    }
    if (!opened) {
        std::cerr << "No audio device (" << Mix_GetError() << "); the game runs silently.\n";
        subsystem_left_ = true;
        return;
    }
    open_ = true;
    Mix_AllocateChannels(2);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int sample_bytes = SDL_AUDIO_BITSIZE(format) / 8;
    bytes_per_second_ = static_cast<double>(freq) * channels * sample_bytes;
    if (format == AUDIO_S16SYS && freq > 0 && channels > 0) {
        // 120 ms of a 880 Hz tone with a short fade at both ends.
        const int frames = freq * 12 / 100;
        const int fade = freq / 200;
        beep_samples_.resize(static_cast<std::size_t>(frames * channels) * 2);
        auto* out = reinterpret_cast<std::int16_t*>(beep_samples_.data());
        for (int i = 0; i < frames; ++i) {
            double env = 1.0;
            if (i < fade) env = static_cast<double>(i) / fade;
            if (frames - i < fade) env = static_cast<double>(frames - i) / fade;
            const double v = 0.3 * env * std::sin(2 * std::numbers::pi * 880.0 * i / freq);
            for (int c = 0; c < channels; ++c)
                out[i * channels + c] = static_cast<std::int16_t>(v * 32767);
        }
        beep_ = Mix_QuickLoad_RAW(beep_samples_.data(), static_cast<Uint32>(beep_samples_.size()));
    }
}

void Audio::settle() {
    if (!subsystem_left_) return;
    subsystem_left_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio::~Audio() {
    settle();
    if (!open_) return;
    Mix_HaltChannel(-1);
    if (beep_ != nullptr) Mix_FreeChunk(beep_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::beep() {
    if (open_ && beep_ != nullptr) Mix_PlayChannel(BeepChannel, beep_, 0);
}

MixerSoundPlayer::MixerSoundPlayer(Audio& audio, const Clock& clock)
    : audio_(audio), clock_(clock) {}

MixerSoundPlayer::~MixerSoundPlayer() {
    if (!audio_.available()) return;
    Mix_HaltChannel(SoundChannel);
    for (auto& [path, chunk] : chunks_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
}

Mix_Chunk* MixerSoundPlayer::chunk_for(const std::string& path) {
    if (!audio_.available()) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = files::exists(path) ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (chunk == nullptr) {
        std::cerr << "Cannot play the sound file " << path << ": "
                  << (files::exists(path) ? Mix_GetError() : "there is no such file") << "\n";
    }
    chunks_.emplace(path, chunk);  // a failed file is reported once
    return chunk;
}

void MixerSoundPlayer::set_file(const std::string& path) {
    if (audio_.available()) Mix_HaltChannel(SoundChannel);
    file_ = path;
    chunk_ = chunk_for(path);
    played_ = false;
}

void MixerSoundPlayer::play() {
    if (chunk_ == nullptr) return;
    Mix_PlayChannel(SoundChannel, chunk_, 0);
    played_ = true;
    started_ = clock_.now();
}

double MixerSoundPlayer::length() const {
    if (chunk_ == nullptr || audio_.bytes_per_second() <= 0) return 0;
    return chunk_->alen / audio_.bytes_per_second();
}

double MixerSoundPlayer::position() const {
    if (!played_ || chunk_ == nullptr) return 0;
    const double len = length();
    if (!Mix_Playing(SoundChannel)) return len;
    return std::clamp(clock_.now() - started_, 0.0, len);
}

}  // namespace platform::sdl
