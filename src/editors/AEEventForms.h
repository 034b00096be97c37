#pragma once
// The AFN 0EH event request forms: start and end pointer of the records to fetch and, where
// offered, the terminal's current event counter asked for first ("获取EC值", its answer
// written into ECEdit and EndEdit while the form exists). The entries at the end of the
// source send the two pointers on OK; the answers are decoded by the event answer loops.
#include <QPointer>
#include <QString>
#include <cstdint>

#include "editors/EditorBase.h"

class QShowEvent;

// The layout and commit rule every event form shares. EcFn: the AFN 0CH Fn "获取EC值" asks
// for (0: the button does nothing).
class TAEFormBase : public TEditorForm {
public:
    TAEFormBase(QWidget* owner, const char* className, const QString& caption, uint16_t fn, uint16_t ecFn);
    void ECButtonClick();
    // "按事件代码ERC请求事件": the caption and group changed, the EC controls hidden, the two
    // fields relabelled "请求事件代码ERC" and "请求最近发生的事件数量".
    void ByEventCode();

protected:
    // ECEdit and EndEdit := an event counter of the AFN 0CH answer "获取EC值" asks for.
    void ShowEventCounter(uint8_t ec);

private:
    uint16_t ecFn_;
};

class TAEEntryForm : public TAEFormBase {
public:
    explicit TAEEntryForm(QWidget* owner = nullptr);
    // The caption of its Fn: 1, 241 or 242.
    void UpdateCaption();

protected:
    void showEvent(QShowEvent* event) override;
};

class TAEyibanForm : public TAEFormBase {
public:
    explicit TAEyibanForm(QWidget* owner = nullptr);
};

class TAEInnerForm : public TAEFormBase {
public:
    explicit TAEInnerForm(QWidget* owner = nullptr);
};

#define TB_EXT_EVENT_FORM(N)                          \
    class TAE##N##Form : public TAEFormBase {         \
    public:                                           \
        explicit TAE##N##Form(QWidget* owner = nullptr); \
    };
TB_EXT_EVENT_FORM(130)
TB_EXT_EVENT_FORM(131)
TB_EXT_EVENT_FORM(132)
TB_EXT_EVENT_FORM(133)
TB_EXT_EVENT_FORM(134)
TB_EXT_EVENT_FORM(135)
TB_EXT_EVENT_FORM(136)
#undef TB_EXT_EVENT_FORM

extern QPointer<TAEEntryForm> AEEntryForm;
extern QPointer<TAEyibanForm> AEyibanForm;
extern QPointer<TAEInnerForm> AEInnerForm;
extern QPointer<TAE130Form> AE130Form;
extern QPointer<TAE131Form> AE131Form;
extern QPointer<TAE132Form> AE132Form;
extern QPointer<TAE133Form> AE133Form;
extern QPointer<TAE134Form> AE134Form;
extern QPointer<TAE135Form> AE135Form;
extern QPointer<TAE136Form> AE136Form;

// The internal event form the program creates at start-up, so that an AFN 0CH F407 answer
// finds a form to write into (owner: window).
void CreateStartupEventForms(QWidget* window);
