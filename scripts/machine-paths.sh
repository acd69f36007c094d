#!/bin/sh
# Lists the machine's lock folder and the paths that the renderer uses on a
# real board (type, size, modification time and name of everything in them),
# so that a test run can show that it left them alone: every test works below
# a temporary board root instead.
#   machine-paths.sh record <listing>   writes the listing
#   machine-paths.sh compare <listing>  fails, showing the differences, when
#                                        the machine no longer matches it
# The product's own paths (the data partition, the version file, the
# firmware folder, the boot-loader files, the board's own programs) exist on
# a build machine only where something made them:
#   machine-paths.sh record-absent <listing>  writes those that are absent
#   machine-paths.sh check-absent <listing>   fails, naming them, when any of
#                                              those now exists
set -eu

# /var/lock: libubootenv's lock file. The rest: the board paths of the
# renderer (vqcore/board_root.hpp resolves every one of them).
paths="
/var/lock
/vq
/.lumeros-version
/usr/share/varquist
/usr/bin/openocd
/usr/bin/vq-update-fip
/usr/bin/vq-pmx-mk3-self-tests
/etc/fw_env.config
/boot
/dev/disk
/dev/mem
/dev/mmcblk1p4
/dev/mmcblk1p5
/dev/rpmsg-vq-sdb
/dev/rpmsg_ctrl0
/sys/class/remoteproc
/sys/class/backlight
/sys/class/rpmsg
/sys/bus/rpmsg
"

product_paths="
/vq
/.lumeros-version
/usr/share/varquist
/etc/fw_env.config
/boot/uboot-env.txt
/usr/bin/vq-update-fip
/usr/bin/vq-pmx-mk3-self-tests
"

exists() {
    [ -e "$1" ] || [ -L "$1" ]
}

list() {
    for path in $paths; do
        if exists "$path"; then
            # -H: a symbolic link given here (/var/lock) is listed as what it points to.
            # Device and kernel files are listed by name only: their sizes
            # and times change with the machine, not with the tests.
            case "$path" in
            /dev/* | /sys/*) format='%y %p\n' ;;
            *) format='%y %s %T@ %p\n' ;;
            esac
            find -H "$path" -printf "$format" 2>&1 || true
        else
            printf 'absent %s\n' "$path"
        fi
    done | LC_ALL=C sort
}

case "${1:-}:${2:-}" in
record:?*)
    list > "$2"
    ;;
compare:?*)
    if ! list | diff -u "$2" - > "$2.diff"; then
        echo "The test run changed paths of the machine (- before, + after):"
        cat "$2.diff"
        exit 1
    fi
    echo "The machine's lock folder and board paths are as before the test run."
    ;;
record-absent:?*)
    for path in $product_paths; do
        if ! exists "$path"; then
            echo "$path"
        fi
    done > "$2"
    ;;
check-absent:?*)
    made=""
    while read -r path; do
        if exists "$path"; then
            made="$made $path"
        fi
    done < "$2"
    if [ -n "$made" ]; then
        echo "The build or the tests made the product's paths on this machine:$made"
        exit 1
    fi
    echo "The product's paths absent before the build are still absent."
    ;;
*)
    echo "usage: $0 record|compare|record-absent|check-absent <listing>" >&2
    exit 2
    ;;
esac
