#include "PropertiesWnd.h"

#include "FieldText.h"
#include "FieldTexts.h"
#include "PictureCache.h"
#include "PictureShape.h"
#include "PropertyFieldTable.h"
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
#include <functional>
#include <span>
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

// Why a picture shape draws nothing: its file cannot be read.
QString PictureFileNote(const CPropertiesWnd::ShapeProperties& shape)
{
    const QString path = PropertyValueText(shape.imagePath);
    const QString type = PropertyValueText(shape.type).trimmed();
    if (path.isEmpty() || FindOption(ShapeTypeNames, type) != std::int32_t(ShapeImage))
        return {};
    if (!LoadShapePicture(path).isNull())
        return {};
    // Why, when the picture was refused rather than missing or unreadable.
    const QString reason = PictureRefusal(path);
    if (reason == QCoreApplication::translate("PictureCache", "正在读取图片"))
        return reason + CPropertiesWnd::tr("：") + path;
    if (!reason.isEmpty())
        return CPropertiesWnd::tr("无法读取图片：%1（%2）").arg(path, reason);
    return CPropertiesWnd::tr("无法读取图片：") + path;
}

CSealIntProperty* IntProperty(const QString& label, int initial, const QString& description, int spinMin, int spinMax)
{
    auto* prop = new CSealIntProperty(label, initial, description);
    prop->EnableSpinControl(true, spinMin, spinMax);
    return prop;
}

std::int32_t AtLeast(std::int32_t value, std::int32_t low)
{
    return value < low ? low : value;
}

std::int32_t Roundness(std::int32_t value)
{
    return std::clamp<std::int32_t>(value, 0, 100);
}

// What making a cell needs beyond its row.
struct CellMaker {
    SealLogFont guiFont;
    QString pictureFilter;
    std::function<double(std::size_t)> physicalSize; // by the side's offset in SealExtension
};

// A text of the field table, as shown.
QString Q(const char16_t* text)
{
    return ShownFieldText(text);
}

CPropertyGridProperty* MakeCell(const auto& row, const CellMaker& maker)
{
    switch (row.kind) {
    case FieldKind::Integer:
    case FieldKind::ExtensionInteger:
        return IntProperty(Q(row.label), int(row.initial), Q(row.description), row.spinMin, row.spinMax);
    case FieldKind::Colour:
        return new CSealColorProperty(Q(row.label), SealColor(row.initial), Q(row.description), row.allowNone,
                                      row.noneLabel && *row.noneLabel ? Q(row.noneLabel) : QString());
    case FieldKind::Font:
        return new CSealFontProperty(Q(row.label), maker.guiFont);
    case FieldKind::Text: {
        auto* cell = new CPropertyGridProperty(Q(row.label), QVariant(Q(row.initialText)), Q(row.description));
        cell->SetMaxTextLength(MaxPropertyTextUnits);
        return cell;
    }
    case FieldKind::PictureFile: {
        auto* cell = new CPropertyGridFileProperty(Q(row.label), true, Q(row.initialText), QStringLiteral("png"),
                                                   maker.pictureFilter, Q(row.description));
        cell->SetMaxTextLength(MaxPropertyTextUnits);
        return cell;
    }
    case FieldKind::Option:
    case FieldKind::Mark:
    case FieldKind::ExtensionOption: {
        auto* cell = new CPropertyGridProperty(Q(row.label), QVariant(ShownOptionText(row.options[0])), Q(row.description));
        for (std::u16string_view name : row.options)
            cell->AddOption(ShownOptionText(name));
        cell->AllowEdit(true);
        return cell;
    }
    case FieldKind::Millimetre: {
        const std::size_t offset = row.offset;
        const auto physical = maker.physicalSize;
        return new MillimetreProperty(Q(row.label), Q(row.description), [physical, offset] { return physical(offset); });
    }
    }
    return nullptr;
}

// Makes the cells of one item in the rows' order and keeps them.
template <class Rows>
void AddRows(CPropertyGridProperty* group, std::span<const FieldRow<Rows>> table, Rows& rows, const CellMaker& maker)
{
    for (const FieldRow<Rows>& row : table) {
        CPropertyGridProperty* cell = MakeCell(row, maker);
        row.cell(rows, cell);
        group->AddSubItem(cell);
    }
}

// The cell a row made for these rows.
template <class Rows>
CPropertyGridProperty* CellOf(const FieldRow<Rows>& row, const Rows& rows)
{
    Rows copy = rows;
    return row.cell(copy, nullptr);
}

