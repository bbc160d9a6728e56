#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tidemark's Debian package from the default build (installs what is
# missing, configures and builds first):
#   scripts/package.sh           -> build/default/package/tidemark_VERSION_ARCH.deb
#   scripts/package.sh --check   then checks it, as CI does: lintian (no
#                                hardening or licence tag), the hardening of
#                                both programs, the licence, the shipped
#                                README, the desktop entry, the AppStream
#                                metadata, and tidemark-cli run from the
#                                unpacked package
# The default preset builds with Debian's hardening flags
# (packaging/build_flags.cmake), so the suite tests the programs the package
# ships, from the same build.
# Environment: TIDEMARK_WARNINGS_AS_ERRORS=ON fails the build on any warning
# (CI sets it, so this build and the suite's default build stay one build).
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[[ ${1:-} == --check ]] && check=true

scripts/install-deps.sh
cmake --preset default -DTIDEMARK_WARNINGS_AS_ERRORS="${TIDEMARK_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build --preset default
rm -rf build/default/package
(cd build/default && cpack -G DEB)
debs=(build/default/package/tidemark_*.deb)
deb=${debs[0]}
$check || exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
fail() {
  echo "package check: $*" >&2
  exit 1
}

echo "== lintian"
lintian --allow-root --fail-on error --display-info --pedantic "$deb" | tee "$work/lintian"
# Info and pedantic tags pass, except these: Debian's hardening and a licence
# Debian can accept are not optional.
if grep -E '^[EWIPX]: [^ ]+ [^ ]*(hardening|licen[cs]e|copyright|dep5)' "$work/lintian"; then
  fail "lintian reports a hardening or licence tag (above)"
fi

dpkg-deb -x "$deb" "$root"
echo "== hardening"
# What lintian does not look at: the stack protector, and PIE spelled out.
for program in tidemark tidemark-cli; do
  # Read whole first: grep -q would end the pipe early, and pipefail fail it.
  elf=$(readelf -h -d -lW --dyn-syms "$root/usr/bin/$program")
  grep -qE 'Type:[[:space:]]+DYN' <<<"$elf" || fail "$program is not a position-independent executable"
  grep -qE 'FLAGS.*BIND_NOW' <<<"$elf" || fail "$program is not linked with -z now"
  grep -q GNU_RELRO <<<"$elf" || fail "$program is not linked with -z relro"
  grep -qw __stack_chk_fail <<<"$elf" || fail "$program does not import __stack_chk_fail"
  grep -qE '__[a-z_]+_chk@' <<<"$elf" || fail "$program calls no fortified libc function"
done

echo "== licence"
cmp -s LICENSE /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL version 3 (/usr/share/common-licenses/GPL-3)"
copyright=packaging/debian/copyright
cmp -s "$copyright" "$root/usr/share/doc/tidemark/copyright" || fail "the package's copyright file is not $copyright"
# The License: of the stanza whose Files: is $1.
licence_of() { awk -v files="$1" '/^Files:/ { f = ($0 == "Files: " files) } f && /^License:/ { print $2; exit }' "$copyright"; }
[[ $(licence_of '*') == GPL-3.0-or-later ]] || fail "$copyright does not give the program GPL-3.0-or-later (Files: *)"
[[ $(licence_of 'resources/icons/*') == MIT ]] || fail "$copyright does not keep the icons' MIT licence (Files: resources/icons/*)"
icons_holder=$(sed -n 's/^Copyright (c) //p' resources/icons/LICENSE)
grep -qxF "Copyright: $icons_holder" "$copyright" ||
  fail "$copyright does not name the icons' holder as resources/icons/LICENSE does: $icons_holder"
metainfo=$root/usr/share/metainfo/app.tidemark.Tidemark.metainfo.xml
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the AppStream metadata does not say <project_license>GPL-3.0-or-later</project_license>"
# Every tracked source file carries the licence's SPDX line.
packaging/check-licence-headers.sh || fail "source files without their SPDX line (above)"

