#pragma once
// Under AddressSanitizer only: keeps the GL driver's libraries loaded to the end, so that
// what the driver never frees is reported in its own (suppressed) code rather than as
// leaks in unknown memory. A no-op in ordinary builds. (leak_check.cpp also holds the
// program's leak suppressions for the system libraries under the window.)
namespace vw {

void keep_gl_driver_for_leak_check();

}  // namespace vw
