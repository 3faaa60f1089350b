/*
 * Edits the colour of one background object through three scroll bars, three number boxes and a
 * swatch. The bars hold the panel's current channel values: typed numbers and the picker's result
 * are set on the bars, and their valueChanged signal carries them through barMoved into the text
 * box and the object. InitFraBackGround binds the object before it sets the bars, because the bars
 * write to whatever object is bound. While several bars are set together blEditEnable is off,
 * which holds back the swatch, the canvas and the undo step.
 */
#include "ui/panels/frmFrameBackGround.h"

#include "foundation/VBConvert.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace vantor {

namespace {
constexpr int ChannelMax = 255;
constexpr int ScriptKindNone = 4;
constexpr int GroupLeft = 6, GroupWidth = 376, GroupHeight = 116;
constexpr int RowTop = 26, RowStep = 28;
constexpr int LabelLeft = 14, LabelWidth = 28, BarLeft = 44, BarWidth = 206, BarHeight = 17;
constexpr int TextLeft = 256, TextWidth = 40, TextHeight = 21;
constexpr int SwatchLeft = 308, SwatchWidth = 56, SwatchHeight = 77;
constexpr int BarPageStep = 16;
const char *const BarNames[] = {"hscR", "hscG", "hscB"};
const char *const TextNames[] = {"txtR", "txtG", "txtB"};
const char *const LabelTexts[] = {"赤：", "緑：", "青："};
} // namespace

frmFrameBackGround::frmFrameBackGround() : FramePanelForm(QStringLiteral("frmFrameBackGround"))
{
    setFrameCaption(QStringLiteral("背景"));
    m_group = addGroup(QStringLiteral("picFraBackGround"), QStringLiteral("背景色"),
                       QRect(GroupLeft, StripHeight, GroupWidth, GroupHeight), m_groupFrame);
    for (int i = 0; i < 3; ++i) {
        const int top = RowTop + i * RowStep;
        m_label[i] = new QLabel(QString::fromUtf8(LabelTexts[i]), m_group);
        m_label[i]->setGeometry(LabelLeft, top, LabelWidth, TextHeight);
        m_bar[i] = new QScrollBar(Qt::Horizontal, m_group);
        m_bar[i]->setObjectName(QString::fromLatin1(BarNames[i]));
        m_bar[i]->setRange(0, ChannelMax);
        m_bar[i]->setSingleStep(1);
        m_bar[i]->setPageStep(BarPageStep);
        m_bar[i]->setGeometry(BarLeft, top + 2, BarWidth, BarHeight);
        m_text[i] = new QLineEdit(m_group);
        m_text[i]->setObjectName(QString::fromLatin1(TextNames[i]));
        m_text[i]->setGeometry(TextLeft, top, TextWidth, TextHeight);
        m_text[i]->installEventFilter(this);
        QScrollBar *bar = m_bar[i];
        connect(bar, &QScrollBar::valueChanged, this, [this, i, bar] {
            guarded(QStringLiteral("Sub hsc_Change()"), [&] {
                // While the thumb is dragged the bar only scrolls; its
                // release is the change.
                if (bar->isSliderDown())
                    barMoved(i);
                else
                    barChanged(i);
            });
        });
        // Remembers the value at the press so that sliderReleased can tell a real change: pressed
        // at 120, dragged to 180 and back to 120, the thumb leaves no undo step.
        connect(bar, &QScrollBar::sliderPressed, this, [this, i, bar] { m_pressValue[i] = bar->value(); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, i, bar] {
            if (bar->value() != m_pressValue[i])
                guarded(QStringLiteral("Sub hsc_Change()"), [&] { barChanged(i); });
        });
    }
    m_swatch = new PictureBox(m_group);
    m_swatch->setObjectName(QStringLiteral("picBackColor"));
    m_swatch->setBorder(true);
    m_swatch->setGeometry(SwatchLeft, RowTop, SwatchWidth, SwatchHeight);
    m_swatch->setCursor(Qt::PointingHandCursor);
    m_swatch->installEventFilter(this);
    // A bar starts at 0 and emits nothing when set to the value it already has, so without this
    // first fill a channel of 0 would leave its box blank.
    for (int i = 0; i < 3; ++i)
        m_text[i]->setText(QString::number(m_bar[i]->value()));
}

frmFrameBackGround::~frmFrameBackGround() = default;

qint32 frmFrameBackGround::BorderTop() const
{
    return qint32(std::lround(PanelFrame().BorderTop() * ScreenTwipsPerPixel));
}

void frmFrameBackGround::dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &,
                              bool)
{
    if (auto object = span ? span->ObjectAs<clsObjBackGround>() : nullptr)
        InitFraBackGround(object);
}

