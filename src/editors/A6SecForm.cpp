/*
 * Finds a form's controls by object name, sends its AFN 06H frames to one terminal, and prepares
 * the bytes those frames carry. StartSequence stores the target that Request, Send and SendBytes
 * use afterwards, so it comes before the first of them. Send goes on to A6::Send, where a writer
 * fills a frame stream that is handed to the editor host. The remaining helpers hold the
 * StationSec port open around a step, check library output and reverse or prefix byte blocks.
 */
#include "editors/A6SecForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "PubDef/Common/Errors.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "PubDef/Frame/PubFrmDef.h"
#include "PubDef/Share/PubShare.h"
#include "console/Config.h"
#include "console/SecPolicy.h"
#include "editors/EditorBase.h"
#include "platform/Guarded.h"
#include "platform/UiPrompt.h"

TA6Form::TA6Form(QWidget* owner, const char* className, const QString& caption) : QDialog(owner) {
    setObjectName(QString::fromLatin1(className));
    setWindowTitle(caption);
}

// Run this before OnClick or RandomButton, since both look for a button that must already exist.
void TA6Form::Build(const std::vector<TControlDef>& defs) { BuildControls(*this, *new QVBoxLayout(this), defs); }

std::string TA6Form::Text(const char* name) const {
    const QString n = QString::fromLatin1(name);
    if (auto* e = findChild<QLineEdit*>(n)) return e->text().toStdString();
    if (auto* c = findChild<QComboBox*>(n)) return c->currentText().toStdString();
    return {};
}

// Writes to line edits alone; a combo box or an unknown name is passed over without an error,
// although Text reads both kinds.
void TA6Form::SetText(const char* name, const std::string& text) {
    if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(QString::fromStdString(text));
}

int TA6Form::Index(const char* name) const {
    auto* c = findChild<QComboBox*>(QString::fromLatin1(name));
    return c ? c->currentIndex() : -1;
}

bool TA6Form::Checked(const char* name) const {
    auto* c = findChild<QCheckBox*>(QString::fromLatin1(name));
    return c && c->isChecked();
}

void TA6Form::SetChecked(const char* name, bool on) {
    if (auto* c = findChild<QCheckBox*>(QString::fromLatin1(name))) c->setChecked(on);
}

// Without a TakeTarget hook the target falls back to an empty one, which also drops the terminal
// of an earlier sequence.
void TA6Form::StartSequence() { target_ = EditorHost().TakeTarget ? EditorHost().TakeTarget() : TSendTarget{}; }

void TA6Form::Request(uint16_t fn) {
    if (EditorHost().SendRequestFor) EditorHost().SendRequestFor(0x06, fn, 0, target_);
}

bool TA6Form::Send(uint16_t fn, const std::function<void(TMemoryStream&)>& write) {
    return A6::Send(target_, fn, write);
}

bool TA6Form::SendBytes(uint16_t fn, const std::vector<uint8_t>& data) { return Send(fn, A6::Bytes(data)); }

void TA6Form::OnClick(const char* button, std::function<void()> slot) {
    auto* b = findChild<QPushButton*>(QString::fromLatin1(button));
    // A misspelt button name stops here while the form is being set up, not later as a button that
    // does nothing.
    TB_ASSERT(b != nullptr, std::string("no button ") + button);
    connect(b, &QPushButton::clicked, this, guarded([slot = std::move(slot)] { slot(); }));
}

void TA6Form::RandomButton(const char* button, const char* edit, size_t atLeast, size_t keep) {
    // The lambda keeps the edit pointer and not a copy of the name, so pass a string literal or
    // other text that outlives the form.
    OnClick(button, [this, edit, atLeast, keep] { SetText(edit, A6::RandomDigits(atLeast, keep)); });
}

