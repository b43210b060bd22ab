/*
 * Builds the seal property grid from the design field tables and keeps it in step with a copy of
 * the design, m_shown. BuildPropertyGrid makes a cell for each shown field row through AddRows and
 * MakeCell, and records each cell with its FieldRef in m_cells, the one map between grid and
 * design, searched linearly both ways. ShowDesign and ShowField copy values from m_shown into
 * cells through ShowValue. OnPropertyChanged reads a committed cell back through CellValue,
 * applies it and any aspect-following edit to m_shown, then emits fieldsEdited and templateEdited.
 * The two physical-size cells are redrawn after every change because their unset text depends on
 * the current design.
 */
#include "PropertiesWnd.h"

#include "FieldText.h"
#include "FieldTexts.h"
#include "PictureCache.h"
#include "PictureShape.h"
#include "PropertyFieldTable.h"
#include "DesignChangeText.h"
#include "DesignFields.h"
#include "PropertyGridCtrl.h"
#include "PropertyGridProperty.h"
#include "SealColorProperty.h"
#include "SealEnums.h"
#include "SealFontProperty.h"
#include "SealIntProperty.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>

namespace vermilion {

namespace {

// Why a picture shape draws nothing: its file cannot be read. A relative
// path is taken from `folder`, as the renderer takes it.
QString PictureFileNote(const CPropertiesWnd::ShapeProperties& shape, const std::u16string& folder,
                        std::chrono::milliseconds wait)
{
    // A note is made only for a picture shape with a non-empty path; any other type, or a type
    // text that matches no shape name, gets none.
    QString path = PropertyValueText(shape.imagePath);
    const QString type = PropertyValueText(shape.type).trimmed();
    if (path.isEmpty() || FindOption(ShapeTypeNames, type) != std::int32_t(ShapeImage))
        return {};
    // A relative path is joined onto the picture folder; with no folder it is used as given.
    if (!folder.empty() && !QDir::isAbsolutePath(path))
        path = QDir(QString::fromStdU16String(folder)).filePath(path);
    // A path that yields a picture needs no note.
    if (!LoadShapePicture(path, wait).isNull())
        return {};
    // Why, when the picture was refused rather than missing or unreadable.
    const QString reason = PictureFailureText(PictureRefusal(path));
    // A picture still being read gets the reason text, a colon and the path, without the 无法读取图片
    // prefix.
    if (PictureStillLoading(path))
        return reason + CPropertiesWnd::tr("：") + path;
    // Example: a refused file reads 无法读取图片：a.png（reason）, while one with no refusal reason drops
    // the bracketed part.
    if (!reason.isEmpty())
        return CPropertiesWnd::tr("无法读取图片：%1（%2）").arg(path, reason);
    return CPropertiesWnd::tr("无法读取图片：") + path;
}

CSealIntProperty* IntProperty(const QString& label, int initial, const QString& description, int spinMin, int spinMax)
{
    auto* prop = new CSealIntProperty(label, initial, description);
    // The spin arrows use the row's own range.
    prop->EnableSpinControl(true, spinMin, spinMax);
    return prop;
}

// A text of the field table, as shown.
QString Q(const char16_t* text)
{
    return ShownFieldText(text);
}

CPropertyGridProperty* MakeCell(const DesignField& row, const CPropertiesWnd::CellMaker& maker)
{
    // The cell class follows the row's field type; each cell starts from the row's table values
    // until a design is shown.
    switch (row.type) {
    case FieldType::Integer: {
        CSealIntProperty* cell = IntProperty(Q(row.label), int(row.initial), Q(row.description), row.spinMin, row.spinMax);
        // A unit is attached only when the row has one.
        if (const char16_t* unit = FieldUnit(row))
            cell->SetUnit(Q(unit));
        return cell;
    }
    case FieldType::Colour:
        // A none label is passed only when the row has a non-empty one; otherwise an empty QString
        // goes in.
        return new CSealColorProperty(Q(row.label), SealColor(row.initial), Q(row.description), row.allowNone,
                                      row.noneLabel && *row.noneLabel ? Q(row.noneLabel) : QString());
    case FieldType::Font:
        // Font cells start from the system GUI font description, not from a value in the row.
        return new CSealFontProperty(Q(row.label), maker.guiFont);
    case FieldType::Text: {
        auto* cell = new CPropertyGridProperty(Q(row.label), QVariant(Q(row.initialText)), Q(row.description));
        cell->SetMaxTextLength(MaxPropertyTextUnits);
        return cell;
    }
    case FieldType::Path: {
        // png is the default suffix, and the maker's picture filter lists the file types offered.
        auto* cell = new CPropertyGridFileProperty(Q(row.label), true, Q(row.initialText), QStringLiteral("png"),
                                                   maker.pictureFilter, Q(row.description));
        cell->SetMaxTextLength(MaxPropertyTextUnits);
        return cell;
    }
    case FieldType::Option:
    case FieldType::Switch: {
        // Options and switches start on their first option name, so a row of these types needs at
        // least one option. A typed text that matches no option reads back as index 0 through
        // OptionIndexIn.
        auto* cell = new CPropertyGridProperty(Q(row.label), QVariant(ShownOptionText(row.options[0])), Q(row.description));
        for (std::u16string_view name : row.options)
            cell->AddOption(ShownOptionText(name));
        cell->AllowEdit(true);
        return cell;
    }
    case FieldType::Millimetre: {
        // The field name decides which physical side the cell shows. The lambda holds a copy of
        // the maker's callback, so the cell can ask for the side that applies now whenever it is
        // drawn.
        const bool width = std::string_view(row.name) == "physicalWidthUm";
        const auto physical = maker.physicalSize;
        return new MillimetreProperty(Q(row.label), Q(row.description), [physical, width] { return physical(width); });
    }
    }
    // Reached only for a type outside the enumeration.
    return nullptr;
}

std::int32_t OptionIndexIn(std::span<const std::u16string_view> names, const QString& text)
{
    const std::int32_t found = FindOption(names, text);
    // Text that matches no name maps to index 0 rather than failing.
    return found < 0 ? 0 : found;
}

QString OptionTextIn(std::span<const std::u16string_view> names, std::int32_t value)
{
    // An out-of-range value shows as the first name.
    if (value < 0 || value >= std::int32_t(names.size()))
        value = 0;
    return ShownOptionText(names[std::size_t(value)]);
}

// Shows one field's value in its cell.
void ShowValue(const DesignField& field, CPropertyGridProperty* cell, const SealDesign& design, std::size_t item)
{
    // Each cast relies on MakeCell having made that cell class for the same field type.
    switch (field.type) {
    case FieldType::Integer:
        static_cast<CSealIntProperty*>(cell)->SetIntValue(field.intValue(design, item));
        break;
    case FieldType::Colour:
        static_cast<CSealColorProperty*>(cell)->SetColor(SealColor(field.intValue(design, item)));
        break;
    case FieldType::Font:
        static_cast<CSealFontProperty*>(cell)->SetSealFont(field.fontValue(design, item));
        break;
    case FieldType::Text:
    case FieldType::Path:
        cell->SetValue(QVariant(QString::fromStdU16String(field.textValue(design, item))));
        break;
    case FieldType::Option:
    case FieldType::Switch:
        cell->SetValue(QVariant(OptionTextIn(field.options, field.intValue(design, item))));
        break;
    case FieldType::Millimetre:
        static_cast<MillimetreProperty*>(cell)->setMicrometres(field.intValue(design, item));
        break;
    }
}

// Keeps each cell made in its named slot of the rows.
template <class Rows>
auto Keeping(std::span<const CellSlot<Rows>> cellSlots, Rows& rows)
{
    // The callable refers to `rows` and does not copy it, so `rows` must outlive every call;
    // AddRows calls it only while building.
    return [cellSlots, &rows](const char* field, CPropertyGridProperty* cell) { KeepCell(cellSlots, rows, field, cell); };
}

} // namespace

// The reverse of ShowValue: each field type gives the FieldValue alternative its set() takes, and
// options give their index rather than their text.
FieldValue CPropertiesWnd::CellValue(const DesignField& field, const CPropertyGridProperty* cell)
{
    switch (field.type) {
    case FieldType::Integer:
        return PropertyValueInt(cell);
    case FieldType::Colour:
        return std::int32_t(static_cast<const CSealColorProperty*>(cell)->GetColor());
    case FieldType::Font:
        return static_cast<const CSealFontProperty*>(cell)->GetSealFont();
    case FieldType::Text:
    case FieldType::Path:
        return PropertyValueText(cell).toStdU16String();
    case FieldType::Option:
    case FieldType::Switch:
        return OptionIndexIn(field.options, PropertyValueText(cell));
    case FieldType::Millimetre:
        return static_cast<const MillimetreProperty*>(cell)->micrometres();
    }
    // Fallback for a type outside the enumeration.
    return std::int32_t(0);
}

CPropertiesWnd::CPropertiesWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PropertiesWnd"));
    m_wndPropList = new CPropertyGridCtrl(this);
    m_wndPropList->setObjectName(QStringLiteral("propertyGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndPropList);
    // Focus given to the pane passes to the grid.
    setFocusProxy(m_wndPropList);

    // The grid is built before propertyChanged is connected, so nothing set while building reaches
    // OnPropertyChanged.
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
    // With no open editor there is nothing to commit.
    if (!m_wndPropList->InPlaceEditor())
        return false;
    bool changed = false;
    // A temporary connection records whether ending the edit sends templateEdited. It is removed
    // right after, so only this one commit counts.
    const QMetaObject::Connection watch
        = connect(this, &CPropertiesWnd::templateEdited, this, [&changed] { changed = true; });
    // Ending the edit with true takes the typed value; a resulting change passes through
    // OnPropertyChanged before disconnect, setting `changed`.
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
    // Example: a translation of "100" as "130" widens the column to 130. Text that is
    // untranslated, not a number, or below 100 keeps NameColumnWidth.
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
    // Guards against re-entry while the grid font is being set.
    if (m_bUpdatingFont)
        return;
    m_bUpdatingFont = true;
    QFont font = QApplication::font();
    const QFont menu = QApplication::font("QMenu");
    // The menu font's size is copied in whichever unit it is given, pixels when it has a pixel
    // size, otherwise points.
    if (menu.pixelSize() > 0)
        font.setPixelSize(menu.pixelSize());
    else
        font.setPointSizeF(menu.pointSizeF());
    font.setWeight(menu.weight());
    font.setItalic(menu.italic());
    m_wndPropList->setFont(font);
    m_bUpdatingFont = false;
}

void CPropertiesWnd::setAspectLocked(bool locked)
{
    m_aspectLocked = locked;
    // Index 1 of YesNoNames means locked, matching the reading in OnPropertyChanged.
    m_aspectLock->SetValue(QVariant(OptionTextIn(YesNoNames, locked ? 1 : 0)));
}

void CPropertiesWnd::FollowAspect(std::vector<FieldEdit>& edits)
{
    // Expects the single edit of one physical side that OnPropertyChanged has just built.
    const FieldEdit& side = edits.front();
    const bool width = side.ref.field().name == std::string_view("physicalWidthUm");
    const SealExtension& before = m_shown.extension;
    // The aspect comes from the sides as last shown, before this edit.
    const std::int32_t was = width ? before.physicalWidthUm : before.physicalHeightUm;
    const std::int32_t other = width ? before.physicalHeightUm : before.physicalWidthUm;
    const std::int32_t now = std::get<std::int32_t>(side.value);
    // Only a design with both sides set has an aspect to keep; unsetting a
    // side lets it follow the pixel size again.
    if (was <= 0 || other <= 0 || now <= 0)
        return;
    // The other side scales by now/was, rounded and clamped to the physical range. Example:
    // 40000×20000 µm with the width set to 30000 gives a height of round(30000·20000/40000) =
    // 15000.
    const auto follows = std::int32_t(std::clamp<double>(std::round(double(now) * other / was),
                                                         MinPhysicalUm, MaxPhysicalUm));
    MillimetreProperty* follower = width ? m_pPhysicalHeight : m_pPhysicalWidth;
    FieldEdit& follow = edits.emplace_back();
    // The follower's FieldRef comes from m_cells. setMicrometres updates its cell with no change
    // notification, so the follower does not start a second edit.
    follow.ref = *fieldOf(follower);
    follow.value.emplace<std::int32_t>(follows);
    follower->setMicrometres(follows);
}

void CPropertiesWnd::OnPropertyChanged(CPropertyGridProperty* prop)
{
    // The aspect lock has no FieldRef and is not written into m_shown.
    if (prop == m_aspectLock) {
        // An editor setting: the design does not change.
        m_aspectLocked = OptionIndexIn(YesNoNames, PropertyValueText(prop)) == 1;
        return;
    }
    const FieldRef* ref = fieldOf(prop);
    // Cells with no entry in m_cells, such as group headers, are ignored.
    if (!ref)
        return;
    // The edit carries the value as the cell holds it; the field's rule is applied later by set().
    std::vector<FieldEdit> edits{FieldEdit{*ref, CellValue(ref->field(), prop)}};
    if (ref->field().type == FieldType::Millimetre && m_aspectLocked)
        FollowAspect(edits);
    // Edits are applied in order: the user's side first, then any follower.
    for (const FieldEdit& edit : edits)
        edit.ref.field().set(m_shown, edit.ref.item, edit.value);
    // Unset physical sides follow the pixel size.
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
    // fieldsEdited is sent before templateEdited, which CommitOpenEditor watches.
    emit fieldsEdited(edits);
    emit templateEdited();
}

const FieldRef* CPropertiesWnd::fieldOf(const CPropertyGridProperty* cell) const
{
    // Linear search of m_cells; null when the cell is not a field cell.
    for (const FieldCell& entry : m_cells)
        if (entry.cell == cell)
            return &entry.ref;
    return nullptr;
}

CPropertyGridProperty* CPropertiesWnd::cell(const FieldRef& ref) const
{
    for (const FieldCell& entry : m_cells)
        if (entry.ref == ref)
            return entry.cell;
    return nullptr;
}

PhysicalSize CPropertiesWnd::CurrentPhysicalSize() const
{
    return DesignPhysicalSize(m_shown.record, m_shown.extension);
}

void CPropertiesWnd::ShowDesign(const SealDesign& design)
{
    // m_shown is replaced first so that the physical cells, which read it while redrawing, show
    // the new design's automatic lengths.
    m_shown = design;
    for (const FieldCell& entry : m_cells)
        ShowValue(entry.ref.field(), entry.cell, m_shown, entry.ref.item);
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
}

void CPropertiesWnd::ShowField(const FieldRef& ref, const SealDesign& design)
{
    // The whole design is stored even though at most one cell is refreshed; a ref with no cell
    // only updates m_shown.
    m_shown = design;
    if (CPropertyGridProperty* shown = cell(ref))
        ShowValue(ref.field(), shown, m_shown, ref.item);
    m_pPhysicalWidth->Redraw();
    m_pPhysicalHeight->Redraw();
}

void CPropertiesWnd::SetSealExtension(const SealExtension& extension)
{
    // Keeps the record on show and replaces only the extension, then refreshes every cell.
    SealDesign design = m_shown;
    design.extension = extension;
    ShowDesign(design);
}

void CPropertiesWnd::GetSealExtension(SealExtension& extension) const
{
    extension = m_shown.extension;
}

void CPropertiesWnd::AddRows(CPropertyGridProperty* group, FieldGroup fields, std::size_t item,
                             const std::function<void(const char* field, CPropertyGridProperty* cell)>& keep,
                             const CellMaker& maker)
{
    const std::span<const DesignField> table = DesignFields(fields);
    // `i` is the row's position in the full table, hidden rows included, so a FieldRef indexes the
    // field table and not the grid.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DesignField& row = table[i];
        if (!row.isShown())
            continue;
        CPropertyGridProperty* made = MakeCell(row, maker);
        // The keeper receives every cell made, under its field name.
        keep(row.name, made);
        m_cells.push_back({FieldRef{fields, item, i}, made});
        group->AddSubItem(made);
    }
}

void CPropertiesWnd::BuildPropertyGrid()
{
    // The grid font is set before any cell is made.
    UpdateGridFont();

    CPropertyGridCtrl* grid = m_wndPropList;
    grid->EnableDescriptionArea(true);
    grid->SetDescriptionRows(2);
    grid->MarkModifiedProperties(true, true);
    // 90 is only a first width; AdjustLayout after building sets NameColumnWidth or a translated
    // width.
    grid->SetLeftColumnWidth(90);
    grid->AdjustLayout();

    const SealLogFont guiFont = DefaultGuiLogFont();
    const QString filter = tr("图片文件|*.jpg;*.gif;*.png;*.ico|JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|"
                                          "GIF图片(*.gif)|*.gif|图标文件(*.ico)|*.ico||");
    // The callback reads m_shown when it is called, so unset physical cells follow the latest
    // design; it captures `this`.
    const CellMaker maker{guiFont, filter, [this](bool width) {
                              const PhysicalSize size = CurrentPhysicalSize();
                              return width ? size.widthMm : size.heightMm;
                          }};

    // Seal size and background.
    auto* seal = new CPropertyGridProperty(tr("图章规格"), tr("整个图章的规格"));
    SealRows sealCells;
    // sealCells is local, so its named cells are copied into the window's pointers right after.
    AddRows(seal, FieldGroup::Seal, 0, Keeping(SealCellSlots(), sealCells), maker);
    m_pSealWidth = sealCells.width;
    m_pSealHeight = sealCells.height;
    m_pSealBackground = sealCells.background;
    m_pPhysicalWidth = sealCells.physicalWidth;
    m_pPhysicalHeight = sealCells.physicalHeight;
    // Not a field of the design: how the two physical sides are edited.
    m_aspectLock = new CPropertyGridProperty(
        tr("锁定宽高比"), QVariant(OptionTextIn(YesNoNames, 1)),
        tr("是：两边都已设置时，改实际宽度或实际高度，另一边按原来的宽高比跟随（此设置不存入图章）"));
    // The choices are YesNoNames; starting on index 1 matches m_aspectLocked starting true.
    for (std::u16string_view name : YesNoNames)
        m_aspectLock->AddOption(ShownOptionText(name));
    m_aspectLock->AllowEdit(true);
    seal->AddSubItem(m_aspectLock);
    grid->AddProperty(seal);

    // The four texts.
    auto* texts = new CPropertyGridProperty(tr("图章文字"), tr("指定图章的文字"));
    for (std::size_t i = 0; i < TextCount; ++i) {
        // Each text gets its own sub-group, titled by FieldGroupText with its index; its cells are
        // kept in m_texts[i].
        auto* group = new CPropertyGridProperty(FieldGroupText(FieldGroup::Text, i), QString());
        AddRows(group, FieldGroup::Text, i, Keeping(TextCellSlots(), m_texts[i]), maker);
        texts->AddSubItem(group);
    }
    grid->AddProperty(texts);

    // The five borders and the clip region.
    auto* borders = new CPropertyGridProperty(tr("图章边框"), tr("指定图章的圆形边框"));
    for (std::size_t i = 0; i < BorderCount; ++i) {
        auto* group
            = new CPropertyGridProperty(FieldGroupText(FieldGroup::Border, i), tr("指定图章的圆形边框"));
        AddRows(group, FieldGroup::Border, i, Keeping(BorderCellSlots(), m_borders[i]), maker);
        borders->AddSubItem(group);
    }
    auto* clip = new CPropertyGridProperty(FieldGroupText(FieldGroup::Clip, 0), tr("剪辑区域不画出边框"));
    // The clip rows reuse the seal slots and the same local sealCells, so its clip member is
    // filled here and copied to m_clip below.
    AddRows(clip, FieldGroup::Clip, 0, Keeping(SealCellSlots(), sealCells), maker);
    borders->AddSubItem(clip);
    grid->AddProperty(borders);
    m_clip = sealCells.clip;

    // The five shapes.
    auto* shapes = new CPropertyGridProperty(tr("附加图形"), QString());
    for (std::size_t i = 0; i < ShapeCount; ++i) {
        auto* group = new CPropertyGridProperty(FieldGroupText(FieldGroup::Shape, i), QString());
        AddRows(group, FieldGroup::Shape, i, Keeping(ShapeCellSlots(), m_shapes[i]), maker);
        ShapeProperties& s = m_shapes[i];
        // The note is computed when it is shown, from the folder and wait time current then; it
        // holds a reference to m_shapes[i], which lives as long as the window.
        s.imagePath->SetDescriptionNote([this, &s] { return PictureFileNote(s, m_shown.extension.pictureFolder.path, m_pictureWait); });
        shapes->AddSubItem(group);
    }
    grid->AddProperty(shapes);

    // The aged look.
    auto* aged = new CPropertyGridProperty(FieldGroupText(FieldGroup::Aged, 0), tr("像真实盖出的印章一样磨损印迹"));
    AddRows(aged, FieldGroup::Aged, 0, Keeping(AgedCellSlots(), m_aged), maker);
    grid->AddProperty(aged);

    // The anti-counterfeit marks: the line pattern and the micro-text ring.
    // Their cells are reached through cell(FieldRef).
    const auto unnamed = [](const char*, CPropertyGridProperty*) {};
    auto* pattern = new CPropertyGridProperty(tr("防伪纹"), tr("外圈以内交织的细线花纹，按实际尺寸印出"));
    // These rows are kept only in m_cells.
    AddRows(pattern, FieldGroup::Pattern, 0, unnamed, maker);
    grid->AddProperty(pattern);
    auto* microText = new CPropertyGridProperty(tr("微缩文字"), tr("沿外圈内侧的一圈极小文字，放大后可读"));
    AddRows(microText, FieldGroup::MicroText, 0, unnamed, maker);
    grid->AddProperty(microText);

    // Expansion: groups open; of the numbered sub-groups the first two open;
    // the clip region closed.
    for (CPropertyGridProperty* group : {texts, borders, shapes}) {
        for (int i = 0; i < group->GetSubItemsCount(); ++i) {
            CPropertyGridProperty* sub = group->GetSubItem(i);
            // The sub != clip test keeps the clip region closed wherever it sits among the border
            // groups.
            sub->setExpanded(i < 2 && sub != clip);
        }
    }

    // What the cells show before any design is shown: their initial values.
    for (const FieldCell& entry : m_cells)
        entry.ref.field().set(m_shown, entry.ref.item, CellValue(entry.ref.field(), entry.cell));
}

void CPropertiesWnd::SetSealTemplate(const SealTemplate* record)
{
    // A null pointer leaves everything unchanged.
    if (record)
        SetSealTemplate(*record);
}

void CPropertiesWnd::SetSealTemplate(const SealTemplate& record)
{
    // Keeps the extension on show and replaces only the record, then refreshes every cell.
    SealDesign design = m_shown;
    design.record = record;
    ShowDesign(design);
}

void CPropertiesWnd::GetSealTemplate(SealTemplate* record) const
{
    // A null pointer is left alone.
    if (record)
        GetSealTemplate(*record);
}

void CPropertiesWnd::GetSealTemplate(SealTemplate& record) const
{
    record = m_shown.record;
}

} // namespace vermilion
