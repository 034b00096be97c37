// Device list, default devices, module loading and device creation.
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "OperationTable.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Moves on by one character after a hit, so overlapping matches count too. Callers use it where
// the number of log lines matters, not just their presence.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
        ++n;
    }
    return n;
}

TEST_F(SecHubTest, WithoutDeviceListNothingIsListedAndNothingCreated) {
    LoadHub();
    EXPECT_TRUE(
        Contains(NewLog(), "RegOpenKey return 2, The error code is 2, the error is:No such file or directory."));
    EXPECT_EQ(hub.GetDvcList()[0], '\0');

    // With no table, index 1 and a named request both get null; only index 0 below still gets a
    // handle.
    EXPECT_EQ(hub.NewSecDvc(1), nullptr);
    EXPECT_EQ(hub.NewSecDvcByName("dev"), nullptr);
    EXPECT_TRUE(Contains(NewLog(), "Incorrect device index! No such device!"));

    // The default request still yields a proxy, without devices.
    SHB_HANDLE proxy = hub.NewSecDvc(0);
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(Contains(NewLog(), "创建代理设备"));
    // The proxy handle is usable but has nothing to open, so Login reports the missing device
    // through its return code.
    EXPECT_EQ(hub.Login(proxy, 1), SHB_ERR_NO_DEVICE);
    hub.DelSecDvc(proxy);
}

TEST_F(SecHubTest, ADeviceListLargerThanAnyListIsRefusedUnread) {
    // A real list is a few lines a device; one of more than a mebibyte is no list.
    const std::string head = "[dev]\npath=" + ModulePath() + "\n";
    // The padding brings the file to 1048577 bytes, one over a mebibyte. The head is a well-formed
    // entry, so an empty list can only come from refusing the whole file.
    WriteFile("secdvc.ini", head + std::string((1 << 20) - head.size() + 1, ';'));
    LoadHub();
    EXPECT_TRUE(Contains(NewLog(), "RegOpenKey return 27, The error code is 27"));
    EXPECT_EQ(hub.GetDvcList()[0], '\0');
}

// The list and the table differ here: four names are listed, but nopath has no path and BETA
// repeats beta in another case, which leaves two records. The beta entry also covers CRLF line
// ends and blanks around key and value.
TEST_F(SecHubTest, ListNamesEveryDeviceButTableSkipsCaseTwinsAndEntriesWithoutPath) {
    WriteFile("secdvc.ini",
              "; devices\n"
              "[Alpha]\npath=" +
                  ModulePath() +
                  "\n"
                  "[beta]\r\n  path = " +
                  ModulePath() +
                  "  \r\n"
                  "[nopath]\nother=1\n"
                  "[BETA]\npath=/nowhere/libother.so\n");
    LoadHub();
    EXPECT_TRUE(Contains(NewLog(), "RegQueryValueEx return 2"));
    const char* list = hub.GetDvcList();
    EXPECT_EQ(SplitNameList(list, 2048), (std::vector<std::string>{"Alpha", "beta", "nopath", "BETA"}));

    // Two records: Alpha and beta; index 2 is beyond the table.
    EXPECT_EQ(hub.NewSecDvc(2), nullptr);
    // A single request by index outside the table logs the message twice, hence 2 for one call.
    EXPECT_EQ(Count(NewLog(), "Incorrect device index! No such device!"), 2u);

    // "BETA" finds the first record, whose path is the fake module.
    SHB_HANDLE beta = hub.NewSecDvcByName("BETA");
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(hub.GetDvcName(beta), "beta");
    std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "希望创建的设备是:BETA"));
    EXPECT_TRUE(Contains(log, "创建的设备是:beta"));

    // Both records name one module: both devices come from the same loaded copy.
    SHB_HANDLE alpha = hub.NewKTNSecDvcByName("alpha");
    ASSERT_NE(alpha, nullptr);
    // The request said "alpha", yet the device is created as "Alpha": lookup ignores case and the
    // module is given the spelling of the list.
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{"beta:Create", "beta:GetDvcName", "Alpha:Create"}));
    hub.DelSecDvc(alpha);
    hub.DelSecDvc(beta);
}

