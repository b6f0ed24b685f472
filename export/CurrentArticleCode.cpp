/*
 * Reads the current value indexes from the engine's tables, builds the article code from them and
 * returns its three parts.
 */
#include "export/CurrentArticleCode.h"

#include "config/ArticleCode.h"
#include "config/LdsLookups.h"

namespace zo {

std::array<std::string, 3> CurrentArticleCodeParts(TConfigEngine& engine) {
  TValueIndexSet set;
  GetCurrentValueIndexes(engine.Tables(), set);
  const TArticleCodeParts parts = SplitArticleCode(GetArticleCode(engine, set));
  return {parts.First, parts.Second, parts.Third};
}

}  // namespace zo
