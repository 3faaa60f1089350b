// The layer table and the timeline as the window shows them: the header
// band and the ruler painted into the boxes' background pictures, the rows
// numbered and drawn by LayerTableRows, the light redraws of the shown
// rows, the selected frame range and its label, and the start-frame and
// frame-count boxes of the selected span with the shared number box.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "foundation/VBConvert.h"
#include "model/timeline/LayerRowServices.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/fonts.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/main/LayerTableRows.h"
#include "ui/main/MainMenus.h"
#include "ui/main/TimelineRuler.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace vantor {

namespace {
constexpr VbColor RulerBand = vbRGB(192, 255, 192);
constexpr VbColor HeaderBand = vbRGB(0, 192, 0);
constexpr VbColor LayerVisibleBack = vbRGB(192, 192, 192);
constexpr VbColor TimeText = vbRGB(32, 80, 48);
constexpr VbColor Black = vbRGB(0, 0, 0);
constexpr int BandBottom = 27; // the band's rectangle ends here: its line is on 26
constexpr int HeaderPoints = 12;
constexpr int ColumnBlock = 123; // the columns right of the name
constexpr int LayerVisibleSize = 13;
constexpr int VisibilityColumn = 17;

// Typed frame numbers stay within what a 16-bit box held.
constexpr qint32 TypedFrameMax = 32767;
constexpr qint32 TypedFrameMin = 1;

// The strip of the two boxes at the top of the key-frame area, below the
// panels' caption line.
constexpr int StripLeft = 8, StripTop = 20, StripWidth = 372, StripHeight = 40;
constexpr int StripLabelWidth = 116, StripBoxWidth = 56, StripRowHeight = 18, StripRowGap = 2;

constexpr qint32 BackgroundType = 1;
constexpr qint32 LabelType = 2;
constexpr qint32 SoundType = 5;
constexpr qint32 ActionType = 10;
constexpr qint32 FolderType = 16;

QString css(VbColor c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// Runs a handler when its widget takes the focus.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject *parent, std::function<void()> onFocus) : QObject(parent), m_onFocus(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_onFocus();
        return false;
    }

private:
    std::function<void()> m_onFocus;
};

qint32 clampTyped(qint64 v) { return qint32(std::clamp<qint64>(v, TypedFrameMin, TypedFrameMax)); }

qint32 layerType(const std::shared_ptr<clsLayer> &layer)
{
    return layer && layer->SymbolData() ? layer->SymbolData()->eType() : 0;
}
} // namespace

