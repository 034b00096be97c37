#pragma once
// The small modal dialogs that collect what a request without a data unit of its own needs:
// point numbers, the data time tag of a class-2 request, the start, density and point count
// of a curve, the span and meters of a reading-status query, and the wait box of the time-tag
// check. They send nothing: the caller creates one, shows it through Dialogs::exec, reads its
// fields after OK and frees it. OK stores the fields and closes with Accepted; every cancel
// button closes with Rejected.
//
// A number field that holds no whole number, or one its field cannot take, raises
// ConversionError naming the field in TSetEmIdForm's OK, in TInputDataForm's OK and in
// TInputPnForm's OK (reported by the slot guard; the dialog stays open with what was typed).
// Nothing is checked while the operator types: the range fill takes what it can and says nothing.
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDateEdit;
struct TFieldRange;
class QPushButton;
class TTimeEdit;

// A range of points typed into "从" (start) and "到" (end), as the point dialogs fill their list
// from it while the operator types.
struct TPointRange {
    int64_t Start = 0, End = 0;
    // Every number from Start to End, comma-joined ("3,4,5"; End alone when they are equal).
    QString List() const;
    // How many numbers List holds.
    size_t Count() const { return End < Start ? 0 : static_cast<size_t>(End - Start + 1); }
};
// The range the two edits hold; nothing while an end is empty, no number or no point of a list
// (0~2040, or the points a form's list holds), so that no far end fills the list for minutes.
std::optional<TPointRange> TypedPointRange(const QLineEdit& start, const QLineEdit& end);
std::optional<TPointRange> TypedPointRange(const QLineEdit& start, const QLineEdit& end, const TFieldRange& points);
// The range's ends as OK reads them: an end that holds text and is no point of a list is refused
// naming its edit by the label beside it ("到：数值范围为0~2040", ConversionError), and focused.
// The fill took no such end, so the list was not made from what the range shows.
void CheckPointRangeEnds(QLineEdit& start, QLineEdit& end);
void CheckPointRangeEnds(QLineEdit& start, QLineEdit& end, const TFieldRange& points);

// Point numbers of a request (module frmInputPn).
class TInputPnForm : public QDialog {
    Q_OBJECT
public:
    // CreateWithKind: stores the kind and sets the caption by it (1 "总加组号", 2 "测量点号",
    // 3 "直流模拟量点号", 4 "控制轮次", 5 "任务号", 7 "入户终端号"; any other "测量点号").
    TInputPnForm(QWidget* owner, uint8_t kind);

    uint8_t Kind = 0;
    // Set by a caller that reads the single Pn of a list kind: a list is refused then.
    bool OneNumber = false;
    // OK checks the range ends (CheckPointRangeEnds), then what its caller reads: the list of a
    // list kind by ReadPnList (console/PnList.h), the rule the send engine reads it by (0~2040; a
    // single entry is Pn too), else the single Pn within PnRange (0~2040 or 65535). A refusal
    // names the range end or the caption; the dialog stays open.
    uint16_t Pn = 0;
    // The trimmed text of EdtPN for the list kinds 1, 2, 3 and 5; callers split it at commas.
    std::string PnList;
    // Item index of cbb1: 0 "组帧下发", 1 "分帧下发".
    int SendMode() const;

    void BtnOKClick();
    void BtnCancelClick();
    // Range fill, on every change of either end: with a TypedPointRange whose start is not above
    // its end, EdtPN becomes its List; else it stays as it is, and no box comes while the
    // operator types.
    void edtStartChange();
    void edtEndChange() { edtStartChange(); }

    QLineEdit* EdtPN;
    QLineEdit* edtStart;
    QLineEdit* edtEnd;
    QLabel* lgroup;
    QComboBox* cbb1;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

// The date tag of a daily or monthly class-2 request (module frmInputDate).
class TInputDateForm : public QDialog {
    Q_OBJECT
public:
    // Opens on the current date minus one day.
    explicit TInputDateForm(QWidget* owner = nullptr);

    std::array<uint8_t, 3> DayTag{};    // A.20: day, month, year
    std::array<uint8_t, 2> MonthTag{};  // A.21: month, year

    void BtnOKClick();
    void BtnCancelClick();

    TDateEdit* DateTimePicker1;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

// The A.15 time tag of a class-2 task request (module PutDate15).
class TInputDate15Frm : public QDialog {
    Q_OBJECT
public:
    explicit TInputDate15Frm(QWidget* owner = nullptr);

    std::array<uint8_t, 5> TimeTag{};  // A.15: minute, hour, day, month, year

    void BtnOKClick();
    void BtnCancelClick();

    TDateEdit* Date;
    TTimeEdit* time;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};
// Holds the dialog while it is shown.
extern QPointer<TInputDate15Frm> InputDate15Frm;

// Start, density and point count of a curve request (module frmInputData).
class TInputDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputDataForm(QWidget* owner = nullptr);

    std::array<uint8_t, 5> StartTime{};  // A.15
    uint8_t Density = 0;                 // 0 none, 1 15 min, 2 30 min, 3 60 min, 254 5 min, 255 1 min
    uint8_t Points = 0;

    void BtnOKClick();
    void BtnCancelClick();
    // A new density sets its usual point count.
    void CmbPChange();

    TDateEdit* BeginDate;
    TTimeEdit* BeginTime;
    QComboBox* CmbP;
    QLineEdit* EdtPoint;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

// Reading state of all meters or of chosen meters over a span (module frm0CF12).
class TReadEmInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TReadEmInfoForm(QWidget* owner = nullptr);

    QDateTime SpanBegin;
    QDateTime SpanEnd;
    uint8_t AllMeters = 1;  // 1 all meters, 0 those of MeterList
    QStringList MeterList;  // meter indexes

    void BtnOKClick();
    void BtnCancelClick();
    // Ticking asks for the meter indexes.
    void CheckBox1Click();

    TDateEdit* BeginDate;
    TTimeEdit* BeginTime;
    TDateEdit* EndDate;
    TTimeEdit* EndTime;
    QCheckBox* CheckBox1;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

// The meter indexes of a reading-state query (module frm0CF12Items).
class TSetEmIdForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetEmIdForm(QWidget* owner = nullptr);

    QStringList IndexList;

    void BtnOKClick();
    void BtnCancelClick();

    std::array<QLineEdit*, 15> Edits{};  // Edit1 to Edit15 in creation order
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};

// The wait box of the time-tag check (module Unit_CheckDate): shown modally after a class-2
// request; the receive path closes it when the awaited reply arrives.
class TFormCheckDate : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckDate(QWidget* owner = nullptr);

    void CloseButtonClick();

    QLabel* Label1;
    QPushButton* CloseButton;
};
// Created on first use (or at start-up) and kept.
extern QPointer<TFormCheckDate> FormCheckDate;
