#pragma once
// "报文解析": a frame typed in hex is checked and handed to the console's receive path as if
// the terminal had sent it (no channel filters, no confirmation).
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class QPlainTextEdit;
class QPushButton;

// The typed text as bytes: blanks, "-" and line breaks removed, one byte a pair of digits and
// an odd last digit a byte of its own. A pair that is no hex number is given back instead.
struct TBadHexPair {
    std::string Pair;
};
std::variant<std::vector<uint8_t>, TBadHexPair> FrameTextBytes(const std::string& text);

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
