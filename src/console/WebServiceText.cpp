// The texts of the web-service channel without the network: the request, the reading of the
// reply and the frame it carries. console/WebService.cpp makes the calls.
#include "console/WebService.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <stdexcept>

#include "PubDef/Common/Encoding.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/MemoryStream.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"

// Walks the XML once and leaves at the first value or fault string. An empty or malformed body
// also ends the loop, because the reader reports its end after an error, and control then falls to
// the throws at the bottom.
std::string ParseSoapReply(const std::string& Body, int HttpStatus, const std::optional<std::string>& TransportError) {
    QXmlStreamReader xr(QByteArray::fromStdString(Body));
    int depthInBody = -1;  // element depth below Body, -1 outside it
    bool fault = false;
    while (!xr.atEnd()) {
        xr.readNext();
        if (xr.isStartElement()) {
            if (depthInBody < 0) {
                // name() leaves out the namespace prefix, so "soapenv:Body" matches as well as
                // "Body".
                if (xr.name() == QLatin1String("Body")) depthInBody = 0;
                continue;
            }
            // In Envelope/Body/response/return, Body sets the depth to 0, the response element
            // makes it 1 and the return element 2, whose text is the value.
            ++depthInBody;
            if (depthInBody == 1 && xr.name() == QLatin1String("Fault")) fault = true;
            if (fault && xr.name() == QLatin1String("faultstring"))
                throw std::runtime_error(xr.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
            // The fault test matters here: a fault's faultcode also sits at depth 2 and would
            // otherwise be returned as the answer.
            if (!fault && depthInBody == 2)
                return xr.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
        } else if (xr.isEndElement() && depthInBody >= 0) {
            if (depthInBody == 1 && !fault) return std::string();  // a response without a value
            --depthInBody;
        }
    }
    // Checked only after the body is read, so a fault string sent with an HTTP error status wins
    // over the transport's more general message.
    if (TransportError) throw std::runtime_error(*TransportError);
    if (fault) throw std::runtime_error("SOAP Fault");
    throw std::runtime_error(Format("WebService回复无法识别 (HTTP %d)", HttpStatus));
}

void BuildWsRequest(const std::string& AddrText, const TMemoryStream& Stream, const std::string& TimeoutText,
                    int NeedResponse, std::string& Request) {
    std::string hex;
    StreamToHex(Stream, hex);
    Request = "<?xml version=\"1.0\" encoding=\"gbk\" ?>";
    Request += "<para>";
    Request += "<rtuAddress>" + RemoveChars(AddrText, "*- ") + "</rtuAddress>";
    Request += "<frameContent>" + Trim(hex) + "</frameContent>";
    // The seconds become milliseconds by appending text, "10" giving "10000"; no number is parsed
    // here.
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
    // Searching from the end of the opening tag skips a closing tag that stands before it.
    const size_t q = Text.find(CloseTag, start);
    if (q == std::string::npos) return;
    Value = Text.substr(start, q - start);
}

void ExtractWsFrame(const std::string& Reply, std::string& Content,
                    const std::function<void(const std::string&)>& out) {
    Content = " ";
    // The closing bracket is part of the match, so "<exceptionContent>" alone does not make a
    // reply an exception.
    if (Reply.find("<exception>") != std::string::npos) {
        out("异常回复");
        GetTagText(Reply, "<exceptionContent>", "</exceptionContent>", Content);
    } else {
        GetTagText(Reply, "<frameContent>", "</frameContent>", Content);
    }
}

int WsTimeoutMs(const std::string& TimeoutText) {
    const std::optional<int64_t> seconds = TryStrToInt(Trim(TimeoutText));
    // The upper limit is tested before the cast: 86400 seconds give 86400000 ms, which fits an
    // int.
    if (!seconds || *seconds <= 0 || *seconds > kWsMaxTimeoutSeconds) return 10000;
    return static_cast<int>(*seconds) * 1000;
}

std::string BeginWsSend(const std::string& AddrText, const TMemoryStream& frame, const std::string& TimeoutText,
                        TWsSendKind kind, bool haveService, const TWsSink& sink) {
    const auto line = [&sink](const std::string& s) {
        if (sink.Line) sink.Line(s);
    };
    std::string request;
    if (kind == TWsSendKind::Raw) line("--------------------");
    BuildWsRequest(AddrText, frame, TimeoutText, 1, request);
    if (kind != TWsSendKind::Stream) line(request);
    // Tested after the request is built and shown, so the operator sees the request even when
    // nothing can be sent.
    if (!haveService) {
        line("服务对象为空.");
        return {};
    }
    if (kind == TWsSendKind::Frame) line("发送开始2.");
    return request;
}

// Shows the reply, then takes one of two ways out: an exception returns its text and never reaches
// ParseInBuf, a frame is stripped, decoded and handed on.
std::string TakeWsReply(const std::string& Reply, TWsSendKind kind, const TWsSink& sink) {
    const auto line = [&sink](const std::string& s) {
        if (sink.Line) sink.Line(s);
    };
    if (kind != TWsSendKind::Stream) {
        line("发送结束2.");
        line(Reply);
    }

    std::string content;
    ExtractWsFrame(Reply, content, line);
    if (Reply.find("<exception>") != std::string::npos) {
        // The exception text as the terminal's code page holds it.
        const std::string bytes = Utf8ToGbk(content);
        std::string hex;
        // unsigned char keeps bytes from 80 up positive when widened for the format; a negative
        // value would not print as two digits.
        for (unsigned char c : bytes) hex += Format("%.2x ", c);
        line("异常内容字节长度" + IntToStr(static_cast<int>(bytes.size())));
        line("异常内容字节:" + hex);
        return "WebService回复异常：" + content;
    }
    line(content);
    if (kind != TWsSendKind::Raw) line("提取开始2.");
    // "68 10 16" becomes "681016", six digits for three bytes.
    content = RemoveChars(content, kind == TWsSendKind::Raw ? " -" : " ");
    line(content);
    line("提取结束2.");
    // A reply without frame content skips the receive path but still counts as a success.
    if (!content.empty()) {
        const size_t n = content.size() / 2;
        const std::vector<uint8_t> bytes = HexToBytes(content, n);
        if (sink.ParseInBuf) sink.ParseInBuf(bytes.data(), static_cast<int>(n));
    }
    return {};
}
