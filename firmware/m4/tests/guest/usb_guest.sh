#!/usr/bin/env bash
# A small Linux guest with a real USB host stack for the firmware's own USB
# device: the Debian kernel (pinned below) under QEMU's software emulation,
# dummy_hcd as the host controller and its device side, raw_gadget.ko built
# out of tree against the same kernel's headers. The guest mounts this
# machine's root read-only, runs one command there as root and powers off;
# the command's output and exit code come back through the serial log.
#
#   usb_guest.sh prepare          fetch the kernel, build raw_gadget.ko and
#                                 the guest's initramfs (once, then cached)
#   usb_guest.sh run <command>    boot a guest that runs the command (a shell
#                                 line, run in the current folder); exits
#                                 with the command's exit code
#
# The cache is $VQ_USB_GUEST_CACHE (default: build/usb-guest of the tree).
# Every failure names its cause on a line of its own starting "usb_guest:".
set -euo pipefail
# modprobe and depmod live in sbin, which an ordinary user's PATH lacks.
export PATH=$PATH:/usr/sbin:/sbin

# The kernel the guest boots; when the archive has dropped it, the one
# linux-image-amd64 depends on now, with its headers and source of the same
# version.
readonly PINNED_KERNEL_ABI=6.1.0-59-amd64
readonly PINNED_KERNEL_VERSION=6.1.195-1
# A guest boots in about half a minute under software emulation on a quiet
# machine, and takes several times that on a busy one: the limit stays below
# CTest's five minutes for a guest test.
readonly GUEST_TIMEOUT_S=${VQ_USB_GUEST_TIMEOUT:-280}
# Loaded in this order with what they need: the USB core, the dummy host
# controller with its device side, the root share, and the drivers a
# computer binds to the keyboard's functions.
readonly GUEST_MODULES=(usbcore udc-core dummy_hcd 9p 9pnet_virtio virtio_pci
  snd-usb-audio usbhid hid-generic cdc_acm)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(cd "$here/../../../.." && pwd)
cache_base=${VQ_USB_GUEST_CACHE:-$tree/build/usb-guest}
kernel_abi=$PINNED_KERNEL_ABI
kernel_version=$PINNED_KERNEL_VERSION
cache=

fail() {
  echo "usb_guest: $*" >&2
  exit 2
}

need_tools() {
  local tool
  # The guest's own, and those the tests run in it from this machine's root.
  for tool in qemu-system-x86_64 busybox cpio gzip modprobe depmod dpkg-deb apt-get make gcc python3 \
    lsusb dfu-util amidi stty; do
    command -v "$tool" >/dev/null || fail "missing tool $tool (run scripts/setup.sh)"
  done
  if [[ ! -x /bin/busybox ]] || ! grep -qx insmod <(/bin/busybox --list); then
    fail "missing a static busybox with insmod (package busybox-static)"
  fi
}

kernel_series() { echo "${kernel_abi%%.0-*}"; }

kernel_packages() {
  echo "linux-image-$kernel_abi" "linux-headers-$kernel_abi" "linux-headers-${kernel_abi%-amd64}-common" \
    "linux-kbuild-$(kernel_series)" "linux-source-$(kernel_series)"
}

# True when the archive's index has every package of the kernel at its version.
kernel_in_archive() {
  local package
  for package in $(kernel_packages); do
    apt-cache madison "$package" 2>/dev/null | awk -F'|' '{ gsub(/ /, "", $2); print $2 }' |
      grep -xF "$kernel_version" >/dev/null || return 1
  done
}

