// The one table of device operations, in slot order. The device class, the exports,
// the proxy and the tests are all generated from it.
//
// X(kind, result, name, parameters, arguments)
//   kind: how the proxy device treats the operation:
//     OPEN         opens the first device that accepts
//     OPEN_SHORT   OPEN with 0 and 0 as the further open arguments
//     ENSURE       opens if needed, then forwards
//     ENSURE_TEXT  the same, with a text result (null when nothing could be opened)
//     ACTIVE       forwarded when a device is open, else 0
//     ACTIVE_VOID  forwarded when a device is open, no result
//     ANY          forwarded when open, else asked of each device until one answers 0
//     STATUS, DEVNUM, CLOSE, REMOVE, RELEASE: each its own rule
#pragma once

#include "sechub/SHBTypes.h"

// Describes the device operations as one table, which other code expands by passing its own macro
// as X. Parameter and argument lists keep their outer parentheses, so each travels as a single
// macro argument despite its commas. The device class turns a row into a pure virtual method, and
// the public header turns the same row into an export with the handle in front. Row order
// therefore becomes the order of the virtual methods, which is part of the binary contract with
// the device modules.
#define SHB_P0 ()
// The names a1 to a5 are fixed because the SHB_A lists refer to them. A row must pair a parameter
// list with the argument list of the same length, or code that forwards the call names something
// undeclared or drops an argument.
#define SHB_P1 (SHB_ARG a1)
// The parentheses also make SHB_WITH_HANDLE a macro call when it stands in front of a list. This
// one becomes (SHB_HANDLE hDvc, SHB_ARG a1, SHB_ARG a2), while SHB_P0 becomes just the handle,
// without a stray comma.
#define SHB_P2 (SHB_ARG a1, SHB_ARG a2)
#define SHB_P3 (SHB_ARG a1, SHB_ARG a2, SHB_ARG a3)
#define SHB_P4 (SHB_ARG a1, SHB_ARG a2, SHB_ARG a3, SHB_ARG a4)
#define SHB_P5 (SHB_ARG a1, SHB_ARG a2, SHB_ARG a3, SHB_ARG a4, SHB_ARG a5)
// Argument lists carry no types: put after a method's name they form the call, as in name(a1, a2).
// So they also fit rows that spell out their own parameter types, as long as those rows keep the
// names a1, a2 and a3.
#define SHB_A0 ()
#define SHB_A1 (a1)
#define SHB_A2 (a1, a2)
#define SHB_A3 (a1, a2, a3)
#define SHB_A4 (a1, a2, a3, a4)
#define SHB_A5 (a1, a2, a3, a4, a5)

