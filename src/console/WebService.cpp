#include "console/WebService.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

namespace {
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
// Said after why a call failed once its request had left whole: the service may have passed the
// frame on, and the call is never made again.
constexpr const char* kMayHaveReachedText = "，调用未重发，终端是否收到报文未知";
// How often a call looks at its time-out (the wait clock may be held and advanced by tests).
constexpr int kDeadlinePollMs = 10;

// What an HTTP exchange gave: the status and the body, or, in failure, why it gave nothing (its
// time-out, a body of more than kMaxWsReplyBytes, the request dropped); and whether the body
// posted had left whole, so that the service may have it.
struct HttpResult {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::string failure;
    bool written = false;
    // The service answered that it closes the connection: the HTTP stack has closed it too, before
    // the answer was handed on.
    bool closedByService = false;
};

// Where the exchanges of one owner get their connections. Each exchange goes on a connection of
// its own: one kept alive for the next may be closed by the service, or by a relay in front of
// it, just as the next request is written onto it, and that request, which never reached the
// service, could then only fail (it is never sent twice). A request asks the service to close
// the connection after its answer; but the HTTP stack keeps a manager's connection for the
// manager's next request whatever the request asked, when the answer does not say that the
// service closes it. So a manager serves the next exchange only after an answer that said so;
// after any other end it is dropped, and with it, once its exchanges have ended, its connection.
class TConnections {
public:
    std::shared_ptr<QNetworkAccessManager> Manager() {
        if (!nam_) nam_ = std::make_shared<QNetworkAccessManager>();
        return nam_;
    }
    void Ended(const HttpResult& r) {
        if (!r.closedByService) nam_.reset();
    }

private:
    std::shared_ptr<QNetworkAccessManager> nam_;
};

// A posted request's body. The connection, which runs in a thread of its own, takes it from
// here, in this thread, only as it sends it, once it is open: until the last byte was taken the
// request has not left whole, and an exchange ended then never reaches the server as a request,
// whatever the connection's thread was doing meanwhile (opening, or waiting for the rest of a
// body taken in parts).
//
// Once taken whole it cannot be read again. The HTTP stack sends a request again, on a new
// connection, when the server closed the one it went on without answering; the server may have
// handed it to the terminal already, and a command given once must not reach it twice. Refused
// the second read, the stack ends the exchange with ContentReSendError, a failed call.
class TRequestBody final : public QIODevice {
public:
    explicit TRequestBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(ReadOnly | Unbuffered); }
    // Every byte has been handed to the connection.
    bool Taken() const { return taken_; }
    // The exchange has ended: nothing more is handed out, whatever the connection asks still.
    void Drop() { dropped_ = true; }
    // Random access: the connection reads it as it sends, rather than all of it at the post.
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool seek(qint64 pos) override { return !taken_ && QIODevice::seek(pos); }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (dropped_) return 0;
        const qint64 n = std::clamp<qint64>(bytes_.size() - pos(), 0, max);
        std::memcpy(data, bytes_.constData() + pos(), static_cast<size_t>(n));
        if (pos() + n == bytes_.size()) taken_ = true;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool taken_ = false;
    bool dropped_ = false;
};

// One exchange without a wait: fetches url (GET) or posts body to it, and runs done once from
// the message loop with what came. Its time-out passes on the wait clock, also while something
// else runs a loop of its own, and ends the request, so an answer that comes later is never
// taken.
// It goes on a connection of its own (TConnections).
class THttpCall final : public QObject {
public:
    static QPointer<THttpCall> Start(const std::shared_ptr<TConnections>& connections, QNetworkRequest request,
                                     const QByteArray* body, int timeoutMs, std::function<void(HttpResult)> done) {
        auto* call = new THttpCall(timeoutMs, std::move(done));
        call->connections_ = connections;
        // The manager lives while its exchange does.
        call->nam_ = connections->Manager();
        QNetworkAccessManager& nam = *call->nam_;
        request.setRawHeader("Connection", "close");
        if (body) {
            auto* device = new TRequestBody(*body);
            call->body_ = device;
            call->reply_ = nam.post(request, device);
            // Read until the reply has finished: it goes with the reply.
            device->setParent(call->reply_.data());
        } else {
            call->reply_ = nam.get(request);
        }
        QNetworkReply* raw = call->reply_.data();
        // The reply holds no more than the limit and one byte: a longer one stops there.
        raw->setReadBufferSize(kMaxWsReplyBytes + 1);
        connect(raw, &QNetworkReply::finished, call, [call] { call->Finished(); });
        connect(raw, &QNetworkReply::readyRead, call, [call] {
            if (call->reply_ && call->reply_->bytesAvailable() > kMaxWsReplyBytes)
                call->End(Failure(Format("WebService回复超过%d字节", kMaxWsReplyBytes)));
        });
        connect(&call->poll_, &QTimer::timeout, call, [call] { call->Poll(); });
        call->poll_.start(ClockInterval(kDeadlinePollMs));
        return call;
    }

