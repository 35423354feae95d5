# Sourced by the Windows tests: the DLLs that Windows always takes from System32 whatever lies
# beside a program, the KnownDLLs of Windows 10 and 11 and ntdll.dll; a program that imports only
# these loads no DLL from its own folder at start. is_known_dll NAME: whether NAME (any case,
# with or without .dll) is one of them.
known_dlls=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
    msctf msvcrt normaliz nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32
    shlwapi user32 wldap32 ws2_32 "
is_known_dll() {
    local name=${1,,}
    name=${name%.dll}
    [[ "$known_dlls" =~ [[:space:]]${name}[[:space:]] ]]
}
