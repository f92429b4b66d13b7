#pragma once
// Vertical sync for the GLUT window on X: the GLX swap-interval extensions.

#include <cstring>

// Buffer-swap interval (0: no vertical sync) of the current GLX drawable,
// where the driver offers a swap control.
void ofGlxSetSwapInterval(int interval);

// Whether a space-separated extension list names ext as a whole word.
inline bool ofGlxHasExtension(const char* list, const char* ext) {
    if (!list || !ext || !*ext) return false;
    const size_t n = std::strlen(ext);
    for (const char* at = std::strstr(list, ext); at; at = std::strstr(at + 1, ext)) {
        const bool startOk = at == list || at[-1] == ' ';
        const bool endOk = at[n] == ' ' || at[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}
