#!/bin/sh
# Lists the machine's lock folder and the paths that the renderer uses on a
# real board (type, size, modification time and name of everything in them),
# so that a test run can show that it left them alone: every test works below
# a temporary board root instead.
#   machine-paths.sh record <listing>   writes the listing
#   machine-paths.sh compare <listing>  fails, showing the differences, when
#                                        the machine no longer matches it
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

list() {
    for path in $paths; do
        if [ -e "$path" ] || [ -L "$path" ]; then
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
*)
    echo "usage: $0 record|compare <listing>" >&2
    exit 2
    ;;
esac
