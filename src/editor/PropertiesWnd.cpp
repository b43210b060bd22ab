#include "PropertiesWnd.h"

#include "FieldText.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealEnums.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace vermilion {

namespace {

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::u16string_view ToView(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

template <std::size_t N>
QString OptionText(const std::array<std::u16string_view, N>& names, std::int32_t value)
{
    if (value < 0 || value >= std::int32_t(N))
        value = 0;
    return ToQString(names[std::size_t(value)]);
}

// The position of the option text, exact and whole; 0 when none matches.
template <std::size_t N>
std::int32_t OptionIndex(const std::array<std::u16string_view, N>& names, const QString& text)
{
    const std::u16string_view typed = ToView(text);
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == typed)
            return std::int32_t(i);
    }
    return 0;
}

CSealIntProperty* IntProperty(const QString& label, int initial, const QString& description, int spinMin, int spinMax)
{
    auto* prop = new CSealIntProperty(label, initial, description);
    prop->EnableSpinControl(true, spinMin, spinMax);
    return prop;
}

template <std::size_t N>
CPropertyGridProperty* OptionProperty(const QString& label, const std::array<std::u16string_view, N>& names,
                                      const QString& description)
{
    auto* prop = new CPropertyGridProperty(label, QVariant(ToQString(names[0])), description);
    for (std::u16string_view name : names)
        prop->AddOption(ToQString(name));
    prop->AllowEdit(true);
    return prop;
}

// The choice of the oval rows: its position is the mark kept in the extension.
constexpr std::array<std::u16string_view, 2> EllipseChoiceNames = {u"否", u"是"};

std::int32_t AtLeast(std::int32_t value, std::int32_t low)
{
    return value < low ? low : value;
}

std::int32_t Roundness(std::int32_t value)
{
    return std::clamp<std::int32_t>(value, 0, 100);
}

} // namespace

CPropertiesWnd::CPropertiesWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PropertiesWnd"));
    m_wndPropList = new CPropertyGridCtrl(this);
    m_wndPropList->setObjectName(QStringLiteral("propertyGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndPropList);
    setFocusProxy(m_wndPropList);

    BuildPropertyGrid();
    AdjustLayout();

    connect(m_wndPropList, &CPropertyGridCtrl::propertyChanged, this, &CPropertiesWnd::OnPropertyChanged);
}

CPropertiesWnd::~CPropertiesWnd()
{
    // Tearing the window down can still commit an open editor: nothing may
    // reach this object any more.
    disconnect(m_wndPropList, nullptr, this, nullptr);
}

void CPropertiesWnd::SetDialogs(EditorDialogs dialogs)
{
    m_wndPropList->SetDialogs(std::move(dialogs));
}

void CPropertiesWnd::AdjustLayout()
{
    if (QLayout* l = layout())
        l->activate();
    m_wndPropList->SetLeftColumnWidth(NameColumnWidth);
    m_wndPropList->AdjustLayout();
}

void CPropertiesWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AdjustLayout();
}

void CPropertiesWnd::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationFontChange)
        UpdateGridFont();
}

void CPropertiesWnd::UpdateGridFont()
{
    if (m_bUpdatingFont)
        return;
    m_bUpdatingFont = true;
    QFont font = QApplication::font();
    const QFont menu = QApplication::font("QMenu");
    if (menu.pixelSize() > 0)
        font.setPixelSize(menu.pixelSize());
    else
        font.setPointSizeF(menu.pointSizeF());
    font.setWeight(menu.weight());
    font.setItalic(menu.italic());
    m_wndPropList->setFont(font);
    m_bUpdatingFont = false;
}

void CPropertiesWnd::OnPropertyChanged()
{
    // Unset physical sides follow the pixel size.
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
    emit templateEdited();
}

PhysicalSize CPropertiesWnd::CurrentPhysicalSize() const
{
    SealTemplate record{};
    record.width = PropertyValueInt(m_pSealWidth);
    record.height = PropertyValueInt(m_pSealHeight);
    SealExtension extension;
    if (m_pPhysicalWidth && m_pPhysicalHeight) {
        extension.physicalWidthUm = m_pPhysicalWidth->micrometres();
        extension.physicalHeightUm = m_pPhysicalHeight->micrometres();
    }
    return DesignPhysicalSize(record, extension);
}

