// The web-service channel against a small HTTP endpoint on the loopback interface.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

#include "PubDef/Common/Errors.h"
#include "PubDef/Frame/MemoryStream.h"
#include "console/Channels.h"
#include "console/WebService.h"
#include "console/frmServer.h"
#include "fakes/HttpEndpoint.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/SafetyBound.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

namespace {
const std::vector<uint8_t> kFrame = {0x68, 0x32, 0x00, 0x32, 0x00, 0x68, 0x4B, 0x34, 0x12, 0x01,
                                     0x00, 0x02, 0x0C, 0x60, 0x00, 0x00, 0x02, 0x00, 0xE1, 0x16};
const char* const kFrameHex = "68 32 00 32 00 68 4B 34 12 01 00 02 0C 60 00 00 02 00 E1 16";

// The pane line that follows the frame shown as sent when its call did not go.
std::string NotSentLine(const char* why) { return std::string(why) + "：" + kFrameHex; }

// Why a call failed once its request had reached the service.
std::string Unsure(const std::string& why) { return why + "，调用未重发，终端是否收到报文未知"; }

TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    s.Assign(bytes.data(), bytes.size());
    return s;
}

// The operation element and its sourceXml text of a posted envelope.
std::pair<std::string, std::string> PostedCall(const std::string& body) {
    QXmlStreamReader xr(QByteArray::fromStdString(body));
    std::string operation;
    bool inBody = false;
    while (!xr.atEnd()) {
        if (xr.readNext() != QXmlStreamReader::StartElement) continue;
        if (xr.name() == QLatin1String("Body"))
            inBody = true;
        else if (inBody && operation.empty())
            operation = xr.name().toString().toStdString();
        else if (xr.name() == QLatin1String("sourceXml"))
            return {operation, xr.readElementText().toStdString()};
    }
    return {operation, "?"};
}

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        settings.FChannelType = 3;
        WriteConfig(config, settings);
        IniFile ini(ComConfigFileName());
        ini.WriteString("WebService", "WebService地址", http.Url("/axis2/services/PolderDelegator"));
        ini.WriteString("WebService", "WebService延时", "2");
        ch = std::make_unique<TChannels>(config, settings);
        ch->Hooks.OutputMessage = [this](const std::string& s) { lines.push_back(s); };
        ch->Hooks.ParseInBuf = [this](const uint8_t* b, int n, TermConnId id) {
            parsed.emplace_back(b, b + n);
            parsedConn.push_back(id);
        };
        ch->ShowChannelStatus();  // sets FWebService from COMconfig.ini
        // A call's time-out passes only when a test lets it (after the request was seen): on a
        // busy machine a reply may take longer than any time-out.
        HoldWaitClock(true);
    }
    void TearDown() override {
        ch.reset();
        HoldWaitClock(false);
        SetWaitClockSpeed(1);
        SetProgramDir("");
    }

    // Sends the frame and lets the message loop run until the call has ended (the safety
    // bound only keeps a broken call from hanging the suite).
    TWsResult SendAndWait(TWsSendKind kind, const std::string& caption = "*1234-0001") {
        std::optional<TWsResult> result;
        ch->WebServiceSend(caption, StreamOf(kFrame), kind, [&result](const TWsResult& r) {
            result = r;
            return false;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 600000));
        return result.value_or(TWsResult{});
    }

    std::string ExpectedRequest(const std::string& timeout) const {
        return std::string(
                   "<?xml version=\"1.0\" encoding=\"gbk\" ?><para><rtuAddress>12340001</rtuAddress>"
                   "<frameContent>") +
               kFrameHex + "</frameContent><timeOut>" + timeout + "000</timeOut><needResponse>1</needResponse></para>";
    }

    QTemporaryDir dir_;
    RecordingPrompt prompt;
    HttpEndpoint http;
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TChannels> ch;
    std::vector<std::string> lines;
    std::vector<std::vector<uint8_t>> parsed;
    std::vector<TermConnId> parsedConn;
};
}  // namespace

