// The batch run of a start with arguments: collect the named files, let the
// user order them, choose the output name, convert, open the result.
#pragma once

#include "PDF_Unit.h"

#include <QStringList>

#include <functional>
#include <string>

// The whole batch run. Args are the command-line arguments without the
// program itself; SettingsFile is the native path of the settings file.
void RunBatch(const TStringList& Args, const std::string& SettingsFile);
void RunBatch(const QStringList& Args, const std::string& SettingsFile);

// Opens a file in the desktop's viewer for its type (xdg-open).
void OpenInViewer(const std::string& FileName);
// Replaces what OpenInViewer does (tests); an empty function restores it.
void SetViewerOpener(std::function<void(const std::string& FileName)> Opener);

// The one message a failed conversion of a batch run shows.
void ReportConversionError();

// The path a command-line argument or dropped item stands for: a ".lnk"
// shortcut (any case) is resolved, an unreadable one gives "".
std::string ResolveArgument(const std::string& Path);

// Files for a list of dropped paths: shortcuts resolved, files taken, folders
// expanded; sorted as the batch sorts its input.
void CollectDroppedFiles(const TStringList& Paths, TStringList& Files);

// The output name derived from the input: BaseFolder + ".pdf" when a folder
// came first, else the first file with its extension replaced by ".pdf".
std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files);
