// The serial component against a pty pair.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "console/SCommer.h"
#include "fakes/PtyPair.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"

namespace {
// What the component's events deliver, in order of arrival. bytes joins all blocks into one
// stream, while blocks keeps the length of each call, so content and chunking can be checked
// apart.
struct Received {
    std::vector<uint8_t> bytes;
    std::vector<size_t> blocks;
    std::vector<uint8_t> errors;
    std::vector<uint8_t> events;
};

// Routes the three events of c into r. The handlers hold r by reference, and the data handler
// copies the block within the call instead of keeping buf.
void Listen(TCOMMER& c, Received& r) {
    c.OnCommEvent = [&r](TCOMMER*, uint8_t e) { r.events.push_back(e); };
    c.OnDataRecieve = [&r](TCOMMER*, const uint8_t* buf, uint16_t len) {
        r.bytes.insert(r.bytes.end(), buf, buf + len);
        r.blocks.push_back(len);
    };
    c.OnErrors = [&r](TCOMMER*, uint8_t e) { r.errors.push_back(e); };
}

// Byte i is seed + 7 * i modulo 256: seed 3 gives 3, 10, 17, and at i = 37 the sum 262 wraps to 6.
// As 7 is odd, the values repeat only after 256 bytes, so a lost or swapped stretch shows in a
// comparison.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}
}  // namespace

TEST(SCommer, DefaultsAreTheComponentsOwn) {
    TCOMMER c;
    EXPECT_EQ(c.CommPort(), "COM1");
    EXPECT_EQ(c.BaudRate(), 9600);
    EXPECT_EQ(c.ByteSize(), 8);
    EXPECT_EQ(c.Parity(), NoParity);
    EXPECT_EQ(c.StopBits(), OneStopBit);
    EXPECT_EQ(c.ReadIntervalTimeout, 250);
    EXPECT_EQ(c.InQueue, 1024);
    EXPECT_EQ(c.OutQueue, 1024);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.CTSHolding());
    EXPECT_FALSE(c.TxBufStat());
}

TEST(SCommer, OpenTwiceWriteBothWaysAndCloseOnPty) {
    // Declared before c and so destroyed after it: the test ends with the port open, and the pty
    // outlasts the component.
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TCOMMER c;
    Received r;
    Listen(c, r);
    c.SetCommPort(pty.slavePath());
    c.SetBaudRate(115200);
    c.SetParity(EvenParity);
    ASSERT_EQ(c.OpenPort(), TCOMMER::OpenOk);
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenAlreadyOrNotChar);  // already open, unchanged
    EXPECT_TRUE(c.IsOpen());

    // Program -> line, one frame in one block.
    const std::vector<uint8_t> frame = Pattern(300, 0x68);
    ASSERT_TRUE(c.WriteData(frame.data(), frame.size()));
    EXPECT_EQ(pty.Read(frame.size(), 5000), frame);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::find(r.events.begin(), r.events.end(), TCOMMER::EvTxEmpty) != r.events.end(); }, 5000));
    EXPECT_TRUE(c.TxBufStat());
    // Length zero on an open port counts as success; the same call with data returns false once
    // the port is closed.
    EXPECT_TRUE(c.WriteData(frame.data(), 0));  // writes nothing
    // All 300 bytes were read above, so a byte here could only come from the empty write.
    EXPECT_TRUE(pty.Read(1, 100).empty());

    // Line -> program: 10000 bytes arrive in blocks of at most 4096, nothing lost.
    const std::vector<uint8_t> in = Pattern(10000, 3);
    ASSERT_TRUE(pty.Write(in));
    // The wait ends at 10000 bytes or more, so surplus bytes don't hang it but fail the comparison
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.bytes.size() >= in.size(); }, kSafetyBoundMs));
    EXPECT_EQ(r.bytes, in);
    // With this limit, 10000 bytes need at least three calls, for example 4096 + 4096 + 1808.
    for (size_t b : r.blocks) EXPECT_LE(b, 4096u);
    EXPECT_EQ(std::accumulate(r.blocks.begin(), r.blocks.end(), size_t{0}), in.size());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_NE(std::find(r.events.begin(), r.events.end(), TCOMMER::EvRxChar), r.events.end());

    c.ClosePort();
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.WriteData(frame.data(), frame.size()));
    c.ClosePort();  // nothing when closed
    // Opens again after a close.
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenOk);
}

