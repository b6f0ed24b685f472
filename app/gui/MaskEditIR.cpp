#include "app/gui/MaskEditIR.h"

#include <QFocusEvent>
#include <cmath>
#include <optional>

#include "app/EnvironmentBlock.h"
#include "app/NumberText.h"
#include "app/TokenCutters.h"
#include "app/modules/Texts.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

constexpr int kRangeText = 640;
constexpr double kRealTolerance = 1e-9;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A real typed with the separators of the settings; "." and "," are taken
// for the decimal mark where the settings use one of them.
std::optional<double> ReadReal(std::string_view text) {
  const TEnvironmentBlock& environment = EnvBlock();
  std::string number = NormalizeNumberText(text, environment.DecimalSeparator, environment.ThousandSeparator);
  if (environment.DecimalSeparator != ".") {
    if (number.find('.') != std::string::npos) return std::nullopt;
    ReplaceAll(number, environment.DecimalSeparator, ".");
  }
  try {
    return ParseRealText(number);
  } catch (const ENumberOverflow&) {
    return std::nullopt;
  }
}

// Two decimals with the decimal separator of the settings.
QString RealText(double value) {
  std::string text = FormatFixed(value, 2);
  ReplaceAll(text, ".", EnvBlock().DecimalSeparator);
  return QString::fromStdString(text);
}

std::string Trimmed(const QString& text) { return std::string(TrimText(text.toStdString())); }

}  // namespace

TMaskEditIR::TMaskEditIR(QWidget* parent) : QLineEdit(parent), textLookup_(TextById) {}

bool TMaskEditIR::RealCheckActive() const {
  return std::fabs(minR_) > kRealTolerance || std::fabs(maxR_) > kRealTolerance;
}

std::string TMaskEditIR::IntegerLimits() const { return std::to_string(minI_) + " - " + std::to_string(maxI_); }

std::string TMaskEditIR::RealLimits() const { return FormatFixed(minR_, 2) + " - " + FormatFixed(maxR_, 2); }

bool TMaskEditIR::ValidateEdit() { return CheckRange(); }

bool TMaskEditIR::CheckRange() {
  if (!isModified()) return true;
  if (viewStyle_ == TMbFieldType::lv_tInt) return CheckInteger(Trimmed(text()));
  if (viewStyle_ == TMbFieldType::lv_tRea) return CheckReal(Trimmed(text()));
  return true;
}

bool TMaskEditIR::CheckInteger(const std::string& text) {
  // A text that is no integer reads 0 and is not checked further.
  const std::optional<std::int32_t> value = ParseIntegerText(text);
  integerValue_ = value.value_or(0);
  if (value && IntegerCheckActive() && (*value < minI_ || *value > maxI_)) {
    integerValue_ = *value > maxI_ ? maxI_ : minI_;
    return Refuse(QString::number(integerValue_));
  }
  return true;
}

bool TMaskEditIR::CheckReal(const std::string& text) {
  // An empty field holds 0 and is checked; a text that is no number reads 0 and is not.
  const std::optional<double> value = text.empty() ? std::optional<double>(0.0) : ReadReal(text);
  realValue_ = value.value_or(0.0);
  if (value && RealCheckActive() && (*value < minR_ || *value > maxR_)) {
    realValue_ = *value + kRealTolerance > maxR_ ? maxR_ : minR_;
    return Refuse(RealText(realValue_));
  }
  return true;
}

bool TMaskEditIR::Refuse(const QString& replacement) {
  const std::string limits = viewStyle_ == TMbFieldType::lv_tInt ? IntegerLimits() : RealLimits();
  const std::string message = textLookup_(kRangeText) + " " + limits;
  setText(replacement);
  ShowPrompt(message);
  setFocus(Qt::OtherFocusReason);
  return false;
}

void TMaskEditIR::focusOutEvent(QFocusEvent* event) {
  // Another window or a context menu taking the focus is no exit from the field.
  const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
  // A refused entry keeps the focus here: the exit does not happen.
  if (leaving && !ValidateEdit()) return;
  QLineEdit::focusOutEvent(event);
}

}  // namespace zo
