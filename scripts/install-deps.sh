#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with. Safe to run again: it only
# asks apt for packages that are missing, and uses sudo only when not already root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git clang-format
    clang  # the sanitizer build and its libFuzzer harnesses of fuzz/ (make sanitize, make fuzz)
    libbullet-dev libsqlite3-dev libsdl2-dev libcurl4-openssl-dev libssl-dev openssl
    nlohmann-json3-dev libcpp-httplib-dev libpng-dev libtinyobjloader-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core fonts-wqy-microhei
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    nodejs  # runs the development server's page scripts in its tests
    python3  # runs the kill campaign (scripts/kill_campaign.py)
    libepoxy-dev libgl1-mesa-dri libglx-mesa0
    libwebkit2gtk-4.1-dev
    libmpv-dev
    xvfb xauth
    libcli11-dev
    slurm-wlm munge  # the single-node cluster of scripts/slurm-fixture.sh and the batch simulator's tests
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
