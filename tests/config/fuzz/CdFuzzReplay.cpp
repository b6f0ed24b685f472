// zo-cd-fuzz-replay FOLDER...: runs the compiled-descriptor fuzz entry over every file of
// the folders, as the fuzzer would run them.

#include "tests/config/fuzz/CdFuzzEntry.h"
#include "tests/fuzz/FuzzReplay.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-cd-fuzz-replay", zo::fuzz::ReadCdBytes);
}
