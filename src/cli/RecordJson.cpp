#include "RecordJson.h"

#include "FieldText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>

namespace vermilion {

namespace {

template <std::size_t N>
QString Text(const char16_t (&field)[N])
{
    const std::u16string_view text = FieldText(field);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString Hex(SealColor color)
{
    return QStringLiteral("0x") + QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

} // namespace

QByteArray RecordToJson(const SealTemplate& r, const SealExtension& extension)
{
    QJsonObject root{
        {"version", r.version},
        {"magic", Text(r.magic)},
        {"width", r.width},
        {"height", r.height},
        {"backgroundColor", Hex(r.backgroundColor)},
        {"clipLeft", r.clipLeft},
        {"clipTop", r.clipTop},
        {"clipWidth", r.clipWidth},
        {"clipHeight", r.clipHeight},
        {"clipCorner", r.clipCorner},
    };
    QJsonArray borders;
    for (std::size_t i = 0; i < BorderCount; ++i) {
        const SealBorder& b = r.borders[i];
        borders.append(QJsonObject{{"type", b.type}, {"width", b.width}, {"height", b.height},
                                   {"roundness", b.roundness}, {"lineWidth", b.lineWidth},
                                   {"lineColor", Hex(b.lineColor)}, {"fillColor", Hex(b.fillColor)},
                                   {"ellipse", extension.ellipseBorders[i] == 1}});
    }
    QJsonArray texts;
    for (std::size_t i = 0; i < TextCount; ++i) {
        const SealText& t = r.texts[i];
        texts.append(QJsonObject{
            {"content", Text(t.content)},
            {"areaWidth", t.areaWidth},
            {"areaHeight", t.areaHeight},
            {"font", QJsonObject{{"faceName", Text(t.font.faceName)}, {"bold", t.font.bold},
                                 {"italic", t.font.italic}, {"underline", t.font.underline}}},
            {"size", t.size},
            {"color", Hex(t.color)},
            {"layout", t.layout},
            {"spacing", t.spacing},
            {"offsetX", t.offsetX},
            {"offsetY", t.offsetY},
            {"reserved1", t.reserved1},
            {"reserved2", t.reserved2},
            {"ellipse", extension.ellipseTexts[i] == 1},
        });
    }
    QJsonArray shapes;
    for (const SealShape& s : r.shapes)
        shapes.append(QJsonObject{{"type", s.type}, {"width", s.width}, {"height", s.height},
                                  {"lineWidth", s.lineWidth}, {"roundness", s.roundness},
                                  {"color", Hex(s.color)}, {"offsetX", s.offsetX}, {"offsetY", s.offsetY},
                                  {"imagePath", Text(s.imagePath)}});
    root.insert("borders", borders);
    root.insert("texts", texts);
    root.insert("shapes", shapes);
    const PhysicalSize physical = DesignPhysicalSize(r, extension);
    root.insert("physicalSize", QJsonObject{{"widthMm", std::round(physical.widthMm * 1000) / 1000},
                                            {"heightMm", std::round(physical.heightMm * 1000) / 1000},
                                            {"widthStored", extension.physicalWidthUm != 0},
                                            {"heightStored", extension.physicalHeightUm != 0}});
    root.insert("aged", QJsonObject{{"on", extension.isAged()},
                                    {"strength", extension.agedStrength},
                                    {"seed", extension.agedSeed}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace vermilion
