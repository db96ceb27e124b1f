#!/usr/bin/env bash
# Writes assets/vt4471.EMU: the 88-byte terminal description of an ANSI (X3.64) terminal.
#
#  0  description   length byte + "ANSI X3.64", zero-filled to 21 bytes
# 21  leadIn        ESC [
# 25  coordOffset   0
# 26  coordAsText   1   (coordinates as decimal text)
# 27  columnFirst   0   (row first)
# 28  cursorTemplate  <224> ; <225> H            -> ESC [ row ; column H
# 46  clearScreenCode 2J                          -> ESC [ 2 J
# 49  clearUpFlag   1
# 52  clearDownFlag 1
# 55  clearLineCode K                             -> ESC [ K
# 58  colourTemplate  0 ; <224> <225> m           -> ESC [ 0 ; fg[;1] ;bg[;5] m
# 70  scrollLeadIn  empty, 79 deleteLineFlag 0    (ANSI has no such scroll command)
# 80  unused
set -euo pipefail
out=${1:-"$(dirname "$0")/../assets/vt4471.EMU"}
zeros() { head -c "$1" /dev/zero; }
{
  printf '\012ANSI X3.64'; zeros 10               # 0..20
  printf '\002\033['; zeros 1                      # 21..24 leadIn
  printf '\000\001\000'                            # 25..27
  printf '\004\340;\341H'; zeros 13                # 28..45 cursorTemplate
  printf '\0022J'                                  # 46..48 clearScreenCode
  printf '\001\000\000'                            # 49..51 clearUpFlag
  printf '\001\000\000'                            # 52..54 clearDownFlag
  printf '\001K'; zeros 1                          # 55..57 clearLineCode
  printf '\0050;\340\341m'; zeros 6                # 58..69 colourTemplate
  zeros 9                                          # 70..78 scrollLeadIn
  printf '\000'                                    # 79 deleteLineFlag
  zeros 8                                          # 80..87
} > "$out"
size=$(stat -c %s "$out")
[ "$size" -eq 88 ] || { echo "make-emu: wrote $size bytes, expected 88" >&2; exit 1; }
