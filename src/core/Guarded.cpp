/*
 * Prints an error line, plus a glibc backtrace where available, to stderr, and turns the exception
 * being handled into such a report; wrapped callables call it from their catch blocks.
 */
#include "core/Guarded.h"
#include <cstdio>
#include <string>
#if defined(__GLIBC__)
#include <execinfo.h>
#include <cstdlib>
#endif

namespace Guarded {

void report(const char* what)
{
    std::string out = "[ERROR] ";
    out += what ? what : "unknown error";
    out += '\n';
#if defined(__GLIBC__)
    void* frames[64];
    const int n = backtrace(frames, 64);
    if (char** symbols = backtrace_symbols(frames, n)) {
        for (int i = 1; i < n; ++i) {  // skip this function's own frame
            out += "    ";
            out += symbols[i];
            out += '\n';
        }
        std::free(symbols);
    }
#endif
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
}

void reportCurrentException()
{
    try {
        // Rethrows the exception now being handled; called outside a catch handler this ends the
        // process through std::terminate.
        throw;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown exception");
    }
}

}  // namespace Guarded
