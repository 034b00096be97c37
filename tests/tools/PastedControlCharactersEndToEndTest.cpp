// An APN copied from a spreadsheet brings a line end with it: pasted into F3's editor or 生产调试's
// F3 group on the real main window offscreen, with a terminal logged in over loopback, the cell's
// line end is left out at the paste and the APN goes out exactly as the field shows it, once. A
// line end or a tab inside (two lines, two cells) or a NUL: OK refuses it naming the field and the
// character, the form stays with what was pasted, and no AFN 04H F3 reaches the terminal.
// 生产调试's plan is not saved with it either: Config.INI keeps its bytes.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <string>
#include <vector>

#include "fakes/Clipboard.h"
#include "fakes/LoopbackConsole.h"

namespace {

// A text and the refusal of it as an APN.
struct TPasted {
    QString Text;
    std::string Refusal;
};
const std::vector<TPasted>& Pasted() {
    // Two lines or two cells pasted, and a NUL: what a cell's end leaves after the paste rule.
    static const std::vector<TPasted> pasted = {{QStringLiteral("cm\r\nnet"), "APN：第3个字符是回车符"},
                                                {QStringLiteral("cm\nnet"), "APN：第3个字符是换行符"},
                                                {QStringLiteral("cm\tnet"), "APN：第3个字符是制表符"},
                                                {QStringLiteral("cmnet") + QChar(0), "APN：最后一个字符是空字符"}};
    return pasted;
}

// The APN field of an F3 frame's data: the 16 bytes after the two addresses and their ports.
std::vector<uint8_t> Apn(const std::vector<uint8_t>& data) {
    return data.size() < 28 ? data : std::vector<uint8_t>(data.begin() + 12, data.begin() + 28);
}

std::vector<uint8_t> CmnetField() {
    std::vector<uint8_t> apn = {'c', 'm', 'n', 'e', 't'};
    apn.resize(16, 0);
    return apn;
}

class PastedControlCharacters : public LoopbackConsoleTest {
protected:
    QByteArray Config() const {
        QFile f(QString::fromStdString(env.File("Config.INI")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(PastedControlCharacters, F3sEditorSendsNoApnItsFieldDoesNotShow) {
    std::vector<std::string> said;
    std::vector<QString> kept;
    bool open = true;
    script.Then("TA4F3SetForm", [&](QDialog& d) {
        SetControl(d, "MastPortEdit", "8601");
        SetControl(d, "BackPortEdit", "8601");
        auto* apn = d.findChild<QLineEdit*>("APNEdit");
        for (const TPasted& p : Pasted()) {
            prompt.calls.clear();
            PasteOver(*apn, p.Text);
            Press(d, "CommitButton");
            said.push_back(prompt.onlyText());
            kept.push_back(apn->text());
            open = open && d.isVisible();
        }
        // A cell copied with its line end: the APN shows and sends cmnet exactly.
        PasteOver(*apn, QStringLiteral("cmnet\r\n"));
        EXPECT_EQ(apn->text(), QStringLiteral("cmnet"));
        Press(d, "CommitButton");
    });
    Trigger("AFN4FN003");
    ASSERT_TRUE(script.AllRun());
    ASSERT_TRUE(TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 3).empty(); }));
    for (size_t i = 0; i < Pasted().size(); ++i) {
        EXPECT_EQ(said[i], Pasted()[i].Refusal);
        EXPECT_EQ(kept[i], Pasted()[i].Text);
    }
    EXPECT_TRUE(open);
    const auto f3 = sim.ReceivedOf(0x04, 3);
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_EQ(Apn(f3[0].Data), CmnetField());
}

TEST_F(PastedControlCharacters, ProductionSendsNoApnItsFieldDoesNotShowAndSavesNoPlanWithIt) {
    std::vector<std::string> said;
    QByteArray before;
    bool sentOnce = false;
    script.Then("TProduceForm", [&](QDialog& d) {
        SetControl(d, "CBLock", false);
        for (const char* group : {"CBF1", "CBF4", "CBF7"}) SetControl(d, group, false);
        SetControl(d, "CBF3", true);
        auto* apn = d.findChild<QLineEdit*>("APNEdit");
        before = Config();
        for (const TPasted& p : Pasted()) {
            // Sent by "设置", saved by "修改方案" (its question answered yes).
            for (const char* button : {"BtnCommParamSet", "BtnPlan"}) {
                prompt.calls.clear();
                prompt.answers = {UiPrompt::Answer::Yes};
                PasteOver(*apn, p.Text);
                Press(d, button);
                said.push_back(prompt.calls.empty() ? std::string() : prompt.calls.back().text);
                EXPECT_EQ(apn->text(), p.Text);
            }
        }
        EXPECT_EQ(Config(), before);
        PasteOver(*apn, QStringLiteral("cmnet\r\n"));
        EXPECT_EQ(apn->text(), QStringLiteral("cmnet"));
        Press(d, "BtnCommParamSet");
        sentOnce = TerminalSim::WaitFor([&] { return !sim.ReceivedOf(0x04, 3).empty(); });
        Press(d, "BtnOK");
    });
    Trigger("P1");
    ASSERT_TRUE(script.AllRun());
    ASSERT_TRUE(sentOnce);
    ASSERT_EQ(said.size(), 2 * Pasted().size());
    for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i], Pasted()[i / 2].Refusal) << i;
    const auto f3 = sim.ReceivedOf(0x04, 3);
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_EQ(Apn(f3[0].Data), CmnetField());
}
