#pragma once
// An article code cut at its separators: main, body and lamp part. The
// engine cuts it; the scene's and the exports' look-ups keyed by product read it.

#include <string>

namespace zo {

struct TArticleCodeParts {
  std::string First;
  std::string Second;
  std::string Third;
};

}  // namespace zo