void CPropertiesWnd::SetSealExtension(const SealExtension& extension)
{
    m_pPhysicalWidth->setMicrometres(extension.physicalWidthUm);
    m_pPhysicalHeight->setMicrometres(extension.physicalHeightUm);
    for (std::size_t i = 0; i < BorderCount; ++i)
        m_borders[i].ellipse->SetValue(QVariant(OptionText(EllipseChoiceNames, extension.ellipseBorders[i])));
    for (std::size_t i = 0; i < TextCount; ++i)
        m_texts[i].ellipse->SetValue(QVariant(OptionText(EllipseChoiceNames, extension.ellipseTexts[i])));
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
}

void CPropertiesWnd::GetSealExtension(SealExtension& extension) const
{
    extension = SealExtension{};
    extension.physicalWidthUm = m_pPhysicalWidth->micrometres();
    extension.physicalHeightUm = m_pPhysicalHeight->micrometres();
    for (std::size_t i = 0; i < BorderCount; ++i)
        extension.ellipseBorders[i]
            = std::uint8_t(OptionIndex(EllipseChoiceNames, PropertyValueText(m_borders[i].ellipse)));
    for (std::size_t i = 0; i < TextCount; ++i)
        extension.ellipseTexts[i] = std::uint8_t(OptionIndex(EllipseChoiceNames, PropertyValueText(m_texts[i].ellipse)));
}

