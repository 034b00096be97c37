#pragma once
// The web-service channel: every frame is one SOAP 1.1 call of the relay service
// PolderDelegator, which passes it to the terminal and returns the terminal's answer.
// The channel's calls wait for nothing: a call is posted and its reply handled from the
// message loop when it comes, or its failure once its time-out has passed on the wait clock
// (console/Channels.h queues them, one at a time). Each call, and each fetch of the service
// description, opens a connection of its own and closes it when it ends. The port type's plain
// operations wait for their call in a local message loop (WaitUntil), an operator's wait, up to
// the same time-out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMemoryStream;

// Namespace of the service's messages.
inline constexpr const char* kPolderNamespace = "http://ws.polder.delegator";
// Endpoint used when no address is configured.
inline constexpr const char* kDefaultPolderEndpoint = "http://127.0.0.1:8080/axis2/services/PolderDelegator";
// Service description used in WSDL mode when no address is given (beside the program).
inline constexpr const char* kDefaultPolderWsdlFile = "PolderDelegator.wsdl";
// A reply carries one frame (at most about 50 KB as hex text) or a service description; a
// longer one is refused.
inline constexpr int kMaxWsReplyBytes = 4 << 20;

// How a call ended: the service's text, or why it failed (no server, time-out, an HTTP error
// status, SOAP fault: its reason in Chinese, the fault string of a SOAP fault as the service
// gave it). A call that failed once its request had left whole adds that it was not made again
// and that whether the terminal got the frame is unknown ("，调用未重发，终端是否收到报文未知").
struct TWsReply {
    bool Ok = false;
    std::string Text;
    std::string Why;
};
using TWsReplyDone = std::function<void(const TWsReply&)>;
// A call under way, as its caller holds it.
struct TWsCall {
    // Whether the call's request has left for the service: every byte of it handed to its
    // connection. Until then the service has no whole request of it, and a Cancel keeps it so.
    std::function<bool()> Written;
    // Drops the call: its request ends and its done is not called.
    std::function<void()> Cancel;
};

// The service's port type. A failed call of the plain operations raises std::runtime_error
// with its reason.
class PolderDelegatorPortType {
public:
    virtual ~PolderDelegatorPortType() = default;
    virtual std::string sendSourceFrameByRtuId(const std::string& sourceXml) = 0;
    virtual std::string sendSourceFrameByRtuAddress(const std::string& sourceXml) = 0;
    virtual void main(const std::vector<std::string>& part1) = 0;
    // The call of sendSourceFrameByRtuAddress without a wait: done runs once, from the message
    // loop (never before this returns), when the reply came or the call failed.
    virtual TWsCall sendSourceFrameByRtuAddressAsync(const std::string& sourceXml, TWsReplyDone done) = 0;
    // How long one call may wait for its reply.
    virtual void SetTimeoutMs(int ms) = 0;
};

// URL mode: the endpoint is Addr. WSDL mode: Addr locates the service description, whose
// port "PolderDelegatorSOAP11port_http" of service "PolderDelegator" gives the endpoint.
// An empty Addr takes the built-in default of the mode.
std::shared_ptr<PolderDelegatorPortType> GetPolderDelegatorPortType(bool UseWSDL, const std::string& Addr);

// "测试连接": true when the service description (Addr + "?wsdl") can be fetched within
// timeoutMs and is a WSDL document.
bool TestWebServiceConnection(const std::string& Addr, int timeoutMs);

// The request text for the terminal AddrText (every "*", "-" and blank removed), the frame
// as hex pairs, the time-out in milliseconds (TimeoutText + "000").
void BuildWsRequest(const std::string& AddrText, const TMemoryStream& Stream, const std::string& TimeoutText,
                    int NeedResponse, std::string& Request);

// The value of a SOAP response: the text of the first element inside the response element of
// the envelope's Body (empty for a response without one). Raises std::runtime_error with the
// fault string of a SOAP fault, with TransportError when the body holds no response, or with
// "WebService回复无法识别" and the HTTP status.
std::string ParseSoapReply(const std::string& Body, int HttpStatus, const std::optional<std::string>& TransportError);

// The text between the first OpenTag and the next CloseTag after it; empty when either is
// missing.
void GetTagText(const std::string& Text, const std::string& OpenTag, const std::string& CloseTag, std::string& Value);

// The frame text of a reply, or its exception text (after the line "异常回复" through out).
void ExtractWsFrame(const std::string& Reply, std::string& Content, const std::function<void(const std::string&)>& out);

// The three ways a frame goes out on the web-service channel.
enum class TWsSendKind {
    Frame,   // SendFrame, SendFrameDA: every line of the flow
    Raw,     // SendRawFrame: a separator first, no start lines, "-" removed from the reply
    Stream,  // SendStream: only the reply's lines
};

struct TWsSink {
    std::function<void(const std::string&)> Line;         // downlink pane
    std::function<void(const uint8_t*, int)> ParseInBuf;  // the receive path, no connection
};

// The start of a send of the frame to AddrText: its request, with the lines shown before the
// call. Without a service (haveService false) the line "服务对象为空." ends it and the result
// is empty: nothing is sent.
std::string BeginWsSend(const std::string& AddrText, const TMemoryStream& frame, const std::string& TimeoutText,
                        TWsSendKind kind, bool haveService, const TWsSink& sink);
// The end of a send: the reply's lines, and the frame it carries handed to the receive path.
// Empty when the service answered with a frame (or nothing); the service's exception text,
// as a failure ("WebService回复异常：..."), when it answered with an exception. Hex digits that
// are none raise ConversionError.
std::string TakeWsReply(const std::string& Reply, TWsSendKind kind, const TWsSink& sink);

// The longest frame time-out of a web-service call, in seconds.
inline constexpr int kWsMaxTimeoutSeconds = 24 * 3600;
// Seconds text -> milliseconds of the wait; 10 s when it is no number of 1 to
// kWsMaxTimeoutSeconds.
int WsTimeoutMs(const std::string& TimeoutText);
