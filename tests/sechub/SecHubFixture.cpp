/*
 * Gives each test a temporary folder and loads SecHub from a private copy inside it. A test writes
 * its configuration files, calls LoadHub to copy the library and resolve its exports into hub, and
 * then works through those pointers. Fake() opens the device module by the path that ModulePath()
 * hands out, so its records are those of the devices SecHub created from that path. The log file
 * is shared by the whole process, so each test keeps a mark in it and reads only what came later.
 */
#include "SecHubFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "basekit/BKLog.h"

namespace fs = std::filesystem;

namespace {

std::string g_logFile;

// One log file for the whole test process, as Basekit keeps one per process.
void SetUpLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The process id keeps test processes that run side by side from writing to one file.
        g_logFile = (fs::temp_directory_path() / ("sechub-test-" + std::to_string(getpid()) + ".log")).string();
        fs::remove(g_logFile);
        SetLogFile(g_logFile.c_str());
        SetLogFileSize(64 * 1024);  // large enough never to wrap during the tests
        atexit([] { fs::remove(g_logFile); });
    });
}

std::string LogContent() {
    std::ifstream in(g_logFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Text counts only up to the first NUL byte, so padding after it does not enter the size that
    // serves as the log mark.
    size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A null text gives an empty list, and the newline after the last call does not add an empty line.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::stringstream ss(text ? text : "");
    std::string line;
    while (std::getline(ss, line)) {
        lines.push_back(line);
    }
    return lines;
}

// F is deduced from the member passed in, so each pointer gets its exact function type. The
// assertion leaves only this function: the caller goes on, with fn null for a missing name.
template <typename F>
void Resolve(void* handle, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    ASSERT_NE(fn, nullptr) << name;
}

}  // namespace

std::vector<std::string> FakeModule::Calls() const { return Lines(calls()); }

std::vector<std::string> FakeModule::Ops() const {
    std::vector<std::string> ops;
    for (const std::string& call : Calls()) {
        // Cuts at the first parenthesis: "dev:Login(7)" becomes "dev:Login".
        ops.push_back(call.substr(0, call.find('(')));
    }
    return ops;
}

void SecHubTest::SetUp() {
    SetUpLog();
    // Text logged by earlier tests lies before this mark, so NewLog() does not return it.
    m_logMark = LogContent().size();
    // Must be a writable array, since mkdtemp replaces the six X characters in place.
    char templ[] = "/tmp/sechub-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    m_dir = templ;
}

void SecHubTest::TearDown() {
    // The handle is null when the test never loaded the hub. Both libraries are closed before
    // their files are deleted.
    if (m_hubHandle) {
        dlclose(m_hubHandle);
    }
    if (m_fake.handle) {
        dlclose(m_fake.handle);
    }
    fs::remove_all(m_dir);
}

void SecHubTest::WriteFile(const std::string& name, const std::string& text) {
    std::ofstream out(m_dir + "/" + name, std::ios::binary);
    out << text;
}

void SecHubTest::WriteDevices(const std::vector<std::pair<std::string, std::string>>& devices) {
    std::string text;
    for (const auto& d : devices) {
        // One entry reads "[dev]", then "path=" with the module path, then an empty line.
        text += "[" + d.first + "]\npath=" + d.second + "\n\n";
    }
    WriteFile("secdvc.ini", text);
}

void SecHubTest::WriteDefaults(const std::string& count, const std::vector<std::pair<int, std::string>>& names) {
    std::string text = "[setting]\ndefault_device_count = " + count + "\n";
    for (const auto& n : names) {
        text += "default_device_name" + std::to_string(n.first) + " = " + n.second + "\n";
    }
    WriteFile("SecHub.ini", text);
}

std::string SecHubTest::ModulePath() {
    // The copy is made on first use and its path kept. A second copy_file to the same target would
    // throw, because the file already exists.
    if (m_module.empty()) {
        fs::create_directories(m_dir + "/mods");
        m_module = m_dir + "/mods/libfakedvc.so";
        fs::copy_file(SECHUB_FAKE_MODULE_FILE, m_module);
    }
    return m_module;
}

void SecHubTest::LoadHub() {
    std::string lib = m_dir + "/libsechub.so";
    // Works once per test, as copy_file throws when the target exists. The new path makes the
    // loader treat it as a separate library, with globals of its own.
    fs::copy_file(SECHUB_LIBRARY_FILE, lib);
    m_hubHandle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_hubHandle, nullptr) << dlerror();
#define SHB_TEST_RESOLVE(kind, ret, name, params, args) Resolve(m_hubHandle, "SHB_" #name, hub.name);
    SHB_SECDVC_OPERATIONS(SHB_TEST_RESOLVE)
#undef SHB_TEST_RESOLVE
    Resolve(m_hubHandle, "SHB_DelSecDvc", hub.DelSecDvc);
    Resolve(m_hubHandle, "SHB_GetDvcList", hub.GetDvcList);
    Resolve(m_hubHandle, "SHB_NewSecDvc", hub.NewSecDvc);
    Resolve(m_hubHandle, "SHB_NewSecDvcByName", hub.NewSecDvcByName);
    Resolve(m_hubHandle, "SHB_NewKTNSecDvc", hub.NewKTNSecDvc);
    Resolve(m_hubHandle, "SHB_NewKTNSecDvcByName", hub.NewKTNSecDvcByName);
}

FakeModule& SecHubTest::Fake() {
    // Opened on first use. The loader returns the module already loaded from this path and counts
    // the extra reference, which TearDown gives back.
    if (!m_fake.handle) {
        // Same path, so the same copy that SecHub loaded (or will load).
        m_fake.handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_fake.handle, nullptr) << dlerror();
        Resolve(m_fake.handle, "FakeSecDvc_Calls", m_fake.calls);
        Resolve(m_fake.handle, "FakeSecDvc_ClearCalls", m_fake.clearCalls);
        Resolve(m_fake.handle, "FakeSecDvc_Remove", m_fake.remove);
        Resolve(m_fake.handle, "FakeSecDvc_LiveCount", m_fake.liveCount);
        Resolve(m_fake.handle, "FakeSecDvc_LoadDir", m_fake.loadDir);
    }
    return m_fake;
}

std::string SecHubTest::NewLog() {
    std::string text = LogContent();
    // If the log has become shorter than the mark, the whole text is returned.
    std::string fresh = m_logMark <= text.size() ? text.substr(m_logMark) : text;
    m_logMark = text.size();
    return fresh;
}

// Names follow each other, each ended by a NUL, and an empty name ends the list: "a", "bc", ""
// gives a and bc. strnlen keeps a last name without its NUL inside size.
std::vector<std::string> SplitNameList(const char* list, size_t size) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < size && list[pos] != '\0') {
        size_t len = strnlen(list + pos, size - pos);
        names.emplace_back(list + pos, len);
        pos += len + 1;
    }
    return names;
}