    // The request ends; done is not called.
    void Cancel() {
        done_ = nullptr;
        End({});
    }

    // The body posted has been handed to the connection whole (an exchange that has ended
    // counts as one whose request left).
    bool Written() const { return ended_ || (body_ && body_->Taken()); }

private:
    THttpCall(int timeoutMs, std::function<void(HttpResult)> done)
        : deadline_(timeoutMs), timeoutMs_(timeoutMs), done_(std::move(done)) {}

    static HttpResult Failure(std::string why) {
        HttpResult r;
        r.failure = std::move(why);
        return r;
    }

    void Finished() {
        HttpResult r;
        r.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply_->readAll();
        r.error = reply_->error();
        r.closedByService = reply_->rawHeader("Connection").toLower().contains("close");
        End(std::move(r));
    }

    void Poll() {
        if (!reply_)
            End(Failure("WebService请求已取消"));
        else if (deadline_.Passed())
            End(Failure(Format("WebService请求超时(%d毫秒)", timeoutMs_)));
    }

    void End(HttpResult r) {
        if (ended_) return;
        ended_ = true;
        poll_.stop();
        r.written = body_ && body_->Taken();
        if (body_) body_->Drop();
        if (reply_) {
            QObject::disconnect(reply_, nullptr, this, nullptr);
            if (!reply_->isFinished()) reply_->abort();
            reply_->deleteLater();
        }
        // Before done, which may start the next exchange.
        connections_->Ended(r);
        deleteLater();
        if (const auto done = std::move(done_)) done(std::move(r));
    }

    std::shared_ptr<TConnections> connections_;
    std::shared_ptr<QNetworkAccessManager> nam_;
    QPointer<QNetworkReply> reply_;
    QPointer<TRequestBody> body_;
    QTimer poll_;
    TWaitDeadline deadline_;
    int timeoutMs_;
    std::function<void(HttpResult)> done_;
    bool ended_ = false;
};

// The exchange as an operator's wait: the message loop runs until it ended. A failure raises.
HttpResult HttpExchange(const QNetworkRequest& request, const QByteArray* body, int timeoutMs, const char* what) {
    // One wait at a time: one started inside another's would end only after it.
    RefuseWhileWaiting();
    std::optional<HttpResult> result;
    THttpCall::Start(std::make_shared<TConnections>(), request, body, timeoutMs,
                     [&result](HttpResult r) { result = std::move(r); });
    WaitUntil([&result] { return result.has_value(); }, -1, what);
    if (!result->failure.empty()) throw std::runtime_error(result->failure);
    return *result;
}

// A failed exchange in the program's words: the HTTP status the service answered with, or
// what kept the request from reaching it.
std::string FailureText(const HttpResult& r) {
    if (r.status > 0) return Format("WebService调用失败：HTTP状态%d", r.status);
    switch (r.error) {
        case QNetworkReply::ConnectionRefusedError:
            return "WebService调用失败：连接被拒绝";
        // The server closed the connection before its answer came (once the request had gone,
        // the stack was refused a second send of it: ContentReSendError).
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:
            return "WebService调用失败：服务器未回复就关闭了连接";
        case QNetworkReply::HostNotFoundError:
            return "WebService调用失败：找不到服务器";
        case QNetworkReply::TimeoutError:
            return "WebService调用失败：连接超时";
        case QNetworkReply::ProtocolUnknownError:
            return "WebService调用失败：地址不是http地址";
        default:
            return Format("WebService调用失败：网络错误%d", static_cast<int>(r.error));
    }
}

bool IsHttpUrl(const std::string& s) {
    const QUrl url(QString::fromStdString(s));
    return url.scheme() == "http" || url.scheme() == "https";
}

