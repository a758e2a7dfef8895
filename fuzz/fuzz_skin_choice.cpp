// Any file as the skin choice: the name read is a file name of the skins folder or the
// default skin. And any bytes as a skin name: written, it reads back as the same name, or
// it is refused.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/skin_choice.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("skin.ini");
    fuzzing::put_bytes(path, data, size);
    const context::SkinChoice choice = context::read_skin_choice(path);
    if (!choice.name.empty()) {
        if (!choice.problem.empty() || !context::is_skin_name(choice.name)) std::abort();
        // The bitmap it names lies in the skins folder itself.
        const std::filesystem::path skins("/game/skins");
        const auto bitmap = (skins / (choice.name + ".bmp")).lexically_normal();
        if (bitmap.parent_path() != skins) std::abort();
    }
    if (!choice.problem.empty() && choice.problem.find(path) == std::string::npos) std::abort();

    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string text = context::skin_choice_text(name);
    if (text.empty()) {
        if (context::is_skin_name(name) && name.find('"') == std::string::npos) std::abort();
        return 0;
    }
    if (!context::is_skin_name(name)) std::abort();
    fuzzing::put_bytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const context::SkinChoice back = context::read_skin_choice(path);
    // A name longer than the part of the file that is read cannot come back; any other does.
    if (text.size() <= 4096 && (back.name != name || !back.problem.empty())) std::abort();
    return 0;
}
