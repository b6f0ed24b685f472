#pragma once
// The version of this program: major, minor, release and build, fixed when
// the program is built.

namespace zo {

struct TFileVersion {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};

TFileVersion ProgramVersion();

}  // namespace zo
