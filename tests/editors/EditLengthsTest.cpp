// Every edit in every form the menus, the tools and the upgrade console reach, on the real main
// window offscreen with a terminal logged in over loopback, pasted into as the operator pastes.
// An edit given a length: a text one character past it stays whole in the edit, and the form's
// OK refuses it naming the field, the form open and the text kept, no frame sent and no file of
// the program folder changed; a text at the length is held and read for the commit exactly. No
// edit of these forms is cut by Qt: no Qt length, no mask. Every spin edit keeps a number past
// its range or a letter pasted into it, and its form's OK refuses it the same way. Every edit: a
// line end, a tab or a NUL pasted with its text is refused the same way naming the field, or
// changes nothing of what OK sends or saves.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/MenuTable.h"
#include "editors/EditorEntry.h"
#include "EntryAnswers.h"
#include "EveryEntry.h"
#include "fakes/Clipboard.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/LoopbackPeers.h"
#include "PubDef/Common/Encoding.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/SpinBox.h"
#include "platform/TypedFields.h"
#include "platform/WaitLoop.h"

namespace {

// Each place in the sources' .cpp files where a call of that name (as "Edit(") starts with a
// string: the file's text and where the call's name begins.
void ForEachCall(const std::string& call, const std::function<void(const std::string&, size_t)>& take) {
    QDirIterator it(QStringLiteral(TERMBENCH_SOURCE_DIR "/src"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::string text = file.readAll().toStdString();
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1))
            if (at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                take(text, at);
    }
}

// The first argument of the call that starts at at: its name.
std::string CallName(const std::string& text, size_t at) {
    const size_t from = text.find('"', at) + 1;
    return text.substr(from, text.find('"', from) - from);
}

// The names of the edits the sources give a length in a control table: Edit("name", caption,
// text, length).
std::set<std::string> EditsGivenALength() {
    std::set<std::string> names;
    ForEachCall("Edit(\"", [&](const std::string& text, size_t at) {
        // The call's arguments at its own depth, strings skipped.
        int depth = 0, commas = 0;
        size_t i = at + 4;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
            } else if (c == '(' || c == '{' || c == '[') {
                ++depth;
            } else if (c == ')' || c == '}' || c == ']') {
                if (--depth == 0) break;
            } else if (c == ',' && depth == 1) {
                ++commas;
            }
        }
        if (commas == 3) names.insert(CallName(text, at));
    });
    return names;
}

// The edit of that name on a form.
QLineEdit* EditOf(QWidget& form, const std::string& name) {
    return form.findChild<QLineEdit*>(QString::fromStdString(name));
}

std::string FrameHex(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (const uint8_t b : bytes) s += QString::asprintf("%02X ", b).toStdString();
    return s;
}

// The names of the spin edits of the control tables: Spin("name", ...).
std::set<std::string> SpinEdits() {
    std::set<std::string> names;
    ForEachCall("Spin(\"", [&](const std::string& text, size_t at) { names.insert(CallName(text, at)); });
    return names;
}

// The caption of a button as the operator reads it.
QString Caption(const QAbstractButton& b) { return QString(b.text()).remove('&').remove(' '); }

// The files of the program folder and what they hold.
std::map<QString, QByteArray> Files(const QString& dir) {
    std::map<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files[f.fileName()] = f.readAll();
    }
    return files;
}

class EditLengthsTest : public LoopbackConsoleTest {
protected:
    void Configure(IniFile& ini) override {
        // The upgrade console's server listens nowhere another test could.
        ini.WriteInteger("UPDATE_PARA", "SRV_PORT", ClosedLoopbackPort());
    }

