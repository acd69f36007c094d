#!/bin/sh
# make-man-page.sh <help2man> <program> <sections.h2m> <page>
# Makes the man page of a program of the tool family with help2man from its
# --help and --version (as help-for-man.sh lays them out) and the
# hand-written sections, then turns the marks help-for-man.sh puts before
# the lines that are to stay lines of their own into line breaks.
set -e
help2man=$1 program=$2 sections=$3 page=$4
here=$(dirname "$0")
"$help2man" --no-info --section=1 --include="$sections" --output="$page.tmp" "$here/help-for-man.sh $program"
sed -e 's/ *@br@/\n.br\n\\\&/g' "$page.tmp" > "$page"
rm -f "$page.tmp"
