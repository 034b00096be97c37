// The proxy device over the default devices.
#include <atomic>

#include "OperationTable.h"

namespace {

// The removal handler is a plain function pointer that cannot capture a test's locals, so it
// reports through these globals. MakeProxy sets them back to zero for each test.
std::atomic<int> g_userCalls{0};
std::atomic<SHB_ARG> g_userData{0};

// Answers 55, a value the fake devices here do not give, so a test can tell that the result came
// from this handler.
int UserRemoveHandler(SHB_ARG data) {
    ++g_userCalls;
    g_userData = data;
    return 55;
}

// Sets up the configuration, the hub and a proxy handle in one step. The tests then steer each
// device by the tokens in its name and read the recorded calls to see which devices the proxy
// asked.
class ProxyTest : public SecHubTest {
protected:
    // A proxy over the given default devices (at least two, else no proxy is made).
    SHB_HANDLE MakeProxy(const std::vector<std::string>& devices) {
        std::vector<std::pair<std::string, std::string>> list;
        std::vector<std::pair<int, std::string>> defaults;
        for (const std::string& d : devices) {
            list.push_back({d, ModulePath()});
            // The size is taken before the push, so numbering starts at 1: for {"a", "b"} the
            // entries are (1, a) and (2, b).
            defaults.push_back({static_cast<int>(defaults.size()) + 1, d});
        }
        WriteDevices(list);
        WriteDefaults(std::to_string(devices.size()), defaults);
        LoadHub();
        SHB_HANDLE proxy = hub.NewSecDvc(0);
        EXPECT_NE(proxy, nullptr);
        g_userCalls = 0;
        g_userData = 0;
        // Creating the devices left Create records, which would upset the exact comparisons in the
        // tests. With no devices there is nothing to clear, and Fake() would load the module
        // needlessly.
        if (!devices.empty()) {
            Fake().clearCalls();
        }
        return proxy;
    }
};

// The first device refuses with -5, so the proxy goes on to the second, opens it, installs a
// removal handler and only then forwards Login. The second Login reaches the open device directly,
// with no new open. A fresh proxy opens with the arguments 0, 16, 0.
TEST_F(ProxyTest, LoginOpensTheFirstDeviceThatAcceptsAndForwardsToIt) {
    SHB_HANDLE proxy = MakeProxy({"r+refuse.-5", "ok"});
    EXPECT_EQ(hub.Login(proxy, 7), 0);
    std::vector<std::string> calls = Fake().Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "r+refuse.-5:OpenSecModEx(0,16,0)");
    EXPECT_EQ(calls[1], "ok:OpenSecModEx(0,16,0)");
    // Only the start is compared, because the arguments include the address of a handler, which is
    // not known beforehand.
    EXPECT_EQ(calls[2].rfind("ok:SetupRemoveHander(", 0), 0u);
    EXPECT_EQ(calls[3], "ok:Login(7)");

    Fake().clearCalls();
    EXPECT_EQ(hub.Login(proxy, 8), 0);
    EXPECT_EQ(Fake().Calls(), std::vector<std::string>{"ok:Login(8)"});
    hub.DelSecDvc(proxy);
}

// The spare device must stay silent: the calls are cleared before each operation, and the
// comparison allows exactly one call, on the opened device.
TEST_F(ProxyTest, OpenProxyForwardsEveryOperationWithItsArguments) {
    const std::string dvc = "ok+code.77";
    SHB_HANDLE proxy = MakeProxy({dvc, "spare"});
    ASSERT_EQ(hub.OpenSecMod(proxy, 1), 0);
    for (const Operation& op : Operations(hub)) {
        // These kinds would open, close or release the proxy or change its handler, and so disturb
        // the state the rest of the loop relies on. Other tests cover them.
        if (op.kind == Kind::OPEN || op.kind == Kind::OPEN_SHORT || op.kind == Kind::CLOSE || op.kind == Kind::REMOVE ||
            op.kind == Kind::RELEASE) {
            continue;
        }
        Fake().clearCalls();
        std::string call;
        OpResult r = op.call(proxy, dvc, &call);
        if (op.kind == Kind::STATUS) {
            // An open proxy answers for itself.
            EXPECT_EQ(r.code, 0);
            EXPECT_TRUE(Fake().Calls().empty());
            continue;
        }
        EXPECT_EQ(Fake().Calls(), std::vector<std::string>{call}) << op.name;
        if (r.type == OpResult::Int) {
            EXPECT_EQ(r.code, 77) << op.name;
        } else if (r.type == OpResult::Text) {
            EXPECT_STREQ(r.text, dvc.c_str()) << op.name;
        }
    }
    EXPECT_EQ(hub.Release(proxy), 0);
}