TEST_F(SecHubTest, NameListStaysInsideItsBufferAndEndsWithAnEmptyName) {
    // Eight names of 255 characters would fill all 2048 bytes without a final empty name.
    std::vector<std::pair<std::string, std::string>> devices;
    for (char c = 'a'; c < 'a' + 8; ++c) {
        devices.push_back({std::string(255, c), ModulePath()});
    }
    WriteDevices(devices);
    LoadHub();
    const char* list = hub.GetDvcList();
    std::vector<std::string> names = SplitNameList(list, 2048);
    // Each name takes 255 characters and a terminator. Seven take 7 * 256 = 1792 bytes; an eighth
    // would end exactly at 2048 and leave no byte for the closing empty name, so it is dropped
    // whole rather than cut.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[6], std::string(255, 'g'));
    // The remaining 256 bytes, 1792 to 2047, must all be zero, so a reader finds the end of the
    // list right after the seventh name.
    for (size_t i = 7 * 256; i < 2048; ++i) {
        EXPECT_EQ(list[i], '\0') << i;
    }
    // Unlisted names are not in the table either.
    EXPECT_EQ(hub.NewSecDvcByName(std::string(255, 'h').c_str()), nullptr);
}

TEST_F(SecHubTest, ModuleIsLoadedWithItsFolderCurrentAndTheDirectoryComesBack) {
    WriteDevices({{"dev", ModulePath()}});
    LoadHub();
    // Taken before the request, because it is the creation of the device that loads the module and
    // switches the directory.
    fs::path before = fs::current_path();
    SHB_HANDLE h = hub.NewSecDvcByName("dev");
    ASSERT_NE(h, nullptr);
    // Both sides are made canonical, so a symbolic link or another spelling of the same folder
    // does not fail the comparison.
    EXPECT_EQ(fs::canonical(Fake().loadDir()), fs::canonical(m_dir + "/mods"));
    EXPECT_EQ(fs::current_path(), before);
    hub.DelSecDvc(h);
}

TEST_F(SecHubTest, ModulesThatGiveNoDeviceAreReported) {
    const std::string missing = m_dir + "/mods/libmissing.so";
    WriteDevices({{"missing", missing},
                  {"nofactory", SECHUB_NO_FACTORY_FILE},
                  {"dev+reject", ModulePath()},
                  {"dev+nullobj", ModulePath()}});
    LoadHub();
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"missing", "LoadLibrary(" + missing + ") fail, The error code is "},
        {"nofactory", "GetProcAddress fail, The error code is "},
        {"dev+reject", "DllGetClassObject fail!"},
        // Success without an object is no device either.
        {"dev+nullobj", "DllGetClassObject fail!"},
    };
    for (const Case& c : cases) {
        // Drops what was logged before this case. The last two cases expect the same message, so a
        // leftover from the first would otherwise satisfy the second.
        NewLog();
        EXPECT_EQ(hub.NewSecDvcByName(c.name), nullptr) << c.name;
        EXPECT_TRUE(Contains(NewLog(), c.message)) << c.name;
    }
}

