#pragma once
// UTF-8 helpers. Text reaches the interface as UTF-8; limits and cursor
// steps count code points, so an accented letter is one character.
// Malformed bytes decode as U+FFFD one byte at a time (never a crash, never
// a read past the end).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

// Decodes one code point at s[i] and advances i past it.
char32_t Next(std::string_view s, std::size_t& i);
std::vector<char32_t> Decode(std::string_view s);
void Append(std::string& out, char32_t cp);
// Number of code points.
std::size_t Length(std::string_view s);
// The first n code points of s.
std::string_view Prefix(std::string_view s, std::size_t n);
// s without its last code point (empty stays empty).
std::string_view DropLast(std::string_view s);

}  // namespace platform::utf8
