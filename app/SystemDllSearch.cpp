// The first code of statcalc.exe to run: it restricts the DLL search to System32 before Qt or the
// C++ run-time can load a DLL. Every DLL but kernel32.dll and msvcrt.dll is delay-loaded
// (cmake/WindowsDllSearch.cmake), so this runs before any of them is loaded, and a DLL of the
// same name beside the exe is never looked at.
#include <windows.h>

namespace {

// A TLS callback: Windows calls it when the process starts, after the exe's imports are loaded
// and before the C run-time's entry point, and so before any static constructor.
void NTAPI restrictDllSearchToSystem32(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The C run-time's TLS directory runs the callbacks between its markers .CRT$XLA and .CRT$XLZ.
[[gnu::used, gnu::section(".CRT$XLB")]] const PIMAGE_TLS_CALLBACK systemDllSearchCallback =
    restrictDllSearchToSystem32;

} // namespace