    // What makes an edit's value count on a form that is no editor form, and its OK: the
    // button that saves, sends or adds what the form holds.
    void PressOk(QWidget& form, QLineEdit& edit) {
        if (auto* editor = qobject_cast<TEditorForm*>(&form)) return Press(form, editor->CommitButton->objectName());
        // The forms that are no editor form: the button that reads their edits.
        static const std::map<QString, QString> okOf = {
            {"frm_SysPara", "butDefault"},
            {"frm_FileProp", "rzbbtnAdd"},
            {"frm_SetTask", "butAdd"},
            {"TFaddDownFile", "btnOK"},
            {"TFormScheme", "BtnAdd"},
            {"TfrmVerifyMain", "butVerify"},
            {"TA5F5XForm", "BtnCali"},
            {"TProduceForm", "BtnCommParamSet"},
            {"TAddTermForm", "SureButton"},
            {"TMeterForm", "Yes"},
            // Those whose edits have no length (the walk of every edit): the button that sends or
            // saves what they hold ("导入" writes the parameter manager's page shown).
            {"TConfigForm", "BitBtn1"},
            {"TSetServerForm", "BtnOK"},
            {"TInputPnForm", "BtnOK"},
            {"TGetFrm", "Button1"},
            {"TGetFrm_38", "Button1"},
            {"TParamForm", "Button1"},
            {"TSelfDefForm", "Button1"},
            {"TFormMultiDataId", "BtnSearch"},
            {"TFQueryF1", "btnStart"},
            {"TFUpdateFiles", "btnUpdate"},
            {"TFUpdateFiles2", "btnUpdate"},
            {"TAFF1SetForm", "btnOK"},
            {"TAFF97SetForm", "btnOK"},
            {"TFPubKeyCheck", "btnVerify"},
            {"TFA6F8N1Set", "btnUpdate"},
            {"TFA6F8N2Set", "btnUpdate"},
            {"TFA6F8N3Set", "btnUpdate"},
            {"TFA6F8N8Set", "btnUpdate"},
            {"TFA6F9Set", "btnRegister"},
            {"TFA6F10Set", "btnUpdate"},
            {"TFA6F12Set", "btnOK"},
            {"TFA6F12SetNEW", "btnOK"},
            {"TFA6F16Set", "btnOK"},
            {"TFA6F19Set", "btnOK"},
            {"TFA6F20Set", "btnOK"},
            {"TFA6F21Set", "btnOK"}};
        // A run the OK starts is stopped again at once: the walk sends nothing over time.
        static const std::map<QString, QString> stopOf = {{"TFQueryF1", "btnStop"}, {"TSelfDefForm", "btnStop"}};
        // Edits a button of their own reads.
        static const std::map<QString, QString> okOfEdit = {
            {"TProduceForm/XzqhEdit", "BtnAddrParamSet"}, {"TProduceForm/RtuAddrEdit", "BtnAddrParamSet"},
            {"TProduceForm/Crc16Edit", "BtnCheck"},       {"TProduceForm/DataEdit", "Button1"},
            {"TProduceForm/PAEdit", "Button1"},           {"TProduceForm/PBEdit", "Button1"},
            {"TProduceForm/PCEdit", "Button1"},           {"TProduceForm/QAEdit", "Button1"},
            {"TProduceForm/QBEdit", "Button1"},           {"TProduceForm/QCEdit", "Button1"}};
        if (const auto own = okOfEdit.find(form.objectName() + "/" + edit.objectName()); own != okOfEdit.end())
            return Press(form, own->second);
        const auto ok = okOf.find(form.objectName());
        if (ok != okOf.end()) {
            Press(form, ok->second);
            if (const auto stop = stopOf.find(form.objectName()); stop != stopOf.end()) Press(form, stop->second);
            return;
        }
        ADD_FAILURE() << "no OK known for " << form.objectName().toStdString() << ", whose edit "
                      << edit.objectName().toStdString() << " is tried";
    }
    // Before the paste: the edit made one the operator can paste into and whose value the OK
    // reads (the box it is sent by, a file to add).
    void Prepare(QWidget& form, QLineEdit& edit) {
        const QString name = form.objectName();
        // The pages that hold the edit are the ones shown (the parameter manager saves the page
        // shown).
        for (QWidget* w = &edit; w && w != &form; w = w->parentWidget())
            for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
                if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
        if (name == "frm_SetTask" && edit.objectName() == "edtTermAddr1") SetControl(form, "cbBatch", true);
        if (name == "TProduceForm") {
            SetControl(form, "CBLock", false);
            // The group of the edit is the one sent (F3 for the edits of no group).
            const std::string e = edit.objectName().toStdString();
            const char* group =
                e.starts_with("edt")            ? "CBF7"
                : e == "ZEdit" || e == "SMEdit" ? "CBF4"
                : std::set<std::string>{"RTSEdit", "SendDelayEdit", "TimeOutEdit", "RetryNumEdit", "HeartCycleEdit"}
                        .count(e)
                    ? "CBF1"
                    : "CBF3";
            for (const char* box : {"CBF1", "CBF3", "CBF4", "CBF7"}) SetControl(form, box, std::string(box) == group);
            // The calibration command that reads the edit.
            if (e == "DataEdit") SetControl(form, "RadioButton1", true);
            if (e.size() == 6 && e.ends_with("Edit") && (e[0] == 'P' || e[0] == 'Q'))
                SetControl(form, "RadioButton3", true);
        }
        // Values their OK takes in the fields that start empty (the walk of every edit), so that
        // it reads the edit tried.
        static const std::map<QString, std::map<std::string, QString>> values = {
            {"TProduceForm",
             {{"XzqhEdit", "9101"},
              {"RtuAddrEdit", "1"},
              {"Crc16Edit", "1234"},
              {"PAEdit", "1"},
              {"PBEdit", "1"},
              {"PCEdit", "1"},
              {"QAEdit", "1"},
              {"QBEdit", "1"},
              {"QCEdit", "1"},
              {"DataEdit", "1"}}},
            {"TAddAmmeterForm",
             {{"EdtAmAddr", "1"},
              {"EdtAddr", "1"},
              {"EdtNo", "1"},
              {"EdtsTime", "1"},
              {"EdtBit", "1"},
              {"EdtConstant", "1"}}},
            {"TA5F53setFrm", {{"WCEdit", "0.5"}}},
            {"TA4F240SetForm", {{"xzqhmEdit", "1"}, {"AddrEdit", "1"}}},
            {"TA5F5XForm",
             {{"EdtA10", "0"}, {"EdtB10", "0"}, {"EdtC10", "0"}, {"EdtA05", "0"}, {"EdtB05", "0"}, {"EdtC05", "0"}}}};
        if (tryEvery)
            if (const auto own = values.find(name); own != values.end())
                for (const auto& [e, value] : own->second)
                    if (QLineEdit* field = EditOf(form, e); field && field->text().isEmpty()) field->setText(value);
        // The upgrade file: one there is, as the fields below it are checked after it; tried
        // every way, without the compressor and the switch after it.
        if (name == "frm_FileProp" && &edit != EditOf(form, "rzedtAddFile"))
            SetControl(form, "rzedtAddFile", QString::fromStdString(env.File("Config.INI")));
        if (tryEvery && name == "frm_FileProp") {
            SetControl(form, "cbCompress", false);
            SetControl(form, "cbTurnAfter", false);
        }
        // The file transfer's FTP command, with its user and password.
        if (name == "TAFF1SetForm") {
            SetControl(form, "ComboBox3", 1);
            SetControl(form, "CheckBox2", true);
        }
        if (name == "TFaddDownFile") SetControl(form, "edtfileName", QString::fromStdString(env.File("Config.INI")));
        if (name == "TA5F5XForm")
            for (QRadioButton* r : form.findChildren<QRadioButton*>())
                if (r->text() == edit.accessibleName()) r->setChecked(true);
    }

