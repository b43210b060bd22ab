#pragma once

#include <QCoreApplication>
#include <QString>

namespace vermilion {

// The language of vermilion-render's usage and messages. The texts in the
// sources are Chinese; the English ones are the built-in translation
// (res/i18n/vermilion_en.ts), the same as the desktop program's.
enum class CliLanguage { Chinese, English };

// The language of a command-line program's messages: `override` ("zh" or "en",
// from VERMILION_LANG) when given, else the first of LC_ALL, LC_MESSAGES and
// LANG that is set: Chinese for a "zh" locale, English for any other.
CliLanguage ChooseCliLanguage(const QString& override, const QString& lcAll, const QString& lcMessages,
                              const QString& lang);
// The same from the environment.
CliLanguage ChooseCliLanguage();

// Installs the English translation when the language is English; false when
// it could not be loaded (the messages then stay Chinese).
bool UseCliLanguage(CliLanguage language);

} // namespace vermilion

// The context of vermilion-render's own texts: CliText::tr("…").
struct CliText {
    Q_DECLARE_TR_FUNCTIONS(CliText)
};
