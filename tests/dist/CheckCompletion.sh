#!/usr/bin/env bash
# The bash completion of parvolin-cli offers the commands, options and option values that the
# program's usage text names, and files and folders where files go.
# Usage: CheckCompletion.sh PARVOLIN_CLI COMPLETION_SCRIPT
set -uo pipefail
cli=$1 script=$2
source /usr/share/bash-completion/bash_completion || { echo "FAIL: bash-completion is missing" >&2; exit 1; }
source "$script"
PATH=$(dirname "$cli"):$PATH
failures=0

# Completes the last word of ALINE (a trailing space starts an empty word) and compares the
# sorted answers with the expected ones.
expect() {
  local line=$1 expected=$2
  COMP_LINE=$line COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _parvolin_cli parvolin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local actual
  actual=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ')
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: '$line': got '$actual', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}

folder=$(mktemp -d /tmp/pv_completion_XXXXXX)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/CD2"
touch "$folder/a.mp3" "$folder/B.MP3" "$folder/cover.jpg"
cd "$folder"

expect "parvolin-cli re" "rename"
expect "parvolin-cli --v" "--version"
expect "parvolin-cli rename --c" "--case"
expect "parvolin-cli rename --case " "keep lower upper words"
expect "parvolin-cli rename --case=u" "--case=upper"
expect "parvolin-cli rename --translit l" "latin"
expect "parvolin-cli rename --pattern " ""
expect "parvolin-cli set --version " "2.2 2.3 2.4"
expect "parvolin-cli info -" "--help --json --recursive -r"
expect "parvolin-cli info -r " "B.MP3 CD2 a.mp3"
expect "parvolin-cli fill -" "--dry-run --from-name --help --json --recursive -r"
expect "parvolin-cli fill --from-name " ""
# Every command of the usage text is offered.
commands=$("$cli" --help | grep -oE 'parvolin-cli [a-z][a-z-]*' | cut -d' ' -f2 | sort -u)
expect "parvolin-cli " "$(printf '%s\n' $commands --help --version | LC_ALL=C sort | paste -sd' ')"
[ $failures -eq 0 ] || exit 1
echo "completion follows the usage text"
