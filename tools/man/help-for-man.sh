#!/bin/sh
# help-for-man.sh <program> --help | --version
# What help2man reads of a program: its version line as it is, and its help
# without the banner lines and the indentation of the tools' usage texts.
program=$1
shift
if [ "$1" = "--version" ]; then
  exec "$program" --version
fi
"$program" "$@" 2>/dev/null | sed -e '/^ \* \* \*/d' -e 's/^    //'
