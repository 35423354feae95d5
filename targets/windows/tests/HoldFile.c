// Holds the file named on its command line open, sharing it for reading only, so that nothing can
// delete or replace it, until the program is ended. Prints "held" once the file is open.
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2)
        return 2;
    const HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    puts("held");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
