// The first code of every program of the Windows build to run: it lets the delay-loaded DLLs'
// function pointers be written and restricts the DLL search to System32, before Qt or the C++
// run-time can load a DLL. Every DLL but kernel32.dll and msvcrt.dll is delay-loaded
// (targets/windows/DllSearch.cmake), so this runs before any of them is loaded, and a DLL of the
// same name beside the exe is never looked at.
#include <windows.h>

namespace {

// The delay-import libraries that dlltool makes keep their function pointers in the import
// address table, where MinGW-w64's delay-load helper (up to release 12) writes each address it
// resolves as it is. Binutils 2.44 and later link that table read-only, as Microsoft's linker
// does, so the first call into a delay-loaded DLL would fault; the table is made writable again,
// as older binutils left it, before anything can make that call.
void makeImportAddressTableWritable()
{
    // The program's own image, from its start: its module handle is that address. Not through
    // the linker's __ImageBase, which a declaration can give only the DOS header's 64 bytes, so
    // that the compiler takes every header after them for a read past that object.
    auto* const image = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* const dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* const headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dosHeader->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    DWORD previousProtection = 0;
    if (table.Size != 0)
        VirtualProtect(image + table.VirtualAddress, table.Size, PAGE_READWRITE,
                       &previousProtection);
}

// A TLS callback: Windows calls it when the process starts, after the exe's imports are loaded
// and before the C run-time's entry point, and so before any static constructor.
void NTAPI prepareDelayLoading(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return;
    makeImportAddressTableWritable();
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The C run-time's TLS directory runs the callbacks between its markers .CRT$XLA and .CRT$XLZ.
[[gnu::used, gnu::section(".CRT$XLB")]] const PIMAGE_TLS_CALLBACK delayLoadingCallback =
    prepareDelayLoading;

} // namespace