TEST(SCommer, OpenResultsForMissingAndNonCharacterDevices) {
    TCOMMER c;
    c.SetCommPort("/dev/termbench-no-such-device");
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenNoDevice);
    EXPECT_FALSE(c.IsOpen());

    QTemporaryDir dir;
    c.SetCommPort(dir.filePath("plain-file").toStdString());
    QFile f(dir.filePath("plain-file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing regular file gives another result than a missing path. The code is shared with a
    // port that is already open, so only IsOpen tells the two cases apart.
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenAlreadyOrNotChar);
    EXPECT_FALSE(c.IsOpen());
    uint8_t b = 0;
    EXPECT_FALSE(c.WriteData(&b, 1));
}

TEST(SCommer, ComNumbersNameTheMachinesDevicesInOrder) {
    // The lister is static and would outlast this test, hence the reset at the end. COM numbers
    // count from 1 into this list: COM2 is entry 1, while COM0 and COM3 fall outside the two
    // entries and give an empty name.
    TCOMMER::SetPortLister([] { return std::vector<std::string>{"/dev/ttyA", "/dev/ttyB"}; });
    EXPECT_EQ(TCOMMER::ResolveDevice("COM1"), "/dev/ttyA");
    EXPECT_EQ(TCOMMER::ResolveDevice("//./COM2"), "/dev/ttyB");
    // The literal reads \\.\com2: prefix and letter case make no difference.
    EXPECT_EQ(TCOMMER::ResolveDevice("\\\\.\\com2"), "/dev/ttyB");
    EXPECT_EQ(TCOMMER::ResolveDevice("COM3"), "");
    EXPECT_EQ(TCOMMER::ResolveDevice("COM0"), "");
    // Names that are not COM numbers bypass the list: an absolute path stays as it is, a bare name
    // gets /dev/ in front.
    EXPECT_EQ(TCOMMER::ResolveDevice("/dev/pts/7"), "/dev/pts/7");
    EXPECT_EQ(TCOMMER::ResolveDevice("ttyUSB0"), "/dev/ttyUSB0");
    TCOMMER c;
    c.SetCommPort("//./COM3");
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenNoDevice);
    TCOMMER::SetPortLister(nullptr);
}

TEST(SCommer, HangupReportsOneIoFailureAndWritesFailUntilClosed) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok());
    TCOMMER c;
    Received r;
    Listen(c, r);
    c.SetCommPort(pty->slavePath());
    ASSERT_EQ(c.OpenPort(), TCOMMER::OpenOk);
    pty->CloseSlave();
    // Closing the master hangs up the line under the descriptor that c still has open.
    pty->CloseMaster();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.errors.empty(); }, kSafetyBoundMs));
    // Leaves time for a second report, so that the comparison proves a single one and not just the
    // first.
    QTest::qWait(50);
    EXPECT_EQ(r.errors, std::vector<uint8_t>{TCOMMER::IoFailure});
    EXPECT_TRUE(c.IsOpen());  // stays open until ClosePort
    // IsOpen alone does not mean that writing works: after a failure the port must be closed
    // before it can be opened again.
    EXPECT_EQ(c.OpenPort(), TCOMMER::OpenAlreadyOrNotChar);
    uint8_t b = 0x68;
    EXPECT_FALSE(c.WriteData(&b, 1));
    c.ClosePort();
    EXPECT_FALSE(c.IsOpen());
}

TEST(SCommer, AFailingDataEventIsReportedAndLaterBlocksStillCome) {
    RecordingPrompt prompt;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TCOMMER c;
    std::vector<uint8_t> got;
    bool failed = false;
    c.OnDataRecieve = [&](TCOMMER*, const uint8_t* buf, uint16_t len) {
        if (!failed) {
            // Set before the throw, which leaves the handler at once; otherwise every later block
            // would throw too.
            failed = true;
            throw std::runtime_error("handler failed");
        }
        got.insert(got.end(), buf, buf + len);
    };
    c.SetCommPort(pty.slavePath());
    ASSERT_EQ(c.OpenPort(), TCOMMER::OpenOk);
    ASSERT_TRUE(pty.Write({1, 2, 3}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, kSafetyBoundMs));
    QTest::qWait(20);
    ASSERT_TRUE(pty.Write({4, 5}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= 2; }, kSafetyBoundMs));
    // Bytes 1, 2, 3 are not delivered again: a block whose handler throws is lost to it.
    EXPECT_EQ(got, (std::vector<uint8_t>{4, 5}));
    // The exception's text reaches the user as one prompt, and the second block adds none.
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_EQ(prompt.calls[0].text, "handler failed");
}
