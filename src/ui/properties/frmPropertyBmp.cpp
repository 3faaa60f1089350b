#include "ui/properties/frmPropertyBmp.h"

#include "ui/properties/ColorBars.h"

#include "foundation/ShellDialogs.h"
#include "media/LoadImageToDib.h"
#include "media/clsDib.h"
#include "model/library/clsPropertyBmp.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtEndian>

namespace vantor {

namespace {
constexpr int BarWidth = 120;
constexpr int SwatchSide = 40;
constexpr int MaxChannel = 255;
constexpr int MaxQuality = 100;
constexpr int NoEdge = 0;
constexpr int EdgeRange = 1;
constexpr int EdgeBlur = 2;
constexpr int MaxBlur = 10;
constexpr int MaxRange = 500;
constexpr int PreviewWidth = 320;
constexpr int PreviewHeight = 240;
const QString BitmapFilter = QStringLiteral("ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif)") + QChar(0)
                             + QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif") + QChar(0);

int maxAmount(int kind)
{
    return kind == EdgeBlur ? MaxBlur : MaxRange;
}

// The picture's size from its BITMAPINFOHEADER (the height is negative
// for rows stored top-down).
QSize dibSize(const clsDib &dib)
{
    const QByteArray header = dib.InfoHeader();
    if (header.size() < 12)
        return {};
    const qint32 w = qFromLittleEndian<qint32>(header.constData() + 4);
    const qint32 h = qFromLittleEndian<qint32>(header.constData() + 8);
    return QSize(qMax(0, w), h < 0 ? -h : h);
}

QLineEdit *narrow(QLineEdit *box)
{
    box->setMaximumWidth(56);
    return box;
}
} // namespace

frmPropertyBmp::frmPropertyBmp(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("画像のプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyBmp"));
    m_fileName = new FileNameLabel(this);
    m_fileName->setMinimumWidth(PreviewWidth);
    m_browse = FileNameLabel::newBrowseButton(this);

