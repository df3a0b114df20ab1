#!/bin/sh
# The installed layouts, as a configure chooses them: for each layout a
# scratch build is configured (nothing built), and its install rules must put
# the program and the data where the layout says, while the folder the game
# will look in for its data, compiled into it, is the data's place seen from
# the program's: the relocation rule holds in both layouts. A layout that is
# neither is refused at configure time.
#
#   layout_test.sh SOURCE_DIR
set -u

source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# layout, the program's folder and the data's under the prefix
while read -r layout program data; do
  build=$work/$layout
  cmake -S "$source_dir" -B "$build" -DKRV_INSTALL_LAYOUT="$layout" -DKRV_BUILD_BENCH=OFF > "$work/$layout.log" 2>&1 ||
    { cat "$work/$layout.log"; fail "$layout: the configure failed"; }
  # Where the install rules put the game and its archive.
  destination() {
    sed -n "s|.*file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\([^\"]*\)\" .* FILES \"[^\"]*/$1\").*|\1|p" \
      "$build/cmake_install.cmake"
  }
  got_program=$(destination 'run/project-krv')
  got_data=$(destination 'run/data.prs')
  [ "$got_program" = "$program" ] || fail "$layout: the game goes to '$got_program', not $program"
  [ "$got_data" = "$data" ] || fail "$layout: data.prs goes to '$got_data', not $data"
  # What the game is compiled to look for, beside its own folder.
  compiled=$(python3 -c 'import json, sys
for c in json.load(open(sys.argv[1])):
    if c["file"].endswith("src/shell/game_folder.cpp"):
        for part in c["command"].split():
            if part.startswith("-DKRV_DATA_FROM_PROGRAM="):
                print(part.split("=", 1)[1].strip("\\\"")); sys.exit()' "$build/compile_commands.json")
  wanted=$(python3 -c 'import os, sys; print(os.path.relpath("/p/" + sys.argv[2], "/p/" + sys.argv[1]))' "$program" "$data")
  [ "$compiled" = "$wanted" ] || fail "$layout: the game looks in '$compiled', the data is at $wanted from the program"
  echo "ok: $layout: $program/project-krv finds $data/data.prs as $compiled"
done <<EOF
plain bin share/project-krv
games games share/games/project-krv
EOF

cmake -S "$source_dir" -B "$work/neither" -DKRV_INSTALL_LAYOUT=usr > "$work/neither.log" 2>&1 &&
  fail "a layout named 'usr' was accepted"
grep -q "KRV_INSTALL_LAYOUT is 'usr': it must be plain or games" "$work/neither.log" ||
  { cat "$work/neither.log"; fail "no clear error for a wrong layout"; }
echo PASS
