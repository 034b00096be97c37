// Reader of the device list file: one section per device, named after the device,
// whose "path" key holds the full path of the device module.
//
//   [CardReader]
//   path=/opt/secdvc/libcardreader.so
#pragma once

#include <string>
#include <utility>
#include <vector>

class DvcListFile {
public:
    // False when the file cannot be read; err then holds the errno.
    bool Load(const std::string& fileName, int& err);

    // Section names in the order they first appear.
    const std::vector<std::string>& Devices() const { return m_names; }
    // The value of key in the section, or false when there is none.
    bool Value(const std::string& device, const std::string& key, std::string& value) const;

private:
    std::vector<std::string> m_names;
    // (section, key, value) in file order.
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> m_values;
};
