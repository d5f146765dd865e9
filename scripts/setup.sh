#!/bin/sh
# Installs what the build and the tests need on Debian 12. Idempotent: apt-get
# runs only when a package is missing.
set -e
PACKAGES="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-charts-dev libzstd-dev g++-multilib xvfb xauth imagemagick clang clang-format-14 cargo rustc fpc \
python3-dev libclang-rt-14-dev libseccomp-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev parallel chromium zlib1g-dev ninja-build ccache \
slurm-wlm munge"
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
SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
