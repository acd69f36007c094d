#!/bin/sh
# help-for-man.sh <program> --help | --version
# What help2man reads of a program: its version line as it is, and its help
# without the banner lines and the indentation of the tools' usage texts,
# laid out so that help2man makes each option and each device name an item
# of its own:
# - the title, version and notice lines above a usage line are paragraphs;
# - the options listed after "options:" become an "Options:" list, one item
#   each, their inner runs of blanks made one;
# - the rows of VQHex2bin's option table become option items;
# - every device-name line ("'Plenara Tamsor K61 MK3', pmxm3-61") and every
#   line of picdfu's description format is a line of its own, the latter's
#   inner runs of blanks made one;
# - an option of the pipe validator's help whose text follows its default
#   after one blank gets the two blanks that part option from text.
program=$1
shift
if [ "$1" = "--version" ]; then
  exec "$program" --version
fi
"$program" "$@" 2>/dev/null | sed -e '/^ \* \* \*/d' -e 's/^    //' \
  -e 's/^\(  -.* (=[^)]*)\) \([A-Z]\)/\1  \2/' | awk '
  /^Usage:/ { usage = 1 }
  !usage && /^[^ ]/ && !/:$/ { print; print ""; next }
  /^  options: / { sub(/^  options: +/, "  "); print "Options:"; listing = 1 }
  listing && !NF { listing = 0 }
  listing { sub(/^ +/, ""); gsub(/  +/, " "); print "  " $0; print ""; next }
  /^\t opt\.\t/ { print "Options:"; next }
  /^\t---/ { next }
  /^\t -[a-z] \t\| / {
    split($0, cell, /\t?\| ?/)
    sub(/^\t /, "", cell[1]); sub(/ *\t*$/, "", cell[1])
    sub(/\t*$/, "", cell[2]); sub(/^\t?-$/, "", cell[2])
    sub(/\t*$/, "", cell[3])
    print "  " cell[1] (cell[2] == "" ? "" : " " cell[2]) "  " cell[3]
    next
  }
  /^Input YAML file format:/ { yaml = 1; print; next }
  yaml && NF {
    indent = $0; sub(/[^ ].*/, "", indent)
    text = substr($0, length(indent) + 1); gsub(/  +/, " ", text)
    print indent text; print ""; next
  }
  /^ +\x27.*\x27, / { print; print ""; next }
  { print }'
