// The batch run of a start with arguments: collect the named files, let the
// user order them, choose the output name, convert, open the result.
#pragma once

#include "convert/PDF_Unit.h"

#include <QStringList>

class QWidget;
class TSaveDialogEx;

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

// The steps a batch run shares with a drop on the settings window. Owner
// owns the dialogs and questions (none: the application).

// Expands command-line arguments or dropped items into the files to convert,
// in their order: shortcuts resolved, files taken, folders expanded. The
// first item, when it names a folder, gives BaseFolder (one trailing "/"
// removed); later folders never do.
void CollectBatchFiles(const TStringList& Paths, TStringList& Files, std::string& BaseFolder);

// Shows the order dialog with Files; false when the run ends there (closed
// by anything but OK, or emptied). Files holds the dialog's list afterwards.
bool ChooseFileOrder(QWidget* Owner, TStringList& Files);

// The name chosen in the save dialog, ".pdf" appended when its extension is
// another; false when the dialog is cancelled, or when the completed name
// exists and the user declines to replace it (the dialog asked only about
// the name as typed).
bool AskOutputName(QWidget* Owner, TSaveDialogEx& Dialog, std::string& OutputName);

// The overwrite question for an output that exists; true when it may be
// written (no such file, or the answer Yes).
bool MayReplace(QWidget* Owner, const std::string& OutputName);

// True when the file-name part of Path has the extension ".pdf" (any case).
bool HasPdfExtension(const std::string& Path);

// The output name derived from the input: BaseFolder + ".pdf" when a folder
// came first, else the first file with its extension replaced by ".pdf".
std::string DeriveOutputName(const std::string& BaseFolder, const TStringList& Files);
