// Header and footer templates: what their variables become.
#include "convert/PageTemplate.h"

#include "platform/CodePage.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The clock is fixed through SOURCE_DATE_EPOCH and a fixed TZ so that {date} expands to one known
// string; tzset makes the C library read the new TZ before any time is formatted.
TEST(PageTemplate, VariablesAndBraces)
{
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    TPageValues V;
    V.FileName = "a.txt";
    V.Path = "logs/a.txt";
    V.Folder = "logs";
    V.RelPath = "a/b.txt";
    V.Header = "HEADER";
    V.Title = "T";
    V.Page = 2, V.Pages = 3, V.DocPage = 12, V.DocPages = 40;
    // Both strings hold two-byte characters whose trail byte equals a backslash or '{', so the
    // expander must step over whole characters; otherwise "page}" after Brace would be read as the
    // start of a variable.
    const std::string Kanji = AnsiFromNative("表"); // its second byte is '\'
    const std::string Brace = "\x88\x7B";           // a character whose second byte is '{'
    const struct {
        std::string Template, Expected;
        // This is the bit set DeferredCounts must report: {pages} sets dcFilePages and {docpages}
        // sets dcDocumentPages, while {page}, {docpage} and malformed names such as "{pages" set
        // nothing.
        uint8_t Deferred;
    } Cases[] = {
        {"", "", dcNone},
        {"{file} in {folder}: {path}", "a.txt in logs: logs/a.txt", dcNone},
        {"{header} {title} {relpath}", "HEADER T a/b.txt", dcNone},
        {"Page {page} of {pages}", "Page 2 of 3", dcFilePages},
        {"{docpage}/{docpages}", "12/40", dcDocumentPages},
        {"{page}{pages}{docpages}", "2340", dcFilePages | dcDocumentPages},
        {"{date}", "2023/11/15 07:13", dcNone},
        {"{date:%Y-%m-%d %H:%M:%S}", "2023-11-15 07:13:20", dcNone},
        {"{date:}", "", dcNone},
        {"{{page}} {{", "{page} {", dcNone},
        {"{nosuch} {page:x} {pages", "{nosuch} {page:x} {pages", dcNone},
        {"}{", "}{", dcNone},
        {Kanji + "{page}" + Brace + "page}", Kanji + "2" + Brace + "page}", dcNone},
    };
    // The preview's names put in beforehand: the page reads as if the
    // named file were converted, braces in its name included.
    TPageValues Named = V;
    // Named's names contain braces, so binding them must put them in as plain text that a later
    // expansion leaves alone.
    Named.FileName = "{x}.txt";
    Named.Path = Named.RelPath = "{x}.txt";
    Named.Folder = "}";
    // Other holds different names, so any file variable that WithFileNames left unbound would
    // expand to "/tmp/q" and fail the comparison.
    TPageValues Other = V;
    Other.FileName = Other.Path = Other.Folder = Other.RelPath = "/tmp/q";
    for (const auto& C : Cases) {
        EXPECT_EQ(ExpandTemplate(C.Template, V), C.Expected) << C.Template;
        EXPECT_EQ(DeferredCounts(C.Template), C.Deferred) << C.Template;
        const std::string Bound = WithFileNames(C.Template, Named);
        EXPECT_EQ(ExpandTemplate(Bound, Other), ExpandTemplate(C.Template, Named)) << C.Template;
        // Binding file names leaves the page-count variables in place, so the deferred bits must
        // not change.
        EXPECT_EQ(DeferredCounts(Bound), C.Deferred) << C.Template;
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
}

} // namespace