// The endpoint named by the WSDL: service "PolderDelegator", port
// "PolderDelegatorSOAP11port_http", its address' location.
std::string EndpointFromWsdl(const QByteArray& wsdl) {
    QXmlStreamReader xr(wsdl);
    bool inService = false;
    bool inPort = false;
    while (!xr.atEnd()) {
        xr.readNext();
        if (xr.isStartElement()) {
            const auto name = xr.name();
            const auto attr = xr.attributes().value(QStringLiteral("name"));
            if (name == QLatin1String("service"))
                inService = attr == QLatin1String("PolderDelegator");
            else if (name == QLatin1String("port") && inService)
                inPort = attr == QLatin1String("PolderDelegatorSOAP11port_http");
            else if (name == QLatin1String("address") && inPort)
                return xr.attributes().value(QStringLiteral("location")).toString().toStdString();
        } else if (xr.isEndElement()) {
            if (xr.name() == QLatin1String("service"))
                inService = false;
            else if (xr.name() == QLatin1String("port"))
                inPort = false;
        }
    }
    throw std::runtime_error("WSDL: PolderDelegatorSOAP11port_http not found");
}

// A body in the program's words: the service's return value, or why the call failed; a call
// that failed once its request had left whole says that the terminal may have the frame.
TWsReply ReplyOf(const HttpResult& r) {
    TWsReply reply;
    if (!r.failure.empty()) {
        reply.Why = r.failure;
    } else {
        try {
            reply.Text = ParseSoapReply(
                r.body.toStdString(), r.status,
                r.error != QNetworkReply::NoError ? std::optional<std::string>(FailureText(r)) : std::nullopt);
            reply.Ok = true;
        } catch (const std::runtime_error& e) {
            reply.Why = e.what();
        }
    }
    if (!reply.Ok && r.written) reply.Why += kMayHaveReachedText;
    return reply;
}

// A document-style call's envelope: <ns:operation><ns:param>text</ns:param>...</ns:operation>.
QByteArray Envelope(const char* operation, const std::vector<std::pair<std::string, std::string>>& params) {
    QByteArray envelope;
    QXmlStreamWriter w(&envelope);
    w.writeStartDocument();
    w.writeNamespace(QString::fromLatin1(kSoapEnv), QStringLiteral("soapenv"));
    w.writeNamespace(QString::fromLatin1(kPolderNamespace), QStringLiteral("ns"));
    w.writeStartElement(QString::fromLatin1(kSoapEnv), QStringLiteral("Envelope"));
    w.writeStartElement(QString::fromLatin1(kSoapEnv), QStringLiteral("Body"));
    w.writeStartElement(QString::fromLatin1(kPolderNamespace), QString::fromLatin1(operation));
    for (const auto& [name, value] : params)
        w.writeTextElement(QString::fromLatin1(kPolderNamespace), QString::fromStdString(name),
                           QString::fromStdString(value));
    w.writeEndDocument();
    return envelope;
}

class THttpPolderDelegator : public PolderDelegatorPortType, public std::enable_shared_from_this<THttpPolderDelegator> {
public:
    THttpPolderDelegator(bool wsdlMode, std::string addr) : wsdlMode_(wsdlMode), addr_(std::move(addr)) {}

    std::string sendSourceFrameByRtuId(const std::string& sourceXml) override {
        return Call("sendSourceFrameByRtuId", {{"sourceXml", sourceXml}});
    }
    std::string sendSourceFrameByRtuAddress(const std::string& sourceXml) override {
        return Call("sendSourceFrameByRtuAddress", {{"sourceXml", sourceXml}});
    }
    void main(const std::vector<std::string>& part1) override {
        std::vector<std::pair<std::string, std::string>> params;
        for (const std::string& p : part1) params.emplace_back("part1", p);
        Call("main", params);
    }
    TWsCall sendSourceFrameByRtuAddressAsync(const std::string& sourceXml, TWsReplyDone done) override {
        return CallAsync("sendSourceFrameByRtuAddress", {{"sourceXml", sourceXml}}, std::move(done));
    }
    void SetTimeoutMs(int ms) override { timeoutMs_ = ms > 0 ? ms : 10000; }

private:
    // A call under way: the exchange that runs now (the description's, then the call's).
    struct TCallState {
        QPointer<THttpCall> http;
        bool posted = false;  // http is the call's own
        bool dropped = false;
    };
    using TEndpointDone = std::function<void(const std::string& endpoint, const std::string& why)>;

