#!/bin/sh
# The checks of the two packages make package builds, before any of them is
# installed anywhere (make package runs them; make package-check then
# installs the packages on a clean Debian 12):
#   - the two files, their versions (the Debian changelog's), architectures,
#     sections and the exact-version dependency of the game on its data;
#   - what each ships: the game in /usr/games and its data in
#     /usr/share/games, the developers' krv-pack in neither, no program in
#     the data package, the copyright file (both licences and the packed
#     font's in full, every licence it names given) and the
#     Debian changelog in both;
#   - the installed program as Debian's hardening and dh_strip leave one
#     (readelf): PIE, relro and BIND_NOW, the stack protector and fortified
#     calls, no symbol table, no debugging, .comment or .note section;
#   - lintian --pedantic: no tag but the ones lintian-explained.txt explains;
#   - both unpacked together and the game started from usr/games under a
#     virtual X server (tests/install/installed_game_test.sh).
#
#   tools/package/check-packages.sh BUILD_DIR
set -u

build=$(cd "${1:?usage: check-packages.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $*"; }

version=$(dpkg-parsechangelog -l "$source_dir/dist/changelog.Debian" -S Version)
upstream=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "${version%-*}" = "$upstream" ] || fail "the Debian changelog's $version is not of the project's version $upstream"
arch=$(dpkg --print-architecture)
game=$build/package/project-krv_${version}_$arch.deb
data=$build/package/project-krv-data_${version}_all.deb
step "the packages: $(basename "$game"), $(basename "$data")"
for deb in "$game" "$data"; do [ -f "$deb" ] || fail "no $deb"; done
[ "$(ls "$build"/package/*.deb | wc -l)" = 2 ] || fail "other packages beside the two: $(ls "$build"/package/*.deb)"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$game" Architecture)" = "$arch" ] || fail "project-krv is not of architecture $arch"
[ "$(field "$data" Architecture)" = all ] || fail "project-krv-data is not Architecture: all"
for deb in "$game" "$data"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "$(basename "$deb") has version $(field "$deb" Version)"
  [ "$(field "$deb" Section)" = games ] || fail "$(basename "$deb") is not in section games"
  [ "$(field "$deb" Source)" = project-krv ] || fail "$(basename "$deb") does not name its source"
done
depends=$(field "$game" Depends)
echo "   Depends: $depends"
echo "$depends" | grep -q "\(^\|, \)project-krv-data (= $version)\(,\|$\)" ||
  fail "project-krv does not depend on exactly project-krv-data $version"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libstdc++6 libc6 libgl1; do
  echo "$depends" | grep -q "\(^\|, \)$lib\( \|,\|$\)" || fail "project-krv does not depend on $lib"
done
[ -z "$(field "$data" Depends)" ] || fail "project-krv-data depends on $(field "$data" Depends)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step "what each package ships"
dpkg-deb -c "$game" | awk '{ print $6 }' | sed 's,^\./,/,' > "$work/game.files"
dpkg-deb -c "$data" | awk '{ print $6 }' | sed 's,^\./,/,' > "$work/data.files"
has() { grep -qx "$2" "$work/$1.files" || fail "$1 package: no $2"; }
for f in /usr/games/project-krv /usr/share/man/man6/project-krv.6.gz \
         /usr/share/doc/project-krv/README.gz /usr/share/doc/project-krv/changelog.gz \
         /usr/share/doc/project-krv/copyright /usr/share/doc/project-krv/changelog.Debian.gz \
         /usr/share/mime/packages/project-krv.xml /usr/share/icons/hicolor/scalable/apps/project-krv.svg; do
  has game "$f"
done
grep -qx '/usr/share/applications/.*\.desktop' "$work/game.files" || fail "game package: no desktop entry"
grep -qx '/usr/share/metainfo/.*\.metainfo\.xml' "$work/game.files" || fail "game package: no metainfo"
for f in /usr/share/games/project-krv/data.prs /usr/share/doc/project-krv-data/copyright \
         /usr/share/doc/project-krv-data/changelog.Debian.gz; do
  has data "$f"
done
! grep -q 'krv-pack' "$work/game.files" "$work/data.files" || fail "a package ships the developers' krv-pack"
! grep -q '^/usr/bin/' "$work/game.files" "$work/data.files" || fail "a package ships a program in /usr/bin"
! grep -q '^/usr/share/project-krv' "$work/game.files" "$work/data.files" || fail "data outside /usr/share/games"
! grep -q '^/usr/share/games/' "$work/game.files" || fail "the game package ships data of the data package"

