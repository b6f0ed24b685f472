/*
 * Holds one replaceable start-up routine in a function-local static, created on first use;
 * RunSplash calls it.
 */
#include "app/SplashHook.h"

#include <utility>

namespace zo {
namespace {

TSplashRunner& Installed() {
  static TSplashRunner runner;
  return runner;
}

}  // namespace

void InstallSplashRunner(TSplashRunner runner) { Installed() = std::move(runner); }

bool RunSplash() { return Installed() ? Installed()() : true; }

}  // namespace zo
