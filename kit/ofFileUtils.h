#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <cstdio>
#include <functional>
#include <string>

// Writes to a new file beside path, flushes it to disk, then renames it over
// path. On failure path is untouched, the temporary file is removed, and
// error (when given) names the reason.
bool ofWriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);
// The same, with the content streamed by write (false or a stream error fails).
bool ofWriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write,
                           std::string* error = nullptr);

bool ofFileExists(const std::string& path);
