#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need,
# skipping the ones already present. apt-get as root, sudo otherwise.
# The ARM cross-builds need Debian's arm64 and armhf architectures: they are
# added to dpkg first, which needs an apt-get update before their packages
# can be found.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev
  libglm-dev libstb-dev libcli11-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  clang-14 libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
  xvfb xdotool
  # The Android project's checks: resource linking, packaging, signing.
  aapt zipalign apksigner android-framework-res default-jdk-headless
)

# The headless part cross-built for ARM and run under qemu-user through binfmt.
FOREIGN_ARCHES=(arm64 armhf)
CROSS_PACKAGES=(crossbuild-essential-arm64 crossbuild-essential-armhf qemu-user-static binfmt-support)
for a in "${FOREIGN_ARCHES[@]}"; do
  CROSS_PACKAGES+=("libbullet-dev:$a" "libsqlite3-dev:$a" "libstb-dev:$a" "libgtest-dev:$a" "libgmock-dev:$a")
done

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  SUDO=(false)  # reported below, with the packages that are missing
fi

need_update=0
known=" $(dpkg --print-architecture) $(dpkg --print-foreign-architectures | tr '\n' ' ') "
for a in "${FOREIGN_ARCHES[@]}"; do
  if [[ "$known" != *" $a "* ]]; then
    echo "install-deps: adding the $a architecture"
    if ! "${SUDO[@]}" dpkg --add-architecture "$a"; then
      echo "install-deps: cannot add the $a architecture (dpkg --add-architecture $a as root)" >&2
      exit 1
    fi
    need_update=1
  fi
done

missing=()
for p in "${PACKAGES[@]}" "${CROSS_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_update" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "${SUDO[0]:-}" = false ]; then
  echo "install-deps: cannot install packages (not root and no sudo)." >&2
  echo "install-deps: please install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Several installs may run at once on one machine: wait for dpkg's lock.
APT=(apt-get -o DPkg::Lock::Timeout=600)
if ! "${SUDO[@]}" "${APT[@]}" update -q || \
   { [ ${#missing[@]} -gt 0 ] && ! "${SUDO[@]}" "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"; }; then
  echo "install-deps: apt-get failed; please install: ${missing[*]}" >&2
  exit 1
fi