TEST(WebServiceText, RequestHoldsTheAddressDigitsTheFrameAndMilliseconds) {
    std::string r;
    BuildWsRequest(" *1234-0001", StreamOf(kFrame), "10", 1, r);
    EXPECT_EQ(r, std::string("<?xml version=\"1.0\" encoding=\"gbk\" ?><para><rtuAddress>12340001</rtuAddress>"
                             "<frameContent>") +
                     kFrameHex + "</frameContent><timeOut>10000</timeOut><needResponse>1</needResponse></para>");
    BuildWsRequest("5101-12345", StreamOf({}), "", 0, r);
    EXPECT_EQ(r,
              "<?xml version=\"1.0\" encoding=\"gbk\" ?><para><rtuAddress>510112345</rtuAddress>"
              "<frameContent></frameContent><timeOut>000</timeOut><needResponse>0</needResponse></para>");
}

TEST(WebServiceText, TagTextTakesTheFirstPairAndNothingWithoutBothTags) {
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"<a><f>68 16</f></a>", "68 16"},
        {"x<f></f>", ""},
        {"<f>1</f><f>2</f>", "1"},
        {"<f>unterminated", ""},
        {"no tags at all", ""},
        {"stray</f> closing tag only", ""},
        {"</f>before<f>after</f>", "after"},
    };
    for (const Case& c : cases) {
        std::string v = "junk";
        GetTagText(c.text, "<f>", "</f>", v);
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(WebServiceText, ExtractTakesTheFrameOrTheExceptionText) {
    std::vector<std::string> out;
    const auto sink = [&](const std::string& s) { out.push_back(s); };
    std::string content;
    ExtractWsFrame("<r><frameContent>68 16</frameContent></r>", content, sink);
    EXPECT_EQ(content, "68 16");
    EXPECT_TRUE(out.empty());
    ExtractWsFrame(
        "<r><exception><exceptionContent>离线</exceptionContent></exception><frameContent>68</frameContent></r>",
        content, sink);
    EXPECT_EQ(content, "离线");
    EXPECT_EQ(out, std::vector<std::string>{"异常回复"});
    ExtractWsFrame("<r>nothing</r>", content, sink);
    EXPECT_EQ(content, "");
    EXPECT_EQ(WsTimeoutMs("15"), 15000);
    EXPECT_EQ(WsTimeoutMs(""), 10000);
    EXPECT_EQ(WsTimeoutMs("abc"), 10000);
}

TEST_F(WebServiceTest, GoodReplyGoesToTheReceivePathWithEveryFlowLine) {
    const std::string reply = "<?xml version=\"1.0\" encoding=\"gbk\" ?><result><frameContent>" +
                              std::string(kFrameHex) + "</frameContent></result>";
    http.responder = [&](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>({200, "text/xml; charset=utf-8", SoapReturn(reply)});
    };
    const TWsResult result = SendAndWait(TWsSendKind::Frame);
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(result.Why.empty());

    // The exact request on the wire.
    ASSERT_EQ(http.requests.size(), 1u);
    const HttpEndpoint::Request& req = http.requests[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.target, "/axis2/services/PolderDelegator");
    EXPECT_EQ(req.headers.at("soapaction"), "\"urn:sendSourceFrameByRtuAddress\"");
    EXPECT_NE(req.headers.at("content-type").find("text/xml"), std::string::npos);
    const auto [operation, sourceXml] = PostedCall(req.body);
    EXPECT_EQ(operation, "sendSourceFrameByRtuAddress");
    EXPECT_EQ(sourceXml, ExpectedRequest("2"));

    std::string noBlanks = kFrameHex;
    noBlanks.erase(std::remove(noBlanks.begin(), noBlanks.end(), ' '), noBlanks.end());
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("2"), "发送开始2.", "发送结束2.", reply, kFrameHex,
                                               "提取开始2.", noBlanks, "提取结束2."}));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0], kFrame);
    EXPECT_EQ(parsedConn[0], kNoConnection);
    EXPECT_TRUE(prompt.calls.empty());
}