    // The label a refusal of edit must name: the label beside it, or the box before it.
    static std::string LabelOf(const QWidget& form, const QWidget& edit) {
        // (An editable box's edit is named by the box's label.)
        for (const QLabel* l : form.findChildren<QLabel*>())
            if (l->buddy() == &edit ||
                (l->buddy() && l->buddy() == edit.parentWidget() && qobject_cast<QComboBox*>(l->buddy())))
                return FieldLabel(l->text().toStdString());
        for (const QAbstractButton* b : form.findChildren<QAbstractButton*>())
            if (!edit.accessibleName().isEmpty() && b->text() == edit.accessibleName())
                return FieldLabel(b->text().toStdString());
        return {};
    }

    void TestEdit(QWidget& form, QLineEdit& edit) {
        const std::string where = form.objectName().toStdString() + "/" + edit.objectName().toStdString();
        SCOPED_TRACE(where);
        tested.insert(edit.objectName().toStdString());
        census.push_back(where);
        const int length = FieldLength(edit);
        const std::string label = LabelOf(form, edit);
        EXPECT_FALSE(label.empty()) << "no label the operator reads names it";
        std::map<QLineEdit*, QString> texts;
        for (QLineEdit* e : form.findChildren<QLineEdit*>()) texts[e] = e->text();
        const auto restore = [&] {
            for (const auto& [e, t] : texts) e->setText(t);
        };

        Prepare(form, edit);
        // An edit that shows what another holds (the end code of the upgrade address list)
        // takes no paste.
        if (edit.isReadOnly()) {
            census.back() += "(read-only)";
            return;
        }
        const QString past = QString("1").repeated(length + 1);
        PasteOver(edit, past);
        EXPECT_EQ(edit.text(), past);
        const int sent = written;
        const auto files = Files(env.dir.path());
        prompt.calls.clear();
        PressOk(form, edit);
        const std::string refusal =
            label + "：长度为" + std::to_string(length + 1) + "个字符，最多" + std::to_string(length) + "个字符";
        EXPECT_EQ(prompt.onlyText(), refusal);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(edit.text(), past);
        EXPECT_EQ(written, sent);
        EXPECT_TRUE(Files(env.dir.path()) == files) << "a file changed";

        // At the length the edit holds the text and the commit reads it as it stands.
        const QString at = QString("1").repeated(length);
        PasteOver(edit, at);
        EXPECT_EQ(edit.text(), at);
        EXPECT_EQ(EditText(edit), at.toStdString());
        EXPECT_EQ(ReadControls(form).Text(edit.objectName().toStdString()), at.toStdString());
        restore();
        prompt.calls.clear();
    }

