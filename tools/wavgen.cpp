// Writes every sound of the game into a folder, then touches STAMP (the build's mark that
// they are made).
#include <cstdio>
#include <string>

#include "context/game_sounds.h"
#include "platform/core/files.h"
#include "tools/sound_synth.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bulwark_wavgen SOUND_FOLDER [STAMP]\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const auto& sound : context::GameSoundFiles) {
        std::string error;
        const auto samples = tools::game_sound_samples(sound.sound);
        if (!platform::files::write_atomic(dir + "/" + std::string(sound.file),
                                           tools::wav_bytes(samples), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        std::string error;
        if (!platform::files::write_atomic(argv[2], platform::Bytes{}, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
