#!/bin/sh
# ninefold-launch seeds a program's folder with the shipped files it lacks and starts the program:
# a name the user made a symbolic link (to a synced folder, say) is never replaced or written
# through, dangling or not, and the program still starts.
#   launch_test.sh <path of ninefold-launch>
set -eu
launch=${1:?usage: launch_test.sh <ninefold-launch>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/dist/prog/data" "$work/home/ninefold/prog" "$work/synced"
printf 'shipped data\r\n' >"$work/dist/prog/data.oxb"
printf 'shipped settings\r\n' >"$work/dist/prog/settings.oxb"
printf 'shipped stage\r\n' >"$work/dist/prog/data/stage.txt"
chmod 0444 "$work/dist/prog/settings.oxb"
cat >"$work/prog" <<'SH'
#!/bin/sh
pwd >started
SH
chmod +x "$work/prog"

data=$work/home/ninefold/prog
ln -s "$work/synced/data.oxb" "$data/data.oxb"        # dangling: the synced copy is not there yet
printf 'mine\r\n' >"$work/synced/settings.oxb"
ln -s "$work/synced/settings.oxb" "$data/settings.oxb" # a link to the user's own file

NINEFOLD_DIST="$work/dist" NINEFOLD_BIN="$work/prog" XDG_DATA_HOME="$work/home" "$launch" prog \
  || fail "the launcher stopped"
[ -f "$data/started" ] || fail "the program did not start"
[ "$(cat "$data/started")" = "$(cd "$data" && pwd)" ] || fail "the program did not start in its folder"
[ -L "$data/data.oxb" ] || fail "the dangling link was replaced"
[ ! -e "$work/synced/data.oxb" ] || fail "the shipped file was written through the dangling link"
[ -L "$data/settings.oxb" ] || fail "the link to the user's settings was replaced"
[ "$(cat "$work/synced/settings.oxb")" = "$(printf 'mine\r')" ] || fail "the user's settings changed"
[ "$(cat "$data/data/stage.txt")" = "$(printf 'shipped stage\r')" ] || fail "a missing file was not seeded"
[ -w "$data/data/stage.txt" ] || fail "a seeded file is not writable"
echo "ok"