    // A number past the spin edit's range and a letter, pasted, stay whole, and the form's OK
    // refuses each naming the field, the form open, nothing sent and no file changed.
    void TestSpin(QWidget& form, TSpinBox& spin) {
        const std::string where = form.objectName().toStdString() + "/" + spin.objectName().toStdString();
        SCOPED_TRACE(where);
        spins.insert(spin.objectName().toStdString());
        census.push_back(where);
        const std::string label = LabelOf(form, spin);
        EXPECT_FALSE(label.empty()) << "no label the operator reads names it";
        const QString text = spin.Edit()->text();
        // 文件传输 reads 长度 as "确定/下发" starts a way that sends a file in messages.
        QComboBox* way = form.objectName() == "TAFF1SetForm" ? form.findChild<QComboBox*>("ComboBox3") : nullptr;
        const int wayIndex = way ? way->currentIndex() : -1;
        if (way) {
            way->setCurrentIndex(0);
            SetControl(form, "edtfileName", QString::fromStdString(env.File("Config.INI")));
        } else {
            Prepare(form, *spin.Edit());
        }
        const struct {
            QString Pasted;
            std::string Why;
        } cases[] = {{QString::number(static_cast<int64_t>(spin.maximum()) + 1),
                      "数值范围为" + std::to_string(spin.minimum()) + "~" + std::to_string(spin.maximum())},
                     {"a", "'a' 不是有效的整数值"}};
        for (const auto& c : cases) {
            PasteOver(*spin.Edit(), c.Pasted);
            const int sent = written;
            const auto files = Files(env.dir.path());
            prompt.calls.clear();
            if (way)
                Press(form, "btnOK");
            else
                PressOk(form, *spin.Edit());
            EXPECT_EQ(prompt.onlyText(), label + "：" + c.Why);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(spin.Edit()->text(), c.Pasted);
            EXPECT_EQ(written, sent);
            EXPECT_TRUE(Files(env.dir.path()) == files) << "a file changed";
        }
        spin.Edit()->setText(text);
        if (way) way->setCurrentIndex(wayIndex);
        prompt.calls.clear();
    }

