#pragma once
// What the two files of the production form share: the settings file, its plan section and
// the text of a QString.
#include <QString>
#include <string>

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace ProduceShared {

inline constexpr const char* kPlanSection = "ProducePlan";

inline std::string Str(const QString& s) { return s.toStdString(); }

inline IniFile Config() { return IniFile(ProgramFile("Config.INI")); }

}  // namespace ProduceShared