// Inserting, removing or swapping rows shifts virtual slots, and modules built with the old order
// would then run the wrong method. Even an appended row moves the destructor, which CSecDvc
// declares after the table. The name column is pasted into the exported symbol, so
// SetupRemoveHander must keep its spelling for existing callers. For example, the Login row yields
// the method Login(SHB_ARG a1) and the export SHB_Login(SHB_HANDLE hDvc, SHB_ARG a1). Each row but
// the last needs its backslash, and a line comment between rows would swallow all that follow.
#define SHB_SECDVC_OPERATIONS(X)                                                  \
    X(OPEN_SHORT, int, OpenSecMod, SHB_P1, SHB_A1)                                \
    X(CLOSE, int, CloseSecMod, SHB_P0, SHB_A0)                                    \
    X(ENSURE, int, Login, SHB_P1, SHB_A1)                                         \
    X(ACTIVE, int, Logout, SHB_P0, SHB_A0)                                        \
    X(ENSURE, int, ChangePassword, SHB_P4, SHB_A4)                                \
    X(ANY, int, GetErrInfo, SHB_P2, SHB_A2)                                       \
    X(STATUS, int, GetStatus, SHB_P1, SHB_A1)                                     \
    X(ENSURE, int, GenRandom, SHB_P2, SHB_A2)                                     \
    X(ENSURE, int, GetCert, SHB_P2, SHB_A2)                                       \
    X(ENSURE, int, GetBasicKeyHandle, SHB_P3, SHB_A3)                             \
    X(ENSURE, int, GenerateKey, SHB_P2, SHB_A2)                                   \
    X(ENSURE, int, ImportKey, SHB_P4, SHB_A4)                                     \
    X(ENSURE, int, ExportKey, SHB_P4, SHB_A4)                                     \
    X(ACTIVE, int, DestroyKey, SHB_P1, SHB_A1)                                    \
    X(ENSURE, int, ImportPubKey, SHB_P2, SHB_A2)                                  \
    X(ENSURE, int, ExtractPublicKey, SHB_P2, SHB_A2)                              \
    X(ENSURE, int, ExportPubKey, SHB_P2, SHB_A2)                                  \
    X(ACTIVE, int, DestroyPubKey, SHB_P1, SHB_A1)                                 \
    X(ENSURE, int, MacInit, SHB_P1, SHB_A1)                                       \
    X(ENSURE, int, MacUpdate, SHB_P2, SHB_A2)                                     \
    X(ENSURE, int, MacFinal, SHB_P4, SHB_A4)                                      \
    X(ENSURE, int, HashInit, SHB_P2, SHB_A2)                                      \
    X(ENSURE, int, HashUpdate, SHB_P2, SHB_A2)                                    \
    X(ENSURE, int, HashFinal, SHB_P3, SHB_A3)                                     \
    X(ENSURE, int, EncryptInit, SHB_P3, SHB_A3)                                   \
    X(ENSURE, int, EncryptUpdate, SHB_P3, SHB_A3)                                 \
    X(ENSURE, int, EncryptFinal, SHB_P5, SHB_A5)                                  \
    X(ENSURE, int, DecryptInit, SHB_P3, SHB_A3)                                   \
    X(ENSURE, int, DecryptUpdate, SHB_P3, SHB_A3)                                 \
    X(ENSURE, int, DecryptFinal, SHB_P5, SHB_A5)                                  \
    X(ENSURE, int, PrivateKeyCalc, SHB_P3, SHB_A3)                                \
    X(ENSURE, int, PublicKeyCalc, SHB_P3, SHB_A3)                                 \
    X(ENSURE, int, Signature, SHB_P4, SHB_A4)                                     \
    X(ENSURE, int, Verify, SHB_P4, SHB_A4)                                        \
    X(REMOVE, int, SetupRemoveHander, (SHB_RemoveHandler a1, SHB_ARG a2), SHB_A2) \
    X(RELEASE, int, Release, SHB_P0, SHB_A0)                                      \
    X(ENSURE, int, GetCertUserInfo, SHB_P2, SHB_A2)                               \
    X(ENSURE, int, SetAlgo, SHB_P1, SHB_A1)                                       \
    X(ENSURE, int, WriteSecureMem, SHB_P3, SHB_A3)                                \
    X(ENSURE, int, ReadSecureMem, SHB_P3, SHB_A3)                                 \
    X(ENSURE, int, OwnVerifyCert, SHB_P1, SHB_A1)                                 \
    X(ANY, int, GetAlgoInfo, SHB_P2, SHB_A2)                                      \
    X(ENSURE_TEXT, const char*, GetDvcName, SHB_P0, SHB_A0)                       \
    X(ACTIVE_VOID, void, ReleaseMutex, SHB_P0, SHB_A0)                            \
    X(ACTIVE, int, ClearAllResource, SHB_P0, SHB_A0)                              \
    X(ENSURE, int, SetPassword, SHB_P2, SHB_A2)                                   \
    X(ENSURE, int, GetPassword, SHB_P2, SHB_A2)                                   \
    X(ENSURE, int, ReadBinFile, SHB_P4, SHB_A4)                                   \
    X(ENSURE, int, WriteBinFile, SHB_P4, SHB_A4)                                  \
    X(ENSURE, int, GetDeviceSerial, SHB_P1, SHB_A1)                               \
    X(ENSURE, int, LoginEx, SHB_P2, SHB_A2)                                       \
    X(ENSURE, int, LoadSysCard, SHB_P1, SHB_A1)                                   \
    X(ENSURE, int, ImportPrivateKey, SHB_P4, SHB_A4)                              \
    X(ACTIVE, int, DestroyPrivateKey, SHB_P1, SHB_A1)                             \
    X(ENSURE, int, SamplingFingerprint, SHB_P1, SHB_A1)                           \
    X(ENSURE, int, SaveFingerprintTemplate, SHB_P2, SHB_A2)                       \
    X(ENSURE, int, DeleteFingerprintTemplate, SHB_P1, SHB_A1)                     \
    X(ENSURE, int, GetFingerprintTemplateStatus, SHB_P2, SHB_A2)                  \
    X(ENSURE, int, VerifyFingerprint, SHB_P2, SHB_A2)                             \
    X(DEVNUM, int, GetDeviceNum, (int* a1), SHB_A1)                               \
    X(OPEN, int, OpenSecModEx, (SHB_ARG a1, SHB_ARG a2, uint16_t a3), SHB_A3)     \
    X(ENSURE, int, ImportKeyEx, SHB_P4, SHB_A4)                                   \
    X(ENSURE, int, ExportKeyEx, SHB_P4, SHB_A4)                                   \
    X(ENSURE, int, EncryptUpdateEx, SHB_P4, SHB_A4)                               \
    X(ENSURE, int, DecryptUpdateEx, SHB_P4, SHB_A4)