mkdir -p "$work/root"
dpkg-deb -x "$game" "$work/root" && dpkg-deb -x "$data" "$work/root" || fail "dpkg-deb -x"
root=$work/root
find "$root/usr/share" -type f -exec file {} + | grep ELF && fail "a program under /usr/share"
for pkg in project-krv project-krv-data; do
  doc=$root/usr/share/doc/$pkg
  [ "$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    fail "$pkg: changelog.Debian.gz does not begin with $version"
  # Both licences in full, each as the copyright format writes a text.
  python3 - "$doc/copyright" "$source_dir/LICENSES" <<'PY' || fail "$pkg: the copyright file"
import sys
text = open(sys.argv[1], encoding="utf-8").read().rstrip("\n")
paragraphs = [p for p in text.split("\n\n") if p.strip()]
if not paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
    sys.exit("not in the machine-readable form")
licences = {}
for p in paragraphs[1:]:
    first, _, rest = p.partition("\n")
    if first.startswith("License: ") and not any(l.startswith("Files:") for l in p.split("\n")):
        body = [("" if line == " ." else line[1:]) for line in rest.split("\n")]
        licences[first[len("License: "):]] = "\n".join(body)
used = {l.split(": ", 1)[1] for p in paragraphs[1:] for l in p.split("\n")
        if l.startswith("License: ") and any(m.startswith("Files:") for m in p.split("\n"))}
for name, source in (("MIT", "MIT.txt"), ("CC-BY-4.0", "CC-BY-4.0.txt"), ("Bitstream-Vera", "Bitstream-Vera.txt")):
    want = open(f"{sys.argv[2]}/{source}", encoding="utf-8").read().rstrip("\n")
    if licences.get(name) != want:
        sys.exit(f"the {name} text is not the one of LICENSES/{source}")
if used - set(licences):
    sys.exit(f"licences named but not given: {sorted(used - set(licences))}")
PY
done
for page in "$root/usr/share/man/man6/project-krv.6.gz"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

step "the program as Debian's hardening and dh_strip leave it (readelf)"
program=$root/usr/games/project-krv
readelf -h "$program" | grep -q 'Type:[[:space:]]*DYN' || fail "not a position-independent executable"
readelf -l "$program" | grep -q 'GNU_RELRO' || fail "no relro segment"
readelf -d "$program" | grep -q '(FLAGS).*BIND_NOW\|(FLAGS_1).*NOW' || fail "not linked with BIND_NOW"
readelf --dyn-syms -W "$program" | grep -q ' __stack_chk_fail' || fail "no stack protector"
fortified=$(readelf --dyn-syms -W "$program" | grep -o '__[a-z_]*_chk@' | sort -u | tr -d @ | tr '\n' ' ')
[ -n "$fortified" ] || fail "no fortified calls"
echo "   fortified calls: $fortified"
sections=$(readelf -S -W "$program" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')
for unwanted in .comment .note .symtab; do
  echo "$sections" | grep -qx -- "$unwanted" && fail "the program keeps its $unwanted section"
done
echo "$sections" | grep -q '^\.debug' && fail "the program keeps debugging sections"

step "lintian --pedantic"
command -v lintian > /dev/null 2>&1 || fail "lintian is missing (make package installs it)"
lintian --pedantic --display-info --tag-display-limit 0 "$game" "$data" > "$work/lintian.txt" 2>&1
# Its lines of tags ("W: package: tag ..."); every one must be explained in
# lintian-explained.txt.
explained=$(sed -n 's/^\([a-z0-9][a-z0-9-]*\)[[:space:]].*/\1/p' "$source_dir/tools/package/lintian-explained.txt")
unexplained=""
while read -r kind package tag rest; do
  case "$kind" in [EWIPXC]:) ;; *) continue ;; esac
  if echo "$explained" | grep -qx -- "$tag"; then
    echo "   $kind $package $tag (explained in lintian-explained.txt)"
  else
    echo "   $kind $package $tag $rest"
    unexplained="$unexplained $tag"
  fi
done < "$work/lintian.txt"
[ -z "$unexplained" ] || fail "lintian tags nobody explained:$unexplained"
echo "   no other tag"

step "both unpacked, the game started from usr/games"
sh "$source_dir/tests/install/installed_game_test.sh" "$build" "$game" "$data" || fail "the unpacked packages"
echo "all good: $(basename "$game") and $(basename "$data")"
