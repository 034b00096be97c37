#pragma once
// AFN 10H F12, a task for a batch of meters: an identity task or a time task. For every
// meter StationSec gives the key cipher, for the time task the task data, and over a text M
// that mirrors the data unit the frame's MAC, which travels in Afn10F12PW. The form sends by
// itself and stays open.
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PubDef/AFN10/TAFN10_Basic_Class.h"
#include "editors/EditorBase.h"

class TA10F12SetForm : public TEditorForm {
public:
    explicit TA10F12SetForm(QWidget* owner = nullptr);
    // The data unit of the last send.
    std::unique_ptr<TAFN10_F12_Class> DataUnit;

protected:
    void Commit() override;

private:
    void TaskTypeChanged(int index);
};

extern QPointer<TA10F12SetForm> A10F12SetForm;

// The task data text the time task starts with.
inline constexpr const char* kA10F12TimeTaskText = "62e21873616E4151695E21339598608883";

// What one commit made.
struct TA10F12Commit {
    std::unique_ptr<TAFN10_F12_Class> Unit;
    std::string Mac;                           // the MAC text M
    std::optional<std::array<uint8_t, 4>> PW;  // the MAC, when one was asked for
};

// The commit on the form's values, up to the send: edtPWDDatas without its blanks and the
// key cipher of every row are written back into v. The reader is opened first and closed
// before the result is given, in every case. A failed library call, or an output too short
// for its place, writes its line ("----------GetCipherMeterKey error" and the code) and gives
// nothing. A meter number or task format that is not hex raises ConversionError.
std::optional<TA10F12Commit> CommitA10F12(TControlValues& v, IStationSec& lib,
                                          const std::function<void(const std::string&)>& line);
