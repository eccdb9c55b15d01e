#!/bin/sh
# ninefold-launch seeds a program's folder with the shipped files it lacks and starts the program:
# a name the user made a symbolic link (to a synced folder, say) is never replaced or written
# through, dangling or not, and the program still starts. A name that is no program of the suite, or
# a program that is not installed, is refused before any folder is made.
#   launch_test.sh <path of ninefold-launch> [the suite's programs...]
set -eu
launch=${1:?usage: launch_test.sh <ninefold-launch> [programs...]}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/dist/oxbrind/data" "$work/dist/oxbrind/empty" "$work/home/ninefold/oxbrind" "$work/synced"
printf 'shipped data\r\n' >"$work/dist/oxbrind/data.oxb"
printf 'shipped settings\r\n' >"$work/dist/oxbrind/settings.oxb"
printf 'shipped stage\r\n' >"$work/dist/oxbrind/data/stage.txt"
chmod 0444 "$work/dist/oxbrind/settings.oxb"
cat >"$work/prog" <<'SH'
#!/bin/sh
pwd >started
SH
chmod +x "$work/prog"

data=$work/home/ninefold/oxbrind
ln -s "$work/synced/data.oxb" "$data/data.oxb"        # dangling: the synced copy is not there yet
printf 'mine\r\n' >"$work/synced/settings.oxb"
ln -s "$work/synced/settings.oxb" "$data/settings.oxb" # a link to the user's own file

NINEFOLD_DIST="$work/dist" NINEFOLD_BIN="$work/prog" XDG_DATA_HOME="$work/home" "$launch" oxbrind \
  || fail "the launcher stopped"
[ -f "$data/started" ] || fail "the program did not start"
[ "$(cat "$data/started")" = "$(cd "$data" && pwd)" ] || fail "the program did not start in its folder"
[ -L "$data/data.oxb" ] || fail "the dangling link was replaced"
[ ! -e "$work/synced/data.oxb" ] || fail "the shipped file was written through the dangling link"
[ -L "$data/settings.oxb" ] || fail "the link to the user's settings was replaced"
[ "$(cat "$work/synced/settings.oxb")" = "$(printf 'mine\r')" ] || fail "the user's settings changed"
[ "$(cat "$data/data/stage.txt")" = "$(printf 'shipped stage\r')" ] || fail "a missing file was not seeded"
[ -w "$data/data/stage.txt" ] || fail "a seeded file is not writable"
[ -d "$data/empty" ] || fail "an empty shipped folder was not made in the program's folder"

# Shipped files the user may not read (a package built under a strict umask): the program still
# starts, and a message says why nothing was seeded. As root, the launcher runs as nobody for this.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv (util-linux) is needed to run the launcher as another user"
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
chmod 755 "$work"
# A copy of the launcher that the other user may read (the checkout may sit in a folder closed to it).
mkdir "$work/as-user"
cp "$launch" "$work/as-user/ninefold-launch"
cp "$(dirname "$launch")/programs" "$work/as-user/programs"
chmod -R a+rX "$work/as-user"
mkdir -p "$work/closed/oxbrind" "$work/user"
printf 'shipped\r\n' >"$work/closed/oxbrind/data.oxb"
chmod 700 "$work/closed/oxbrind"
[ -z "$as_user" ] || chown 65534:65534 "$work/user"
status=0
# shellcheck disable=SC2086
NINEFOLD_DIST="$work/closed" NINEFOLD_BIN="$work/prog" XDG_DATA_HOME="$work/user" $as_user "$work/as-user/ninefold-launch" oxbrind \
  2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the launcher stopped ($status) at unreadable shipped files: $(cat "$work/err")"
[ -f "$work/user/ninefold/oxbrind/started" ] || fail "the program did not start beside unreadable shipped files"
grep -q "cannot read the shipped files in $work/closed/oxbrind" "$work/err" ||
  fail "unreadable shipped files seeded nothing without a word: $(cat "$work/err")"
chmod 755 "$work/closed/oxbrind"

# Refused before any folder is made: a name that is no program of the suite, no name at all, and a
# program of the suite that is not installed.
fresh=$work/fresh
for args in nosuch ../oxbrind "" sorvane; do
  status=0
  # shellcheck disable=SC2086
  NINEFOLD_DIST="$work/dist" NINEFOLD_BIN="$work/not-installed" XDG_DATA_HOME="$fresh" "$launch" $args \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || fail "\"$args\" was not refused"
  [ ! -e "$fresh" ] || fail "\"$args\" made a folder: $(find "$fresh")"
  [ -s "$work/err" ] || fail "\"$args\" was refused without a word"
