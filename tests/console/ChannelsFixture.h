// The fixture shared by the channel tests: channels with their hooks recorded, a list of
// terminals bound to connections, and bytes to carry.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PubDef/Frame/MemoryStream.h"
#include "console/Channels.h"
#include "fakes/PtyPair.h"
#include "platform/ProgramDir.h"
#include "fakes/SafetyBound.h"

namespace channels_test {
inline constexpr int kWaitMs = kSafetyBoundMs;  // upper bound only: loopback answers within milliseconds

inline std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 13 + i / 251);
    return v;
}

inline TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    s.Assign(bytes.data(), bytes.size());
    return s;
}

class ChannelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramDir(dir_.path().toStdString());
        ch = std::make_unique<TChannels>(config, settings);
        ch->SvrSocket.ListenAddress = QHostAddress::LocalHost;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        TChannelHooks& h = ch->Hooks;
        h.OutputMessage = [this](const std::string& s) { lines.push_back(s); };
        h.ClearUplink = [this] { ++uplinkCleared; };
        h.ShowTermList = [this] { ++termListShown; };
        h.SetStatusText = [this](int panel, const std::string& s) { status[panel] = s; };
        h.SetSendInfoVisible = [this](bool v) { sendInfoVisible = v ? 1 : 0; };
        h.ShowRefMenu = [this] { ++refMenuShown; };
        h.RemoveTerminal = [this](TermConnId id) {
            for (int i = list.count() - 1; i >= 0; --i)
                if (list.item(i)->data(Qt::UserRole).toULongLong() == id) delete list.takeItem(i);
        };
        h.SelectedConnections = [this] {
            std::vector<TermConnId> ids;
            for (QListWidgetItem* it : list.selectedItems()) ids.push_back(it->data(Qt::UserRole).toULongLong());
            return ids;
        };
    }
    void TearDown() override {
        ch.reset();
        SetProgramDir("");
        TCOMMER::SetPortLister(nullptr);
    }

    // What the receive path does when a terminal's frame comes in: an item bound to the connection.
    QListWidgetItem* BindTerminal(const QString& caption, TermConnId id) {
        auto* item = new QListWidgetItem(caption, &list);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(id));
        return item;
    }

    // The serial channel open on the pty carries the frame out to the far end and takes it back in.
    void ExpectFrameBothWays(PtyPair& pty, const std::vector<uint8_t>& frame) {
        serialIn.clear();
        ch->FCommer.OnDataRecieve = [this](TCOMMER*, const uint8_t* b, uint16_t n) {
            serialIn.insert(serialIn.end(), b, b + n);
        };
        ASSERT_TRUE(ch->SendBytes(frame.data(), frame.size(), kNoConnection));
        EXPECT_EQ(pty.Read(frame.size(), kWaitMs), frame);
        ASSERT_TRUE(pty.Write(frame));
        ASSERT_TRUE(QTest::qWaitFor([&] { return serialIn.size() >= frame.size(); }, kWaitMs));
        EXPECT_EQ(serialIn, frame);
    }

    int CountLines(const std::string& pattern) const {
        const QRegularExpression re(QString::fromStdString(pattern));
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return re.match(QString::fromStdString(l)).hasMatch();
        }));
    }

    QTemporaryDir dir_;
    std::vector<uint8_t> serialIn;  // what the serial channel received
    TMainStationConfigRecord config;
    TChannelSettings settings;
    std::unique_ptr<TChannels> ch;
    QListWidget list;
    std::vector<std::string> lines;
    std::map<int, std::string> status;
    int uplinkCleared = 0;
    int termListShown = 0;
    int sendInfoVisible = -1;
    int refMenuShown = 0;
};
}  // namespace channels_test
