/*
 * Reads an ini-style text into an ordered list of section names and a map of their values. Load
 * brings the file into memory under a size limit and hands the bytes to Parse, which walks them
 * line by line; Value then answers from the map. Load and Parse both start by emptying the object,
 * so a failed Load leaves an empty list, not the previous one.
 */
#include "DvcListFile.h"

#include <cerrno>
#include <cstdio>

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

}  // namespace

bool DvcListFile::Load(const std::string& fileName, int& err) {
    m_names.clear();
    m_seen.clear();
    m_values.clear();
    FILE* f = fopen(fileName.c_str(), "rb");
    if (!f) {
        err = errno;
        return false;
    }
    std::string data;
    char chunk[4096];
    size_t n;
    // The loop stops once the limit is passed, so at most one chunk beyond it is held.
    while (data.size() <= kMaxFileSize && (n = fread(chunk, 1, sizeof chunk, f)) > 0) {
        data.append(chunk, n);
    }
    bool readFailed = ferror(f) != 0;
    fclose(f);
    if (readFailed) {
        err = EIO;
        return false;
    }
    if (data.size() > kMaxFileSize) {
        err = EFBIG;
        return false;
    }
    Parse(std::move(data));
    return true;
}

void DvcListFile::Parse(std::string data) {
    m_names.clear();
    m_seen.clear();
    m_values.clear();
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        data.erase(0, 3);
    }

    std::string section;
    bool inSection = false;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t eol = data.find('\n', pos);
        if (eol == std::string::npos) {
            eol = data.size();
        }
        std::string line = Trim(data.substr(pos, eol - pos));
        pos = eol + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without ']' ends the current section: keys below it are dropped until the
            // next complete header.
            inSection = close != std::string::npos;
            if (inSection) {
                section = Trim(line.substr(1, close - 1));
                // A repeated section is listed once, but its new keys still join it.
                if (m_seen.insert(section).second) {
                    m_names.push_back(section);
                }
            }
            continue;
        }
        size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos) {
            continue;
        }
        // Splits at the first '=', so path=/a=b gives /a=b; emplace keeps the earlier value of a
        // repeated key.
        m_values.emplace(std::make_pair(section, Trim(line.substr(0, eq))), Trim(line.substr(eq + 1)));
    }
}

bool DvcListFile::Value(const std::string& device, const std::string& key, std::string& value) const {
    auto it = m_values.find({device, key});
    if (it == m_values.end()) {
        return false;
    }
    value = it->second;
    return true;
}
