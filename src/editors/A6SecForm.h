#pragma once
// What the AFN 06H security forms share: the form base (controls by name), the frames they
// send, the StationSec bracket around one step, the master random numbers and the byte
// blocks that go between the libraries' hex text and the data units.
//
// A security form sends a step and stays open; the terminal's answer reaches the answer
// handlers (A6Answers.h) through the form's variable, and they call the form's next step.
// The operator starts a sequence for the terminal selected then: every step of it goes to
// that terminal, and only that terminal's answers drive it (another's are shown by the
// dispatch and change nothing here), whatever the list selects meanwhile.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FormBuilder.h"
#include "platform/SendTarget.h"

class TMemoryStream;
struct TFrameSender;

class TA6Form : public QDialog {
    Q_OBJECT
public:
    // The object name is the class name.
    TA6Form(QWidget* owner, const char* className, const QString& caption);

    // The text of a line edit, or the current text of a combo box; "" when there is none.
    std::string Text(const char* name) const;
    void SetText(const char* name, const std::string& text);
    // The item index of a combo box (-1 when there is none).
    int Index(const char* name) const;
    bool Checked(const char* name) const;
    void SetChecked(const char* name, bool on);

    // The terminal the form's sequence was started for; empty until the operator starts one.
    const TSendTarget& Target() const { return target_; }
    // Whether an answer is that terminal's: only such an answer drives the sequence.
    bool OwnAnswer(const TReplyEvent& e) const { return target_.Answered(e); }
    // A step of the sequence: F<fn> of AFN 06H with Pn 0 to its terminal, the data unit as
    // the writer puts it.
    bool Send(uint16_t fn, const std::function<void(TMemoryStream&)>& write);
    bool SendBytes(uint16_t fn, const std::vector<uint8_t>& data);

protected:
    // The operator starts the sequence: the terminal selected now is its terminal.
    void StartSequence();
    // The request without data unit that opens a sequence (F11, F15), to its terminal.
    void Request(uint16_t fn);
    void Build(const std::vector<TControlDef>& defs);
    // Runs the slot guarded when the button is clicked.
    void OnClick(const char* button, std::function<void()> slot);
    // "生成随机数" into the edit: at least atLeast digits drawn, the first keep kept.
    void RandomButton(const char* button, const char* edit, size_t atLeast, size_t keep);

private:
    TSendTarget target_;
};

namespace A6 {
// The ESAM serial of the last F11 answer as 16 hex digits.
std::string EsamSerial();
// "00" or "01" from a list index.
std::string TwoDigits(int index);
// Decimal texts of random numbers below 100,000,000 joined until there are at least
// atLeast characters; the first keep of them.
std::string RandomDigits(size_t atLeast, size_t keep);

// The frame of AFN 06H with Pn 0 through the send engine, the data unit as the writer puts it:
// to a command's terminal, or to the sender of the answer that calls for it.
bool Send(TSendTarget& to, uint16_t fn, const std::function<void(TMemoryStream&)>& write);
bool SendTo(const TFrameSender& to, uint16_t fn, const std::function<void(TMemoryStream&)>& write);
// The writer of raw data-unit bytes.
std::function<void(TMemoryStream&)> Bytes(const std::vector<uint8_t>& data);
// A line in the downlink pane.
void Down(const std::string& text);
// A message box.
void Message(const std::string& text);

// The bytes of a library's hex text (TypedHex: every digit paired); nothing for a text that is
// no hex pairs, whose last digit would else be lost.
std::optional<std::vector<uint8_t>> OutBytes(const std::string& hex);
// The bytes of an output when it is hex pairs and holds at least need bytes; else the
// operation's error line (with the result it gave) and nothing.
std::optional<std::vector<uint8_t>> NeedBytes(const std::string& operation, int result, const std::string& hex,
                                              size_t need);

// One StationSec step: the port opened (guarded), the step run, the port closed whatever
// happened. logOpen writes the open result to the pane as a decimal line first; failOnOne
// stops with "打开读卡器端口错误" when the open gave 1; failOnAny stops silently on any
// other result than 0. False when the step did not run.
struct TBracket {
    bool LogOpen = false;
    bool FailOnOne = true;
    bool FailOnAny = false;
};
bool StationStep(const TBracket& how, const std::function<void()>& step);

// Block B of F12 (n >= 86 bytes): bytes 1-2 kept, the next n-86 bytes, 16, 4 and the last
// 64 bytes each reversed.
void ReverseF12Block(std::vector<uint8_t>& b);
// Block B of F13 (n >= 181 bytes): the first 113, the next n-181, 4 and the last 64 bytes
// each reversed.
void ReverseF13Block(std::vector<uint8_t>& b);
// The 2-byte length (little-endian) and the block.
std::vector<uint8_t> WithLength(const std::vector<uint8_t>& block);
}  // namespace A6
