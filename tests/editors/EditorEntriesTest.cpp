// Every registered editor entry on the real main window, offscreen: its menu items (set and
// query) are enabled, its form opens, an answer of its data unit that comes in through the
// receive path fills the open form, and the form builds that data unit again; a closed form
// takes no answer. A form whose answers are only shown (forwarding) takes none. Also: the protocol core names no form, control or tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PubDef/Common/Format.h"
#include "PubDef/Common/Globals.h"
#include "console/MenuTable.h"
#include "console/UnitMain.h"
#include "editors/EditorEntry.h"
#include "EntryAnswers.h"
#include "EveryEntry.h"
#include "editors/WireEditors.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "fakes/SafetyBound.h"

namespace {

std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    for (uint8_t x : b) s += Format("%.2x ", x);
    return s;
}

class EditorEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniFile(env.File("Config.INI")).WriteInteger("Config", "MSA", 1);
        script.Then("TTermForm", {{"TermTypeRadioItem0", true}}, "Button1");
        window = std::make_unique<TMainForm>();
        WireEditors(*window);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.AllRun() && window->RegistryBuilds() == 1; }, kSafetyBoundMs));
        prompt.calls.clear();
    }
    void TearDown() override {
        window.reset();
        EditorHost() = TEditorHost{};
    }

    // The answer of Fn with its data unit, as the terminal sends it.
    void Answer(uint8_t afn, uint16_t fn, const std::vector<uint8_t>& data, uint16_t pn = 0) {
        TerminalSim::Uplink u;
        u.Afn = afn;
        u.Pn = pn;
        u.Fn = fn;
        u.Data = data;
        const auto bytes = sim.Build(u);
        window->ParseInBuf(bytes.data(), static_cast<int>(bytes.size()), kNoConnection);
    }

    MainFormEnv env;
    RecordingPrompt prompt;
    DialogScript script;
    TerminalSim sim;
    std::unique_ptr<TMainForm> window;
};

