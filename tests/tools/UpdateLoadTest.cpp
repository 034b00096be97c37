// Many terminals upgraded at once through real sockets, and the window closed mid-run. These
// run under ThreadSanitizer and AddressSanitizer in CI (test_upgrade_load).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/Dialogs.h"
#include "tools/UpdateConsoleRig.h"

namespace {

// 200 terminals in CI (under the sanitizers, on two cores); the console is sized for 1,000:
// UPGRADE_LOAD_TERMINALS=1000 runs that many (bench_QtUpgradeBurstBench times it).
int TerminalCount() {
    const char* n = std::getenv("UPGRADE_LOAD_TERMINALS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

// Every byte a terminal received belongs to a whole frame.
bool OnlyWholeFrames(const TerminalSim& t) {
    size_t framed = 0;
    for (const auto& f : t.Received) framed += f.Raw.size();
    return framed == t.Bytes.size();
}

class UpdateLoad : public UpdateConsole {
protected:
    int maxTask = 0;
    int peak = 0;
    void SetUp() override {
        // Passes slow enough for 200 threads under a sanitizer.
        speed = 5;
        UpdateConsole::SetUp();
    }
    void Configure(IniFile& ini) override {
        ini.WriteInteger("UPDATE_PARA", "TERMHB_DELAY", 60);
        ini.WriteInteger("UPDATE_PARA", "Max_Task", maxTask);
        ini.WriteInteger("UPDATE_PARA", "CheckoutPacks", 10);
    }
    // n terminals log in at once, each with its own address and sequence number; all known.
    void LogInAll(int n) {
        for (int i = 0; i < n; ++i) {
            terms.push_back(std::make_unique<TerminalSim>());
            TerminalSim& t = *terms.back();
            t.A1High = 0x91;
            t.A1Low = 0x01;
            t.A2 = static_cast<uint16_t>(i + 1);
            t.DialServer(form->ServerPort());
        }
        ASSERT_TRUE(Until([&] {
            return std::all_of(terms.begin(), terms.end(), [](const auto& t) { return t->Connected(); }) &&
                   form->ConnectionCount() == n;
        }));
        for (int i = 0; i < n; ++i) terms[static_cast<size_t>(i)]->Login(static_cast<uint8_t>(i % 16));
        ASSERT_TRUE(clock.StepUntil([&] { return ReadyRows() == n; }, 2)) << ReadyRows();
    }
    // The terminal of a row (its address is 9101- and the terminal's number from 1).
    TerminalSim& TermOf(const QTreeWidgetItem& row) const {
        return *terms[row.text(TfrmUpdate::colAddr).mid(5).toUInt(nullptr, 16) - 1];
    }
    int ReadyRows() const {
        int n = 0;
        for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i) {
            const auto* r = form->rlvWaitTerm->topLevelItem(i);
            n += TfrmUpdate::Mark(*r) == TfrmUpdate::TMark::Ready && r->text(TfrmUpdate::colVersion) == "1.02";
        }
        return n;
    }
    int RowsWith(TfrmUpdate::TMark m) const {
        int n = 0;
        for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i)
            n += TfrmUpdate::Mark(*form->rlvWaitTerm->topLevelItem(i)) == m;
        return n;
    }
    // Rows by mark, new to failed.
    std::string Marks() const {
        std::string s;
        for (int m = 0; m <= 6; ++m) s += std::to_string(RowsWith(static_cast<TfrmUpdate::TMark>(m))) + " ";
        return s;
    }
    // Up to count rows of the mark, and no others.
    void SelectMarked(TfrmUpdate::TMark m, int count) {
        form->rlvWaitTerm->clearSelection();
        for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount() && count > 0; ++i) {
            auto* r = form->rlvWaitTerm->topLevelItem(i);
            if (TfrmUpdate::Mark(*r) != m) continue;
            r->setSelected(true);
            --count;
        }
    }
    void SelectAll() {
        for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i) form->rlvWaitTerm->topLevelItem(i)->setSelected(true);
    }
    void StartSelected() {
        prompt.answers.push_back(UiPrompt::Answer::Yes);
        Press(*form, "rzbbtnMoveToUpData");
    }
};

