// Writes the game's sound effects into a folder.
#include <cstdio>
#include <string>

#include "platform/core/files.h"
#include "tools/sound_synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bulwark_wavgen SOUND_FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        std::vector<float> samples;
    } sounds[] = {{"bomb.wav", tools::impact_sound()},
                  {"tnkdes.wav", tools::destroyed_sound()},
                  {"bonus.wav", tools::bonus_sound()}};
    for (const auto& s : sounds) {
        std::string error;
        if (!platform::files::write_atomic(dir + "/" + s.name, tools::wav_bytes(s.samples),
                                           &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