void CPropertiesWnd::BuildPropertyGrid()
{
    UpdateGridFont();

    CPropertyGridCtrl* grid = m_wndPropList;
    grid->EnableDescriptionArea(true);
    grid->SetDescriptionRows(2);
    grid->MarkModifiedProperties(true, true);
    grid->SetLeftColumnWidth(90);
    grid->AdjustLayout();

    const SealLogFont guiFont = DefaultGuiLogFont();
    constexpr SealColor WhiteColor = MakeSealColor(255, 255, 255);

    // Seal size and background.
    auto* seal = new CPropertyGridProperty(QStringLiteral("图章规格"), QStringLiteral("整个图章的规格"));
    m_pSealWidth = IntProperty(QStringLiteral("宽度"), 300, QStringLiteral("指定图章宽度"), 50, 1000);
    m_pSealHeight = IntProperty(QStringLiteral("高度"), 300, QStringLiteral("指定图章高度"), 50, 1000);
    m_pSealBackground
        = new CSealColorProperty(QStringLiteral("背景"), WhiteColor, QStringLiteral("指定图章的背景颜色"), true);
    seal->AddSubItem(m_pSealWidth);
    seal->AddSubItem(m_pSealHeight);
    seal->AddSubItem(m_pSealBackground);
    m_pPhysicalWidth = new MillimetreProperty(
        QStringLiteral("实际宽度(毫米)"),
        QStringLiteral("印章实物的宽度，即整张图章图片的宽度（毫米）；留空则每像素0.16毫米"),
        [this] { return CurrentPhysicalSize().widthMm; });
    m_pPhysicalHeight = new MillimetreProperty(
        QStringLiteral("实际高度(毫米)"),
        QStringLiteral("印章实物的高度（毫米）；留空则按图章宽高比随实际宽度变化"),
        [this] { return CurrentPhysicalSize().heightMm; });
    seal->AddSubItem(m_pPhysicalWidth);
    seal->AddSubItem(m_pPhysicalHeight);
    grid->AddProperty(seal);

    // The four texts.
    auto* texts = new CPropertyGridProperty(QStringLiteral("图章文字"), QStringLiteral("指定图章的文字"));
    for (std::size_t i = 0; i < TextCount; ++i) {
        auto* group = new CPropertyGridProperty(QStringLiteral("文字%1").arg(i + 1), QString());
        TextProperties& t = m_texts[i];
        t.content = new CPropertyGridProperty(QStringLiteral("文本"), QVariant(QStringLiteral("文字内容")),
                                              QStringLiteral("指定文字内容"));
        t.content->SetMaxTextLength(MaxPropertyTextUnits);
        t.areaWidth = IntProperty(QStringLiteral("宽度"), 100, QStringLiteral("指定文字区域宽度"), 50, 500);
        t.areaHeight = IntProperty(QStringLiteral("高度"), 100, QStringLiteral("指定文字区域高度"), 50, 500);
        t.font = new CSealFontProperty(QStringLiteral("字体"), guiFont);
        t.size = IntProperty(QStringLiteral("大小"), 20, QStringLiteral("指定文字大小"), 6, 100);
        t.color = new CSealColorProperty(QStringLiteral("颜色"), SealRed, QStringLiteral("指定文字颜色"));
        t.spacing = IntProperty(QStringLiteral("间距"), 0, QStringLiteral("文字间距"), -50, 50);
        t.offsetX = IntProperty(QStringLiteral("横向偏移"), 0, QStringLiteral("指定横向偏移位置"), 0, 100);
        t.offsetY = IntProperty(QStringLiteral("纵向偏移"), 0, QStringLiteral("指定纵向偏移位置"), 0, 100);
        t.layout = OptionProperty(QStringLiteral("排版"), TextLayoutNames, QStringLiteral("指定文字排版风格"));
        t.ellipse = OptionProperty(QStringLiteral("沿椭圆"), EllipseChoiceNames,
                                   QStringLiteral("是：顶部或底部环排沿宽度×高度的椭圆排列，而不是圆"));
        for (CPropertyGridProperty* prop :
             {t.content, static_cast<CPropertyGridProperty*>(t.areaWidth), static_cast<CPropertyGridProperty*>(t.areaHeight),
              static_cast<CPropertyGridProperty*>(t.font), static_cast<CPropertyGridProperty*>(t.size),
              static_cast<CPropertyGridProperty*>(t.color), static_cast<CPropertyGridProperty*>(t.spacing),
              static_cast<CPropertyGridProperty*>(t.offsetX), static_cast<CPropertyGridProperty*>(t.offsetY), t.layout,
              t.ellipse})
            group->AddSubItem(prop);
        texts->AddSubItem(group);
    }
    grid->AddProperty(texts);

    // The five borders and the clip region.
    auto* borders = new CPropertyGridProperty(QStringLiteral("图章边框"), QStringLiteral("指定图章的圆形边框"));
    for (std::size_t i = 0; i < BorderCount; ++i) {
        auto* group
            = new CPropertyGridProperty(QStringLiteral("边框%1").arg(i + 1), QStringLiteral("指定图章的圆形边框"));
        BorderProperties& b = m_borders[i];
        b.type = OptionProperty(QStringLiteral("类型"), BorderTypeNames, QStringLiteral("指定边框的类型"));
        b.width = IntProperty(QStringLiteral("直径"), 256, QStringLiteral("指定边框大小"), 50, 1000);
        b.height = IntProperty(QStringLiteral("直径"), 256, QStringLiteral("指定边框大小"), 50, 1000);
        b.roundness = IntProperty(QStringLiteral("圆度"), 0, QStringLiteral("指定圆角大小"), 0, 100);
        b.lineWidth = IntProperty(QStringLiteral("线宽"), 4, QStringLiteral("边框线条粗细"), 1, MaxSpinLineWidth);
        b.lineColor = new CSealColorProperty(QStringLiteral("颜色"), SealRed, QStringLiteral("指定边框的线条颜色"));
        b.fillColor
            = new CSealColorProperty(QStringLiteral("背景"), WhiteColor, QStringLiteral("指定边框的背景颜色"), true);
        b.ellipse = OptionProperty(QStringLiteral("椭圆"), EllipseChoiceNames,
                                   QStringLiteral("是：圆形边框画成宽度×高度的椭圆（不认椭圆的程序画成其内切圆）"));
        for (CPropertyGridProperty* prop :
             {b.type, static_cast<CPropertyGridProperty*>(b.width), static_cast<CPropertyGridProperty*>(b.height),
              static_cast<CPropertyGridProperty*>(b.roundness), static_cast<CPropertyGridProperty*>(b.lineWidth),
              static_cast<CPropertyGridProperty*>(b.lineColor), static_cast<CPropertyGridProperty*>(b.fillColor),
              b.ellipse})
            group->AddSubItem(prop);
        borders->AddSubItem(group);
    }
    auto* clip = new CPropertyGridProperty(QStringLiteral("剪辑区域"), QStringLiteral("剪辑区域不画出边框"));
    m_clip[0] = IntProperty(QStringLiteral("左边"), 0, QStringLiteral("指定剪辑区左边位置"), 50, 1000);
    m_clip[1] = IntProperty(QStringLiteral("顶边"), 0, QStringLiteral("指定剪辑区顶边位置"), 50, 1000);
    m_clip[2] = IntProperty(QStringLiteral("宽度"), 0, QStringLiteral("指定剪辑区宽度"), 50, 1000);
    m_clip[3] = IntProperty(QStringLiteral("高度"), 0, QStringLiteral("指定剪辑区高度"), 50, 1000);
    m_clip[4] = IntProperty(QStringLiteral("圆角"), 0, QStringLiteral("指定剪辑区圆角角度"), 0, 100);
    for (CSealIntProperty* prop : m_clip)
        clip->AddSubItem(prop);
    borders->AddSubItem(clip);
    grid->AddProperty(borders);

    // The five shapes.
    const QString filter = QStringLiteral("图片文件|*.jpg;*.gif;*.png;*.ico|JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|"
                                          "GIF图片(*.gif)|*.gif|图标文件(*.ico)|*.ico||");
    auto* shapes = new CPropertyGridProperty(QStringLiteral("附加图形"), QString());
    for (std::size_t i = 0; i < ShapeCount; ++i) {
        auto* group = new CPropertyGridProperty(QStringLiteral("图形%1").arg(i + 1), QString());
        ShapeProperties& s = m_shapes[i];
        s.type = OptionProperty(QStringLiteral("类型"), ShapeTypeNames, QStringLiteral("指定图形的类型"));
        s.width = IntProperty(QStringLiteral("宽度"), 100, QStringLiteral("指定图形宽度"), 50, 1000);
        s.height = IntProperty(QStringLiteral("高度"), 100, QStringLiteral("指定图形高度"), 50, 1000);
        s.lineWidth = IntProperty(QStringLiteral("线宽"), 1, QStringLiteral("指定线条宽度"), 1, MaxSpinLineWidth);
        s.roundness = IntProperty(QStringLiteral("圆度"), 0, QStringLiteral("指定圆角大小"), 0, 100);
        s.color = new CSealColorProperty(QStringLiteral("颜色"), SealRed, QStringLiteral("指定图形颜色"));
        s.offsetX = IntProperty(QStringLiteral("横向偏移"), 0, QStringLiteral("指定横向偏移位置"), 0, 100);
        s.offsetY = IntProperty(QStringLiteral("纵向偏移"), 0, QStringLiteral("指定纵向偏移位置"), 0, 100);
        s.imagePath = new CPropertyGridFileProperty(QStringLiteral("图片文件"), true, QString(), QStringLiteral("png"),
                                                    filter, QStringLiteral("自定义图形文件路径"));
        s.imagePath->SetMaxTextLength(MaxPropertyTextUnits);
        for (CPropertyGridProperty* prop :
             {s.type, static_cast<CPropertyGridProperty*>(s.width), static_cast<CPropertyGridProperty*>(s.height),
              static_cast<CPropertyGridProperty*>(s.lineWidth), static_cast<CPropertyGridProperty*>(s.roundness),
              static_cast<CPropertyGridProperty*>(s.color), static_cast<CPropertyGridProperty*>(s.offsetX),
              static_cast<CPropertyGridProperty*>(s.offsetY), static_cast<CPropertyGridProperty*>(s.imagePath)})
            group->AddSubItem(prop);
        shapes->AddSubItem(group);
    }
    grid->AddProperty(shapes);

    // Expansion: groups open; of the numbered sub-groups the first two open;
    // the clip region closed.
    for (CPropertyGridProperty* group : {texts, borders, shapes}) {
        for (int i = 0; i < group->GetSubItemsCount(); ++i) {
            CPropertyGridProperty* sub = group->GetSubItem(i);
            sub->setExpanded(i < 2 && sub != clip);
        }
    }
}

