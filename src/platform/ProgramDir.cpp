/*
 * The folder is worked out anew on each call, from the override if one is set and otherwise from
 * the running executable, so SetProgramDir changes later results but not paths already handed out.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
std::string g_override;

// An empty text becomes "/", "/opt/x" becomes "/opt/x/".
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string ExecutableDir() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    // Before the application object exists: the kernel knows where we were started from.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath().toStdString();
}
}  // namespace

std::string ProgramDir() { return WithSlash(g_override.empty() ? ExecutableDir() : g_override); }

std::string ProgramFile(const std::string& name) { return ProgramDir() + name; }

void SetProgramDir(const std::string& dir) { g_override = dir; }
