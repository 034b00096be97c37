#pragma once
// An ini file as the system's settings files expect it: every call reads the file afresh and
// every write goes to disk at once; section
// and key names are matched without regard to ASCII case; a value is everything after the
// first '=' (leading blanks kept); the first of duplicate sections or keys answers. New keys
// go to the end of their section, new sections to the end of the file, and every other line
// (comments, order, blank lines) is left as it was.
//
// Files are read as UTF-8, or as GBK when they are not valid UTF-8 (older files), and
// written as UTF-8, or as GBK for a file that other machines share in that encoding.
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    enum class TWriteEncoding { Utf8, Gbk };
    explicit IniFile(std::string fileName, TWriteEncoding encoding = TWriteEncoding::Utf8);

    const std::string& FileName() const { return fileName_; }

    // The value, or def when the file, the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value as a decimal or hexadecimal ("$1F", "0x1F") 32-bit integer; def when the key is
    // missing or its value is no such number.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // The key names of the section in file order; empty for a missing section.
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;

    // Raise std::runtime_error "Unable to write to <file>" when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes the section header and every line up to the next section.
    void EraseSection(std::string_view section);

private:
    struct Content {
        std::vector<std::string> lines;
        bool crlf = false;
        bool bom = false;
    };
    Content Load() const;
    void Save(const Content& c) const;

    std::string fileName_;
    TWriteEncoding encoding_;
};
