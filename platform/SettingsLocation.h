// Where the settings file lives: each user's own, in the XDG configuration
// folder ($XDG_CONFIG_HOME/qorva/qorva.ini, ~/.config/qorva/qorva.ini); a
// "qorva.ini" beside the program is used instead only when it is already
// there (a portable copy), never created there. Both front ends use the
// same file.
#pragma once

#include <string>

// The folder of the running executable (no trailing "/"); empty when unknown.
std::string ProgramFolder();

// The settings file for a program in `Folder`, by the rule above.
std::string SettingsPathFor(const std::string& Folder);

// SettingsPathFor(ProgramFolder()).
std::string DefaultSettingsPath();

// The folder of what the programs remember that is no setting (the last
// outputs, the window's size): $XDG_STATE_HOME/qorva, ~/.local/state/qorva.
std::string StateFolder();
