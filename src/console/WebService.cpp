#include "console/WebService.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>
#include <stdexcept>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

namespace {
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";

// Fetches url (GET) or posts body to it, waiting in the message loop up to timeoutMs.
// Answers the HTTP status and the body; a time-out, a body of more than kMaxWsReplyBytes or a
// transport failure without a body raises.
struct HttpResult {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

HttpResult HttpExchange(QNetworkAccessManager& nam, const QNetworkRequest& request, const QByteArray* body,
                        int timeoutMs) {
    // One call at a time: one started inside another's wait would end only after it.
    RefuseWhileWaiting();
    // The wait runs the message loop: whatever happens meanwhile may free the reply.
    QPointer<QNetworkReply> reply = body ? nam.post(request, *body) : nam.get(request);
    bool finished = false;
    bool tooLarge = false;
    bool timedOut = false;
    QNetworkReply* raw = reply.data();
    const QMetaObject::Connection c =
        QObject::connect(raw, &QNetworkReply::finished, raw, [&finished] { finished = true; });
    // The reply holds no more than the limit and one byte: a longer one stops there.
    reply->setReadBufferSize(kMaxWsReplyBytes + 1);
    const QMetaObject::Connection p =
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, &tooLarge] {
            if (raw->bytesAvailable() > kMaxWsReplyBytes) tooLarge = true;
        });
    // The call's own time-out: at its end the reply is abandoned, so an answer that comes later
    // is never taken, even when the wait returns late (a box opened from inside it: the
    // condition is asked meanwhile too).
    const TWaitDeadline deadline(timeoutMs);
    WaitUntil(
        [&] {
            if (!reply) return true;
            if (!finished && !tooLarge && !timedOut && deadline.Passed()) {
                timedOut = true;
                reply->abort();
            }
            return finished || tooLarge || timedOut;
        },
        -1, "WebService调用");
    if (!reply) throw std::runtime_error("WebService请求已取消");
    QObject::disconnect(c);
    QObject::disconnect(p);
    if (tooLarge) {
        reply->abort();
        reply->deleteLater();
        throw std::runtime_error(Format("WebService回复超过%d字节", kMaxWsReplyBytes));
    }
    if (timedOut || !finished) {
        reply->abort();
        reply->deleteLater();
        throw std::runtime_error(Format("WebService请求超时(%d毫秒)", timeoutMs));
    }
    HttpResult r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.error = reply->error();
    reply->deleteLater();
    return r;
}

// A failed exchange in the program's words: the HTTP status the service answered with, or
// what kept the request from reaching it.
std::string FailureText(const HttpResult& r) {
    if (r.status > 0) return Format("WebService调用失败：HTTP状态%d", r.status);
    switch (r.error) {
        case QNetworkReply::ConnectionRefusedError:
            return "WebService调用失败：连接被拒绝";
        case QNetworkReply::RemoteHostClosedError:
            return "WebService调用失败：服务器关闭了连接";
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

class THttpPolderDelegator : public PolderDelegatorPortType {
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
    void SetTimeoutMs(int ms) override { timeoutMs_ = ms > 0 ? ms : 10000; }

private:
    QNetworkAccessManager& Nam() {
        if (!nam_) nam_ = std::make_unique<QNetworkAccessManager>();
        return *nam_;
    }

    std::string Endpoint() {
        if (!wsdlMode_) return addr_;
        if (endpoint_.empty()) {
            QByteArray wsdl;
            if (IsHttpUrl(addr_)) {
                QNetworkRequest req(QUrl(QString::fromStdString(addr_)));
                const HttpResult r = HttpExchange(Nam(), req, nullptr, timeoutMs_);
                if (r.error != QNetworkReply::NoError) throw std::runtime_error(FailureText(r));
                wsdl = r.body;
            } else {
                QFile f(QString::fromStdString(addr_));
                if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("无法打开WSDL文件 " + addr_);
                // Held to the bound of a reply: a description that large is no service's.
                wsdl = f.read(kMaxWsReplyBytes + 1);
                if (wsdl.size() > kMaxWsReplyBytes)
                    throw std::runtime_error(Format("WSDL文件 %s 超过%d字节", addr_.c_str(), kMaxWsReplyBytes));
            }
            endpoint_ = EndpointFromWsdl(wsdl);
        }
        return endpoint_;
    }

    // One document-style call: <ns:operation><ns:param>text</ns:param>...</ns:operation>;
    // the answer is the text of the first element inside the response element.
    std::string Call(const char* operation, const std::vector<std::pair<std::string, std::string>>& params) {
        QByteArray envelope;
        {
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
        }
        QNetworkRequest req(QUrl(QString::fromStdString(Endpoint())));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
        req.setRawHeader("SOAPAction", QByteArray("\"urn:") + operation + "\"");
        const HttpResult r = HttpExchange(Nam(), req, &envelope, timeoutMs_);
        return ParseSoapReply(r.body.toStdString(), r.status,
                              r.error != QNetworkReply::NoError ? std::optional<std::string>(FailureText(r))
                                                                : std::nullopt);
    }

    bool wsdlMode_;
    std::string addr_;
    std::string endpoint_;
    int timeoutMs_ = 10000;
    std::unique_ptr<QNetworkAccessManager> nam_;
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
    QNetworkAccessManager nam;
    HttpResult r;
    try {
        r = HttpExchange(nam, QNetworkRequest(url), nullptr, timeoutMs);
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