void frmMain::buildTimeLineView()
{
    m_vscDataTbl->setRange(1, 1);
    m_vscDataTbl->setValue(1);
    m_vscDataTbl->setSingleStep(1);
    m_hscTimeLine->setMinimum(1);

    m_chkTimeMode = new QCheckBox(QStringLiteral("時間表示"), m_picTimeLine);
    m_chkTimeMode->setObjectName(QStringLiteral("chkTimeMode"));
    m_chkTimeMode->setAutoFillBackground(true);
    m_chkTimeMode->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(css(RulerBand)));
    m_chkTimeMode->resize(m_chkTimeMode->sizeHint().width() + 2, TimelineRuler::BandHeight - 8);

    m_chkLayerVisible = new QCheckBox(m_picDataTbl);
    m_chkLayerVisible->setObjectName(QStringLiteral("chkLayerVisible"));
    m_chkLayerVisible->setAutoFillBackground(true);
    m_chkLayerVisible->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg(css(LayerVisibleBack)));
    m_chkLayerVisible->resize(LayerVisibleSize, LayerVisibleSize);

    m_picEditFrameNum = new PictureBox(m_picEditFrame);
    m_picEditFrameNum->setObjectName(QStringLiteral("picEditFrameNum"));
    m_picEditFrameNum->setScaleMode(PictureBox::Scale::Pixels);
    m_picEditFrameNum->setGeometry(StripLeft, StripTop, StripWidth, StripHeight);
    const auto addBox = [this](const QString &caption, const char *name, int row) {
        auto *label = new QLabel(caption, m_picEditFrameNum);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(0, row * (StripRowHeight + StripRowGap), StripLabelWidth, StripRowHeight);
        auto *box = new QLineEdit(m_picEditFrameNum);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(StripLabelWidth, row * (StripRowHeight + StripRowGap), StripBoxWidth, StripRowHeight);
        return box;
    };
    m_txtSFrame = addBox(QStringLiteral("開始フレーム　　："), "txtSFrame", 0);
    m_txtFrameCnt = addBox(QStringLiteral("フレームカウント："), "txtFrameCnt", 1);
    m_txtSFrame->installEventFilter(new FocusWatcher(m_txtSFrame, [this] {
        guarded(QStringLiteral("Sub txtSFrame_GotFocus()"), [this] { txtSFrame_GotFocus(); });
    }));
    m_txtFrameCnt->installEventFilter(new FocusWatcher(m_txtFrameCnt, [this] {
        guarded(QStringLiteral("Sub txtFrameCnt_GotFocus()"), [this] { txtFrameCnt_GotFocus(); });
    }));
    m_inNumTextBox = std::make_unique<clsNumTextBox>();
    connect(m_inNumTextBox.get(), &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_inNumTextBox_Validate(Cancel)"), [this] { m_inNumTextBox_Validate(); });
    });

    // The rows show the open project's frame rate in their sound waves.
    layerRowServices().MovieFrameRate = [this] { return double(m_project.ProjectFrameRate()); };

    connect(m_vscDataTbl, &QScrollBar::valueChanged, this,
            [this] { guarded(QStringLiteral("Sub vscDataTbl_Change()"), [this] { DispDataTbl(); }); });
    connect(m_hscTimeLine, &QScrollBar::valueChanged, this, [this] {
        guarded(QStringLiteral("Sub hscTimeLine_Change()"), [this] {
            DrawTimeLine(true);
            RedrawTimeLineRows();
        });
    });
    connect(m_chkTimeMode, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkTimeMode_Click()"), [this] { DrawTimeLine(false); }); });
    m_menus->setCommand(QStringLiteral("mnuDispAllLine"), [this] { mnuDispAllLine_Click(); });
}

void frmMain::startTimeLineView()
{
    m_lscLineScale->setBlEvents(true);
    for (auto signal : {&clsLScrollBar::Change, &clsLScrollBar::Scroll})
        connect(m_lscLineScale, signal, this, [this] {
            guarded(QStringLiteral("Sub m_lscLineScale_Change()"), [this] {
                DrawTimeLine(true);
                RedrawTimeLineRows();
            });
        });
    SetSelFrame(0, 1);
    SetSelFrame(1, 1);
    DrawLayerTable();
    DrawTimeLine(true);
    m_drawnTableSize = m_picDataTbl->size();
    m_drawnTimeLineSize = m_picTimeLine->size();
    DispDataTbl();
}

void frmMain::timeLineViewResized()
{
    // Only once the line scale exists: before, start-up draws them itself.
    if (!m_lscLineScale || m_state.blLoading)
        return;
    const bool table = m_picDataTbl->size() != m_drawnTableSize;
    const bool timeLine = m_picTimeLine->size() != m_drawnTimeLineSize;
    if (!table && !timeLine)
        return;
    m_drawnTableSize = m_picDataTbl->size();
    m_drawnTimeLineSize = m_picTimeLine->size();
    if (table)
        DrawLayerTable();
    DrawTimeLine(true);
    DispDataTbl();
}

// ---- the header band and the ruler ----

