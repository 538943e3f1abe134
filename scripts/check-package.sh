#!/bin/bash
# Builds the Debian package with the README's command and checks it as a desktop uses it: the files
# it holds and the libraries it depends on, its desktop entry and AppStream metadata through their
# validators and, unpacked into a scratch root with what dpkg's triggers would do, the document
# type's default program and a document opened from the desktop entry in the real window (under
# Xvfb with a window manager and a session bus of its own). A screenshot of that window lands in
# build-package/main-window.png.
set -euo pipefail
cd "$(dirname "$0")/.."

# Any failure, a validator's own included, ends the script with the summary's line.
trap '[ $? -eq 0 ] || echo "package check: failed" >&2' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

sh scripts/build-package.sh
package=$(ls build-package/fabulanos_*.deb)
check=$PWD/build-package/check
root=$check/root
rm -rf "$check"
mkdir -p "$root" "$check/home"

echo "== $package"
dpkg-deb --field "$package" Package Version Architecture Depends
dpkg-deb --contents "$package"

# Exactly these files: the program, its desktop entry, document type, metadata and icons.
expected=$(
  {
    echo ./usr/bin/fabulanos
    echo ./usr/share/applications/dev.tovk.fabulanos.desktop
    echo ./usr/share/mime/packages/dev.tovk.fabulanos.xml
    echo ./usr/share/metainfo/dev.tovk.fabulanos.metainfo.xml
    echo ./usr/share/icons/hicolor/scalable/apps/dev.tovk.fabulanos.svg
    for size in 16 22 24 32 48 64 128 256 512; do
      echo "./usr/share/icons/hicolor/${size}x${size}/apps/dev.tovk.fabulanos.png"
    done
  } | sort
)
held=$(dpkg-deb --contents "$package" | awk '/^-/ { print $6 }' | sort)
if [ "$held" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$held") >&2 || true
  fail "the package does not hold exactly the expected files (< expected, > held)"
fi

depends=$(dpkg-deb --field "$package" Depends)
for library in libgtk-3-0 libwebkit2gtk-4.1-0 libsoup-3.0-0 libqpdf29 libzip4 libsodium23; do
  grep -q "\b$library\b" <<<"$depends" || fail "the dependencies do not name $library: $depends"
done
# Every dependency can be met from this machine's packages.
apt-get install --simulate --no-install-recommends "$PWD/$package" >/dev/null ||
  fail "the dependencies cannot be installed"

dpkg-deb --extract "$package" "$root"
desktop-file-validate "$root/usr/share/applications/dev.tovk.fabulanos.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/dev.tovk.fabulanos.metainfo.xml"

# What the triggers of shared-mime-info and desktop-file-utils do when dpkg installs the package.
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"

# A desktop that sees the scratch root as installed: its data first, its program on the path.
export HOME=$check/home
export XDG_DATA_DIRS=$root/usr/share:/usr/local/share:/usr/share
export PATH=$root/usr/bin:$PATH
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

default=$(xdg-mime query default application/x-fabulano)
[ "$default" = dev.tovk.fabulanos.desktop ] ||
  fail "xdg-mime names \"$default\" as the default program of application/x-fabulano"
echo "xdg-mime: application/x-fabulano opens with $default"

# A world under both names the document type covers.
for name in atlas.fabulano atlas.fabulano.json; do
  cp tests/package/atlas.fabulano "$HOME/$name"
  type=$(gio info --attributes=standard::content-type "$HOME/$name" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = application/x-fabulano ] || fail "$name is seen as \"$type\""
done

dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
  sh tests/e2e/with-window-manager.sh \
  bash tests/package/open-from-desktop-entry.sh "$HOME/atlas.fabulano" "$HOME/atlas.fabulano.json" Atlas \
  build-package/main-window.png
echo "package check: passed"
