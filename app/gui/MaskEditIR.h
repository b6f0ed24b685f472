#pragma once
// An entry field that holds an integer, a real or plain text. Integer and
// real entries are checked against optional limits when they are validated
// and when the user leaves a field whose text he changed: an entry beyond a
// limit becomes that limit, the user is told the allowed range, and the
// focus stays. An entry that is no number reads 0 and is let go unchecked.

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>

#include "app/MbFieldType.h"

namespace zo {

class TMaskEditIR : public QLineEdit {
  Q_OBJECT

 public:
  explicit TMaskEditIR(QWidget* parent = nullptr);

  // lv_tInt and lv_tRea (written with the decimal separator of the settings)
  // are checked; every other kind is text.
  TMbFieldType ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TMbFieldType style) { viewStyle_ = style; }

  // Integer limits; the check is on when either is not 0.
  std::int32_t MinI() const { return minI_; }
  std::int32_t MaxI() const { return maxI_; }
  void SetMinI(std::int32_t value) { minI_ = value; }
  void SetMaxI(std::int32_t value) { maxI_ = value; }
  // Real limits; the check is on when either differs from 0 by more than
  // 1e-9, and then a limit left at 0 is a limit too.
  double MinR() const { return minR_; }
  double MaxR() const { return maxR_; }
  void SetMinR(double value) { minR_ = value; }
  void SetMaxR(double value) { maxR_ = value; }

  // Kept for the forms that set it; the field itself does not use it.
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& format) { displayFormat_ = format; }

  // The value of the last check: the number read, or the limit it became;
  // 0 for a text that is no number.
  std::int32_t IntegerValue() const { return integerValue_; }
  double RealValue() const { return realValue_; }

  // Where the range message (text 640) comes from; the text tables by default.
  void SetTextLookup(std::function<std::string(int)> lookup) { textLookup_ = std::move(lookup); }

  // The check of a changed integer or real entry. False when the entry was
  // refused: the text is then the crossed limit, and the user has been told
  // the range.
  bool ValidateEdit();
  bool CheckRange();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool CheckInteger(const std::string& text);
  bool CheckReal(const std::string& text);
  // Shows text 640 with the limits, puts `replacement` into the field and
  // keeps the focus there. Always false.
  bool Refuse(const QString& replacement);
  bool IntegerCheckActive() const { return minI_ != 0 || maxI_ != 0; }
  bool RealCheckActive() const;
  std::string IntegerLimits() const;
  std::string RealLimits() const;

  TMbFieldType viewStyle_ = TMbFieldType::lv_tInt;
  std::int32_t minI_ = 0;
  std::int32_t maxI_ = 0;
  double minR_ = 0;
  double maxR_ = 0;
  QString displayFormat_;
  std::int32_t integerValue_ = 0;
  double realValue_ = 0;
  std::function<std::string(int)> textLookup_;
};

}  // namespace zo
