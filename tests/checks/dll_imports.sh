#!/bin/sh
# dll_imports.sh BIN: the built MorvelPlugin.dll exports TNW_CreatePlugin by
# that plain name, and imports nothing but Windows system DLLs and
# d3dx9_43.dll, so that it loads in a game folder with no runtime DLLs beside
# it.
set -u
dll="$1/MorvelPlugin.dll"
if [ ! -f "$dll" ]; then
  echo "dll_imports: $dll is missing"
  exit 1
fi
dump=$(i686-w64-mingw32-objdump -p "$dll") || { echo "dll_imports: objdump failed"; exit 1; }
status=0

# The export table lists names as "[   0] TNW_CreatePlugin"; a decorated name
# (_TNW_CreatePlugin, TNW_CreatePlugin@4) is not what the host looks up.
if ! printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
     grep -Eq '^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+TNW_CreatePlugin$'; then
  echo "dll_imports: no export named TNW_CreatePlugin"
  status=1
fi

imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ -z "$imports" ]; then
  echo "dll_imports: no import table found"
  status=1
fi
for name in $imports; do
  case $(printf '%s' "$name" | tr 'A-Z' 'a-z') in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|ntdll.dll|msvcrt.dll|d3d9.dll|d3dx9_43.dll) ;;
    *) echo "dll_imports: imports $name, which is not a Windows system DLL"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "dll_imports: exports TNW_CreatePlugin; imports $(echo $imports)"
exit $status
