#!/bin/sh
# Writes chapman.txt, the list of Chapman county codes that velmoran shows,
# from chapman-codes.tsv (code, name, nation, type, note):
#
#   sh make-chapman.sh chapman-codes.tsv > chapman.txt
#
# The list is a DOS text file (CR LF line ends) with two codes to a line, so
# that it fits in a few of the program's 23-line pages.
set -eu
tsv=${1:-chapman-codes.tsv}

awk -F '\t' '
function out(text) { printf "%s\r\n", text }
function entry(i) { return sprintf("%-3s  %s", code[i], name[i]) }
# The codes of one nation and type, two to a line, in the order of the table.
function pairs(nation, type,    i, n, list, line) {
  n = 0
  for (i = 1; i <= count; i++) {
    if (nat[i] == nation && kind[i] == type) list[++n] = i
  }
  for (i = 1; i <= n; i += 2) {
    line = "  " entry(list[i])
    if (i + 1 <= n) line = sprintf("  %-28s    %s", entry(list[i]), entry(list[i + 1]))
    out(line)
  }
}
NR == 1 { next }
{
  count++
  code[count] = $1; name[count] = $2; nat[count] = $3; kind[count] = $4
  if ($4 == "nation") title[$3] = toupper($2) " (" $1 ")"
}
END {
  out("CHAPMAN COUNTY CODES OF ENGLAND, WALES AND SCOTLAND")
  out("")
  out(title["ENG"])
  pairs("ENG", "historic")
  out("  Counties created in 1965 and 1974:")
  pairs("ENG", "post-1974")
  out("")
  out(title["WLS"])
  pairs("WLS", "historic")
  out("  Counties of 1974 to 1996:")
  pairs("WLS", "post-1974")
  out("")
  out(title["SCT"])
  pairs("SCT", "historic")
  out("  Regions and islands areas of 1975 to 1996:")
  pairs("SCT", "region")
}
' "$tsv"
