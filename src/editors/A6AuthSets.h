#pragma once
// The authentication, counter and session forms of AFN 06H: the state switch (F17, F18,
// F19), the offline counter (F20), re-encryption authorisation (F21) and the session
// initialisation or recovery with key negotiation (F11, F12, F13), through the card reader
// (TFA6F12Set) or the cipher machine (TFA6F12SetNEW).
#include <QPointer>
#include <string>

#include "editors/A6SecForm.h"

struct TReplyEvent;

// "状态切换": InternalAuth and F17; the F17 answer drives ExternalAuth and F18; the F18 answer
// drives CertificateStateChange and F19 unless "只内外部认证" is ticked.
class TFA6F19Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F19Set(QWidget* owner = nullptr);
    // "确认".
    void btnOKClick();
    void SendExternalAuth();
    void SendStateChange();

private:
    // The ESAM serial when the sequence started.
    std::string serial_;
};

// "置离线计数器": SetOfflineCounter and F20.
class TFA6F20Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F20Set(QWidget* owner = nullptr);
    void btnOKClick();
};

// "转加密授权": ChangeDataAuthorize and F21.
class TFA6F21Set : public TA6Form {
    Q_OBJECT
public:
    explicit TFA6F21Set(QWidget* owner = nullptr);
    void btnOKClick();
};

// The controls both session forms have.
class TA6SessionForm : public TA6Form {
    Q_OBJECT
public:
    TA6SessionForm(QWidget* owner, const char* className);
    // "确认": F11, whose answer starts the session.
    void btnOKClick();
};

// "会话初始化/恢复" through the card reader.
class TFA6F12Set : public TA6SessionForm {
    Q_OBJECT
public:
    explicit TFA6F12Set(QWidget* owner = nullptr);
    ~TFA6F12Set() override;
    // After the F11 answer: SessionInitRec and F12.
    void SendSessionInit();
    // After an F12 answer that restores a session: SessionRecoveryVerify.
    void VerifyRecovery();
    // After an F12 answer of a new session: SessionKeyConsult and F13.
    void SendKeyConsult();
    // After the F13 answer: SessionConsultVerify.
    void VerifyConsult();
    // The text of the F12 or F13 answer last read into edtSignData (the handlers call it for
    // the sequence's own answer).
    void TakeAnswerText();

private:
    std::string answerText_;
    // The ESAM serial of the terminal's F11 answer.
    std::string serial_;
};

// "会话初始化/恢复" through the cipher machine. One instance exists from start-up until its
// menu command replaces it.
class TFA6F12SetNEW : public TA6SessionForm {
    Q_OBJECT
public:
    explicit TFA6F12SetNEW(QWidget* owner = nullptr);
    // After an F11 answer: Terminal_Formal_GetR1, Terminal_Formal_SessionInitRec and F12. A
    // started sequence takes its terminal's answer alone; until one is started (the instance
    // made at start-up) every F11 answer runs it, and its F12 goes to that answer's sender.
    void SendSessionInit(const TReplyEvent& f11);
};

extern QPointer<TFA6F19Set> FA6F19Set;
extern QPointer<TFA6F20Set> FA6F20Set;
extern QPointer<TFA6F21Set> FA6F21Set;
extern QPointer<TFA6F12Set> FA6F12Set;
extern QPointer<TFA6F12SetNEW> FA6F12SetNEW;
