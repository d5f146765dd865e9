#!/bin/bash
# Cross-builds the 32-bit Windows programs (the runner and the window), the
# sample colonies and the tests with MinGW-w64 (no Qt) and runs the tests
# under Wine; the runner's output and the window's field picture are compared
# with those of the Linux build.
# Usage: run_windows_tests.sh LINUX_BUILD WINDOWS_BUILD [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(realpath "$1")
windows_build=$(realpath -m "$2")
jobs=${3:-2}
toolchain=$root/cmake/toolchain-i686-w64-mingw32.cmake

# `cmake -B DIR ...` with Ninja and ccache where installed; a folder configured
# before keeps the generator of its cache, as cmake refuses to switch.
configure_in() {
    local dir=$1
    shift
    local tools=()
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
        tools+=(-G Ninja)
    fi
    if command -v ccache >/dev/null; then
        tools+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -B "$dir" "${tools[@]}" "$@"
}

"$root/scripts/setup-windows.sh"

# GoogleTest from the sources that Debian ships, built once for the target.
gtest=$windows_build/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    configure_in "$gtest/build" -S /usr/src/googletest -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" \
        -Dgtest_disable_pthreads=ON
    cmake --build "$gtest/build" -j "$jobs"
    cmake --install "$gtest/build"
fi

# zstd for the replays, built once from Debian's source package.
zstd=$windows_build/zstd
"$root/scripts/build-zstd-mingw.sh" "$zstd" "$jobs"

configure_in "$windows_build" -S "$root" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMICOR_WERROR=ON \
    -DFORMICOR_BUILD_APP=OFF -DFORMICOR_BUILD_BENCH=OFF \
    -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DFORMICOR_NATIVE_BUILD_DIR="$linux_build" \
    -DFORMICOR_ZSTD_ROOT="$zstd"
cmake --build "$windows_build" -j "$jobs" --target formicor-run formicor_windows_tests \
    formicor_win32 formicor_win32app_tests formicor_window_picture formicor_close_window

# The Wine prefix, made before any test and checked by running a program in
# it. Under an emulated CPU its first boot now and then hangs or leaves a
# prefix that cannot start programs ("could not load kernel32.dll"); such a
# prefix is removed and made again.
prefix=$windows_build/wine-prefix
wine_run=("$root/tests/windows/run_under_wine.sh" "$prefix")
for attempt in 1 2 3 4; do
    said=""
    if [ -d "$prefix" ]; then
        said=$(timeout -k 10 300 bash "${wine_run[@]}" cmd /c echo ready 2>/dev/null || true)
    fi
    if [[ $said == *ready* ]]; then
        break
    fi
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    if [ "$attempt" -eq 4 ]; then
        echo "could not make a working Wine prefix in $prefix" >&2
        exit 1
    fi
    echo "making the Wine prefix $prefix (attempt $attempt)" >&2
    rm -rf "$prefix"
    timeout -k 10 600 bash "${wine_run[@]}" wineboot --init >/dev/null 2>&1 || true
    WINEPREFIX=$prefix timeout 120 wineserver -w || WINEPREFIX=$prefix wineserver -k || true
done
WINEPREFIX=$prefix timeout 60 wineserver -w || WINEPREFIX=$prefix wineserver -k || true

status=0
ctest --test-dir "$windows_build/tests/windows" --output-on-failure --no-tests=error || status=$?
# A server left stuck by a failed test is killed with its programs.
export WINEPREFIX=$windows_build/wine-prefix
timeout 60 wineserver -w || wineserver -k || true
exit $status
