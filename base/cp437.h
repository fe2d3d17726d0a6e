// Code page 437, the character set of the original text screen, which the
// screen and the printers both show. A table and two small functions, kept
// in the base so that neither depends on the other for them.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

namespace books {
namespace cp437_detail {

// Code page 437 as drawn by a PC text screen. Code 0 shows as a blank.
// clang-format off
inline constexpr char32_t kCp437[] = {
    // 0 to 31: the graphic forms of the control codes.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 32 to 127: ASCII, with 127 as the house.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 128 to 255.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on
static_assert(std::size(kCp437) == 256);

inline void AppendUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace cp437_detail

// The Unicode code point that shows code page 437 character `code`.
// Codes 0 to 31 map to their graphic forms (as drawn by a PC text screen).
inline char32_t Cp437ToUnicode(std::uint8_t code) {
  return cp437_detail::kCp437[code];
}

// UTF-8 text of one code page 437 character.
inline std::string Cp437ToUtf8(std::uint8_t code) {
  std::string out;
  cp437_detail::AppendUtf8(cp437_detail::kCp437[code], out);
  return out;
}

// UTF-8 text of a code page 437 byte string.
inline std::string Cp437StringToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    cp437_detail::AppendUtf8(
        cp437_detail::kCp437[static_cast<std::uint8_t>(byte)], out);
  }
  return out;
}

}  // namespace books
