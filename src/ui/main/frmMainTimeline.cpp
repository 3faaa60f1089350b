// The edited timeline: switching between the main timeline and a sprite's
// or class's (SetLayers, ChangeSprite, the name label's chooser), the
// selected layer rows, the command predicates, the timeline's length and
// the work folder of the temporary movies.
#include "ui/main/frmMain.h"

#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/SettingKeys.h"
#include "model/library/TimelineDefinition.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/LastFrame.h"
#include "ui/shell/HandlerErrors.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <climits>
#include <typeinfo>

namespace vantor {

namespace {
// The name label's background tells which kind of timeline is being edited: main, sprite or class.
// SetLayers picks one of the three on each switch.
constexpr VbColor MainNameBack = vbRGB(192, 192, 255);
constexpr VbColor SpriteNameBack = vbRGB(255, 192, 192);
constexpr VbColor ClassNameBack = vbRGB(192, 255, 192);
// The scroll bars' values are 32-bit.
constexpr qint64 ScrollBarLimit = INT_MAX;
// The pop-up's command id of the main timeline.
constexpr int MainTimelineId = -1;

// Shared by the name label and the pop-up's entries, so a sprite reads the same in both, such as
// "Ball (ID：7)".
QString spriteCaption(const clsPropertySprite &sprite, qint32 id)
{
    return sprite.SpriteName() + QStringLiteral(" (ID：") + QString::number(id) + QLatin1Char(')');
}

// The base class is added after a full-width colon only if there is one: "Child：Base", otherwise
// just "Child".
QString classCaption(const clsPropertyClass &cls)
{
    QString caption = cls.classNameEx();
    if (!cls.Extends().isEmpty())
        caption += QStringLiteral("：") + cls.ExtendsEx();
    return caption;
}

// Null for a null symbol and for a symbol whose data is no timeline. SetLayers relies on the first
// case: the main timeline has no symbol and so falls to the main undo history.
TimelineDefinition *timelineOf(const std::shared_ptr<TimelineSymbol> &symbol)
{
    return symbol ? dynamic_cast<TimelineDefinition *>(symbol->PropertyData()) : nullptr;
}

// Two objects match when they hold the same alternative and their elements have the same run-time
// type. Two objects without an element match by the alternative alone; one with and one without do
// not.
bool sameObjectClass(const clsLayerObject &a, const clsLayerObject &b)
{
    if (a.Object().index() != b.Object().index())
        return false;
    const auto ea = a.Element(), eb = b.Element();
    if (!ea || !eb)
        return !ea && !eb;
    return typeid(*ea) == typeid(*eb);
}
} // namespace

// Gives the place of the edited timeline in the library as it is now, counted from 1, or the
// stored index (-1 for the main timeline) when no symbol is being edited.
qint32 frmMain::editIndex() const
{
    if (!m_editSymbol)
        return m_state.editIndex;
    // The symbol is held by reference: moving it in the library moves the index.
    const SymbolCollection &symbols = *m_project.colSymbol();
    const qint32 at = m_editSymbol->Index();
    // The symbol's own index is believed only if the library holds that very symbol there;
    // otherwise the whole library is searched. The range tests come first so that Item is not
    // asked for a place that does not exist.
    if (at >= 1 && at <= symbols.Count() && symbols.Item(at) == m_editSymbol)
        return at;
    for (int i = 1; i <= symbols.Count(); ++i)
        if (symbols.Item(i) == m_editSymbol)
            return i;
    // The edited symbol is not in the library, so the stored index is returned as it stands.
    return m_state.editIndex;
}

void frmMain::setEditNameBackColor(VbColor color)
{
    // Red lies in the lowest byte: vbRGB(192, 192, 255) is 0xFFC0C0 and unpacks to
    // rgb(192,192,255).
    const QString sheet = QStringLiteral("QLabel { background-color: rgb(%1,%2,%3); padding-left: 2px; }")
                              .arg(color & 0xFF)
                              .arg((color >> 8) & 0xFF)
                              .arg((color >> 16) & 0xFF);
    // A style sheet set again is parsed and the label polished again.
    if (m_lblEditName->styleSheet() != sheet)
        m_lblEditName->setStyleSheet(sheet);
    m_editNameBack = color;
}

// Switches the edited timeline, or selects anew in the current one. An id of -1 is the main
// timeline, 0 does nothing, and others are library places counted from 1. An objIndex of 0 keeps
// the layer's own object selection; objIndexOut is written only when an object is selected here.
void frmMain::SetLayers(qint32 id, qint32 selIndex, qint32 objIndex, qint32 *objIndexOut)
{
    const QString heading = QStringLiteral("Sub SetLayers(%1, %2, %3)").arg(id).arg(selIndex).arg(objIndex);
    guarded(heading, [&] {
        m_hoverLayerIndex = 0;
        if (id == 0)
            return;
        // Read before the branches below overwrite the state. A symbol opened at place 3 and since
        // moved to 5 counts as unchanged when id is 5, so the scroll position and the undo history
        // stay.
        const qint32 current = m_editSymbol ? editIndex() : m_state.editIndex;
        const bool changed = id != current;
        // The timeline being left: its library sample may show edits made in it.
        const std::shared_ptr<TimelineSymbol> left = changed ? m_editSymbol : nullptr;
        // Stays null for the main timeline, which selects the main undo history at the end.
        std::shared_ptr<TimelineSymbol> symbol;
        if (id == -1) {
            m_state.editIndex = -1;
            m_editSymbol = nullptr;
            ShowEditName();
            setEditNameBackColor(MainNameBack);
            m_state.colEditLayer = m_project.colMainLayer();
            SetCanvasSize(m_project.MainWidth(), m_project.MainHeight());
            SetCanvasVisible(true);
        } else {
            symbol = m_project.colSymbol()->Item(id);
            if (symbol->eType() == SymbolTypeCode::Class) {
                // The type is checked before the edited timeline's state is written, so a mismatch
                // leaves the old timeline in place.
                auto *cls = dynamic_cast<clsPropertyClass *>(symbol->PropertyData());
                if (!cls)
                    raiseError(ErrNo::TypeMismatch, QStringLiteral("frmMain"), QStringLiteral("型が一致しません。"));
                m_state.editIndex = id;
                m_editSymbol = symbol;
                setEditNameCaption(classCaption(*cls));
                setEditNameBackColor(ClassNameBack);
                m_state.colEditLayer = cls->colLayer();
                // A class has no size of its own here: the main movie's is set, and the canvas is
                // hidden.
                SetCanvasSize(m_project.MainWidth(), m_project.MainHeight());
                SetSelFrame(0, 1);
                SetSelFrame(1, 1);
                SetCanvasVisible(false);
            } else {
                // A symbol that is neither class nor sprite leaves this null and ends in the same
                // type error.
                auto *sprite = symbol->eType() == SymbolTypeCode::Sprite
                                   ? dynamic_cast<clsPropertySprite *>(symbol->PropertyData())
                                   : nullptr;
                if (!sprite)
                    raiseError(ErrNo::TypeMismatch, QStringLiteral("frmMain"), QStringLiteral("型が一致しません。"));
                m_state.editIndex = id;
                m_editSymbol = symbol;
                setEditNameCaption(spriteCaption(*sprite, symbol->ID()));
                setEditNameBackColor(SpriteNameBack);
                m_state.colEditLayer = sprite->colLayer();
                SetCanvasSize(sprite->Width(), sprite->height());
                // Only a sprite without layers has its frame selection reset to 1; otherwise the
                // selected frames carry over from the timeline being left.
                if (m_state.colEditLayer->Count() == 0) {
                    SetSelFrame(0, 1);
                    SetSelFrame(1, 1);
                }
                SetCanvasVisible(true);
            }
        }
        // The selection shrinks to one row. selIndex is not clamped, so it must name an existing
        // layer whenever the timeline has any.
        m_state.SelIndex1 = m_state.SelIndex2 = selIndex;
        // Measures colEditLayer, so it has to follow the branches that set it.
        GetLastFrame();
        LayerCollection &layers = *m_state.colEditLayer;
        if (layers.Count() == 0) {
            m_state.EditLayer = nullptr;
        } else {
            m_state.EditLayer = layers.Item(m_state.SelIndex1);
            if (objIndex != 0) {
                // With 3 objects, an objIndex of 5 selects the third, and the caller learns 3
                // through objIndexOut.
                objIndex = std::min(objIndex, m_state.EditLayer->ObjectCount());
                if (objIndexOut)
                    *objIndexOut = objIndex;
                m_state.EditLayer->setSelectIndex(objIndex);
            }
        }
        // A switch shows the table from its top. Moving the scroll bar takes the place of the
        // direct redraw; a bar already at its minimum would signal no change, so the table is then
        // drawn here.
        if (changed && m_vscDataTbl->value() != m_vscDataTbl->minimum())
            m_vscDataTbl->setValue(m_vscDataTbl->minimum());
        else
            DispDataTbl();
        ShowEditFrame();
        if (left && m_symbolList)
            m_symbolList->RefreshSampleOf(left);
        // With separate histories, each sprite or class gets its own at its first visit and keeps
        // it on its definition, so a later visit finds the earlier steps again.
        if (changed && m_project.UndoesPerSprite()) {
            if (TimelineDefinition *def = timelineOf(symbol)) {
                std::shared_ptr<clsUndoRedo> history = def->cUndoRedo();
                if (!history) {
                    AddUndoRedoData2(history, def->colLayer(), symbol, 1);
                    def->setCUndoRedo(history);
                }
                setActiveUndoRedo(history);
            } else {
                setActiveUndoRedo(m_state.mainUndoRedo);
            }
            if (m_cUndoRedo)
                m_cUndoRedo->RaiseOnUndoRedo();
        }
    });
}

// Takes the id of a pop-up entry. 0 means nothing was chosen and only redraws the table; the
// timeline already being edited is left alone.
void frmMain::ChangeSprite(qint32 menuId)
{
    if (menuId == 0) {
        DispDataTbl();
        return;
    }
    if (menuId == editIndex())
        return;
    SetLayers(menuId, 1, 0);
    // With one history for the whole project the switch itself is recorded in it; with separate
    // histories SetLayers has already changed to the other history.
    if (!m_project.UndoesPerSprite())
        AddUndoRedoData(2, QString());
}

// Each pair is a caption and the id ChangeSprite takes. An empty caption with id 0 stands for a
// separator. Classes are not listed.
QList<QPair<QString, qint32>> frmMain::SpriteMenuItems() const
{
    QList<QPair<QString, qint32>> items;
    items.append({QStringLiteral("&0   メイン"), MainTimelineId});
    int number = 0;
    const SymbolCollection &symbols = *m_project.colSymbol();
    for (int i = 1; i <= symbols.Count(); ++i) {
        const auto &symbol = symbols.Item(i);
        if (symbol->eType() != SymbolTypeCode::Sprite)
            continue;
        const auto *sprite = dynamic_cast<const clsPropertySprite *>(symbol->PropertyData());
        if (!sprite)
            continue;
        // The separator is added with the first sprite, so a library without sprites shows the
        // main entry alone.
        if (number == 0)
            items.append({QString(), 0}); // separator
        ++number;
        // Pads the number to four characters so the captions line up: 7 gives "7" and three
        // spaces, 12 gives "12" and two. The ampersand put before it makes the first digit the
        // access key.
        const QString key = (QString::number(number) + QStringLiteral("   ")).left(4);
        // The caption shows the symbol's ID, but the entry carries its library index, which is
        // what SetLayers looks up.
        items.append({QLatin1Char('&') + key + spriteCaption(*sprite, symbol->ID()), symbol->Index()});
    }
    return items;
}

void frmMain::PopupSpriteMenu()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuSpritePopup"));
    for (const auto &item : SpriteMenuItems()) {
        if (item.first.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.first);
        action->setData(item.second);
    }
    // exec waits for the choice and returns null when the menu is dismissed, which becomes 0, the
    // id for no choice.
    QAction *chosen = menu.exec(QCursor::pos());
    ChangeSprite(chosen ? chosen->data().toInt() : 0);
}

