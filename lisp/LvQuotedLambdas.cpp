// The functions of quoted lambdas set aside while another lambda holds the
// name LAMBDAREF, and taken back when their lambda is mapped again.

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zo {
namespace {

constexpr std::string_view kLambdaName = TLvCellMemoryManager::kLambdaFunctionName;
// More than the lambdas one rule maps in turn; the oldest goes first.
constexpr std::size_t kMostSetAside = 8;

}  // namespace

bool TLvCellMemoryManager::SetAsideQuotedLambda() { return SetAsideLastLambda(TNameEntry::kRemoved); }

bool TLvCellMemoryManager::SetAsideLastLambda(TNameEntry nameEntry) {
  const TQuotedLambda last = lastQuotedLambda_;
  // With the stamp as it was after the definition, the name still denotes
  // that function and nothing else of the pools.
  if (last.function == nullptr || last.definitionsStamp != DefinitionsStamp() || core_.RedefineDefunLock())
    return false;
  TLvCell* function = last.function;
  // A variable of the name goes with the next definition; forms the reader
  // linked to the function go only when it does.
  if (FindVariable(kLambdaName) != nullptr || function->Has(TLvCell::kReaderLinked)) return false;
  THold hold(*this);
  lastQuotedLambda_ = {};
  if (IsMappedLambda(*function)) ForgetMappedLambda();
  const auto sameSite = [&last](const TSetAsideLambda& aside) {
    return aside.site == last.form && aside.siteSerial == last.formSerial;
  };
  std::vector<TLvCell*> gone;
  for (const TSetAsideLambda& aside : setAsideLambdas_)
    if (sameSite(aside)) gone.push_back(aside.function);
  std::erase_if(setAsideLambdas_, sameSite);
  if (setAsideLambdas_.size() >= kMostSetAside) {
    gone.push_back(setAsideLambdas_.front().function);
    setAsideLambdas_.erase(setAsideLambdas_.begin());
  }
  for (TLvCell* cell : gone) FreeCellAnywhere(cell);
  if (!gone.empty()) lambdasTakenBack_.from = kNoStamp;
  if (nameEntry == TNameEntry::kRemoved) functionPool_.RemoveName(kLambdaName);
  function->SetName("");
  setAsideLambdas_.push_back({last.form, last.formSerial, function});
  return true;
}

TLvCell* TLvCellMemoryManager::TakeBackQuotedLambda(const TLvCell& site) {
  const auto ofSite = [&site](const TSetAsideLambda& aside) {
    return aside.site == &site && aside.siteSerial == site.Serial();
  };
  if (std::ranges::none_of(setAsideLambdas_, ofSite)) return nullptr;
  if (functionPool_.Stamp() != lambdasTakenBack_.to) lambdasTakenBack_.from = functionPool_.Stamp();
  // The name's index entry stays for the function taken back.
  const bool nameFree = SetAsideLastLambda(TNameEntry::kKept);
  // Set aside, the function may have made room by freeing the oldest.
  const auto entry = std::ranges::find_if(setAsideLambdas_, ofSite);
  if (entry == setAsideLambdas_.end()) {
    if (nameFree) functionPool_.RemoveName(kLambdaName);
    return nullptr;
  }
  constexpr TLvTypeSet kDefinitions =
      TypeSet(TLvTag::Builtin, TLvTag::External, TLvTag::Type, TLvTag::Function, TLvTag::Command);
  if (!nameFree && (core_.RedefineDefunLock() || FindSymbol(kLambdaName, kDefinitions) != nullptr ||
                    FindVariable(kLambdaName) != nullptr))
    return nullptr;
  TLvCell* function = entry->function;
  setAsideLambdas_.erase(entry);
  function->SetName(kLambdaName);
  // A name that stayed indexed was found by every lookup meanwhile.
  if (nameFree) {
    functionPool_.PutName(kLambdaName, function);
  } else {
    functionPool_.ForgetName(*function);
    functionPool_.AddName(kLambdaName, function);
  }
  ReferToNewDefinition(std::string(kLambdaName));
  if (lambdasTakenBack_.from == kNoStamp) lambdasTakenBack_.from = functionPool_.Stamp();
  lambdasTakenBack_.to = functionPool_.Stamp();
  // Neither function is linked by the reader (a function set aside has no
  // name to be found by), so the reader's forms stay.
  lastQuotedLambda_ = {&site, site.Serial(), DefinitionsStamp(), function};
  return function;
}

}  // namespace zo
