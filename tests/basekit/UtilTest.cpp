/*
 * Exercises the basekit helpers through their public calls: Base64 text, string and memory
 * helpers, the clock setter, the address file, the program path, and which symbols the dynamic
 * linker can find. The Base64 tests go through Encode and Decode, which size the buffers with the
 * library's own functions and check the return code and length. Two tests change process-wide
 * state, the clock setter and the current directory, and put it back before they end.
 */
#include <dlfcn.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "Support.h"

using namespace bktest;

namespace {

// The buffer starts as '#', so the check on out[n] passes only if the encoder wrote the NUL
// itself. The length it reports leaves that NUL out.
std::string Encode(const std::string& data, int* length = nullptr) {
    std::vector<char> out(Base64EncodeBufferSize(static_cast<int>(data.size())), '#');
    int n = -1;
    EXPECT_EQ(EncodeBase64(data.data(), static_cast<int>(data.size()), out.data(), 0, &n), 1);
    if (length) *length = n;
    EXPECT_EQ(out[n], '\0');
    return std::string(out.data(), static_cast<size_t>(n));
}

std::string Decode(const std::string& text) {
    // Exactly the text's bytes on the heap, so a read past them is caught under ASan.
    std::vector<char> in(text.begin(), text.end());
    std::vector<unsigned char> out(Base64DecodeBufferSize(static_cast<int>(text.size())) + 3);
    int n = -1;
    EXPECT_EQ(DecodeBase64(in.data(), static_cast<int>(in.size()), out.data(), 0, &n), 1);
    return std::string(out.begin(), out.begin() + n);
}

}  // namespace

TEST(BasekitBase64, EncodedLengthsAndLineBreaks) {
    int n;
    EXPECT_EQ(Encode("\x01\x02\x03", &n), "AQID\r\n");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(Encode(""), "\r\n");
    EXPECT_EQ(Encode("M"), "TQ==\r\n");
    EXPECT_EQ(Encode("Ma"), "TWE=\r\n");

    // 57 bytes encode to 76 characters, one full line. Its line break and the closing one both
    // follow: 76 + 2 + 2 = 80.
    const std::string text = Encode(std::string(57, 'z'), &n);
    EXPECT_EQ(n, 80);
    EXPECT_EQ(text.substr(76), "\r\n\r\n");
    EXPECT_EQ(text.find('\r'), 76u);

    // The 58th byte starts a second line, padded to "eg==".
    const std::string longer = Encode(std::string(58, 'z'), &n);
    EXPECT_EQ(longer.substr(76), "\r\neg==\r\n");
}

TEST(BasekitBase64, BufferSizes) {
    // Room for the text, its line ends and the NUL: 0 + 2 + 1 = 3, 4 + 2 + 1 = 7, 80 + 1 = 81.
    EXPECT_EQ(Base64EncodeBufferSize(0), 3);
    EXPECT_EQ(Base64EncodeBufferSize(1), 7);
    EXPECT_EQ(Base64EncodeBufferSize(57), 81);
    EXPECT_EQ(Base64DecodeBufferSize(8), 6);
    // Three quarters of the length, rounded down: 7 * 3 / 4 = 5.
    EXPECT_EQ(Base64DecodeBufferSize(7), 5);
    for (int len = 0; len < 1200; ++len) {
        int n;
        Encode(std::string(static_cast<size_t>(len), 'q'), &n);
        EXPECT_LE(n + 1, Base64EncodeBufferSize(len)) << len;  // the NUL fits too
    }
}

TEST(BasekitBase64, DecodeRoundTripAcrossLineBreaks) {
    // Lengths around a whole group of 3 and a whole line of 57; 114 is exactly two lines.
    for (int len : {0, 1, 2, 3, 56, 57, 58, 114, 300}) {
        std::string data;
        // 37 is odd, so 256 steps pass through every byte value, and the 300-byte case covers them
        // all.
        for (int i = 0; i < len; ++i) data += static_cast<char>(i * 37 + 11);
        EXPECT_EQ(Decode(Encode(data)), data) << len;
    }
}

TEST(BasekitBase64, DecodeOddInput) {
    EXPECT_EQ(Decode("QUJD"), "ABC");
    EXPECT_EQ(Decode("QUJDQU"), "ABC");  // a cut group is not read past the text
    EXPECT_EQ(Decode("QUJDQQ=="), "ABCA");
    EXPECT_EQ(Decode("QUJDQQ==QUJD"), "ABCA");  // stops at the padding
    EXPECT_EQ(Decode("!!!!"), "\xFF\xFF\xFF");  // outside the alphabet: all bits set
}

TEST(BasekitHelpers, ReplaceStr) {
    // Matches are taken left to right without overlap: "aaa" gives "b" for the first two letters
    // and keeps the last. An empty search or a null replacement yields an unchanged copy, which
    // the caller still has to free.
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"aaa", "aa", "b", "ba"}, {"a.b.c", ".", "--", "a--b--c"}, {"abc", "x", "y", "abc"}, {"abc", "abc", "", ""},
        {"abc", "", "y", "abc"},  {"abc", "b", nullptr, "abc"},    {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        char* out = BK_ReplaceStr(c.text, c.search, c.replacement);
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_STREQ(out, c.expected) << c.text << " / " << c.search;
        BK_FreeMem(out);
    }
    EXPECT_EQ(BK_ReplaceStr(nullptr, "a", "b"), nullptr);
}

