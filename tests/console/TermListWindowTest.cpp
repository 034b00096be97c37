// The terminal list where the operator works: 增加 and 修改 on the terminal server while the
// terminal of the new address logs in, and the settings files the program leaves alone, shown
// in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Common/Encoding.h"
#include "console/Config.h"
#include "console/TermList.h"
#include "console/TermType.h"
#include "console/UnitMain.h"
#include "fakes/ConsoleRig.h"
#include "fakes/MainFormEnv.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace {

std::string ReadAll(const std::string& file) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

void WriteAll(const std::string& file, const std::string& bytes) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The texts of the boxes shown.
std::vector<std::string> Texts(const RecordingPrompt& prompt) {
    std::vector<std::string> texts;
    for (const auto& c : prompt.calls) texts.push_back(c.text);
    return texts;
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// ---------------------------------------------------------------- a login during the question

class TermListLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        rig_ = std::make_unique<ConsoleRig>(2);
        rig_->settings.FListenPort = 0;
        rig_->ch->OpenChannel();
    }
    void TearDown() override {
        rig_.reset();
        SetProgramDir("");
    }

    // Terminal 1234-a2 dials into the terminal server and logs in; back once the receive path
    // has listed it and its entry is in TermFile.ini.
    void LogIn(uint16_t a2, const std::string& address) {
        terminals_.push_back(std::make_unique<TerminalSim>());
        TerminalSim& t = *terminals_.back();
        t.A2 = a2;
        t.DialServer(static_cast<quint16>(rig_->ch->SvrSocket.ListeningPort()));
        ASSERT_TRUE(TerminalSim::WaitFor([&] { return t.Connected(); }));
        t.Login();
        ASSERT_TRUE(TerminalSim::WaitFor([&] {
            const auto stored = Stored();
            return !t.ReceivedOf(0x00, 1).empty() && std::count(stored.begin(), stored.end(), address) == 1;
        }));
    }
    // The captions of the entries of address, online or not.
    std::vector<std::string> Listed(const std::string& address) const {
        std::vector<std::string> found;
        for (int i = 1; i < rig_->terms->Count(); ++i)
            if (TTermList::RemoveChars(rig_->terms->Caption(i), "*#") == address) found.push_back(rig_->terms->Caption(i));
        return found;
    }
    static std::vector<std::string> Stored() {
        const IniFile ini(TTermList::TermFileName());
        const std::string section = TTermList::TermTypeName(0);
        std::vector<std::string> values;
        for (const std::string& key : ini.ReadSection(section)) values.push_back(ini.ReadString(section, key, ""));
        return values;
    }
    // Runs the address dialog of 增加 or 修改 with the text typed.
    static void TypeAddress(DialogScript& script, const char* typed) {
        script.Then(QStringLiteral("TAddTermForm"), [typed](QDialog& f) {
            SetControl(f, QStringLiteral("TermEdit"), QString::fromLatin1(typed));
            Press(f, QStringLiteral("SureButton"));
        });
    }

    QTemporaryDir dir_;
    RecordingPrompt prompt_;
    std::unique_ptr<ConsoleRig> rig_;
    std::vector<std::unique_ptr<TerminalSim>> terminals_;
};

// The terminal of the address typed logs in while "是否确定增加/修改该终端！！！" is open: after
// OK it is listed once, in the list and in TermFile.ini, and the operator is told; the entry
// to be modified stays as it was.
TEST_F(TermListLoginTest, AddAndModifyListATerminalThatLoggedInDuringTheQuestionOnce) {
    rig_->terms->Add("1234-9990");
    rig_->terms->SaveTermList();
    const auto question = [](const std::string& verb) {
        return "是否确定" + verb + "该终端！！！";
    };

    DialogScript add;
    TypeAddress(add, "12340005");
    prompt_.DuringQuestion = [&] { LogIn(5, "1234-0005"); };
    prompt_.answers = {UiPrompt::Answer::Ok};
    rig_->terms->AddMenuClick();
    EXPECT_TRUE(add.AllRun());
    EXPECT_EQ(Listed("1234-0005"), std::vector<std::string>{"*1234-0005"});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1234-9990", "1234-0005"}));
    EXPECT_EQ(Texts(prompt_), (std::vector<std::string>{question("增加"), "该终端地址已经存！！！"}));

    prompt_.calls.clear();
    for (int i : rig_->terms->SelectedItems()) rig_->terms->SetSelected(i, false);
    rig_->terms->SetSelected(1, true);
    DialogScript modify;
    TypeAddress(modify, "12340006");
    prompt_.DuringQuestion = [&] { LogIn(6, "1234-0006"); };
    prompt_.answers = {UiPrompt::Answer::Ok};
    rig_->terms->ModMenuClick();
    EXPECT_TRUE(modify.AllRun());
    EXPECT_EQ(Listed("1234-0006"), std::vector<std::string>{"*1234-0006"});
    EXPECT_EQ(Listed("1234-9990"), std::vector<std::string>{"1234-9990"});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1234-9990", "1234-0005", "1234-0006"}));
    EXPECT_EQ(Texts(prompt_), (std::vector<std::string>{question("修改"), "该终端地址已经存！！！"}));
}

