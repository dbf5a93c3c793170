#pragma once
#include <exception>
#include <utility>

// The guarded zone: uncaught errors are printed as "[ERROR] <text>\n<stack trace>"
// on the debug console and the process goes on.
namespace Guarded {
void report(const char* what);
void reportCurrentException();

// Wraps a callable (a continuation, a slot) so that an escaping exception is
// reported instead of ending the process.
template <typename F>
auto wrap(F f)
{
    return [f = std::move(f)](auto&&... args) mutable {
        try {
            f(std::forward<decltype(args)>(args)...);
        } catch (...) {
            reportCurrentException();
        }
    };
}
}  // namespace Guarded
