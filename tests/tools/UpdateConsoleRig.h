#pragma once
// The upgrade console in a temporary program folder, its server on a free loopback port, the
// workers' clock held (fakes/HeldUpgradeClock.h), and loopback terminals that dial in.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fakes/HeldUpgradeClock.h"
#include "fakes/LoopbackPeers.h"
#include "fakes/RecordingPrompt.h"
#include "fakes/TerminalSim.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WaitLoop.h"
#include "tools/UnitUpdate.h"

inline void WriteFile(const std::string& path, size_t n) {
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < n; ++i) out.put(static_cast<char>(i % 251));
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class UpdateConsole : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDir(dir.path().toStdString() + "/");
        clock.Passes = [this] { return WorkerPasses(form.get()); };
        clock.Quiet = [this] { return Quiet(); };
        clock.BytesRead = [this] { return BytesRead(); };
        clock.Hold(speed);
        IniFile ini(ProgramFile("Config.INI"));
        ini.WriteInteger("UPDATE_PARA", "SRV_PORT", ClosedLoopbackPort());
        ini.WriteInteger("UPDATE_PARA", "Login_Delay", 1);
        ini.WriteBool("UPDATEINFO", "TurnAfter", false);
        ini.WriteBool("UPDATEINFO", "AutoUpdate", false);
        Configure(ini);
    }
    // Further settings of a test.
    virtual void Configure(IniFile&) {}
    void TearDown() override {
        form.reset();
        terms.clear();
        clock.Release();
        SetProgramDir("");
    }
    // The test's side of the connections (a fixture with more peers adds them), and the
    // window's: a worker that has ended is freed.
    virtual bool Quiet() const {
        for (const auto& t : terms)
            if (!t->Quiet()) return false;
        return EndedWorkersFreed(form.get());
    }
    virtual uint64_t BytesRead() const {
        uint64_t n = 0;
        for (const auto& t : terms) n += t->Bytes.size();
        return n;
    }

    void Open() {
        form = std::make_unique<TfrmUpdate>();
        form->show();
        ASSERT_TRUE(form->ServerActive());
    }
    // A 3-segment file, version 1.00.
    void LoadFile(size_t size = 2500, int block = 1000) {
        WriteFile(ProgramFile("app.out"), size);
        form->File().FilePath = ProgramFile("app.out");
        form->File().Compress = false;
        form->File().BlockSize = block;
        form->File().FileVer = "1.00";
        ASSERT_TRUE(form->LoadUpgradeFile());
    }
    TerminalSim& Dial(uint8_t a1High, uint8_t a1Low, uint16_t a2) {
        terms.push_back(std::make_unique<TerminalSim>());
        TerminalSim& t = *terms.back();
        t.A1High = a1High;
        t.A1Low = a1Low;
        t.A2 = a2;
        t.DialServer(form->ServerPort());
        EXPECT_TRUE(Until([&] { return t.Connected() && Taken(t); }));
        return t;
    }
    // Whether the console has taken the terminal's connection: its worker runs and has a row.
    bool Taken(const TerminalSim& t) const {
        const QString port = QString::number(t.LocalPort());
        for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i)
            if (form->rlvWaitTerm->topLevelItem(i)->text(TfrmUpdate::colPort) == port) return true;
        return false;
    }
    // Logs the terminal in and waits for its version in its row: the login is read at once,
    // the version is asked for after two reply waits of the clock.
    QTreeWidgetItem* Known(TerminalSim& t, const QString& address) {
        t.Login();
        EXPECT_TRUE(clock.StepUntil(
            [&] {
                const auto* r = form->RowOf(address.toStdString());
                return r && r->text(TfrmUpdate::colVersion) != QStringLiteral("--") &&
                       !r->text(TfrmUpdate::colVersion).isEmpty();
            },
            2));
        return form->RowOf(address.toStdString());
    }
    // Waits for an event that needs no time of the clock.
    static bool Until(const std::function<bool()>& cond) {
        return HeldUpgradeClock::RunUntil(cond, QDeadlineTimer(kUpgradeSafetyMs));
    }
    void Select(const std::vector<QTreeWidgetItem*>& rows) {
        form->rlvWaitTerm->clearSelection();
        for (auto* r : rows) r->setSelected(true);
    }
    static QString Text(const QTreeWidgetItem* row, int col) { return row ? row->text(col) : QString(); }
    std::vector<std::string> Log(const char* prefix) const { return ReadLines(TfrmUpdate::LogFileName(prefix)); }

    double speed = 20;  // of the workers' passes
    HeldUpgradeClock clock;
    QTemporaryDir dir;
    RecordingPrompt prompt;
    std::unique_ptr<TfrmUpdate> form;
    std::vector<std::unique_ptr<TerminalSim>> terms;
};