void frmMain::DrawLayerTable()
{
    PictureBox &box = *m_picDataTbl;
    const int w = box.innerWidth();
    const int x1 = w - ColumnBlock;
    box.clearPicture();
    box.Cls();
    m_lblEditName->resize(box.width(), m_lblEditName->height());
    QImage &image = box.image();
    GdiPainter p(image);
    p.setPen(Black);
    p.setBrush(HeaderBand);
    p.rectangle(-1, -1, w + 1, BandBottom);
    p.setNullBrush();
    QFont font(fonts::resolveFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(HeaderPoints);
    font.setBold(true);
    const int band = TimelineRuler::BandHeight;
    p.centredText(0, 0, x1, band, QStringLiteral("名称"), font, Black);
    p.line(x1, 0, x1, band);
    m_chkLayerVisible->move(x1 + (VisibilityColumn - m_chkLayerVisible->width()) / 2,
                            (band - m_chkLayerVisible->height()) / 2);
    p.line(x1 + 16, 0, x1 + 16, band);
    p.centredText(x1 + 18, 0, x1 + 67, band, QStringLiteral("種別"), font, Black);
    p.line(x1 + 67, 0, x1 + 67, band);
    p.centredText(x1 + 69, 0, x1 + 91, band, QStringLiteral("M"), font, Black);
    p.line(x1 + 91, 0, x1 + 91, band);
    p.centredText(x1 + 93, 0, x1 + ColumnBlock, band, QStringLiteral("ID"), font, Black);
    box.freezePicture();
    box.Refresh();
}

void frmMain::DrawTimeLine(bool clearFirst)
{
    PictureBox &box = *m_picTimeLine;
    if (clearFirst) {
        box.clearPicture();
        box.Cls();
    }
    TimelineRuler::View view;
    view.innerWidth = box.innerWidth();
    view.cellWidth = m_lscLineScale ? m_lscLineScale->Value() : 5;
    view.firstFrame = m_hscTimeLine->value();
    view.timeMode = m_chkTimeMode->isChecked();
    view.frameRate = m_project.ProjectFrameRate();
    m_chkTimeMode->move(view.innerWidth - m_chkTimeMode->width(),
                        (TimelineRuler::BandHeight - m_chkTimeMode->height()) / 2);

    QImage &image = box.image();
    GdiPainter p(image);
    p.setPen(Black);
    p.setBrush(RulerBand);
    p.rectangle(-1, -1, view.innerWidth + 1, BandBottom);
    p.setNullBrush();
    const TimelineRuler::Measures measures = TimelineRuler::fontMeasures();
    const QFont font = TimelineRuler::rulerFont(view, measures);
    const VbColor color = view.timeMode ? TimeText : Black;
    p.setPen(color);
    for (const RulerItem &item : TimelineRuler::items(view, measures)) {
        if (item.kind == RulerItem::Text)
            p.textOut(item.x, item.y, item.text, font, color);
        else
            p.line(item.x, item.y, item.x, item.bottom + 1);
    }
    m_hscTimeLine->setPageStep(TimelineRuler::pageFrames(view.innerWidth, view.cellWidth));
    SetTimeLineScrollMax();
    box.freezePicture();
    box.Refresh();
}

// ---- the rows ----

void frmMain::DispDataTbl()
{
    if (!m_state.colEditLayer || !m_lscLineScale)
        return;
    LayerTableRows::View view;
    view.value = m_vscDataTbl->value();
    view.innerHeight = m_picDataTbl->innerHeight();
    view.selIndex1 = m_state.SelIndex1;
    view.selIndex2 = m_state.SelIndex2;
    view.selFrame1 = m_state.SelFrame1;
    view.selFrame2 = m_state.SelFrame2;
    view.firstFrame = m_hscTimeLine->value();
    view.cellWidth = m_lscLineScale->Value();
    const qint32 n = m_state.colEditLayer->Count();
    if (n > 0 && n < view.value) {
        // The bar's change draws the table at the lowered position.
        m_vscDataTbl->setValue(n);
        return;
    }
    m_picDataTbl->Cls();
    m_picTimeLine->Cls();
    const LayerTableRows::Result result =
        LayerTableRows::Disp(*m_state.colEditLayer, view, m_picDataTbl->image(), m_picTimeLine->image());
    m_dispTopIndex = result.dispTopIndex;
    m_dispBottomIndex = result.dispBottomIndex;
    m_vscDataTbl->setPageStep(result.largeChange);
    m_vscDataTbl->setMaximum(std::max(result.max, m_vscDataTbl->value()));
    m_picDataTbl->Refresh();
    m_picTimeLine->Refresh();
}

void frmMain::DispEditData()
{
    if (!m_state.EditLayer)
        return;
    m_state.EditLayer->ReDrawData(m_picDataTbl->image(), -1);
    m_picDataTbl->Refresh();
}

void frmMain::DispEditTimeLine()
{
    if (!m_state.EditLayer)
        return;
    m_state.EditLayer->ReDrawTimeLine(m_picTimeLine->image(), m_state.SelFrame1, m_state.SelFrame2, 0, 0);
    m_picTimeLine->Refresh();
}

void frmMain::DispAllData()
{
    if (!m_state.colEditLayer)
        return;
    LayerCollection &layers = *m_state.colEditLayer;
    QImage &image = m_picDataTbl->image();
    for (qint32 i = std::max(1, m_dispTopIndex); i <= std::min(m_dispBottomIndex, layers.Count()); ++i)
        layers.Item(i)->ReDrawData(image, LayerTableRows::SelectionCode(i, m_state.SelIndex1, m_state.SelIndex2));
    m_picDataTbl->Refresh();
}

void frmMain::DispAllTimeLine()
{
    if (!m_state.colEditLayer || !m_lscLineScale)
        return;
    LayerCollection &layers = *m_state.colEditLayer;
    QImage &image = m_picTimeLine->image();
    const qint32 first = m_hscTimeLine->value();
    const qint32 width = m_lscLineScale->Value();
    for (qint32 i = std::max(1, m_dispTopIndex); i <= std::min(m_dispBottomIndex, layers.Count()); ++i) {
        const bool current = i == m_state.SelIndex1;
        layers.Item(i)->ReDrawTimeLine(image, current ? m_state.SelFrame1 : 0, current ? m_state.SelFrame2 : 0, first,
                                       width);
    }
    m_picTimeLine->Refresh();
}

void frmMain::RedrawTimeLineRows()
{
    DispAllTimeLine();
}

void frmMain::RedrawLayerSelection()
{
    m_picDataTbl->Cls();
    DispAllData();
}

bool frmMain::IsSelectedRow(qint32 index) const
{
    return LayerTableRows::IsSelectedRow(index, m_state.SelIndex1, m_state.SelIndex2);
}

void frmMain::SetSelFrame(int which, qint32 frame)
{
    if (which == 0)
        m_state.SelFrame1 = frame;
    else
        m_state.SelFrame2 = frame;
    const qint32 a = m_state.SelFrame1, b = m_state.SelFrame2;
    if (a == b) {
        m_lblSelFrame->setText(QString::number(a) + QStringLiteral("[1]"));
    } else {
        const qint64 count = (a > b ? qint64(a) - b : qint64(b) - a) + 1;
        m_lblSelFrame->setText(QStringLiteral("%1-%2[%3]").arg(a).arg(b).arg(count));
    }
}

void frmMain::mnuDispAllLine_Click()
{
    m_state.flgDispAllTweenLine = !m_state.flgDispAllTweenLine;
    if (QAction *item = m_menus->action(QStringLiteral("mnuDispAllLine")))
        item->setChecked(m_state.flgDispAllTweenLine);
    SetFlgDispAllTweenLine(m_state.flgDispAllTweenLine);
    ShowEditSwf2();
}

// ---- the start-frame and frame-count boxes ----

void frmMain::ShowFrameNumbers()
{
    const auto &layer = m_state.EditLayer;
    const auto span = layer ? layer->SelectObject() : nullptr;
    const qint32 type = layerType(layer);
    if (!span || type == FolderType) {
        m_txtSFrame->setEnabled(false);
        m_txtFrameCnt->setEnabled(false);
        return;
    }
    const auto show = [this](QLineEdit *box, qint32 value) {
        box->setText(QString::number(value));
        if (m_inNumTextBox && m_inNumTextBox->TextObject() == box)
            m_inNumTextBox->setDefaultString(box->text());
    };
    show(m_txtSFrame, span->StartFrame());
    show(m_txtFrameCnt, span->DispCount());
    const bool textLayer = type == LabelType || type == SoundType || type == ActionType;
    m_txtSFrame->setEnabled(type != BackgroundType);
    // Tweened and fixed spans take their length from their neighbours.
    m_txtFrameCnt->setEnabled(!textLayer && !span->blTween() && !span->blFixed());
}

void frmMain::SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max)
{
    if (!m_inNumTextBox)
        return;
    m_inNumTextBox->setTextObject(box);
    m_inNumTextBox->setMode(mode);
    const auto bound = [](const QVariant &v, auto setWhole, auto setSingle) {
        if (v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double)
            setSingle(v.toFloat());
        else
            setWhole(v.toInt());
    };
    bound(min, [this](int v) { m_inNumTextBox->setMin(v); }, [this](float v) { m_inNumTextBox->setMin(v); });
    bound(max, [this](int v) { m_inNumTextBox->setMax(v); }, [this](float v) { m_inNumTextBox->setMax(v); });
    m_inNumTextBox->RaiseGotFocus();
}

