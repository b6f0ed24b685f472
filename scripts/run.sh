#!/usr/bin/env bash
# Installs what is missing, builds the configurator and starts it. Without an
# installation of its own, the first run creates the demo workspace under
# $XDG_DATA_HOME/zo-configurator/demo and registers it as the working folder;
# later runs reuse it. An installation registered already is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

build() { cmake --build build -j "$(nproc)" --target zo-configurator zo-demo; }
# A configured build only builds what changed (it configures itself again
# when a CMakeLists changed): a current build starts at once. The package
# check and the configure step, seconds each, run for a first build or one
# that fails.
if [ ! -f build/build.ninja ] || ! build; then
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  build
fi

workspace="${XDG_DATA_HOME:-$HOME/.local/share}/zo-configurator/demo"
if [ ! -f "$workspace/Qx_Conf.ini" ]; then
  build/tools/zo-demo/zo-demo "$workspace"
fi
build/tools/zo-demo/zo-demo --register "$workspace"
exec build/ui/zo-configurator "$@"
