#pragma once

// Key codes as the settings file stores them: the Windows virtual-key codes. The window
// backend turns every key event into one of these through a single table.
namespace platform::vk {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int PrintScreen = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;  // '0'..'9' are 48..57
constexpr int A = 65;       // 'A'..'Z' are 65..90
constexpr int P = 80;       // pauses the game when it is not a bound key
constexpr int LeftWin = 91;
constexpr int RightWin = 92;
constexpr int Menu = 93;
constexpr int Numpad0 = 96;  // numeric keypad 0..9 are 96..105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;  // F1..F12 are 112..123
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
constexpr int Semicolon = 186;
constexpr int Equals = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Backquote = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Quote = 222;

constexpr int letter(char c) {
    return A + (c - 'A');
}
constexpr int digit(int d) {
    return Digit0 + d;
}
constexpr int function_key(int n) {
    return F1 + n - 1;
}

}  // namespace platform::vk
