#!/bin/sh
# Installs what the 32-bit Windows build and its tests need on Debian 12: the
# MinGW-w64 cross compiler and its zlib (the replay pages), 32-bit Wine, and a
# virtual X display with its window inspector for the tests of the window
# (netpbm: the screenshot). Idempotent: apt-get runs only when a package is
# missing.
set -e
PACKAGES="g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386 wine32-preloader:i386 xvfb x11-utils netpbm"
SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi

missing_packages() {
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf ' %s' "$p"
        fi
    done
}

install_packages() {
    echo "Installing:$*"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$@" >/dev/null
}

missing=$(missing_packages $PACKAGES)
if [ -n "$missing" ]; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    install_packages $missing
fi

# Wine's 32-bit loader is a 32-bit Linux program. A kernel built without
# 32-bit support cannot start it; there it runs under qemu's user-mode
# emulation of i386, registered with the kernel for 32-bit programs.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    exit 0
fi
missing=$(missing_packages qemu-user-static)
if [ -n "$missing" ]; then
    install_packages $missing
fi
BINFMT=/proc/sys/fs/binfmt_misc
if [ ! -e "$BINFMT/register" ]; then
    $SUDO mount -t binfmt_misc binfmt_misc "$BINFMT"
fi
if [ ! -e "$BINFMT/qemu-i386" ]; then
    # Executables and shared objects of 32-bit x86 ELF.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\xff\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf '%s' ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" |
        $SUDO tee "$BINFMT/register" >/dev/null
fi
/usr/lib/wine/wine --version >/dev/null
