#pragma once
// "报文解析": a frame typed in hex is checked and handed to the console's receive path as if
// the terminal had sent it (no channel filters, no confirmation).
#include <QDialog>
#include <QPointer>

#include "tools/FrameText.h"

class QPlainTextEdit;
class QPushButton;

class TFFrameParse : public QDialog {
    Q_OBJECT
public:
    explicit TFFrameParse(QWidget* owner = nullptr);

    // "解析": the text checked and parsed.
    void btnParseClick();
    // "清空": the text box and both panes of the main window emptied.
    void rzbtbtn1Click();

    QPlainTextEdit* mmoFrame;
    QPushButton* btnParse;
    QPushButton* rzbtbtn1;
};

extern QPointer<TFFrameParse> FFrameParse;