template <class Item>
std::int32_t& IntAt(Item& item, std::size_t offset)
{
    return *reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(&item) + offset);
}

template <class Item>
const std::int32_t& IntAt(const Item& item, std::size_t offset)
{
    return *reinterpret_cast<const std::int32_t*>(reinterpret_cast<const char*>(&item) + offset);
}

template <class Item>
const char16_t (&TextAt(const Item& item, std::size_t offset))[TextUnits]
{
    return *reinterpret_cast<const char16_t(*)[TextUnits]>(reinterpret_cast<const char*>(&item) + offset);
}

template <class Item>
char16_t (&TextAt(Item& item, std::size_t offset))[TextUnits]
{
    return *reinterpret_cast<char16_t(*)[TextUnits]>(reinterpret_cast<char*>(&item) + offset);
}

std::int32_t Limited(std::int32_t value, FieldLimit limit)
{
    switch (limit) {
    case FieldLimit::NotNegative:
        return AtLeast(value, 0);
    case FieldLimit::AtLeastOne:
        return AtLeast(value, 1);
    case FieldLimit::Percent:
        return Roundness(value);
    case FieldLimit::None:
        break;
    }
    return value;
}

std::int32_t OptionIndexIn(std::span<const std::u16string_view> names, const QString& text)
{
    const std::int32_t found = FindOption(names, text);
    return found < 0 ? 0 : found;
}

QString OptionTextIn(std::span<const std::u16string_view> names, std::int32_t value)
{
    if (value < 0 || value >= std::int32_t(names.size()))
        value = 0;
    return ShownOptionText(names[std::size_t(value)]);
}

// Shows the record's values of one item in its cells (rows kept in the extension are left).
template <class Rows, class Item>
void ShowRecord(std::span<const FieldRow<Rows>> table, const Rows& rows, const Item& item)
{
    for (const FieldRow<Rows>& row : table) {
        CPropertyGridProperty* cell = CellOf(row, rows);
        switch (row.kind) {
        case FieldKind::Integer:
            static_cast<CSealIntProperty*>(cell)->SetIntValue(IntAt(item, row.offset));
            break;
        case FieldKind::Colour:
            static_cast<CSealColorProperty*>(cell)->SetColor(SealColor(IntAt(item, row.offset)));
            break;
        case FieldKind::Font:
            static_cast<CSealFontProperty*>(cell)->SetSealFont(
                *reinterpret_cast<const SealFont*>(reinterpret_cast<const char*>(&item) + row.offset));
            break;
        case FieldKind::Text:
        case FieldKind::PictureFile:
            cell->SetValue(QVariant(ToQString(FieldText(TextAt(item, row.offset)))));
            break;
        case FieldKind::Option:
            cell->SetValue(QVariant(OptionTextIn(row.options, IntAt(item, row.offset))));
            break;
        case FieldKind::Mark:
        case FieldKind::Millimetre:
        case FieldKind::ExtensionOption:
        case FieldKind::ExtensionInteger:
            break;
        }
    }
}

// Fills one item of a record from its cells, each value under its row's limit.
template <class Rows, class Item>
void ReadRecord(std::span<const FieldRow<Rows>> table, const Rows& rows, Item& item)
{
    for (const FieldRow<Rows>& row : table) {
        const CPropertyGridProperty* cell = CellOf(row, rows);
        switch (row.kind) {
        case FieldKind::Integer:
            IntAt(item, row.offset) = Limited(PropertyValueInt(cell), row.limit);
            break;
        case FieldKind::Colour:
            IntAt(item, row.offset) = std::int32_t(static_cast<const CSealColorProperty*>(cell)->GetColor());
            break;
        case FieldKind::Font:
            *reinterpret_cast<SealFont*>(reinterpret_cast<char*>(&item) + row.offset)
                = static_cast<const CSealFontProperty*>(cell)->GetSealFont();
            break;
        case FieldKind::Text:
        case FieldKind::PictureFile:
            SetFieldText(TextAt(item, row.offset), ToView(PropertyValueText(cell)));
            break;
        case FieldKind::Option:
            IntAt(item, row.offset) = OptionIndexIn(row.options, PropertyValueText(cell));
            break;
        case FieldKind::Mark:
        case FieldKind::Millimetre:
        case FieldKind::ExtensionOption:
        case FieldKind::ExtensionInteger:
            break;
        }
    }
}

