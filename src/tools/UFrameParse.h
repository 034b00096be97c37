#pragma once
// "报文解析": a frame typed in hex is checked and handed to the console's receive path as if
// the terminal had sent it (no channel filters, no confirmation). Nothing of it runs once
// "解析" has returned: a closed window is freed.
#include <QDialog>
#include <QPointer>

#include "console/ToolOpeners.h"
#include "tools/FrameText.h"

class QPlainTextEdit;
class QPushButton;

class TFFrameParse : public QDialog, public TToolRun {
    Q_OBJECT
public:
    explicit TFFrameParse(QWidget* owner = nullptr);

    // "解析": the text checked and parsed.
    void btnParseClick();
    // "清空": the text box and both panes of the main window emptied.
    void rzbtbtn1Click();

    // "解析" runs (its question runs a message loop).
    bool RunGoesOn() const override { return parsing_; }

    QPlainTextEdit* mmoFrame;
    QPushButton* btnParse;
    QPushButton* rzbtbtn1;

private:
    void Parse();
    bool parsing_ = false;
};

extern QPointer<TFFrameParse> FFrameParse;
