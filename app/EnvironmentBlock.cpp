/*
 * Builds the environment block on first use and shares it by reference.
 */
#include "app/EnvironmentBlock.h"

namespace zo {

TEnvironmentBlock& EnvBlock() {
  static TEnvironmentBlock block;
  return block;
}

}  // namespace zo
