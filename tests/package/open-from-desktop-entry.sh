#!/bin/bash
# Opens documents as a file manager does on a double-click: GIO finds the document type's default
# program and runs its desktop entry's command line with the document. The first start shows the
# window and opens the document (the program then records it as the last opened, with the world's
# name); a screenshot of the screen is taken. A second double-click, on another document, reaches
# the running program, which opens that one, and no second program stays. Ends the program.
#
#   tests/package/open-from-desktop-entry.sh <document> <other document> <world name> <screenshot>
#
# Runs inside an X display with a window manager and a session bus, the program on the path.
set -euo pipefail
document=$1
other_document=$2
world_name=$3
screenshot=$4

program=$(readlink -f "$(command -v fabulanos)")
preferences=$HOME/.local/share/dev.tovk.fabulanos/preferences.json
# A writer who has answered the usage question and seen the tour, so the world itself shows.
mkdir -p "$(dirname "$preferences")"
echo '{"analyticsConsent":false,"onboardingSeen":true}' >"$preferences"

running() {
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$program" ]; then
      pid=${exe#/proc/}
      echo "${pid%/exe}"
    fi
  done
}

opened() {
  node -e '
    const [file, path, name] = process.argv.slice(1);
    const stored = JSON.parse(require("node:fs").readFileSync(file, "utf8"));
    process.exit(stored.lastOpenedFile === path && stored.recentFileNames?.[path] === name ? 0 : 1);
  ' "$preferences" "$1" "$world_name" 2>/dev/null
}

# Whether the document gets opened within 60 s, in one program with a visible window.
opens() {
  gio open "$1"
  for _ in $(seq 600); do
    if opened "$1" && [ "$(running | wc -l)" -eq 1 ] && xdotool search --onlyvisible --name '^Fabulanos$' >/dev/null; then
      echo "opened $1 from the desktop entry"
      return 0
    fi
    sleep 0.1
  done
  echo "the program did not open $1 within 60 s; $(running | wc -l) of it run; preferences:" >&2
  cat "$preferences" >&2 || true
  return 1
}

outcome=0
if opens "$document"; then
  sleep 1 # the first frames of the world
  import -window root "$screenshot"
  opens "$other_document" || outcome=1
else
  outcome=1
fi

pids=$(running)
if [ -n "$pids" ]; then
  # shellcheck disable=SC2086
  kill $pids
  for _ in $(seq 50); do
    [ -z "$(running)" ] && break
    sleep 0.1
  done
fi
exit "$outcome"
