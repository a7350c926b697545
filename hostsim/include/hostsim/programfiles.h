// Files that ship beside quillo-host (scenarios/, import/): a path given by the user is taken as
// it stands when it exists, else looked up in the folder of that name beside the program.
#pragma once

#include <string>

namespace hostsim {

// The folder holding the running program.
std::string programDirectory();

// `path` when it names a file; else <program folder>/<folder>/<path> when that exists; else
// `path` unchanged (the caller reports it missing).
std::string findProgramFile(const std::string& path, const std::string& folder);

// Why the file at `path` cannot be read ("No such file or directory", "Is a directory"...), or
// empty when it can be opened for reading.
std::string unreadableReason(const std::string& path);

}  // namespace hostsim
