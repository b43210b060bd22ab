#pragma once

#include <QLocale>
#include <QString>

namespace vermilion {

// The language of the interface. The texts in the sources are Chinese; the
// English texts are the built-in translation (res/i18n/vermilion_en.ts).
enum class InterfaceLanguage { Chinese, English };

// The language for a system locale: Chinese where the system speaks any
// Chinese, English anywhere else. `override` ("zh" or "en", from the
// environment variable VERMILION_LANG) decides instead when given.
InterfaceLanguage ChooseInterfaceLanguage(const QString& override, const QLocale& system);
InterfaceLanguage ChooseInterfaceLanguage();

// Installs the translators of a language in the application, removing those of
// the other: our English texts, or Qt's Chinese texts for its own dialogs and
// buttons. Returns false when a translation could not be loaded (the
// interface then shows its source texts).
bool UseInterfaceLanguage(InterfaceLanguage language);

} // namespace vermilion
