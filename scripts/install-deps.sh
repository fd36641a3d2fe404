#!/usr/bin/env bash
# Installs every Debian 12 package the build, the examples and the tests need.
# Runs apt-get only when something is missing. Needs root (or sudo).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config libgtest-dev
  zlib1g-dev libdeflate-dev libicu-dev libpaper-dev libuchardet-dev libsource-highlight-dev libpcre2-dev qt6-base-dev qt6-qpa-plugins
  qpdf poppler-utils poppler-data mupdf-tools
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-urw-base35
  libfontconfig-dev libfreetype-dev libharfbuzz-dev
  fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-liberation2 fonts-noto-core fonts-symbola
  qt6-translations-l10n xvfb xauth locales
  python3-fonttools python3-pikepdf git ghostscript dpkg-dev lintian bash-completion
  gettext po4a libc-l10n qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools desktop-file-utils
  libpoppler-qt6-dev
  libcups2-dev cups cups-filters
  dbus at-spi2-core python3-pyatspi
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# A locale with a decimal comma, to prove that PDF numbers ignore the locale,
# and the Japanese one, whose messages the tests read.
for loc in fr_FR ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
    $SUDO sed -i "s/^# *${loc}.UTF-8 UTF-8/${loc}.UTF-8 UTF-8/" /etc/locale.gen
    $SUDO locale-gen >/dev/null
  fi
done