void frmFrameBackGround::InitFraBackGround(const std::shared_ptr<clsObjBackGround> &object)
{
    beginDock(false);
    // Must come before the setValue calls: barMoved writes each channel into inEditObject, and
    // with the old object still bound its colour would be overwritten.
    inEditObject = object;
    // With the flag off the three bars still update their boxes, but binding an object renders
    // nothing and adds no undo step.
    blEditEnable = false;
    m_bar[0]->setValue(object->BackColorRed());
    m_bar[1]->setValue(object->BackColorGreen());
    m_bar[2]->setValue(object->BackColorBlue());
    blEditEnable = true;
    showSwatch();
    handOverScriptEditor(ScriptKindNone, QString());
    endDock();
}

void frmFrameBackGround::showSwatch()
{
    m_swatch->setBackColor(inEditObject ? inEditObject->BackColor() : vbRGB(255, 255, 255));
    m_swatch->Refresh();
}

void frmFrameBackGround::barMoved(int channel)
{
    const int value = m_bar[channel]->value();
    m_text[channel]->setText(QString::number(value));
    if (!inEditObject)
        return;
    // The casts to quint8 lose nothing, since setRange keeps the bar within 0 to ChannelMax.
    switch (channel) {
    case 0: inEditObject->setBackColorRed(quint8(value)); break;
    case 1: inEditObject->setBackColorGreen(quint8(value)); break;
    default: inEditObject->setBackColorBlue(quint8(value)); break;
    }
    if (blEditEnable) {
        showSwatch();
        if (MainWindowServices *main = mainWindow())
            main->ShowEditSWFBitmap(0);
    }
}

// The finished change: the same update as during a drag, followed by the undo step that barMoved
// leaves out.
void frmFrameBackGround::barChanged(int channel)
{
    barMoved(channel);
    RecordBackGroundUndo();
}

void frmFrameBackGround::RecordBackGroundUndo()
{
    if (!blEditEnable || !inEditObject)
        return;
    if (MainWindowServices *main = mainWindow()) {
        main->AddUndoRedoData(1, QStringLiteral("BackGround"));
        main->DispEditData();
    }
}

bool frmFrameBackGround::NumTextBox_Validate(clsNumTextBox &box, bool &changed)
{
    changed = false;
    for (int i = 0; i < 3; ++i) {
        if (box.TextObject() != m_text[i])
            continue;
        // The comparison has to precede setValue, after which bar and text would normally agree.
        // The write to the object and the undo step come from the bar's own signal.
        const int value = vb::CLng(m_text[i]->text());
        changed = value != m_bar[i]->value();
        m_bar[i]->setValue(value);
    }
    return false;
}

void frmFrameBackGround::pickColor()
{
    MainWindowServices *main = mainWindow();
    frmColorEdit picker(main ? main->mainWidget() : nullptr);
    picker.setEditColor(int(m_swatch->BackColor()));
    runModal(picker);
    if (picker.blCancel())
        return;
    // The picker's colour has red in the low byte: 0x3264C8 gives red 0xC8 (200), green 0x64 (100)
    // and blue 0x32 (50).
    const qint32 color = picker.EditColor();
    // The bars still pass their channels to the object, but the half-changed colours in between
    // are neither rendered nor recorded. One repaint and one undo step follow for the whole
    // colour.
    blEditEnable = false;
    m_bar[0]->setValue(color & 0xFF);
    m_bar[1]->setValue((color >> 8) & 0xFF);
    m_bar[2]->setValue((color >> 16) & 0xFF);
    blEditEnable = true;
    showSwatch();
    if (main)
        main->ShowEditSWFBitmap(0);
    RecordBackGroundUndo();
}

bool frmFrameBackGround::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded(QStringLiteral("Sub picBackColor_Click()"), [this] { pickColor(); });
        return true;
    }
    // Taking the focus hands the box to the main window's number-box handling with the range 0 to
    // 255. The event is not consumed, so the line edit still gets its focus.
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit *box : m_text)
            if (watched == box)
                if (MainWindowServices *main = mainWindow())
                    main->SetNumTextBox(box, 0, 0, ChannelMax);
    return FramePanelForm::eventFilter(watched, event);
}

// Packs red into the high byte, the reverse of the order pickColor unpacks: bars at 200, 100 and
// 50 give 0xC86432.
qint32 frmFrameBackGround::LiveBackColor() const
{
    return qint32(m_bar[0]->value()) << 16 | qint32(m_bar[1]->value()) << 8 | qint32(m_bar[2]->value());
}

} // namespace vantor