// With exactly one default, the five ways of asking for it hand out the device itself rather than
// a proxy. The default is written "D2" and the list has "d2", so the match also has to ignore
// case.
TEST_F(SecHubTest, TheSingleDefaultAnswersForIndexZeroMinusOneMinusTwoAndEmptyName) {
    WriteDevices({{"d1", ModulePath()}, {"d2", ModulePath()}});
    WriteDefaults("1", {{1, "D2"}});
    LoadHub();
    std::function<SHB_HANDLE()> requests[] = {
        [&] { return hub.NewSecDvc(0); },
        [&] { return hub.NewSecDvc(-1); },
        [&] { return hub.NewKTNSecDvc(-2); },
        [&] { return hub.NewSecDvcByName(""); },
        [&] { return hub.NewKTNSecDvcByName(nullptr); },
    };
    for (auto& request : requests) {
        SHB_HANDLE h = request();
        ASSERT_NE(h, nullptr);
        // Forgets the creation call, so the list checked below holds only what GetDvcName causes.
        Fake().clearCalls();
        // A proxy would open a device first.
        EXPECT_STREQ(hub.GetDvcName(h), "d2");
        EXPECT_EQ(Fake().Ops(), std::vector<std::string>{"d2:GetDvcName"});
        hub.DelSecDvc(h);
    }
}

TEST_F(SecHubTest, SingleDefaultMissingFromTheListGivesNoDevice) {
    WriteDevices({{"d1", ModulePath()}});
    WriteDefaults("1", {{1, "ghost"}});
    LoadHub();
    EXPECT_EQ(hub.NewSecDvc(0), nullptr);
    EXPECT_EQ(hub.NewSecDvcByName(""), nullptr);
    // Three is the total over both requests above, the one by index and the one by empty name.
    EXPECT_EQ(Count(NewLog(), "Incorrect device index! No such device!"), 3u);
}

// Number 2 is left out on purpose: the count of 3 is an upper bound on the numbers, and two names
// are enough for a proxy. An empty or null name cannot choose between several defaults and gives
// null, while index 0 gives the proxy.
TEST_F(SecHubTest, TwoDefaultsMakeAProxyThatReleasesItsDevices) {
    WriteDevices({{"d1", ModulePath()}, {"d2", ModulePath()}, {"d3", ModulePath()}});
    WriteDefaults("3", {{1, "d1"}, {3, "d3"}});
    LoadHub();
    EXPECT_EQ(hub.NewSecDvcByName(""), nullptr);
    EXPECT_EQ(hub.NewSecDvcByName(nullptr), nullptr);

    SHB_HANDLE proxy = hub.NewSecDvc(0);
    ASSERT_NE(proxy, nullptr);
    // The calls recorded since loading are just these two, which also shows that the refused
    // requests by name created nothing.
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{"d1:Create", "d3:Create"}));
    Fake().clearCalls();
    hub.DelSecDvc(proxy);
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{"d1:Release", "d3:Release"}));
    // Deleting the proxy is enough to free the devices it holds; the test has no handles of its
    // own to them.
    EXPECT_EQ(Fake().liveCount(), 0);
}

// Index 1 is one past the only record and -3 is one below the lowest special value, -2. Two
// messages for each request make four.
TEST_F(SecHubTest, IndexOutsideTheTableGivesNone) {
    WriteDevices({{"d1", ModulePath()}});
    LoadHub();
    EXPECT_EQ(hub.NewSecDvc(1), nullptr);
    EXPECT_EQ(hub.NewSecDvc(-3), nullptr);
    EXPECT_EQ(Count(NewLog(), "Incorrect device index! No such device!"), 4u);
}

// Index 1 is inside the table, but its module cannot be loaded. Unlike an index outside the table,
// this ends in a proxy over d1 and d2, so the caller still gets a handle.
TEST_F(SecHubTest, IndexWhoseModuleFailsFallsBackToAProxyOverTheDefaults) {
    WriteDevices({{"d1", ModulePath()}, {"broken", m_dir + "/libnone.so"}, {"d2", ModulePath()}});
    WriteDefaults("2", {{1, "d1"}, {2, "d2"}});
    LoadHub();
    SHB_HANDLE proxy = hub.NewSecDvc(1);
    ASSERT_NE(proxy, nullptr);
    std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "LoadLibrary(" + m_dir + "/libnone.so) fail"));
    EXPECT_TRUE(Contains(log, "创建代理设备"));
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{"d1:Create", "d2:Create"}));
    hub.DelSecDvc(proxy);
}

