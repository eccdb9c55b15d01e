#!/bin/sh
# Each program of an installed tree, started through its launcher on a virtual X display, gives its
# window the class that its desktop entry's StartupWMClass names, so a desktop puts the window under
# the entry's icon.
#   window_classes.sh <installed tree (holding usr/)> <program>...
# Needs Xvfb (xvfb), xdotool and xprop (x11-utils).
set -u
tree=${1:?usage: window_classes.sh <installed tree> <program>...}
shift
work=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"

# The server names its display once it is ready.
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
xpid=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || { echo "window_classes: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

status=0
for p in "$@"; do
  want=$(sed -n 's/^StartupWMClass=//p' "$tree/usr/share/applications/$p.desktop")
  [ -n "$want" ] || { echo "window_classes: $p.desktop has no StartupWMClass" >&2; status=1; continue; }
  # A home of its own: no settings of the user's, no version-check site, the shipped defaults seeded.
  HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run \
    "$tree/usr/bin/ninefold-launch" "$p" >"$work/$p.log" 2>&1 &
  pid=$!
  got=
  i=0
  # Up to 30 s: on a loaded builder a program's first window can take a while.
  while [ $i -lt 300 ]; do
    # The window's instance name is the program's; its class is what the entry must name.
    w=$(xdotool search --onlyvisible --classname "^$p\$" 2>/dev/null | head -n 1)
    if [ -n "$w" ]; then
      got=$(xprop -id "$w" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -z "$got" ]; then
    echo "window_classes: $p showed no window" >&2
    cat "$work/$p.log" >&2
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  shown: /' >&2
    status=1
  elif [ "$got" != "$want" ]; then
    echo "window_classes: $p's window class is $got, its entry's StartupWMClass $want" >&2
    status=1
  fi
done
exit $status
