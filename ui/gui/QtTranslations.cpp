/*
 * Loads the Qt base translation for a numbered language and installs it on the application; when
 * the load or the installation fails, Installed() stays false.
 */
#include "ui/gui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <array>

namespace zo {
namespace {

constexpr std::array<const char*, 5> kLanguageCodes = {"it", "en", "de", "fr", "es"};

}  // namespace

TQtTranslations::TQtTranslations(std::int32_t language) {
  if (language < 1 || language > static_cast<std::int32_t>(kLanguageCodes.size()) || language == 2) return;
  // Language 3 takes index 2 and asks for "qtbase_de".
  const QString file = QStringLiteral("qtbase_") + kLanguageCodes[static_cast<std::size_t>(language - 1)];
  installed_ = translator_.load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&translator_);
}

}  // namespace zo
