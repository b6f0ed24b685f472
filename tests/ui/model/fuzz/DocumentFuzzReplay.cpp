// zo-qxc-fuzz-replay FOLDER...: runs the configuration-document fuzz entry over every
// file of the folders, as the fuzzer would run them.

#include "tests/fuzz/FuzzReplay.h"
#include "tests/ui/model/fuzz/DocumentFuzzEntry.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-qxc-fuzz-replay", zo::fuzz::ReadDocumentBytes);
}
