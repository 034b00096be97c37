#pragma once
// The parameter query dialog and the counted-table queries. A table parameter (F10, F11,
// F13-F15, F33, F34, F84, F204) is read back by asking for the numbers of its records: the
// dialog collects them as a range, and the request (AFN 0AH, Pn 0) carries their count and
// the numbers, each one byte or, for F10, F84 and F204, two bytes little-endian.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TTreeList;

// The remembered range ([Config] pnbeg, default 1, and pnend, default 0, of Config.INI).
extern int PnBeg;
extern int PnEnd;

// "参数查询" (module GetParam): the first and last number, and the list of the numbers that
// will be asked for.
class TGetFrm : public QDialog {
    Q_OBJECT
public:
    explicit TGetFrm(QWidget* owner = nullptr);

    // Reads / writes PnBeg and PnEnd from / to Config.INI.
    static void ReadConfig();
    static void WriteConfig();

    // The remembered range into the fields while "记录上次" is ticked, else 1 and 0.
    void FormShow();
    // Reads the two fields as they show, each a number of 0~65535 or refused naming it by its
    // label ("起始", "结束"); runs Check on the numbers listed; then remembers the range (1 and 0
    // with "记录上次" unticked) and closes with Accepted. A refusal focuses its field and keeps
    // the dialog open with what was typed.
    void Button1Click();
    void Button2Click();
    // Refills the list after a change of either field: start to end when both are numbers, end
    // not below start and start not 0; else the list stays empty. Nothing is refused or
    // rewritten while the operator types.
    void FieldChange();

    // The numbers of the list, in order.
    std::vector<int64_t> Numbers() const;

    // The caller's check of what it will send of the numbers, run as OK is pressed: a refusal
    // keeps the dialog open with the range as typed and remembers nothing. A ConversionError it
    // raises is named by "结束", the field the list runs to ("结束：序号个数和序号不能超过255!").
    std::function<void(const std::vector<int64_t>& numbers)> Check;

    QLineEdit* txtStart;
    QLineEdit* Cnt;
    QCheckBox* cbRec;
    TTreeList* IdxList;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
};

// The width in bytes of the count and of each number of the Fn's counted query: 2 for F10,
// F84 and F204, else 1.
int CountedQueryWidth(uint16_t fn);

// The data unit of a counted query: the count, then the numbers, in width bytes each. A count
// or a number that does not fit the width (or is negative) raises ConversionError "序号个数和
// 序号不能超过N!": it would wrap into a request for other records.
std::vector<uint8_t> CountedQueryUnit(const std::vector<int64_t>& numbers, int width);

// The counted query of fn: F10 sets CurArgQueryFn to 10 and F84 to 84 (so that the answer is
// read with a two-byte count), then TGetFrm (created with owner) asks for the numbers, refusing
// on OK those CountedQueryUnit refuses; on OK the request is sent with Pn 0, without link check.
// Cancelled, nothing is sent and CurArgQueryFn is 0 again.
void CountedTableQuery(uint16_t fn, QWidget* owner);