    m_picSymbol = new PictureBox(this);
    m_picSymbol->setObjectName(QStringLiteral("picSymbol"));
    m_picSymbol->setScaleMode(PictureBox::Scale::Pixels);
    m_picSymbol->setFixedSize(PreviewWidth, PreviewHeight);
    m_picSymbol->setBackColor(SysColor(15));
    m_picSymbol->installEventFilter(this);
    m_hscView = new QScrollBar(Qt::Horizontal, this);
    m_hscView->setObjectName(QStringLiteral("hscView"));
    m_vscView = new QScrollBar(Qt::Vertical, this);
    m_vscView->setObjectName(QStringLiteral("vscView"));
    for (QScrollBar *bar : {m_hscView, m_vscView}) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }

    m_toumei = new TriCheckBox(QStringLiteral("透過色を指定"), this);
    m_toumei->setObjectName(QStringLiteral("chkToumei"));
    m_colorGroup = new QGroupBox(QStringLiteral("透過色"), this);
    m_colorGroup->setObjectName(QStringLiteral("picFraToumeiColor"));
    m_hscR = newBar(QStringLiteral("hscR"), 0, MaxChannel, BarWidth);
    m_hscG = newBar(QStringLiteral("hscG"), 0, MaxChannel, BarWidth);
    m_hscB = newBar(QStringLiteral("hscB"), 0, MaxChannel, BarWidth);
    m_txtR = narrow(newNumBox(QStringLiteral("txtR"), 0, 0, MaxChannel));
    m_txtG = narrow(newNumBox(QStringLiteral("txtG"), 0, 0, MaxChannel));
    m_txtB = narrow(newNumBox(QStringLiteral("txtB"), 0, 0, MaxChannel));
    m_swatch = NewColorSwatch(m_colorGroup, SwatchSide);
    m_swatch->installEventFilter(this);
    auto *colorGrid = new QGridLayout(m_colorGroup);
    const std::tuple<QString, QScrollBar *, QLineEdit *> rows[] = {{QStringLiteral("赤："), m_hscR, m_txtR},
                                                                   {QStringLiteral("緑："), m_hscG, m_txtG},
                                                                   {QStringLiteral("青："), m_hscB, m_txtB}};
    int r = 0;
    for (const auto &[caption, bar, box] : rows) {
        colorGrid->addWidget(new QLabel(caption, m_colorGroup), r, 0);
        colorGrid->addWidget(bar, r, 1);
        colorGrid->addWidget(box, r, 2);
        ++r;
    }
    colorGrid->addWidget(m_swatch, 0, 3, 3, 1);

    m_edgeGroup = new QGroupBox(QStringLiteral("エッジの処理"), this);
    m_edgeGroup->setObjectName(QStringLiteral("picFraEdge"));
    m_edge = new QComboBox(m_edgeGroup);
    m_edge->setObjectName(QStringLiteral("cboEdge"));
    m_edge->addItem(QStringLiteral("処理しない"), NoEdge);
    m_edge->addItem(QStringLiteral("ぼかし"), EdgeBlur);
    m_edge->addItem(QStringLiteral("色範囲"), EdgeRange);
    m_edge->setCurrentIndex(-1);
    m_lblEdge = new QLabel(QStringLiteral("："), m_edgeGroup);
    m_lblEdge->setObjectName(QStringLiteral("lblEdge"));
    m_shadingNum = narrow(newNumBox(QStringLiteral("txtShadingNum"), 0, 1, MaxRange));
    m_shadingNum->setParent(m_edgeGroup);
    m_shadingNum->setEnabled(false);
    auto *edgeRow = new QHBoxLayout(m_edgeGroup);
    edgeRow->addWidget(m_edge);
    edgeRow->addWidget(m_lblEdge);
    edgeRow->addWidget(m_shadingNum);
    edgeRow->addStretch(1);

    auto *jpegGroup = new QGroupBox(QStringLiteral("JPEG圧縮"), this);
    jpegGroup->setObjectName(QStringLiteral("picFraJpeg"));
    m_jpeg = new TriCheckBox(QStringLiteral("JPEG圧縮する"), jpegGroup);
    m_jpeg->setObjectName(QStringLiteral("chkJpeg"));
    m_txtQuality = narrow(newNumBox(QStringLiteral("txtJpegQuality"), 0, 0, MaxQuality));
    m_hscQuality = newBar(QStringLiteral("hscJpegQuality"), 0, MaxQuality, BarWidth);
    auto *jpegGrid = new QGridLayout(jpegGroup);
    jpegGrid->addWidget(m_jpeg, 0, 0, 1, 3);
    jpegGrid->addWidget(new QLabel(QStringLiteral("品質："), jpegGroup), 1, 0);
    jpegGrid->addWidget(m_hscQuality, 1, 1);
    jpegGrid->addWidget(m_txtQuality, 1, 2);

    m_linkage = new LinkageGroup(QStringLiteral("空欄時は「ファイル名」が識別子になります"), this);
    m_id = narrow(newIDBox());

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);
    auto *view = new QGridLayout;
    view->setSpacing(0);
    view->addWidget(m_picSymbol, 0, 0);
    view->addWidget(m_vscView, 0, 1);
    view->addWidget(m_hscView, 1, 0);
    auto *left = new QVBoxLayout;
    left->addLayout(fileRow);
    left->addLayout(view);
    left->addStretch(1);
    auto *idRow = new QHBoxLayout;
    idRow->addStretch(1);
    idRow->addWidget(new QLabel(QStringLiteral("ID："), this));
    idRow->addWidget(m_id);
    auto *right = new QVBoxLayout;
    right->addWidget(m_toumei);
    right->addWidget(m_colorGroup);
    right->addWidget(m_edgeGroup);
    right->addWidget(jpegGroup);
    right->addWidget(m_linkage);
    right->addLayout(idRow);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow());

    const std::pair<QScrollBar *, QLineEdit *> barBoxes[] = {
        {m_hscR, m_txtR}, {m_hscG, m_txtG}, {m_hscB, m_txtB}, {m_hscQuality, m_txtQuality}};
    for (auto [bar, box] : barBoxes) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, box](int v) {
            box->setText(QString::number(v));
            controllerOf(box)->setDefaultString(box->text());
            if (bar != m_hscQuality)
                paintSwatch();
        });
        connect(controllerOf(box), &clsNumTextBox::Validate, this, [bar, box](bool &) {
            if (!box->text().trimmed().isEmpty())
                bar->setValue(boxLong(box->text(), bar->value()));
        });
    }
    connect(controllerOf(m_shadingNum), &clsNumTextBox::Validate, this, [this](bool &) {
        if (!m_shadingNum->text().trimmed().isEmpty())
            m_work->setShadingNum(boxLong(m_shadingNum->text(), m_work->ShadingNum()));
    });
    connect(m_edge, &QComboBox::activated, this, [this] { onEdgeClicked(); });
    connect(m_toumei, &TriCheckBox::valueChanged, this, [this] { onToumeiClicked(); });
    connect(m_hscView, &QScrollBar::valueChanged, this, [this] { drawPreview(); });
    connect(m_vscView, &QScrollBar::valueChanged, this, [this] { drawPreview(); });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdBrowse_Click()"), [this] { browse(); }); });

    m_work = std::make_shared<clsPropertyBmp>();
    m_colorGroup->hide();
    m_edgeGroup->hide();
    paintSwatch();
}

