#!/bin/bash
# A C and a C++ colony built as an author on Linux builds them: the Linux
# build is installed into a scratch prefix, the colonies of kit_colonies/ are
# built against the installed package once for Linux and once for 32-bit
# Windows with the package's toolchain file as the one addition. The DLLs
# export ExecAI and AIInfo under their plain names and need no DLL of the
# compiler's runtime; a match of the two under Wine with the Windows runner
# prints byte for byte what the installed Linux runner prints for the Linux
# build of the same sources.
# Usage: check_kit_colonies.sh LINUX_BUILD WINDOWS_BUILD KIT_SOURCE OBJDUMP WINE...
# WINE...: the command that runs a Windows program.
set -euo pipefail
linux_build=$1
windows_build=$2
kit=$3
objdump=$4
shift 4
wine=("$@")
wine_bound=300
work=$windows_build/tests/kit-colonies
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"

# step LABEL COMMAND...: runs the command with its output in a log, shown
# when it fails.
step() {
    local label=$1
    shift
    if ! "$@" >"$work/$label.log" 2>&1; then
        echo "$label failed:" >&2
        cat "$work/$label.log" >&2
        return 1
    fi
}

step install cmake --install "$linux_build" --prefix "$prefix"
toolchain=$prefix/lib/cmake/Formicor/toolchain-i686-w64-mingw32.cmake
if [ ! -f "$toolchain" ]; then
    echo "the package holds no toolchain file for Windows colonies" >&2
    exit 1
fi
step linux-configure cmake -S "$kit" -B "$work/linux" -DCMAKE_PREFIX_PATH="$prefix"
step linux-build cmake --build "$work/linux"
step windows-configure cmake -S "$kit" -B "$work/windows" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
step windows-build cmake --build "$work/windows"

colonies=(kit_forager kit_scout)
status=0
for colony in "${colonies[@]}"; do
    dll=$work/windows/$colony.dll
    if [ ! -f "$dll" ]; then
        echo "$colony: no $colony.dll was built" >&2
        status=1
        continue
    fi
    headers=$("$objdump" -p "$dll")
    imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '\n' ' ')
    if grep -qi '^lib' <<<"$(tr ' ' '\n' <<<"$imports")"; then
        echo "$colony.dll needs a runtime DLL of the compiler: $imports" >&2
        status=1
    fi
    exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
        sed -n 's/^\t\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
    if [ "$exports" != "AIInfo ExecAI " ]; then
        echo "$colony.dll exports '$exports', not 'AIInfo ExecAI '" >&2
        status=1
    fi
    echo "$colony.dll imports $imports, exports $exports"
done
[ "$status" -eq 0 ] || exit 1

options=(--seed 7 --frames 300 --log --every 100)
(cd "$work/linux" && "$prefix/bin/formicor-run" "${options[@]}" "${colonies[@]/%/.so}") \
    >"$work/linux.out" 2>"$work/linux.err"
wine_status=0
(cd "$work/windows" &&
    timeout -k 10 "$wine_bound" "${wine[@]}" "$windows_build/bin/formicor-run.exe" \
        "${options[@]}" "${colonies[@]/%/.dll}") \
    >"$work/windows.out" 2>"$work/windows.err" || wine_status=$?
if [ "$wine_status" -eq 124 ] || [ "$wine_status" -eq 137 ]; then
    echo "Wine hung: no end within $wine_bound s" >&2
    exit 1
fi
if [ "$wine_status" -ne 0 ] || grep -q -e occured -e "plug-in fault" "$work/windows.err" "$work/linux.err"; then
    echo "the Windows runner ended with status $wine_status or a colony failed:" >&2
    cat "$work/linux.err" "$work/windows.err" >&2
    exit 1
fi
if ! cmp "$work/linux.out" "$work/windows.out"; then
    diff -u "$work/linux.out" "$work/windows.out" | head -40
    exit 1
fi
# Both colonies played: each has ants at the end, and the C++ colony's log
# line, built in a std::string, is there.
for name in "Kit Forager" "Kit Scout"; do
    if ! grep -Eq "^ +300 +[0-9]+ +$name +[1-9]" "$work/linux.out"; then
        echo "$name has no ants at frame 300:" >&2
        cat "$work/linux.out" >&2
        exit 1
    fi
done
if ! grep -q "DLL: Kit Scout lays its first egg with [0-9]* energy" "$work/linux.out"; then
    echo "no egg line of Kit Scout in the log" >&2
    exit 1
fi
echo "kit colonies: $(wc -l <"$work/linux.out") lines, the same on both"
