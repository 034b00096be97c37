// Every edit given a length, in every form the menus, the tools and the upgrade console reach, on
// the real main window offscreen with a terminal logged in over loopback: a text one character
// past the length, pasted as the operator pastes it, stays whole in the edit, and the form's OK
// refuses it naming the field, the form open and the text kept, no frame sent and no file of the
// program folder changed; a text at the length is held and read for the commit exactly. No edit
// of these forms is cut by Qt: no Qt length, no mask. Every spin edit of these forms keeps a number
// past its range or a letter pasted into it, and its form's OK refuses it the same way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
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
#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/MenuTable.h"
#include "editors/EditorEntry.h"
#include "EveryEntry.h"
#include "fakes/Clipboard.h"
#include "fakes/LoopbackConsole.h"
#include "fakes/LoopbackPeers.h"
#include "platform/Dialogs.h"
#include "platform/SpinBox.h"
#include "platform/TypedFields.h"

namespace {

// The names of the edits the sources give a length in a control table: Edit("name", caption,
// text, length).
std::set<std::string> EditsGivenALength() {
    std::set<std::string> names;
    QDirIterator it(QStringLiteral(TERMBENCH_SOURCE_DIR "/src"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::string text = file.readAll().toStdString();
        for (size_t at = text.find("Edit(\""); at != std::string::npos; at = text.find("Edit(\"", at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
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
            if (commas == 3) names.insert(text.substr(at + 6, text.find('"', at + 6) - at - 6));
        }
    }
    return names;
}

// The names of the spin edits of the control tables: Spin("name", ...).
std::set<std::string> SpinEdits() {
    std::set<std::string> names;
    QDirIterator it(QStringLiteral(TERMBENCH_SOURCE_DIR "/src"), {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::string text = file.readAll().toStdString();
        for (size_t at = text.find("Spin(\""); at != std::string::npos; at = text.find("Spin(\"", at + 1))
            if (at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                names.insert(text.substr(at + 6, text.find('"', at + 6) - at - 6));
    }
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
            {"frm_SysPara", "butDefault"},   {"frm_FileProp", "rzbbtnAdd"},   {"frm_SetTask", "butAdd"},
            {"TFaddDownFile", "btnOK"},      {"TFormScheme", "BtnAdd"},       {"TfrmVerifyMain", "butVerify"},
            {"TA5F5XForm", "BtnCali"},       {"TProduceForm", "BtnCommParamSet"}, {"TAddTermForm", "SureButton"},
            {"TMeterForm", "Yes"}};
        const auto ok = okOf.find(form.objectName());
        if (ok != okOf.end()) return Press(form, ok->second);
        ADD_FAILURE() << "no OK known for " << form.objectName().toStdString() << ", whose edit "
                      << edit.objectName().toStdString() << " has a length";
    }
    // Before the paste: the edit made one the operator can paste into and whose value the OK
    // reads (the box it is sent by, a file to add).
    void Prepare(QWidget& form, QLineEdit& edit) {
        const QString name = form.objectName();
        if (name == "frm_SetTask" && edit.objectName() == "edtTermAddr1") SetControl(form, "cbBatch", true);
        if (name == "TProduceForm") {
            SetControl(form, "CBLock", false);
            for (const char* box : {"CBF1", "CBF4", "CBF7"}) SetControl(form, box, false);
            SetControl(form, "CBF3", true);
        }
        if (name == "TFaddDownFile") SetControl(form, "edtfileName", QString::fromStdString(env.File("Config.INI")));
        if (name == "TA5F5XForm")
            for (QRadioButton* r : form.findChildren<QRadioButton*>())
                if (r->text() == edit.accessibleName()) r->setChecked(true);
    }

    // The label a refusal of edit must name: the label beside it, or the box before it.
    static std::string LabelOf(const QWidget& form, const QWidget& edit) {
        for (const QLabel* l : form.findChildren<QLabel*>())
            if (l->buddy() == &edit) return FieldLabel(l->text().toStdString());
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
        form.show();
        for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
            // A date or time edit takes no text its format does not hold: it keeps its value.
            if (qobject_cast<QDateTimeEdit*>(e->parentWidget())) continue;
            EXPECT_EQ(e->maxLength(), std::numeric_limits<int>::max()) << e->objectName().toStdString();
            EXPECT_TRUE(e->inputMask().isEmpty()) << e->objectName().toStdString();
        }
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (FieldLength(*e) > 0) TestEdit(form, *e);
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
                    if (FieldLength(*e) > 0) {
                        Visit(*t);
                        break;
                    }
        if (!shown) form.hide();
    }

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
    prompt.files.assign(20, QString());  // file dialogs cancelled
    // Questions answered no (the terminal list's "删除": a terminal is selected).
    prompt.answers.assign(50, UiPrompt::Answer::Cancel);
    RunEveryEntry([&](const TEditorEntry& e) { via = e.MenuItems.front(); });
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

    // Every edit the control tables give a length was reached, and the edits made by hand and
    // those whose cut text went out or was saved among them.
    for (const std::string& name : EditsGivenALength()) EXPECT_TRUE(tested.count(name)) << name << " not reached";
    for (const std::string& name : SpinEdits()) EXPECT_TRUE(spins.count(name)) << name << " not reached";
    for (const char* name : {"TA4F3SetForm/APNEdit", "TProduceForm/APNEdit", "frm_SysPara/APNEdit",
                             "frm_FileProp/edtFileVer", "TA4F84ItemSetForm/tbTongXunDiZhi", "TAddTermForm/TermEdit",
                             "TMeterForm/MeterCount", "TMeterForm/MeterIndex"})
        EXPECT_NE(std::find(census.begin(), census.end(), name), census.end()) << name << " not reached";
    std::string all;
    for (const std::string& c : census) all += c + " ";
    RecordProperty("census", all);
}

}  // namespace