// How a call ends when it brings no frame: its lines, what its sender hears and what the
// operator is told. The service's exception answer is a failed call its lines explain; a
// failure of the call itself is told as well (a notice: it ends in a handler), and says that
// the terminal may have the frame once the service had the request; a call refused its
// connection says only why.
TEST_F(WebServiceTest, ACallThatBringsNoFrameFailsWithItsReason) {
    const std::string exception =
        "<result><exception><exceptionContent>终端不在线</exceptionContent></exception></result>";
    const std::string fault =
        "<?xml version='1.0'?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>relay down</faultstring>"
        "</soapenv:Fault></soapenv:Body></soapenv:Envelope>";
    struct Case {
        int status;
        std::string contentType, body;
        bool told;  // by the lines
        std::string why;
    } cases[] = {
        {200, "text/xml", SoapReturn(exception), true, "WebService回复异常：终端不在线"},
        {500, "text/xml", fault, false, Unsure("relay down")},
        {500, "text/plain", "Internal Server Error", false, Unsure("WebService调用失败：HTTP状态500")},
        {404, "text/html", "<html>no such service</html>", false, Unsure("WebService调用失败：HTTP状态404")},
        // A frame is at most some 50 KB of hex text: a reply of megabytes is not read to its end.
        {200, "text/xml", SoapReturn(std::string(kMaxWsReplyBytes + 1, '6')), false,
         Unsure("WebService回复超过4194304字节")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        lines.clear();
        prompt.calls.clear();
        http.responder = [&](const HttpEndpoint::Request&) {
            return std::optional<HttpEndpoint::Response>({c.status, c.contentType, c.body});
        };
        const TWsResult result = SendAndWait(TWsSendKind::Frame);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Told, c.told);
        EXPECT_EQ(result.Why, c.why);
        EXPECT_EQ(prompt.Notices(), c.told ? std::vector<std::string>{} : std::vector<std::string>{c.why});
        EXPECT_EQ(prompt.calls.size(), prompt.Notices().size());
        // The notice names the terminal the call was for, without the list's marks.
        for (const RecordingPrompt::Call& n : prompt.Of(RecordingPrompt::Kind::Notice))
            EXPECT_EQ(n.about.Terminal, QStringLiteral("1234-0001"));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("2"), "发送开始2."}));
    ch->SetWebService("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/ws");
    EXPECT_EQ(SendAndWait(TWsSendKind::Frame).Why, "WebService调用失败：连接被拒绝");
    EXPECT_TRUE(parsed.empty());
}

TEST_F(WebServiceTest, ExceptionReplyPrintsTheDumpAndParsesNothing) {
    const std::string reply = "<result><exception><exceptionContent>终端不在线</exceptionContent></exception></result>";
    http.responder = [&](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>({200, "text/xml", SoapReturn(reply)});
    };
    SendAndWait(TWsSendKind::Frame);
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("2"), "发送开始2.", "发送结束2.", reply, "异常回复",
                                               "异常内容字节长度10", "异常内容字节:D6 D5 B6 CB B2 BB D4 DA CF DF "}));
    EXPECT_TRUE(parsed.empty());
}

// The request seen, its second passes unanswered: the terminal may have the frame.
TEST_F(WebServiceTest, SilentEndpointTimesOut) {
    http.responder = [](const HttpEndpoint::Request&) {
        AdvanceWaitClock(1000);
        return std::optional<HttpEndpoint::Response>();
    };
    IniFile(ComConfigFileName()).WriteString("WebService", "WebService延时", "1");
    const TWsResult result = SendAndWait(TWsSendKind::Frame);
    EXPECT_EQ(result.Why, Unsure("WebService请求超时(1000毫秒)"));
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("1"), "发送开始2."}));
    EXPECT_TRUE(parsed.empty());
    // Dropped: the service's answer that comes after the time-out is never taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return http.openConnections == 0; }, 600000));
    EXPECT_FALSE(http.Answer(0, {200, "text/xml", SoapReturn("<frameContent>68 16</frameContent>")}));
    EXPECT_TRUE(parsed.empty());
}

