#pragma once
// The program's folder: every ini file, log folder and data file kept "beside the program"
// lives here. Tests point it at a temporary folder.
#include <string>

// The folder with a trailing '/'.
std::string ProgramDir();
// ProgramDir() + name.
std::string ProgramFile(const std::string& name);
// Points the program's folder elsewhere; an empty text restores the executable's folder.
void SetProgramDir(const std::string& dir);
