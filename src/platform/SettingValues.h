#pragma once
// Values of the settings files that a frame or a channel carries, read as their fields hold
// them. A value its field cannot hold (a number past its range, no number at all, a text none
// of its choices) is never used cut or changed: the reader gets the value it uses where the key
// is missing, and the operator is told, naming the file, the key, the value found and the value
// used. The file is left as it is. A missing key gives the default without a word, and so does
// a key without a value (a number; a text reads as the empty text the operator left).
//
// What each key holds is defined once, where its file's keys are (console/Config.h,
// console/frmServer.h ...), and the forms that edit the same fields check them with the same
// range.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PubDef/DataFormat/FormatValue.h"

class IniFile;

// A TCP port the program listens on or connects to, in every settings file and every dialog
// that takes one: 0 would connect nowhere, or listen where no terminal knows to dial.
inline TFieldRange PortRange() { return TFieldRange::Whole(1, 65535); }

// A key and what its value holds: a whole number of a range (written in decimal, or in
// hexadecimal after "$" or "0x", as IniFile::ReadInteger reads it), or one of a few texts.
struct TSettingKey {
    std::string Section;
    std::string Key;
    TFieldRange Range{};               // a number key
    std::vector<std::string> Choices;  // a text key: the texts it holds (exactly, blanks around ignored)

    static TSettingKey Number(std::string section, std::string key, TFieldRange range);
    static TSettingKey Choice(std::string section, std::string key, std::vector<std::string> choices);

    // Whether a value as the file has it is one the key holds.
    bool Holds(std::string_view value) const;
    // What the key holds, as the operator reads it: "0~127", "无校验、奇校验、偶校验".
    std::string HoldsText() const;
};

// The number of a number key; def where the key is missing, has no value, or holds a value its field
// cannot (told, see below).
int ReadSetting(const IniFile& ini, const TSettingKey& key, int def);
// The key's text as the file has it (a number key: when it is a number the key holds, or
// blank); def where the key is missing or holds a value its field cannot (told).
std::string ReadSettingText(const IniFile& ini, const TSettingKey& key, std::string_view def);

// A value refused: where it is, what was found, what the key holds and what runs instead.
struct TRefusedSetting {
    std::string File;  // full path
    std::string Section;
    std::string Key;
    std::string Found;
    std::string Holds;
    std::string Used;  // empty: the reader goes on as without the key and has no value to name
};
// What the operator is told of it, in Chinese.
std::string RefusedSettingText(const TRefusedSetting& refused);

// Hears each refused value once: a key is told again only when it has held a usable value (or
// none) since, or when it holds another refused value. Called on the reading thread, outside any
// lock. Setting a reporter starts afresh (a new start tells again what the file still holds);
// reads while none is set tell nobody and are told when read again. Nullptr stops the reports.
using TRefusedSettingReporter = std::function<void(const TRefusedSetting& refused)>;
void SetRefusedSettingReporter(TRefusedSettingReporter reporter);
