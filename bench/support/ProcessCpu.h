#pragma once
// CPU time of the whole process, every thread included. With Mesa's software renderer the drawing
// runs on its own worker threads, so this is the work a frame costs even when other programs share
// the cores and the wall clock says little.

#include <ctime>

namespace benchsupport {

inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace benchsupport