void frmMain::txtFrameCnt_GotFocus()
{
    qint64 most = TypedFrameMax;
    const auto &layer = m_state.EditLayer;
    if (const auto span = layer ? layer->SelectObject() : nullptr) {
        // A longer count would run the span into the next one.
        if (layer->blNext())
            if (const auto next = layer->NextObject())
                most = std::min<qint64>(most, qint64(next->StartFrame()) - span->StartFrame());
        most = std::min<qint64>(most, qint64(INT_MAX) - span->StartFrame() + 1);
    }
    SetNumTextBox(m_txtFrameCnt, 0, TypedFrameMin, clampTyped(most));
}

void frmMain::txtSFrame_GotFocus()
{
    const auto &layer = m_state.EditLayer;
    const auto span = layer ? layer->SelectObject() : nullptr;
    if (!span)
        return;
    qint64 least = TypedFrameMin, most = TypedFrameMax;
    if (layer->blPrevious())
        if (const auto previous = layer->PreviousObject())
            least = previous->blTween() || previous->blFixed() ? qint64(previous->StartFrame()) + 1
                                                                 : qint64(previous->endFrame()) + 1;
    const bool held = span->blTween() || span->blFixed();
    if (layer->blNext())
        if (const auto next = layer->NextObject())
            most = held ? qint64(next->StartFrame()) - 1 : qint64(next->StartFrame()) - span->DispCount();
    qint32 low = clampTyped(least), high = clampTyped(most);
    // Neighbours beyond the typed range leave the span where it is.
    if (least > high || most < low)
        low = high = span->StartFrame();
    SetNumTextBox(m_txtSFrame, 0, low, high);
}

