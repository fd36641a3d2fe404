// Where the settings file lives: "qorva.ini" beside the program when it is
// there or the program's folder is writable, else in the user's XDG
// configuration folder. Both front ends use the same file.
#pragma once

#include <string>

// The folder of the running executable (no trailing "/"); empty when unknown.
std::string ProgramFolder();

// The settings file for a program in `Folder`, by the rule above.
std::string SettingsPathFor(const std::string& Folder);

// SettingsPathFor(ProgramFolder()).
std::string DefaultSettingsPath();
