// qorva-cli's command line: the one table of its options, read with
// getopt_long (bundled short options, --name=value, unambiguous
// abbreviations), the --help text made from the table, and --show-settings.
#pragma once

#include "convert/SettingsTable.h"

#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ProfileFile;

enum TExitCode { ecSuccess = 0, ecFailure = 1, ecUsage = 2, ecSkipped = 3, ecCancelled = 130 };
// What an option's handler returns to let the parsing go on.
inline constexpr int kGoOn = -1;

// A stored setting given on the command line. The values apply over the
// settings file's by rank, and in the order given within a rank.
struct TCommandSetting {
    enum TRank { rkProgram = 0, rkSet = 1, rkOption = 2 };
    TRank Rank;
    const TSettingRow* Row;
    std::string Value;  // readable, checked
    std::string Origin; // for --show-settings: "--set", "--paper", "qorva-cli"
};

struct TOptions {
    std::string Output;
    std::string Settings;
    std::string Jobs;
    int JobCount = 0; // 0: one per processor
    std::string Encoding;
    bool FormFeed = false;
    bool Ansi = false;
    bool Quiet = false;
    bool ShowSettings = false;
    // Which files of folders are taken (see TCollectOptions).
    bool Hidden = false;
    bool Git = false;
    bool Binary = false;
    bool FollowLinks = false;
    std::vector<std::string> Include, Exclude;
    std::vector<TCommandSetting> CommandSettings;
    std::vector<std::string> Paths;
    // --print: the PDF goes to CUPS, on Printer (empty: the default one),
    // with PrintOptions (NAME=VALUE) passed on. Without --output it is
    // written to a temporary file, removed after printing.
    bool Print = false;
    std::string Printer;
    std::vector<std::string> PrintOptions;
    bool TemporaryOutput = false;
    // --pages: the pages kept, page numbers from 1 (both ends included).
    std::vector<std::pair<int32_t, int32_t>> PageRanges;
};

// "qorva-cli: Message" on standard error, the name before each line of it,
// control characters shown escaped.
void PrintError(const std::string& Message);

// Text as it may go to a terminal: control characters (C0, DEL, C1) and
// bytes that are no UTF-8 become \xNN; everything else stays as it is.
std::string EscapeControls(std::string_view Text);

// Parses the command line; returns kGoOn to go on, else the exit code (after
// --help, --version or a usage error, which it has reported).
int ParseArguments(int argc, char** argv, TOptions& Options);

// The stored values of the command line's settings, in the order they apply
// over the settings file: qorva-cli's own, then --set, then the options that
// name a setting; within each in the order given.
TStoredValues CommandOverrides(const TOptions& Options);

// Prints every stored setting in effect as NAME=VALUE, with where its value
// came from: the command line, the settings file or the default.
void ShowSettings(std::FILE* Out, const TOptions& Options, const ProfileFile& File,
                  const ProfileFile& Effective);
