#pragma once
// The toolkit's own texts (the buttons of its message boxes, the file and
// page set-up dialogs) in the program's language, from the translations
// that come with Qt, installed on the application while the object lives.

#include <QTranslator>
#include <cstdint>

namespace zo {

class TQtTranslations {
 public:
  // language: 1 Italian, 2 English, 3 German, 4 French, 5 Spanish. English,
  // another number or a missing translation file leaves the toolkit's English.
  explicit TQtTranslations(std::int32_t language);
  TQtTranslations(const TQtTranslations&) = delete;
  TQtTranslations& operator=(const TQtTranslations&) = delete;

  bool Installed() const { return installed_; }

 private:
  // Its destruction takes it off the application.
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace zo
