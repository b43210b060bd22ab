#include "SealFontResolver.h"

#include "FieldText.h"
#include "SealDefaults.h"
#include "SealFontLoader.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>

namespace vermilion {

bool IsSealFontFaceName(std::u16string_view faceName)
{
    return faceName == std::u16string_view(SealFontFaceName);
}

SealFontState::SealFontState()
    : SealFontState([] { return LoadSealFontFamily(); })
{
}

SealFontState::SealFontState(Loader loader)
    : m_loader(std::move(loader))
{
}

const QString& SealFontState::family()
{
    if (!m_loaded) {
        m_loaded = true;
        ++m_loadCount;
        m_family = m_loader ? m_loader() : QString();
    }
    return m_family;
}

void SealFontState::release()
{
    m_family.clear();
    m_loaded = false;
}

bool IsInstalledFontFamily(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // The installed families do not change while the program runs.
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        const QString own = LoadSealFontFamily().toCaseFolded();
        for (const QString& family : QFontDatabase::families()) {
            const QString folded = family.toCaseFolded();
            if (folded != own)
                names.insert(folded);
        }
        return names;
    }();
    return installed.contains(name.toCaseFolded());
}

QString GenericSansSerifFamily()
{
    // What the system's font configuration gives for a sans-serif request.
    static const QString family = [] {
        QFont probe(QStringLiteral("sans-serif"));
        probe.setStyleHint(QFont::SansSerif);
        const QString resolved = QFontInfo(probe).family();
        if (!resolved.isEmpty() && resolved.toCaseFolded() != LoadSealFontFamily().toCaseFolded())
            return resolved;
        return probe.defaultFamily();
    }();
    return family;
}

std::optional<QFont> CreateTextFont(const SealFont& font, int size, bool& usesSealFont, SealFontState& seal)
{
    const std::u16string_view face = FieldText(font.faceName);
    usesSealFont = IsSealFontFaceName(face);

    QStringList families;
    if (usesSealFont) {
        if (seal.family().isEmpty())
            return std::nullopt;
        families << seal.family();
    } else {
        const QString name = QString::fromUtf16(face.data(), qsizetype(face.size()));
        families << (IsInstalledFontFamily(name) ? name : GenericSansSerifFamily());
        // Characters the chosen font lacks come from the seal font, never boxes.
        const QString fallback = LoadSealFontFamily();
        if (!fallback.isEmpty())
            families << fallback;
    }

    QFont result;
    result.setFamilies(families);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, std::min(size, MaxTextPixelSize)));
    result.setBold(font.bold != 0);
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    if (usesSealFont)
        result.setStretch(SealFontStretch);
    return result;
}

} // namespace vermilion
