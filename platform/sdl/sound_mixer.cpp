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

// Sums up to three quarters of full scale pass as they are; above that they bend smoothly
// towards full scale instead of clipping, so that a loud moment of several voices at once
// does not crackle.
inline std::int16_t limited(float v) {
    constexpr float Knee = 24576.0f, Room = 32767.0f - Knee;
    const float a = std::fabs(v);
    if (a > Knee) {
        const float bent = Knee + Room * std::tanh((a - Knee) / Room);
        v = v < 0 ? -bent : bent;
    }
    // Rounded to the nearest, a tie to the even one, as lrint rounds, without its call: at
    // 1.5 * 2^23 a float has no fraction left, so the addition rounds.
    constexpr float Round = 12582912.0f;
    return static_cast<std::int16_t>((v + Round) - Round);
}

std::shared_ptr<const Clip> make_beep() {
    // 120 ms of a 880 Hz tone with a short fade at both ends.
    constexpr int Frames = Audio::Rate * 12 / 100;
    constexpr int Fade = Audio::Rate / 200;
    auto beep = std::make_shared<Clip>();
    beep->samples.resize(Frames);
    for (int i = 0; i < Frames; ++i) {
        double env = 1.0;
        if (i < Fade) env = static_cast<double>(i) / Fade;
        if (Frames - i < Fade) env = static_cast<double>(Frames - i) / Fade;
        const double v = 0.3 * env * std::sin(2 * std::numbers::pi * 880.0 * i / Audio::Rate);
        beep->samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v * 32767);
    }
    return beep;
}

}  // namespace

Audio::Audio(bool open_device, double rest_after)
    : wanted_(open_device),
      rest_frames_(static_cast<std::uint64_t>(std::max(rest_after, 0.0) * Rate)),
      beep_(make_beep()) {
    if (!wanted_) device_state_ = Device::Refused;
}

Audio::~Audio() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (keeper_.joinable()) keeper_.join();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::available() const {
    std::lock_guard lock(mutex_);
    return device_state_ != Device::Refused;
}

bool Audio::device_open() const {
    std::lock_guard lock(mutex_);
    if (device_state_ == Device::Closed) return any_voice_on();  // the keeper is on its way
    return device_state_ != Device::Refused;
}

void Audio::settle() {
    if (!subsystem_) return;
    {
        std::lock_guard lock(mutex_);
        if (device_state_ != Device::Refused) return;
    }
    subsystem_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::start_keeper() {
    // SDL's audio starts here, on the thread the window runs on, with the first sound.
    if (!subsystem_) {
        bool ok = false;
        {
            QuietStderr quiet;
            ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        if (!ok) {
            std::cerr << "No audio device (" << SDL_GetError() << "); the game runs silently.\n";
            std::lock_guard lock(mutex_);
            device_state_ = Device::Refused;
            for (Voice& v : voices_) v.on = false;
            return;
        }
        subsystem_ = true;
    }
    if (!keeper_.joinable()) keeper_ = std::thread([this] { keep_device(); });
}

bool Audio::any_voice_on() const {
    auto on = [](const Voice& v) { return v.on; };
    return std::any_of(voices_.begin(), voices_.end(), on) ||
           std::any_of(tails_.begin(), tails_.end(), on);
}

void Audio::keep_device() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return quit_ || (device_state_ == Device::Closed && any_voice_on()) ||
                   (device_state_ == Device::Open && rest_due_);
        });
        if (quit_) return;
        if (device_state_ == Device::Closed) {
            device_state_ = Device::Opening;
            lock.unlock();
            SDL_AudioSpec want{};
            want.freq = Rate;
            want.format = AUDIO_S16SYS;
            want.channels = Channels;
            want.samples = BufferFrames;
            want.callback = &Audio::mix;
            want.userdata = this;
            SDL_AudioDeviceID id = 0;
            {
                QuietStderr quiet;
                // The device takes this format; SDL converts to what the card wants.
                id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            }
            if (id == 0)
                std::cerr << "No audio device (" << SDL_GetError()
                          << "); the game runs silently.\n";
            lock.lock();
            if (id == 0) {
                device_state_ = Device::Refused;
                for (Voice& v : voices_) v.on = false;
                for (Voice& v : tails_) v.on = false;
                return;
            }
            device_ = id;
            device_state_ = Device::Open;
            rest_due_ = false;
            silent_frames_ = 0;
            if (sum_.size() < static_cast<std::size_t>(BufferFrames))
                sum_.resize(static_cast<std::size_t>(BufferFrames));
            lock.unlock();
            SDL_PauseAudioDevice(id, 0);
            lock.lock();
        } else {
            rest_due_ = false;
            if (any_voice_on()) continue;  // a sound came since
            device_state_ = Device::Closing;
            const SDL_AudioDeviceID id = device_;
            lock.unlock();
            // This waits for SDL's audio thread to end, which takes the lock while it mixes.
            SDL_CloseAudioDevice(id);
            lock.lock();
            device_ = 0;
            device_state_ = Device::Closed;
        }
    }
}

