// zo-lds-fuzz-replay FOLDER...: runs the descriptor-source fuzz entry over every file of
// the folders, as the fuzzer would run them.

#include "tests/config/fuzz/LdsFuzzEntry.h"
#include "tests/fuzz/FuzzReplay.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-lds-fuzz-replay", zo::fuzz::CompileLdsBytes);
}
