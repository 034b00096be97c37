// The menu table, the menus built from it, the type profiles over them and the dispatch.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/MenuTable.h"
#include "console/SCommer.h"
#include "console/UnitMain.h"
#include "fakes/RecordingPrompt.h"
#include "platform/ProgramDir.h"

namespace {

// Turns a failed lookup into an exception that carries the name, so a mistyped or removed row
// fails the test with a readable message instead of a null dereference. It is meant for rows that
// must exist; a test that expects a row to be missing calls FindMenuRow itself.
const TMenuRow& Row(const std::string& name) {
    const TMenuRow* r = FindMenuRow(name);
    if (!r) throw std::runtime_error("no menu row " + name);
    return *r;
}

// One pass in table order proves both rules. The set holds the rows read so far, so a parent
// listed after its child is not found, and a repeated name makes insert return false.
TEST(MenuTable, ParentsComeFirstAndNamesAreUnique) {
    std::set<std::string> seen;
    for (const TMenuRow& r : MenuTable()) {
        EXPECT_TRUE(seen.insert(r.Name).second) << r.Name;
        if (!r.Parent.empty()) {
            EXPECT_TRUE(seen.count(r.Parent)) << r.Name;
            // Row throws if the parent is nowhere in the table, which ends the test here instead
            // of going on to the next row.
            EXPECT_EQ(Row(r.Parent).Kind, TMenuKind::Menu) << r.Name;
        }
        EXPECT_FALSE(r.Caption.empty()) << r.Name;
    }
}

// Items of every menu, with their parent's caption and their own, as the command tables give
// them.
TEST(MenuTable, CaptionsAndPlacesOfTheCommandTables) {
    // The parent is given by the caption a user sees, not by its row name, so a case checks both
    // the link to the parent and the parent's text.
    struct Case {
        const char* name;
        const char* parentCaption;
        const char* caption;
    };
    // Leading, doubled and trailing spaces and odd brackets are part of the expected text, because
    // the comparison is exact. A trailing space also selects the prefix check below, so trimming
    // one changes what its case tests.
    const Case cases[] = {
        {"BtnConfig", "系统(&S)", "报文配置"},
        {"BtnSelect", "系统(&S)", "选择终端类型"},
        {"miUpdatePro", "系统(&S)", "升级后台"},
        {"P1", "工具", "生产调试(&P)"},
        {"FTP1", "远程升级(&U)", "FTP升级终端"},
        {"N6", "校表(&X)", "手动校表"},
        {"AFN4FN001", "组1", "001 终端通信参数设置"},
        {"AFN4FN009", "组2 ", " 009 终端事件记录配置设置"},
        {"AFN4FN057", "组8", "057  终端声音告警允许∕禁止设置"},
        {"AFN4FN085_QV", "组11", "085  终端地址及行政区号设置"},
        {"AFN4FN97COR", "组13", "97 停电数据采集配置参数"},
        {"AFN4FN218", "组28", "218 扩展参数  "},
        {"AFN4FN250", "组31", "250 终端地址设置"},
        {"AFN4FN801", "组101", "801 终端抄读电压电流时段设置"},
        {"AFNA4FN002", "组1", "002  补抄深度"},
        {"AFNAFN001", "组1", "001 终通信参数设置"},
        {"AFNAFN010", "组2", "010 终端电能表 交流采样装置配置参数"},
        {"N225Vavodo1", "组29", "226 控制模块自定义参数Vavodo)"},
        {"AFNAFN244", "组31", "244  终端参数密码"},
        {"AFN5FN001", "组1", "001 遥控跳闸"},
        {"mniF57ERC1", "组8", "F57  删除指定事件代码ERC下的全部事件"},
        {"AFN5FN150", "组19", "150 复位测量点参数变更标志"},
        {"N7", "008 密钥更新", "主控公钥更新  3"},
        {"AFN6FN021", "密钥协商(6)", "021 转加密授权(新376.1)"},
        {"N17", "密钥协商新(6)", "会话初始化及恢复"},
        {"AFN09F248", "组31", "248  载波模块版本信息"},
        {"AFN0BF1", "请求任务数据", "F1  请求定时上报1类数据任务"},
        {"AFNEFN003", "3类数据(&E)", "F3 按事件代码ERC请求事件"},
        {"AFN10F001", "组1", " 001 透明转发"},
        {"AFN10F013", "组2", " 013 查询对批量电表下发任务的执行状态(新376.1)"},
        {"AFNFFN001", "文件传输(F)", " 001 文件传输方式1"},
        {"N1611M1", "组21", " 161 正向有功电能示值（总、费率1~M）"},
        {"N1951M1", "组25", "195 反向有功最大需量及发生时间（总、费率1~M）"},
        // Class-1 and class-2 items: catalogue names under the group's prefix, or as listed.
        {"AFNCF002", "组1", "002  终端日历时钟"},
        {"AFNCF017", "组3", "017  当前总加有功功率"},
        {"AFNCF185", "组24", " F185 "},
        {"AFNCF169COR", "组22", " 169 集中抄表中继路由信息(新376.1)"},
        {"AFNCF203", "组26", " F203 最近十次C相过载记录"},
        {"AFNCF245COR", "组31", "245 终端事件分类数据"},
        {"N2491", "组101", "249 读写falsh次数统计"},
        {"AFNCF801", "组101", "801 集中器下所有电表当前正向有功电能示值(带地址)"},
        {"AFNDFN001", "组1", "001  "},
        {"AFNDFN153", "组19", " 153 日冻结测量点分相正向有功电能示值"},
        {"AFNDFN032", "组4", "032  日电能表断相数据"},
        {"AFNDFN205", "组26", "205 第五时区冻结正向有功电能示值"},
        {"mniN21", "组7", "055  终端日集中抄表统计信息"},
        {"N250falsh1", "组101", "250 读写falsh次数统计（月数据）"},
    };
    // For example "001  " for AFNDFN001 compares just the first five bytes of the row's caption,
    // while "001 遥控跳闸" must match in full. The check looks at the last character, so a case needs
    // a caption that is not empty.
    for (const Case& c : cases) {
        const TMenuRow& r = Row(c.name);
        EXPECT_EQ(Row(r.Parent).Caption, c.parentCaption) << c.name;
        // Catalogue captions are checked by their prefix where the name is the catalogue's.
        if (std::string(c.caption).back() == ' ')
            EXPECT_EQ(r.Caption.substr(0, std::string(c.caption).size()), c.caption) << c.name;
        else
            EXPECT_EQ(r.Caption, c.caption) << c.name;
    }
    // This caption ends in spaces, so the loop compared it as a prefix; here it is pinned in full,
    // with nothing after the two spaces.
    EXPECT_EQ(Row("AFN4FN218").Caption, "218 扩展参数  ");
    // Group captions such as "组1" and "组101" occur under several menus, so the caption check above
    // can't tell which menu a group hangs from. These two go by the parent's row name.
    EXPECT_EQ(Row("AFNCG1").Parent, "AFNC");
    EXPECT_EQ(Row("AFNDG101").Parent, "AFND");
}

// The request a row stands for is held in its columns and can't be read off its name: AFN4FN150
// asks with AFN 0x0A, and N0071M1 is AFN 0x1D, Fn 7.
TEST(MenuTable, RequestColumns) {
    struct Case {
        const char* name;
        TMenuKind kind;
        int afn, fn, pnKind, timeKind;
    };
    // One AFN spreads over several kinds, so the kind is checked for each row: with 0x0D, Fn 1 is
    // a history query, Fn 73 a curve and Fn 801 a result view. The row of kind None carries -1 as
    // its AFN.
    const Case cases[] = {
        {"AFNCF012", TMenuKind::QueryFn, 0x0C, 12, 0, 0},
        {"AFNCF012COR", TMenuKind::QueryFn, 0x0C, 12, 0, 0},
        {"AFNCF017", TMenuKind::QueryFn, 0x0C, 17, 1, 0},
        {"AFNCF025", TMenuKind::QueryFn, 0x0C, 25, 2, 0},
        {"AFNCF073", TMenuKind::QueryFn, 0x0C, 73, 3, 0},
        {"AFNCF216", TMenuKind::QueryFn, 0x0C, 216, 2, 0},
        {"AFNCF218", TMenuKind::QueryFn, 0x0C, 218, 2, 0},
        {"AFNCF248", TMenuKind::ResultView, 0x0C, 248, 0, 0},
        {"AFNDFN001", TMenuKind::QueryHistory, 0x0D, 1, 2, 3},
        {"AFNDFN057", TMenuKind::QueryHistory, 0x0D, 57, 1, 3},
        {"AFNDFN017", TMenuKind::QueryHistory, 0x0D, 17, 2, 2},
        {"N250falsh1", TMenuKind::QueryHistory, 0x0D, 250, 0, 2},
        {"AFNDFN073", TMenuKind::QueryCurve, 0x0D, 73, 1, 0},
        {"AFNDFN138", TMenuKind::QueryCurve, 0x0D, 138, 3, 0},
        {"AFNDFN801", TMenuKind::ResultView, 0x0D, 801, 0, 0},
        {"N0071M1", TMenuKind::QueryHistory, 0x1D, 7, 2, 3},
        {"N0971", TMenuKind::QueryCurve, 0x1D, 97, 2, 0},
        {"AFNAFN010", TMenuKind::TableQuery2, 0x0A, 10, 0, 0},
        {"AFNAFN014", TMenuKind::TableQuery1, 0x0A, 14, 0, 0},
        {"AFNAFN204G", TMenuKind::TableQuery2, 0x0A, 204, 0, 0},
        {"AFNAFN039", TMenuKind::DataConfig, 0x0A, 39, 0, 0},
        {"AFNAFN092", TMenuKind::QueryFn, 0x0A, 92, 7, 0},
        {"AFN4FN150", TMenuKind::QueryFn, 0x0A, 150, 0, 0},
        {"AFN4FN244", TMenuKind::None, -1, 0, 0, 0},
        {"AFNA4FN001", TMenuKind::ParamSet, 0xA4, 1, 0, 0},
        {"AFN5FN010", TMenuKind::QueryFn, 0x05, 10, 1, 0},
        {"AFN5FN026", TMenuKind::QueryFn, 0x05, 26, 0, 0},
        {"AFN5FN009", TMenuKind::Control, 0x05, 9, 0, 0},
        {"AFN09F10COR", TMenuKind::QueryFn, 0x09, 10, 0, 0},
        {"AFN8", TMenuKind::QueryFn, 0x08, 0, 0, 0},
        {"AFN0BF2", TMenuKind::QueryHistory, 0x0B, 2, 5, 5},
        {"AFN1", TMenuKind::Reset, 0x01, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TMenuRow& r = Row(c.name);
        EXPECT_EQ(r.Kind, c.kind) << c.name;
        EXPECT_EQ(r.Afn, c.afn) << c.name;
        EXPECT_EQ(r.Fn, c.fn) << c.name;
        EXPECT_EQ(r.PnKind, c.pnKind) << c.name;
        EXPECT_EQ(r.TimeKind, c.timeKind) << c.name;
    }
    // Fn that no class-1 item asks for.
    for (const char* absent : {"AFNCF001", "AFNCF013", "AFNCF163", "AFNCF164", "AFNCF240", "AFNDFN250"})
        EXPECT_EQ(FindMenuRow(absent), nullptr) << absent;
}

TEST(MenuTable, ProfilesTouchOnlyTheProtocolMenus) {
    EXPECT_TRUE(MenuProfile(2).empty());
    EXPECT_TRUE(MenuProfile(6).empty());
    EXPECT_TRUE(MenuProfile(200).empty());
    // The iterator pair is valid only if both calls return the same container, so ProtocolMenus
    // has to hand out a reference.
    const std::set<std::string> protocol(ProtocolMenus().begin(), ProtocolMenus().end());
    for (int type : {0, 1}) {
        for (const auto& [name, visible] : MenuProfile(type)) {
            // Climbs from the item to the row without a parent, as from AFNCG1 to AFNC, and tests
            // that top menu. The climb ends because parents stand earlier in the table than their
            // children.
            std::string top = name;
            while (!Row(top).Parent.empty()) top = Row(top).Parent;
            EXPECT_TRUE(protocol.count(top)) << name;
        }
    }
}

// A main window in a folder of its own, without serial device, message boxes or program end.
// A main window whose dispatch table holds only the window's own commands: what other tests
// (or the program's editors) put there is set aside while a test runs.
class Menus : public ::testing::Test {
protected:
    // The window comes last because its creation already uses what is prepared here: the folder,
    // the port list, the globals and the handler table.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        TCOMMER::SetPortLister([] { return std::vector<std::string>{}; });
        Globals().Reset();
        // Leaves an empty table behind and keeps the old one. It must happen before the window
        // exists, or the window's own commands would be set aside too.
        handlers = std::exchange(MenuHandlers(), TMenuHandlers{});
        TMainForm::ApplicationTerminate = [] {};
        form = std::make_unique<TMainForm>();
    }
    // The window goes first, while the test's table and hooks are still in place; only then is the
    // shared state put back for the tests that follow.
    void TearDown() override {
        form.reset();
        MenuHandlers() = std::move(handlers);
        TMainForm::ApplicationTerminate = [] { QCoreApplication::quit(); };
        TCOMMER::SetPortLister({});
        SetProgramDir("");
        Globals().Reset();
    }
    // Reads the action's own flag, so the window needn't be shown and a hidden parent menu doesn't
    // count. An unknown name throws; otherwise EXPECT_FALSE(Visible(...)) could pass on a typing
    // error.
    bool Visible(const char* name) const {
        QAction* a = form->MenuItem(name);
        if (!a) throw std::runtime_error(std::string("no menu item ") + name);
        return a->isVisible();
    }
    std::vector<std::string> VisibleTopLevel() const {
        std::vector<std::string> out;
        for (QAction* a : form->menuBar()->actions())
            if (a->isVisible()) out.push_back(a->objectName().toStdString());
        return out;
    }

    QTemporaryDir dir;
    RecordingPrompt prompt;
    TMenuHandlers handlers;  // the table before the test
    // Held by pointer so that SetUp can create the window after its preparations and TearDown can
    // destroy it before undoing them.
    std::unique_ptr<TMainForm> form;
};

TEST_F(Menus, BuiltMenusFollowTheTable) {
    for (const TMenuRow& r : MenuTable()) {
        QAction* a = form->MenuItem(QString::fromStdString(r.Name));
        ASSERT_NE(a, nullptr) << r.Name;
        EXPECT_EQ(a->text().toStdString(), r.Caption) << r.Name;
        // BtnConfig is made visible by the window's creation; everything else as designed.
        EXPECT_EQ(a->isVisible(), r.Design || r.Name == "BtnConfig") << r.Name;
        if (!r.Parent.empty()) {
            // Needs no null check of its own: parents come first in the table, so the assertion
            // above has already passed for this one in an earlier round.
            QAction* parent = form->MenuItem(QString::fromStdString(r.Parent));
            ASSERT_NE(parent->menu(), nullptr) << r.Name;
            EXPECT_TRUE(parent->menu()->actions().contains(a)) << r.Name;
        }
    }
}

TEST_F(Menus, TypesWithoutProfileShowOnlyTheMenusVisibleAtDesign) {
    form->SelectTermType(3);
    const std::vector<std::string> expected = {"S1", "N1", "AFN6", "AFN6New", "AFN1D", "AFNF", "AFNA4", "AFN54"};
    std::vector<std::string> shown = VisibleTopLevel();
    // Compared as sets, so the order of the menus on the bar doesn't matter here.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
              std::set<std::string>(expected.begin(), expected.end()));
}