TEST_F(SecHubTest, CreationFromManyThreadsAtOnce) {
    WriteDevices({{"d1", ModulePath()}, {"d2", ModulePath()}});
    WriteDefaults("2", {{1, "d1"}, {2, "d2"}});
    LoadHub();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Odd threads ask for d2 by name and even ones for the proxy over both defaults, so single
        // devices and proxies are made, used and deleted side by side, 200 handles in all.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                SHB_HANDLE h = (t % 2) ? hub.NewSecDvcByName("d2") : hub.NewSecDvc(0);
                // A failed ASSERT returns from the lambda only: it ends this thread's loop, and
                // the other threads and the test go on.
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(hub.Login(h, i), 0);
                hub.DelSecDvc(h);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Checked only after every thread has been joined, since devices are still live while the
    // loops run.
    EXPECT_EQ(Fake().liveCount(), 0);
}

// Default configurations and the devices they make SecHub create for index 0.
struct DefaultsCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* label;
    const char* config;  // SecHub.ini, or null for none
    // Device names in the order of creation. Empty means that no device is created, though the
    // request still returns a handle.
    std::vector<std::string> created;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.label; }

class DefaultsTest : public SecHubTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(DefaultsTest, CreatesTheDefaultsInNumberOrder) {
    WriteDevices({{"d1", ModulePath()}, {"d2", ModulePath()}, {"d3", ModulePath()}});
    if (GetParam().config) {
        WriteFile("SecHub.ini", GetParam().config);
    }
    LoadHub();
    SHB_HANDLE h = hub.NewSecDvc(0);
    ASSERT_NE(h, nullptr);
    std::vector<std::string> created;
    for (const std::string& op : Fake().Ops()) {
        // Keeps the part before the colon: "d1:Create" becomes "d1". Any further call on a device
        // would add its name again and break the match.
        created.push_back(op.substr(0, op.find(':')));
    }
    EXPECT_EQ(created, GetParam().created);
    hub.DelSecDvc(h);
}

// Names count only for numbers from 1 up to the count: a gap is skipped, and number 3 is ignored
// when the count is 2. Order follows the numbers, not the lines of the file. The key with 01 does
// not stand for number 1. The huge count is the largest 32-bit int, where stepping an int past it
// would overflow. A count that is missing, negative, not a number or in another section gives no
// defaults.
INSTANTIATE_TEST_SUITE_P(
    SecHubIni, DefaultsTest,
    ::testing::Values(
        DefaultsCase{"gap",
                     "[setting]\ndefault_device_count=3\ndefault_device_name1=d1\ndefault_device_name3=d3\n",
                     {"d1", "d3"}},
        DefaultsCase{"beyondCount",
                     "[setting]\ndefault_device_count=2\ndefault_device_name3=d3\n"
                     "default_device_name2=d2\ndefault_device_name1=d1\n",
                     {"d1", "d2"}},
        DefaultsCase{"leadingZero",
                     "[setting]\ndefault_device_count=2\ndefault_device_name01=d1\n"
                     "default_device_name2=d2\n",
                     {"d2"}},
        DefaultsCase{"hugeCount", "[setting]\ndefault_device_count=2147483647\ndefault_device_name1=d3\n", {"d3"}},
        DefaultsCase{"badCount", "[setting]\ndefault_device_count=many\ndefault_device_name1=d1\n", {}},
        DefaultsCase{"negativeCount", "[setting]\ndefault_device_count=-1\ndefault_device_name1=d1\n", {}},
        DefaultsCase{"noCount", "[setting]\ndefault_device_name1=d1\n", {}},
        DefaultsCase{"otherSection", "[other]\ndefault_device_count=1\ndefault_device_name1=d1\n", {}},
        DefaultsCase{"noFile", nullptr, {}}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) { return std::string(info.param.label); });

}  // namespace