// A service whose queue of connections is full never connects: the request never left, and the
// time-out says only that.
TEST_F(WebServiceTest, ATimeOutBeforeTheRequestLeftKeepsThePlainWords) {
    FullLoopbackListener service;
    ASSERT_TRUE(service.Full());
    ch->SetWebService("http://127.0.0.1:" + std::to_string(service.Port()) + "/ws");
    std::optional<TWsResult> result;
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame, [&result](const TWsResult& r) {
        result = r;
        return false;
    });
    AdvanceWaitClock(2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSafetyBoundMs));
    EXPECT_EQ(result->Why, "WebService请求超时(2000毫秒)");
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{"WebService请求超时(2000毫秒)"});
}

// Nothing waits for a call: the send returns at once (no wait runs, so a command meanwhile is
// not refused), and a second send meanwhile is queued and posted once the first has ended, with
// its own time-out from then.
TEST_F(WebServiceTest, ASendDuringACallIsPostedOnceItEndedAndNothingWaits) {
    std::vector<std::string> ended;
    const auto done = [&](const char* which) {
        return [&ended, which](const TWsResult& r) {
            ended.push_back(std::string(which) + (r.Ok ? " ok" : " " + r.Why));
            return false;
        };
    };
    const std::string reply = "<frameContent>" + std::string(kFrameHex) + "</frameContent>";
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame, done("A"));
    EXPECT_FALSE(WaitRunning());
    ch->WebServiceSend("*1234-0002", StreamOf(kFrame), TWsSendKind::Frame, done("B"));
    EXPECT_EQ(ch->WebCallsPending(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("2"), "发送开始2."}));

    // A's answer comes: B is posted then, and B's time-out passes from there.
    ASSERT_TRUE(http.Answer(0, {200, "text/xml", SoapReturn(reply)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 2; }, 600000));
    EXPECT_EQ(ended, std::vector<std::string>{"A ok"});
    EXPECT_NE(PostedCall(http.requests[1].body).second.find("<rtuAddress>12340002</rtuAddress>"), std::string::npos);
    AdvanceWaitClock(2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, 600000));
    EXPECT_EQ(ended[1], "B " + Unsure("WebService请求超时(2000毫秒)"));
    EXPECT_EQ(ch->WebCallsPending(), 0u);
    EXPECT_EQ(parsed.size(), 1u);
    EXPECT_TRUE(prompt.Of(RecordingPrompt::Kind::Box).empty());
}

// A channel switch drops the calls still queued: none is posted, not even once the call under
// way has ended. Whoever waits on one hears it failed; a command that stops on it says so, and
// the others are told in one message per terminal.
TEST_F(WebServiceTest, AChannelSwitchDropsTheQueuedCallsWithOneMessagePerTerminal) {
    std::vector<std::string> ended;
    const auto done = [&](const char* which, bool says) {
        return [&ended, which, says](const TWsResult& r) {
            ended.push_back(std::string(which) + (r.Ok ? " ok" : " " + r.Why));
            // A command that stops on it takes the call's end: it says so itself.
            if (says) Prompt().Message(QStringLiteral("自定义报文已停止。"));
            return says;
        };
    };
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame, done("under way", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame);
    ch->WebServiceSend("*1234-0002", StreamOf(kFrame), TWsSendKind::Frame, done("heard", false));
    ch->WebServiceSend("1234-0001#", StreamOf(kFrame), TWsSendKind::Frame, done("stopped", true));
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Raw);
    EXPECT_EQ(ch->WebCallsPending(), 5u);

    settings.FChannelType = 0;
    lines.clear();
    ch->OpenChannel();
    EXPECT_EQ(ch->WebCallsPending(), 1u);
    // Each frame the pane showed as sent is followed by the line that it did not go.
    // (then the serial port's lines)
    lines.resize(std::min<size_t>(lines.size(), 4));
    EXPECT_EQ(lines, std::vector<std::string>(4, NotSentLine(TChannels::kWebCallSwitchUnpostedText)));
    EXPECT_EQ(ended, (std::vector<std::string>{"heard 通讯方式已切换，报文未发出", "stopped 通讯方式已切换，报文未发出"}));
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{"自定义报文已停止。",
                                                          "通讯方式已切换，终端1234-0001等待WebService调用的2帧报文已丢弃。",
                                                          "通讯方式已切换，终端1234-0002等待WebService调用的1帧报文已丢弃。"}));
    const std::vector<RecordingPrompt::Call> notices = prompt.Of(RecordingPrompt::Kind::Notice);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[1].about.Terminal, QStringLiteral("1234-0001"));
    EXPECT_EQ(notices[2].about.Terminal, QStringLiteral("1234-0002"));
    EXPECT_EQ(prompt.calls.size(), 3u);

    const std::string reply = "<frameContent>" + std::string(kFrameHex) + "</frameContent>";
    ASSERT_TRUE(http.Answer(0, {200, "text/xml", SoapReturn(reply)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 3; }, 600000));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.back(), "under way ok");
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(ch->WebCallsPending(), 0u);
}