TEST_F(EditorEntriesTest, EveryEntryIsOnTheMenuOpensTakesItsAnswerAndBuildsItsUnit) {
    std::vector<const TEditorEntry*> entries = EditorEntries();
    std::erase_if(entries, [](const TEditorEntry* e) { return !e->Answered(); });
    ASSERT_EQ(entries.size(), 154u);
    TReplySubscriptions& replies = window->ReplyDispatch().Replies();
    // The start-up forms not yet replaced by their command, by AFN and Fn (entries of one Fn
    // for other terminal types share the subscription).
    std::multiset<std::pair<int, int>> startup;
    for (const TEditorEntry* e : entries)
        if (e->CreateAtStartup && e->Fills) startup.insert({e->AnswerAfn(), e->Fn});
    for (const TEditorEntry* e : entries) {
        SCOPED_TRACE(Format("AFN %.2x F%d", e->Afn, e->Fn));
        ASSERT_FALSE(e->MenuItems.empty());
        for (const std::string& item : e->MenuItems) {
            const TMenuRow* row = FindMenuRow(item);
            ASSERT_NE(row, nullptr) << item;
            EXPECT_EQ(row->Kind, TMenuKind::ParamSet);
            EXPECT_EQ(row->Afn, e->Afn);
            EXPECT_EQ(row->Fn, e->Fn);
            // An item the type's profile hides (another type's variant) is disabled with it.
            const QAction* action = window->MenuItem(QString::fromStdString(item));
            EXPECT_TRUE(action->isEnabled() || !action->isVisible()) << item;
            EXPECT_NE(MenuHandlers().Find(*row), nullptr) << item;
        }
        for (const TMenuRow& row : MenuTable()) {
            if (row.Kind == TMenuKind::QueryFn && row.Afn == e->AnswerAfn() && row.Fn == e->Fn) {
                // Items the type's profile hides (another type's variant) are disabled with it.
                const QAction* item = window->MenuItem(QString::fromStdString(row.Name));
                EXPECT_TRUE(item->isEnabled() || !item->isVisible()) << row.Name;
                EXPECT_NE(MenuHandlers().Find(row), nullptr) << row.Name;
            }
        }

        const std::vector<uint8_t> unit = EntryAnswer(*e);
        // An editor no answer fills may write its unit without an object (TNoUnit).
        if (e->Fills) {
            ASSERT_FALSE(unit.empty());
        }
        // A form made at start-up is there, and subscribed, until the command replaces it.
        EXPECT_EQ(replies.Has(e->AnswerAfn(), e->Fn), startup.count({e->AnswerAfn(), e->Fn}) > 0);
        if (e->CreateAtStartup && e->Fills) startup.erase(startup.find({e->AnswerAfn(), e->Fn}));
        // An entry of other terminal types is tried under the first type it serves.
        int type = 0;
        while (!e->Serves(type)) ++type;
        ASSERT_LE(type, 6);
        Globals().CurTermType = type;
        {
            std::unique_ptr<TEditorForm> form = e->Open();
            ASSERT_NE(form, nullptr);
            // (A form no answer fills leaves the subscription of a start-up variant of its Fn.)
            EXPECT_EQ(replies.Has(e->AnswerAfn(), e->Fn), e->Fills || startup.count({e->AnswerAfn(), e->Fn}) > 0);
            // The answer must write the edits it fills; edits outside the unit (an opener's own
            // checks) keep what the form had.
            std::map<QLineEdit*, QString> kept;
            // (A spin edit's text is no answer's mark: it is read as a number, and "?" refused.)
            for (QLineEdit* edit : form->findChildren<QLineEdit*>())
                if (edit->objectName() != "ControlEdit" && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
                    kept[edit] = edit->text();
                    edit->setText("?");
                }
            // (A form's own check of what is typed may refuse the "?".)
            prompt.calls.clear();
            auto rowsAfter = [&form] {
                size_t n = 0;
                for (const auto& [name, rows] : ReadControls(*form).Tables()) n += rows.size();
                return n;
            };
            const size_t rowsBefore = rowsAfter();
            // The point editors take the answer's Pn, which their commits check (F29, F30, F31).
            if (!unit.empty()) Answer(e->AnswerAfn(), e->Fn, unit, EntryAnswerPn(*e));
            // Rows an answer adds to a list count as written.
            int written = rowsAfter() > rowsBefore ? 1 : 0;
            for (auto& [edit, text] : kept) {
                if (edit->text() != "?")
                    ++written;
                else
                    edit->setText(text);
            }
            // (A form whose answer fills a list may write no edit.)
            if (!kept.empty() && e->Fills && form->findChildren<QTreeWidget*>().isEmpty()) {
                EXPECT_GT(written, 0);
            }
            // The port F225 (COR) is sent to, which its answer does not show, is typed.
            if (QLineEdit* port = form->EditNamed("xzqhEdit"); port && e->Fn == 225 && port->text().isEmpty())
                port->setText("1");
            TSendFrameStream built;
            // (A form that sends by itself has no unit to build here: its commit would send.)
            if (e->Fills) {
                if (e->Build) form->CommitButtonClick();  // the checks pass on the answer's values
                EXPECT_TRUE(prompt.calls.empty()) << (prompt.calls.empty() ? "" : prompt.calls[0].text);
                if (e->Build) e->Build(*form, built);
            } else if (e->Build) {
                // A form no answer fills may start with fields its checks refuse.
                RunGuarded([&] {
                    form->CommitButtonClick();
                    e->Build(*form, built);
                });
            }
            prompt.calls.clear();
            // A form no answer fills builds from what it started with; a query-only form
            // builds nothing.
            if (e->Fills && e->Build) {
                EXPECT_EQ(Hex(std::vector<uint8_t>(built.Memory() + 18, built.Memory() + built.Size())), Hex(unit));
            }
        }
        EXPECT_EQ(replies.Has(e->AnswerAfn(), e->Fn), startup.count({e->AnswerAfn(), e->Fn}) > 0);
        Globals().CurTermType = 0;
    }
}

