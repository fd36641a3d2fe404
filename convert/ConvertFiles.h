// The conversion driver: turns an ordered list of text files into one PDF.
#pragma once

#include "convert/ConvertSettings.h"
#include "convert/Progress.h"
#include "platform/Cancel.h"
#include "platform/StringList.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Threads a conversion works with, its own included; 0 (the default) means
// one per processor. The PDF is the same whatever the number.
extern int ConversionJobs;
int ProcessorCount();

// The name that stands for standard input as an input path and for standard
// output as the output name, and how a header or outline names it.
inline constexpr const char* kStandardStream = "-";
inline constexpr const char* kStandardInputName = "stdin";
inline constexpr const char* kStandardOutputName = "stdout";
// How the header, the outline and messages name an input path.
std::string InputDisplayName(const std::string& Path);

// How the input files are read; the defaults are the desktop program's.
struct TReadOptions {
    // The encoding of every file, or teAuto to decide per file.
    TTextEncoding Encoding = teAuto;
    // A form feed ends the page, the rest of its line begins the next one.
    bool FormFeed = false;
    // Terminal output: SGR escape sequences and backspace overstrikes are
    // drawn as the colour, bold, italic and underline they mean; other
    // escape sequences are dropped.
    bool Ansi = false;
    // Told of every file with characters the font cannot show (each printed
    // as "?"): its path as given, how many there were and the Debian
    // packages whose fonts have them ("" when not known).
    std::function<void(const std::string& Path, int64_t Lost, const std::string& Packages)>
        LostCharacters;
    // Told of every file with byte sequences that are no character of its
    // encoding (each printed as "?"): its path, how many, and the encoding.
    std::function<void(const std::string& Path, int64_t Count, const char* Encoding)>
        InvalidSequences;
    // Told of a failure after the PDF was put in place complete (closing
    // it): the conversion still counts as written.
    std::function<void(const std::string& Message)> Warning;
    // Whether an existing output may be replaced. When not, a file that
    // appears under the output name during the conversion is left alone
    // and the conversion fails.
    bool ReplaceOutput = true;
    // Told when a cancel ended the conversion after part of the PDF had
    // gone out to a stream (standard output): its reader has an incomplete
    // PDF. Name is the output as shown.
    std::function<void(const std::string& Name)> Incomplete;
    // Told of a file that is gone when its turn comes (deleted or renamed
    // since the list was made): it is left out, the others are converted.
    std::function<void(const std::string& Path, const std::string& Reason)> Vanished;
    // The folders the files were collected from, each ending in "/". A file
    // below one of them has the path below it as its relative path (the
    // longest such folder counts); any other file its path as given.
    TStringList Roots;
    // The outline mirrors the folders: an item for each folder between a
    // root (itself included) and the file holds the file's item.
    bool NestOutline = false;
    // The pages kept (page numbers of the whole document from 1, both ends
    // included); none: every page. The pages left out are still laid out,
    // so numbers and page counts stay those of the whole document.
    std::vector<std::pair<int32_t, int32_t>> PageRanges;
    // The lines printed of a file, by its path: line numbers from 1, both
    // ends included; a file not named here is printed whole.
    std::map<std::string, std::pair<int64_t, int64_t>> LineRanges;
};

// The path of File below the longest of Roots (each ending in "/") that it
// lies in, else InputDisplayName(File). Root, if given, receives that root
// (empty for none).
std::string RelativeInputPath(const std::string& File, const TStringList& Roots,
                              std::string* Root = nullptr);

// Converts Files (native paths, in order; kStandardStream reads standard
// input) into one PDF at OutputName (native path; empty: the first file with
// ".pdf"; kStandardStream: standard output). True when written, false when
// there was nothing to convert or the user cancelled; failures throw. A
// failed or cancelled conversion leaves no temporary file behind and an
// existing output as it was.
bool ConvertFiles(const TStringList& Files, std::string OutputName, const std::string& SettingsFile,
                  const TReadOptions& Read = {});
// The same with the settings read already: one snapshot of the settings
// file (ProfileFile::Snapshot), so that a conversion sees one version of
// them. ConvertFiles above takes its snapshot first, and fails with
// EFOpenError when the settings file exists but cannot be read.
bool ConvertFiles(const TStringList& Files, std::string OutputName, const ProfileFile& Settings,
                  const TReadOptions& Read = {});