// With no device to ask, the answer depends on the kind of operation: 0 for ACTIVE and CLOSE, a
// null text for ENSURE_TEXT, nothing for ACTIVE_VOID and SHB_ERR_NO_DEVICE for the rest.
TEST_F(ProxyTest, EmptyProxyAnswersByKind) {
    SHB_HANDLE proxy = MakeProxy({});
    for (const Operation& op : Operations(hub)) {
        if (op.kind == Kind::RELEASE) {
            continue;
        }
        OpResult r = op.call(proxy, "", nullptr);
        switch (op.kind) {
            case Kind::ACTIVE:
            case Kind::CLOSE:
                EXPECT_EQ(r.code, 0) << op.name;
                break;
            case Kind::ENSURE_TEXT:
                EXPECT_EQ(r.text, nullptr) << op.name;
                break;
            case Kind::ACTIVE_VOID:
                EXPECT_EQ(r.type, OpResult::Void) << op.name;
                break;
            default:
                EXPECT_EQ(r.code, SHB_ERR_NO_DEVICE) << op.name;
        }
    }
    EXPECT_EQ(hub.Release(proxy), 0);
}

// Login tries both devices and returns -6, the second refusal, not the -5 of the first. GetDvcName
// then gives null and Logout 0.
TEST_F(ProxyTest, WhenNoDeviceAcceptsTheLastAnswerComesBack) {
    SHB_HANDLE proxy = MakeProxy({"a+refuse.-5", "b+refuse.-6"});
    EXPECT_EQ(hub.Login(proxy, 1), -6);
    EXPECT_EQ(hub.GetDvcName(proxy), nullptr);
    EXPECT_EQ(hub.Logout(proxy), 0);
    hub.ReleaseMutex(proxy);
    // Neither Logout nor ReleaseMutex may reach a device that was not opened, so open attempts are
    // the only calls allowed in the record.
    for (const std::string& op : Fake().Ops()) {
        EXPECT_NE(op.find(":OpenSecModEx"), std::string::npos) << op;
    }
    hub.DelSecDvc(proxy);
}

// The failed open passes 9 on to both devices, but the retry caused by GenRandom uses 0, 0, 0.
// Neither the 9 nor the 16 of a fresh proxy is used again.
TEST_F(ProxyTest, FailedOpenSecModStoresZeroOpenArguments) {
    SHB_HANDLE proxy = MakeProxy({"a+refuse.-5", "b+refuse.-6"});
    EXPECT_EQ(hub.OpenSecMod(proxy, 9), -6);
    EXPECT_EQ(Fake().Calls(),
              (std::vector<std::string>{"a+refuse.-5:OpenSecModEx(9,0,0)", "b+refuse.-6:OpenSecModEx(9,0,0)"}));
    Fake().clearCalls();
    EXPECT_EQ(hub.GenRandom(proxy, 1, 2), -6);
    EXPECT_EQ(Fake().Calls(),
              (std::vector<std::string>{"a+refuse.-5:OpenSecModEx(0,0,0)", "b+refuse.-6:OpenSecModEx(0,0,0)"}));
    hub.DelSecDvc(proxy);
}

// The reopen keeps the second and third arguments, 44 and 5, but passes 0 in place of the first,
// which was 3.
TEST_F(ProxyTest, ReopenUsesTheStoredOpenArguments) {
    SHB_HANDLE proxy = MakeProxy({"ok+fail.CloseSecMod", "spare"});
    EXPECT_EQ(hub.OpenSecModEx(proxy, 3, 44, 5), 0);
    EXPECT_EQ(Fake().Calls().front(), "ok+fail.CloseSecMod:OpenSecModEx(3,44,5)");
    // Already open: nothing is asked.
    Fake().clearCalls();
    EXPECT_EQ(hub.OpenSecModEx(proxy, 1, 2, 3), 0);
    EXPECT_TRUE(Fake().Calls().empty());

    // The device's failure code comes back, yet the proxy counts as closed afterwards: the second
    // close answers 0 and the next Login has to reopen.
    EXPECT_EQ(hub.CloseSecMod(proxy), fake::kFailCode);
    EXPECT_EQ(hub.CloseSecMod(proxy), 0);
    Fake().clearCalls();
    EXPECT_EQ(hub.Login(proxy, 1), 0);
    EXPECT_EQ(Fake().Calls().front(), "ok+fail.CloseSecMod:OpenSecModEx(0,44,5)");
    hub.DelSecDvc(proxy);
}

