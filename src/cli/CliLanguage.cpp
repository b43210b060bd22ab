/*
 * Chooses the message language from an explicit override first and then from the locale variables,
 * and installs the built-in English translator only when English is chosen. The Chinese source
 * texts need no translator.
 */
#include "CliLanguage.h"

#include <QTranslator>

namespace vermilion {

CliLanguage ChooseCliLanguage(const QString& override, const QString& lcAll, const QString& lcMessages,
                              const QString& lang)
{
    // Trimmed and lowercased, so " ZH_CN " counts as Chinese; an override such as "fr" decides
    // nothing and falls through to the locale variables.
    const QString chosen = override.trimmed().toLower();
    if (chosen.startsWith(QLatin1String("zh")))
        return CliLanguage::Chinese;
    if (chosen.startsWith(QLatin1String("en")))
        return CliLanguage::English;
    // The locale that decides the language of messages, as for any program.
    for (const QString& locale : {lcAll, lcMessages, lang}) {
        // Only the first non-empty variable counts, and its "zh" test is case-sensitive, so
        // "zh_CN.UTF-8" gives Chinese while "C" or "en_US" give English.
        if (!locale.isEmpty())
            return locale.startsWith(QLatin1String("zh")) ? CliLanguage::Chinese : CliLanguage::English;
    }
    return CliLanguage::English;
}

CliLanguage ChooseCliLanguage()
{
    return ChooseCliLanguage(qEnvironmentVariable("VERMILION_LANG"), qEnvironmentVariable("LC_ALL"),
                             qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

bool UseCliLanguage(CliLanguage language)
{
    if (language == CliLanguage::Chinese)
        return true;
    auto* english = new QTranslator(QCoreApplication::instance());
    // On a failed load the translator is deleted at once, before installing, rather than left as a
    // child of the application.
    if (!english->load(QStringLiteral(":/vermilion/i18n/vermilion_en.qm"))) {
        delete english;
        return false;
    }
    QCoreApplication::installTranslator(english);
    return true;
}

} // namespace vermilion
