#include "cups/CupsPrint.h"

#include "platform/Messages.h"

#include <cups/cups.h>

int PrintPdfFile(const std::string& Printer, const std::string& File, const std::string& Title,
                 const std::vector<std::string>& Options, std::string& Error)
{
    std::string Destination = Printer;
    if (Destination.empty()) {
        cups_dest_t* Dests = nullptr;
        const int Count = cupsGetDests2(CUPS_HTTP_DEFAULT, &Dests);
        if (const cups_dest_t* Default = cupsGetDest(nullptr, nullptr, Count, Dests))
            Destination = Default->name;
        cupsFreeDests(Count, Dests);
        if (Destination.empty()) {
            Error = Tr("no default printer (name one: --print=PRINTER)");
            return 0;
        }
    }
    cups_option_t* Parsed = nullptr;
    int Count = 0;
    for (const std::string& Option : Options) {
        const size_t Equals = Option.find('=');
        Count = cupsAddOption(Option.substr(0, Equals).c_str(),
                              Equals == std::string::npos ? "true" : Option.substr(Equals + 1).c_str(),
                              Count, &Parsed);
    }
    const int Job = cupsPrintFile2(CUPS_HTTP_DEFAULT, Destination.c_str(), File.c_str(),
                                   Title.c_str(), Count, Parsed);
    cupsFreeOptions(Count, Parsed);
    if (Job == 0)
        Error = Tr("%1: cannot print: %2", Destination, cupsLastErrorString());
    return Job;
}
