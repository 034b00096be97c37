/*
 * Calls three security-library interfaces and compares their return codes, output texts and
 * recorded calls with what a fake shared library was set up to answer. The fixture's tests run in
 * a temporary program folder whose Config.INI can name the library files, so path lookup, loading
 * and function lookup run for real. Loaded libraries and the program folder are process-wide
 * state: a changed path takes effect once the library loaded before has been unloaded, and the
 * fixture unloads after its tests.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fakes/RecordingPrompt.h"
#include "fakes/seclib/FakeSecLib.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "console/SecPolicy.h"

namespace {

class SecLibsTest : public ::testing::Test {
protected:
    // The program folder is set before the fake is put to use for it. The assertion ends the setup
    // before paths are built if no temporary folder could be made.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(Dir());
        fake_.UseFor(Dir());
    }
    // Without the unload, a library loaded here would still serve the next test. dir_ removes its
    // folder later, when the fixture object is destroyed.
    void TearDown() override {
        SecLibs::Unload();
        SetProgramDir("");
    }
    std::string Dir() const { return dir_.path().toStdString(); }
    // Writes the path and then drops what is loaded, so the next call looks the path up again
    // instead of going on with the library it already has.
    void Configure(const std::string& lib, const std::string& path) {
        IniFile(Dir() + "/Config.INI").WriteString("SecLibs", lib, path);
        SecLibs::Unload();
    }

    QTemporaryDir dir_;
    FakeSecLib fake_;
};

// One call through the interface and what the library must have seen.
struct CallCase {
    std::function<int()> call;
    // The function name with its input arguments in call order. Output parameters do not appear:
    // MACVerify with four inputs and one output shows four values.
    std::string recorded;
    int success;  // the library's own success code
};

// Runs the table against the untouched fake. Integers are recorded in decimal and strings as
// passed, so exchanging two differing arguments on the way changes the text and fails the
// comparison.
TEST_F(SecLibsTest, EveryFunctionIsResolvedAndGetsItsArgumentsInOrder) {
    std::string o1, o2, o3, o4;
    std::vector<uint8_t> raw;
    IStationSec& ss = StationSec();
    IGridSec& gs = GridSec();
    ICipherBox& cb = CipherBox();
    const std::vector<CallCase> cases = {
        {[&] { return ss.MS_OpenPort(); }, "MS_OpenPort()", SecLibs::kStationSecOk},
        {[&] { return ss.MACVerify("01", 35, "0807060504030201", "0461", o1); },
         "MACVerify(01, 35, 0807060504030201, 0461)", SecLibs::kStationSecOk},
        {[&] { return ss.GroupBroadcast("00", "02", "AA", 0, "1234", "240101120000", "04", o1); },
         "GroupBroadcast(00, 02, AA, 0, 1234, 240101120000, 04)", SecLibs::kStationSecOk},
        {[&] { return ss.GetCipherMeterKey(1, "0000001122334455", 2, o1); },
         "GetCipherMeterKey(1, 0000001122334455, 2)", SecLibs::kStationSecOk},
        {[&] { return ss.GenerateTimeTask(4, "62E2", o1); }, "GenerateTimeTask(4, 62E2)", SecLibs::kStationSecOk},
        {[&] { return ss.SymmetricKeyUpdate("01", 2, "010A", "AA", o1); }, "SymmetricKeyUpdate(01, 2, 010A, AA)",
         SecLibs::kStationSecOk},
        {[&] { return ss.CACertificateUpdate("00", "01", "C1", "K1", o1); }, "CACertificateUpdate(00, 01, C1, K1)",
         SecLibs::kStationSecOk},
        {[&] { return ss.InternalAuth(o1); }, "InternalAuth()", SecLibs::kStationSecOk},
        {[&] { return ss.ExternalAuth("01", "AA", "E1", "E2", o1); }, "ExternalAuth(01, AA, E1, E2)",
         SecLibs::kStationSecOk},
        {[&] { return ss.CertificateStateChange("00", "01", "AA", "E4", o1); },
         "CertificateStateChange(00, 01, AA, E4)", SecLibs::kStationSecOk},
        {[&] { return ss.SetOfflineCounter("01", "AA", "0000000F", o1); }, "SetOfflineCounter(01, AA, 0000000F)",
         SecLibs::kStationSecOk},
        {[&] { return ss.ChangeDataAuthorize("1234", o1); }, "ChangeDataAuthorize(1234)", SecLibs::kStationSecOk},
        {[&] { return ss.SessionInitRec("AA", "00", "01", "01", "R", o1); }, "SessionInitRec(AA, 00, 01, 01, R)",
         SecLibs::kStationSecOk},
        {[&] { return ss.SessionKeyConsult("AA", "01", "S", o1); }, "SessionKeyConsult(AA, 01, S)",
         SecLibs::kStationSecOk},
        {[&] { return ss.SessionRecoveryVerify("AA", "S"); }, "SessionRecoveryVerify(AA, S)", SecLibs::kStationSecOk},
        {[&] { return ss.SessionConsultVerify("S"); }, "SessionConsultVerify(S)", SecLibs::kStationSecOk},
        {[&] { return ss.MS_ClosePort(); }, "MS_ClosePort()", SecLibs::kStationSecOk},
        {[&] { return gs.VerifyPublicKey(3, 21, "1234567890123456", raw); }, "VerifyPublicKey(3, 21, 1234567890123456)",
         SecLibs::kGridSecOk},
        {[&] { return gs.UpdateMainPublicKey(1, "M", "T", o1, o2); }, "UpdateMainPublicKey(1, M, T)",
         SecLibs::kGridSecOk},
        {[&] { return gs.UpdateMainStationPublicKey(1, "M", "T", o1, o2); }, "UpdateMainStationPublicKey(1, M, T)",
         SecLibs::kGridSecOk},
        {[&] { return gs.UpdateMainStationPublicKeyXC(1, "P", "T", o1, o2, o3); },
         "UpdateMainStationPublicKeyXC(1, P, T)", SecLibs::kGridSecOk},
        {[&] { return gs.TerminalRegister1(2, "T", "Z", o1); }, "TerminalRegister1(2, T, Z)", SecLibs::kGridSecOk},
        {[&] { return gs.UpdateTerminalSecretKey1(2, "P", "T", "Z", o1, o2); }, "UpdateTerminalSecretKey1(2, P, T, Z)",
         SecLibs::kGridSecOk},
        {[&] { return gs.UpdateSM1Key(1, "M", "00", "P", "01", "02", "01", "03", "T", o1, o2, o3); },
         "UpdateSM1Key(1, M, 00, P, 01, 02, 01, 03, T)", SecLibs::kGridSecOk},
        {[&] { return gs.TerminalRegister2(1, "E", o1); }, "TerminalRegister2(1, E)", SecLibs::kGridSecOk},
        {[&] { return gs.UpdateTerminalSecretKey2(1, "S", "E", "P", "Z", o1); },
         "UpdateTerminalSecretKey2(1, S, E, P, Z)", SecLibs::kGridSecOk},
        {[&] { return gs.CalMAC1(4, "M", "T", "07", "10", o1); }, "CalMAC1(4, M, T, 07, 10)", SecLibs::kGridSecOk},
        {[&] { return cb.ConnectDevice("10.0.0.5", "6666", "10"); }, "ConnectDevice(10.0.0.5, 6666, 10)",
         SecLibs::kCipherBoxOk},
        {[&] { return cb.OpenDevice(); }, "OpenDevice()", SecLibs::kCipherBoxOk},
        {[&] { return cb.CloseDevice(); }, "CloseDevice()", SecLibs::kCipherBoxOk},
        {[&] { return cb.Terminal_Formal_GetR1(o1); }, "Terminal_Formal_GetR1()", SecLibs::kCipherBoxOk},
        {[&] { return cb.Terminal_Formal_SessionInitRec("00", "AA", "01", "00", "R1", o1, o2, o3, o4); },
         "Terminal_Formal_SessionInitRec(00, AA, 01, 00, R1)", SecLibs::kCipherBoxOk},
    };
    // Collected in the loop and compared once at the end, so a call that is missing, doubled or
    // out of order in the log fails too.
    std::vector<std::string> expected;
    for (const CallCase& c : cases) {
        // Untouched, every library answers its own success code.
        EXPECT_EQ(c.call(), c.success) << c.recorded;
        expected.push_back(c.recorded);
    }
    EXPECT_EQ(fake_.CallTexts(), expected);
}

TEST_F(SecLibsTest, CodesAndOutputsComeFromTheLibrary) {
    fake_.SetResult("MACVerify", 7);
    fake_.SetOutput("MACVerify", 0, "A1B2C3D4E5F6");
    std::string out;
    // A code other than success comes back as a plain return value, without an exception, and the
    // output is still handed over.
    EXPECT_EQ(StationSec().MACVerify("00", 32, "AA", "04", out), 7);
    EXPECT_EQ(out, "A1B2C3D4E5F6");

    fake_.SetResult("CalMAC1", 101);
    // out still holds A1B2C3D4E5F6 from the call above, so the empty text expected next shows that
    // it is overwritten even when the library wrote nothing.
    EXPECT_EQ(GridSec().CalMAC1(1, "M", "T", "04", "04", out), 101);
    EXPECT_EQ(out, "");  // nothing written: the buffer was zero-filled

    std::string s, d, g;
    // The index counts the output parameters from 0 and leaves the inputs out: 0 lands in s, 1 in
    // d and 2 in g.
    fake_.SetOutput("UpdateSM1Key", 0, "5E55");
    fake_.SetOutput("UpdateSM1Key", 1, "D0");
    fake_.SetOutput("UpdateSM1Key", 2, "5160");
    EXPECT_EQ(GridSec().UpdateSM1Key(1, "M", "01", "P", "01", "02", "03", "04", "T", s, d, g), 1);
    EXPECT_EQ(s + "|" + d + "|" + g, "5E55|D0|5160");

    std::string o[4];
    // Output 0 gets A, output 1 gets B, up to D for output 3, so the joined ABCD below proves the
    // order.
    for (int i = 0; i < 4; ++i) fake_.SetOutput("Terminal_Formal_SessionInitRec", i, std::string(1, char('A' + i)));
    fake_.SetResult("Terminal_Formal_SessionInitRec", -3);
    EXPECT_EQ(CipherBox().Terminal_Formal_SessionInitRec("00", "AA", "01", "00", "R", o[0], o[1], o[2], o[3]), -3);
    EXPECT_EQ(o[0] + o[1] + o[2] + o[3], "ABCD");
}

TEST_F(SecLibsTest, FullBuffersAreReadWithoutRunningPastTheirEnd) {
    // TerminalRegister2 may fill its 512-character buffer to the last byte, leaving no NUL.
    const std::string key(512, 'B');
    // A read that looked for a NUL alone would run past the buffer here; the length has to be
    // bounded by the buffer size as well.
    fake_.SetOutput("TerminalRegister2", 0, key);
    std::string out;
    EXPECT_EQ(GridSec().TerminalRegister2(1, "E", out), 1);
    EXPECT_EQ(out, key);

    const std::string r1(SecLibs::kGetR1OutChars, '7');
    fake_.SetOutput("Terminal_Formal_GetR1", 0, r1);
    CipherBox().Terminal_Formal_GetR1(out);
    EXPECT_EQ(out, r1);

    // VerifyPublicKey hands back 128 raw bytes, zeros included.
    std::string bytes(128, '\0');
    // Byte i holds 2 * i: 0, 2, 4 up to 254 at index 127. The first byte is zero, so reading the
    // buffer as text would give nothing, and from index 64 on the values are above 127, which
    // shows that they arrive unsigned.
    for (int i = 0; i < 128; ++i) bytes[size_t(i)] = char(i * 2);
    fake_.SetOutput("VerifyPublicKey", 0, bytes);
    std::vector<uint8_t> raw;
    EXPECT_EQ(GridSec().VerifyPublicKey(1, 20, "0000000000000000", raw), 1);
    ASSERT_EQ(raw.size(), 128u);
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 2);
    EXPECT_EQ(raw[127], 254);
}

TEST_F(SecLibsTest, PathsComeFromConfigOrSitBesideTheProgram) {
    EXPECT_EQ(SecLibs::LibraryPath("GridSec"), FakeSecLib::Path());

    // No key: the default name beside the program.
    IniFile(Dir() + "/Config.INI").DeleteKey("SecLibs", "CipherBox");
    EXPECT_EQ(SecLibs::LibraryPath("CipherBox"), Dir() + "/libCipherBox.so");
    // A relative path is taken beside the program too.
    Configure("StationSec", " vendor/libss.so");
    // The value was written with a leading blank, which must not end up in the path.
    EXPECT_EQ(SecLibs::LibraryPath("StationSec"), Dir() + "/vendor/libss.so");

    // QFile::copy does not create folders, so the target folder has to exist first.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("vendor"));
    ASSERT_TRUE(QFile::copy(FakeSecLib::Path(), dir_.filePath("vendor/libss.so")));
    ASSERT_TRUE(QFile::copy(FakeSecLib::Path(), dir_.filePath("libCipherBox.so")));
    EXPECT_EQ(StationSec().MS_OpenPort(), 0);
    EXPECT_EQ(CipherBox().OpenDevice(), 0);
    // The copies are libraries of their own: the fake of the test saw nothing.
    EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(SecLibsTest, AMissingLibraryRaisesOnEveryCallAndIsRetried) {
    Configure("StationSec", Dir() + "/nowhere/libStationSec.so");
    std::string out;
    try {
        StationSec().MACVerify("00", 32, "AA", "04", out);
        // Reached only if the call did not throw; without this line a missing exception would let
        // the check pass.
        FAIL() << "no error";
    } catch (const SecLibError& e) {
        // rfind with position 0 can match at the start only, so this is a prefix test. The text
        // after the prefix is searched for the path and otherwise left open.
        EXPECT_EQ(std::string(e.what()).rfind("无法加载安全库 StationSec: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("nowhere/libStationSec.so"), std::string::npos);
    }
    // The other libraries are not affected.
    EXPECT_EQ(CipherBox().OpenDevice(), 0);

    // The guarded open: "连接加密机失败", and the step goes on as if the port were open; the
    // step's operation then reports what is missing through the handler's guard.
    RecordingPrompt prompt;
    // The load error must not leave OpenStationSecPort, or the second statement would not run and
    // one of the two notices would be missing.
    RunGuarded([&] {
        EXPECT_EQ(OpenStationSecPort(), 0);
        StationSec().MACVerify("00", 32, "AA", "04", out);
    });
    ASSERT_EQ(prompt.calls.size(), 2u);
    EXPECT_EQ(prompt.calls[0].text, "连接加密机失败");
    EXPECT_EQ(prompt.calls[0].icon, UiPrompt::Icon::None);
    EXPECT_EQ(prompt.calls[1].icon, UiPrompt::Icon::Error);
    EXPECT_EQ(prompt.calls[1].text.rfind("无法加载安全库 StationSec", 0), 0u);

    // Once the library is there, the next call finds it.
    IniFile(Dir() + "/Config.INI").WriteString("SecLibs", "StationSec", FakeSecLib::Path());
    // The path was written without Configure, so nothing was unloaded in between: a failed load
    // must not be remembered, or this call would still fail.
    EXPECT_EQ(StationSec().MS_OpenPort(), 0);
}

TEST_F(SecLibsTest, AMissingFunctionRaisesWithItsName) {
    // A real library that exports none of the functions.
    Dl_info info{};
    // dladdr gives the file of the loaded object that contains strlen, normally the C library. It
    // returns 0 on failure, and then there is no file name to configure.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&strlen), &info), 0);
    Configure("GridSec", info.dli_fname);
    std::string out;
    try {
        GridSec().CalMAC1(1, "M", "T", "04", "04", out);
        FAIL() << "no error";
    } catch (const SecLibError& e) {
        EXPECT_STREQ(e.what(), "安全库 GridSec 缺少函数 CalMAC1");
    }
    EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(SecLibsTest, AStandInReplacesTheVendorLibrary) {
    // The codes 9, 8 and 7 differ from the library's 0, so the result tells who answered.
    struct Box : ICipherBox {
        int ConnectDevice(const std::string&, const std::string&, const std::string&) override { return 9; }
        int OpenDevice() override { return 8; }
        int CloseDevice() override { return 7; }
        int Terminal_Formal_GetR1(std::string&) override { return 0; }
        int Terminal_Formal_SessionInitRec(const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::string&, std::string&, std::string&,
                                           std::string&, std::string&) override {
            return 0;
        }
    } box;
    // box is a local that is used through this pointer, so it has to be taken out again before the
    // test returns.
    SetCipherBox(&box);
    EXPECT_EQ(CipherBox().OpenDevice(), 8);
    SetCipherBox(nullptr);
    EXPECT_EQ(CipherBox().OpenDevice(), 0);
    // One entry for two calls: the first was answered by box and did not reach the library.
    EXPECT_EQ(fake_.CallTexts(), std::vector<std::string>{"OpenDevice()"});
}

TEST(SecLibsText, MacAfnCodesAndErrorLines) {
    // The last two values have no code, and for them the answer is an empty string rather than an
    // error.
    const std::pair<uint8_t, const char*> codes[] = {{0x01, "03"}, {0x04, "04"}, {0x05, "05"}, {0x0F, "06"},
                                                     {0x10, "07"}, {0x0C, ""},   {0x06, ""}};
    for (const auto& [afn, code] : codes) EXPECT_EQ(SecLibs::CalMAC1AfnCode(afn), code) << int(afn);
    EXPECT_EQ(SecLibs::ErrorLine("MACVerify", 5), "----------MACVerify error5");
    EXPECT_EQ(SecLibs::ErrorLine("GroupBroadcast", -1), "----------GroupBroadcast error-1");
    EXPECT_EQ(std::string(SecLibs::kGroupBroadcastTime).size(), 12u);
}

}  // namespace
