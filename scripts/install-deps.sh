#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need,
# skipping the ones already present. apt-get as root, sudo otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev
  libglm-dev libstb-dev libcli11-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: cannot install packages (not root and no sudo)." >&2
  echo "install-deps: please install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Several installs may run at once on one machine: wait for dpkg's lock.
APT=(apt-get -o DPkg::Lock::Timeout=600)
if ! "${SUDO[@]}" "${APT[@]}" update -q || \
   ! "${SUDO[@]}" "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get failed; please install: ${missing[*]}" >&2
  exit 1
fi
