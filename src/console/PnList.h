#pragma once
// A list of points as the operator types it into the point dialog ("0,1,9"): one rule for the
// dialog, which checks it before it closes, and for the send engine, which reads it; the task
// editor's range dialog reads its list by the same rule, with the points its rows take.
#include <cstdint>
#include <string_view>
#include <vector>

struct TFieldRange;

// The points of a comma-separated list, in typed order (blanks around an entry ignored). Each
// entry is a point a list takes (PnListRange: 0, sent alone, or 1~2040, sent by groups of
// eight; all points is none). An entry that is no whole number, an empty one included, or a
// number past the range raises ConversionError naming the field by its label and the entry:
// "测量点号：'3000' 数值范围为0~2040", "测量点号：'x' 不是有效的整数值".
std::vector<uint16_t> ReadPnList(std::string_view text, std::string_view label);
// The same with the numbers an entry may take given (a range within 0~65535).
std::vector<uint16_t> ReadPnList(std::string_view text, std::string_view label, const TFieldRange& range);
