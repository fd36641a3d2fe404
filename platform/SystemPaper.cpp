/*
 * Reads the system's default paper from libpaper and returns its name and portrait size in points.
 * The library is set up only for this one call, through a scoped guard. Each failure throws
 * Exception.
 */
#include "platform/SystemPaper.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <cstdlib>
#include <memory>
#include <paper.h>

namespace {

// paperinit/paperdone around one look-up.
class TPaperLibrary {
public:
    TPaperLibrary() : Ok_(paperinit() == 0) { }
    // paperdone runs only after a paperinit that succeeded, and it runs however SystemPaper
    // returns, including by a throw.
    ~TPaperLibrary()
    {
        if (Ok_)
            paperdone();
    }
    TPaperLibrary(const TPaperLibrary&) = delete;
    TPaperLibrary& operator=(const TPaperLibrary&) = delete;
    bool Ok() const { return Ok_; }

private:
    bool Ok_;
};

} // namespace

TSystemPaper SystemPaper()
{
    TPaperLibrary Library;
    if (!Library.Ok())
        throw Exception(Tr("libpaper: the system's paper cannot be read"));
    // systempapername() hands over a string of its own; null means none is
    // configured and the library's default applies.
    const std::unique_ptr<char, decltype(&std::free)> Configured(systempapername(), &std::free);
    const char* Name = Configured ? Configured.get() : defaultpapername();
    if (!Name || !*Name)
        throw Exception(Tr("libpaper: no system paper is configured"));
    const struct paper* Paper = paperinfo(Name);
    if (!Paper)
        throw Exception(Tr("libpaper: unknown paper \"%1\"", Name));
    // The name is copied into the returned string before Configured frees it on return.
    return TSystemPaper{Name, paperpswidth(Paper), paperpsheight(Paper)};
}