frmPropertyBmp::~frmPropertyBmp() = default;

ColorBars frmPropertyBmp::colorBars() const { return ColorBars{{m_hscR, m_hscG, m_hscB}, {m_txtR, m_txtG, m_txtB}}; }

void frmPropertyBmp::paintSwatch() { PaintColorSwatch(*m_swatch, colorBars().bars); }

void frmPropertyBmp::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_ready = false;
    m_symbol = std::move(symbol);
    const auto bitmap = m_symbol->PropertyAs<clsPropertyBmp>();
    std::shared_ptr<SymbolDefinition> copy;
    if (bitmap)
        bitmap->CopyTo(copy);
    m_work = std::dynamic_pointer_cast<clsPropertyBmp>(copy);
    if (!m_work)
        m_work = std::make_shared<clsPropertyBmp>();
    // An amount read from a file was never reset by a change of kind and
    // may lie outside its kind's range.
    m_work->setShadingNum(qBound(1, m_work->ShadingNum(), maxAmount(m_work->ShadingType())));
    m_linkage->fill(*m_symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    m_fileName->setPath(m_symbol->FilePathName());
    m_previewBack = toRgb(m_picSymbol->BackColor()) & 0xFFFFFF;
    loadPreview(m_symbol->FilePathName());
    ShowColorBars(colorBars(), m_work->ToumeiColor());
    int entry = 0;
    if (m_work->blShading())
        for (int i = 1; i < m_edge->count(); ++i)
            if (m_edge->itemData(i).toInt() == m_work->ShadingType())
                entry = i;
    m_edge->setCurrentIndex(entry);
    onEdgeClicked();
    m_toumei->setTicked(m_work->blToumei());
    onToumeiClicked();
    m_jpeg->setTicked(m_work->blJpegComp());
    m_hscQuality->setValue(m_work->JpegQuality());
    m_txtQuality->setText(QString::number(m_hscQuality->value()));
    acceptShownNumbers();
    m_ready = true;
    drawPreview();
}

