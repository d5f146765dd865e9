#!/bin/sh
# Builds the static zstd library for 32-bit Windows (MinGW-w64) from Debian's
# own source package of libzstd in bookworm (the upstream version the Linux
# build uses) and puts its headers and library into PREFIX. Debian ships no MinGW zstd. Runs once:
# a PREFIX that holds the library is left alone.
# Usage: build-zstd-mingw.sh PREFIX [JOBS]
set -e
prefix=$1
jobs=${2:-2}
if [ -f "$prefix/lib/libzstd.a" ]; then
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A source list of its own, so that the system's apt configuration stays as
# it is.
cat >"$work/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
LIST
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
apt_options="-o Dir::Etc::SourceList=$work/sources.list -o Dir::Etc::SourceParts=/nonexistent
-o Dir::State::Lists=$work/lists -o Dir::Cache=$work/cache -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get $apt_options update -qq
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_options source --download-only -qq libzstd)
(cd "$work" && dpkg-source --no-check -x libzstd_*.dsc source >/dev/null)
# Compression and decompression only; the library's own warnings go to a log
# that is shown if the build fails.
if ! make -C "$work/source/lib" -j "$jobs" libzstd.a CC=i686-w64-mingw32-gcc-posix \
    AR=i686-w64-mingw32-ar MOREFLAGS="-O2" ZSTD_LIB_DICTBUILDER=0 ZSTD_LIB_DEPRECATED=0 \
    >"$work/make.log" 2>&1; then
    cat "$work/make.log" >&2
    exit 1
fi
mkdir -p "$prefix/include" "$prefix/lib"
cp "$work/source/lib/zstd.h" "$work/source/lib/zstd_errors.h" "$work/source/lib/zdict.h" \
    "$prefix/include/"
cp "$work/source/lib/libzstd.a" "$prefix/lib/"