// Every form the menus open (each editor entry under a terminal type it serves, then every
// other item of the window's menus and of the terminal list's popup menu), as a user on a
// 1366 x 768 screen meets it: the window fits the screen or scrolls its content, every column
// shows its title whole, and no title is a class name. Modal forms are checked where they
// would run and then cancelled; modeless ones when they show.
TEST_F(EditorEntriesTest, EveryFormFitsTheScreenShowsItsColumnTitlesAndHasACaption) {
    // A 1366 x 768 screen less a 40-pixel task bar, and the window's title bar and frame.
    const QSize room(1366 - 16, 768 - 40 - 40);
    std::set<QString> checked;
    std::string via;
    const auto check = [&](QWidget& w) {
        SCOPED_TRACE(via + " " + w.objectName().toStdString());
        checked.insert(w.objectName());
        w.show();
        const QString title = w.windowTitle();
        const QString name = w.objectName();
        EXPECT_FALSE(title.trimmed().isEmpty());
        for (const QString& cls : {QString::fromLatin1(w.metaObject()->className()), name, name.mid(1)})
            EXPECT_NE(title.toStdString(), cls.toStdString());
        w.layout()->activate();
        const QSize need = w.layout()->totalMinimumSize();
        if (!FitScrollArea(w)) {
            EXPECT_LE(need.width(), room.width()) << title.toStdString();
            EXPECT_LE(need.height(), room.height()) << title.toStdString();
        }
        for (QHeaderView* h : w.findChildren<QHeaderView*>()) {
            if (h->orientation() != Qt::Horizontal || h->isHidden() || !h->model()) continue;
            for (int i = 0; i < h->count(); ++i) {
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (h->isSectionHidden(i)) continue;
                EXPECT_GE(h->sectionSize(i), h->fontMetrics().horizontalAdvance(text)) << text.toStdString();
            }
            // A shown list shows every column, unless it is wider than a screen can take.
            auto* view = qobject_cast<QAbstractItemView*>(h->parentWidget());
            if (view && view->isVisible() && h->length() <= 1200) {
                EXPECT_LE(h->length(), view->viewport()->width()) << h->length();
            }
        }
        w.hide();
    };
    Dialogs::SetRunner([&](QDialog& form) {
        check(form);
        return static_cast<int>(QDialog::Rejected);
    });
    prompt.files.assign(10, QString());  // file dialogs (the list's import and export) cancelled
    RunEveryEntry([&](const TEditorEntry& e) { via = e.MenuItems.front(); });
    for (QAction* a : window->findChildren<QAction*>()) {
        const std::string name = a->objectName().toStdString();
        const TMenuRow* row = FindMenuRow(name);
        if (a->menu() || !a->isEnabled() || name.empty() || name == "BtnExit" ||
            (row && row->Kind == TMenuKind::ParamSet))
            continue;
        via = name;
        const QWidgetList before = QApplication::topLevelWidgets();
        a->trigger();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible() && t != window.get()) {
                check(*t);
                t->close();
            }
    }
    Dialogs::SetRunner({});
    for (const char* form : {"TA4F33SetForm", "TA4F65SetForm", "TProduceForm", "TConfigForm", "TSetServerForm",
                             "TAddTermForm", "TFFileDownload", "TfrmVerifyMain", "TParamForm", "TFA6F12SetNEW"})
        EXPECT_TRUE(checked.count(QString::fromLatin1(form))) << form;
}

