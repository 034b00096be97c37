#pragma once
// The text file of the residential meter list's "批量导入" (F63), read into the list's rows.
// Without a window, so that its fuzz target reads a file as the form does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest file the import reads: far beyond any meter list.
inline constexpr long long kMaxMeterImportBytes = 16ll << 20;

// The columns of one line of an import file (13 fields, one blank between fields); nothing for
// a line that has fewer fields or a field 6-10 that is not a number.
std::optional<std::vector<std::string>> ImportMeterLine(const std::string& line);
// The rows of a whole file, UTF-8 or else GBK, with LF or CRLF line ends: its first line is a
// header, and the rows stop at the first line that cannot be read.
std::vector<std::vector<std::string>> ImportMeterFile(std::string_view bytes);
