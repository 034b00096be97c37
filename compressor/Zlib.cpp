// The upgrade file's compressor: `zlib d <path>` writes <path>.Z, the file as one zlib stream
// (RFC 1950). Exit code 0 on success; on failure no ".Z" is left.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "d") != 0) {
        std::fprintf(stderr, "usage: zlib d <file>\n");
        return 2;
    }
    const std::string path = argv[2];
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return 1;
    const std::string target = path + ".Z";
    const std::string part = target + ".part";
    {
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(size));
        if (!o) {
            std::remove(part.c_str());
            return 1;
        }
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