// A switch drops the call under way too while its request has not left: after the switch
// nothing of it reaches the service, and it counts with the queued ones.
TEST_F(WebServiceTest, AChannelSwitchDropsTheCallUnderWayWhoseRequestHasNotLeft) {
    std::vector<std::string> ended;
    ch->WebServiceSend("1234-0001#", StreamOf(kFrame), TWsSendKind::Frame, [&ended](const TWsResult& r) {
        ended.push_back(r.Ok ? "ok" : r.Why);
        Prompt().Message(QStringLiteral("自定义报文已停止。"));
        return true;
    });
    ch->WebServiceSend("*1234-0002", StreamOf(kFrame), TWsSendKind::Frame);
    EXPECT_EQ(ch->WebCallsPending(), 2u);

    settings.FChannelType = 0;
    lines.clear();
    ch->OpenChannel();
    EXPECT_EQ(ch->WebCallsPending(), 0u);
    lines.resize(std::min<size_t>(lines.size(), 2));
    EXPECT_EQ(lines, (std::vector<std::string>{NotSentLine(TChannels::kWebCallSwitchAbandonedText),
                                               NotSentLine(TChannels::kWebCallSwitchUnpostedText)}));
    EXPECT_EQ(ended, std::vector<std::string>{TChannels::kWebCallDroppedText});
    EXPECT_EQ(prompt.Notices(), (std::vector<std::string>{"自定义报文已停止。",
                                                          "通讯方式已切换，终端1234-0002等待WebService调用的1帧报文已丢弃。"}));

    // Back on the web service, the next call is the first the service gets.
    settings.FChannelType = 3;
    ch->OpenChannel();
    ch->WebServiceSend("*1234-0003", StreamOf(kFrame), TWsSendKind::Frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !http.requests.empty(); }, 600000));
    QCoreApplication::processEvents();
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_NE(PostedCall(http.requests[0].body).second.find("<rtuAddress>12340003</rtuAddress>"), std::string::npos);
}

