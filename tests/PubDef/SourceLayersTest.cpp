// The program's layers include downwards only: PubDef nothing of the program; platform
// nothing of console, editors, tools or VerifyMeter; console nothing of editors, tools or
// VerifyMeter; editors nothing of tools or VerifyMeter. Every #include of src/ is resolved as
// the compiler resolves it (beside the file first, then from src/), so "../tools/X.h" counts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kForbidden = {
    {"PubDef", {"platform", "console", "editors", "tools", "VerifyMeter"}},
    {"platform", {"console", "editors", "tools", "VerifyMeter"}},
    {"console", {"editors", "tools", "VerifyMeter"}},
    {"editors", {"tools", "VerifyMeter"}},
};

// The layer of a path below src: its first folder ("" for a file directly in src or outside).
std::string LayerOf(const fs::path& src, const fs::path& file) {
    const fs::path rel = file.lexically_normal().lexically_relative(src);
    if (rel.empty() || *rel.begin() == ".." || std::distance(rel.begin(), rel.end()) < 2) return {};
    return rel.begin()->string();
}

// The target of an #include line (<x> or "x", spaces allowed around "#"); empty for any other
// line. Read by hand: <regex> costs this file most of its compile time.
std::string IncludeTarget(const std::string& line) {
    size_t i = 0;
    const auto spaces = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    spaces();
    if (i >= line.size() || line[i] != '#') return {};
    ++i;
    spaces();
    if (line.compare(i, 7, "include") != 0) return {};
    i += 7;
    spaces();
    if (i >= line.size() || (line[i] != '<' && line[i] != '"')) return {};
    const size_t start = ++i;
    while (i < line.size() && line[i] != '>' && line[i] != '"') ++i;
    if (i >= line.size() || i == start) return {};
    return line.substr(start, i - start);
}

struct TScan {
    std::map<std::string, int> Files;  // per layer
    std::vector<std::string> Upward;   // "file includes target"
};

TScan ScanLayers(const fs::path& src) {
    TScan scan;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
        const std::string layer = LayerOf(src, file);
        ++scan.Files[layer];
        const auto forbidden = kForbidden.find(layer);
        if (forbidden == kForbidden.end()) continue;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const std::string name = IncludeTarget(line);
            if (name.empty()) continue;
            fs::path target = file.parent_path() / name;
            if (!fs::exists(target)) target = src / name;
            if (forbidden->second.count(LayerOf(src, target)))
                scan.Upward.push_back(file.lexically_relative(src).string() + " includes " + name);
        }
    }
    return scan;
}

TEST(SourceLayers, NoLayerIncludesALayerAboveIt) {
    TScan scan = ScanLayers(fs::path(TERMBENCH_SOURCE_DIR) / "src");
    EXPECT_THAT(scan.Upward, ::testing::IsEmpty());
    for (const char* layer : {"PubDef", "platform", "console", "editors", "tools", "VerifyMeter"})
        EXPECT_GT(scan.Files[layer], 0) << layer;  // the scan sees every layer
}

TEST(SourceLayers, UpwardIncludesAreFoundHoweverTheyAreWritten) {
    const fs::path root = fs::temp_directory_path() / ("layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&root](const char* name, const char* text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    write("tools/Tool.h", "#pragma once\n");
    write("console/Shown.h", "#pragma once\n");
    write("editors/Form.cpp",
          "#include \"console/Shown.h\"\n"
          "  #  include <tools/Tool.h>\n"
          "#include \"../tools/Tool.h\"\n"
          "// #include \"tools/Tool.h\"\n");
    write("PubDef/Unit.h", "#include \"../console/Shown.h\"\n");
    write("tools/Other.cpp", "#include \"editors/Form.h\"\n#include \"Tool.h\"\n");
    const TScan scan = ScanLayers(root);
    fs::remove_all(root);
    EXPECT_THAT(scan.Upward, ::testing::UnorderedElementsAre("editors/Form.cpp includes tools/Tool.h",
                                                             "editors/Form.cpp includes ../tools/Tool.h",
                                                             "PubDef/Unit.h includes ../console/Shown.h"));
}

}  // namespace