class UpdateLoadAll : public UpdateLoad {
protected:
    void SetUp() override {
        maxTask = TerminalCount();
        ASSERT_TRUE(RoomForTerminals(maxTask)) << "too few file descriptors for " << maxTask << " terminals";
        UpdateLoad::SetUp();
    }
};

// A fleet as the field has it, all at once: most terminals take the upgrade, every tenth
// denies the start record, every tenth drops its connection in the middle, and every tenth
// answers the start record only after it has been sent again. Each one ends done, or failed
// with its reason, or gone with its connection; every task slot is free again.
TEST_F(UpdateLoadAll, EveryTerminalOfAFleetFinishesOrFailsWithItsReason) {
    const int n = TerminalCount();
    const auto kind = [](size_t i) { return i % 10; };
    constexpr size_t kDenies = 3, kDrops = 6, kLate = 8;
    Open();
    LoadFile();
    LogInAll(n);
    EXPECT_EQ(form->rzgstSession->text(), QStringLiteral("终端总连接数(台)：") + QString::number(n));
    std::set<QString> addresses;
    for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i)
        addresses.insert(form->rlvWaitTerm->topLevelItem(i)->text(TfrmUpdate::colAddr));
    EXPECT_EQ(addresses.size(), static_cast<size_t>(n));
    int denies = 0, drops = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
        const auto confirms = terms[i]->ReceivedOf(0x00, 1);
        ASSERT_FALSE(confirms.empty()) << i;
        EXPECT_EQ(confirms.front().Seq & 0x0F, static_cast<int>(i % 16)) << i;
        if (kind(i) == kDenies) {
            terms[i]->Upgrade.Deny[1] = 2;
            ++denies;
        }
        if (kind(i) == kDrops) {
            terms[i]->Upgrade.DropAtFirstSegment = true;
            ++drops;
        }
        if (kind(i) == kLate) terms[i]->Upgrade.IgnoredStarts = 1;
    }

    SelectAll();
    StartSelected();
    EXPECT_EQ(form->RunningCount(), n);
    // Pause and resume the first rows while they are sending: a paused one sends nothing
    // while the clock runs on.
    ASSERT_TRUE(clock.StepUntil([&] { return RowsWith(TfrmUpdate::TMark::Upgrading) >= n / 4; }));
    SelectMarked(TfrmUpdate::TMark::Upgrading, 20);
    Press(*form, "btuPause");
    EXPECT_GT(RowsWith(TfrmUpdate::TMark::Paused), 0);
    ASSERT_TRUE(clock.Settle());
    std::map<const TerminalSim*, size_t> pausedFrames;  // the frames each had when paused
    for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i) {
        const auto* r = form->rlvWaitTerm->topLevelItem(i);
        if (TfrmUpdate::Mark(*r) == TfrmUpdate::TMark::Paused) pausedFrames[&TermOf(*r)] = TermOf(*r).Received.size();
    }
    ASSERT_TRUE(clock.Pass(3));
    for (const auto& [t, frames] : pausedFrames) EXPECT_EQ(t->Received.size(), frames) << t->A2;
    EXPECT_EQ(RowsWith(TfrmUpdate::TMark::Paused), static_cast<int>(pausedFrames.size()));
    SelectMarked(TfrmUpdate::TMark::Paused, n);
    Press(*form, "btuPause");
    EXPECT_EQ(RowsWith(TfrmUpdate::TMark::Paused), 0);

    ASSERT_TRUE(clock.StepUntil([&] {
        return RowsWith(TfrmUpdate::TMark::Done) == n - denies - drops && form->ConnectionCount() == n - drops;
    })) << Marks();
    EXPECT_EQ(form->rlvWaitTerm->topLevelItemCount(), n - drops);
    EXPECT_EQ(RowsWith(TfrmUpdate::TMark::Failed), denies);
    for (int i = 0; i < form->rlvWaitTerm->topLevelItemCount(); ++i) {
        const auto* r = form->rlvWaitTerm->topLevelItem(i);
        if (TfrmUpdate::Mark(*r) == TfrmUpdate::TMark::Failed) {
            EXPECT_TRUE(r->text(TfrmUpdate::colState).startsWith(QStringLiteral("错误: "))) << r->text(TfrmUpdate::colState).toStdString();
        }
    }
    EXPECT_EQ(form->RunningCount(), 0);
    EXPECT_EQ(Log("ok_Upload_").size(), static_cast<size_t>(n - denies - drops));
    for (size_t i = 0; i < terms.size(); ++i) {
        const bool takes = kind(i) != kDenies && kind(i) != kDrops;
        EXPECT_EQ(terms[i]->Upgrade.Complete(), takes) << i;
        if (kind(i) == kLate) {
            EXPECT_GE(terms[i]->ReceivedOf(0x13, 1).size(), 2u) << i;
        }
    }

    // The window's cancel writes on connections whose workers keep writing too.
    SelectAll();
    Press(*form, "CancelUpdate");
    ASSERT_TRUE(clock.Settle());
    for (size_t i = 0; i < terms.size(); ++i) {
        if (kind(i) != kDenies && kind(i) != kDrops) {
            EXPECT_EQ(terms[i]->ReceivedOf(0x13, 2).size(), 1u) << i;
        }
        EXPECT_TRUE(OnlyWholeFrames(*terms[i])) << i;
    }

    for (auto& t : terms) t->Close();
    ASSERT_TRUE(Until([&] { return form->ConnectionCount() == 0; }));
    EXPECT_EQ(form->rzgstSession->text(), QStringLiteral("终端总连接数(台)：0"));
    EXPECT_EQ(form->rlvWaitTerm->topLevelItemCount(), 0);
}