TEST(BasekitHelpers, CaseAndMemory) {
    // An array, not a pointer to a literal, because the case helpers rewrite the text in place.
    char text[] = "AbC-9z";
    StrLower(text);
    EXPECT_STREQ(text, "abc-9z");
    StrUper(text);
    EXPECT_STREQ(text, "ABC-9Z");
    auto* zeros = static_cast<unsigned char*>(BK_Calloc(4, 8));
    ASSERT_NE(zeros, nullptr);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(zeros[i], 0);
    BK_FreeMem(zeros);
    void* p = BK_Malloc(16);
    EXPECT_NE(p, nullptr);
    BK_FreeMem(p);
}

namespace {
// Lets the test see which value reached the setter, without touching the machine's clock.
time_t g_setTo = 0;
int FakeClock(time_t seconds) {
    g_setTo = seconds;
    return 0;
}
int RefusingClock(time_t) { return -1; }
}  // namespace

TEST(BasekitHelpers, SetTimeGoesThroughTheClockSetter) {
    // Installing a setter returns the one it replaces; it is kept so the last line can restore it.
    BK_ClockSetter previous = BK_SetClockSetter(&FakeClock);
    EXPECT_EQ(SetTime(1700000000), 0);
    EXPECT_EQ(g_setTo, 1700000000);
    BK_SetClockSetter(&RefusingClock);
    EXPECT_EQ(SetTime(5), -1);
    EXPECT_EQ(BK_SetClockSetter(previous), &RefusingClock);
}

TEST(BasekitHelpers, NetCardIpFromTheAddressFile) {
    TempDir dir;
    // Declared after dir and so destroyed before it: the process leaves the temporary directory
    // before dir's own destructor runs, even when a check fails.
    struct Cwd {
        fs::path before = fs::current_path();
        ~Cwd() { fs::current_path(before); }
    } cwd;
    fs::current_path(dir.path());
    char addr[160];
    EXPECT_EQ(GetNetCardIP(1, addr), 0);  // no file

    // Two fields fill the 132 bytes: 48 for card 1 from offset 0, then 84 for card 0 from offset
    // 48.
    std::string file(132, '\0');
    file.replace(0, 11, "192.168.0.1");
    file.replace(48, 8, "10.0.0.2");
    WriteFile("IpConfig.ini", file);
    EXPECT_EQ(GetNetCardIP(1, addr), 1);
    EXPECT_STREQ(addr, "192.168.0.1");
    EXPECT_EQ(GetNetCardIP(0, addr), 1);
    EXPECT_STREQ(addr, "10.0.0.2");

    // Fields without their NUL, and a short file, stay within their bounds.
    WriteFile("IpConfig.ini", std::string(132, '7'));
    EXPECT_EQ(GetNetCardIP(1, addr), 1);
    EXPECT_EQ(strlen(addr), 48u);
    EXPECT_EQ(GetNetCardIP(0, addr), 1);
    EXPECT_EQ(strlen(addr), 84u);
    // Only 7 bytes: card 0's field lies past the end, which reads as an empty address and still
    // returns 1.
    WriteFile("IpConfig.ini", "1.2.3.4");
    EXPECT_EQ(GetNetCardIP(1, addr), 1);
    EXPECT_STREQ(addr, "1.2.3.4");
    EXPECT_EQ(GetNetCardIP(0, addr), 1);
    EXPECT_STREQ(addr, "");
}

TEST(BasekitHelpers, ProgramFileVersionAndSound) {
    char path[4096];
    const int n = BK_GetSelfProcessFileName(path, sizeof path);
    EXPECT_EQ(std::string(path), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(n, static_cast<int>(strlen(path)));
    char small[5];
    // Five bytes hold four characters and the NUL; the result counts what was stored, not the full
    // path.
    EXPECT_EQ(BK_GetSelfProcessFileName(small, sizeof small), 4);
    EXPECT_EQ(std::string(small), std::string(path, 4));

    char version[64] = "untouched";
    EXPECT_EQ(GetVerString(version), 0);  // program files carry no version resource here

    const auto start = std::chrono::steady_clock::now();
    // The call blocks while it sounds, so elapsed time on a monotonic clock shows it ran its
    // course.
    MsgSound(1, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST(BasekitHelpers, OnlyTheLibraryInterfaceIsExported) {
    // A null name gives a handle on the running program and the libraries loaded with it; dlsym
    // finds only symbols exported dynamically.
    void* self = dlopen(nullptr, RTLD_NOW);
    EXPECT_NE(dlsym(self, "WriteLog"), nullptr);
    // C++ functions are looked up by exact mangled name, parameters included, so a changed
    // signature needs its string here changed too.
    EXPECT_NE(dlsym(self, "_ZN8CMyMutex4LockEv"), nullptr);
    EXPECT_EQ(dlsym(self, "_ZN7basekit10WriteEntryEPKcm"), nullptr);
    EXPECT_EQ(dlsym(self, "_ZN7basekit19SelfProcessFileNameB5cxx11Ev"), nullptr);
}