void frmPropertyBmp::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    m_ready = false;
    enterMultiSelection(symbols);
    m_work = std::make_shared<clsPropertyBmp>();
    const int n = int(symbols.size());
    QString file = symbols.isEmpty() ? QString() : symbols.first()->FilePathName();
    int toumei = 0, jpeg = 0;
    bool colorsDiffer = false, edgeDiffers = false, qualityDiffers = false;
    std::shared_ptr<clsPropertyBmp> first;
    for (const auto &symbol : symbols) {
        if (symbol->FilePathName() != file)
            file.clear();
        const auto bitmap = symbol->PropertyAs<clsPropertyBmp>();
        if (!bitmap)
            continue;
        if (!first)
            first = bitmap;
        toumei += bitmap->blToumei() ? 1 : 0;
        jpeg += bitmap->blJpegComp() ? 1 : 0;
        colorsDiffer = colorsDiffer || bitmap->ToumeiColor() != first->ToumeiColor();
        edgeDiffers = edgeDiffers || !bitmap->blShading() || bitmap->ShadingType() != first->ShadingType()
                      || bitmap->ShadingNum() != first->ShadingNum();
        qualityDiffers = qualityDiffers || bitmap->JpegQuality() != first->JpegQuality();
    }
    m_fileName->setPath(file);
    SetMultiCheck(m_toumei, toumei, n);
    SetMultiCheck(m_jpeg, jpeg, n);
    m_linkage->fillMulti(symbols);
    ShowColorBars(colorBars(), first && !colorsDiffer ? std::optional<qint32>(first->ToumeiColor()) : std::nullopt);
    if (first && !edgeDiffers) {
        m_work->setShadingType(first->ShadingType());
        m_work->setShadingNum(qBound(1, first->ShadingNum(), maxAmount(first->ShadingType())));
        m_work->setblShading(true);
        for (int i = 1; i < m_edge->count(); ++i)
            if (m_edge->itemData(i).toInt() == first->ShadingType())
                m_edge->setCurrentIndex(i);
        onEdgeClicked();
    } else {
        m_edge->setCurrentIndex(-1);
        m_lblEdge->setText(QStringLiteral("："));
        m_shadingNum->setEnabled(false);
    }
    onToumeiClicked();
    if (first && !qualityDiffers) {
        m_hscQuality->setValue(first->JpegQuality());
        m_txtQuality->setText(QString::number(m_hscQuality->value()));
    } else {
        m_txtQuality->clear();
    }
    m_id->clear();
    m_id->setEnabled(false);
    acceptShownNumbers();
    m_ready = true;
    if (!file.isEmpty()) {
        m_previewBack = toRgb(m_picSymbol->BackColor()) & 0xFFFFFF;
        loadPreview(file);
        drawPreview();
    }
}

void frmPropertyBmp::onEdgeClicked()
{
    const int entry = m_edge->currentIndex();
    if (entry <= 0) {
        m_lblEdge->setText(QStringLiteral("："));
        m_shadingNum->setEnabled(false);
        m_work->setblShading(false);
        return;
    }
    const int kind = m_edge->itemData(entry).toInt();
    m_lblEdge->setText(kind == EdgeBlur ? QStringLiteral("強度：") : QStringLiteral("範囲："));
    controllerOf(m_shadingNum)->setMax(maxAmount(kind));
    // A new kind resets the amount to its own default.
    m_work->setShadingType(kind);
    m_work->setShadingNum(qBound(1, m_work->ShadingNum(), maxAmount(kind)));
    m_shadingNum->setText(QString::number(m_work->ShadingNum()));
    controllerOf(m_shadingNum)->setDefaultString(m_shadingNum->text());
    m_shadingNum->setEnabled(true);
    m_work->setblShading(true);
}

void frmPropertyBmp::onToumeiClicked()
{
    const bool on = m_toumei->isTicked();
    m_colorGroup->setVisible(on);
    m_edgeGroup->setVisible(on);
    if (m_dib) {
        // The image's own transparency shows only while no colour is keyed.
        m_dib->setblBlend(!on);
        if (m_ready && m_dib->blHasBlend())
            drawPreview();
    }
}

bool frmPropertyBmp::loadPreview(const QString &path)
{
    if (path.isEmpty())
        return false;
    std::unique_ptr<clsDib> dib = LoadImageToDib(path, true);
    if (!dib)
        return false;
    const QSize size = dibSize(*dib);
    if (size.isEmpty())
        return false;
    m_dib = std::move(dib);
    m_dibSize = size;
    m_dib->setBlendColor(m_previewBack);
    onToumeiClicked();
    const std::pair<QScrollBar *, int> axes[] = {{m_hscView, size.width() - m_picSymbol->innerWidth()},
                                                 {m_vscView, size.height() - m_picSymbol->innerHeight()}};
    for (auto [bar, beyond] : axes) {
        QSignalBlocker quiet(bar);
        bar->setValue(0);
        bar->setRange(0, qMax(0, beyond));
        bar->setEnabled(beyond > 0);
        bar->setPageStep(bar == m_hscView ? m_picSymbol->innerWidth() : m_picSymbol->innerHeight());
    }
    return true;
}

