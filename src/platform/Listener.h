#pragma once
// The one way the program's servers listen: terminals dial in by the hundreds at once (after a
// power cut, when a task starts), and a connection the kernel cannot queue waits for good, so
// every listener keeps a long queue of connections not yet accepted.
#include <QTcpServer>

inline constexpr int kListenBacklog = 1024;

// Before listen().
inline void PrepareListener(QTcpServer& Server) {
    Server.setListenBacklogSize(kListenBacklog);
    Server.setMaxPendingConnections(100000);
}
