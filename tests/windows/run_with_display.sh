#!/bin/bash
# Runs a command on a virtual X display of its own (24-bit colour, so that
# the window's pixels reach the screen unchanged), stopped afterwards.
# Usage: run_with_display.sh COMMAND [ARGUMENT]...
set -e
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