void Audio::mix(void* self, std::uint8_t* stream, int len) {
    auto& audio = *static_cast<Audio*>(self);
    audio.mix_into(reinterpret_cast<std::int16_t*>(stream), len / (Channels * 2));
}

bool Audio::mix_voice(Voice& v, float* __restrict sum, std::size_t n) {
    if (!v.on || !v.clip) return false;
    const auto g = static_cast<std::size_t>(v.group);
    const float from = gain_[g], to = gain_to_[g];
    const std::int16_t* __restrict s = v.clip->samples.data();
    const std::size_t size = v.clip->samples.size();
    const auto end_fade = static_cast<std::size_t>(EndFade * Rate);
    std::size_t i = 0;
    while (i < n) {
        if (v.at >= size) {
            if (!v.loop || v.rounds == 1) {
                v.on = false;
                return true;
            }
            if (v.rounds > 1) --v.rounds;
            v.at = 0;
        }
        // The last round fades out as it ends.
        const bool last_round = v.rounds == 1 && v.target != 0;
        if (last_round && size - v.at <= end_fade) {
            v.target = 0;
            v.step = v.level / static_cast<float>(size - v.at);
        }
        // The samples up to the next of those: the clip's end, or where its last fade starts.
        std::size_t run = std::min(n - i, size - v.at);
        if (v.rounds == 1 && v.target != 0) run = std::min(run, size - v.at - end_fade);
        if (v.level == v.target && from == to) {
            // Steady: one multiply-add a sample (most of what plays).
            if (v.target == 0) {
                v.on = false;  // faded out
                return true;
            }
            const float level = v.level;
            const std::int16_t* at = s + v.at;
            for (std::size_t k = 0; k < run; ++k) sum[i + k] += at[k] * level * to;
            v.at += run;
            i += run;
            continue;
        }
        for (const std::size_t stop = i + run; i < stop; ++i) {
            const float group = from == to ? to : from + (to - from) * i / n;
            sum[i] += s[v.at++] * v.level * group;
            if (v.level != v.target) {
                v.level = v.level < v.target ? std::min(v.level + v.step, v.target)
                                             : std::max(v.level - v.step, v.target);
            } else if (v.target == 0) {
                v.on = false;  // faded out
                return true;
            }
        }
    }
    return true;
}

