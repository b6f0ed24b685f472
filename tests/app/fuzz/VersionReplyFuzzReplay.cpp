// zo-version-reply-fuzz-replay FOLDER...: runs the version-reply fuzz entry
// over every file of the folders, as the fuzzer would run them.

#include "tests/app/fuzz/VersionReplyFuzzEntry.h"
#include "tests/fuzz/FuzzReplay.h"

int main(int argc, char** argv) {
  return zo::fuzz::ReplayFolders(argc, argv, "zo-version-reply-fuzz-replay", zo::fuzz::ReadVersionReplyBytes);
}
