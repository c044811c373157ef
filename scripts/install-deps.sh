#!/usr/bin/env bash
# Installs the Debian packages Selvane needs to build, run and test; does nothing when all are present.
# "install-deps.sh fuzz" adds what make fuzz uses: clang 19 with its libFuzzer and coverage tools
# (the default clang 14 cannot build our C++20: lambdas capturing structured bindings).
set -euo pipefail

packages=(
    build-essential cmake make pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils fonts-liberation
    xvfb openbox libx11-dev libxtst-dev libxdamage-dev
    desktop-file-utils libglib2.0-bin
    # A disk written from elsewhere, for the tests of the song file kept open: a FUSE mount.
    bindfs fuse3
)
if [ "${1:-}" = fuzz ]; then
    packages+=(clang-19 libclang-rt-19-dev llvm-19)
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "This system has no apt: install these (Debian names) or their equivalents, then run"
    echo "'SKIP_DEPS=1 make test' or 'SKIP_DEPS=1 make run':"
    echo "  ${packages[*]}"
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another installer may hold the package system (a desktop's own updates, often just after it
# starts): wait for it, as apt says, rather than fail the build.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${wait_for_lock[@]}" update -q
$sudo apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
