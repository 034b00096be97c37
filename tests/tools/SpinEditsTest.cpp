// The tools' spin edits, offscreen: the upgrade console's system parameters (saved into
// Config.INI), 添加下装文件's 每段大小 and 文件传输's 长度 (on the real main window, the terminal on
// loopback). A text pasted by ctrl+V, shift+Insert, the box's menu 粘贴 or a drop stays in the box
// as it went in; the form's OK saves or sends the number the box shows, or refuses it naming the
// field, the form open, the box focused with what was pasted, nothing sent and no file changed.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "UpdateConsoleRig.h"
#include "fakes/Clipboard.h"
#include "platform/PasteRule.h"
#include "fakes/HexText.h"
#include "fakes/LoopbackConsole.h"
#include "platform/Dialogs.h"
#include "platform/SpinBox.h"
#include "tools/AFF1Set.h"
#include "tools/Upgrade/SysParaForm.h"

namespace {

QByteArray FileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What is pasted into a spin edit of range min~max labelled label, and the refusal of each (none
// for the number taken, which then goes).
struct TPasteCase {
    QString Pasted;
    std::string Refusal;
};
std::vector<TPasteCase> PasteCases(const std::string& label, int min, int max, int taken) {
    const std::string range = label + "：数值范围为" + std::to_string(min) + "~" + std::to_string(max);
    return {{QString::number(max + 1), range},
            {QString::number(min - 1), range},
            {"a", label + "：'a' 不是有效的整数值"},
            // A line end between two cells is named; a cell's own is left out at the paste.
            {QString::number(taken) + "\r\n1", label + "：第3个字符是回车符"},
            {QString::number(taken) + "\r\n", ""},
            {QString::number(taken) + "\t", ""}};
}

std::string Trace(TPasteWay way, const char* spin, const QString& pasted) {
    return std::string(PasteWayName(way)) + " " + spin + " '" + pasted.toStdString() + "'";
}

class SysParaSpins : public UpdateConsole {};

}  // namespace

TEST_F(SysParaSpins, APastedSettingIsSavedAsTheBoxShowsItOrRefusedNamingItNothingSaved) {
    Open();
    form->SetFrontEndMode(true);  // the server closed: its settings can be changed
    Tfrm_SysPara d(*form);
    d.show();
    const struct {
        const char* Spin;
        const char* Key;
        std::string Label;
        int Min, Max;
    } spins[] = {
        {"rznedtMaxSession", "MAX_CONNNUM", "终端最大连接数(个)", 1, 50},
        {"rznedtCollData_Delay", "COLLDATA_DELAY", "数据读取延时(秒)", 1, 100},
        {"rznedtTermHB_Delay", "TERMHB_DELAY", "终端最大心跳延时(分)", 1, 30},
        {"rznedtThreadCach", "MAX_THREADCACH", "线程最大缓存数(个)", 1, 100},
        {"edtCheckoutPacks", "CheckoutPacks", "进行校验的数据包数量", 1, 100},
        {"edtLogin_Delay", "Login_Delay", "发送登录包后延时(秒)", 1, 100},
        {"spedtMax_Task", "Max_Task", "最多同时进行的任务数", 1, 1000000},
    };
    const std::string config = ProgramFile("Config.INI");
    for (const TPasteWay way : kPasteWays)
        for (const auto& s : spins)
            for (const TPasteCase& c : PasteCases(s.Label, s.Min, s.Max, 25)) {
                SCOPED_TRACE(Trace(way, s.Spin, c.Pasted));
                TSpinBox& box = *d.findChild<TSpinBox*>(QString::fromLatin1(s.Spin));
                box.setValue(s.Min);
                PasteBy(way, box, c.Pasted);
                EXPECT_EQ(box.Edit()->text(), OneLinePaste(c.Pasted));
                const QByteArray before = FileBytes(config);
                prompt.calls.clear();
                Press(d, QStringLiteral("butDefault"));
                if (c.Refusal.empty()) {
                    EXPECT_TRUE(prompt.calls.empty()) << prompt.calls.front().text;
                    EXPECT_EQ(IniFile(config).ReadString("UPDATE_PARA", s.Key, "?"), "25");
                    EXPECT_EQ(box.Edit()->text(), "25");
                    continue;
                }
                ASSERT_EQ(prompt.calls.size(), 1u);
                EXPECT_EQ(prompt.calls.front().text, c.Refusal);
                EXPECT_EQ(box.Edit()->text(), OneLinePaste(c.Pasted));
                EXPECT_EQ(d.focusWidget(), &box);
                EXPECT_TRUE(FileBytes(config) == before) << "Config.INI changed";
            }
}

namespace {

class ToolSpins : public LoopbackConsoleTest {
protected:
    std::string Write(const char* name, int size) {
        QFile f(QString::fromStdString(env.File(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < size; ++i) f.putChar(static_cast<char>(i + 1));
        return env.File(name);
    }
    // What a paste into a form's 长度 or 每段大小 and its OK left: the text after the paste and
    // after OK, whether the form stayed open with the box focused.
    struct TPressed {
        QString Held, Kept;
        bool Open = false, Focused = false;
    };
    static TPressed PasteAndOk(QDialog& d, TPasteWay way, const QString& pasted) {
        TPressed p;
        TSpinBox& box = *d.findChild<TSpinBox*>("edtSegSize");
        PasteBy(way, box, pasted);
        p.Held = box.Edit()->text();
        Press(d, "btnOK");
        p.Open = d.isVisible();
        p.Kept = box.Edit()->text();
        p.Focused = d.focusWidget() == &box;
        return p;
    }
    // The paste stayed whole; a refusal named the field once, the form open on the text kept.
    void ExpectTakenOrRefused(const TPasteCase& c, const TPressed& p) {
        EXPECT_EQ(p.Held, OneLinePaste(c.Pasted));
        if (c.Refusal.empty()) {
            EXPECT_TRUE(prompt.calls.empty()) << prompt.calls.front().text;
            EXPECT_EQ(p.Kept, "25");
            return;
        }
        ASSERT_EQ(prompt.calls.size(), 1u);
        EXPECT_EQ(prompt.calls.front().text, c.Refusal);
        EXPECT_TRUE(p.Open);
        EXPECT_TRUE(p.Focused);
        EXPECT_EQ(p.Kept, OneLinePaste(c.Pasted));
    }
    // The headers of the AFN 0FH F1 units the terminal received.
    std::vector<std::string> Headers() {
        std::vector<std::string> out;
        for (const TerminalSim::Frame& f : sim.ReceivedOf(0x0F, 1))
            if (f.Data.size() >= 11) out.push_back(Hex(std::vector<uint8_t>(f.Data.begin(), f.Data.begin() + 11)));
        return out;
    }
};

}  // namespace

TEST_F(ToolSpins, TheSegmentSizesPastedAreTakenAsTheBoxShowsThemOrRefusedNamingThem) {
    const std::string list = Write("ff01.xml", 0);
    {
        QFile f(QString::fromStdString(list));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list/>\n");
    }
    const std::string file = Write("t.bin", 30);
    for (const TPasteWay way : kPasteWays) {
        // 添加下装文件: the row added takes the size shown; the list is not saved by adding.
        for (const TPasteCase& c : PasteCases("每段大小", 0, 99999999, 25)) {
            SCOPED_TRACE(Trace(way, "TFaddDownFile/edtSegSize", c.Pasted));
            prompt.calls.clear();
            const QByteArray before = FileBytes(list);
            QString rowSize;
            TPressed pressed;
            script.Then("TFFileDownload", [&](QDialog& d) {
                Press(d, "RzBitBtn3");
                auto* rows = d.findChild<QTreeWidget*>("tlDownFiles");
                if (rows->topLevelItemCount() > 0) rowSize = rows->topLevelItem(0)->text(5);
                d.reject();
            });
            script.Then("TFaddDownFile", [&](QDialog& d) {
                SetControl(d, "edtfileName", QString::fromStdString(file));
                pressed = PasteAndOk(d, way, c.Pasted);
                if (pressed.Open) d.reject();
            });
            Trigger("mniN5");
            EXPECT_TRUE(script.AllRun());
            EXPECT_TRUE(FileBytes(list) == before) << "ff01.xml changed";
            ExpectTakenOrRefused(c, pressed);
            EXPECT_EQ(rowSize, c.Refusal.empty() ? "25" : "");
        }

        // 文件传输 in messages: the selected row takes the size shown, and the start sends its
        // segments in it.
        for (const TPasteCase& c : PasteCases("长度", 0, 99999999, 25)) {
            SCOPED_TRACE(Trace(way, "TAFF1SetForm/edtSegSize", c.Pasted));
            prompt.calls.clear();
            const size_t before = Headers().size();
            TPressed pressed;
            script.Then("TAFF1SetForm", [&](QDialog& d) {
                SetControl(d, "ComboBox3", 0);
                SetControl(d, "edtfileName", QString::fromStdString(file));
                auto* rows = d.findChild<QTreeWidget*>("tlDownFiles");
                rows->setCurrentItem(rows->topLevelItem(0));
                pressed = PasteAndOk(d, way, c.Pasted);
                // Until the last segment's answer is in: a late one would be the next case's.
                if (c.Refusal.empty())
                    TerminalSim::WaitFor([&] {
                        return AFF1SetForm->Rows().State(0) == TRowState::Done && AFF1SetForm->RunningRow() == -1;
                    });
                d.reject();
            });
            Trigger("AFNFFN001");
            EXPECT_TRUE(script.AllRun());
            std::vector<std::string> sent = Headers();
            sent.erase(sent.begin(), sent.begin() + static_cast<long>(std::min(before, sent.size())));
            ExpectTakenOrRefused(c, pressed);
            if (c.Refusal.empty())
                EXPECT_EQ(sent, (std::vector<std::string>{"01 00 00 02 00 00 00 00 00 19 00",
                                                          "01 01 00 02 00 01 00 00 00 05 00"}));
            else
                EXPECT_TRUE(sent.empty());
        }
    }
}
