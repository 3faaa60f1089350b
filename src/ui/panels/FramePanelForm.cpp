/*
 * Moves an editing area between a form that is never seen and the main window's key-frame area.
 * Between beginDock, which hides and re-parents the area, and endDock, which shows and redraws it,
 * a panel can fill its controls unseen; undock brings the area home. While docked the area belongs
 * to the main window's widget tree and can be destroyed with it, so m_fraEdit is a guarded pointer
 * that turns null and is tested before such steps.
 */
#include "ui/panels/FramePanelForm.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ScriptEditorLink.h"

#include <QApplication>

namespace vantor {

namespace {
constexpr int MinHeightPixels = 2;
// The docking count wraps here: 510, 511, then 0 again.
constexpr int DockCountModulus = 512;
constexpr int DefaultHeight = 300;
} // namespace

FramePanelForm::FramePanelForm(const QString &formName) : QWidget(nullptr)
{
    setObjectName(formName);
    // The form merely owns the area, so it stays off the screen even if it is shown.
    setAttribute(Qt::WA_DontShowOnScreen);
    m_fraEdit = new PictureBox(this);
    m_fraEdit->setObjectName(QStringLiteral("fraEdit"));
    m_fraEdit->setScaleMode(PictureBox::Scale::Pixels);
    m_fraEdit->setGeometry(0, 0, AreaWidth, DefaultHeight);
    m_panelFrame = std::make_unique<clsFrame>();
    m_panelFrame->setPictureBox(m_fraEdit);
    // A panel is activated when the focus enters its area; the area (which
    // holds the focused box while docked) stands for the panel's form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // isAncestorOf is false for the area itself, so the focus has to land on a widget inside
        // it.
        if (now && m_fraEdit && m_fraEdit->isAncestorOf(now))
            if (MainWindowServices *main = mainWindow())
                main->setLastActivatedForm(m_fraEdit);
    });
}

FramePanelForm::~FramePanelForm()
{
    // The main window must not go on holding a pointer to an area that is about to be deleted.
    if (MainWindowServices *main = mainWindow(); main && m_fraEdit && main->lastActivatedForm() == m_fraEdit)
        main->setLastActivatedForm(nullptr);
    // The area may still sit in the main window's key-frame area.
    if (m_fraEdit && m_fraEdit->parentWidget() != this)
        delete m_fraEdit.data();
}

QString FramePanelForm::FrameCaption() const { return m_panelFrame->Caption(); }
void FramePanelForm::setFrameCaption(const QString &caption) { m_panelFrame->setCaption(caption); }
QWidget *FramePanelForm::fraEdit() { return m_fraEdit; }
PictureBox *FramePanelForm::picEdit() const { return m_fraEdit; }

void FramePanelForm::Resize(qint32 heightTwips)
{
    // A height of zero or less still gives a frame 2 pixels high.
    m_panelFrame->setHeight(std::max(MinHeightPixels, twipsToPixels(heightTwips)));
}

void FramePanelForm::undock()
{
    // The area goes with the main window when that closes first.
    if (!m_fraEdit)
        return;
    m_fraEdit->hide();
    if (m_fraEdit->parentWidget() != this)
        m_fraEdit->setParent(this);
}

PictureBox *FramePanelForm::addGroup(const QString &name, const QString &caption, const QRect &geometry,
                                     std::unique_ptr<clsFrame> &frame)
{
    // The area owns the box as its Qt parent, while the caller owns the clsFrame handed out
    // through frame.
    auto *box = new PictureBox(m_fraEdit);
    box->setObjectName(name);
    box->setScaleMode(PictureBox::Scale::Pixels);
    box->setGeometry(geometry);
    frame = std::make_unique<clsFrame>();
    frame->setPictureBox(box);
    frame->setCaption(caption);
    return box;
}

void FramePanelForm::beginDock(bool keyed)
{
    // The count advances even when the area is already gone.
    if (keyed)
        m_dockCount = (m_dockCount + 1) % DockCountModulus;
    if (!m_fraEdit)
        return;
    m_fraEdit->hide();
    MainWindowServices *main = mainWindow();
    QWidget *area = main ? main->picEditFrame() : nullptr;
    // An area already in place keeps its position and width; one moved in goes to the corner and
    // takes the full width, keeping its height.
    if (area && m_fraEdit->parentWidget() != area) {
        m_fraEdit->setParent(area);
        m_fraEdit->move(0, 0);
        m_fraEdit->resize(area->width(), m_fraEdit->height());
    }
    m_fraEdit->lower();
}

void FramePanelForm::endDock()
{
    if (!m_fraEdit)
        return;
    m_fraEdit->show();
    m_panelFrame->Disp();
}

QString FramePanelForm::layerCaption()
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = main ? main->EditLayer() : nullptr;
    if (!layer)
        return QString();
    QString type;
    if (auto symbol = std::dynamic_pointer_cast<clsSymbolData>(layer->SymbolData())) {
        type = symbol->TypeTextEx();
    } else if (layer->SymbolData()) {
        // A pseudo-symbol made without the library: its type's own text.
        clsSymbolData stand;
        // A temporary symbol given just the type is enough to get the type's text.
        stand.setEType(layer->SymbolData()->eType());
        type = stand.TypeTextEx();
    }
    return type + QStringLiteral(": ") + layer->LayerNameView();
}

// isHidden tells whether the area itself was hidden, so a main window not yet on screen does not
// count as hidden, as it would with isVisible.
bool FramePanelForm::panelShown() const { return m_fraEdit && !m_fraEdit->isHidden(); }

void FramePanelForm::handOverScriptEditor(int kind, const QString &text)
{
    if (ScriptEditorLink *editor = scriptEditorLink()) {
        editor->setFrmFrame(this);
        editor->SetScriptText(kind, text);
    }
}

} // namespace vantor
