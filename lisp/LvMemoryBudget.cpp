/*
 * Limits how much memory one outermost evaluation may add. Begin notes what cells and other
 * counted bytes occupy and sets budgetEnd above that, and CheckCells and CheckHeld compare later
 * growth with it. Passing the limit does not throw here: StopRule records the reason and exhausts
 * the memory reserve, which the evaluation code tests, and StopMessage then words the reason. This
 * state is shared by all cores.
 */
#include "lisp/LvMemoryBudget.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryReserve.h"
#include "lisp/LvUserTexts.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace zo {
namespace {

constexpr int kBudgetPassedText = 206101;
constexpr int kTextTooLongText = 206102;
constexpr std::size_t kBudgetMegabyte = std::size_t{1} << 20;

enum class TBudgetStop : std::uint8_t { kNone, kBudget, kLongText };

std::size_t budgetSetBytes = 0;
int budgetScopes = 0;
const TLvCellMemoryManager* budgetedManager = nullptr;
std::int64_t budgetEnd = std::numeric_limits<std::int64_t>::max();
TBudgetStop budgetStop = TBudgetStop::kNone;

// The whole setting must be a number: "512" gives 536870912 bytes, while "512MB", "0" or an unset
// variable gives the default. The upper bound keeps the byte count within the signed 64-bit range
// that Begin converts it to.
std::size_t BudgetSettingBytes() {
  const char* setting = std::getenv(std::string(TLvMemoryBudget::kSetting).c_str());
  std::size_t megabytes = 0;
  if (setting != nullptr) {
    const std::string_view text(setting);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
    if (error != std::errc() || end != text.data() + text.size()) megabytes = 0;
  }
  if (megabytes == 0 || megabytes > std::numeric_limits<std::size_t>::max() / kBudgetMegabyte / 2)
    megabytes = TLvMemoryBudget::kDefaultMegabytes;
  return megabytes * kBudgetMegabyte;
}

void StopRule(TBudgetStop why) {
  // The first reason is kept, since later checks may fail too before the rule has stopped.
  if (budgetStop == TBudgetStop::kNone) budgetStop = why;
  TLvMemoryReserve::Exhaust();
}

}  // namespace

std::size_t TLvMemoryBudget::Bytes() { return budgetSetBytes != 0 ? budgetSetBytes : BudgetSettingBytes(); }

// Passing 0 returns to the environment setting or its default.
void TLvMemoryBudget::SetBytes(std::size_t bytes) { budgetSetBytes = bytes; }

// A nested Begin changes nothing. With 300 MB of cells, 20 MB of other counted bytes and a budget
// of 100 MB, budgetEnd is 420 MB and heldBytes_ alone may reach 120 MB.
void TLvMemoryBudget::Begin(const TLvCellMemoryManager& manager) {
  if (budgetScopes++ > 0) return;
  budgetedManager = &manager;
  budgetStop = TBudgetStop::kNone;
  const auto held = static_cast<std::int64_t>(manager.CellBytes()) + heldBytes_;
  budgetEnd = held + static_cast<std::int64_t>(Bytes());
  nextHeldCheck_ = budgetEnd - static_cast<std::int64_t>(manager.CellBytes());
}

void TLvMemoryBudget::End() {
  if (--budgetScopes > 0) return;
  budgetedManager = nullptr;
  budgetEnd = std::numeric_limits<std::int64_t>::max();
  nextHeldCheck_ = std::numeric_limits<std::int64_t>::max();
}

void TLvMemoryBudget::CheckCells(const TLvCellMemoryManager& manager, std::size_t cellBytes) {
  if (&manager == budgetedManager && static_cast<std::int64_t>(cellBytes) + heldBytes_ > budgetEnd) [[unlikely]]
    StopRule(TBudgetStop::kBudget);
}

void TLvMemoryBudget::CheckHeld() {
  if (budgetedManager == nullptr) return;
  // The threshold is recomputed before the comparison because cells may have grown: from 300 to
  // 350 MB under a budgetEnd of 420 MB, it drops from 120 to 70 MB.
  const auto cellBytes = static_cast<std::int64_t>(budgetedManager->CellBytes());
  // Texts and slot lists may take what the cells leave; a check of the
  // cells follows their growth on its own.
  nextHeldCheck_ = budgetEnd - cellBytes;
  if (heldBytes_ > nextHeldCheck_) StopRule(TBudgetStop::kBudget);
}

bool TLvMemoryBudget::RefuseLongText() {
  if (budgetedManager == nullptr) return false;
  StopRule(TBudgetStop::kLongText);
  return true;
}

std::string TLvMemoryBudget::StopMessage() {
  switch (budgetStop) {
    case TBudgetStop::kBudget:
      return LispUserText(kBudgetPassedText,
                          "La regola ha superato la memoria che può usare (%1 MB): per darle di più, "
                          "alzare l'impostazione %2",
                          {std::to_string(Bytes() / kBudgetMegabyte), kSetting});
    case TBudgetStop::kLongText:
      return LispUserText(kTextTooLongText, "Un testo della regola supera la lunghezza massima di %1 MB",
                          {std::to_string(kLongestText / kBudgetMegabyte)});
    case TBudgetStop::kNone:
      break;
  }
  // Reached when memory ran out without a budget stop, as after a failed allocation.
  return "Errore di eccezione";
}

}  // namespace zo
