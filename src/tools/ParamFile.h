#pragma once
// The parameter-set file CanShuConfig.ini of the parameter manager: one writer and one reader
// per stored page, working on the values of the form's controls (TControlValues), so that the
// file layout is tested without widgets. Needs nothing but QtCore.
//
// Controls of a sub-page carry the sub-page number after "_" (F26Edit1_3 is the first F26
// edit of measuring point 3); the names are listed in frmParam.cpp, which builds them.
#include <optional>
#include <string>
#include <utility>

#include <QStringList>

#include "PubDef/Common/Errors.h"
#include "platform/ControlValues.h"

class IniFile;

namespace ParamFile {

// In the process's current directory, written in GBK.
inline constexpr const char* kFileName = "CanShuConfig.ini";

// Page indexes of the top-level page control that have a writer and a reader.
bool Stored(int page);

// The name of a control of sub-page n.
std::string Sub(const std::string& base, int n);

// The fixed item lists of the stored combo boxes and radio groups.
const QStringList& DirItems();        // F19, F20
const QStringList& RateItems();       // F21 slots: "费率1" … "费率14"
const QStringList& WiringItems();     // F25
const QStringList& F33Items();        // F33
const QStringList& FlagItems();       // F47 "追加"/"刷新"
const QStringList& UnitItems();       // F46 buttons, F47 units
const QStringList& F76Items();        // F76 radio group
const QStringList& F82FreezeItems();  // F82 freeze density

// The F21 slot key of half hour k (0 to 47): "0:00-0:30" … "23:30-24:00".
std::string SlotKey(int k);
// The caption of the F23 box of hour h: " 0.00- 1.00" … "23.00-24.00".
std::string HourCaption(int h);

// What a page's writer and reader need beside the controls.
struct TPageState {
    int SubPage = 1;                     // the selected sub-page, from 1
    std::optional<std::string> F14Group;  // IDX of the selected F14 group row, none when no row
};

// A value of a page the file cannot hold (IniFile::Unsavable: a GBK file and "😀"), refused
// naming its field: "F3 主站IP地址和端口的“APN”：字符“😀”(U+1F600)不能用GBK编码保存到CanShuConfig.ini",
// a table's cell by its row and column ("…的第2行“通信密码”"), an entry made of a row by its row.
// Edit names the edit it was typed into, empty for a cell or a value made of several controls.
class TRefusedValue : public ConversionError {
public:
    TRefusedValue(const std::string& refusal, std::string edit) : ConversionError(refusal), Edit(std::move(edit)) {}
    std::string Edit;
};

// Writes the keys of a stored page, one profile write per key (a failed write raises and
// leaves the keys written before; the form writes a page in one batch, so that a value refused
// (TRefusedValue) leaves the file as it was). Other pages: nothing.
void WritePage(IniFile& ini, int page, const TControlValues& controls, const TPageState& state);

// Reads a stored page into the values: changed fields, and tables with their rows as they
// are after the reading. A conversion error (ConversionError) stops the reading; what was
// read before is in Changes() all the same.
class TPageReader {
public:
    TPageReader(const IniFile& ini, TControlValues controls, int subPage);
    void Read(int page);
    const TControlValues& Changes() const { return changes_; }

    // Used by the section readers.
    std::string Value(const std::string& section, const std::string& key) const;
    void Set(const std::string& name, const std::string& text);
    TControlValues::TRows& Rows(const std::string& dataSet);
    void Touch(const std::string& dataSet);
    int Count(const std::string& section) const;
    int N() const { return n_; }

private:
    const IniFile& ini_;
    TControlValues cur_;
    TControlValues changes_;
    int n_;
};

}  // namespace ParamFile