// Selecting a type without a profile stores the type but hides nothing, so the menus shown depend
// on the types chosen before: here CurTermType is 3 while the menus are still those of type 0.
TEST_F(Menus, ALaterTypeWithoutProfileKeepsTheMenusOfTheTypeBefore) {
    form->SelectTermType(0);
    form->SelectTermType(3);
    for (const std::string& menu : ProtocolMenus()) EXPECT_TRUE(Visible(menu.c_str())) << menu;
    EXPECT_TRUE(Visible("AFNCF012"));
    EXPECT_EQ(Globals().CurTermType, 3);
}

// A profile sets just the items it lists and leaves the others alone, so the result depends on the
// path. AFN4FN204 is hidden after type 0 alone, but visible after 0, 1, 0, because type 1 showed
// it and type 0 doesn't take it back.
TEST_F(Menus, UntouchedItemsKeepWhatTheProfileBeforeGaveThem) {
    form->SelectTermType(0);
    EXPECT_FALSE(Visible("AFN4FN204"));  // "204  ...(Vavodo)" stays hidden from a fresh start
    form->SelectTermType(1);
    form->SelectTermType(0);
    EXPECT_TRUE(Visible("AFN4FN204"));

    form->SelectTermType(1);
    EXPECT_TRUE(Visible("AFN5FN060"));  // "F60 切换到Shell" was shown by type 0
}