// Handles two gestures, and returns true just for them: a right press opens the sprite tree, a
// left double-click goes back to the main timeline.
bool frmMain::lblEditNameEvent(QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    const bool twice = event->type() == QEvent::MouseButtonDblClick &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (!press && !twice)
        return false;
    guarded(press ? QStringLiteral("Sub lblEditName_MouseDown()") : QStringLiteral("Sub lblEditName_DblClick()"), [&] {
        // The number box is found by its focus, so this must come before the canvas takes the
        // focus away.
        ValidateFocusedInput();
        m_picCanvas->setFocus();
        GetLastFrame();
        DispDataTbl();
        if (press)
            ShowSpriteTree();
        else
            ChangeSprite(-1);
    });
    return true;
}

// ---- the selected rows ----

void frmMain::ChangeSelectIndex(qint32 index, qint32 objIndex, qint32 count)
{
    // An index past the end selects the last row alone. With 5 layers, index 4 and count 3, rows 4
    // to 5 are selected, as the end is cut to the last layer.
    LayerCollection &layers = *m_state.colEditLayer;
    const qint32 n = layers.Count();
    if (index > n) {
        m_state.SelIndex1 = m_state.SelIndex2 = n;
    } else {
        // An index before the first row selects the first.
        const qint32 first = n > 0 ? std::max(index, 1) : index;
        m_state.SelIndex1 = first;
        m_state.SelIndex2 = std::min(first + count - 1, n);
    }
    if (m_state.SelIndex1 > 0) {
        m_state.EditLayer = layers.Item(m_state.SelIndex1);
        if (objIndex != 0)
            m_state.EditLayer->setSelectIndex(std::min(objIndex, m_state.EditLayer->ObjectCount()));
    } else {
        // Reached only when the timeline has no layers: the indices rest at 1 and there is no
        // edited layer, which the predicates below test for.
        m_state.SelIndex1 = m_state.SelIndex2 = 1;
        m_state.EditLayer = nullptr;
    }
    // The length and the scroll range are updated even when the redraw is left to the press.
    GetLastFrame();
    // A press on the timeline that changes the layer redraws once it is handled.
    if (m_timeLineGesture == TimeLineGesture::Disable)
        return;
    DispDataTbl();
    ShowEditFrame();
}

