#!/bin/sh
# help-for-man.sh <program> --help | --version
# What help2man reads of a program: its version line as it is, and its help
# without the banner lines and the indentation of the tools' usage texts,
# laid out so that help2man makes each option and each device name an item
# or line of its own:
# - the title, version and notice lines above a usage line are paragraphs;
# - the options listed after "options:" and the "Help:" that explains them
#   become one "Options:" list, one item for each option: its form from the
#   first list (inner runs of blanks made one) with its text from the help;
#   options the help explains but the first list lacks (-device, given in
#   the usage line) come first;
# - a line of an option's text indented deeper than its first (a device
#   name, a value it takes), and the line after such lines, are marked to
#   stay lines of their own (make-man-page.sh turns the mark into a break);
# - the rows of VQHex2bin's option table become option items;
# - every line of picdfu's description format is a line of its own, its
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
  # "-d[evice] Name" and "-device:" both name -device.
  function key(form) {
    sub(/[ :].*/, "", form); gsub(/\[|\]/, "", form); return form
  }
  function indentOf(line) { match(line, /^ */); return RLENGTH }
  function printOption(form, text) { print "  " form (text == "" ? "" : "  " text); print "" }
  # The options of the help that the first list lacks, then the first list
  # with the help of each.
  function printOptions(    i, k) {
    print "Options:"
    for (i = 1; i <= explained; i++)
      if (!(order[i] in listed))
        printOption(usageForm[order[i]] != "" ? usageForm[order[i]] : order[i], help[order[i]])
    for (i = 1; i <= forms; i++) {
      k = key(form[i])
      printOption(form[i], help[k])
    }
    forms = explained = 0
    split("", listed); split("", help); split("", usageForm)
  }
  /^Usage:/ {
    usage = 1
    # The options the usage line itself gives, as "-d[evice] <Name | USBID>".
    for (rest = $0; match(rest, /-[a-z]\[[a-z]+\]( <[^>]*>)?/); rest = substr(rest, RSTART + RLENGTH)) {
      found = substr(rest, RSTART, RLENGTH); usageForm[key(found)] = found
    }
  }
  !usage && /^[^ ]/ && !/:$/ { print; print ""; next }
  /^  options: / { sub(/^  options: +/, "  "); listing = 1 }
  listing && !NF { listing = 0; next }
  listing { sub(/^ +/, ""); gsub(/  +/, " "); form[++forms] = $0; listed[key($0)] = 1; next }
  /^Help:$/ { helping = 1; next }
  helping && !NF { if (explained > 0) { printOptions(); helping = 0 } next }
  helping && /^ [-<]/ {
    sub(/^ /, "")
    current = key($0); order[++explained] = current
    # "-list:   text"; or "-r[ead]  <Type> ...", its form again, with its text below.
    text = ""; column = -1; deeper = 0
    if (match($0, /^[^ ]+: +/)) {
      column = RLENGTH + 1; text = substr($0, RLENGTH + 1)
    }
    help[current] = text
    next
  }
  helping {
    indent = indentOf($0); line = substr($0, indent + 1)
    if (column < 0) column = indent
    mark = ""
    if (indent > column) { mark = "@br@"; deeper = 1 }
    else if (deeper) { mark = "@br@"; deeper = 0 }
    if (mark != "") help[current] = help[current] " " mark line
    else help[current] = help[current] (help[current] == "" ? "" : " ") line
    next
  }
  listing == 0 && forms > 0 && !helping { printOptions() }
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
  { print }
  END { if (helping || forms > 0) printOptions() }'
