// The parameter manager: its Fn menu, freeze table and lock, and the parameter-set file
// written and read page by page in a temporary current directory.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <algorithm>
#include <string>
#include <vector>

#include "PubDef/Common/Globals.h"
#include "console/UnitMain.h"
#include "fakes/IniReports.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "platform/Dialogs.h"
#include "platform/FormBuilder.h"
#include "platform/IniFile.h"
#include "tools/frmParam.h"
#include "platform/DataSetGrid.h"

namespace {

// The name is relative, so it resolves against the current directory. That is why the tests move
// into a temporary directory before the form or an IniFile touches it.
constexpr const char* kFile = "CanShuConfig.ini";

// Button1 writes the shown page to the file and Button3 reads it back. A test checks the form's
// side through the control values and the file's side through Get, so a fault in one direction
// cannot hide one in the other.
class ParamFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The terminal type is global state that outlives a form, so it is reset on both sides of
        // a test and one test's type cannot shape the next one's menu.
        Globals().Reset();
        // This is stored before the assertion because gtest still runs TearDown after a fatal
        // failure here, and TearDown needs a path to go back to.
        saved_ = QDir::currentPath();
        ASSERT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override {
        // The process must leave the directory before dir_ is destroyed, which happens after
        // TearDown, because some platforms refuse to remove a current directory.
        QDir::setCurrent(saved_);
        Globals().Reset();
    }

    // A fresh form on the page (and sub-page) given.
    std::unique_ptr<TParamForm> Form(int page, int sub = 0) {
        auto f = std::make_unique<TParamForm>();
        Show(*f, page, sub);
        return f;
    }
    // The array is indexed by page number and holds the name of that page's inner tab widget, or
    // null where it has none. It has entries for pages 0 to 10, so the range check must come
    // before the lookup. The sub index is zero-based: page 3 with sub 2 shows measuring point 3,
    // whose controls end in "_3".
    static void Show(TParamForm& f, int page, int sub = 0) {
        f.PageCtrl->setCurrentIndex(page);
        const char* subs[] = {nullptr, nullptr, nullptr, "PageControl2", "PageControl3", "PageControl4",
                              nullptr, nullptr, "PageControl5", "PageControl6", "PageControl7"};
        if (page <= 10 && subs[page]) f.findChild<QTabWidget*>(subs[page])->setCurrentIndex(sub);
    }
    static std::string Get(const char* section, const std::string& key) {
        return IniFile(kFile).ReadString(section, key, "<none>");
    }
    static void Put(const char* section, const std::string& key, const std::string& value) {
        IniFile(kFile).WriteString(section, key, value);
    }
    static bool Exists() { return QFile::exists(kFile); }

    // Messages collect in calls instead of waiting for a user. An empty list at the end of a test
    // means that the form complained of nothing.
    RecordingPrompt prompt;

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Values come back as text whatever the control: a ticked box reads "1", an unticked one "0", and
// a combo box gives its index, with "-1" for no selection.
TControlValues Values(const QWidget& f) { return ReadControls(f); }

// ---------------------------------------------------------------- the form

TEST_F(ParamFormTest, FnMenuFollowsTheTerminalType) {
    struct Case {
        int type;
        bool empty;
        bool hasHighFn;  // Fn 59 to 80 and above 116
    };
    // Types 0, 1 and 6 get no items at all, type 2 gets the full range, and type 4 gets a menu
    // without the high numbers.
    for (const Case c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, true}, Case{4, false, false},
                         Case{6, true, false}}) {
        SCOPED_TRACE(c.type);
        // The type is set before the form is built, and each case builds its own form, so no menu
        // is carried over from the type before.
        Globals().CurTermType = c.type;
        auto f = Form(3, 2);
        Press(*f, "AddSpeedButton_3");
        // The numbers are taken from the items' data, not their captions, and pooled over all
        // groups, so the check does not depend on how the items are grouped.
        std::set<int> fns;
        for (QAction* group : f->PopupMenu1->actions()) {
            ASSERT_TRUE(group->menu());
            EXPECT_TRUE(group->text().startsWith(QStringLiteral("组")));
            for (QAction* item : group->menu()->actions()) fns.insert(item->data().toInt());
        }
        EXPECT_EQ(fns.empty(), c.empty);
        // The bounds matter: 59 and 80 count as high, but 116 does not, since it is expected in
        // both menus that have items.
        const bool high = std::any_of(fns.begin(), fns.end(), [](int fn) { return (fn >= 59 && fn <= 80) || fn > 116; });
        EXPECT_EQ(high, c.hasHighFn);
        if (!c.empty) {
            EXPECT_TRUE(fns.count(25) && fns.count(116));
        }
        // The button leaves the popup open, so it is hidden before the form that holds it goes out
        // of scope at the end of the pass.
        f->PopupMenu1->hide();
    }
}

