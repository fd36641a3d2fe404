// Header and footer templates: fields with variables such as {file},
// {page} of {pages} or {date:%Y-%m-%d}.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The six fields, in the order they are drawn: today's three first (header
// text, page number, date), so that a page without templates keeps its bytes.
enum TPageField : uint8_t {
    pfHeaderLeft,
    pfFooterCenter,
    pfHeaderRight,
    pfHeaderCenter,
    pfFooterLeft,
    pfFooterRight,
};
inline constexpr int kPageFieldCount = 6;
// Their keys in the settings file's [PageSetup] section.
inline constexpr std::array<const char*, kPageFieldCount> kPageFieldKeys = {
    "HeaderLeft", "FooterCenter", "HeaderRight", "HeaderCenter", "FooterLeft", "FooterRight"};

// The templates of a conversion; an absent one keeps today's field.
using TPageTemplates = std::array<std::optional<std::string>, kPageFieldCount>;

// What the variables of a template stand for on one page (texts in ANSI).
struct TPageValues {
    std::string FileName, Path, Folder; // the input as the header names it
    std::string RelPath;                // its path below the folder it was collected from
    std::string Header;                 // today's header: the header text or the path
    std::string Title;                  // the document's title
    int64_t Page = 0, Pages = 0;        // within the file
    int64_t DocPage = 0, DocPages = 0;  // within the document
};

// The counts a template needs that are known only later.
enum TDeferredCount : uint8_t {
    dcNone = 0,
    dcFilePages = 1,     // {pages}: known at the end of the file
    dcDocumentPages = 2, // {docpages}: known at the end of the document
};
uint8_t DeferredCounts(std::string_view Template);

// The text of a template on one page. Variables: {file} {path} {relpath} {folder}
// {page} {pages} {docpage} {docpages} {header} {title} {date} (as today's
// header: yyyy/mm/dd hh:nn) and {date:FORMAT} (strftime, e.g. %Y-%m-%d).
// "{{" and "}}" stand for the braces; anything else stays as written.
std::string ExpandTemplate(std::string_view Template, const TPageValues& Values);

// Template with {file}, {path}, {relpath} and {folder} replaced by Values'
// texts (their braces doubled), everything else as it was: a template
// whose page shows a chosen file name whatever file is converted.
std::string WithFileNames(std::string_view Template, const TPageValues& Values);

// The first variable of Template that none of the above is ("{pgae}");
// empty when every variable is known. The conversion prints such text as
// written; the window warns of it.
std::string UnknownTemplateVariable(std::string_view Template);