namespace A6 {

std::string EsamSerial() { return BytesToHex(EsamChipSerial.data(), EsamChipSerial.size()); }

// A combo box with no selection gives -1, which becomes "00" here.
std::string TwoDigits(int index) { return Format("%.2d", index < 0 ? 0 : index); }

std::string RandomDigits(size_t atLeast, size_t keep) {
    // The master random numbers of the key procedures: drawn from the system's entropy.
    std::random_device device;
    // The upper bound fits an int, so the cast below keeps the value.
    std::uniform_int_distribution<uint32_t> below(0, 99999999);
    std::string s;
    while (s.size() < atLeast) s += IntToStr(static_cast<int>(below(device)));
    // Draws are not zero-padded, so each adds one to eight digits: 1234567 and 89012345 give 15,
    // and an atLeast of 16 needs a third draw. Keep must not exceed atLeast, or the result may be
    // shorter than keep.
    return s.substr(0, keep);
}

bool Send(TSendTarget& to, uint16_t fn, const std::function<void(TMemoryStream&)>& write) {
    TSendFrameStream stream;
    write(stream);
    // False means that no host hook is set or that the hook itself returned false.
    return EditorHost().SendFrameFor && EditorHost().SendFrameFor(stream, 0x06, fn, 0, to);
}

bool SendTo(const TFrameSender& to, uint16_t fn, const std::function<void(TMemoryStream&)>& write) {
    TSendFrameStream stream;
    write(stream);
    return EditorHost().SendFrameTo && EditorHost().SendFrameTo(stream, 0x06, fn, 0, to);
}

std::function<void(TMemoryStream&)> Bytes(const std::vector<uint8_t>& data) {
    // The bytes are captured by value, so the writer can run after the caller's vector is gone.
    return [data](TMemoryStream& s) { s.Write(data.data(), data.size()); };
}

void Down(const std::string& text) {
    if (EditorHost().Downlink) EditorHost().Downlink(text, 0);
}

void Message(const std::string& text) { Prompt().Message(QString::fromStdString(text)); }

std::optional<std::vector<uint8_t>> OutBytes(const std::string& hex) {
    try {
        return TypedHex(hex);
    } catch (const ConversionError&) {
        // Only a conversion error becomes an empty result; other exceptions reach the caller.
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> NeedBytes(const std::string& operation, int result, const std::string& hex,
                                              size_t need) {
    std::optional<std::vector<uint8_t>> b = OutBytes(hex);
    // Need is a minimum: longer output is returned whole, so the caller picks the part it uses.
    if (!b || b->size() < need) {
        Down(SecLibs::ErrorLine(operation, result));
        return std::nullopt;
    }
    return b;
}

bool StationStep(const TBracket& how, const std::function<void()>& step) {
    const int open = OpenStationSecPort();
    // Declared after the open, so its destructor closes the port on every later exit, including a
    // throw from step. It swallows standard exceptions because one leaving a destructor would end
    // the program.
    struct TClose {
        ~TClose() {
            try {
                EditorHost().StationSec().MS_ClosePort();
            } catch (const std::exception&) {
                // a library that could not be opened has no port to close
            }
        }
    } close;
    if (how.LogOpen) Down(IntToStr(open));
    // Tested before FailOnOne, so with both set a result of 1 stops without the message.
    if (how.FailOnAny && open != 0) return false;
    if (how.FailOnOne && open == 1) {
        Down("打开读卡器端口错误");
        return false;
    }
    step();
    return true;
}

void ReverseF12Block(std::vector<uint8_t>& b) {
    const size_t n = b.size();
    TB_ASSERT(n >= 86, "F12 block shorter than 86 bytes");
    // For n = 100 the reversed ranges are bytes 2-15, 16-31, 32-35 and 36-99, counted from 0; at n
    // = 86 the first is empty.
    ReverseBytes(b.data() + 2, n - 86);
    ReverseBytes(b.data() + n - 84, 16);
    ReverseBytes(b.data() + n - 68, 4);
    ReverseBytes(b.data() + n - 64, 64);
}

void ReverseF13Block(std::vector<uint8_t>& b) {
    const size_t n = b.size();
    TB_ASSERT(n >= 181, "F13 block shorter than 181 bytes");
    // For n = 200 the ranges are bytes 0-112, 113-131, 132-135 and 136-199, counted from 0.
    ReverseBytes(b.data(), 113);
    ReverseBytes(b.data() + 113, n - 181);
    ReverseBytes(b.data() + n - 68, 4);
    ReverseBytes(b.data() + n - 64, 64);
}

std::vector<uint8_t> WithLength(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out(block.size() + 2);
    // Low byte first: a block of 300 bytes starts with 2C 01.
    out[0] = static_cast<uint8_t>(block.size());
    out[1] = static_cast<uint8_t>(block.size() >> 8);
    std::copy(block.begin(), block.end(), out.begin() + 2);
    return out;
}

}  // namespace A6
