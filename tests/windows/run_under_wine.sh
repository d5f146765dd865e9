#!/bin/bash
# Runs a Windows program under Wine as the tests of this build do.
# Usage: run_under_wine.sh PREFIX PROGRAM [ARGUMENT]...
# PREFIX: the Wine prefix, a folder of the build (made on first use). No
# debug output, no Mono or Gecko installers, and no debugger for a crash:
# the crash ends the program and fails its test.
set -e
export WINEPREFIX=$1
shift
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
exec wine "$@"
