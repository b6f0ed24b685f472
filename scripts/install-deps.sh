#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run repeatedly: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3
  # GUI, OpenGL, printing
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  # the pictures of the catalogue views, drawn as SVG
  qt6-svg-dev
  # Qt's own dialogs and buttons (files, page set-up) in the user's language
  qt6-translations-l10n
  fonts-dejavu-core libfreetype-dev
  # metric-compatible stand-ins for the faces the drawings and sheets name (Arial, Tahoma)
  fonts-liberation
  # headless GUI and GL tests
  xvfb xauth x11-apps libx11-dev
  # key events sent through the X server by the screen-watching benchmarks
  libxtst-dev
  # the report tests read their PDF files back with pdftotext and pdftoppm
  poppler-utils
  # the desktop opener (xdg-open) that shows a saved PDF, the manual and the web pages
  xdg-utils
  # databases
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql tdsodbc postgresql sqlite3
  # compressed curve fields, HTTP, XML
  zlib1g-dev libcurl4-openssl-dev libpugixml-dev
  # texts compared as the PostgreSQL schemas' ICU collation compares them
  libicu-dev
  # digests of the stored password check
  libssl-dev
  # real-world DXF drawings for the drawing-compiler corpus test
  librecad-data
  # the independent DXF reader the drawing tests measure compiled geometry against
  python3-ezdxf
  # every locale, for the tests of locale-dependent separators
  locales-all
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