bool frmMain::CanCopyKeyFrames() const
{
    const auto &layer = m_state.EditLayer;
    if (!layer || !layer->SymbolData())
        return false;
    return SymbolTypeCode::HasKeyFrames(layer->SymbolData()->eType());
}

// Only the first copied key frame is compared with the selected object; it must be of the same
// class for the paste to be offered.
bool frmMain::CanPasteKeyFrames() const
{
    if (!CanCopyKeyFrames() || !m_colCopyKeyFrame || m_colCopyKeyFrame->Count() == 0)
        return false;
    const auto selected = m_state.EditLayer->SelectObject();
    const auto &first = m_colCopyKeyFrame->Item(1);
    return selected && first && sameObjectClass(*first, *selected);
}

// A background layer cannot be copied by itself, but a selection of several rows can be, even with
// the background among them.
bool frmMain::CanCopyLayers() const
{
    const auto &layer = m_state.EditLayer;
    if (!layer)
        return false;
    return m_state.SelIndex1 != m_state.SelIndex2 ||
           !(layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::BackGround);
}

// Looks at the edited layer alone, however many rows are selected.
bool frmMain::CanRemoveLayer() const
{
    const auto &layer = m_state.EditLayer;
    return layer && !(layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::BackGround);
}

// Returns the first non-zero row number in the selection, or 0 if there is none. The two indices
// may come in either order, so 5 and 2 search layers 2 to 5; an empty timeline gives the range 1
// to 0 and no pass.
qint32 frmMain::GetFirstSelectedRow() const
{
    const LayerCollection &layers = *m_state.colEditLayer;
    const qint32 from = std::max(1, std::min(m_state.SelIndex1, m_state.SelIndex2));
    const qint32 to = std::min(layers.Count(), std::max(m_state.SelIndex1, m_state.SelIndex2));
    for (qint32 i = from; i <= to; ++i)
        if (layers.Item(i)->row() != 0)
            return layers.Item(i)->row();
    return 0;
}

