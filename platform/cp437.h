// Code page 437, the character set of the original text screen.
#pragma once

#include <cstdint>
#include <string>

namespace books {

// The Unicode code point that shows code page 437 character `code`.
// Codes 0 to 31 map to their graphic forms (as drawn by a PC text screen).
char32_t Cp437ToUnicode(std::uint8_t code);

// UTF-8 text of one code page 437 character.
std::string Cp437ToUtf8(std::uint8_t code);

// UTF-8 text of a code page 437 byte string.
std::string Cp437StringToUtf8(const std::string& bytes);

}  // namespace books
