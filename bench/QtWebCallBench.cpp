// One web-service call after another, as the channel posts them (the clock query's, a transfer's),
// against a small HTTP service on the loopback interface that keeps a connection alive unless the
// request asks it to close (closes:1), or whatever the request asks (closes:0): calls a second,
// and instructions a call (the program's threads, not the service's):
//   bench/instructions.sh build/bench_QtWebCallBench BM_WebCall/closes:1/real_time OneCall,QThread::exec 3
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "QtBenchApp.h"
#include "console/WebService.h"

namespace {

// The service: one connection at a time, each request answered with a frame; the connection is
// kept for the next request unless the request says "Connection: close" and the service honours
// it. Stops with the bench.
class LoopbackService {
public:
    explicit LoopbackService(bool honoursClose) : honoursClose_(honoursClose) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), len);
        ::listen(listener_, 16);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackService() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/axis2/services/PolderDelegator"; }
    int Connections() const { return connections_; }

private:
    void Run() {
        const std::string body =
            "<?xml version='1.0' encoding='utf-8'?><soapenv:Envelope "
            "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
            "<ns:sendSourceFrameByRtuAddressResponse xmlns:ns=\"http://ws.polder.delegator\"><ns:return>"
            "&lt;frameContent&gt;68 32 00 32 00 68 88 34 12 01 00 00 0C 60 00 00 02 00 E1 16&lt;/frameContent&gt;"
            "</ns:return></ns:sendSourceFrameByRtuAddressResponse></soapenv:Body></soapenv:Envelope>";
        while (!stop_) {
            const int s = ::accept(listener_, nullptr, nullptr);
            if (s < 0) break;
            ++connections_;
            // A client that neither asks nor closes does not hold the service past the bench.
            timeval wait{5, 0};
            ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::string in;
            char buf[4096];
            for (;;) {
                const size_t head = in.find("\r\n\r\n");
                if (head != std::string::npos) {
                    const size_t cl = in.find("Content-Length: ");
                    const size_t length = cl < head ? std::stoul(in.substr(cl + 16)) : 0;
                    if (in.size() >= head + 4 + length) {
                        const bool close =
                            honoursClose_ && in.substr(0, head).find("Connection: close") != std::string::npos;
                        in.erase(0, head + 4 + length);
                        const std::string out =
                            "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + (close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n") + body;
                        if (::send(s, out.data(), out.size(), MSG_NOSIGNAL) < 0 || close) break;
                        continue;
                    }
                }
                const ssize_t n = ::recv(s, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
            }
            ::close(s);
        }
    }

    bool honoursClose_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// One call, from its post until its reply was handled; false when it failed.
__attribute__((noinline)) bool OneCall(PolderDelegatorPortType& service, const std::string& request) {
    std::optional<TWsReply> reply;
    service.sendSourceFrameByRtuAddressAsync(request, [&reply](const TWsReply& r) { reply = r; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reply && std::chrono::steady_clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return reply && reply->Ok;
}

void BM_WebCall(benchmark::State& state) {
    App();
    LoopbackService http(state.range(0) != 0);
    const auto service = GetPolderDelegatorPortType(false, http.Url());
    service->SetTimeoutMs(10000);
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"gbk\" ?><para><rtuAddress>12340001</rtuAddress><frameContent>68 32 00 32 "
        "00 68 4B 34 12 01 00 02 0C 60 00 00 02 00 E1 16</frameContent><timeOut>10000</timeOut><needResponse>1"
        "</needResponse></para>";
    for (auto _ : state)
        if (!OneCall(*service, request)) {
            state.SkipWithError("a call failed");
            break;
        }
    // Ends the last call's connection.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_pass"] = 1;  // calls a pass, for bench/instructions.sh
    state.counters["connections"] = http.Connections();
}
BENCHMARK(BM_WebCall)->ArgName("closes")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
