// Each test gets its own folder holding a fresh copy of libsechub.so, its
// configuration files and copies of the fake device module.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SecHub.h"
#include "fakemodule/FakeSecDvcApi.h"

// The exports of one loaded copy of SecHub.
struct SecHubApi {
#define SHB_TEST_API_MEMBER(kind, ret, name, params, args) decltype(&SHB_##name) name = nullptr;
    SHB_SECDVC_OPERATIONS(SHB_TEST_API_MEMBER)
#undef SHB_TEST_API_MEMBER
    decltype(&SHB_DelSecDvc) DelSecDvc = nullptr;
    decltype(&SHB_GetDvcList) GetDvcList = nullptr;
    decltype(&SHB_NewSecDvc) NewSecDvc = nullptr;
    decltype(&SHB_NewSecDvcByName) NewSecDvcByName = nullptr;
    decltype(&SHB_NewKTNSecDvc) NewKTNSecDvc = nullptr;
    decltype(&SHB_NewKTNSecDvcByName) NewKTNSecDvcByName = nullptr;
};

// The inspection exports of one copy of the fake module.
struct FakeModule {
    void* handle = nullptr;
    FakeCallsFn calls = nullptr;
    FakeClearCallsFn clearCalls = nullptr;
    FakeRemoveFn remove = nullptr;
    FakeLiveCountFn liveCount = nullptr;
    FakeLoadDirFn loadDir = nullptr;

    std::vector<std::string> Calls() const;
    // The calls with their arguments cut off: "dev:Login".
    std::vector<std::string> Ops() const;
};

class SecHubTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::string& name, const std::string& text);
    // Writes the device list with one section per (name, module path).
    void WriteDevices(const std::vector<std::pair<std::string, std::string>>& devices);
    // Writes SecHub.ini with the given default count and numbered names.
    void WriteDefaults(const std::string& count, const std::vector<std::pair<int, std::string>>& names);
    // A copy of the fake module under mods/ of the test folder; its path.
    std::string ModulePath();
    void LoadHub();
    FakeModule& Fake();

    // The text SecHub wrote to the log since the last call.
    std::string NewLog();

    std::string m_dir;
    SecHubApi hub;

private:
    void* m_hubHandle = nullptr;
    std::string m_module;
    FakeModule m_fake;
    size_t m_logMark = 0;
};

// The name list as separate names.
std::vector<std::string> SplitNameList(const char* list, size_t size);
