// The GL driver and X libraries are loaded and unloaded by the windowing libraries as windows come and go.
// Once unloaded, the leak checker cannot name the library of what they kept for good, and so cannot
// apply tests/lsan.supp to it. Pinning them for the process's lifetime keeps the names, so only the
// driver's own allocations are suppressed and ours are still reported.

#include <dlfcn.h>

namespace {

struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        // SDL loads the X libraries itself and drops them when video shuts down; Mesa does the same
        // with its driver.
        const char* libraries[] = {"libX11.so.6",
                                   "libX11-xcb.so.1",
                                   "libXext.so.6",
                                   "libXcursor.so.1",
                                   "libXi.so.6",
                                   "libXrandr.so.2",
                                   "libXss.so.1",
                                   "libXfixes.so.3",
                                   "libxkbcommon.so.0",
                                   "libGLX_mesa.so.0",
                                   "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib/dri/swrast_dri.so",
                                   "/usr/lib64/dri/swrast_dri.so"};
        for (const char* lib : libraries)
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE); // absent ones simply fail
    }
} keep;

} // namespace