// A run stopped while its call is under way (its id dropped, or the call no longer wanted): the
// call is abandoned while its request has not left, so nothing of it reaches the service, its
// done hears nothing, the pane says it did not go, and the calls queued behind it go (the
// operator's and another run's); a call whose request has left goes on.
TEST_F(WebServiceTest, AStoppedRunsCallUnderWayIsAbandonedUntilItsRequestLeft) {
    const HttpEndpoint::Response answer{200, "text/xml",
                                        SoapReturn("<frameContent>" + std::string(kFrameHex) + "</frameContent>")};
    struct Case {
        const char* name;
        bool byId;     // else: no longer wanted
        bool written;  // the stop comes once the service has the request
    } const cases[] = {{"dropped", true, false}, {"no longer wanted", false, false}, {"written", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.requests.clear();
        lines.clear();
        std::vector<std::string> addresses;
        std::vector<std::string> ended;
        const auto done = [&ended](const char* which) {
            return [&ended, which](const TWsResult& r) {
                ended.push_back(std::string(which) + (r.Ok ? " ok" : " " + r.Why));
                return true;
            };
        };
        // The run's call is held until the test answers it.
        http.responder = [&](const HttpEndpoint::Request& r) {
            const std::string xml = PostedCall(r.body).second;
            addresses.push_back(xml.substr(xml.find("<rtuAddress>") + 12, 8));
            return addresses.back() == "12340001" ? std::optional<HttpEndpoint::Response>() : answer;
        };
        bool wanted = true;
        const uint64_t run = ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame, done("run"),
                                                [&wanted] { return wanted; });
        ch->WebServiceSend("*1234-0002", StreamOf(kFrame), TWsSendKind::Frame, done("operator"));
        ch->WebServiceSend("*1234-0003", StreamOf(kFrame), TWsSendKind::Frame, done("another run"),
                           [] { return true; });
        if (c.written) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
        }
        wanted = c.byId;
        EXPECT_EQ(ch->DropWebCalls(c.byId ? std::vector<uint64_t>{run} : std::vector<uint64_t>{}), c.written ? 0u : 1u);
        EXPECT_EQ(ch->WebCallsPending(), c.written ? 3u : 2u);
        if (c.written) {
            ASSERT_TRUE(http.Answer(0, answer));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ch->WebCallsPending() == 0; }, 600000));
        if (c.written) {
            EXPECT_EQ(addresses, (std::vector<std::string>{"12340001", "12340002", "12340003"}));
            EXPECT_EQ(ended, (std::vector<std::string>{"run ok", "operator ok", "another run ok"}));
        } else {
            EXPECT_EQ(addresses, (std::vector<std::string>{"12340002", "12340003"}));
            EXPECT_EQ(ended, (std::vector<std::string>{"operator ok", "another run ok"}));
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], "发送开始2.");
            EXPECT_EQ(lines[2], NotSentLine(TChannels::kWebCallAbandonedText));
        }
        EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
    }
}

// A stopped run's calls still queued are dropped, each the pane showed followed there by the line
// that its frame did not go; the call under way, the operator's, goes on, and so do the calls behind.
TEST_F(WebServiceTest, AStoppedRunsQueuedCallsAreFollowedByTheLineThatTheyDidNotGo) {
    const HttpEndpoint::Response answer{200, "text/xml",
                                        SoapReturn("<frameContent>" + std::string(kFrameHex) + "</frameContent>")};
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(); };
    ch->WebServiceSend("*1234-0001", StreamOf(kFrame), TWsSendKind::Frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    std::vector<uint64_t> run;
    for (const TWsSendKind kind : {TWsSendKind::Frame, TWsSendKind::Stream, TWsSendKind::Raw})
        run.push_back(ch->WebServiceSend("*1234-0002", StreamOf(kFrame), kind));
    // A frame the pane did not show (a file segment): no line stands for it.
    run.push_back(ch->WebServiceSend("*1234-0002", StreamOf(kFrame), TWsSendKind::Frame, {}, {}, false));
    ch->WebServiceSend("*1234-0003", StreamOf(kFrame), TWsSendKind::Frame);
    lines.clear();
    EXPECT_EQ(ch->DropWebCalls(run), 4u);
    EXPECT_EQ(lines, std::vector<std::string>(3, NotSentLine(TChannels::kWebCallUnpostedText)));
    EXPECT_EQ(ch->WebCallsPending(), 2u);

    http.responder = [&answer](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(answer); };
    ASSERT_TRUE(http.Answer(0, answer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->WebCallsPending() == 0; }, 600000));
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_NE(PostedCall(http.requests[1].body).second.find("<rtuAddress>12340003</rtuAddress>"), std::string::npos);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

