// The operation exports: null handles, and pass-through to a device.
#include "OperationTable.h"

namespace {

// Each table entry expands to +1, so the initializer becomes 0 +1 +1 and so on, and the compiler
// counts the operations.
#define SHB_TEST_COUNT(...) +1
constexpr int kOperationCount = 0 SHB_SECDVC_OPERATIONS(SHB_TEST_COUNT);
#undef SHB_TEST_COUNT
// Stops the build when an entry is added or dropped, so the count is changed on purpose.
static_assert(kOperationCount == 65, "the device class has 65 operations");

// Release is in the loop too, because a null handle has nothing to free. Void operations have no
// answer to compare, so for them the test shows only that the call returns.
TEST_F(SecHubTest, NullHandleGetsNoDeviceFromEveryExport) {
    LoadHub();
    for (const Operation& op : Operations(hub)) {
        OpResult r = op.call(nullptr, "", nullptr);
        if (r.type == OpResult::Int) {
            EXPECT_EQ(r.code, SHB_ERR_NO_DEVICE) << op.name;
        } else if (r.type == OpResult::Text) {
            EXPECT_EQ(r.text, nullptr) << op.name;
        }
    }
    hub.DelSecDvc(nullptr);
}

TEST_F(SecHubTest, DeviceGetsEveryOperationWithItsArgumentsAndItsAnswerComesBack) {
    const std::string dvc = "dev+code.77";
    WriteDevices({{dvc, ModulePath()}});
    LoadHub();
    SHB_HANDLE h = hub.NewSecDvcByName(dvc.c_str());
    ASSERT_NE(h, nullptr);
    // Drops the record of the device's creation, so the later comparison starts with the first
    // operation.
    Fake().clearCalls();

    std::vector<Operation> ops = Operations(hub);
    std::vector<std::string> expected;
    for (const Operation& op : ops) {
        // Release deletes the fake device, and the remaining operations still need h. It is called
        // by itself after the loop.
        if (op.kind == Kind::RELEASE) {
            continue;
        }
        std::string call;
        OpResult r = op.call(h, dvc, &call);
        expected.push_back(call);
        if (r.type == OpResult::Int) {
            // The fake answers its code everywhere but when it opens or takes a handler.
            bool accepts = op.kind == Kind::OPEN || op.kind == Kind::OPEN_SHORT || op.kind == Kind::REMOVE;
            EXPECT_EQ(r.code, accepts ? 0 : 77) << op.name;
        } else if (r.type == OpResult::Text) {
            EXPECT_STREQ(r.text, dvc.c_str()) << op.name;
        }
    }
    // Compares the whole list at once, so an extra, missing or reordered call fails as well as a
    // wrong argument.
    EXPECT_EQ(Fake().Calls(), expected);

    EXPECT_EQ(hub.Release(h), 0);
    EXPECT_EQ(Fake().Calls().back(), dvc + ":Release()");
    EXPECT_EQ(Fake().liveCount(), 0);
}

// DelSecDvc returns nothing, so its effect is read from the fake: Release is the last call
// recorded and the live count falls from 1 to 0.
TEST_F(SecHubTest, DelSecDvcReleasesTheDevice) {
    WriteDevices({{"dev", ModulePath()}});
    LoadHub();
    SHB_HANDLE h = hub.NewSecDvcByName("dev");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Fake().liveCount(), 1);
    hub.DelSecDvc(h);
    EXPECT_EQ(Fake().Calls().back(), "dev:Release()");
    EXPECT_EQ(Fake().liveCount(), 0);
}

}  // namespace
