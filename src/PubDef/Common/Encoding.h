#pragma once
// Text encodings: everything inside the program is UTF-8; text on the wire is GBK.
#include <string>
#include <string_view>

// Converts between encodings named as iconv knows them ("GBK", "UTF-8", "CP936" ...).
// Characters the target cannot hold become '?'; a cut-off last character is dropped.
std::string ConvertEncoding(std::string_view text, const char* from, const char* to);

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
bool IsValidUtf8(std::string_view s);
