#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <string>

// Writes content to a new file beside path, flushes it to disk, then renames
// it over path. On failure path is untouched, the temporary file is removed,
// and error (when given) names the reason.
bool ofWriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);

bool ofFileExists(const std::string& path);
