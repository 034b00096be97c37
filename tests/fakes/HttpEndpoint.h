#pragma once
// A small HTTP/1.1 endpoint on the loopback interface standing in for the web service:
// it records every request and answers what the test's responder returns, or nothing (a
// silent service) when the responder gives no answer; a request left unanswered can be
// answered later, when the test lets it (Answer), or its connection closed without an answer
// (Close). An answer closes its connection, unless the endpoint keeps connections alive
// (whatever the request asks, and whatever the answer says); then it may close a connection
// while idle, as a service or a relay in front of it does (IdleClose).
#include <QByteArray>
#include <QString>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class HttpEndpoint {
public:
    struct Request {
        std::string method;
        std::string target;                          // path and query
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        int connection = 0;  // which connection it came on, counted from 1
    };
    struct Response {
        int status = 200;
        std::string contentType = "text/xml; charset=utf-8";
        std::string body;
        bool close = false;  // no answer: the connection is closed once the request is read
    };
    // A service that reads the request and closes the connection without answering.
    static Response CloseWithoutAnswer() {
        Response r;
        r.close = true;
        return r;
    }
    using Responder = std::function<std::optional<Response>(const Request&)>;
    // How a kept-alive connection that answered ends while idle.
    enum class IdleClose {
        Never,
        AfterAnswer,            // closed by the endpoint as soon as the answer has gone
        AsTheNextRequestComes,  // dropped unread when the next request's first bytes arrive
    };

    HttpEndpoint() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++openConnections;
                auto conn = std::make_shared<Connection>();
                conn->id = ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, conn] {
                    if (idleClose == IdleClose::AsTheNextRequestComes && conn->answered > 0 && conn->buffer.isEmpty()) {
                        ++droppedUnread;
                        s->abort();
                        return;
                    }
                    conn->buffer.append(s->readAll());
                    Serve(s, *conn);
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    --openConnections;
                    s->deleteLater();
                });
            }
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }

    Responder responder;
    std::vector<Request> requests;
    int openConnections = 0;  // connections neither side has closed yet
    int connections = 0;      // connections accepted
    bool keepAlive = false;   // an answer leaves its connection open for the next request
    bool saysKeepAlive = true;  // with keepAlive: the answer says so (else it says that it closes)
    IdleClose idleClose = IdleClose::Never;
    int droppedUnread = 0;  // requests whose connection was dropped as they came (AsTheNextRequestComes)

    // Answers request i (an index of requests) that the responder left unanswered; false when
    // it was answered or its client has gone.
    bool Answer(size_t i, const Response& answer) {
        const auto it = unanswered_.find(i);
        if (it == unanswered_.end()) return false;
        QPointer<QTcpSocket> s = it->second;
        unanswered_.erase(it);
        if (!s || s->state() != QAbstractSocket::ConnectedState) return false;
        Write(*s, answer);
        return true;
    }
    // Closes the connection of request i without answering it; false when it was answered or
    // its client has gone.
    bool Close(size_t i) { return Answer(i, CloseWithoutAnswer()); }

private:
    struct Connection {
        int id = 0;
        QByteArray buffer;  // bytes of requests not yet whole
        int answered = 0;
    };

    void Write(QTcpSocket& s, const Response& answer) const {
        if (answer.close) {
            s.disconnectFromHost();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
        out += "Content-Type: " + QByteArray::fromStdString(answer.contentType) + "\r\n";
        out += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(answer.body.size())) + "\r\n";
        out += keepAlive && saysKeepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        out += QByteArray::fromStdString(answer.body);
        s.write(out);
        if (!keepAlive) s.disconnectFromHost();
    }

    void Serve(QTcpSocket* s, Connection& conn) {
        QByteArray& buffer = conn.buffer;
        for (;;) {
            const int headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            Request r;
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0).toStdString();
            r.target = first.value(1).toStdString();
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers[lines[i].left(colon).trimmed().toLower().toStdString()] =
                        lines[i].mid(colon + 1).trimmed().toStdString();
            }
            const int length = r.headers.count("content-length") ? std::stoi(r.headers["content-length"]) : 0;
            if (buffer.size() < headEnd + 4 + length) return;
            r.body = buffer.mid(headEnd + 4, length).toStdString();
            buffer.remove(0, headEnd + 4 + length);
            r.connection = conn.id;
            requests.push_back(r);
            const size_t index = requests.size() - 1;
            const std::optional<Response> answer = responder ? responder(r) : std::nullopt;
            if (!answer) {  // silent, until the test answers
                unanswered_[index] = s;
                continue;
            }
            Write(*s, *answer);
            if (answer->close || !keepAlive) return;
            ++conn.answered;
            if (idleClose == IdleClose::AfterAnswer) {
                s->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer server_;
    std::map<size_t, QPointer<QTcpSocket>> unanswered_;
};

// The SOAP envelope the web service returns around its text (the call's return value).
inline std::string SoapReturn(const std::string& value) {
    return "<?xml version='1.0' encoding='utf-8'?>"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<ns:sendSourceFrameByRtuAddressResponse xmlns:ns=\"http://ws.polder.delegator\"><ns:return>" +
           QString::fromStdString(value).toHtmlEscaped().toStdString() +
           "</ns:return></ns:sendSourceFrameByRtuAddressResponse></soapenv:Body></soapenv:Envelope>";
}

// The service's exception answer.
inline HttpEndpoint::Response ExceptionAnswer() {
    HttpEndpoint::Response r;
    r.body = SoapReturn("<result><exception><exceptionContent>终端不在线</exceptionContent></exception></result>");
    return r;
}

// The ways a call of the service fails once the service has read it: no answer within its
// time-out, an HTTP error, the service's exception answer (none: silent until the test lets its
// time-out pass).
struct TCallFailure {
    std::optional<HttpEndpoint::Response> answer;
    const char* why;
};
inline std::vector<TCallFailure> CallFailures() {
    HttpEndpoint::Response httpError;
    httpError.status = 500;
    httpError.contentType = "text/plain";
    httpError.body = "Internal Server Error";
    return {{std::nullopt, "WebService请求超时(600000毫秒)，调用未重发，终端是否收到报文未知"},
            {httpError, "WebService调用失败：HTTP状态500，调用未重发，终端是否收到报文未知"},
            {ExceptionAnswer(), "WebService回复异常：终端不在线"}};
}