TEST_F(ProxyTest, RemovalCallsTheUserHandlerOnceAndTheNextCallReopens) {
    SHB_HANDLE proxy = MakeProxy({"ok", "spare"});
    EXPECT_EQ(hub.SetupRemoveHander(proxy, &UserRemoveHandler, 1234), 0);
    // Reads and discards the log so far, so the search below sees only what the removal wrote.
    NewLog();

    int called = 0;
    // The 55 shows that the user handler's result travels back through the proxy's handler to the
    // reporting device.
    EXPECT_EQ(Fake().remove("ok", &called), 55);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(g_userCalls, 1);
    EXPECT_EQ(g_userData, 1234);
    EXPECT_NE(NewLog().find("MyRemoveHandler"), std::string::npos);

    // The device reports again: the proxy's handler runs, the user's does not.
    EXPECT_EQ(Fake().remove("ok", &called), 0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(g_userCalls, 1);

    Fake().clearCalls();
    EXPECT_EQ(hub.GenRandom(proxy, 1, 2), 0);
    // The removal left the proxy closed, so GenRandom first opens the device again and sets up the
    // removal handler anew.
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{"ok:OpenSecModEx", "ok:SetupRemoveHander", "ok:GenRandom"}));
    hub.DelSecDvc(proxy);
}

// A removal reported after the close must not reach the user's handler. The value of called is not
// checked, since only the user's count matters here.
TEST_F(ProxyTest, CloseClearsTheUserHandler) {
    SHB_HANDLE proxy = MakeProxy({"ok", "spare"});
    EXPECT_EQ(hub.SetupRemoveHander(proxy, &UserRemoveHandler, 1), 0);
    EXPECT_EQ(hub.CloseSecMod(proxy), 0);
    int called = 0;
    Fake().remove("ok", &called);
    EXPECT_EQ(g_userCalls, 0);
    hub.DelSecDvc(proxy);
}

// The first device fails GetStatus and GetErrInfo and reports the number 0. The proxy moves on
// until a device gives a usable answer and stops there, so the third device is never asked.
TEST_F(ProxyTest, ClosedProxyAsksEachDeviceInTurn) {
    SHB_HANDLE proxy = MakeProxy({"a+fail.GetStatus+fail.GetErrInfo+num.0", "b+num.4", "c+num.9"});
    const std::string a = "a+fail.GetStatus+fail.GetErrInfo+num.0";

    EXPECT_EQ(hub.GetStatus(proxy, 1), 0);
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{a + ":GetStatus", "b+num.4:GetStatus"}));
    Fake().clearCalls();
    EXPECT_EQ(hub.GetErrInfo(proxy, 1, 2), 0);
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{a + ":GetErrInfo", "b+num.4:GetErrInfo"}));
    Fake().clearCalls();
    // The first device has no fail token for GetAlgoInfo, so its 0 ends the search at once.
    EXPECT_EQ(hub.GetAlgoInfo(proxy, 1, 2), 0);
    EXPECT_EQ(Fake().Ops(), std::vector<std::string>{a + ":GetAlgoInfo"});

    // A device that answers 0 with no number does not count.
    Fake().clearCalls();
    int number = -1;
    // The first device answers 0 but writes the number 0, so the proxy goes on to the second,
    // which writes 4.
    EXPECT_EQ(hub.GetDeviceNum(proxy, &number), 0);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(Fake().Ops(), (std::vector<std::string>{a + ":GetDeviceNum", "b+num.4:GetDeviceNum"}));
    // Without a place for the number the first 0 answer counts.
    Fake().clearCalls();
    EXPECT_EQ(hub.GetDeviceNum(proxy, nullptr), 0);
    EXPECT_EQ(Fake().Ops(), std::vector<std::string>{a + ":GetDeviceNum"});
    hub.DelSecDvc(proxy);
}

TEST_F(ProxyTest, AllDevicesFailingGiveTheLastAnswer) {
    SHB_HANDLE proxy = MakeProxy({"a+fail.GetStatus+fail.GetErrInfo", "b+fail.GetStatus+fail.GetErrInfo"});
    EXPECT_EQ(hub.GetStatus(proxy, 1), fake::kFailCode);
    EXPECT_EQ(hub.GetErrInfo(proxy, 1, 2), fake::kFailCode);
    // Two operations on two devices make four calls: neither search stops early.
    EXPECT_EQ(Fake().Ops().size(), 4u);
    hub.DelSecDvc(proxy);
}

}  // namespace
