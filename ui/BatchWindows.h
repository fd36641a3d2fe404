// The desktop program's side of a batch run: the order dialog, the save
// dialog, the overwrite question, the progress window, the error message and
// the viewer, for a start with arguments and for files dropped on a window.
#pragma once

#include "batch/Batch.h"

#include <QStringList>

#include <QString>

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
    bool ConversionStarts(const std::string& OutputName) override;
    // A progress window for the conversion, unless one exists already.
    std::unique_ptr<TProgressView> CreateProgressView() override;
    // The one fixed message of a failed batch run.
    void ReportError(const std::exception& Error) override;
    void OpenInViewer(const std::string& OutputName) override;
    // Kept for the closing message.
    void Skipped(const std::string& Path, const std::string& Reason) override;
    void LostCharacters(const std::string& Path, int64_t Lost, const std::string& Packages) override;
    void Warning(const std::string& Message) override;
    void Converted(const std::string& OutputName) override;

    // Tells how the run ended, in words: nothing usable, the PDF written
    // (with buttons to open it or its folder), what was skipped, characters
    // the font could not show, a viewer that could not be started. A run the
    // user declined or cancelled, or one whose failure was shown, says no
    // more.
    void ReportOutcome(TBatchResult Result);

    // The whole run over Paths, again with another output when the user
    // chose one after the output could not be written or was not to be
    // replaced.
    TBatchResult Run(TStringList Paths, TBatchOptions Options);

protected:
    // Tells that the output cannot be written (Text) and offers the save
    // dialog for another; the run is then made again with the name chosen.
    void OfferAnotherOutput(const QString& Text);
    // The save dialog for another output than Current; true when one was chosen.
    bool AskAnotherOutput(const std::string& Current);

    QWidget* Owner_;
    TSaveDialogEx& SaveDialog_;

private:
#ifdef QORVA_WITH_CUPS
    void PrintWritten();
#endif
    QStringList Notes_;    // skipped items, lost characters, warnings
    QString Written_;      // the PDF, once written
    bool ViewerOpened_ = false;
    bool ViewerFailed_ = false;
    std::string Attempted_;    // the output the conversion went for
    std::string RetryOutput_;  // the output to run again with, once chosen
    bool RetryConfirm_ = true; // whether that name still needs the overwrite question
    TStringList Ordered_;      // the files as the order dialog left them
    bool OrderChosen_ = false;
};

// The whole batch run of a start with arguments, the conversion on a worker
// thread. Args are the command-line arguments without the program itself;
// SettingsFile is the native path of the settings file.
TBatchResult RunBatch(const TStringList& Args, const std::string& SettingsFile);
TBatchResult RunBatch(const QStringList& Args, const std::string& SettingsFile);

// Opens a file in the desktop's viewer for its type (xdg-open); false when
// no viewer could be started.
bool OpenInViewer(const std::string& FileName);
// Replaces what OpenInViewer does (tests); an empty function restores it.
// The function answers whether a viewer was started.
void SetViewerOpener(std::function<bool(const std::string& FileName)> Opener);

// The save dialog of a batch run: PDF filter and extension, and the
// dialog's own overwrite prompt.
void SetUpPdfSaveDialog(TSaveDialogEx& Dialog);
