// Where the annotated games go: the standard output, or a file that is written under a
// temporary name beside it and takes its name only when complete.
#pragma once

#include <string>

// path empty: the standard output.
bool OpenOutput(const std::string& path, std::string& error);
// A failure to write is told by FinishOutput; OutputFailed says whether one came.
void WriteOutput(const std::string& text);
bool OutputFailed();
// Closes the output and gives the file its name; false, with the reason, on a failure.
bool FinishOutput(std::string& error);
// Whether a file can be written there, tried under its temporary name, which is removed
// again: a report that could not be written should be known before the work, not after.
bool CanWriteFile(const std::string& path, std::string& error);
// A whole file written the same way: under the temporary name first.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);
