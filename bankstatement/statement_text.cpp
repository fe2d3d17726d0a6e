#include "bankstatement/statement_text.h"

#include <cstdio>

namespace books {
namespace {

// The length of the UTF-8 sequence starting at `at`, 0 when there is none
// (overlong forms, surrogates and values beyond U+10FFFF are not UTF-8).
std::size_t Utf8Length(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned int low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

int LineAt(const std::string& text, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

RefusalReason Refused(const std::string& file, const std::string& bytes,
                      std::size_t at, const std::string& why) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X",
                static_cast<unsigned char>(bytes[at]));
  return RefusedWith(file + " line " + std::to_string(LineAt(bytes, at)) +
                     ": " + why + " (byte " + hex + ")");
}

}  // namespace

Outcome<std::string> StatementText(const std::string& bytes,
                                   const std::string& file) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                            (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return RefusedWith(file +
                       " is UTF-16 text; save the statement as UTF-8 or "
                       "Latin-1 and import it again");
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bool utf8 = true;
  for (std::size_t at = start; at < bytes.size();) {
    if (bytes[at] == '\0')
      return Refused(file, bytes, at, "a NUL byte: this is not a text file");
    const std::size_t length = Utf8Length(bytes, at);
    if (length == 0) {
      utf8 = false;
      break;
    }
    at += length;
  }
  if (utf8) return bytes.substr(start);
  // Latin-1: every byte is a character, but 0x80 to 0x9F are control
  // codes there; a file that has them is in some other encoding (the
  // Windows code pages put the euro sign and quotes there).
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c == 0)
      return Refused(file, bytes, at, "a NUL byte: this is not a text file");
    if (c >= 0x80 && c <= 0x9F)
      return Refused(file, bytes, at,
                     "neither UTF-8 nor Latin-1 text; save the statement "
                     "as UTF-8 and import it again");
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace books
