#include "MillimetreProperty.h"

#include "SealExtension.h"
#include "VectorExport.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vermilion {

MillimetreProperty::MillimetreProperty(const QString& name, const QString& description,
                                       std::function<double()> automatic)
    : CPropertyGridProperty(name, QVariant(0), description)
    , m_automatic(std::move(automatic))
{
    Redraw();
}

std::int32_t MillimetreProperty::micrometres() const
{
    return GetValue().toInt();
}

void MillimetreProperty::setMicrometres(std::int32_t um)
{
    SetValue(QVariant(um >= MinPhysicalUm && um <= MaxPhysicalUm ? um : 0));
}

QString MillimetreProperty::FormatProperty() const
{
    const int um = GetValue().toInt();
    const double mm = um > 0 ? um / 1000.0 : (m_automatic ? m_automatic() : 0.0);
    return QString::fromLatin1(MillimetreText(mm)) + QCoreApplication::translate("MillimetreProperty", " 毫米");
}

bool MillimetreProperty::TextToVar(const QString& text)
{
    QString typed = text.trimmed();
    if (typed.isEmpty()) {
        SetValue(QVariant(0));
        return true;
    }
    static const QRegularExpression unit(QStringLiteral("\\s*(mm|毫米)$"), QRegularExpression::CaseInsensitiveOption);
    typed.remove(unit);
    bool ok = false;
    const double mm = typed.toDouble(&ok);
    const std::int32_t um = ok ? MillimetresToUm(mm) : 0;
    if (um == 0)
        return false;
    SetValue(QVariant(um));
    return true;
}

} // namespace vermilion