void CPropertiesWnd::SetSealTemplate(const SealTemplate* record)
{
    if (record)
        SetSealTemplate(*record);
}

void CPropertiesWnd::SetSealTemplate(const SealTemplate& record)
{
    m_pSealWidth->SetIntValue(record.width);
    m_pSealHeight->SetIntValue(record.height);
    m_pSealBackground->SetColor(record.backgroundColor);

    m_clip[0]->SetIntValue(record.clipLeft);
    m_clip[1]->SetIntValue(record.clipTop);
    m_clip[2]->SetIntValue(record.clipWidth);
    m_clip[3]->SetIntValue(record.clipHeight);
    m_clip[4]->SetIntValue(record.clipCorner);

    for (std::size_t i = 0; i < BorderCount; ++i) {
        const SealBorder& from = record.borders[i];
        const BorderProperties& b = m_borders[i];
        b.type->SetValue(QVariant(OptionText(BorderTypeNames, from.type)));
        b.width->SetIntValue(from.width);
        b.height->SetIntValue(from.height);
        b.roundness->SetIntValue(from.roundness);
        b.lineWidth->SetIntValue(from.lineWidth);
        b.lineColor->SetColor(from.lineColor);
        b.fillColor->SetColor(from.fillColor);
    }

    for (std::size_t i = 0; i < TextCount; ++i) {
        const SealText& from = record.texts[i];
        const TextProperties& t = m_texts[i];
        t.layout->SetValue(QVariant(OptionText(TextLayoutNames, from.layout)));
        t.content->SetValue(QVariant(ToQString(FieldText(from.content))));
        t.areaWidth->SetIntValue(from.areaWidth);
        t.areaHeight->SetIntValue(from.areaHeight);
        t.font->SetSealFont(from.font);
        t.size->SetIntValue(from.size);
        t.color->SetColor(from.color);
        t.spacing->SetIntValue(from.spacing);
        t.offsetX->SetIntValue(from.offsetX);
        t.offsetY->SetIntValue(from.offsetY);
    }

    for (std::size_t i = 0; i < ShapeCount; ++i) {
        const SealShape& from = record.shapes[i];
        const ShapeProperties& s = m_shapes[i];
        s.type->SetValue(QVariant(OptionText(ShapeTypeNames, from.type)));
        s.width->SetIntValue(from.width);
        s.height->SetIntValue(from.height);
        s.lineWidth->SetIntValue(from.lineWidth);
        s.roundness->SetIntValue(from.roundness);
        s.color->SetColor(from.color);
        s.offsetX->SetIntValue(from.offsetX);
        s.offsetY->SetIntValue(from.offsetY);
        s.imagePath->SetValue(QVariant(ToQString(FieldText(from.imagePath))));
    }
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
}

