#pragma once
// The one way the program connects out over TCP from a thread that must see a stop (the FTP
// service's active data connections, the upgrade console's front-end workers): the connection
// is made in short steps that look at the stop flag and given up after a deadline, so a host
// that never answers holds neither the thread nor a stop.
#include <sys/socket.h>

#include <atomic>
#include <string>

// How often a connection under way looks at the stop flag.
inline constexpr int kConnectStepMs = 100;

// A connection to one address; the descriptor (blocking, close-on-exec), or -1 when refused,
// not made within WaitMs, or stopped.
int ConnectInSteps(const sockaddr& Address, socklen_t Size, int WaitMs, const std::atomic<bool>& Stop);
// The same to each address the host (a name or an address text) stands for, in turn, until one
// connects; -1 also when the host is unknown.
int ConnectInSteps(const std::string& Host, int Port, int WaitMs, const std::atomic<bool>& Stop);