void frmPropertyBmp::drawPreview()
{
    if (!m_ready)
        return;
    m_picSymbol->Cls();
    if (m_dib) {
        QPainter p(&m_picSymbol->image());
        m_dib->Draw(p, -m_hscView->value(), -m_vscView->value());
    }
    m_picSymbol->Refresh();
}

void frmPropertyBmp::browse()
{
    const QString path = ShowOpenFileDialog(this, BitmapFilter, m_fileName->path(), QString(), QString(), 0, 0);
    if (path.isEmpty())
        return;
    m_ready = false;
    const bool loaded = loadPreview(path);
    m_ready = true;
    // An image that does not decode leaves the previous file and preview.
    if (!loaded)
        return;
    m_fileName->setPath(path);
    drawPreview();
}

void frmPropertyBmp::onSwatchClicked()
{
    PickColorForBars(this, {m_hscR, m_hscG, m_hscB});
}

void frmPropertyBmp::pickAt(const QPoint &pos)
{
    if (!m_colorGroup->isVisible() || !m_dib)
        return;
    const QPoint inImage = pos + QPoint(m_hscView->value(), m_vscView->value());
    if (!QRect(QPoint(0, 0), m_dibSize).contains(inImage) || !m_picSymbol->image().rect().contains(pos))
        return;
    const QColor c = QColor::fromRgb(m_picSymbol->image().pixel(pos));
    m_hscR->setValue(c.red());
    m_hscG->setValue(c.green());
    m_hscB->setValue(c.blue());
    paintSwatch();
    m_work->setToumeiColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool frmPropertyBmp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease) {
        guarded(QStringLiteral("Sub picBackColor_Click()"), [this] { onSwatchClicked(); });
        return true;
    }
    if (watched == m_picSymbol
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            guarded(QStringLiteral("Sub picSymbol_MouseDown()"), [this, mouse] { pickAt(mouse->position().toPoint()); });
    }
    return SymbolDialogBase::eventFilter(watched, event);
}

void frmPropertyBmp::ApplyBmpProperty(clsSymbolData &symbol)
{
    const auto bitmap = symbol.PropertyAs<clsPropertyBmp>();
    if (!bitmap)
        return;
    if (!m_toumei->isGrey()) {
        bitmap->setblToumei(m_toumei->isTicked());
        // Only the channels typed or shown: several bitmaps of different
        // colours keep the channels left empty.
        if (!m_txtR->text().isEmpty())
            bitmap->setToumeiColorRed(quint8(m_hscR->value()));
        if (!m_txtG->text().isEmpty())
            bitmap->setToumeiColorGreen(quint8(m_hscG->value()));
        if (!m_txtB->text().isEmpty())
            bitmap->setToumeiColorBlue(quint8(m_hscB->value()));
    }
    if (m_edge->currentIndex() >= 0) {
        bitmap->setblShading(m_work->blShading());
        if (m_work->blShading()) {
            bitmap->setShadingType(m_work->ShadingType());
            bitmap->setShadingNum(qBound(1, m_work->ShadingNum(), maxAmount(m_work->ShadingType())));
        }
    }
    if (!m_jpeg->isGrey())
        bitmap->setblJpegComp(m_jpeg->isTicked());
    if (!m_txtQuality->text().isEmpty())
        bitmap->setJpegQuality(m_hscQuality->value());
    if (!m_fileName->path().isEmpty())
        symbol.setFilePathName(m_fileName->path());
    m_linkage->store(symbol, false);
}

bool frmPropertyBmp::store()
{
    applyToEdited(m_id, [this](clsSymbolData &symbol) { ApplyBmpProperty(symbol); });
    if (!isMultiSelection())
        m_symbol->setObjectName(m_linkage->txtObjectName()->text());
    return true;
}

} // namespace vantor
