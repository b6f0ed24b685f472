#!/usr/bin/env bash
# Installs what is missing, builds the configurator and starts it. Without an
# installation of its own, the first run creates the demo workspace under
# $XDG_DATA_HOME/zo-configurator/demo and registers it as the working folder;
# later runs reuse it. An installation registered already is left as it is.
#
# The program starts in the caller's folder, so that a document named relative
# to it ("scripts/run.sh wall.qxc") is the caller's file; only the build runs
# in the clone.
set -euo pipefail
# Called through a symbolic link, the clone is where the link points.
root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd -P)
build_dir=$root/build
source "$root/scripts/build-folder.sh"

# Without a HOME, or with a relative one, the account's home folder is taken,
# as the program itself does. Relative XDG folders are invalid and ignored.
if [[ ${HOME-} != /* ]]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6 || true)
  if [[ $HOME != /* ]]; then
    echo "run.sh: this account has no home folder: set HOME to an absolute path" >&2
    exit 1
  fi
  export HOME
fi
for variable in XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  [[ ${!variable-/} == /* ]] || unset "$variable"
done

build() { cmake --build "$build_dir" -j "$(nproc)" --target zo-configurator zo-demo; }
# A build configured from this clone's own folder.
configured_here() { [ -f "$build_dir/build.ninja" ] && [ "$(cache_source "$build_dir")" -ef "$root" ]; }
# As CI builds: unity batches and line-number debug information, the quickest
# first build. A cache from another folder is set aside for a fresh one.
configure() {
  local fresh
  fresh=$(fresh_option "$build_dir" "$root")
  "$root/scripts/install-deps.sh"
  cmake ${fresh:+"$fresh"} -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON
}

# A configured build only builds what changed (it configures itself again
# when a CMakeLists changed): a current build starts at once. The package
# check and the configure step, seconds each, run for a first build, one that
# fails or one configured in another folder.
if ! configured_here || ! build; then
  configure
  build
fi

workspace="${XDG_DATA_HOME:-$HOME/.local/share}/zo-configurator/demo"
if [ ! -f "$workspace/Qx_Conf.ini" ]; then
  "$build_dir/tools/zo-demo/zo-demo" "$workspace"
fi
"$build_dir/tools/zo-demo/zo-demo" --register "$workspace"
exec "$build_dir/ui/zo-configurator" "$@"
