#!/bin/sh
# Runs a test program with a private, empty /var/lock, where libubootenv
# creates its lock file whatever it is configured with. The program runs in a
# mount namespace of its own in which a temporary folder is bound over the
# lock folder: the machine's /var/lock stays untouched and the mount ends with
# the program. VQ_PRIVATE_VAR_LOCK names that folder. Where no such namespace
# can be made (neither root nor user namespaces), the program runs as it is
# and its tests that need the private folder skip.
set -u

lock_folder=$(mktemp -d "${TMPDIR:-/tmp}/vq-var-lock-XXXXXX") || exit 1
trap 'rm -rf "$lock_folder"' EXIT
trap 'exit 1' HUP INT TERM

if [ "$(id -u)" -eq 0 ]; then
    namespace="unshare --mount --propagation private"
else
    namespace="unshare --map-root-user --mount --propagation private"
fi
target=$(readlink -f /var/lock)

# mount -n: no record of the mount in /run/mount.
if [ -d "$target" ] && $namespace true 2>/dev/null; then
    $namespace sh -c 'if mount -n --bind "$1" "$2" 2>/dev/null; then export VQ_PRIVATE_VAR_LOCK="$1"; fi
                      shift 2
                      exec "$@"' sh "$lock_folder" "$target" "$@"
else
    "$@"
fi