echo "== documentation and dependencies"
gzip -dc "$root/usr/share/doc/tidemark/README.md.gz" | cmp -s - README.md ||
  fail "the package does not ship this README as /usr/share/doc/tidemark/README.md.gz"
# bash-completion loads the completion of tidemark-cli; apt installs it unless told not to.
dpkg-deb -f "$deb" Recommends | grep -qE '(^|, )bash-completion($|,| )' || fail "bash-completion is not Recommended"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/app.tidemark.Tidemark.desktop"
echo "== appstreamcli validate --pedantic"
appstreamcli validate --no-net --pedantic "$metainfo" | tee "$work/appstream"
# The id keeps its capital T: it names the desktop entry, the icon and the
# data folder (~/.local/share/app.tidemark.Tidemark, which holds the history),
# and the reverse-DNS ids of GNOME's and KDE's programs have capitals too.
# Any other hint, pedantic ones included, fails.
if grep -E '^[EWIP]: ' "$work/appstream" | grep -vE '^P: app\.tidemark\.Tidemark:[0-9]+: cid-contains-uppercase-letter '; then
  fail "appstreamcli reports an issue (above)"
fi

echo "== versions"
version=$(dpkg-deb -f "$deb" Version)
# The version comes from project(VERSION) in CMakeLists.txt; the changelog
# and the software centre's newest release must follow it.
[[ $(dpkg-parsechangelog -l packaging/debian/changelog -S Version) == "$version" ]] ||
  fail "packaging/debian/changelog does not start with version $version"
grep -m1 '<release ' resources/app/app.tidemark.Tidemark.metainfo.xml.in | grep -qF "version=\"$version\"" ||
  fail "the newest release in resources/app/app.tidemark.Tidemark.metainfo.xml.in is not $version"

echo "== tidemark-cli from the unpacked package"
cli=$root/usr/bin/tidemark-cli
[[ $("$cli" --version) == "tidemark-cli $version" ]] || fail "tidemark-cli --version does not say $version"

# Scans a home, in the layout given if any, with the unpacked tidemark-cli,
# tracing every file it looks at: a catalogue must be read from the unpacked
# tree, and nothing from this checkout (its build tree holds the same resources).
scan_unpacked() {
  local home=$1 layout=${2:-} trace=$work/trace
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" \
    strace -f -qq -s 4096 -e trace=%file -o "$trace" "$cli" scan --home "$home" ${layout:+--layout "$layout"} --json >"$work/scan.json"
  grep -qF "\"$root/usr/share/tidemark/rules" "$trace" || fail "no catalogue read from $root/usr/share/tidemark"
  if grep -F -e "\"$PWD/build" -e "\"$PWD/resources" "$trace"; then
    fail "the unpacked tidemark-cli looked into this checkout (above)"
  fi
}

mac=$work/mac-home
mkdir -p "$mac/Library/Caches/com.example.Editor" "$mac/Library/Logs"
head -c 100000 /dev/zero >"$mac/Library/Caches/com.example.Editor/cache.db"
echo "opened" >"$mac/Library/Logs/editor.log"
scan_unpacked "$mac" macos
grep -qF "\"path\":\"$mac/Library/Caches/com.example.Editor\"" "$work/scan.json" ||
  fail "the scan of a macOS-style home did not find its cache: $(cat "$work/scan.json")"

linux=$work/linux-home
mkdir -p "$linux/.cache/thumbnails/normal" "$linux/.config" "$linux/Downloads"
head -c 100000 /dev/zero >"$linux/.cache/thumbnails/normal/0123.png"
scan_unpacked "$linux"
grep -qF "\"path\":\"$linux/.cache/thumbnails/normal\"" "$work/scan.json" ||
  fail "the scan of a Linux-style home did not find its thumbnails: $(cat "$work/scan.json")"

echo "Package $deb checked."
