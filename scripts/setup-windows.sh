#!/bin/sh
# Installs the 32-bit Windows cross compiler and Wine on Debian 12. Idempotent:
# apt-get runs only when a package is missing.
set -e
PACKAGES="g++-mingw-w64-i686 wine wine32:i386"
SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -z "$missing" ]; then
    exit 0
fi
echo "Installing:$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
