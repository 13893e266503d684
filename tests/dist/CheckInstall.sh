#!/usr/bin/env bash
# An install into a scratch DESTDIR holds every file of an installed Parvolin, the files pass
# the desktop's validators, and the installed programs run.
# Usage: CheckInstall.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
dest=$(mktemp -d /tmp/pv_install_XXXXXX)
# The build's list of what `make install` put in place stays that list.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$dest.manifest"
trap 'rm -rf "$dest"; if [ -f "$dest.manifest" ]; then mv "$dest.manifest" "$manifest"; else rm -f "$manifest"; fi' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest "$cmake" --install "$build" --prefix /usr/local >/dev/null
root=$dest/usr/local
expected=(
  bin/parvolin
  bin/parvolin-cli
  share/applications/parvolin.desktop
  share/bash-completion/completions/parvolin-cli
  share/icons/hicolor/256x256/apps/parvolin.png
  share/icons/hicolor/48x48/apps/parvolin.png
  share/icons/hicolor/scalable/apps/parvolin.svg
  share/man/man1/parvolin-cli.1.gz
  share/man/man1/parvolin.1.gz
  share/metainfo/org.example.parvolin.metainfo.xml
)
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] ||
  fail "installed files differ: $(diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(echo "$actual") || true)"
[ "$(find "$dest" -path "$root" -prune -o -type f -print)" = "" ] || fail "files outside the prefix"

for program in parvolin parvolin-cli; do [ -x "$root/bin/$program" ] || fail "$program is not executable"; done
version=$("$root/bin/parvolin-cli" --version)
[[ $version =~ ^parvolin-cli\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"

desktop-file-validate "$root/share/applications/parvolin.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=parvolin %F' "$root/share/applications/parvolin.desktop" || fail "Exec does not take files"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.example.parvolin.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree"

for size in 48 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/parvolin.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon"
done

# Manual pages: no formatting warning, and every command and option of the usage text is
# described in parvolin-cli's.
for page in parvolin parvolin-cli; do
  warnings=$(zcat "$root/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -k -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
manual=$(zcat "$root/share/man/man1/parvolin-cli.1.gz" | LC_ALL=C.UTF-8 groff -man -k -Tutf8 -P-cbou 2>/dev/null)
usage=$("$root/bin/parvolin-cli" --help)
for word in $(grep -oE '(parvolin-cli [a-z][a-z-]*|-[-a-z]+)' <<<"$usage" | sed 's/^parvolin-cli //' | sort -u); do
  grep -qF -- "$word" <<<"$manual" || fail "the manual page does not describe '$word'"
done
echo "installed into $root: ${#expected[@]} files, validators pass"
