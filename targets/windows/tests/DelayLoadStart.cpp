// Starts as every program of the Windows build does and calls into a delay-loaded DLL once: the
// delay-load helper then loads user32.dll from System32 and writes the function's address into
// the import address table. WindowsStartTest runs it before any other program of the build.
#include <windows.h>

#include <cstdio>

int main()
{
    const int mouseButtons = GetSystemMetrics(SM_CMOUSEBUTTONS);
    std::printf("user32.dll loaded on first use (%d mouse buttons)\n", mouseButtons);
    return 0;
}
