// zo-dxf-fuzz-replay FOLDER...: runs the fuzz entry over every file of the
// folders, as the fuzzer would run it.

#include "tests/drawing/fuzz/DxfFuzzEntry.h"
#include "tests/fuzz/FuzzReplay.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-dxf-fuzz-replay", zo::fuzz::CompileDxfBytes);
}
