#pragma once
// "测试方案": a list of data requests (AFN, Fn, Pn) sent one after the other with a pause,
// each row marked when it went out; every row to the terminal selected when "下发(&C)" was
// pressed. A scheme whose terminal leaves the list, or one of whose rows did not go (its send,
// or its web-service call, failed, also after the last row was queued), stops there and says
// why once in the notice; its rows still queued do not go, and every row that did not go is
// "未发送". Closing the window is the operator's stop, during the run or after its last row
// was queued: the rows still queued do not go and read "未发送", and the window is freed once
// its run has returned.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/SendEngine.h"
#include "console/ToolOpeners.h"
#include "platform/Dialogs.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TTreeList;

// One item of the scheme, kept with its row.
struct TSendItem {
    int32_t Id = 0;
    uint8_t Afn = 0;
    int32_t Fn = 0;  // as typed, within 16 bits
    uint8_t Status = 1;
    uint16_t Pn = 0;  // as typed, within 16 bits
};

// The scheme's AFN choices (code and name), filled at each show.
extern std::vector<std::pair<uint8_t, std::string>> SchemeAfnList;
// The number of the last item added; 0 at each show.
extern int32_t NextSchemeItemId;

// The columns of cxTreeList.
inline constexpr const char* kSchemeNo = "IDX";
inline constexpr const char* kSchemeAfn = "AFN";
inline constexpr const char* kSchemeFn = "FN";
inline constexpr const char* kSchemeStatus = "STATUS";
inline constexpr const char* kSchemePn = "PN";

class TFormScheme : public QDialog, public TToolRun {
    Q_OBJECT
public:
    explicit TFormScheme(QWidget* owner = nullptr);

    void FormShow();
    // "添加(&A)": an item from the AFN name, FN and PN; a FN or PN that is no number raises
    // ConversionError after the item's number is taken.
    void BtnAddClick();
    // "下发(&C)": every row sent in order with the pause between; stops when the window is
    // closed, and on its own (told once) as above, the pause ending there. Refused while a
    // wait runs (the scheme's own run too).
    void BtnSendClick();
    // The code of the AFN name; 17 for a name not in the list.
    static uint8_t AfnCodeOfName(const std::string& name);

    // The items of the rows, in row order.
    const std::vector<TSendItem>& Items() const { return items_; }

    // "下发(&C)" runs (its pauses run the message loop).
    bool RunGoesOn() const override { return sending_; }

    QComboBox* CbAFN;
    QLineEdit* EdtFN;
    QLineEdit* edt1;
    QPushButton* BtnAdd;
    TTreeList* cxTreeList;
    QLineEdit* EdtInterval;
    QPushButton* BtnSend;
    QPushButton* BtnSave;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Closed: the operator's stop. The rows still queued do not go and read "未发送"; the row
    // under way has reached the service.
    void Closed();
    void SetStatus(size_t row, const char* text);
    // The rows whose calls did not go (the one that failed, and those still queued, which the
    // stop drops) are "未发送" again.
    void UnmarkCalls(uint64_t failed);
    std::vector<TSendItem> items_;
    TCommandWatch watch_;  // sends the rows, ends the run when it stops on its own, and says so
    // The rows go on; BtnSendClick runs.
    bool running_ = false;
    bool sending_ = false;
    // The web-service call of each row that went as one, and its row.
    std::vector<std::pair<uint64_t, size_t>> rowCalls_;
    TOnClose closed_{*this, [this] { Closed(); }};
};

extern QPointer<TFormScheme> FormScheme;