    // A form as the operator meets it: no edit cut by Qt, every edit with a length and every spin
    // edit tried, the dialogs its "添加" buttons open and its own menus' forms visited too.
    void Visit(QWidget& form) {
        if (!visited.insert(form.objectName()).second) return;
        SCOPED_TRACE(via + " " + form.objectName().toStdString());
        const bool shown = form.isVisible();
        // Shown as the operator has it, the form in use above the others.
        const Qt::WindowModality modality = form.windowModality();
        if (!shown && qobject_cast<QDialog*>(&form)) form.setWindowModality(Qt::ApplicationModal);
        form.show();
        if (filled) Fill(form);
        // The production form pauses 100 ms after each group it sends, on the wait clock: a
        // press of its button is over at once.
        const bool pauses = tryEvery && form.objectName() == "TProduceForm";
        const double speed = WaitClockSpeed();
        if (pauses) SetWaitClockSpeed(1000);
        for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
            EXPECT_EQ(e->maxLength(), std::numeric_limits<int>::max()) << e->objectName().toStdString();
            EXPECT_TRUE(e->inputMask().isEmpty()) << e->objectName().toStdString();
        }
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (tryEvery ? !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) : FieldLength(*e) > 0) tryEdit(form, *e);
        if (!tryEvery)
            for (TSpinBox* s : form.findChildren<TSpinBox*>()) TestSpin(form, *s);
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if ((Caption(*b).startsWith(QStringLiteral("添加")) || Caption(*b).startsWith(QStringLiteral("增加"))) &&
                b->isEnabled())
                b->click();
        for (QMenuBar* bar : form.findChildren<QMenuBar*>()) {
            std::vector<QAction*> items, switches;
            for (QAction* top : bar->actions())
                for (QAction* a : top->menu() ? top->menu()->actions() : QList<QAction*>{top})
                    (a->isCheckable() ? switches : items).push_back(a);
            // Every item, with each switch off and on (an item its mode enables).
            for (int pass = 0; pass < 2; ++pass) {
                for (QAction* a : items)
                    if (a->isEnabled()) a->trigger();
                for (QAction* s : switches) s->trigger();
            }
        }
        // Dialogs a form keeps hidden until it needs them (F33's block dialog).
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(t) && !visited.count(t->objectName()) && t != &form)
                for (QLineEdit* e : t->findChildren<QLineEdit*>())
                    if (tryEvery || FieldLength(*e) > 0) {
                        Visit(*t);
                        break;
                    }
        if (pauses) SetWaitClockSpeed(speed);
        if (!shown) {
            form.hide();
            form.setWindowModality(modality);
        }
    }

    // What Visit does with an edit: TestEdit, or TestControlCharacters on every edit.
    std::function<void(QWidget&, QLineEdit&)> tryEdit = [this](QWidget& f, QLineEdit& e) { TestEdit(f, e); };
    bool tryEvery = false;
    // Whether an editor form is filled by an answer before its edits are tried.
    bool filled = false;
    const TEditorEntry* entry = nullptr;

    // The editor form of the entry whose command opened it, filled by an answer of its unit as
    // the terminal sends it: values its OK takes, so that each edit's text is what OK reads.
    bool IsEntryForm(const QWidget& form) const {
        return entry && entry->FormType && qobject_cast<const TEditorForm*>(&form) && typeid(form) == *entry->FormType;
    }
    void Fill(QWidget& form) {
        if (!IsEntryForm(form) || !entry->Fills) return;
        TerminalSim::Uplink u;
        u.Afn = entry->AnswerAfn();
        u.Fn = entry->Fn;
        u.Pn = EntryAnswerPn(*entry);
        u.Data = EntryAnswer(*entry);
        const auto bytes = sim.Build(u);
        window->ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
        // The port F225 (COR) is sent to, which its answer does not show.
        if (auto* port = form.findChild<QLineEdit*>("xzqhEdit"); port && entry->Fn == 225 && port->text().isEmpty())
            port->setText("1");
    }

    // What pressing a form's OK with a text in one of its edits came to: what was said, whether
    // the form stayed, the frames written (their sequence number and checksum aside) and the
    // files of the program folder.
    struct TOutcome {
        std::vector<std::string> said;
        bool open = false;
        std::vector<std::string> frames;
        std::map<QString, QByteArray> files;
        QWidget* focus = nullptr;  // the form's focus once OK was handled: not compared
        bool operator==(const TOutcome& o) const {
            return said == o.said && open == o.open && frames == o.frames && files == o.files;
        }
    };
    TOutcome PressWith(QWidget& form, QLineEdit& edit, const QString& text) {
        PasteOver(edit, text);
        held = edit.text();
        prompt.calls.clear();
        frames.clear();
        PressOk(form, edit);
        TOutcome o;
        for (const auto& c : prompt.calls) o.said.push_back(c.text);
        o.focus = form.focusWidget();
        o.open = form.isVisible();
        o.frames = frames;
        // An editor form that accepted sends once its command has it back: what it would send.
        if (!o.open && IsEntryForm(form) && entry->Build)
            RunGuarded([&] {
                TSendFrameStream built;
                entry->Build(static_cast<TEditorForm&>(form), built);
                o.frames.push_back(FrameHex({built.Memory() + 18, built.Memory() + built.Size()}));
            });
        o.files = Files(env.dir.path());
        last = o.files;
        // An editor form that accepted is shown again for the next text: the command that opened
        // it is told it was cancelled, and sends nothing.
        if (!o.open) form.show();
        return o;
    }

    // A spreadsheet's cell pasted into an edit after the text it holds (a text at its length, for an
    // edit with one): the line end that ends it is left out at the paste, and OK does what it does
    // without it. A tab or a NUL at the end, a line end or a tab inside (two cells): OK refuses it
    // naming the field (the character, exactly, where the edit is one of namedTexts or the text is
    // past its length; a check in the system's fixed words by the focus it gives the field), the
    // form open with the text kept, nothing written and no file changed; or the character changes
    // nothing of what OK does with the text without it (a number's reader passes over a blank
    // around it). An edit whose OK refuses every such text for what it says without the character
    // (the character never read) fails, but those listed with their reason.
    void TestControlCharacters(QWidget& form, QLineEdit& edit) {
        const std::string where = form.objectName().toStdString() + "/" + edit.objectName().toStdString();
        SCOPED_TRACE(where);
        const std::string label = LabelOf(form, edit);
        std::map<QLineEdit*, QString> texts;
        for (QLineEdit* e : form.findChildren<QLineEdit*>()) texts[e] = e->text();
        Prepare(form, edit);
        if (edit.isReadOnly()) return;
        const int length = FieldLength(edit);
        const QString x = length > 0 ? QString("1").repeated(length) : edit.text();
        TOutcome without = PressWith(form, edit, x);
        for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
            SCOPED_TRACE(end.toStdString());
            const TOutcome with = PressWith(form, edit, x + end);
            EXPECT_EQ(held, x) << "the line end that ends a paste is not left out";
            EXPECT_TRUE(with == without) << "OK did with the line end left out what it does not without it";
        }
        // The box's field: the edit, or the spin, date or combo box it is the edit of.
        const auto focused = [&](const QWidget* w) { return w && (w == &edit || w == edit.parentWidget()); };
        std::string kind;
        bool reached = false;
        // At the end a reader may pass over the character as a blank; inside a text (two cells,
        // where the edit holds one) nothing passes it over.
        std::vector<std::pair<QString, bool>> pastes = {{x + QStringLiteral("\t"), false}, {x + QChar(0), false}};
        if (!x.isEmpty())
            pastes.insert(pastes.end(), {{x + QStringLiteral("\r\n1"), true}, {x + QStringLiteral("\t1"), true}});
        for (const auto& [pasted, inside] : pastes) {
            SCOPED_TRACE(pasted.toStdString());
            const auto filesBefore = last;
            const TOutcome with = PressWith(form, edit, pasted);
            EXPECT_EQ(held, pasted) << "the paste is not taken whole";
            if (!with.said.empty() && with.said == without.said) continue;  // not reached
            reached = true;
            if (with.said.empty()) {
                EXPECT_TRUE(with == without) << "OK did with the character what it does not without it";
                if (inside && with == without) {
                    // Nothing passes over a character inside a text: OK that does the same with the
                    // text and without what follows the character stopped reading there.
                    const TOutcome plain = PressWith(form, edit, x + QStringLiteral("1"));
                    EXPECT_TRUE(plain == without) << "a line end or tab inside the text ended what OK read";
                    if (kind.empty()) kind = "not read by OK";
                    continue;
                }
                if (kind.empty() || kind == "not read by OK") kind = "passed over";
                continue;
            }
            // Refused: the form open with the text kept, nothing written and no file changed.
            EXPECT_TRUE(with.open);
            EXPECT_EQ(edit.text(), held);
            EXPECT_TRUE(with.frames.empty());
            EXPECT_TRUE(with.files == filesBefore) << "a file changed";
            EXPECT_EQ(with.said.size(), 1u);
            const std::string& said = with.said[0];
            // Named after the field: as the label beside it reads, or as a file names it (the
            // parameter manager's section and key); a check in the system's fixed words
            // ("输入的数值不正确!") names it by the focus it leaves on it.
            QWidget* box = edit.parentWidget();
            const std::string name = EditLabel(qobject_cast<QComboBox*>(box) ? *box : static_cast<QWidget&>(edit));
            const std::string field = said.substr(0, said.find("："));
            // (The parameter manager names the value of its file, which one or several edits make.)
            const bool named =
                (field != said && !field.empty() && (name.starts_with(field) || label.starts_with(field))) ||
                (form.objectName() == "TParamForm" && said.find("”：") != std::string::npos);
            // (A field shown disabled takes no focus, nor a paste but the walk's.)
            EXPECT_TRUE(named || focused(with.focus) || !edit.isEnabled()) << "the refusal names no field: " << said;
            const std::string why = ControlCharRefusal(pasted.toStdString());
            if (said.ends_with("：" + why)) {
                kind = "refused";
            } else if (kind != "refused") {
                // A reader's own refusal (a number, an address, a file to open).
                kind = std::string(named ? "refused as no value: " : "refused, the field focused: ") + Portable(said);
            }
            // Past the length the character is named, as the edit shows fewer than it holds; a
            // text field of those named refuses it as every typed text is refused.
            if (length > 0 || namedTexts.count(where)) {
                EXPECT_TRUE(said.ends_with("：" + why)) << said;
            }
        }
        if (!reached) {
            // OK refuses what the edit held before the character came: the character is never read.
            const auto listed = kNotReached.find(where);
            if (listed == kNotReached.end())
                ADD_FAILURE() << "not reached: OK refuses without the character: " << without.said[0];
            kind = "not reached: " + (listed == kNotReached.end() ? Portable(without.said[0]) : listed->second);
        }
        census.push_back(where + " " + kind);
        for (const auto& [e, t] : texts) e->setText(t);
        prompt.calls.clear();
    }
    // A text as the census keeps it: the same every run, the test's folder not in it.
    std::string Portable(const std::string& text) const {
        std::string t = text;
        const std::string dir = env.dir.path().toStdString();
        for (size_t at = t.find(dir); at != std::string::npos; at = t.find(dir)) t.replace(at, dir.size(), "<dir>");
        return t;
    }
    // The edits whose form's OK refuses what they hold before it reads them, and why.
    static inline const std::map<std::string, std::string> kNotReached = {
        {"TA10F12SetForm/Edit2",
         "its OK opens the security library StationSec before it reads the edit, and the walk has none"},
        {"TA10F12SetForm/edtPWDDatas",
         "its OK opens the security library StationSec before it reads the edit, and the walk has none"},
        {"TFA6F19Set/Edit1", "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F19Set/Edit2", "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F19Set/Edit4", "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F19Set/Edit5", "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F19Set/edtZZRandomNum",
         "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F20Set/Edit1", "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TFA6F20Set/edtZZRandomNum",
         "its OK connects to the cipher machine before it reads the edit, and the walk has none"},
        {"TSelfDefForm/edt1", "its OK reads the edit only with a frame typed, and the walk starts no period send"},
        {"TSelfDefForm/edtSendCount",
         "its OK reads the edit only with a frame typed, and the walk starts no period send"},
        {"TSelfDefForm/edttime", "its OK reads the edit only with a frame typed, and the walk starts no period send"}};

    // Every form the menus, the tools and the upgrade console reach, each visited once.
    void Walk() {
        prompt.files.assign(20, QString());  // file dialogs cancelled
        // Questions answered no (the terminal list's "删除": a terminal is selected).
        prompt.answers.assign(50, UiPrompt::Answer::Cancel);
        RunEveryEntry([&](const TEditorEntry& e) {
            via = e.MenuItems.front();
            entry = &e;
        });
        entry = nullptr;
        for (QAction* a : window->findChildren<QAction*>()) {
            const std::string name = a->objectName().toStdString();
            const TMenuRow* row = FindMenuRow(name);
            if (a->menu() || name.empty() || name == "BtnExit" || (row && row->Kind == TMenuKind::ParamSet)) continue;
            // An item the type's profile hides (another type's) is tried too.
            const bool hidden = !a->isVisible();
            a->setVisible(true);
            via = name;
            const QWidgetList before = QApplication::topLevelWidgets();
            if (a->isEnabled()) a->trigger();
            if (hidden) a->setVisible(false);
            for (QWidget* t : QApplication::topLevelWidgets())
                if (!before.contains(t) && t->isVisible() && t != window.get()) {
                    Visit(*t);
                    t->close();
                }
        }
        Dialogs::SetRunner({});
    }

    // The edits of text fields whose refusal is the control character's, exactly.
    std::set<std::string> namedTexts;
    std::vector<std::string> frames;
    QString held;                        // what the edit held as OK was pressed
    std::map<QString, QByteArray> last;  // the files after the last press

    int written = 0;
    std::string via;
    std::set<QString> visited;
    std::set<std::string> tested;
    std::set<std::string> spins;
    std::vector<std::string> census;
};