// A service that reads a request and closes the connection without answering, whether or not it
// keeps connections alive: the call reaches it once (the HTTP stack does not send it again),
// fails, and is told once. The calls after it go as before.
TEST_F(WebServiceTest, ACallTheServiceClosesUnansweredReachesItOnceAndFailsToldOnce) {
    const HttpEndpoint::Response answer{200, "text/xml",
                                        SoapReturn("<frameContent>" + std::string(kFrameHex) + "</frameContent>")};
    const char* const why = "WebService调用失败：服务器未回复就关闭了连接，调用未重发，终端是否收到报文未知";
    struct Case {
        const char* name;
        bool keepAlive;  // the service answers the first call and would keep its connection
    } const cases[] = {{"a service that closes after its answer", false}, {"a service that keeps alive", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.requests.clear();
        prompt.calls.clear();
        http.keepAlive = c.keepAlive;
        // Call 1 answered on a kept-alive connection; then each call closed unanswered, until the
        // last, which shows that nothing came between.
        bool closing = true;
        http.responder = [&](const HttpEndpoint::Request&) {
            if (c.keepAlive && http.requests.size() == 1) return std::optional<HttpEndpoint::Response>(answer);
            return std::optional<HttpEndpoint::Response>(closing ? HttpEndpoint::CloseWithoutAnswer() : answer);
        };
        if (c.keepAlive) {
            EXPECT_TRUE(SendAndWait(TWsSendKind::Frame).Ok);
        }
        const size_t before = http.requests.size();
        for (int i = 0; i < 2; ++i) {
            const TWsResult closed = SendAndWait(TWsSendKind::Frame);
            EXPECT_FALSE(closed.Ok);
            EXPECT_EQ(closed.Why, why);
            EXPECT_EQ(http.requests.size(), before + i + 1);
        }
        EXPECT_EQ(prompt.Notices(), std::vector<std::string>(2, why));
        closing = false;
        EXPECT_TRUE(SendAndWait(TWsSendKind::Frame).Ok);
        EXPECT_EQ(http.requests.size(), before + 3);
    }
}

// A service, or a relay in front of it, that keeps a connection alive after its answer, whether
// it says so or says that it closes it, and then closes it while idle: as soon as the answer has
// gone (the next call posted once the service has closed it), or as the next request comes,
// before reading it. No call is written onto such a connection: each goes on one of its own,
// reaches the service once and is answered.
TEST_F(WebServiceTest, AConnectionTheServiceClosesWhileIdleLosesNoCall) {
    const HttpEndpoint::Response answer{200, "text/xml",
                                        SoapReturn("<frameContent>" + std::string(kFrameHex) + "</frameContent>")};
    http.keepAlive = true;
    http.responder = [&answer](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(answer); };
    struct Case {
        const char* name;
        HttpEndpoint::IdleClose idleClose;
        bool saysKeepAlive;
    } const cases[] = {
        {"after the answer", HttpEndpoint::IdleClose::AfterAnswer, true},
        {"as the next request comes", HttpEndpoint::IdleClose::AsTheNextRequestComes, true},
        {"as the next request comes, said closed", HttpEndpoint::IdleClose::AsTheNextRequestComes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.requests.clear();
        http.idleClose = c.idleClose;
        http.saysKeepAlive = c.saysKeepAlive;
        for (int i = 0; i < 3; ++i) {
            if (c.idleClose == HttpEndpoint::IdleClose::AfterAnswer) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return http.openConnections == 0; }, kSafetyBoundMs));
            }
            const TWsResult result = SendAndWait(TWsSendKind::Frame);
            EXPECT_TRUE(result.Ok) << result.Why;
        }
        ASSERT_EQ(http.requests.size(), 3u);
        EXPECT_NE(http.requests[0].connection, http.requests[1].connection);
        EXPECT_NE(http.requests[1].connection, http.requests[2].connection);
        EXPECT_EQ(http.droppedUnread, 0);
    }
    EXPECT_EQ(parsed.size(), 9u);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

