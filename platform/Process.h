// Running a helper program and taking what it writes.
#pragma once

#include <string>
#include <vector>

struct TProcessOutput {
    int StartError = 0;  // errno when the program could not be started
    int ExitStatus = -1; // its exit status; -1 when it did not exit normally
    std::string Output;  // what it wrote on standard output
};

// Runs the program Argv[0] (looked up in PATH) with the arguments Argv, as
// they are: there is no shell. Standard input is /dev/null, standard error
// is dropped; returns when the program has ended.
TProcessOutput RunProcess(const std::vector<std::string>& Argv);
