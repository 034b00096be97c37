// Reader of the device list file: one section per device, named after the device,
// whose "path" key holds the full path of the device module.
//
//   [CardReader]
//   path=/opt/secdvc/libcardreader.so
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DvcListFile {
public:
    // A list is a few lines per device; a larger file is refused unread.
    static constexpr size_t kMaxFileSize = 1 << 20;

    // False when the file cannot be read or is larger than kMaxFileSize; err then holds the
    // errno (EFBIG for a file too large).
    bool Load(const std::string& fileName, int& err);
    // The list from the bytes of a file (a UTF-8 byte order mark is skipped).
    void Parse(std::string data);

    // Section names in the order they first appear.
    const std::vector<std::string>& Devices() const { return m_names; }
    // The first value of key in the section, or false when there is none.
    bool Value(const std::string& device, const std::string& key, std::string& value) const;

private:
    std::vector<std::string> m_names;
    std::set<std::string> m_seen;
    // (section, key) -> the value it first had.
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};
