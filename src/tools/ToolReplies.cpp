/*
 * Turns terminal answers into text on the tool forms that are open. Each Subscribe function
 * registers lambdas under an AFN and an Fn; when such an answer arrives, its lambda decodes the
 * unit and writes the result through SetText or AddLine. Handlers for the clock, the CRC and the
 * calibration values work on raw bytes at the Received stage and check the length before they
 * index. The event counters come from typed units instead. The lambdas hold a bare pointer to the
 * form, so none may outlive it.
 */
#include "tools/ToolReplies.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG1.h"
#include "PubDef/AFN0C/TAFNC_Basic_Class.h"
#include "PubDef/Common/Format.h"
#include "PubDef/Common/SysUtils.h"
#include "console/ReplyDispatch.h"
#include "platform/UiPrompt.h"

namespace {

// Null when the form has no such child. The casts in the helpers below then fail too, so a wrong
// name reads as empty text and writes nothing, without any error.
QWidget* Control(QWidget& form, const char* name) { return form.findChild<QWidget*>(QString::fromUtf8(name)); }

std::string GetText(QWidget& form, const char* name) {
    QWidget* w = Control(form, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    return {};
}

// On a combo box that is not editable, setCurrentText only selects an entry with the same text;
// without a match the selection stays.
void SetText(QWidget& form, const char* name, const std::string& text) {
    QWidget* w = Control(form, name);
    const QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(t);
}

void AddLine(QWidget& form, const char* memo, const std::string& line) {
    QWidget* w = Control(form, memo);
    const QString t = QString::fromStdString(line);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->appendPlainText(t);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->append(t);
}

// The bytes of a class-1 unit as they came (and those after it in the frame); the summaries
// read them before the unit's class is looked up.
std::vector<uint8_t> UnitBytes(const TReplyEvent& event) {
    // An event without data gives an empty vector, so the length checks in the handlers cover that
    // case as well.
    const uint8_t* d = event.Bytes();
    return d ? std::vector<uint8_t>(d, d + event.DataLen) : std::vector<uint8_t>();
}

// Packed decimal bytes come out as their digits: 0x25 gives "25", 0x05 gives "05".
std::string Hex2(uint8_t b) { return Format("%.2x", b); }

// A date-time text "y-m-d h:n:s" (any separators) in seconds; nothing when it does not hold
// six numbers that make a date.
std::optional<int64_t> SecondsOf(const std::string& text) {
    std::vector<int64_t> n;
    // -1 means that no number is open, which keeps a typed 0 apart from a run of separators.
    int64_t cur = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            // Stops a long digit run before it can overflow.
            if (cur > 100000) return std::nullopt;
        } else if (cur >= 0) {
            n.push_back(cur);
            cur = -1;
        }
    }
    // The last number usually has no separator after it, so it is still open when the loop ends.
    if (cur >= 0) n.push_back(cur);
    if (n.size() != 6) return std::nullopt;
    const int64_t y = n[0], m = n[1], d = n[2];
    if (m < 1 || m > 12 || d < 1 || d > 31 || n[3] > 23 || n[4] > 59 || n[5] > 59) return std::nullopt;
    // Days from the civil date (proleptic Gregorian).
    const int64_t yy = y - (m <= 2);
    const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    const int64_t yoe = yy - era * 400;
    // Months count from March, which puts the leap day at the end of the shifted year: 1 March
    // gives 0 and 29 February gives 337 + 28 = 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01. That date has era 4 and doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + n[3] * 3600 + n[4] * 60 + n[5];
}

// The Fn of the AFN 00H answers.
constexpr int kAfn00Fns[] = {1, 2, 3, 4};

}  // namespace

