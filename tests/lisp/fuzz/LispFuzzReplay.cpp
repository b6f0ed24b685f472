// zo-lisp-fuzz-replay FOLDER...: runs the fuzz entry over every file of the
// folders, on one core, as the fuzzer would run them.

#include "tests/fuzz/FuzzReplay.h"
#include "tests/lisp/fuzz/LispFuzzEntry.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-lisp-fuzz-replay", zo::fuzz::EvaluateRuleBytes);
}
