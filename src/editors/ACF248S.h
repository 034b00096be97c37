#pragma once
// The result views of the forward active energy readings of all meters under a concentrator:
// class-1 (TACF248SForm, AFN 0CH) and class-2 daily frozen (TADF248SForm, AFN 0DH), each for
// F248 or F801. A view sends its own request and appends every answer to its table; the table
// exports to a sheet (and from the class-1 view to CSV).
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "PubDef/AFN0C/PubACFrmG31.h"
#include "PubDef/AFN0D/PubADFrmG101.h"

class TDateEdit;
class TTreeList;

struct TF248Row {
    std::string Item, Value;
    bool operator==(const TF248Row&) const = default;
};

// The rows of one answer. DayTag: the A.20 tag of a class-2 answer, or null. CountMismatch: a
// meter within the announced count carried 5 rates or more, and the list stopped there.
struct TF248Rows {
    std::vector<TF248Row> Rows;
    bool CountMismatch = false;
};
TF248Rows F248Rows(const uint8_t* DayTag, const uint8_t* Date, uint64_t Count,
                   const TRecordList<AfncF248MeterLayout>& Meters);

// The export: the head, and one record per meter of the table rows. A record starts at every
// "第<n>个电表测量点号" row and takes the rows of its own meter (missing rates stay empty),
// then the reading date (and the daily tag) of the answer it came in.
std::vector<std::string> F248Head(bool DayTag);
std::vector<std::vector<std::string>> F248Records(const std::vector<TF248Row>& Rows, bool DayTag);

class TF248ViewForm : public QDialog {
    Q_OBJECT
public:
    uint16_t Fn = 248;
    TTreeList* cxTreeList = nullptr;
    TDateEdit* DateTimePicker1 = nullptr;  // class-2 view only

    void BtnQueryClick();
    void BtnExportClick();
    // Appends the rows of one answer in one update.
    void AppendAnswer(const TF248Rows& Answer);
    std::vector<TF248Row> TableRows() const;

protected:
    TF248ViewForm(QWidget* owner, bool daily);

private:
    void ExportCsv(const QString& file, const std::vector<std::vector<std::string>>& records);
    void ExportSheet(const QString& file, const std::vector<std::vector<std::string>>& records);
    bool daily_;
};

class TACF248SForm : public TF248ViewForm {
    Q_OBJECT
public:
    explicit TACF248SForm(QWidget* owner);
    void fill(const TAFNC_F248_Class& Obj);
};

class TADF248SForm : public TF248ViewForm {
    Q_OBJECT
public:
    explicit TADF248SForm(QWidget* owner);
    void fill(const TAFND_F248_Class& Obj);
};

extern QPointer<TACF248SForm> ACF248SForm;
extern QPointer<TADF248SForm> ADF248SForm;

// The menu items AFNCF248, AFNCF801, AFNDFN248, AFNDFN801: the view of the AFN and Fn, shown
// modally and freed; after the class-2 view the time-tag wait box when the check is on.
void OpenResultView(uint8_t Afn, uint16_t Fn);
