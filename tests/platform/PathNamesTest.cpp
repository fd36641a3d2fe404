// The parts of a path name.
#include "platform/PathNames.h"

#include <gtest/gtest.h>

namespace {

// ExtractFileExt looks only at the last dot of the final name, so "/a.d/report" has no extension
// and neither has the leading-dot ".profile". ChangeFileExt appends when there is none, replaces
// only the last one (".tar.gz" becomes ".tar.pdf"), and leaves a matching ".pdf" as it is.
TEST(PathHelpers, NamesAndExtensions)
{
    struct {
        std::string Path, Name, Ext, Pdf;
    } const Cases[] = {
        {"/a/b/report.txt", "report.txt", ".txt", "/a/b/report.pdf"},
        {"report", "report", "", "report.pdf"},
        {"/a.d/report", "report", "", "/a.d/report.pdf"},
        {"/a/archive.tar.gz", "archive.tar.gz", ".gz", "/a/archive.tar.pdf"},
        {"/a/.profile", ".profile", "", "/a/.profile.pdf"},
        {"/a/input.pdf", "input.pdf", ".pdf", "/a/input.pdf"},
        {"日本語/メモ.TXT", "メモ.TXT", ".TXT", "日本語/メモ.pdf"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        EXPECT_EQ(ExtractFileName(Case.Path), Case.Name);
        EXPECT_EQ(ExtractFileExt(Case.Path), Case.Ext);
        EXPECT_EQ(ChangeFileExt(Case.Path, ".pdf"), Case.Pdf);
    }
}

} // namespace
