#pragma once
// The key forms of AFN 06H: the public-key check (F6), the key-update requests and key
// updates (F7, F8), the terminal's asymmetric key registration and update (F9, F10), the
// symmetric key update (F14) and the CA certificate update (F15, F16).
//
// A step reads its hex boxes as every hex field is read (TypedHex): each box of its byte count
// exactly, every digit, or refused naming the box by its label ("签名数据：长度为129字节，应为128
// 字节"), and the step sends nothing. The master random number, the one box typed for a frame,
// is checked before the first request goes; the others hold what the answer and the security
// library gave just before the step that reads them.
#include <QPointer>
#include <array>
#include <cstdint>

#include "editors/A6SecForm.h"

// "公钥验证": GridSec VerifyPublicKey; on success the form closes with OK and its opener
// sends F6 from Buffer.
class TFPubKeyCheck : public TA6Form {
    Q_OBJECT
public:
    explicit TFPubKeyCheck(QWidget* owner = nullptr);
    // "验证".
    void btnVerifyClick();
    // The master random number (8 bytes) and the library's 128 bytes.
    std::array<uint8_t, 136> Buffer{};
};

// The four forms of F7 then F8, one per update type (1, 2, 3, 8).
class TFA6F8Set : public TA6Form {
    Q_OBJECT
public:
    TFA6F8Set(QWidget* owner, const char* className, const QString& caption, uint8_t type);
    const uint8_t UpdateType;
    // "更新": F7 of the form's type.
    void btnUpdateClick();
    // F8 from the boxes.
    void SendF8();
    // Type 8: the number of download keys (0 with cbType "01", else the distinct key numbers).
    int DownloadKeyCount() const;
};

class TFA6F8N1Set : public TFA6F8Set {
    Q_OBJECT
public:
    explicit TFA6F8N1Set(QWidget* owner = nullptr);
};
class TFA6F8N2Set : public TFA6F8Set {
    Q_OBJECT
public:
    explicit TFA6F8N2Set(QWidget* owner = nullptr);
};
class TFA6F8N3Set : public TFA6F8Set {
    Q_OBJECT
public:
    explicit TFA6F8N3Set(QWidget* owner = nullptr);
};
class TFA6F8N8Set : public TFA6F8Set {
    Q_OBJECT
public:
    explicit TFA6F8N8Set(QWidget* owner = nullptr);
};

// "终端非对称密钥的注册": F7 type 4 or 5, then F9.
class TFA6F9Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F9Set(QWidget* owner = nullptr);
    // "注册".
    void btnRegisterClick();
    void SendF9();
    // 3 or 4, recorded by "注册".
    uint8_t KeyKind = 3;
};

// "终端非对称密钥更新": F7 type 6 or 7, then F10.
class TFA6F10Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F10Set(QWidget* owner = nullptr);
    // "更新".
    void btnUpdateClick();
    void SendF10();
    // 5 or 6, recorded by "更新".
    uint8_t KeyKind = 5;
};

// "对称密钥更新": StationSec SymmetricKeyUpdate, then F14.
class TFA6F13Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F13Set(QWidget* owner = nullptr);
    // "确认".
    void btnOKClick();
    // The ticked key numbers, two hex digits each, ascending.
    std::string KeyNumbers() const;
};

// "CA证书更新": F15 request, then StationSec CACertificateUpdate and F16.
class TFA6F16Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F16Set(QWidget* owner = nullptr);
    // "确认".
    void btnOKClick();
    void SendF16();
};

extern QPointer<TFPubKeyCheck> FPubKeyCheck;
extern QPointer<TFA6F8N1Set> FA6F8N1Set;
extern QPointer<TFA6F8N2Set> FA6F8N2Set;
extern QPointer<TFA6F8N3Set> FA6F8N3Set;
extern QPointer<TFA6F8N8Set> FA6F8N8Set;
extern QPointer<TFA6F9Set> FA6F9Set;
extern QPointer<TFA6F10Set> FA6F10Set;
extern QPointer<TFA6F13Set> FA6F13Set;
extern QPointer<TFA6F16Set> FA6F16Set;