// This works on the menu's actions directly, without opening the popup: triggering an action is
// enough to add a row.
TEST_F(ParamFormTest, MenuItemAppendsToTheOneFreezeTable) {
    Globals().CurTermType = 2;
    auto f = Form(3, 5);
    // Items sit one level down, in the submenus of the groups. The caption starts with the number
    // padded to three digits and a space, so "025 " cannot match a longer number.
    QAction* item = nullptr;
    for (QAction* group : f->PopupMenu1->actions())
        for (QAction* a : group->menu()->actions())
            if (a->text().startsWith(QStringLiteral("025 "))) item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("025 当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流"));
    item->trigger();
    // The caption is split into fields: "025" becomes FN "25" without its zeros, and the rest
    // becomes FNEXP. FRZ, the freeze density, starts at 1.
    const auto rows = Values(*f).Rows("PNFrzClientDataSet");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("FN"), "25");
    EXPECT_EQ(rows[0].at("FNEXP"), "当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流");
    EXPECT_EQ(rows[0].at("FRZ"), "1");
    // Every measuring point shows the same table.
    EXPECT_EQ(f->findChild<TDataSetGrid*>("DBGrid27_8")->DataSet()->rowCount(), 1);
    // "删除" deletes it; on the empty table it does nothing.
    Press(*f, "DelSpeedButton_6");
    Press(*f, "TaskDelButton_2");
    EXPECT_TRUE(Values(*f).Rows("PNFrzClientDataSet").empty());
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ParamFormTest, LockTouchesOnlyTheThirteenLimitEdits) {
    auto f = Form(12);
    // It searches the whole form, not just the expected names, so an edit locked by mistake shows
    // up as an extra entry. Both lists are sorted because the widget order need not match the
    // order in kLimitEdits.
    const auto readOnly = [&f] {
        std::vector<std::string> names;
        for (QLineEdit* e : f->findChildren<QLineEdit*>())
            if (e->isReadOnly()) names.push_back(e->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> limits(std::begin(TParamForm::kLimitEdits), std::end(TParamForm::kLimitEdits));
    std::sort(limits.begin(), limits.end());
    EXPECT_EQ(f->findChild<QLineEdit*>("EdtMaxMeter")->text(), "1200");
    SetControl(*f, "CBLockParam", true);
    EXPECT_EQ(readOnly(), limits);
    SetControl(*f, "CBLockParam", false);
    // An empty list here also shows that no edit outside the limits is read-only for a reason of
    // its own.
    EXPECT_TRUE(readOnly().empty());
}

TEST_F(ParamFormTest, PagesWithoutWriterNeitherCreateNorReadTheFile) {
    // These pages accept the button press but have nothing to store, so even an empty file would
    // be a failure.
    for (int page : {6, 7, 8, 11, 12}) {
        auto f = Form(page);
        Press(*f, "Button1");
        EXPECT_FALSE(Exists()) << page;
    }
    // A file present is not read either.
    Put("F49 功控告警时间", "x", "y");
    // With all permissions taken away, an attempt to open the file should fail and raise a
    // message, which the empty prompt list below rules out.
    QFile::setPermissions(kFile, QFileDevice::Permissions());
    for (int page : {6, 7, 8, 11, 12}) {
        auto f = Form(page);
        Press(*f, "Button3");
        Press(*f, "Button1");
    }
    // Access is given back so that the file does not get in the way when the temporary directory
    // is removed.
    QFile::setPermissions(kFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ParamFormTest, FileIsGbk) {
    auto f = Form(0);
    Press(*f, "Button1");
    QFile file(kFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are compared because reading through IniFile would hide the encoding. Eight
    // bytes cover the ASCII start of the first section header and two Chinese characters at two
    // bytes each, where UTF-8 would take three for each.
    EXPECT_EQ(file.read(8).toHex(' '), "5b 46 31 20 d6 d5 b6 cb");
    // And it reads back.
    EXPECT_EQ(Get("F4 主站电话号码和短信中心号码", "主站手机号码"), "0000000000000000");
}

TEST_F(ParamFormTest, MeasuringPointWritesOnlyItsOwnKeys) {
    // Entries of point 1 are planted first. They share their sections with point 3, so a writer
    // that cleared a section before filling it would lose them.
    Put("F25 测量点基本参数", "测量点1-额定电压:", "220");
    Put("F27 测量点数据冻结参数", "测量点1-冻结参数1", "FN:9,冻结密度:2,说明:x");
    Globals().CurTermType = 2;
    auto f = Form(3, 2);
    SetControl(*f, "F25Volt_3", QStringLiteral("100"));
    // The combo box is set by index, but the file holds the text of the choice: index 2 is stored
    // as "单相表".
    SetControl(*f, "F25Wiring_3", 2);
    SetControl(*f, "F26Edit13_3", QStringLiteral("77"));
    SetControl(*f, "F25Volt_1", QStringLiteral("999"));  // another point's edit: not written
    // These calls fill the freeze table that all points share. The point on show when the page is
    // written decides whose keys the rows go to, here point 3.
    f->AddFreezeItem(25);
    f->AddFreezeItem(26);
    Press(*f, "Button1");

    // The exact key list is compared, so a stray key for point 1 or 2 fails the test as surely as
    // a missing one for point 3.
    const std::vector<std::string> f25 = IniFile(kFile).ReadSection("F25 测量点基本参数");
    EXPECT_EQ(f25, (std::vector<std::string>{"测量点1-额定电压:", "测量点3-电压互感器倍率:", "测量点3-电流互感器倍率:",
                                              "测量点3-额定电压:", "测量点3-最大电流:", "测量点3-电源接线方式:"}));
    EXPECT_EQ(Get("F25 测量点基本参数", "测量点1-额定电压:"), "220");
    EXPECT_EQ(Get("F25 测量点基本参数", "测量点3-额定电压:"), "100");
    EXPECT_EQ(Get("F25 测量点基本参数", "测量点3-电源接线方式:"), "单相表");
    EXPECT_EQ(Get("F26 测量点限值参数", "测量点3-视在功率上限:"), "77");
    EXPECT_EQ(IniFile(kFile).ReadSection("F26 测量点限值参数").size(), 13u);
    EXPECT_EQ(Get("F27 测量点数据冻结参数", "测量点1-冻结参数1"), "FN:9,冻结密度:2,说明:x");
    // Rows are numbered from 1 in table order, and each becomes one text with the tags FN, 冻结密度
    // and 说明.
    EXPECT_EQ(Get("F27 测量点数据冻结参数", "测量点3-冻结参数1"), "FN:25,冻结密度:1,说明:当前三相及总有/无功功率、功率因数，三相电压、电流、零序电流");
    EXPECT_EQ(Get("F27 测量点数据冻结参数", "测量点3-冻结参数2"), "FN:26,冻结密度:1,说明:A、B、C三相断相统计数据及最近一次断相记录");
    // An edit left blank is still written, as an empty value, not left out.
    EXPECT_EQ(Get("F28 测量点功率因数分段限值", "测量点3-功率因数分段限值2"), "");

    // Read back on point 3 of a new form: its freeze rows and values.
    auto g = Form(3, 2);
    Press(*g, "Button3");
    const TControlValues v = Values(*g);
    EXPECT_EQ(v.Text("F25Volt_3"), "100");
    EXPECT_EQ(v.Index("F25Wiring_3"), 2);
    // The file does hold 220 for point 1, so the blank edit shows that reading, like writing, is
    // confined to the point on show. The two freeze rows below likewise leave out point 1's FN 9.
    EXPECT_EQ(v.Text("F25Volt_1"), "");
    ASSERT_EQ(v.Rows("PNFrzClientDataSet").size(), 2u);
    EXPECT_EQ(v.Rows("PNFrzClientDataSet")[1].at("FN"), "26");
}

// ---------------------------------------------------------------- round trips

struct RoundTrip {
    const char* what;
    int page;
    // The type of the value follows the control: bool for a box or radio button, int for a combo
    // index, and text for an edit.
    std::vector<std::pair<const char*, QVariant>> fills;  // before "导入"
    const char* section;
    std::string key;
    std::string stored;
    std::vector<std::pair<const char*, std::string>> readBack;  // field texts after "导出" in a new form
};

TEST_F(ParamFormTest, ValuesGoOutAndComeBack) {
    // The stored forms are derived from the controls. Hour "8" and minute "5" join as "0805", and
    // ticked days 3 and 31 as "03,31". Rate slots are half hours counted from midnight, so slot 19
    // starts at 19 × 30 = 570 minutes, the key "9:30-10:00", and the zero-based index 13 is
    // "费率14". Padding can come back into the field, as month "5" does as "05".
    const RoundTrip cases[] = {
        {"days", 0, {{"F7Day3", true}, {"F7Day31", true}}, "F7 终端抄表日设置", "Date", "03,31",
         {{"F7Day3", "1"}, {"F7Day31", "1"}, {"F7Day1", "0"}, {"F7Day13", "0"}}},
        {"reading time", 0, {{"F7Day1", true}, {"F7Hour", "8"}, {"F7Minute", "5"}}, "F7 终端抄表日设置", "终端抄表时间",
         "0805", {{"F7Hour", "8"}, {"F7Minute", "5"}}},
        {"events", 0, {{"F8Rec23", true}, {"F8Rec29", true}, {"F8Imp1", true}}, "F8 终端事件记录配置", "记录", "23,29",
         {{"F8Rec23", "1"}, {"F8Rec29", "1"}, {"F8Rec22", "0"}, {"F8Imp1", "1"}}},
        {"general report", 0, {{"F1GenReport", true}}, "F1 终端通讯参数", "通讯服务标志", "主动上报一般事件",
         {{"F1GenReport", "1"}, {"F1ImpReport", "0"}}},
        {"state inputs", 1, {{"F12Acc1", true}, {"F12Acc8", true}, {"F12Attr3", true}}, "F12 终端状态量输入",
         "状态量接入标志位", "1,8", {{"F12Acc8", "1"}, {"F12Attr3", "1"}, {"F12Alarm3", "0"}}},
        {"coefficient", 2, {{"F19Coef", "5"}, {"F19Dir", 0}}, "F19 终端时段功控定值浮动系数", "时段功控定值浮动系数",
         "5,上浮", {{"F19Coef", "5"}, {"F19Dir", "0"}}},
        {"coefficient down", 2, {{"F20Coef", "12"}, {"F20Dir", 1}}, "F20 终端月电量控制值浮动系数",
         "时段功控定值浮动系数", "12,下浮", {{"F20Coef", "12"}, {"F20Dir", "1"}}},
        {"rate slot", 2, {{"F21Slot19", 13}}, "F21 终端电能费率时段和费率数", "9:30-10:00", "费率14",
         {{"F21Slot19", "13"}, {"F21Slot18", "0"}}},
        {"alarm hours", 2, {{"F23Hour8", true}, {"F23Hour10", true}}, "F23 终端催费告警参数", "告警时段",
         " 8.00- 9.00,10.00-11.00,", {{"F23Hour8", "1"}, {"F23Hour10", "1"}, {"F23Hour9", "0"}, {"F23Hour0", "0"}}},
        {"freeze density", 4, {{"F33Reactive_1", 2}}, "F33 总加组数据冻结参数", "测量点1-总加组无功功率数据冻结密度",
         "30、0", {{"F33Reactive_1", "2"}}},
        {"rest start", 5, {{"F42Hour_1", "8"}, {"F42Minute_1", "30"}, {"F42Day7_1", true}}, "F42 厂休功控参数",
         "总加组1：限电起始时间", "0830", {{"F42Hour_1", "8"}, {"F42Minute_1", "30"}, {"F42Day7_1", "1"}}},
        {"stop date", 5, {{"F44StartYear_1", "2013"}, {"F44StartMonth_1", "5"}, {"F44StartDay_1", "1"}},
         "F44 营业报停控参数", "总加组1：报停起始时间", "2013-05-01",
         {{"F44StartYear_1", "2013"}, {"F44StartMonth_1", "05"}, {"F44StartDay_1", "01"}}},
        {"unit", 5, {{"F46Unit2_1", true}}, "F46 月电量控定值", "单位", "MWh、元",
         {{"F46Unit2_1", "1"}, {"F46Unit1_1", "0"}}},
        {"control turns", 5, {{"F48Turn2_1", true}, {"F48Turn8_1", true}}, "F48 电控轮次设定", "电控轮次标志位", "2,8",
         {{"F48Turn8_1", "1"}, {"F48Turn1_1", "0"}}},
        {"capacitor mode", 9, {{"F76Mode2_1", true}}, "F76 电容器投切控制方式", "测量点1-当前状态", "闭锁",
         {{"F76Mode2_1", "1"}, {"F76Mode0_1", "0"}}},
        {"analog freeze", 10, {{"F82Freeze_1", 3}, {"F81Ratio_1", "7"}}, "F82 直流模拟量冻结参数",
         "模拟量1-直流模拟量冻结密度", "每60分钟", {{"F82Freeze_1", "3"}, {"F81Ratio_1", "7"}}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing keeps keys it does not set, so without this a value from an earlier case could
        // satisfy a later one.
        QFile::remove(kFile);
        auto f = Form(c.page);
        for (const auto& [name, value] : c.fills) SetControl(*f, name, value);
        Press(*f, "Button1");
        EXPECT_EQ(Get(c.section, c.key), c.stored);
        // The file is read into a new form, so a field can only be right because the file supplied
        // it, not because it was still filled in.
        auto g = Form(c.page);
        Press(*g, "Button3");
        const TControlValues v = Values(*g);
        // Several cases also name neighbours that must stay off, such as day 13 beside day 3 or
        // hour 0 beside hour 10, to catch a match on only part of a number.
        for (const auto& [name, text] : c.readBack) EXPECT_EQ(v.Text(name), text) << name;
    }
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ParamFormTest, ReadingRules) {
    struct Case {
        const char* what;
        int page;
        std::vector<std::pair<const char*, QVariant>> before;
        std::vector<std::tuple<const char*, std::string, std::string>> file;
        std::vector<std::pair<const char*, std::string>> after;
    };
    // An empty first list ends the reading of its section, so the entries after it are left alone.
    // Flags in the file tick boxes but do not untick those already set. An unknown text has no
    // single outcome: the rate and the F33 density fall back to index 0, the direction keeps its
    // index, and the wiring goes to no selection, -1.
    const Case cases[] = {
        {"empty date leaves the time", 0, {{"F7Hour", "7"}},
         {{"F7 终端抄表日设置", "Date", ""}, {"F7 终端抄表日设置", "终端抄表时间", "0830"}},
         {{"F7Hour", "7"}, {"F7Minute", "0"}}},
        {"missing time is skipped", 0, {{"F7Hour", "7"}}, {{"F7 终端抄表日设置", "Date", "02"}},
         {{"F7Hour", "7"}, {"F7Day2", "1"}}},
        {"day without box", 0, {}, {{"F7 终端抄表日设置", "Date", "00,32,05"}}, {{"F7Day5", "1"}}},
        {"empty records leave important", 0, {{"F8Imp4", true}},
         {{"F8 终端事件记录配置", "记录", ""}, {"F8 终端事件记录配置", "重要", "01"}}, {{"F8Imp4", "1"}, {"F8Imp1", "0"}}},
        {"important ticks, unticks nothing", 0, {{"F8Imp4", true}},
         {{"F8 终端事件记录配置", "记录", "01"}, {"F8 终端事件记录配置", "重要", "01"}}, {{"F8Imp4", "1"}, {"F8Imp1", "1"}}},
        {"flag ticks, clears nothing", 0, {{"F1ImpReport", true}},
         {{"F1 终端通讯参数", "通讯服务标志", "主动上报一般事件"}}, {{"F1ImpReport", "1"}, {"F1GenReport", "1"}}},
        {"empty access leaves the rest", 1, {{"F12Attr2", true}},
         {{"F12 终端状态量输入", "状态量接入标志位", ""}, {"F12 终端状态量输入", "状态量属性标志位", "1"}},
         {{"F12Attr2", "1"}, {"F12Attr1", "0"}}},
        {"unknown rate", 2, {{"F21Slot0", 5}}, {{"F21 终端电能费率时段和费率数", "0:00-0:30", "费率X"}},
         {{"F21Slot0", "0"}}},
        {"direction unknown", 2, {{"F19Dir", 1}}, {{"F19 终端时段功控定值浮动系数", "时段功控定值浮动系数", "3,xx"}},
         {{"F19Coef", "3"}, {"F19Dir", "1"}}},
        {"F33 other text", 4, {{"F33Active_1", 3}}, {{"F33 总加组数据冻结参数", "测量点1-总加组有功功率数据冻结密度", "?"}},
         {{"F33Active_1", "0"}}},
        {"no unit leaves the buttons", 5, {{"F46Unit1_1", true}}, {{"F46 月电量控定值", "单位", "元"}},
         {{"F46Unit1_1", "1"}, {"F46Unit2_1", "0"}}},
        {"wiring not in the list", 3, {}, {{"F25 测量点基本参数", "测量点1-电源接线方式:", "x"}}, {{"F25Wiring_1", "-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(kFile);
        for (const auto& [section, key, value] : c.file) Put(section, key, value);
        // Keys the pages need to get past their time conversions.
        Put("F42 厂休功控参数", "总加组1：限电起始时间", "0000");
        auto f = Form(c.page);
        // The controls are set after the file is prepared but before reading, so the expected
        // values show which of them the reading overwrites and which it leaves.
        for (const auto& [name, value] : c.before) SetControl(*f, name, value);
        Press(*f, "Button3");
        const TControlValues v = Values(*f);
        for (const auto& [name, text] : c.after) EXPECT_EQ(v.Text(name), text) << name;
    }
    EXPECT_TRUE(prompt.calls.empty());
}

TEST_F(ParamFormTest, WriterKeepsWhatItDoesNotWrite) {
    // Both planted values belong to choices the form will have left open. With no box or button
    // ticked the writer skips such a key, so the old text must survive.
    Put("F1 终端通讯参数", "通讯服务标志", "主动上报重要事件");
    Put("F46 月电量控定值", "单位", "MWh、元");
    auto f = Form(0);
    SetControl(*f, "F1RTS", QStringLiteral(" 12"));
    Press(*f, "Button1");
    EXPECT_EQ(Get("F1 终端通讯参数", "通讯服务标志"), "主动上报重要事件");
    EXPECT_EQ(Get("F1 终端通讯参数", "RTS"), " 12");  // verbatim
    // Unlike the service flag above, the record list is written even when nothing is ticked, as an
    // empty value.
    EXPECT_EQ(Get("F8 终端事件记录配置", "记录"), "");
    // The same form moves on to group 5, so one form can save several pages in turn into the same
    // file.
    Show(*f, 5, 4);
    Press(*f, "Button1");
    EXPECT_EQ(Get("F46 月电量控定值", "单位"), "MWh、元");
    EXPECT_EQ(Get("F46 月电量控定值", "月电量控定值"), "1");
    // The hour and minute were never touched, so this is the default time. The key exists after
    // every save of a group, which matters because reading stops with an error when it is missing.
    EXPECT_EQ(Get("F42 厂休功控参数", "总加组5：限电起始时间"), "0000");
    EXPECT_EQ(Get("F47 购电量控参数", "追加/刷新标志"), "追加");
    EXPECT_EQ(Get("F47 购电量控参数", "单位3"), "kWh、厘");
}

// ---------------------------------------------------------------- tables

TEST_F(ParamFormTest, TableSectionsCountTheirKeyLines) {
    auto f = Form(0);
    // Builds table content with one row per address, to be put into the form in place of typing.
    const auto relays = [](std::vector<std::string> addresses) {
        TControlValues v;
        for (const auto& a : addresses) v.Table("ZFClientDataSet").push_back({{"ZFAddress", a}});
        return v;
    };
    WriteControls(*f, relays({"A1", "A2", "A3"}));
    Press(*f, "Button1");
    // The table shrinks from three rows to one, but the writer only sets the keys of the rows it
    // has: key 1 changes to B1, while keys 2 and 3 keep A2 and A3.
    WriteControls(*f, relays({"B1"}));
    Press(*f, "Button1");
    EXPECT_EQ(Get("F2 终端中继转发设置", "转发地址1"), "B1");
    EXPECT_EQ(Get("F2 终端中继转发设置", "转发地址3"), "A3");

    // Rows left from the longer write come back; a second reading appends again.
    auto g = Form(0);
    // Reading takes as many rows as the section has keys, not as many as were last saved, and does
    // not clear the table first. Two presses therefore give 3 + 3 = 6 rows.
    Press(*g, "Button3");
    Press(*g, "Button3");
    std::vector<std::string> got;
    for (const auto& row : Values(*g).Rows("ZFClientDataSet")) got.push_back(row.at("ZFAddress"));
    EXPECT_EQ(got, (std::vector<std::string>{"B1", "A2", "A3", "B1", "A2", "A3"}));
}

TEST_F(ParamFormTest, GroupsMembersAndNumericColumns) {
    auto f = Form(1);
    TControlValues v;
    // IDX ties a member to its group: group 1 owns the member with point 3, and group 2 those with
    // points 4 and 5.
    v.Table("F14DataSet") = {{{"IDX", "1"}}, {{"IDX", "2"}}};
    v.Table("F14ItemDataSet") = {{{"IDX", "1"}, {"OWNER", "3"}, {"ZFDIR", "0:正向"}, {"OP", "1:减运算"}},
                                 {{"IDX", "2"}, {"OWNER", "4"}, {"ZFDIR", ""}, {"OP", ""}},
                                 {{"IDX", "2"}, {"OWNER", "5"}, {"ZFDIR", ""}, {"OP", ""}}};
    v.Table("F11DataSet") = {{{"PORT", "1"}, {"OWNER", "2"}, {"ATTR", "0:正向有功"}, {"MeterConst", "6400"}}};
    WriteControls(*f, v);
    auto* groups = f->findChild<TDataSetGrid*>("DBGrid14");
    // The current row of the group grid decides which members are written. Row 1 is zero-based, so
    // this selects group 2, and it must follow WriteControls, which supplies the rows.
    groups->setCurrentIndex(groups->DataSet()->index(1, 0));
    Press(*f, "Button1");
    // Only the members of the selected group.
    EXPECT_EQ(IniFile(kFile).ReadSection("F14 总加组配置参数"),
              (std::vector<std::string>{"序号1", "测量点1", "类型1", "运算1", "序号2", "测量点2", "类型2", "运算2"}));
    EXPECT_EQ(Get("F14 总加组配置参数", "测量点2"), "5");
    EXPECT_EQ(IniFile(kFile).ReadSection("F11 终端脉冲配置"),
              (std::vector<std::string>{"脉冲输入端口号1", "测量点号1", "脉冲属性1", "电表常数k1"}));
    // The list of groups is saved whole, whichever group is selected.
    EXPECT_EQ(Get("F14 总加组配置", "序号2"), "2");

    // A number column that gets no number stops the reading with the conversion error.
    Put("F11 终端脉冲配置", "电表常数k1", "abc");
    auto g = Form(1);
    Press(*g, "Button3");
    ASSERT_EQ(prompt.calls.size(), 1u);
    // Only one message appears, because the conversion error ends the reading of the page. The
    // file holds two groups, yet F14DataSet stays empty below, and the failed row is not left
    // behind in F11DataSet.
    EXPECT_EQ(prompt.calls[0].text, "'abc' 不是有效的整数值");
    const TControlValues read = Values(*g);
    EXPECT_EQ(read.Text("F9Meters"), "");
    EXPECT_TRUE(read.Rows("F11DataSet").empty());
    EXPECT_TRUE(read.Rows("F14DataSet").empty());
}

TEST_F(ParamFormTest, TaggedEntries) {
    // Rates: the tags give the rate and the unit; an entry without tags empties both.
    Put("F22 终端电能量费率", "各费率1", "序号1,费率:7,单位:MWh、元");
    Put("F22 终端电能量费率", "各费率2", "nothing");
    // Freeze entries: reading stops at the first missing one.
    Put("F27 测量点数据冻结参数", "测量点1-冻结参数1", "FN:25,冻结密度:1,说明:A");
    Put("F27 测量点数据冻结参数", "测量点1-冻结参数2", "FN:26,冻结密度:2,说明:B");
    // Entry 3 is missing on purpose: this one exists in the file but must not be reached.
    Put("F27 测量点数据冻结参数", "测量点1-冻结参数4", "FN:28,冻结密度:1,说明:D");
    // Capacitors: the mode by its name sets its code.
    Put("F73 电容器参数", "测量点1参数值1", "组0,补偿方式:分补B相,补偿数值:1.50");
    Put("F73 电容器参数", "测量点1参数值2", "组1,补偿方式:无此方式,补偿数值:");

    auto f = Form(2);
    Press(*f, "Button3");
    auto rates = Values(*f).Rows("DLFLClientDataSet");
    // The row count is fixed at 14 whatever the file holds, unlike the freeze table, whose length
    // comes from its entries.
    ASSERT_EQ(rates.size(), 14u);
    // EXP comes from the position of the entry, as the second row has "2" although its text holds
    // no number, while IDX and PRCUNIT come from the tags.
    EXPECT_EQ(rates[0], (TControlValues::TRow{{"IDX", "7"}, {"EXP", "1"}, {"PRCUNIT", "MWh、元"}}));
    EXPECT_EQ(rates[1], (TControlValues::TRow{{"IDX", ""}, {"EXP", "2"}, {"PRCUNIT", ""}}));
    Press(*f, "Button1");
    // Writing rebuilds the text from the row, so an entry with proper tags comes out just as it
    // went in.
    EXPECT_EQ(Get("F22 终端电能量费率", "各费率1"), "序号1,费率:7,单位:MWh、元");
    EXPECT_EQ(Get("F22 终端电能量费率", "各费率14"), "序号14,费率:,单位:");  // a missing entry has no tags

    Show(*f, 3);
    Press(*f, "Button3");
    const auto frz = Values(*f).Rows("PNFrzClientDataSet");
    // Entries 1 and 2 are read and the gap at 3 ends the loop, so FN 28 is absent.
    ASSERT_EQ(frz.size(), 2u);
    EXPECT_EQ(frz[1], (TControlValues::TRow{{"PN", ""}, {"FN", "26"}, {"FRZ", "2"}, {"FNEXP", "B"}}));

    Show(*f, 9);
    Press(*f, "Button3");
    const auto caps = Values(*f).Rows("ClientDataSet1");
    ASSERT_EQ(caps.size(), 16u);
    // The value goes through a number, so "1.50" becomes "1.5" and is saved that way later. Flag
    // is not in the file: it is looked up from the name of the mode.
    EXPECT_EQ(caps[0], (TControlValues::TRow{{"Dxp", "组0"}, {"LookVal", "分补B相"}, {"Val", "1.5"}, {"Flag", "2"}}));
    // A mode name that is not known clears both the code and the name, so the unknown text does
    // not stay in the row.
    EXPECT_EQ(caps[1].at("Flag"), "");
    EXPECT_EQ(caps[1].at("LookVal"), "");
    Press(*f, "Button1");
    EXPECT_EQ(Get("F73 电容器参数", "测量点1参数值1"), "组0,补偿方式:分补B相,补偿数值:1.5");
    // Keys count from 1 and labels from 0, so the sixteenth entry is "组15". It had no entry in the
    // file, yet its label is filled in.
    EXPECT_EQ(Get("F73 电容器参数", "测量点1参数值16"), "组15,补偿方式:,补偿数值:");
    EXPECT_TRUE(prompt.calls.empty());

    // An empty freeze table writes nothing.
    QFile::remove(kFile);
    auto g = Form(3, 1);
    Press(*g, "Button1");
    EXPECT_TRUE(IniFile(kFile).ReadSection("F27 测量点数据冻结参数").empty());
    // The limits of the same page are written, so the empty freeze section comes from the empty
    // table and not from a save that did nothing.
    EXPECT_EQ(IniFile(kFile).ReadSection("F26 测量点限值参数").size(), 13u);
}

TEST_F(ParamFormTest, MissingGroupStopsAtItsStartTime) {
    // Only group 1 has an entry, while the form shows group 2. Every key looked up for group 2 is
    // therefore missing and reads as empty.
    Put("F42 厂休功控参数", "总加组1：厂休控定值", "10");
    auto f = Form(5, 1);
    SetControl(*f, "F42Limit_2", QStringLiteral("99"));
    SetControl(*f, "F42Duration_2", QStringLiteral("3"));
    Press(*f, "Button3");
    ASSERT_EQ(prompt.calls.size(), 1u);
    // The missing start time arrives as an empty text, and converting that to a number raises the
    // error. The fields around it show how far the reading got.
    EXPECT_EQ(prompt.calls[0].text, "'' 不是有效的整数值");
    const TControlValues v = Values(*f);
    EXPECT_EQ(v.Text("F42Limit_2"), "");      // read before the error
    EXPECT_EQ(v.Text("F42Duration_2"), "3");  // after it: untouched
    EXPECT_EQ(v.Text("F43Edit_2"), "5");
    // The file has 10 for group 1, but reading only fills the group on show.
    EXPECT_EQ(v.Text("F42Limit_1"), "");
}

// A text the GBK file has no code for, typed anywhere on a page, is refused naming its field (an
// edit focused): nothing of the page is written, the file stays byte for byte as it was, and the
// page is saved once it is put right.
TEST_F(ParamFormTest, ATextTheFileCannotHoldIsRefusedAndTheFileStaysAsItWas) {
    // The refusal names the character, its code point, the encoding and the file. Each case puts
    // the section and the field, or the row, in front of it.
    const std::string tail = "：字符“😀”(U+1F600)不能用GBK编码保存到CanShuConfig.ini";
    struct Case {
        const char* what;
        int page, sub;
        std::function<void(TParamForm&, const char*)> type;  // the text into the field
        std::string refusal;
        const char* focused;  // the edit, or null
    };
    // Returns a function that types a text into the named edit, so edits and table cells can be
    // driven through the same call in the loop.
    const auto edit = [](const char* name) {
        return [name](TParamForm& f, const char* text) { SetControl(f, name, QString::fromUtf8(text)); };
    };
    // Changes one cell by reading all values, altering the table and writing everything back. The
    // table only grows: for row 1 of an empty table it becomes two rows long, and a longer one
    // keeps its rows. The row is zero-based, so row 1 is the "第2行" of the message.
    const auto cell = [](const char* dataSet, size_t row, const char* field) {
        return [=](TParamForm& f, const char* text) {
            TControlValues v = Values(f);
            auto& rows = v.Table(dataSet);
            rows.resize(std::max(rows.size(), row + 1));
            rows[row][field] = text;
            WriteControls(f, v);
        };
    };
    const Case cases[] = {
        {"an edit of a page", 0, 0, edit("F3APN"), "F3 主站IP地址和端口的“APN”" + tail, "F3APN"},
        {"a text stored as typed", 1, 0, edit("F16User"), "F16 虚拟专网用户名、密码的“虚拟专网用户名”" + tail, "F16User"},
        {"a table's cell", 1, 0, cell("F10ClientDataSet", 1, "COMMPSWD"),
         "F10 终端电能表/交流采样装置配置参数的第2行“通信密码”" + tail, nullptr},
        {"an edit of a measuring point", 3, 2, edit("F26Edit1_3"), "F26 测量点限值参数的“测量点3-电压合格上限”" + tail,
         "F26Edit1_3"},
        {"an entry made of a row", 9, 0, cell("ClientDataSet1", 0, "Dxp"), "F73 电容器参数的第1行" + tail, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(kFile);
        auto f = Form(c.page, c.sub);
        // The first text is Chinese that GBK can hold, so the refusal that follows is due to the
        // one added character and not to the field or the language.
        c.type(*f, "中文");
        Press(*f, "Button1");  // a first save: the file in GBK
        QFile file(kFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // The file is closed before each press, so the test holds no handle on it while the form
        // may be writing.
        file.close();
        prompt.calls.clear();
        c.type(*f, "中文😀");
        Press(*f, "Button1");
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls[0].text, c.refusal);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        if (c.focused) {
            // focusWidget gives the form's own focus child, which does not depend on the window
            // being active on the desktop.
            EXPECT_EQ(f->focusWidget(), f->findChild<QWidget*>(c.focused));
        }
        // Put right, the page goes.
        c.type(*f, "中文二");
        Press(*f, "Button1");
        // The count stays at the one refusal from before, so the corrected text raised no new
        // message.
        EXPECT_EQ(prompt.calls.size(), 1u);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), before);
    }
}

// The ini layer tells of the failure, once, with the file's path; the form adds no message of
// its own.
TEST_F(ParamFormTest, FailedWriteIsReported) {
    IniReports reports;
    // A directory with the file's name makes writing fail regardless of the user's rights, which
    // taking away permissions would not do for an administrator.
    ASSERT_TRUE(QDir().mkdir(kFile));  // a folder where the file should be
    auto f = Form(0);
    Press(*f, "Button1");
    // The second failed save must not be reported again, hence the single entry expected below.
    Press(*f, "Button1");
    EXPECT_TRUE(prompt.calls.empty());
    ASSERT_EQ(reports.told.size(), 1u);
    EXPECT_EQ(reports.told[0].first, QDir::current().absoluteFilePath(kFile).toStdString());
    EXPECT_TRUE(IniFile::IsWriteProblem(reports.told[0].second));
}

// ---------------------------------------------------------------- through the main window

TEST(ParamFormMenu, OpensFromItsMenuItemAndIsFreedOnClose) {
    MainFormEnv env;
    RecordingPrompt prompt;
    const QString saved = QDir::currentPath();
    // This test has no fixture, so it enters the environment's temporary directory itself and must
    // go back at the end.
    QDir::setCurrent(env.dir.path());
    {
        TMainForm window;
        ASSERT_TRUE(window.MenuItem("C1")->isEnabled());
        // The steps are set up before the menu item is triggered, because the dialog is opened,
        // used and closed within that one call.
        DialogScript script;
        script.Then("TParamForm", [](QDialog& d) {
            // The cast relies on the step being bound to the class name "TParamForm".
            auto& f = static_cast<TParamForm&>(d);
            f.PageCtrl->setCurrentIndex(2);
            SetControl(f, "F24Edit", QStringLiteral("15"));
            Press(f, "Button1");
            // Button2 closes the form, which lets the trigger call return.
            Press(f, "Button2");
        });
        window.MenuItem("C1")->trigger();
        EXPECT_TRUE(script.AllRun());
        EXPECT_TRUE(script.leftOpen.isEmpty());
        // The global pointer is null again once the form is closed, so the next opening starts
        // from a new form and not from a stale one.
        EXPECT_TRUE(ParamForm.isNull());
    }
    // The relative file name still points into the temporary directory here, so this check has to
    // come before the old directory is restored.
    EXPECT_EQ(IniFile(kFile).ReadString("F24 终端抄表间隔设置", "抄表间隔", ""), "15");
    QDir::setCurrent(saved);
    EXPECT_TRUE(prompt.calls.empty());
}

}  // namespace
