#!/usr/bin/env bash
# Installs what the project needs to build and test on Debian 12.
# Idempotent: apt-get runs only when a package is missing, and root (directly
# or through sudo) is needed only then.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache mold pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # renderer base libraries
  libboost-dev libboost-system-dev libboost-thread-dev libboost-program-options-dev
  libboost-iostreams-dev libboost-container-dev libboost-date-time-dev libboost-locale-dev
  libspdlog-dev libfmt-dev libmsgpack-cxx-dev libutf8proc-dev libssl-dev zlib1g-dev
  # the generic DAW protocol's plug-in chain
  nlohmann-json3-dev
  # the usage data's machine id
  libsystemd-dev
  # libFuzzer targets (clang with its sanitizer and fuzzer runtimes)
  clang libclang-rt-14-dev
  # device access library
  libboost-filesystem-dev libpng-dev libjpeg-dev liblcms2-dev
  # container files written by the tests
  python3
  # ALSA sequencer MIDI ports of the device access library
  libasound2-dev
  # USB layer of the device access library, and its emulated devices in the tests
  libusb-1.0-0-dev umockdev libumockdev-dev
  # board support: model detection lines, boot-loader environment; the private /var/lock of the
  # libubootenv tests (unshare, mount)
  libgpiod-dev libubootenv-dev util-linux mount
  # Qt (the self tester's QtCore)
  qt6-base-dev
  # the renderer program: QML engine and the QML modules its screens import, command line
  qt6-declarative-dev qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  libcli11-dev
  # the desktop updater's window (Controls with the Fusion style, Layouts, the native menu bar), and the X
  # server its screenshot test draws on
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qt-labs-platform xvfb xauth
  # the screen's text faces, which the string cropper's tests measure, and what the build makes the
  # screen's other fonts and its pictures with; Qt's WebP reader; the QML modules of the screen's tests
  fonts-roboto-unhinted fonts-dejavu-core python3-fonttools python3-pil qt6-image-formats-plugins
  qml6-module-qtquick-shapes qml6-module-qttest
  # locale used by the tools
  locales
  # firmware for the board's microcontrollers, built with the bare-metal ARM compiler
  gcc-arm-none-eabi libnewlib-arm-none-eabi
  # the coprocessor firmware's core tests on an emulated Cortex-M4
  qemu-system-arm
  # the coprocessor firmware's USB device under a real Linux USB host stack: a guest under software
  # emulation with its kernel's modules and a static busybox as its first program
  qemu-system-x86 busybox-static cpio kmod
  # the guest tests' ALSA raw MIDI reader
  alsa-utils
  # firmware image converters: picdfu's YAML description; Intel HEX peers in the tests
  libyaml-cpp-dev srecord python3-intelhex
  # the Lua scripting of the display and HID test tools (Debian's luabind is built for Lua 5.2)
  liblua5.2-dev libluabind-dev
  # DFU and bootloader tools' tests: an independent DFU host, lsusb for the descriptor dump,
  # Python's CRC-16/X.25 for the bootloader packets
  dfu-util usbutils python3-crcmod
  # the tools' man pages, made from their help at build time, and their check
  help2man man-db
  # the settings files read back by an independent msgpack reader
  python3-msgpack
  # the DAW on the computer of the stand-in's DAW control test, an independent MIDI 1.0 reader and writer
  python3-mido
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    echo "setup: this needs root, asking sudo: $*"
    sudo "$@"
  else
    echo "setup: this needs root, and sudo is not installed: $*" >&2
    echo "setup: run scripts/setup.sh once as root, then go on as this user" >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The guest tests fetch their kernel's packages by name through apt's index
# of the archive (firmware/m4/tests/guest/usb_guest.sh).
if ! apt-cache show linux-image-amd64 >/dev/null 2>&1; then
  echo "setup: reading the archive's package index"
  as_root apt-get update -qq
fi

if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
  echo "setup: generating the en_US.UTF-8 locale"
  as_root sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
