// Running a helper program and taking what it writes.
#pragma once

#include <string>
#include <vector>

struct TProcessOutput {
    int StartError = 0;  // errno when the program could not be started
    int ExitStatus = -1; // its exit status; -1 when it did not exit normally
    std::string Output;  // what it wrote on standard output
    std::string Errors;  // the start of what it wrote on standard error
    bool Signalled = false; // it was ended by a signal
};

// Runs the program Argv[0] (looked up in PATH) with the arguments Argv, as
// they are: there is no shell. Standard input is /dev/null, standard error
// goes to a file without a name (its first 4 KiB are kept); returns when
// the program has ended.
TProcessOutput RunProcess(const std::vector<std::string>& Argv);
