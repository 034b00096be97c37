#pragma once
// The openers of the "工具" menu, of the calibration and remote-upgrade submenus and of the
// first two forwarding items. Each tool unit registers its form for its menu item; the
// opener of the item, its lifetime and what is sent on OK are fixed here, one row per item.
// An item whose form is not registered has no handler and stays disabled.
//
//   QPointer<TProduceForm> ProduceForm;
//   const bool registered = RegisterToolForm<TProduceForm>("P1", &ProduceForm);
//
// The multi data-identifier query ("N13") builds its frame here from the rows of its form
// (TFormMultiDataId: combo CbAFNType, label LbDNum, tree list CTItem with the fields below),
// as the form's OK checks them (TMultiDataIdChecked).
// The cyclic clock query calls the clock-query form ("mniN6") by its invokable methods
// ShowCounters and StopQuery.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

class TMainForm;
class TMenuHandlers;
class TSendFrameStream;

struct TToolForm {
    // A new instance into the unit's form variable, owned by owner (may be null).
    std::function<QDialog*(QWidget* owner)> Create;
    // The instance the form variable holds, or null.
    std::function<QDialog*()> Current;
    // Clears the form variable when it holds form: a form closed for good is gone for the
    // operator at once, whenever it is freed, so the next choice makes a new one.
    std::function<void(QDialog& form)> Forget;
    // The data unit of a form closed with OK, for the items that send it (FTP1, AFN10F009).
    std::function<void(QDialog&, TSendFrameStream&)> Build;
    // One hidden instance is made at start-up (CreateStartupToolForms).
    bool AtStartup = false;
    // For the generated index (src/editors/INDEX.md): the file that registers the form, as the
    // compiler named it, and the form's class.
    const char* SourceFile = nullptr;
    const std::type_info* FormType = nullptr;
};

// Registers the form of a menu item; a second registration replaces the first, and one
// without Create takes it back. file: the caller's, unless the form names one.
bool RegisterToolForm(const std::string& item, TToolForm form, const char* file = __builtin_FILE());
const TToolForm* FindToolForm(const std::string& item);

template <class TForm>
bool RegisterToolForm(const std::string& item, QPointer<TForm>* var,
                      std::function<void(TForm&, TSendFrameStream&)> build = {}, const char* file = __builtin_FILE()) {
    TToolForm t;
    t.SourceFile = file;
    t.FormType = &typeid(TForm);
    t.Create = [var](QWidget* owner) -> QDialog* {
        auto* form = new TForm(owner);
        if (var) *var = form;
        return form;
    };
    t.Current = [var]() -> QDialog* { return var ? var->data() : nullptr; };
    t.Forget = [var](QDialog& form) {
        if (var && var->data() == &form) *var = nullptr;
    };
    if (build) t.Build = [build](QDialog& f, TSendFrameStream& s) { build(static_cast<TForm&>(f), s); };
    return RegisterToolForm(item, std::move(t));
}

// The tool openers into the menu dispatch (tool items, and the forwarding items AFN10F001
// and AFN10F009).
void RegisterToolOpeners(TMenuHandlers& handlers);

// The hidden start-up instances of the forms that ask for one, owned by the window.
void CreateStartupToolForms(TMainForm& window);

// Runs the opener of a tool item (nothing when its form is not registered).
void OpenTool(TMainForm& window, const std::string& item);

// A modeless tool's window is freed once it is closed (TOnClose) and its run has ended: when
// nothing of it runs once no wait runs, else when the form says its run has ended
// (ToolRunEnded). A form whose run goes on after its window closed (a period send), or that runs
// a message loop inside a handler of its own (a scheme's pause, a question), is a TToolRun, so
// it is never freed under its own run.
class TToolRun {
public:
    // The run goes on, or a handler of the form is under way.
    virtual bool RunGoesOn() const = 0;

protected:
    ~TToolRun() = default;
};
// The run of form has ended: a modeless tool's window that is closed is freed from the message
// loop once no wait runs, if it is still closed then (Dialogs::FreeClosed; true). Any other
// form is left as it is.
bool ToolRunEnded(QDialog& form);

// ---- multi data-identifier query ----------------------------------------------------------

// The fields of the rows of CTItem.
inline constexpr const char* kMultiIdNo = "IDX";
inline constexpr const char* kMultiIdAfn = "AFN";
inline constexpr const char* kMultiIdFn = "FN";
inline constexpr const char* kMultiIdPn = "PN";
inline constexpr const char* kMultiIdData = "DATA";

// The AFN choices the query offers, in this order.
const std::vector<std::string>& MultiDataIdAfnItems();

struct TMultiDataIdRow {
    std::string Fn, Pn, Data;
};
struct TMultiDataIdFrame {
    uint8_t Afn = 0;
    uint16_t Fn = 0, Pn = 0;  // of the first row: the frame's own DT and DA
    std::vector<uint8_t> Data;
};
// The frame of the rows: the data of row 1, then for each further row its DA, DT and data
// (hex text, two digits a byte). No rows: nothing. A FN or PN that is no number or one DT or DA
// cannot name, or data that is no hex or has a last digit without its pair, raises
// ConversionError naming the cell ("第2行“FN”：数值范围为0~2048").
std::optional<TMultiDataIdFrame> MultiDataIdFrame(const std::string& afnText,
                                                  const std::vector<TMultiDataIdRow>& rows);

// What the form of "N13" holds once OK has checked its rows through MultiDataIdFrame (a
// refused cell keeps the form open with every row): the frame to send, none for an empty
// table. The opener sends this frame, never the rows read again.
struct TMultiDataIdChecked {
    virtual ~TMultiDataIdChecked() = default;
    std::optional<TMultiDataIdFrame> Frame;
};

// "多数据标识查询": the form shown modally; the frame its OK checked goes out.
void N13Click(TMainForm& window);