// The commands of the other AFN: their items are enabled, name their AFN and Fn, and the form
// opens without subscribing to any answer.
TEST_F(EditorEntriesTest, CommandEntriesAreOnTheMenuAndOpenTheirForm) {
    int commands = 0;
    for (const TEditorEntry* e : EditorEntries()) {
        if (e->Answered()) continue;
        ++commands;
        SCOPED_TRACE(Format("AFN %.2x F%d", e->Afn, e->Fn));
        for (const std::string& item : e->MenuItems) {
            const TMenuRow* row = FindMenuRow(item);
            ASSERT_NE(row, nullptr) << item;
            EXPECT_NE(row->Kind, TMenuKind::ParamSet);
            EXPECT_EQ(row->Afn, e->Afn);
            EXPECT_EQ(row->Fn, e->Fn);
            // Items no type shows are disabled with their visibility; their command is there.
            EXPECT_NE(MenuHandlers().Find(*row), nullptr) << item;
            if (row->Design) {
                EXPECT_TRUE(window->MenuItem(QString::fromStdString(item))->isEnabled()) << item;
            }
        }
        // (A parameter editor of the same Fn may be subscribed from start-up.)
        const bool subscribed = window->ReplyDispatch().Replies().Has(0x0A, e->Fn);
        std::unique_ptr<TEditorForm> form = e->Open();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(window->ReplyDispatch().Replies().Has(0x0A, e->Fn), subscribed);
    }
    EXPECT_GT(commands, 0);
}

TEST_F(EditorEntriesTest, ParameterItemsAreEnabledExactlyWhenTheirEntryExists) {
    int enabled = 0;
    for (const TMenuRow& row : MenuTable()) {
        if (row.Kind != TMenuKind::ParamSet) continue;
        const bool has = FindEditorByMenuItem(row.Name) != nullptr;
        // An item the type's profile hides reads as disabled whatever its handler.
        const QAction* item = window->MenuItem(QString::fromStdString(row.Name));
        if (item->isVisible()) {
            EXPECT_EQ(item->isEnabled(), has) << row.Name;
        }
        EXPECT_EQ(MenuHandlers().Find(row) != nullptr, has) << row.Name;
        enabled += has;
    }
    EXPECT_EQ(enabled, 153);
    // Of two entries that clash, the one registered second would be left out: which one that
    // is, is the link order's choice.
    EXPECT_EQ(RefusedEditorEntries(), std::vector<std::string>{});
}

// Every object name of the main window's controls and of the editor forms and their
// controls: none of them may appear in the protocol core's sources.
TEST_F(EditorEntriesTest, TheProtocolCoreNamesNoFormControlOrTool) {
    std::set<QString> names;
    // Menus carry the AFN in their names; they are the menu table's, not controls.
    auto collect = [&names](const QWidget& root) {
        names.insert(root.objectName());
        for (const QWidget* w : root.findChildren<QWidget*>())
            if (!qobject_cast<const QMenu*>(w)) names.insert(w->objectName());
    };
    collect(*window);
    for (const TEditorEntry* e : EditorEntries()) collect(*e->Open());
    for (const char* tool :
         {"TProduceForm", "TA5F5XForm", "TAEEntryForm", "TAEyibanForm", "TAEInnerForm", "TFQueryF1", "TfrmVerifyMain",
          "TACF248SForm", "TADF248SForm", "TFFileDownload", "TAFF1SetForm", "TFormCheckDate"})
        names.insert(QString::fromLatin1(tool));
    std::erase_if(names, [](const QString& n) { return n.isEmpty() || n.startsWith("qt_"); });
    // Control names the meter forms must carry that are also ordinary words of the protocol.
    for (const char* word : {"Idx", "PW", "R1", "R2", "PortNo", "ss", "List", "Baud", "BC"})
        names.erase(QString::fromLatin1(word));
    ASSERT_GT(names.size(), 100u);

    int files = 0;
    QDirIterator it(QStringLiteral(TERMBENCH_SOURCE_DIR "/src/PubDef"), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++files;
        for (const QString& n : names) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(n)));
            EXPECT_FALSE(text.contains(word)) << f.fileName().toStdString() << " names " << n.toStdString();
        }
    }
    EXPECT_GT(files, 50);
}

}  // namespace