// The counterpart of the test above: the same type 1, but without type 0 before it, so nothing has
// shown AFN5FN060 yet. It relies on each test getting a window of its own.
TEST_F(Menus, ShellItemHiddenForType1FromAFreshStart) {
    form->SelectTermType(1);
    EXPECT_FALSE(Visible("AFN5FN060"));
    EXPECT_FALSE(Visible("AFN5FN061"));
}

TEST_F(Menus, ExactlyOneF10ConfigurationItemPerType) {
    // Going 1, 0, 1 tests the switch in both directions. Since unlisted items keep their state,
    // each profile has to hide the other type's item as well as show its own.
    for (int type : {1, 0, 1}) {
        form->SelectTermType(static_cast<uint8_t>(type));
        int shown = 0;
        for (QAction* a : form->MenuItem("AFN9G2")->menu()->actions())
            if (a->isVisible() && a->text().startsWith("010")) {
                ++shown;
                EXPECT_EQ(a->objectName(), type == 1 ? "AFN09F10COR" : "AFN09F10");
            }
        EXPECT_EQ(shown, 1) << "type " << type;
    }
}

// Differs from a type that is in the table but has no profile: type 3 brings up N1 on a fresh
// window, while 200 leaves it hidden. The number is stored all the same, and no message appears.
TEST_F(Menus, TypeOutsideTheTableChangesOnlyTheType) {
    form->SelectTermType(200);
    EXPECT_EQ(Globals().CurTermType, 200);
    EXPECT_FALSE(Visible("N1"));
    EXPECT_FALSE(Visible("AFN4"));
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(Menus, DispatchByNameWinsOverKindAndItemsWithoutHandlerAreDisabled) {
    QAction* item = form->MenuItem("AFNCF002");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(form->MenuItem("BtnConfig")->isEnabled());
    EXPECT_TRUE(form->MenuItem("AFN4FN244")->isEnabled());  // does nothing, as designed
    EXPECT_TRUE(form->MenuItem("F41")->isEnabled());        // the send engine's resend

    std::vector<std::string> calls;
    // Numbers are written in decimal, so AFN 0x0C with Fn 2 is recorded as "12/2". The lambda
    // refers to the local list, so it is taken out of the table again before the test ends.
    MenuHandlers().SetByKind(TMenuKind::QueryFn, [&](TMainForm& f, const TMenuRow& r) {
        EXPECT_EQ(&f, form.get());
        calls.push_back("kind " + r.Name + " " + std::to_string(r.Afn) + "/" + std::to_string(r.Fn));
    });
    MenuHandlers().SetByName("AFNCF003", [&](TMainForm&, const TMenuRow& r) { calls.push_back("name " + r.Name); });
    // The enabled state of the items is brought in line with the table here, so this call follows
    // each change to the handlers before the state is checked.
    form->RefreshMenuHandlers();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    form->MenuItem("AFNCF003")->trigger();
    // The key takes the same route as a menu click: the row AFN09F1 has no handler by name, so the
    // one for its kind receives it.
    form->FormKeyDown(Qt::Key_F9);  // the terminal version query of AFN 09H F1
    MenuHandlers().SetByKind(TMenuKind::QueryFn, nullptr);
    MenuHandlers().SetByName("AFNCF003", nullptr);
    form->RefreshMenuHandlers();
    EXPECT_FALSE(item->isEnabled());
    // AFNCF003 appears once, under its name: the handler by name replaces the one for the kind and
    // doesn't run in addition to it.
    EXPECT_EQ(calls, (std::vector<std::string>{"kind AFNCF002 12/2", "name AFNCF003", "kind AFN09F1 9/1"}));
}

// The index names, for every item, the way its handler is found and the file that set it: the
// caller's, and the same precedence as Find.
TEST(MenuDispatch, SourceOfNamesTheWayAndTheCallersFile) {
    // A table of its own, so the shared one stays untouched and each step below adds exactly one
    // way. The handlers are added from the weakest to the strongest: kind, then rows, then name.
    TMenuHandlers h;
    const auto none = [](TMainForm&, const TMenuRow&) {};
    const TMenuRow& third = Row("AFNCF003");
    const TMenuRow& fourth = Row("AFNCF004");
    EXPECT_EQ(h.SourceOf(third).Way, TMenuHandlers::TWay::None);
    h.SetByKind(TMenuKind::QueryFn, none);
    // The predicate picks Fn 3 and not Fn 4, so the third row moves to this handler while the
    // fourth stays with the one for its kind.
    h.SetForRows(
        TMenuKind::QueryFn, "thirds", [](const TMenuRow& r) { return r.Fn == 3; }, none);
    const TMenuHandlers::TSource rows = h.SourceOf(third);
    EXPECT_EQ(rows.Way, TMenuHandlers::TWay::ForRows);
    EXPECT_EQ(rows.Key, "thirds");
    // Asserted, because building a std::string from a null pointer is undefined. Only the end of
    // the path is compared, so the folder the sources are built in doesn't matter.
    ASSERT_NE(rows.File, nullptr);
    EXPECT_TRUE(std::string(rows.File).ends_with("tests/console/MenuTest.cpp")) << rows.File;
    EXPECT_EQ(h.SourceOf(fourth).Way, TMenuHandlers::TWay::ByKind);
    h.SetByName("AFNCF003", none);
    EXPECT_EQ(h.SourceOf(third).Way, TMenuHandlers::TWay::ByName);
    EXPECT_NE(h.Find(third), nullptr);
    // A null handler removes the entry instead of blocking the row, so the search falls through to
    // the next way that matches.
    h.SetByName("AFNCF003", nullptr);  // taken back: the rows' handler again
    EXPECT_EQ(h.SourceOf(third).Way, TMenuHandlers::TWay::ForRows);
}

// The exception has to be caught before it leaves trigger(), or it would escape into this test. It
// ends as one message that contains the exception's text, whatever words surround it.
TEST_F(Menus, AHandlerErrorIsReportedAndGoesNoFurther) {
    MenuHandlers().SetByName("AFNCF002", [](TMainForm&, const TMenuRow&) { throw std::runtime_error("boom"); });
    form->RefreshMenuHandlers();
    form->MenuItem("AFNCF002")->trigger();
    MenuHandlers().SetByName("AFNCF002", nullptr);
    ASSERT_EQ(prompt.calls.size(), 1u);
    EXPECT_NE(prompt.calls[0].text.find("boom"), std::string::npos);
}

}  // namespace