// ---------------------------------------------------------------- files left alone

// A settings file that holds text in two encodings, as a file edited with two editors.
std::string TwoEncodings(const std::string& section) {
    return "[" + section + "]\r\n" + Utf8ToGbk("说明=通讯参数设置\r\n") + "名称=采集终端\r\n";
}

void Pump(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// While the program leaves a settings file alone, the status bar names it; a command that
// changes it says, once it is over, that the change is not saved; a login's new entry adds no
// box, nor does the start, whose type chooser writes back the type and address mode it read.
// Config.INI (通讯方式 changes it), TermFile.ini (增加) and COMconfig.ini (通讯方式) alike.
// Mended and read again, a file leaves the status bar; none of the others is written.
TEST(TermListWindow, AFileLeftAloneIsShownAndEveryCommandThatChangesItSaysItIsNotSaved) {
    MainFormEnv env;
    RecordingPrompt prompt;
    const std::string config = env.File("Config.INI"), terms = env.File("TermFile.ini"),
                      com = env.File("COMconfig.ini");
    WriteAll(config, TwoEncodings("Config"));
    WriteAll(terms, TwoEncodings("Hexwell采集终端"));
    WriteAll(com, TwoEncodings("串口"));
    const auto unsavedBox = [](const std::string& file) {
        return IniFile::UnsavedText(file, IniFile::TProblem::Undecided);
    };
    const auto leftAloneBox = [](const std::string& file) {
        return IniFile::ReportText(file, IniFile::TProblem::Undecided);
    };

    TMainForm form;
    DialogScript chooser;
    chooser.Then("TTermForm", {}, "Button1");
    form.show();
    Pump([&] { return chooser.AllRun() && !TermForm; });
    QCoreApplication::processEvents();
    auto* status = form.findChild<QLabel*>(QStringLiteral("IniFilesStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisibleTo(&form));
    const std::string all = "COMconfig.ini、Config.INI、TermFile.ini 未被使用，修改不会保存";
    EXPECT_EQ(status->text().toStdString(), all);
    EXPECT_EQ(Sorted(Texts(prompt)), Sorted({leftAloneBox(config), leftAloneBox(terms), leftAloneBox(com)}));

    prompt.calls.clear();
    DialogScript add;
    add.Then(QStringLiteral("TAddTermForm"), [](QDialog& f) {
        SetControl(f, QStringLiteral("TermEdit"), QStringLiteral("56780001"));
        Press(f, QStringLiteral("SureButton"));
    });
    prompt.answers = {UiPrompt::Answer::Ok};
    form.LVTermList->AddMenu->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(prompt), (std::vector<std::string>{"是否确定增加该终端！！！", unsavedBox(terms)}));
    EXPECT_EQ(form.TermList().Caption(1), "5678-0001");

    prompt.calls.clear();
    form.MarkTerminalOnline("1234-0009", 1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.TermList().Count(), 3);
    EXPECT_TRUE(prompt.calls.empty());

    DialogScript channel;
    channel.Then("TSetServerForm", {{"RBCom", true}, {"CBComid", "COM1"}}, "BtnOK");
    form.Channels().BtnServerClick();
    EXPECT_TRUE(channel.AllRun());
    QCoreApplication::processEvents();
    const auto said = Texts(prompt);
    EXPECT_EQ(std::count(said.begin(), said.end(), unsavedBox(config)), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), unsavedBox(com)), 1);
    EXPECT_EQ(status->text().toStdString(), all);

    WriteAll(config, "[Config]\r\nTermType=0\r\n");
    EXPECT_EQ(IniFile(config).ReadInteger("Config", "TermType", 7), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text().toStdString(), "COMconfig.ini、TermFile.ini 未被使用，修改不会保存");

    prompt.calls.clear();
    form.close();
    EXPECT_EQ(env.terminated, 1);
    EXPECT_TRUE(prompt.calls.empty()) << Texts(prompt).front();
    EXPECT_EQ(ReadAll(terms), TwoEncodings("Hexwell采集终端"));
    EXPECT_EQ(ReadAll(com), TwoEncodings("串口"));
}

}  // namespace
