#pragma once
// What the ini layer tells the operator, recorded for a test: installs itself as the
// IniFile reporter for its lifetime. Told: files left alone and failed writes; unsaved: the
// saves of files left alone that changed them; taken: files left alone taken again. FullDisk makes every file write of the process beyond a
// size fail (a full disk as writers see it, for root too), for its lifetime.
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "platform/SettingValues.h"

class IniReports {
public:
    IniReports() {
        IniFile::SetReporter([this](const std::string& file, IniFile::TProblem p, IniFile::TReport report) {
            (report == IniFile::TReport::Problem ? told : report == IniFile::TReport::Unsaved ? unsaved : taken)
                .emplace_back(file, p);
        });
    }
    ~IniReports() { IniFile::SetReporter(nullptr); }
    IniReports(const IniReports&) = delete;
    IniReports& operator=(const IniReports&) = delete;

    std::vector<std::pair<std::string, IniFile::TProblem>> told, unsaved, taken;
};

// The settings values refused as they are read (platform/SettingValues.h), recorded for a test:
// installs itself as their reporter for its lifetime.
class RefusedSettings {
public:
    RefusedSettings() {
        SetRefusedSettingReporter([this](const TRefusedSetting& r) { told.push_back(r); });
    }
    ~RefusedSettings() { SetRefusedSettingReporter(nullptr); }
    RefusedSettings(const RefusedSettings&) = delete;
    RefusedSettings& operator=(const RefusedSettings&) = delete;

    // "[Section] Key=Found -> Used" of each report, in order.
    std::vector<std::string> Said() const {
        std::vector<std::string> out;
        for (const TRefusedSetting& r : told) out.push_back("[" + r.Section + "] " + r.Key + "=" + r.Found + " -> " + r.Used);
        return out;
    }

    std::vector<TRefusedSetting> told;
};

class FullDisk {
public:
    // Writes that would make a file larger than bytes fail (EFBIG).
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool ok_ = false;
};