    // The endpoint, or why there is none; in WSDL mode read from the description once.
    void WithEndpoint(const std::shared_ptr<TCallState>& state, const TEndpointDone& then) {
        if (!wsdlMode_) return then(addr_, {});
        if (!endpoint_.empty()) return then(endpoint_, {});
        const auto fromWsdl = [this, then](const QByteArray& wsdl) {
            try {
                endpoint_ = EndpointFromWsdl(wsdl);
            } catch (const std::runtime_error& e) {
                return then({}, e.what());
            }
            then(endpoint_, {});
        };
        if (IsHttpUrl(addr_)) {
            QNetworkRequest req(QUrl(QString::fromStdString(addr_)));
            state->http = THttpCall::Start(connections_, req, nullptr, timeoutMs_,
                                           [self = shared_from_this(), fromWsdl, then](const HttpResult& r) {
                                               if (!r.failure.empty()) return then({}, r.failure);
                                               if (r.error != QNetworkReply::NoError) return then({}, FailureText(r));
                                               fromWsdl(r.body);
                                           });
            return;
        }
        QFile f(QString::fromStdString(addr_));
        std::string why;
        QByteArray wsdl;
        if (!f.open(QIODevice::ReadOnly)) {
            why = "无法打开WSDL文件 " + addr_;
        } else {
            // Held to the bound of a reply: a description that large is no service's.
            wsdl = f.read(kMaxWsReplyBytes + 1);
            if (wsdl.size() > kMaxWsReplyBytes) why = Format("WSDL文件 %s 超过%d字节", addr_.c_str(), kMaxWsReplyBytes);
        }
        // From the message loop, as every end of a call.
        QTimer::singleShot(0, QCoreApplication::instance(), [self = shared_from_this(), fromWsdl, then, why, wsdl] {
            if (!why.empty()) return then({}, why);
            fromWsdl(wsdl);
        });
    }

    // One call without a wait; the answer is the text of the first element inside the
    // response element. The service object lives while its call runs.
    TWsCall CallAsync(const char* operation, const std::vector<std::pair<std::string, std::string>>& params,
                      TWsReplyDone done) {
        auto state = std::make_shared<TCallState>();
        const QByteArray envelope = Envelope(operation, params);
        const QByteArray action = QByteArray("\"urn:") + operation + "\"";
        WithEndpoint(state, [self = shared_from_this(), state, envelope, action, done](const std::string& endpoint,
                                                                                       const std::string& why) {
            if (state->dropped) return;
            if (!why.empty()) return done({false, {}, why});
            QNetworkRequest req(QUrl(QString::fromStdString(endpoint)));
            req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
            req.setRawHeader("SOAPAction", action);
            state->posted = true;
            state->http = THttpCall::Start(self->connections_, req, &envelope, self->timeoutMs_,
                                           [self, done](const HttpResult& r) { done(ReplyOf(r)); });
        });
        // Still reading the description, the call has written nothing.
        return {[state] { return state->posted && (!state->http || state->http->Written()); },
                [state] {
                    state->dropped = true;
                    if (state->http) state->http->Cancel();
                }};
    }

    // The call as an operator's wait.
    std::string Call(const char* operation, const std::vector<std::pair<std::string, std::string>>& params) {
        // One wait at a time: one started inside another's would end only after it.
        RefuseWhileWaiting();
        std::optional<TWsReply> reply;
        CallAsync(operation, params, [&reply](const TWsReply& r) { reply = r; });
        WaitUntil([&reply] { return reply.has_value(); }, -1, "WebService调用");
        if (!reply->Ok) throw std::runtime_error(reply->Why);
        return reply->Text;
    }

    bool wsdlMode_;
    std::string addr_;
    std::string endpoint_;
    int timeoutMs_ = 10000;
    std::shared_ptr<TConnections> connections_ = std::make_shared<TConnections>();
};
}  // namespace

std::shared_ptr<PolderDelegatorPortType> GetPolderDelegatorPortType(bool UseWSDL, const std::string& Addr) {
    std::string addr = Addr;
    if (addr.empty()) addr = UseWSDL ? ProgramFile(kDefaultPolderWsdlFile) : std::string(kDefaultPolderEndpoint);
    return std::make_shared<THttpPolderDelegator>(UseWSDL, addr);
}

bool TestWebServiceConnection(const std::string& Addr, int timeoutMs) {
    QUrl url(QString::fromStdString(Trim(Addr)));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
    if (!url.query().contains(QLatin1String("wsdl"), Qt::CaseInsensitive)) url.setQuery(QStringLiteral("wsdl"));
    RefuseWhileWaiting();  // not reported as a failed connection
    HttpResult r;
    try {
        r = HttpExchange(QNetworkRequest(url), nullptr, timeoutMs, "WebService连接测试");
    } catch (const std::exception&) {
        return false;
    }
    if (r.error != QNetworkReply::NoError) return false;
    QXmlStreamReader xr(r.body);
    while (!xr.atEnd()) {
        if (xr.readNext() == QXmlStreamReader::StartElement)
            return xr.name() == QLatin1String("definitions") || xr.name() == QLatin1String("description");
    }
    return false;
}
