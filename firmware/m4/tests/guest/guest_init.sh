#!/bin/sh
# The guest's first program: loads the USB modules, mounts the host's root
# read-only and runs /command there as root, then reports its exit code on
# the console and powers off.
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do
  insmod "/modules/$module" || echo "guest: cannot load $module"
done </modules/order
status=1
if mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose hostroot /mnt/host; then
  mount -t proc proc /mnt/host/proc
  mount -t sysfs sysfs /mnt/host/sys
  mount -t devtmpfs devtmpfs /mnt/host/dev
  # The guest's own /tmp, with the host's folders there in it, read-only: a
  # clone under /tmp stays in reach.
  mount -o bind /mnt/host/tmp /hosttmp
  mount -t tmpfs tmpfs /mnt/host/tmp
  for folder in /hosttmp/*/; do
    [ -d "$folder" ] || continue
    name=${folder%/}
    name=${name##*/}
    mkdir "/mnt/host/tmp/$name" && mount -o bind "$folder" "/mnt/host/tmp/$name"
  done
  mount -t tmpfs tmpfs /mnt/host/run
  cat /command >/mnt/host/tmp/guest-command
  chroot /mnt/host /bin/sh /tmp/guest-command </dev/null
  status=$?
else
  echo "guest: cannot mount the host's root"
fi
echo "GUEST-EXIT $status"
poweroff -f
