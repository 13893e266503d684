#!/usr/bin/env bash
# codepage_libraries.sh: measures libuchardet, libenca and the program's own code page
# detector on the tag texts of tests/data/codepage/tags.txt (codepage_libraries.cpp).
source "$(dirname "$0")/bench_common.sh"
bench_install "pkg-config --exists uchardet" libuchardet-dev pkg-config
bench_install "test -f /usr/include/enca.h" libenca-dev
mkdir -p "$WORK"
g++ -O2 -std=c++20 -I"$ROOT" "$ROOT/bench/codepage_libraries.cpp" "$ROOT/platform/PvCodePage.cpp" \
  "$ROOT/platform/PvCodePageDetect.cpp" "$ROOT/platform/PvUtf8.cpp" -o "$WORK/codepage_libraries" \
  $(pkg-config --cflags --libs uchardet) -lenca
"$WORK/codepage_libraries" "$ROOT/tests/data/codepage/tags.txt"