// A hidden form stays subscribed, so each handler asks isVisible before it writes. Fn 1 is
// reported as a confirmation, 2 to 4 as a denial.
void SubscribeProduceReplies(TReplySubscriptions& replies, QWidget& form) {
    QWidget* f = &form;
    for (int fn : kAfn00Fns)
        SubscribeWhileOpen(replies, form, 0x00, fn, [f](const TReplyEvent& e) {
            if (f->isVisible()) AddLine(*f, "InfoMemo", e.Fn == 1 ? "接收：终端确认！" : "接收：终端否认！");
        });
    SubscribeWhileOpen(
        replies, form, 0x0C, 2,
        [f](const TReplyEvent& e) {
            const std::vector<uint8_t> d = UnitBytes(e);
            if (d.size() < 6 || !f->isVisible()) return;
            // The bytes run from seconds up to the year, in packed decimal; the mask drops the top
            // three bits of the month byte. Hex 56 34 12 25 C7 24 becomes "2024-7-25 12:34:56".
            AddLine(*f, "InfoMemo", "接收：终端时间返回");
            const std::string rtu =
                Format("20%.2x-%x-%x ", d[5], d[4] & 0x1F, d[3]) + Format("%x:%x:%x", d[2], d[1], d[0]);
            SetText(*f, "RtuTimeEdit", rtu);
            const auto sys = SecondsOf(GetText(*f, "SysTimeEdit"));
            const auto term = SecondsOf(rtu);
            // If either text is no full date and time, the old difference stays. The sign is
            // dropped, so the field doesn't tell which clock is ahead.
            if (sys && term) SetText(*f, "diffTimeEdit", IntToStr(std::llabs(*sys - *term)));
        },
        TReplyStage::Received);
    SubscribeWhileOpen(
        replies, form, 0x0C, 203,
        [f](const TReplyEvent& e) {
            const std::vector<uint8_t> d = UnitBytes(e);
            if (d.size() < 4 || !f->isVisible()) return;
            // Low byte first, widened before the shift so that a set top bit can't make the value
            // negative: 78 56 34 12 gives 0x12345678, and four FF bytes give 4294967295.
            const int64_t got = static_cast<int64_t>(d[0]) | (static_cast<int64_t>(d[1]) << 8) |
                                (static_cast<int64_t>(d[2]) << 16) | (static_cast<int64_t>(d[3]) << 24);
            // An empty or non-numeric Crc16Edit has no value and is reported as a mismatch.
            const std::optional<int64_t> expected = TryStrToInt(Trim(GetText(*f, "Crc16Edit")));
            AddLine(*f, "InfoMemo",
                    expected && *expected == got ? "接收：参数校验成功！" : "接收：参数校验错误！！！！！！！！！");
        },
        TReplyStage::Received);
}

void SubscribeManualCalibrationReplies(TReplySubscriptions& replies, QWidget& form) {
    QWidget* f = &form;
    for (int fn : kAfn00Fns)
        SubscribeWhileOpen(replies, form, 0x00, fn, [f](const TReplyEvent& e) {
            if (f->isVisible()) SetText(*f, "LHint", e.Fn == 1 ? "终端确认！" : "终端否认！");
        });
    SubscribeWhileOpen(
        replies, form, 0x0C, 25,
        [f](const TReplyEvent& e) {
            const std::vector<uint8_t> d = UnitBytes(e);
            // 48 is the highest index read below.
            if (d.size() < 49 || !f->isVisible()) return;
            // Four digits in two bytes, low byte first, with one decimal: 05 22 gives "22" + "0" +
            // "." + "5" = "220.5".
            auto volts = [&d](size_t lo) {
                const std::string low = Hex2(d[lo]);
                return Hex2(d[lo + 1]) + low.substr(0, 1) + "." + low.substr(1, 1);
            };
            SetText(*f, "EdtA10", volts(37));
            SetText(*f, "EdtB10", volts(39));
            SetText(*f, "EdtC10", volts(41));
            // The currents have two decimals, so the point falls between the bytes: 50 01 gives
            // "01.50". Leading zeros stay.
            SetText(*f, "EdtA05", Hex2(d[44]) + "." + Hex2(d[43]));
            SetText(*f, "EdtB05", Hex2(d[46]) + "." + Hex2(d[45]));
            SetText(*f, "EdtC05", Hex2(d[48]) + "." + Hex2(d[47]));
        },
        TReplyStage::Received);
}

void SubscribeEventCounterReplies(TReplySubscriptions& replies, QWidget& form, TEventCounter counter) {
    QWidget* f = &form;
    // Both fields get the same number. The lambda is copied into the handlers, which run long
    // after this function has returned.
    auto show = [f](uint8_t ec) {
        SetText(*f, "ECEdit", IntToStr(ec));
        SetText(*f, "EndEdit", IntToStr(ec));
    };
    if (counter == TEventCounter::Inner) {
        SubscribeWhileOpen(replies, form, 0x0C, 407,
                           Typed<TAFNC_F407_Class>([show](const TAFNC_F407_Class& u, const TReplyEvent&) {
                               show(static_cast<uint8_t>(u.Rec.Uint("EC3")));
                           }));
        // Without this return the Inner form would also follow F7 and have its counter
        // overwritten.
        return;
    }
    const bool first = counter == TEventCounter::First;
    SubscribeWhileOpen(replies, form, 0x0C, 7,
                       Typed<TAFNC_F7_Class>([show, first](const TAFNC_F7_Class& u, const TReplyEvent&) {
                           show(static_cast<uint8_t>(u.Rec.Uint(first ? "EC1" : "EC2")));
                       }));
}

// The form only bounds the life of the subscription; the handler doesn't touch it, so the prompt
// appears even while the form is hidden. Fn 4 isn't handled here.
void SubscribeVerifyDenialReplies(TReplySubscriptions& replies, QWidget& form) {
    for (int fn : {2, 3})
        SubscribeWhileOpen(replies, form, 0x00, fn, [](const TReplyEvent&) {
            Prompt().Information(QStringLiteral("请确认已按编程键了吗？请重新开始校表！"));
        });
}
