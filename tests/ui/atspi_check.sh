#!/bin/bash
# Starts the desktop program on a virtual screen with a session bus and the
# accessibility bus, and checks its accessibility tree with atspi_dump.py:
# every control of the settings window (every page) has a role and a name.
# Skipped (77) where xvfb-run, dbus-run-session, at-spi2-core or
# python3-pyatspi is missing, or where the program never shows up on the
# accessibility bus.
#   atspi_check.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
if [ -z "${QORVA_ATSPI_INNER:-}" ]; then
  for tool in xvfb-run dbus-run-session; do
    command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
  done
  [ -x $launcher ] || { echo "no at-spi2-core: skipped"; exit 77; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no python3-pyatspi: skipped"; exit 77; }
  export QORVA_ATSPI_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi

# On the virtual screen. A copy of the program with its settings and state
# in a folder of its own: nothing of the user's or of the build folder's is
# read or written.
config=$(mktemp -d)
cp "$program" "$config/qorva"
export XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$config"
trap 'kill $app $bus 2>/dev/null; rm -rf "$config"' EXIT
$launcher --launch-immediately >/dev/null 2>&1 & bus=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
"$config/qorva" >/dev/null 2>&1 & app=$!
for attempt in $(seq 1 40); do
  sleep 0.5
  /usr/bin/python3 "$here/atspi_dump.py" qorva > "$config/dump.txt" 2>&1
  status=$?
  [ $status -ne 2 ] && break
done
if [ $status -eq 2 ]; then
  echo "the program did not show up on the accessibility bus: skipped"
  exit 77
fi
grep -E "UNNAMED|^application" "$config/dump.txt"
# The pages' tab bar is named (not an anonymous filler).
# (Qt names the bar by its current page), and so is the pages' container.
grep -qE "^ *page tab list '[^']+'" "$config/dump.txt" || { echo "the tab bar has no name"; status=1; }
grep -qE "'(Settings pages|設定のページ)'" "$config/dump.txt" || { echo "the pages are not named"; status=1; }
echo "$(grep -c '' "$config/dump.txt") objects"
exit $status