class UpdateLoadLimited : public UpdateLoad {
protected:
    void SetUp() override {
        maxTask = 10;
        UpdateLoad::SetUp();
    }
};

TEST_F(UpdateLoadLimited, NeverRunsMoreThanMaxTask) {
    const int n = 30;
    Open();
    form->OnRunningCount = [this](int running) { peak = std::max(peak, running); };
    form->AutoUpdate->setChecked(true);
    LoadFile();
    LogInAll(n);
    SelectAll();
    StartSelected();
    EXPECT_EQ(form->RunningCount(), 10);
    EXPECT_EQ(prompt.calls.back().text, "升级任务已满！请稍再试！");
    // The task timer starts the rest, one per tick.
    ASSERT_TRUE(clock.StepUntil([&] {
        form->Timer_TasksTimer();
        return RowsWith(TfrmUpdate::TMark::Done) == n;
    }));
    EXPECT_EQ(peak, 10);
}

TEST_F(UpdateLoadLimited, ClosingMidRunEndsEveryWorker) {
    Open();
    LoadFile(30000, 1000);
    LogInAll(10);
    SelectAll();
    StartSelected();
    ASSERT_TRUE(clock.StepUntil([&] { return RowsWith(TfrmUpdate::TMark::Upgrading) > 0; }));
    form->reject();
    EXPECT_EQ(form->WorkerCount(), 0u);
    EXPECT_FALSE(form->ServerActive());
    form.reset();
    // The terminals see their connections end; nothing reaches the freed window.
    ASSERT_TRUE(Until([&] {
        return std::none_of(terms.begin(), terms.end(), [](const auto& t) { return t->Connected(); });
    }));
    for (auto& t : terms) t->Heartbeat();
    QCoreApplication::processEvents();
}

}  // namespace
