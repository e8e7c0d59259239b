#!/usr/bin/env bash
# Installs the Debian packages the game needs that are not there yet (and only
# those), running `apt-get update` once when something must be installed.
# Sourced by ./run and ./test.

MEDIVANE_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  nlohmann-json3-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev libtweeny-dev libbox2d-dev libchipmunk-dev
)

# What fuzz/run.sh (and so ./test) needs besides: clang with libFuzzer and the
# sanitizers' runtimes, and llvm-symbolizer for readable reports.
MEDIVANE_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

medivane_install_missing() {
  local missing=() p
  for p in "${MEDIVANE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo="sudo"; else
      echo "These packages are missing and I am not root: ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