// Shows the extension's values of one item: its oval mark, physical sides
// and the other values kept in the extension.
template <class Rows>
void ShowExtension(std::span<const FieldRow<Rows>> table, const Rows& rows, const SealExtension& extension,
                   std::uint8_t mark)
{
    for (const FieldRow<Rows>& row : table) {
        CPropertyGridProperty* cell = CellOf(row, rows);
        if (row.kind == FieldKind::Mark)
            cell->SetValue(QVariant(OptionTextIn(row.options, mark)));
        else if (row.kind == FieldKind::Millimetre)
            static_cast<MillimetreProperty*>(cell)->setMicrometres(IntAt(extension, row.offset));
        else if (row.kind == FieldKind::ExtensionOption)
            cell->SetValue(QVariant(OptionTextIn(row.options, IntAt(extension, row.offset))));
        else if (row.kind == FieldKind::ExtensionInteger)
            static_cast<CSealIntProperty*>(cell)->SetIntValue(IntAt(extension, row.offset));
    }
}

template <class Rows>
void ReadExtension(std::span<const FieldRow<Rows>> table, const Rows& rows, SealExtension& extension,
                   std::uint8_t* mark)
{
    for (const FieldRow<Rows>& row : table) {
        const CPropertyGridProperty* cell = CellOf(row, rows);
        if (row.kind == FieldKind::Mark && mark)
            *mark = std::uint8_t(OptionIndexIn(row.options, PropertyValueText(cell)));
        else if (row.kind == FieldKind::Millimetre)
            IntAt(extension, row.offset) = static_cast<const MillimetreProperty*>(cell)->micrometres();
        else if (row.kind == FieldKind::ExtensionOption)
            IntAt(extension, row.offset) = OptionIndexIn(row.options, PropertyValueText(cell));
        else if (row.kind == FieldKind::ExtensionInteger)
            IntAt(extension, row.offset) = Limited(PropertyValueInt(cell), row.limit);
    }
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

bool CPropertiesWnd::isLiveEdit() const
{
    return m_wndPropList->IsLiveChange();
}

bool CPropertiesWnd::CommitOpenEditor()
{
    if (!m_wndPropList->InPlaceEditor())
        return false;
    bool changed = false;
    const QMetaObject::Connection watch
        = connect(this, &CPropertiesWnd::templateEdited, this, [&changed] { changed = true; });
    m_wndPropList->EndEditItem(true);
    disconnect(watch);
    return changed;
}

void CPropertiesWnd::SetDialogs(EditorDialogs dialogs)
{
    m_wndPropList->SetDialogs(std::move(dialogs));
}

void CPropertiesWnd::AdjustLayout()
{
    if (QLayout* l = layout())
        l->activate();
    // A language with longer labels asks for a wider name column through its translation.
    bool translated = false;
    const int width = tr("100", "the width of the name column in pixels").toInt(&translated);
    m_wndPropList->SetLeftColumnWidth(translated && width >= NameColumnWidth ? width : NameColumnWidth);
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
    // What the grid has no rows for is kept as it came.
    m_unknownEntries = extension.unknownEntries;
    m_foreignBlock = extension.foreignBlock;
    for (std::size_t i = 0; i < BorderCount; ++i)
        ShowExtension(BorderFields(), m_borders[i], extension, extension.ellipseBorders[i]);
    for (std::size_t i = 0; i < TextCount; ++i)
        ShowExtension(TextFields(), m_texts[i], extension, extension.ellipseTexts[i]);
    SealRows seal = sealRows();
    ShowExtension(SealFields(), seal, extension, 0);
    ShowExtension(AgedFields(), m_aged, extension, 0);
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
}

void CPropertiesWnd::GetSealExtension(SealExtension& extension) const
{
    extension = SealExtension{};
    SealRows seal = sealRows();
    ReadExtension(SealFields(), seal, extension, nullptr);
    ReadExtension(AgedFields(), m_aged, extension, nullptr);
    for (std::size_t i = 0; i < BorderCount; ++i)
        ReadExtension(BorderFields(), m_borders[i], extension, &extension.ellipseBorders[i]);
    for (std::size_t i = 0; i < TextCount; ++i)
        ReadExtension(TextFields(), m_texts[i], extension, &extension.ellipseTexts[i]);
    extension.unknownEntries = m_unknownEntries;
    extension.foreignBlock = m_foreignBlock;
}

SealRows CPropertiesWnd::sealRows() const
{
    SealRows rows;
    rows.width = m_pSealWidth;
    rows.height = m_pSealHeight;
    rows.background = m_pSealBackground;
    rows.physicalWidth = m_pPhysicalWidth;
    rows.physicalHeight = m_pPhysicalHeight;
    rows.clip = m_clip;
    return rows;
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
    const QString filter = tr("图片文件|*.jpg;*.gif;*.png;*.ico|JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|"
                                          "GIF图片(*.gif)|*.gif|图标文件(*.ico)|*.ico||");
    const CellMaker maker{guiFont, filter, [this](std::size_t offset) {
                              const PhysicalSize size = CurrentPhysicalSize();
                              return offset == offsetof(SealExtension, physicalWidthUm) ? size.widthMm
                                                                                        : size.heightMm;
                          }};

    // Seal size and background.
    auto* seal = new CPropertyGridProperty(tr("图章规格"), tr("整个图章的规格"));
    SealRows sealCells;
    AddRows(seal, SealFields(), sealCells, maker);
    m_pSealWidth = sealCells.width;
    m_pSealHeight = sealCells.height;
    m_pSealBackground = sealCells.background;
    m_pPhysicalWidth = sealCells.physicalWidth;
    m_pPhysicalHeight = sealCells.physicalHeight;
    grid->AddProperty(seal);

    // The four texts.
    auto* texts = new CPropertyGridProperty(tr("图章文字"), tr("指定图章的文字"));
    for (std::size_t i = 0; i < TextCount; ++i) {
        auto* group = new CPropertyGridProperty(tr("文字%1").arg(i + 1), QString());
        AddRows(group, TextFields(), m_texts[i], maker);
        texts->AddSubItem(group);
    }
    grid->AddProperty(texts);

    // The five borders and the clip region.
    auto* borders = new CPropertyGridProperty(tr("图章边框"), tr("指定图章的圆形边框"));
    for (std::size_t i = 0; i < BorderCount; ++i) {
        auto* group
            = new CPropertyGridProperty(tr("边框%1").arg(i + 1), tr("指定图章的圆形边框"));
        AddRows(group, BorderFields(), m_borders[i], maker);
        borders->AddSubItem(group);
    }
    auto* clip = new CPropertyGridProperty(tr("剪辑区域"), tr("剪辑区域不画出边框"));
    AddRows(clip, ClipFields(), sealCells, maker);
    borders->AddSubItem(clip);
    grid->AddProperty(borders);
    m_clip = sealCells.clip;

    // The five shapes.
    auto* shapes = new CPropertyGridProperty(tr("附加图形"), QString());
    for (std::size_t i = 0; i < ShapeCount; ++i) {
        auto* group = new CPropertyGridProperty(tr("图形%1").arg(i + 1), QString());
        AddRows(group, ShapeFields(), m_shapes[i], maker);
        ShapeProperties& s = m_shapes[i];
        s.imagePath->SetDescriptionNote([&s] { return PictureFileNote(s); });
        shapes->AddSubItem(group);
    }
    grid->AddProperty(shapes);

    // The aged look.
    auto* aged = new CPropertyGridProperty(tr("做旧"), tr("像真实盖出的印章一样磨损印迹"));
    AddRows(aged, AgedFields(), m_aged, maker);
    grid->AddProperty(aged);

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
    SealRows seal = sealRows();
    ShowRecord(SealFields(), seal, record);
    ShowRecord(ClipFields(), seal, record);
    for (std::size_t i = 0; i < BorderCount; ++i)
        ShowRecord(BorderFields(), m_borders[i], record.borders[i]);
    for (std::size_t i = 0; i < TextCount; ++i)
        ShowRecord(TextFields(), m_texts[i], record.texts[i]);
    for (std::size_t i = 0; i < ShapeCount; ++i)
        ShowRecord(ShapeFields(), m_shapes[i], record.shapes[i]);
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
    SealRows seal = sealRows();
    ReadRecord(SealFields(), seal, record);
    ReadRecord(ClipFields(), seal, record);
    for (std::size_t i = 0; i < BorderCount; ++i)
        ReadRecord(BorderFields(), m_borders[i], record.borders[i]);
    for (std::size_t i = 0; i < TextCount; ++i)
        ReadRecord(TextFields(), m_texts[i], record.texts[i]);
    for (std::size_t i = 0; i < ShapeCount; ++i)
        ReadRecord(ShapeFields(), m_shapes[i], record.shapes[i]);
}

} // namespace vermilion
