// IPv4 TCP sockets with time-outs (whole seconds) and "LQWP" framed messages.
#pragma once

#include <stdint.h>

#include "basekit/BKExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Code of a connect that did not finish within its time-out.
#define BK_ETIMEDOUT 10060

// Connected blocking socket, or -1, -3, -4, -5, -6, -7, -10. localAddr: network order or NULL.
BASEKIT_API int SocketCreateTm(const char* host, int port, const uint32_t* localAddr, int timeout);
BASEKIT_API int SocketCreate(const char* host, int port, const uint32_t* localAddr);
// 0 with *sock connected; BK_ETIMEDOUT; -1 or the socket error (then *sock is -1).
BASEKIT_API int BK_ConnectServer(int* sock, const char* host, int port, const uint32_t* localAddr, int timeout);
BASEKIT_API int ConnectHost(int* sock, const char* host, int port, int tries);
BASEKIT_API int ListenPort(int port, int backlog, const char* localAddr, int tries);

BASEKIT_API int RecvTm(int sock, void* buffer, int size, int timeout);
BASEKIT_API int SendTm(int sock, const void* data, int length, int timeout);
BASEKIT_API int RecvN(int sock, void* buffer, int count, int timeout);
BASEKIT_API int SendN(int sock, const void* data, int count, int timeout);
BASEKIT_API int SocketRead(int sock, void* buffer, int size);
BASEKIT_API int SocketSend(int sock, const void* data, int size);
BASEKIT_API int SocketClose(int sock);
BASEKIT_API int SocketGetFd(int sock);
BASEKIT_API int SetLinger(int sock, int on, int seconds);
BASEKIT_API int CheckConn(int sock, int interval);

// Network-order address, or 0xFFFFFFFF when the host cannot be resolved.
BASEKIT_API uint32_t BK_GetRealAddr(const char* host);
BASEKIT_API int BK_CheckIp(const char* text, int allowBroadcast);

BASEKIT_API int BK_WriteDataTm(int sock, const void* data, int length, int timeout);
BASEKIT_API int BK_WriteData(int sock, const void* data, int length);
BASEKIT_API int BK_ReadLimitDataTm(int sock, void* buffer, int maximum, int* length, int timeout);
BASEKIT_API int BK_ReadLimitData(int sock, void* buffer, int maximum, int* length);
BASEKIT_API int BK_ReadNDataTm(int sock, void* buffer, int expected, int timeout);
BASEKIT_API int BK_ReadNData(int sock, void* buffer, int expected);
// *buffer is a new heap buffer (NULL for length 0); free it with BK_FreeMem.
BASEKIT_API int BK_ReadLargeDataTm(int sock, void** buffer, int* length, int timeout);
BASEKIT_API int BK_ReadLargeData(int sock, void** buffer, int* length);

#ifdef __cplusplus
}
#endif