void Audio::mix_into(std::int16_t* out, int frames) {
    bool rest = false;
    {
        std::lock_guard lock(mutex_);
        const auto n = static_cast<std::size_t>(frames);
        if (sum_.size() < n) sum_.resize(n);  // not with the sizes SDL asks
        float* sum = sum_.data();
        std::fill_n(sum, n, 0.0f);
        bool sounded = false;
        for (Voice& v : voices_) sounded = mix_voice(v, sum, n) || sounded;
        for (Voice& v : tails_) sounded = mix_voice(v, sum, n) || sounded;
        gain_ = gain_to_;
        // Every voice is mono, in the middle: both channels carry the same.
        for (std::size_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = limited(sum[i]);
        if (sounded) {
            silent_frames_ = 0;
        } else if (!rest_due_) {
            silent_frames_ += n;
            rest = rest_due_ = silent_frames_ >= rest_frames_;
        }
    }
    if (rest) wake_.notify_all();
}

std::shared_ptr<const Clip> Audio::load_wav(const std::string& path, std::string* error) {
    if (!available()) return nullptr;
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
    if (SDL_BuildAudioCVT(&cvt, file_format.format, file_format.channels, file_format.freq,
                          AUDIO_S16SYS, 1, Rate) < 0) {
        set_error("cannot convert the sound " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(length) *
                                        static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = converted.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        set_error("cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
    auto clip = std::make_shared<Clip>();
    clip->samples.resize(size / 2);
    std::memcpy(clip->samples.data(), converted.data(), clip->samples.size() * 2);
    return clip;
}

void Audio::fade_to_tail(Voice& v, double seconds) {
    if (!v.on) return;
    // The quietest tail makes room when every one is fading still.
    Voice* tail =
        &*std::min_element(tails_.begin(), tails_.end(), [](const Voice& a, const Voice& b) {
            return (a.on ? a.level : -1.0f) < (b.on ? b.level : -1.0f);
        });
    *tail = v;
    tail->target = 0;
    tail->step = std::max(v.level / static_cast<float>(std::max(seconds * Rate, 1.0)), 1e-6f);
    v.on = false;
}

void Audio::play(int voice, std::shared_ptr<const Clip> clip, Group group, bool loop,
                 double fade_in, double cut_fade) {
    if (voice < 0 || voice >= Voices) return;
    if (!available()) return;
    if (clip && !clip->samples.empty()) start_keeper();
    bool wake = false;
    Finished finished;
    {
        std::lock_guard lock(mutex_);
        if (device_state_ == Device::Refused) return;
        take_finished(finished);
        Voice& v = voices_[static_cast<std::size_t>(voice)];
        fade_to_tail(v, cut_fade);
        std::swap(v.clip, clip);  // the old clip is let go outside the lock
        if (!v.clip || v.clip->samples.empty()) return;
        v.on = true;
        v.loop = loop;
        v.group = group;
        v.at = 0;
        v.rounds = 0;
        v.started = ++starts_;
        v.level = fade_in > 0 ? 0.0f : 1.0f;
        v.target = 1;
        v.step = fade_in > 0 ? static_cast<float>(1.0 / (fade_in * Rate)) : 0.0f;
        rest_due_ = false;
        silent_frames_ = 0;
        wake = device_state_ == Device::Closed;
    }
    if (wake) wake_.notify_all();
}

void Audio::halt(int voice, double fade_out) {
    if (voice < 0 || voice >= Voices) return;
    Finished finished;
    std::lock_guard lock(mutex_);
    take_finished(finished);
    fade_to_tail(voices_[static_cast<std::size_t>(voice)], fade_out);
}

void Audio::take_finished(Finished& into) {
    auto take = [&](Voice& v) {
        if (!v.on && v.clip) into.push_back(std::move(v.clip));
    };
    for (Voice& v : voices_) take(v);
    for (Voice& v : tails_) take(v);
}

void Audio::set_rounds(int voice, int rounds) {
    if (voice < 0 || voice >= Voices) return;
    std::lock_guard lock(mutex_);
    voices_[static_cast<std::size_t>(voice)].rounds = std::max(rounds, 0);
}

bool Audio::playing(int voice) const {
    if (voice < 0 || voice >= Voices) return false;
    std::lock_guard lock(mutex_);
    return voices_[static_cast<std::size_t>(voice)].on;
}

int Audio::effect_voice() const {
    std::lock_guard lock(mutex_);
    int oldest = FirstEffectVoice;
    for (int i = FirstEffectVoice; i < FirstEffectVoice + EffectVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.on) return i;
        if (v.started < voices_[static_cast<std::size_t>(oldest)].started) oldest = i;
    }
    return oldest;
}

void Audio::set_gains(double effects, double music, double alert) {
    std::lock_guard lock(mutex_);
    gain_to_ = {static_cast<float>(std::clamp(effects, 0.0, 1.0)),
                static_cast<float>(std::clamp(music, 0.0, 1.0)),
                static_cast<float>(std::clamp(alert, 0.0, 1.0))};
    if (device_state_ != Device::Open && device_state_ != Device::Opening) gain_ = gain_to_;
}

double Audio::gain(Group group) const {
    std::lock_guard lock(mutex_);
    return gain_to_[static_cast<std::size_t>(group)];
}

void Audio::beep() {
    if (gain(Group::Alert) > 0) play(BeepChannel, beep_, Group::Alert);
}

// ----------------------------------------------------------------------------- the player

MixerSoundPlayer::MixerSoundPlayer(Audio& audio, const Clock& clock)
    : audio_(audio), clock_(clock) {
    set_levels(levels_);
}

MixerSoundPlayer::~MixerSoundPlayer() {
    for (int v = 0; v < Audio::Voices; ++v)
        if (v != Audio::BeepChannel) audio_.halt(v);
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
    if (audio_.gain(Audio::Group::Effects) > 0)
        audio_.play(Audio::SoundChannel, clip_, Audio::Group::Effects);
    played_ = true;
    started_ = clock_.now();
}

double MixerSoundPlayer::length() const {
    return clip_ ? Audio::seconds(*clip_) : 0.0;
}

double MixerSoundPlayer::position() const {
    if (!played_ || !clip_) return 0;
    const double len = length();
    if (!audio_.playing(Audio::SoundChannel)) return len;
    return std::clamp(clock_.now() - started_, 0.0, len);
}

void MixerSoundPlayer::play_effect(const std::string& path) {
    if (audio_.gain(Audio::Group::Effects) <= 0) return;
    if (auto clip = clip_for(path))
        audio_.play(audio_.effect_voice(), std::move(clip), Audio::Group::Effects);
}

void MixerSoundPlayer::start_wanted(int voice, Wanted& wanted, Audio::Group group, double fade_in,
                                    double fade_out) {
    wanted.held = !wanted.path.empty() && audio_.gain(group) <= 0;
    if (wanted.path.empty() || wanted.held) {
        audio_.halt(voice, fade_out);
        return;
    }
    if (audio_.playing(voice)) return;
    if (auto clip = clip_for(wanted.path)) {
        audio_.play(voice, std::move(clip), group, true, fade_in);
        audio_.set_rounds(voice, wanted.rounds);
    }
}

void MixerSoundPlayer::play_music(const std::string& path, int rounds) {
    if (path != music_.path) {
        audio_.halt(Audio::MusicVoice, MusicFade);
        // A track is large: the one given up is read again if it is asked for again.
        clips_.erase(music_.path);
    }
    music_ = {path, std::max(rounds, 0)};
    audio_.set_rounds(Audio::MusicVoice, music_.rounds);
    start_wanted(Audio::MusicVoice, music_, Audio::Group::Music, 0, MusicFade);
}

void MixerSoundPlayer::set_loop(int slot, const std::string& path) {
    if (slot < 0 || slot >= LoopSlots) return;
    Wanted& wanted = loops_[static_cast<std::size_t>(slot)];
    if (path == wanted.path) return;
    const int voice = Audio::FirstLoopVoice + slot;
    audio_.halt(voice, LoopFadeOut);
    wanted = {path};
    start_wanted(voice, wanted, Audio::Group::Effects, LoopFadeIn, LoopFadeOut);
}

void MixerSoundPlayer::set_levels(const SoundLevels& levels) {
    levels_ = levels;
    const double master = levels.muted ? 0.0 : level_gain(levels.master);
    audio_.set_gains(master * level_gain(levels.effects), master * level_gain(levels.music),
                     master);
    // What was held back starts now, what cannot be heard any more stops; a track that has
    // played its rounds stays over.
    auto follow = [&](int voice, Wanted& wanted, Audio::Group group, double fade_in,
                      double fade_out) {
        if (wanted.held || audio_.gain(group) <= 0)
            start_wanted(voice, wanted, group, fade_in, fade_out);
    };
    follow(Audio::MusicVoice, music_, Audio::Group::Music, 0, MusicFade);
    for (int slot = 0; slot < LoopSlots; ++slot)
        follow(Audio::FirstLoopVoice + slot, loops_[static_cast<std::size_t>(slot)],
               Audio::Group::Effects, LoopFadeIn, LoopFadeOut);
}

}  // namespace platform::sdl
