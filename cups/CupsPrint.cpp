/*
 * Prints a PDF through libcups, which is opened with dlopen on the first print rather than linked.
 * PrintPdfFile loads the needed functions once, picks the default destination when no printer is
 * named, builds a CUPS option array from NAME=VALUE strings and submits the file, reporting
 * failures through Error.
 */
#include "cups/CupsPrint.h"

#include "platform/Messages.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <type_traits>

namespace {

// libcups, loaded when something is printed: the programs neither need it
// nor load its dependencies otherwise.
struct TCupsLibrary {
    decltype(&cupsGetDests2) GetDests2 = nullptr;
    decltype(&cupsGetDest) GetDest = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;
    decltype(&cupsAddOption) AddOption = nullptr;
    decltype(&cupsFreeOptions) FreeOptions = nullptr;
    decltype(&cupsPrintFile2) PrintFile2 = nullptr;
    decltype(&cupsLastErrorString) LastErrorString = nullptr;

    bool Load()
    {
        void* Library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!Library)
            return false;
        const auto Take = [Library](auto& Function, const char* Name) {
            Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(dlsym(Library, Name));
            return Function != nullptr;
        };
        // The first missing symbol ends the chain, so Load is true only when all seven pointers
        // are set.
        return Take(GetDests2, "cupsGetDests2") && Take(GetDest, "cupsGetDest") &&
               Take(FreeDests, "cupsFreeDests") && Take(AddOption, "cupsAddOption") &&
               Take(FreeOptions, "cupsFreeOptions") && Take(PrintFile2, "cupsPrintFile2") &&
               Take(LastErrorString, "cupsLastErrorString");
    }
};

} // namespace

int PrintPdfFile(const std::string& Printer, const std::string& File, const std::string& Title,
                 const std::vector<std::string>& Options, std::string& Error)
{
    static TCupsLibrary Cups;
    // Function-local statics: loading is tried once, and a failure is remembered for every later
    // call.
    static const bool Loaded = Cups.Load();
    if (!Loaded) {
        Error = Tr("cannot print: libcups (CUPS) is not installed");
        return 0;
    }
    std::string Destination = Printer;
    if (Destination.empty()) {
        cups_dest_t* Dests = nullptr;
        const int Count = Cups.GetDests2(CUPS_HTTP_DEFAULT, &Dests);
        // With a null name, cupsGetDest returns the default destination among those listed; its
        // name is copied before FreeDests releases the list.
        if (const cups_dest_t* Default = Cups.GetDest(nullptr, nullptr, Count, Dests))
            Destination = Default->name;
        Cups.FreeDests(Count, Dests);
        if (Destination.empty()) {
            Error = Tr("no default printer (name one: --print=PRINTER)");
            return 0;
        }
    }
    cups_option_t* Parsed = nullptr;
    int Count = 0;
    for (const std::string& Option : Options) {
        const size_t Equals = Option.find('=');
        // A bare NAME becomes NAME=true; AddOption returns the new count, which must be passed
        // into the next call and to PrintFile2.
        Count = Cups.AddOption(Option.substr(0, Equals).c_str(),
                               Equals == std::string::npos ? "true" : Option.substr(Equals + 1).c_str(),
                               Count, &Parsed);
    }
    const int Job = Cups.PrintFile2(CUPS_HTTP_DEFAULT, Destination.c_str(), File.c_str(), Title.c_str(),
                                    Count, Parsed);
    Cups.FreeOptions(Count, Parsed);
    // PrintFile2 returns 0 on failure, and LastErrorString describes that failure.
    if (Job == 0)
        Error = Tr("%1: cannot print: %2", Destination, Cups.LastErrorString());
    return Job;
}