// A run stopped once its call has reached the service, which then closes the connection without
// answering: nothing of the call reaches the service again, and its failure tells nothing (the
// run has ended and said so).
TEST_F(WebServiceTest, AStoppedRunsCallTheServiceClosesUnansweredNeverArrivesAgain) {
    http.responder = [](const HttpEndpoint::Request&) { return std::optional<HttpEndpoint::Response>(); };
    std::vector<std::string> ended;
    bool wanted = true;
    const uint64_t run = ch->WebServiceSend(
        "*1234-0001", StreamOf(kFrame), TWsSendKind::Frame,
        [&ended](const TWsResult& r) {
            ended.push_back(r.Ok ? "ok" : r.Why);
            return true;
        },
        [&wanted] { return wanted; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.requests.size() == 1; }, 600000));
    wanted = false;
    EXPECT_EQ(ch->DropWebCalls({run}), 0u);  // written: it goes on
    // From now on the service answers: a request sent again would end the call as answered.
    http.responder = [](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>(
            {200, "text/xml", SoapReturn("<frameContent>68 16</frameContent>")});
    };
    ASSERT_TRUE(http.Close(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ch->WebCallsPending() == 0; }, 600000));
    EXPECT_EQ(ended, std::vector<std::string>{
                         "WebService调用失败：服务器未回复就关闭了连接，调用未重发，终端是否收到报文未知"});

    // The next call is the next the service gets.
    EXPECT_TRUE(SendAndWait(TWsSendKind::Frame, "*1234-0002").Ok);
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_NE(PostedCall(http.requests[1].body).second.find("<rtuAddress>12340002</rtuAddress>"), std::string::npos);
    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls[0].text;
}

TEST_F(WebServiceTest, RawAndStreamFlowsAndAMissingService) {
    std::string reply = "<frameContent>68-32 00 16</frameContent>";
    http.responder = [&](const HttpEndpoint::Request&) {
        return std::optional<HttpEndpoint::Response>({200, "text/xml", SoapReturn(reply)});
    };
    EXPECT_TRUE(SendAndWait(TWsSendKind::Raw).Ok);
    EXPECT_EQ(lines, (std::vector<std::string>{"--------------------", ExpectedRequest("2"), "发送结束2.", reply,
                                               "68-32 00 16", "68320016", "提取结束2."}));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0], (std::vector<uint8_t>{0x68, 0x32, 0x00, 0x16}));

    // The other flows keep a dash: the reply is no hex text then, told as the error it is.
    lines.clear();
    const TWsResult noFrame = SendAndWait(TWsSendKind::Stream);
    EXPECT_FALSE(noFrame.Ok);
    EXPECT_TRUE(noFrame.Told);
    EXPECT_EQ(prompt.Notices(), std::vector<std::string>{noFrame.Why});
    EXPECT_EQ(lines, (std::vector<std::string>{"68-32 00 16", "提取开始2.", "68-320016", "提取结束2."}));
    EXPECT_EQ(parsed.size(), 1u);
    EXPECT_EQ(PostedCall(http.requests.back().body).second, ExpectedRequest("2"));

    lines.clear();
    ch->FWebService.reset();
    const TWsResult none = SendAndWait(TWsSendKind::Frame);
    EXPECT_FALSE(none.Ok);
    EXPECT_EQ(none.Why, "服务对象为空.");
    EXPECT_EQ(lines, (std::vector<std::string>{ExpectedRequest("2"), "服务对象为空."}));
    EXPECT_EQ(http.requests.size(), 2u);
}

TEST_F(WebServiceTest, WsdlModeFindsTheEndpointInTheDescription) {
    const std::string wsdl =
        "<?xml version=\"1.0\"?><wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"><wsdl:service name=\"PolderDelegator\">"
        "<wsdl:port name=\"PolderDelegatorSOAP12port_http\"><soap:address location=\"http://wrong/\"/></wsdl:port>"
        "<wsdl:port name=\"PolderDelegatorSOAP11port_http\"><soap:address location=\"" +
        http.Url("/real") + "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
    http.responder = [&](const HttpEndpoint::Request& r) {
        if (r.method == "GET") return std::optional<HttpEndpoint::Response>({200, "text/xml", wsdl});
        return std::optional<HttpEndpoint::Response>({200, "text/xml", SoapReturn("ok")});
    };
    const auto service = GetPolderDelegatorPortType(true, http.Url("/svc?wsdl"));
    EXPECT_EQ(service->sendSourceFrameByRtuAddress("<para/>"), "ok");
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].target, "/real");
    EXPECT_EQ(PostedCall(http.requests[1].body).second, "<para/>");
}