void CPropertiesWnd::GetSealTemplate(SealTemplate* record) const
{
    if (record)
        GetSealTemplate(*record);
}

void CPropertiesWnd::GetSealTemplate(SealTemplate& record) const
{
    record = SealTemplate{};

    record.width = AtLeast(PropertyValueInt(m_pSealWidth), 0);
    record.height = AtLeast(PropertyValueInt(m_pSealHeight), 0);
    record.backgroundColor = m_pSealBackground->GetColor();

    record.clipLeft = PropertyValueInt(m_clip[0]);
    record.clipTop = PropertyValueInt(m_clip[1]);
    record.clipWidth = PropertyValueInt(m_clip[2]);
    record.clipHeight = PropertyValueInt(m_clip[3]);
    record.clipCorner = PropertyValueInt(m_clip[4]);

    for (std::size_t i = 0; i < BorderCount; ++i) {
        SealBorder& to = record.borders[i];
        const BorderProperties& b = m_borders[i];
        to.width = PropertyValueInt(b.width);
        to.height = PropertyValueInt(b.height);
        to.roundness = Roundness(PropertyValueInt(b.roundness));
        to.lineWidth = AtLeast(PropertyValueInt(b.lineWidth), 1);
        to.lineColor = b.lineColor->GetColor();
        to.fillColor = b.fillColor->GetColor();
        to.type = OptionIndex(BorderTypeNames, PropertyValueText(b.type));
    }

    for (std::size_t i = 0; i < TextCount; ++i) {
        SealText& to = record.texts[i];
        const TextProperties& t = m_texts[i];
        to.areaWidth = PropertyValueInt(t.areaWidth);
        to.areaHeight = PropertyValueInt(t.areaHeight);
        to.size = PropertyValueInt(t.size);
        to.spacing = PropertyValueInt(t.spacing);
        to.offsetX = PropertyValueInt(t.offsetX);
        to.offsetY = PropertyValueInt(t.offsetY);
        to.color = t.color->GetColor();
        SetFieldText(to.content, ToView(PropertyValueText(t.content)));
        to.layout = OptionIndex(TextLayoutNames, PropertyValueText(t.layout));
        to.font = t.font->GetSealFont();
    }

    for (std::size_t i = 0; i < ShapeCount; ++i) {
        SealShape& to = record.shapes[i];
        const ShapeProperties& s = m_shapes[i];
        to.width = PropertyValueInt(s.width);
        to.height = PropertyValueInt(s.height);
        to.lineWidth = AtLeast(PropertyValueInt(s.lineWidth), 1);
        to.roundness = Roundness(PropertyValueInt(s.roundness));
        to.offsetX = PropertyValueInt(s.offsetX);
        to.offsetY = PropertyValueInt(s.offsetY);
        to.color = s.color->GetColor();
        SetFieldText(to.imagePath, ToView(PropertyValueText(s.imagePath)));
        to.type = OptionIndex(ShapeTypeNames, PropertyValueText(s.type));
    }
}

} // namespace vermilion
