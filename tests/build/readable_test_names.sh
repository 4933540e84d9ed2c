#!/usr/bin/env bash
# readable_test_names.sh CTEST BUILD_DIR: fails when a test's name shows its parameter as raw
# bytes ("24-byte object <60-B4 51-30 ...>"), which gtest prints for a case struct that has
# no PrintTo; ctest pads every line of its output to the longest name.
set -eu
ctest=$1 dir=$2
names=$("$ctest" --test-dir "$dir" -N)
if raw=$(grep -E -- '-byte object <' <<<"$names"); then
  echo "these tests print their parameter as raw bytes; give the case struct a PrintTo:" >&2
  sed -E 's/^ *Test +#[0-9]+: //; s/\/?[0-9]+-byte object <.*//' <<<"$raw" | sort -u >&2
  exit 1
fi
echo "$(grep -c 'Test *#' <<<"$names") test names, none with raw bytes"
