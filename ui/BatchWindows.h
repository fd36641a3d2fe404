// The desktop program's side of a batch run: the order dialog, the save
// dialog, the overwrite question, the progress window, the error message and
// the viewer, for a start with arguments and for files dropped on a window.
#pragma once

#include "batch/Batch.h"

#include <QStringList>

#include <functional>
#include <string>

class QWidget;
class TSaveDialogEx;

// Answers a batch run with windows owned by Owner (none: the application).
class TBatchWindows : public TBatchFrontEnd {
public:
    TBatchWindows(QWidget* Owner, TSaveDialogEx& SaveDialog);

    bool ChooseOrder(TStringList& Files) override;
    bool AskOutputName(std::string& OutputName) override;
    bool MayReplace(const std::string& OutputName) override;
    // A progress window for the conversion, unless one exists already.
    std::unique_ptr<TProgressView> CreateProgressView() override;
    // The one fixed message of a failed batch run.
    void ReportError(const std::exception& Error) override;
    void OpenInViewer(const std::string& OutputName) override;

protected:
    QWidget* Owner_;
    TSaveDialogEx& SaveDialog_;
};

// The whole batch run of a start with arguments. Args are the command-line
// arguments without the program itself; SettingsFile is the native path of
// the settings file.
void RunBatch(const TStringList& Args, const std::string& SettingsFile);
void RunBatch(const QStringList& Args, const std::string& SettingsFile);

// Opens a file in the desktop's viewer for its type (xdg-open).
void OpenInViewer(const std::string& FileName);
// Replaces what OpenInViewer does (tests); an empty function restores it.
void SetViewerOpener(std::function<void(const std::string& FileName)> Opener);

// The save dialog of a batch run: PDF filter and extension, and the
// dialog's own overwrite prompt.
void SetUpPdfSaveDialog(TSaveDialogEx& Dialog);