TEST_F(EditLengthsTest, EveryEditWithALengthKeepsWhatIsPastedAndItsFormsOkRefusesItNamingTheField) {
    window->SendEngine().Hooks.OnWrite = [this](int, const std::vector<uint8_t>&) { ++written; };
    Dialogs::SetRunner([this](QDialog& form) {
        Visit(form);
        return form.result();
    });
    Walk();

    // Every edit the control tables give a length was reached, and the edits made by hand and
    // those whose cut text went out or was saved among them.
    for (const std::string& name : EditsGivenALength()) EXPECT_TRUE(tested.count(name)) << name << " not reached";
    for (const std::string& name : SpinEdits()) EXPECT_TRUE(spins.count(name)) << name << " not reached";
    for (const char* name : {"TA4F3SetForm/APNEdit", "TProduceForm/APNEdit", "frm_SysPara/APNEdit",
                             "frm_FileProp/edtFileVer", "TA4F84ItemSetForm/tbTongXunDiZhi", "TAddTermForm/TermEdit",
                             "TMeterForm/MeterCount", "TMeterForm/MeterIndex"})
        EXPECT_NE(std::find(census.begin(), census.end(), name), census.end()) << name << " not reached";
    std::sort(census.begin(), census.end());
    std::string all;
    for (const std::string& c : census) all += c + " ";
    RecordProperty("census", all);
}

