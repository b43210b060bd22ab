/*
 * Chooses the font for each seal text. SealFontState loads the seal font's family once per state,
 * then registers the face of each further weight the first time that weight is asked for.
 * CreateTextFont uses that family alone for the reserved face name. For any other name it puts the
 * named installed family, or else the system's sans-serif family, ahead of the seal font as
 * fallback. It then sets size and style from the record.
 */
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
    : SealFontState(FaceLoader([](bool bold) { return LoadSealFontFace(bold); }))
{
}

SealFontState::SealFontState(Loader loader)
{
    // An empty plain loader leaves m_loader empty, so family gives an empty name.
    if (loader)
        m_loader = [loader = std::move(loader)](bool) { return loader(); };
}

SealFontState::SealFontState(FaceLoader loader)
    : m_loader(std::move(loader))
{
}

const QString& SealFontState::family(bool bold)
{
    // The flag is set before loading, so a failed load is not retried until release clears it.
    if (!m_loaded) {
        m_loaded = true;
        ++m_loadCount;
        m_faceLoaded[bold] = true;
        m_family = m_loader ? m_loader(bold) : QString();
    } else if (!m_faceLoaded[bold]) {
        m_faceLoaded[bold] = true;
        // A font that could not be had is not asked for again.
        if (!m_family.isEmpty() && m_loader)
            m_loader(bold);
    }
    return m_family;
}

void SealFontState::release()
{
    m_family.clear();
    // m_loadCount is not reset, so a load after release raises it again.
    m_loaded = false;
    m_faceLoaded[0] = m_faceLoaded[1] = false;
}

bool IsInstalledFontFamily(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // The installed families do not change while the program runs.
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        // The seal font, once registered, sits among the database's families. It is left out so
        // that its name does not pass as an installed one.
        const QString own = SealFontFamilyName().toCaseFolded();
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
        // A sans-serif request can resolve to the registered seal font; in that case Qt's default
        // family is used instead.
        if (!resolved.isEmpty() && resolved.toCaseFolded() != SealFontFamilyName().toCaseFolded())
            return resolved;
        return probe.defaultFamily();
    }();
    return family;
}

std::optional<QFont> CreateTextFont(const SealFont& font, int size, bool& usesSealFont, SealFontState& seal)
{
    const std::u16string_view face = FieldText(font.faceName);
    usesSealFont = IsSealFontFaceName(face);

    const bool bold = font.bold != 0;
    QStringList families;
    if (usesSealFont) {
        // The second call returns the cached family without loading again.
        if (seal.family(bold).isEmpty())
            return std::nullopt;
        families << seal.family(bold);
    } else {
        // Characters the chosen font lacks come from the seal font, never
        // boxes: its face of this weight (registered first, so that telling
        // the families apart needs no other face).
        const QString fallback = LoadSealFontFace(bold);
        const QString name = QString::fromUtf16(face.data(), qsizetype(face.size()));
        families << (IsInstalledFontFamily(name) ? name : GenericSansSerifFamily());
        if (!fallback.isEmpty())
            families << fallback;
    }

    QFont result;
    result.setFamilies(families);
    result.setStyleHint(QFont::SansSerif);
    // The size is clamped to 1 through MaxTextPixelSize: 0 gives 1, and 20000 gives 16384.
    result.setPixelSize(std::max(1, std::min(size, MaxTextPixelSize)));
    result.setBold(bold);
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    // With kerning and hinting off, a glyph's width depends neither on its neighbour nor on the
    // pixel grid.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    if (usesSealFont)
        result.setStretch(SealFontStretch);
    return result;
}

} // namespace vermilion
