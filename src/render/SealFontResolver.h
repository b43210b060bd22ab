#pragma once

#include "SealTemplate.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace vermilion {

// Text sizes above this many pixels draw nothing: no seal glyph needs more,
// and font engines misbehave far beyond it.
inline constexpr int MaxTextPixelSize = 16384;

// The seal font is set condensed, as seal lettering is: a full company name
// then fits the top arc with room left for the bottom text.
inline constexpr int SealFontStretch = 75;

// Whether a face name is the reserved name of the seal font: exact,
// case-sensitive, the whole name.
bool IsSealFontFaceName(std::u16string_view faceName);

// The seal font as the text drawing sees it: loaded on first use, kept until
// released. The loader gives the seal font's family name, or an empty name
// when the font is missing or was rejected. A face loader makes the face of
// the weight asked for available as well (by default only the faces the
// texts use are registered); a plain loader answers for both weights.
class SealFontState {
public:
    using Loader = std::function<QString()>;
    using FaceLoader = std::function<QString(bool bold)>;

    SealFontState();
    explicit SealFontState(Loader loader);
    explicit SealFontState(FaceLoader loader);

    // Loads the seal font the first time only (whether a family was found or
    // not), and gives its family (empty when there is none); the face of the
    // weight asked for is loaded the first time that weight is asked for.
    const QString& family(bool bold);
    bool loaded() const { return m_loaded; }
    int loadCount() const { return m_loadCount; }
    void release();

private:
    FaceLoader m_loader;
    QString m_family;
    bool m_loaded = false;
    bool m_faceLoaded[2] = {false, false};
    int m_loadCount = 0;
};

// The font for one text: the seal font for the reserved face name (nothing
// when it cannot be had), any other name among the installed families with
// the generic sans-serif family in its place when none bears that name.
// Bold, italic and underline follow the flags; the size is in pixels; the
// seal font stands behind every font for the characters it lacks.
// usesSealFont tells which of the two roads was taken.
std::optional<QFont> CreateTextFont(const SealFont& font, int size, bool& usesSealFont, SealFontState& seal);

// The family the system gives for the generic sans-serif request.
QString GenericSansSerifFamily();

// Whether an installed font family bears this name (case-insensitive). The
// seal font's own family does not count as installed.
bool IsInstalledFontFamily(const QString& name);

} // namespace vermilion
