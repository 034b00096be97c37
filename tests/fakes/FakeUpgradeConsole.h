#pragma once
// The upgrade console as a worker sees it, for the worker tests: it serves a file image, keeps
// what the worker told it, answers the progress calls as the console would (the row can be
// made to disappear) and, when asked, starts the upgrade on the first version report.
#include <string>
#include <vector>

#include "PubDef/AFN13/Afn13Records.h"
#include "tools/Upgrade/UpgradeFileImage.h"
#include "tools/Upgrade/UpgradeWorker.h"

class FakeUpgradeConsole : public TUpgradeConsole {
public:
    struct Report {
        TUpgradeState State;
        std::string Message;
        std::string Address;
        std::string Version;
    };

    TUpgradeFileImage Image;
    TUpgradeSwitchParams Switch;
    bool SwitchRefused = false;  // the settings cannot go: no switch bytes
    TUpgradeWorker* Worker = nullptr;  // set to start the upgrade on a version report
    bool RowPresent = true;

    int Rows = 0;
    std::vector<Report> Reports;
    std::vector<int> Progress;  // ShowSegmentProgress arguments
    std::vector<std::pair<int, int>> Resends;
    int TaskFailed = 0;
    int SwitchLogged = 0;
    std::vector<std::string> LogLines;
    std::vector<std::string> FrontEndRows;

    FakeUpgradeConsole() {
        Switch.MainIp = {10, 0, 0, 1};
        Switch.MainPort = 9001;
        Switch.BackupIp = {10, 0, 0, 2};
        Switch.BackupPort = 9002;
        Switch.Apn = TypedGbk("VAZEV", TUpgradeSwitchParams::ApnBytes);
    }

    // A file of n bytes (i mod 251) in blocks, sent uncompressed.
    void LoadFile(size_t n, int block) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
        Image.Compress = false;
        Image.BlockSize = block;
        Image.Version = TypedGbk("1.00", TUpgradeStartRecord::VersionBytes);
        Image.Load(std::move(bytes), UpgradeFileName("/opt/upgrade/app.out"));
    }
    bool Completed() const { return !Progress.empty() && Progress.back() == 0; }

    void AddServerRow() override { ++Rows; }
    void RemoveServerRow() override { --Rows; }
    void UpdateFrontEndRow(const std::string& AddressText) override { FrontEndRows.push_back(AddressText); }
    bool ShowWorkerState(const TxSession& s, TUpgradeState state) override {
        Reports.push_back({state, s.Message, s.AddressText(), std::string(s.SoftVersion.begin(), s.SoftVersion.end())});
        if (Worker && state == TUpgradeState::Idle && s.Message.empty()) Worker->StartUpgrade();
        return true;
    }
    bool ShowSegmentProgress(int segment) override {
        Progress.push_back(segment);
        return segment != 0 && RowPresent;
    }
    bool ShowResendProgress(int resent, int count) override {
        Resends.emplace_back(resent, count);
        return count < Image.SegmentCount && RowPresent;
    }
    void ShowTaskFailed() override { ++TaskFailed; }
    std::vector<uint8_t> BuildStartRecord() override { return Image.BuildStartRecord(); }
    std::vector<uint8_t> ReadUpgradeSegment(int index, bool& last) override {
        return Image.ReadUpgradeSegment(index, last);
    }
    std::vector<uint8_t> BuildSwitchParams() override {
        return SwitchRefused ? std::vector<uint8_t>{} : Switch.Bytes();
    }
    void LogSwitchDone() override { ++SwitchLogged; }
    void AddLogLine(const std::string& text) override { LogLines.push_back(text); }
};
