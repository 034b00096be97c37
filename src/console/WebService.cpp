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
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"

namespace {
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";

std::string RemoveChars(const std::string& s, const std::string& chars) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (chars.find(c) == std::string::npos) r += c;
    return r;
}

// Fetches url (GET) or posts body to it, waiting in the message loop up to timeoutMs.
// Answers the HTTP status and the body; a time-out or a transport failure without a body
// raises.
struct HttpResult {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
};

HttpResult HttpExchange(QNetworkAccessManager& nam, const QNetworkRequest& request, const QByteArray* body,
                        int timeoutMs) {
    // The wait runs the message loop: whatever happens meanwhile may free the reply.
    QPointer<QNetworkReply> reply = body ? nam.post(request, *body) : nam.get(request);
    int done = 0;
    const QMetaObject::Connection c =
        QObject::connect(reply.data(), &QNetworkReply::finished, reply.data(), [&done] { done = 1; });
    const bool timedOut = WaitFlag(done, timeoutMs) != 0;
    if (!reply) throw std::runtime_error("WebService请求已取消");
    QObject::disconnect(c);
    if (timedOut) {
        reply->abort();
        reply->deleteLater();
        throw std::runtime_error(Format("WebService请求超时(%d毫秒)", timeoutMs));
    }
    HttpResult r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.error = reply->error();
    r.errorText = reply->errorString();
    reply->deleteLater();
    return r;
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
                if (r.error != QNetworkReply::NoError) throw std::runtime_error(r.errorText.toStdString());
                wsdl = r.body;
            } else {
                QFile f(QString::fromStdString(addr_));
                if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot open " + addr_);
                wsdl = f.readAll();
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
        return ParseReply(r);
    }

    static std::string ParseReply(const HttpResult& r) {
        QXmlStreamReader xr(r.body);
        int depthInBody = -1;  // element depth below Body, -1 outside it
        bool fault = false;
        while (!xr.atEnd()) {
            xr.readNext();
            if (xr.isStartElement()) {
                if (depthInBody < 0) {
                    if (xr.name() == QLatin1String("Body")) depthInBody = 0;
                    continue;
                }
                ++depthInBody;
                if (depthInBody == 1 && xr.name() == QLatin1String("Fault")) fault = true;
                if (fault && xr.name() == QLatin1String("faultstring"))
                    throw std::runtime_error(xr.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
                if (!fault && depthInBody == 2)
                    return xr.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
            } else if (xr.isEndElement() && depthInBody >= 0) {
                if (depthInBody == 1 && !fault) return std::string();  // a response without a value
                --depthInBody;
            }
        }
        if (r.error != QNetworkReply::NoError) throw std::runtime_error(r.errorText.toStdString());
        if (fault) throw std::runtime_error("SOAP Fault");
        throw std::runtime_error(Format("WebService回复无法识别 (HTTP %d)", r.status));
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

void BuildWsRequest(const std::string& AddrText, const TMemoryStream& Stream, const std::string& TimeoutText,
                    int NeedResponse, std::string& Request) {
    std::string hex;
    StreamToHex(Stream, hex);
    Request = "<?xml version=\"1.0\" encoding=\"gbk\" ?>";
    Request += "<para>";
    Request += "<rtuAddress>" + RemoveChars(AddrText, "*- ") + "</rtuAddress>";
    Request += "<frameContent>" + Trim(hex) + "</frameContent>";
    Request += "<timeOut>" + TimeoutText + "000" + "</timeOut>";
    Request += "<needResponse>" + IntToStr(NeedResponse) + "</needResponse>";
    Request += "</para>";
}

void GetTagText(const std::string& Text, const std::string& OpenTag, const std::string& CloseTag, std::string& Value) {
    Value.clear();
    // Without its opening tag a reply holds no value (not the text up to a stray closing tag).
    const size_t p = Text.find(OpenTag);
    if (p == std::string::npos) return;
    const size_t start = p + OpenTag.size();
    const size_t q = Text.find(CloseTag, start);
    if (q == std::string::npos) return;
    Value = Text.substr(start, q - start);
}

void ExtractWsFrame(const std::string& Reply, std::string& Content,
                    const std::function<void(const std::string&)>& out) {
    Content = " ";
    if (Reply.find("<exception>") != std::string::npos) {
        out("异常回复");
        GetTagText(Reply, "<exceptionContent>", "</exceptionContent>", Content);
    } else {
        GetTagText(Reply, "<frameContent>", "</frameContent>", Content);
    }
}

int WsTimeoutMs(const std::string& TimeoutText) {
    const std::optional<int64_t> seconds = TryStrToInt(Trim(TimeoutText));
    if (!seconds || *seconds <= 0 || *seconds > 24 * 3600) return 10000;
    return static_cast<int>(*seconds) * 1000;
}

bool WebServiceSend(PolderDelegatorPortType* service, const std::string& AddrText, const TMemoryStream& frame,
                    const std::string& TimeoutText, TWsSendKind kind, const TWsSink& sink) {
    const auto line = [&sink](const std::string& s) {
        if (sink.Line) sink.Line(s);
    };
    std::string request;
    if (kind == TWsSendKind::Raw) line("--------------------");
    BuildWsRequest(AddrText, frame, TimeoutText, 1, request);
    if (kind != TWsSendKind::Stream) line(request);
    if (!service) {
        line("服务对象为空.");
        return false;
    }
    if (kind == TWsSendKind::Frame) line("发送开始2.");
    service->SetTimeoutMs(WsTimeoutMs(TimeoutText));
    const std::string reply = service->sendSourceFrameByRtuAddress(request);
    if (kind != TWsSendKind::Stream) {
        line("发送结束2.");
        line(reply);
    }

    std::string content;
    ExtractWsFrame(reply, content, line);
    if (reply.find("<exception>") != std::string::npos) {
        // The exception text as the terminal's code page holds it.
        const std::string bytes = Utf8ToGbk(content);
        std::string hex;
        for (unsigned char c : bytes) hex += Format("%.2x ", c);
        line("异常内容字节长度" + IntToStr(static_cast<int>(bytes.size())));
        line("异常内容字节:" + hex);
        return false;
    }
    line(content);
    if (kind != TWsSendKind::Raw) line("提取开始2.");
    content = RemoveChars(content, kind == TWsSendKind::Raw ? " -" : " ");
    line(content);
    line("提取结束2.");
    if (!content.empty()) {
        const size_t n = content.size() / 2;
        const std::vector<uint8_t> bytes = HexToBytes(content, n);
        if (sink.ParseInBuf) sink.ParseInBuf(bytes.data(), static_cast<int>(n));
    }
    return false;
}
