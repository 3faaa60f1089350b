#include "ui/options/frmTextView.h"

#include "foundation/FontList.h"
#include "foundation/VBConvert.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace vantor {

namespace {
constexpr int AllEntry = 0;
constexpr int Centre = 2, Left = 0;
constexpr int PositionWidth = 6, ScaleWidth = 12, AngleWidth = 7;
constexpr int ChooserWidth = 80;
constexpr int StartWidth = 720, StartHeight = 400;
constexpr qint32 EventPlay = 0, EventStop = 1, EventStreamPlay = 2;

QString number(float value)
{
    return vb::CStr(value);
}

// Right-aligned in its column; a wider value keeps every character.
QString column(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QString typeTextOf(const TimelineSymbol *symbol)
{
    if (!symbol)
        return QString();
    if (auto *data = dynamic_cast<const clsSymbolData *>(symbol))
        return data->TypeTextEx() + data->OptionText();
    // The pseudo-symbols of label, action, background and folder layers.
    clsSymbolData stand;
    stand.setEType(symbol->eType());
    return stand.TypeTextEx();
}

QString soundText(qint32 event)
{
    switch (event) {
    case EventPlay: return QStringLiteral("＞ [再生]");
    case EventStop: return QStringLiteral("□ [停止]");
    case EventStreamPlay: return QStringLiteral("＞ [ｽﾄﾘｰﾐﾝｸﾞ再生]");
    default: return QStringLiteral("□ [ｽﾄﾘｰﾐﾝｸﾞ停止]");
    }
}

bool isFolder(const clsLayer &layer)
{
    return layer.isFolderLayer();
}

// The layers a hidden folder holds are passed over with it.
qint32 heldLayers(const clsLayer &folder)
{
    const auto object = folder.Folder();
    return object ? std::max(0, object->LayerCount()) : 0;
}
} // namespace

frmTextView::frmTextView(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmTextView"));
    setWindowTitle(QStringLiteral("一覧表示"));
    setSizeGripEnabled(true);
    m_box = new PictureBox(this);
    m_box->setObjectName(QStringLiteral("picFgrdTextView"));
    m_box->setScaleMode(PictureBox::Scale::Pixels);
    m_box->setBackColor(vbRGB(255, 255, 255));
    // Columns of spaces line the numbers up: a fixed-pitch face.
    QFont font(fallbackFontName());
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    m_box->setFont(font);
    m_bar = new QScrollBar(Qt::Vertical, m_box);
    m_bar->setObjectName(QStringLiteral("vscFgrdTextView"));
    m_cboID = new QComboBox(this);
    m_cboID->setObjectName(QStringLiteral("cboID"));
    m_cboID->setFixedWidth(ChooserWidth);
    m_lblID = new QLabel(QStringLiteral("IDで絞込み："), this);
    m_lblID->setObjectName(QStringLiteral("lblID"));

    m_grid = new clsFlexGrid(this);
    m_grid->ColHeight = m_cboID->sizeHint().height() + 1;
    m_grid->CellBackColor = -1;
    m_grid->AddColItem(QStringLiteral("ﾌﾚｰﾑ"), 37, Centre);
    m_grid->AddColItem(QStringLiteral("ｶｳﾝﾄ"), 37, Centre);
    m_grid->AddColItem(QStringLiteral("種別"), 59, Centre);
    m_grid->AddColItem(QStringLiteral("深度"), 37, Centre);
    m_grid->AddColItem(QStringLiteral("ﾏｽｸ"), 30, Centre);
    m_grid->AddColItem(QStringLiteral("ID"), 37, Centre);
    m_grid->AddColItem(QString(), -1, Left);
    m_grid->setVScrollBar(m_bar);
    m_grid->setPictureBox(m_box);

    connect(m_cboID, &QComboBox::currentIndexChanged, this,
            [this] { guarded(QStringLiteral("Sub cboID_Click()"), [this] { fillGrid(); }); });
    connect(m_bar, &QScrollBar::rangeChanged, this, [this] { layoutControls(); });
    resize(StartWidth, StartHeight);
}

frmTextView::~frmTextView() = default;

QString frmTextView::PlacementText(const clsLayerObjElement &element, bool tweenArrives, bool tweenLeaves)
{
    QString text = tweenArrives ? QStringLiteral("⇒ ") : QStringLiteral("◇ ");
    text += QStringLiteral("[ ( ") + column(number(element.X()), PositionWidth) + QLatin1Char(',') +
            column(number(element.Y()), PositionWidth) + QStringLiteral(" )");
    if (element.ScaleX() == element.ScaleY())
        text += column(QLatin1Char('x') + number(element.ScaleX()), ScaleWidth);
    else
        text += column(QLatin1Char('x') + number(element.ScaleX()) + QLatin1Char(':') + number(element.ScaleY()), ScaleWidth);
    text += column(number(element.Angle()), AngleWidth) + QStringLiteral("ﾟ ]");
    if (tweenLeaves)
        text += QStringLiteral(" ⇒");
    return text;
}

void frmTextView::setColLayer(std::shared_ptr<LayerCollection> layers)
{
    m_layers = std::move(layers);
    buildRows();
}

void frmTextView::setColSymbol(const SymbolCollection &symbols)
{
    std::vector<qint32> ids;
    for (const auto &symbol : symbols)
        if (symbol)
            ids.push_back(symbol->ID());
    std::sort(ids.begin(), ids.end());
    const QSignalBlocker quiet(m_cboID);
    m_cboID->clear();
    m_cboID->addItem(QStringLiteral("全て表示"));
    for (qint32 id : ids)
        m_cboID->addItem(QString::number(id), id);
    m_cboID->setCurrentIndex(AllEntry);
    fillGrid();
}

std::vector<clsTextViewData> frmTextView::rowsOf(qint32 frame) const
{
    const auto it = m_rows.find(frame);
    return it == m_rows.end() ? std::vector<clsTextViewData>() : it->second;
}

void frmTextView::buildRows()
{
    m_rows.clear();
    if (!m_layers)
        return;
    const LayerCollection &layers = *m_layers;
    const qint32 count = layers.Count();

    // The first depth number: every layer that shows no placed object
    // (hidden ones, folders, labels, sounds, actions) takes none.
    qint32 depth = count - 1;
    for (qint32 i = 1; i <= count; ++i) {
        const clsLayer &layer = *layers.Item(i);
        const bool visible = layer.Visible(true);
        if (isFolder(layer)) {
            depth -= 1;
            if (!visible) {
                depth -= heldLayers(layer);
                i += heldLayers(layer);
            }
        } else if (!visible) {
            depth -= 1;
        } else {
            const qint32 type = layer.SymbolData() ? layer.SymbolData()->eType() : 0;
            if (SymbolTypeCode::IsFrameEvent(type))
                depth -= 1;
        }
    }

    for (qint32 i = 1; i <= count; ++i) {
        const clsLayer &layer = *layers.Item(i);
        const bool visible = layer.Visible(true);
        if (isFolder(layer)) {
            if (!visible)
                i += heldLayers(layer);
            continue;
        }
        if (!visible)
            continue;
        const TimelineSymbol *symbol = layer.SymbolData().get();
        const QString typeText = typeTextOf(symbol);
        const qint32 id = symbol ? symbol->ID() : 0;
        const clsTextViewData *last = nullptr;
        bool previousTween = false;
        for (const auto &span : layer.Spans()) {
            clsTextViewData row;
            row.setTypeText(typeText);
            row.setID(id);
            row.setClippingDepth(layer.ClippingDepth());
            row.setFrameIndex(span->StartFrame());
            row.setDispCount(span->DispCount());
            std::vector<clsTextViewData> &frame = m_rows[span->StartFrame()];
            switch (span->SymbolType()) {
            case SymbolTypeCode::BackGround:
                continue;
            case SymbolTypeCode::FrameLabel: {
                const auto label = span->ObjectAs<clsObjFrameLabel>();
                row.setEventText(QStringLiteral("■ [") + (label ? label->LabelName() : QString()) + QLatin1Char(']'));
                frame.insert(frame.begin(), row);
                last = &frame.front();
                continue;
            }
            case SymbolTypeCode::Sound: {
                const auto sound = span->ObjectAs<clsObjSound>();
                row.setEventText(soundText(sound ? sound->eEvent() : EventPlay));
                break;
            }
            case SymbolTypeCode::FrameAction: {
                const auto action = span->ObjectAs<clsObjFrameAction>();
                row.setEventText(QStringLiteral("※「") + (action ? action->TimeLineText() : QString()) +
                                 QStringLiteral("」"));
                break;
            }
            default: {
                row.setPlaced(true);
                row.setDepth(depth);
                if (const auto element = span->Element())
                    row.setEventText(PlacementText(*element, previousTween, span->blTween()));
                previousTween = span->blTween();
                break;
            }
            }
            frame.push_back(row);
            last = &frame.back();
        }
        if (last && last->isPlaced() && last->depth() != 0)
            depth -= 1;
    }
    // A frame whose only span was a background holds no rows.
    for (auto it = m_rows.begin(); it != m_rows.end();)
        it = it->second.empty() ? m_rows.erase(it) : std::next(it);
}

void frmTextView::fillGrid()
{
    m_grid->setBlUpdate(false);
    m_grid->Clear();
    m_lines.clear();
    const bool all = m_cboID->currentIndex() <= AllEntry;
    const qint32 chosen = m_cboID->currentData().toInt();
    qint32 previousFrame = -1;
    for (const auto &[frame, rows] : m_rows) {
        for (const clsTextViewData &row : rows) {
            if (!all && row.ID() != chosen)
                continue;
            const QStringList cells{
                row.FrameIndex() != previousFrame ? QString::number(row.FrameIndex()) : QString(),
                QString::number(row.DispCount()),
                row.TypeText(),
                row.depth() != 0 ? QString::number(row.depth()) : QString(),
                row.ClippingDepth() != 0 ? QString::number(row.ClippingDepth()) : QString(),
                (!all || row.ID() >= 1) ? QString::number(row.ID()) : QString(),
                row.EventText()};
            previousFrame = row.FrameIndex();
            const QString line = cells.join(QLatin1Char('\t'));
            m_lines << line;
            m_grid->AddItem(line);
        }
    }
    m_grid->setBlUpdate(true);
}

qint32 frmTextView::minimumClientWidth() const
{
    return m_grid->MinWidth() + m_cboID->width() + m_lblID->sizeHint().width();
}

void frmTextView::layoutControls()
{
    const int w = width(), h = height();
    m_box->setGeometry(0, 0, w, h);
    const int right = m_bar->isVisible() ? m_bar->x() : w;
    const int chooserHeight = m_cboID->sizeHint().height();
    m_cboID->setGeometry(right - m_cboID->width(), 0, m_cboID->width(), chooserHeight);
    const int labelWidth = m_lblID->sizeHint().width();
    m_lblID->setGeometry(m_cboID->x() - labelWidth, 0, labelWidth, chooserHeight);
    m_cboID->raise();
    m_lblID->raise();
    m_grid->Refresh();
}

void frmTextView::showEvent(QShowEvent *event)
{
    setMinimumSize(minimumClientWidth(), m_grid->ColHeight + m_grid->CellHeight + 1);
    ModalDialog::showEvent(event);
    layoutControls();
}

void frmTextView::resizeEvent(QResizeEvent *event)
{
    ModalDialog::resizeEvent(event);
    if (!isMinimized())
        layoutControls();
}

} // namespace vantor
