// qorvatopdf: a CUPS filter. CUPS runs it as
//   qorvatopdf JOB USER TITLE COPIES OPTIONS [FILE]
// for text print jobs; it writes the PDF to standard output and tells its
// progress and failures on standard error as "INFO:" and "ERROR:" lines.
// The job's options are the only settings: no user's settings file is read.
#include "cups/CupsJob.h"

#include "convert/ConvertFiles.h"
#include "convert/Progress.h"
#include "platform/Messages.h"
#include "platform/Exceptions.h"
#include "platform/ProfileFile.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

// Progress as CUPS shows it, in steps of a tenth.
class TFilterProgress : public TProgressView {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetCaption(const std::string& Caption) override { Info(Caption); }
    void UpdateProgress(int Min, int Max, int Position) override
    {
        const int Percent = Max > Min ? (Position - Min) * 100 / (Max - Min) : 0;
        if (Percent / 10 == Shown_ / 10)
            return;
        Shown_ = Percent;
        std::fprintf(stderr, "INFO: %d%%\n", Percent);
    }
    static void Info(const std::string& Text) { std::fprintf(stderr, "INFO: %s\n", Text.c_str()); }

private:
    int Shown_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    SetUiLanguage(LanguageFromEnvironment());
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "%s\n",
                     Tr("Usage: qorvatopdf job-id user title copies options [file]").c_str());
        return 1;
    }
    try {
        // In a job of cupsd (which names the printer's device) pdftopdf
        // follows and puts the pages on sheets; by hand and in cupsfilter
        // this filter does.
        const bool ByCupsd = std::getenv("DEVICE_URI") != nullptr;
        TCupsJob Job = ReadCupsJob(argv[5], std::getenv("CHARSET"), argv[3], !ByCupsd);
        for (const std::string& Option : Job.Ignored)
            TFilterProgress::Info(Tr("option %1 is not used", Option));
        ProfileFile Settings = ProfileFile::FromText("");
        for (const TStoredValue& V : Job.Settings)
            Settings.WriteString(V.Section, V.Key, V.Value);
        Job.Read.LostCharacters = [](const std::string&, int64_t Lost, const std::string&) {
            TFilterProgress::Info(Tr("%1 characters not in the fonts, printed as \"?\"", Lost));
        };
        Job.Read.InvalidSequences = [](const std::string&, int64_t Count, const char* Encoding) {
            TFilterProgress::Info(Tr("%1 byte sequences not valid %2, printed as \"?\"", Count, Encoding));
        };
        TFilterProgress Progress;
        const TStringList Files = {argc == 7 ? std::string(argv[6]) : std::string(kStandardStream)};
        if (!ConvertFiles(Files, kStandardStream, Settings, Job.Read)) {
            std::fprintf(stderr, "ERROR: %s\n", Tr("the job was cancelled").c_str());
            return 1;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "ERROR: %s\n", TrText(kOutOfMemoryText));
    } catch (const std::exception& Error) {
        // A message of several lines is told line by line.
        std::string Text = Error.what();
        for (size_t Start = 0; Start < Text.size();) {
            const size_t End = std::min(Text.find('\n', Start), Text.size());
            std::fprintf(stderr, "ERROR: %s\n", Text.substr(Start, End - Start).c_str());
            Start = End + 1;
        }
    }
    return 1;
}