choose_kernel() {
  cache=$cache_base/$kernel_abi-$kernel_version
  if [[ -f "$cache/debs/.complete" ]] || kernel_in_archive; then
    return
  fi
  kernel_abi=$(apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: linux-image-//p' | head -n 1)
  kernel_version=$(apt-cache show --no-all-versions "linux-image-$kernel_abi" 2>/dev/null | sed -n 's/^Version: //p')
  [[ -n "$kernel_abi" && -n "$kernel_version" ]] || fail "the archive's index has no linux-image-amd64 (apt-get update?)"
  kernel_in_archive ||
    fail "neither the pinned kernel $PINNED_KERNEL_ABI $PINNED_KERNEL_VERSION nor a current one with its headers" \
      "and source is in the archive's index (apt-get update?)"
  echo "usb_guest: the pinned kernel $PINNED_KERNEL_ABI $PINNED_KERNEL_VERSION has left the archive;" \
    "taking $kernel_abi $kernel_version" >&2
  cache=$cache_base/$kernel_abi-$kernel_version
}

fetch_kernel() {
  [[ -f "$cache/debs/.complete" ]] && return
  mkdir -p "$cache/debs"
  local package
  for package in $(kernel_packages); do
    if ! compgen -G "$cache/debs/${package}_${kernel_version}_*.deb" >/dev/null; then
      (cd "$cache/debs" && apt-get download -q "$package=$kernel_version" >/dev/null 2>&1) ||
        fail "cannot download $package $kernel_version from the Debian archive"
    fi
  done
  touch "$cache/debs/.complete"
}

unpack_kernel() {
  [[ -f "$cache/root/.unpacked" ]] && return
  rm -rf "$cache/root" && mkdir -p "$cache/root"
  local deb
  for deb in "$cache"/debs/*.deb; do
    dpkg-deb -x "$deb" "$cache/root" || fail "cannot unpack $deb"
  done
  depmod -b "$cache/root" "$kernel_abi" || fail "depmod failed for $kernel_abi"
  touch "$cache/root/.unpacked"
}

# The uncompressed kernel boots through its PVH entry, seconds faster under
# software emulation than the bzImage.
extract_vmlinux() {
  [[ -f "$cache/vmlinux" ]] && return
  python3 - "$cache/root/boot/vmlinuz-$kernel_abi" "$cache/vmlinux" <<'EOF' || fail "cannot extract the kernel image"
import lzma, sys
image = open(sys.argv[1], "rb").read()
start = image.find(b"\xfd7zXZ\x00")
if start < 0:
    sys.exit("no XZ payload in " + sys.argv[1])
open(sys.argv[2], "wb").write(lzma.LZMADecompressor().decompress(image[start:]))
EOF
}

build_raw_gadget() {
  local module="$cache/raw_gadget/raw_gadget.ko"
  [[ -f "$module" ]] && return
  local headers="$cache/root/usr/src/linux-headers-$kernel_abi"
  local source_tar
  source_tar="$cache/root/usr/src/linux-source-$(kernel_series).tar.xz"
  rm -rf "$cache/raw_gadget" && mkdir -p "$cache/raw_gadget"
  tar -xJf "$source_tar" -C "$cache/raw_gadget" --strip-components=5 \
    "linux-source-$(kernel_series)/drivers/usb/gadget/legacy/raw_gadget.c" ||
    fail "no raw_gadget.c in $source_tar"
  echo "obj-m := raw_gadget.o" >"$cache/raw_gadget/Kbuild"
  # The headers package points at its common half under /usr/src.
  sed -i "s|^include /usr/src/|include $cache/root/usr/src/|" "$headers/Makefile"
  make -s -C "$headers" M="$cache/raw_gadget" modules >"$cache/raw_gadget/build.log" 2>&1 ||
    fail "raw_gadget.ko did not build (see $cache/raw_gadget/build.log)"
}

# busybox, the modules in load order, and the guest's first program.
build_initramfs() {
  local initramfs="$cache/initramfs.gz"
  [[ -f "$initramfs" && "$initramfs" -nt "$here/guest_init.sh" ]] && return
  local staging="$cache/initramfs"
  rm -rf "$staging" && mkdir -p "$staging"/{bin,dev,proc,sys,tmp,hosttmp,mnt/host,modules}
  cp /bin/busybox "$staging/bin/busybox"
  local applet
  for applet in sh mount umount insmod chroot poweroff cat echo sleep mkdir; do
    ln -s busybox "$staging/bin/$applet"
  done
  : >"$staging/modules/order"
  local name path depends
  for name in "${GUEST_MODULES[@]}"; do
    depends=$(modprobe -d "$cache/root" -S "$kernel_abi" --show-depends "$name" 2>/dev/null | grep '^insmod ') ||
      fail "module $name is not in $kernel_abi"
    while read -r _ path; do
      local file=${path##*/}
      if ! grep -qx "$file" "$staging/modules/order"; then
        cp "$path" "$staging/modules/$file"
        echo "$file" >>"$staging/modules/order"
      fi
    done <<<"$depends"
  done
  cp "$cache/raw_gadget/raw_gadget.ko" "$staging/modules/raw_gadget.ko"
  echo raw_gadget.ko >>"$staging/modules/order"
  install -m 755 "$here/guest_init.sh" "$staging/init"
  (cd "$staging" && find . | cpio -o -H newc --quiet | gzip -1) >"$initramfs.new"
  mv "$initramfs.new" "$initramfs"
}

prepare() {
  need_tools
  choose_kernel
  fetch_kernel
  unpack_kernel
  extract_vmlinux
  build_raw_gadget
  build_initramfs
}

run_command() {
  [[ $# -ge 1 ]] || fail "run needs a command"
  prepare
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/usb-guest.XXXXXX")
  trap 'rm -rf "$scratch"' RETURN
  # The command travels as a second archive appended to the initramfs.
  mkdir -p "$scratch/command"
  printf 'cd %q\n%s\n' "$PWD" "$*" >"$scratch/command/command"
  (cd "$scratch/command" && echo command | cpio -o -H newc --quiet | gzip -1) >"$scratch/command.gz"
  cat "$cache/initramfs.gz" "$scratch/command.gz" >"$scratch/initramfs.gz"
  local log="$scratch/serial.log"
  timeout --kill-after=5 "$GUEST_TIMEOUT_S" qemu-system-x86_64 -M pc -accel tcg -smp 2 -m 1G \
    -nographic -no-reboot -nodefaults -serial "file:$log" -display none -monitor none \
    -kernel "$cache/vmlinux" -initrd "$scratch/initramfs.gz" \
    -append "console=ttyS0 quiet panic=-1" \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    >"$scratch/qemu.log" 2>&1 || true
  # The guest's console writes CR LF; the BIOS's own lines go.
  tr -d '\r' <"$log" | sed -e 's/\x1bc//g' -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' -e '/^c*SeaBIOS /d' -e 's/^Booting from ROM\.\.//' |
    grep -v '^GUEST-EXIT ' || true
  local status
  status=$(tr -d '\r' <"$log" | sed -n 's/^GUEST-EXIT \([0-9]*\)$/\1/p' | tail -1)
  if [[ -z "$status" ]]; then
    cat "$scratch/qemu.log" >&2
    fail "the guest ended without running the command (time limit ${GUEST_TIMEOUT_S} s)"
  fi
  return "$status"
}

case "${1:-}" in
  prepare) prepare ;;
  run) shift; run_command "$@" ;;
  *) fail "usage: usb_guest.sh prepare | run <command>" ;;
esac