done
NINEFOLD_BIN="$work/prog" XDG_DATA_HOME="$fresh" "$launch" nosuch 2>"$work/err" && fail "nosuch started"
grep -q "no such program: nosuch" "$work/err" || fail "the refusal does not name the program: $(cat "$work/err")"

# Where the folder goes: under an absolute XDG_DATA_HOME; otherwise (unset, empty, or relative, which
# the base-directory rules ignore) under $HOME/.local/share; with neither, a clear refusal that makes
# nothing. Each case: XDG_DATA_HOME ("-" for unset), HOME ("-" for unset), the folder it starts in
# ("" for a refusal). Run from a folder of its own, so that a relative path would show there.
cases=$work/cases
mkdir -p "$cases/run"
launcher=$(cd "$(dirname "$launch")" && pwd)/$(basename "$launch")
for c in "abs:$cases/xdg:$cases/home:$cases/xdg" "abs-without-home:$cases/xdg:-:$cases/xdg" \
         "unset:-:$cases/home:$cases/home/.local/share" "empty::$cases/home:$cases/home/.local/share" \
         "relative:rel/data:$cases/home:$cases/home/.local/share" \
         "no-home:-:-:" "no-home-empty::-:" "no-home-relative:rel/data:-:" "empty-home:-::" \
         "relative-home:-:rel/home:"; do
  IFS=: read -r name xdg home expected <<EOF2
$c
EOF2
  rm -rf "${cases:?}/xdg" "${cases:?}/home" "${cases:?}/run"/*
  status=0
  (
    cd "$cases/run"
    if [ "$xdg" = - ]; then unset XDG_DATA_HOME; else XDG_DATA_HOME=$xdg; export XDG_DATA_HOME; fi
    if [ "$home" = - ]; then unset HOME; else HOME=$home; export HOME; fi
    NINEFOLD_DIST="$work/dist" NINEFOLD_BIN="$work/prog" "$launcher" oxbrind
  ) >"$work/out" 2>"$work/err" || status=$?
  [ -z "$(ls -A "$cases/run")" ] || fail "$name: made something in the current folder: $(ls -A "$cases/run")"
  if [ -n "$expected" ]; then
    [ "$status" -eq 0 ] || fail "$name: the launcher stopped ($status): $(cat "$work/err")"
    [ -f "$expected/ninefold/oxbrind/started" ] || fail "$name: the program did not start in $expected/ninefold/oxbrind"
    [ -f "$expected/ninefold/oxbrind/data.oxb" ] || fail "$name: the folder was not seeded"
  else
    [ "$status" -eq 1 ] || fail "$name: ended with $status, not refused"
    grep -q "^ninefold-launch: there is no folder to keep oxbrind's files in: neither XDG_DATA_HOME nor HOME is an absolute path" \
      "$work/err" || fail "$name: the refusal does not say why: $(cat "$work/err")"
    grep -q "parameter not set" "$work/err" && fail "$name: the shell's own error: $(cat "$work/err")"
    if [ -e "$cases/xdg" ] || [ -e "$cases/home" ]; then fail "$name: a folder was made"; fi
  fi
done

# The launcher knows the suite's programs, all of them and no other.
if [ $# -gt 0 ]; then
  listed=$("$launch" --help | sed -n 's/.*(the programs: \(.*\))$/\1/p')
  [ "$listed" = "$*" ] || fail "the launcher lists \"$listed\", the suite has \"$*\""
fi
# The list is read from the programs file beside the launcher (dist/programs): a program added there
# is one the launcher knows, and starts.
mkdir -p "$work/copy"
cp "$launch" "$work/copy/ninefold-launch"
printf 'oxbrind\nnewcomer\n' >"$work/copy/programs"
listed=$(sh "$work/copy/ninefold-launch" --help | sed -n 's/.*(the programs: \(.*\))$/\1/p')
[ "$listed" = "oxbrind newcomer" ] || fail "the launcher does not read the programs beside it: \"$listed\""
NINEFOLD_DIST="$work/dist" NINEFOLD_BIN="$work/prog" XDG_DATA_HOME="$work/newhome" sh "$work/copy/ninefold-launch" newcomer \
  || fail "a program of the programs file did not start"
[ -f "$work/newhome/ninefold/newcomer/started" ] || fail "the program of the programs file did not start in its folder"
echo "ok"
