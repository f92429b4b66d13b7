#include "ofGlxSwapControl.h"

#include <GL/glx.h>

namespace {

template <class Fn>
Fn glxProc(const char* name) {
    return reinterpret_cast<Fn>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

// glXGetProcAddress hands out an address for any name, so only a swap
// control that the extension string lists is called.
void ofGlxSetSwapInterval(int interval) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (interval < 0) interval = 0;

    using SwapExt = void (*)(Display*, GLXDrawable, int);
    using SwapMesa = int (*)(unsigned int);
    using SwapSgi = int (*)(int);
    if (ofGlxHasExtension(extensions, "GLX_EXT_swap_control")) {
        if (auto ext = glxProc<SwapExt>("glXSwapIntervalEXT")) {
            ext(display, drawable, interval);
            return;
        }
    }
    if (ofGlxHasExtension(extensions, "GLX_MESA_swap_control")) {
        if (auto mesa = glxProc<SwapMesa>("glXSwapIntervalMESA")) {
            mesa(static_cast<unsigned int>(interval));
            return;
        }
    }
    // The SGI control rejects 0: it can only turn vertical sync on.
    if (interval > 0 && ofGlxHasExtension(extensions, "GLX_SGI_swap_control")) {
        if (auto sgi = glxProc<SwapSgi>("glXSwapIntervalSGI")) sgi(interval);
    }
}