void frmMain::m_inNumTextBox_Validate()
{
    QLineEdit *box = m_inNumTextBox->TextObject();
    const auto &layer = m_state.EditLayer;
    bool changed = false;
    if (box && (box == m_txtSFrame || box == m_txtFrameCnt)) {
        const auto span = layer ? layer->SelectObject() : nullptr;
        if (!span)
            return;
        const qint32 value = vb::CLng(box->text());
        if (box == m_txtSFrame && value != span->StartFrame()) {
            span->setStartFrame(value);
            layer->ChangeStartFrame(layer->SelectIndex(), m_lastFrame);
            m_txtFrameCnt->setText(QString::number(span->DispCount()));
            DispEditTimeLine();
            ShowEditSWFBitmap(0);
            changed = true;
        } else if (box == m_txtFrameCnt && value != span->DispCount()) {
            span->setDispCount(value);
            DispEditTimeLine();
            changed = true;
        }
    } else if (box) {
        const qint32 type = layerType(layer);
        FramePanel *panel = framePanel(type == SoundType        ? FramePanelKind::Sound
                                       : type == BackgroundType ? FramePanelKind::BackGround
                                                                : FramePanelKind::Bitmap);
        if (panel)
            changed = panel->NumTextBox_Validate(*m_inNumTextBox, changed);
    }
    if (changed)
        AddUndoRedoData(1, QString());
}

} // namespace vantor
