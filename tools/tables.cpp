#include "tools/tables.h"

#include "platform/core/keycodes.h"

namespace tools {

std::string upgrades_text() {
    std::string out;
    for (const engine::ShopItemRow& item : engine::shop_items())
        out += std::string(item.name) + "," + std::to_string(item.price) + "\n";
    return out;
}

std::array<std::string, 201> key_names() {
    namespace vk = platform::vk;
    std::array<std::string, 201> n{};
    n[vk::Backspace] = "Backspace";
    n[vk::Tab] = "Tab";
    n[vk::Clear] = "Clear";
    n[vk::Return] = "Enter";
    n[vk::Shift] = "Shift";
    n[vk::Control] = "Ctrl";
    n[vk::Alt] = "Alt";
    n[vk::Pause] = "Pause";
    n[vk::CapsLock] = "Caps Lock";
    n[vk::Escape] = "Esc";
    n[vk::Space] = "Space";
    n[vk::PageUp] = "Page Up";
    n[vk::PageDown] = "Page Down";
    n[vk::End] = "End";
    n[vk::Home] = "Home";
    n[vk::Left] = "Left";
    n[vk::Up] = "Up";
    n[vk::Right] = "Right";
    n[vk::Down] = "Down";
    n[vk::PrintScreen] = "Print Screen";
    n[vk::Insert] = "Insert";
    n[vk::Delete] = "Delete";
    for (int d = 0; d <= 9; ++d) n[static_cast<std::size_t>(vk::digit(d))] = std::to_string(d);
    for (char c = 'A'; c <= 'Z'; ++c)
        n[static_cast<std::size_t>(vk::letter(c))] = std::string(1, c);
    n[vk::LeftWin] = "Left Win";
    n[vk::RightWin] = "Right Win";
    n[vk::Menu] = "Menu";
    for (int d = 0; d <= 9; ++d)
        n[static_cast<std::size_t>(vk::Numpad0 + d)] = "Num " + std::to_string(d);
    n[vk::Multiply] = "Num *";
    n[vk::Add] = "Num +";
    n[vk::Subtract] = "Num -";
    n[vk::Decimal] = "Num .";
    n[vk::Divide] = "Num /";
    for (int f = 1; f <= 12; ++f)
        n[static_cast<std::size_t>(vk::function_key(f))] = "F" + std::to_string(f);
    n[vk::NumLock] = "Num Lock";
    n[vk::ScrollLock] = "Scroll Lock";
    n[vk::Semicolon] = ";";
    n[vk::Equals] = "=";
    n[vk::Comma] = ",";
    n[vk::Minus] = "-";
    n[vk::Period] = ".";
    n[vk::Slash] = "/";
    n[vk::Backquote] = "`";
    return n;
}

std::string buttons_text() {
    const auto names = key_names();
    std::string out;
    for (std::size_t k = 1; k < names.size(); ++k) {
        const auto& name = names[k];
        if (name.find_first_of(",\"") != std::string::npos)
            out += "\"" + name + "\"\n";
        else
            out += name + "\n";
    }
    return out;
}

}  // namespace tools