// Searches the same range from its end, so both methods agree when just one selected layer has a
// row.
qint32 frmMain::GetLastSelectedRow() const
{
    const LayerCollection &layers = *m_state.colEditLayer;
    const qint32 from = std::max(1, std::min(m_state.SelIndex1, m_state.SelIndex2));
    const qint32 to = std::min(layers.Count(), std::max(m_state.SelIndex1, m_state.SelIndex2));
    for (qint32 i = to; i >= from; --i)
        if (layers.Item(i)->row() != 0)
            return layers.Item(i)->row();
    return 0;
}

// ---- the timeline's length and the work folder ----

bool frmMain::GetLastFrame()
{
    // The result tells whether fitting the layers to the last frame changed them. Without a
    // timeline the length is 1 and nothing has changed.
    bool changed = false;
    m_lastFrame = m_state.colEditLayer ? StretchToLastFrame(*m_state.colEditLayer, &changed) : 1;
    SetTimeLineScrollMax();
    return changed;
}

void frmMain::SetTimeLineScrollMax()
{
    // The maximum never drops below the visible stretch, since Qt would pull the value back and
    // the view would jump. At value 90 with page 30, a last frame of 100 gives 120 and one of 200
    // gives 200. The sum is taken in 64 bits so it cannot overflow.
    const qint64 reach = std::min(ScrollBarLimit, qint64(m_hscTimeLine->value()) + m_hscTimeLine->pageStep());
    m_hscTimeLine->setMaximum(int(std::max<qint64>(reach, m_lastFrame)));
}

QString frmMain::GetWorkFolder() const
{
    // One rule for the canvas movie and the previews.
    return EditMovieRender::GetWorkFolder(m_project.ProjectPath(), GetFlgPrevPrjPath());
}

// Applies a number still being typed, in the window activated last or else in this one. The focus
// lies on a plain line edit, so the number box that owns it is sought through TextObject. The
// caller is not told of a refusal and carries on.
void frmMain::ValidateFocusedInput()
{
    QWidget *form = m_lastActive ? m_lastActive.data() : this;
    auto *box = qobject_cast<QLineEdit *>(form->focusWidget());
    if (!box)
        return;
    for (clsNumTextBox *number : form->findChildren<clsNumTextBox *>()) {
        if (number->TextObject() != box)
            continue;
        if (number->validate()) {
            // The box refused its text: its window comes to the front.
            form->raise();
            form->activateWindow();
        }
        return;
    }
}

} // namespace vantor