// Every edit the walk reaches, with a length or without, takes a line end, a tab or a NUL pasted
// after its text as the operator pastes a spreadsheet's cell, and its form's OK refuses it naming
// the field (past an edit's length, naming the character), the form open with the text kept,
// nothing written and no file of the program folder changed; or the character changes nothing of
// what OK does (a number's or an address's reader passes over it). Nothing goes out or is saved
// as what the field does not show. The forms are never confirmed to the commands that opened them.
TEST_F(EditLengthsTest, EveryEditRefusesAPastedControlCharacterNamingItsFieldOrPassesOverIt) {
    window->SendEngine().Hooks.OnWrite = [this](int, const std::vector<uint8_t>& frame) {
        // Its sequence number and checksum vary from frame to frame.
        std::vector<uint8_t> f = frame;
        if (f.size() > 16) f[13] = f[f.size() - 2] = 0;
        frames.push_back(FrameHex(f));
    };
    Dialogs::SetRunner([this](QDialog& form) {
        Visit(form);
        return static_cast<int>(QDialog::Rejected);
    });
    tryEvery = true;
    filled = true;
    // The parameter manager keeps its file in the working folder: the program folder here.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(env.dir.path());
    tryEdit = [this](QWidget& f, QLineEdit& e) { TestControlCharacters(f, e); };
    namedTexts = {"TA4F3SetForm/APNEdit", "TProduceForm/APNEdit", "frm_SysPara/APNEdit", "frm_FileProp/edtFileVer"};
    Walk();
    QDir::setCurrent(cwd);
    for (const std::string& name : namedTexts)
        EXPECT_NE(std::find_if(census.begin(), census.end(),
                               [&](const std::string& c) { return c.starts_with(name + " refused"); }),
                  census.end())
            << name << " not refused";
    // The same census every run: in order, the visits' order aside.
    std::sort(census.begin(), census.end());
    std::string all;
    for (const std::string& c : census) all += c + "\n";
    RecordProperty("census", all);
}

}  // namespace
