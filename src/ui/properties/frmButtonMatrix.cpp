/*
 * Edits a colour transform and a pixel offset and shows their effect as a small movie rendered
 * into a preview box. A change goes from a scroll bar or text box into m_matrix, and
 * ShowMatrixPreview then puts the symbol on a one-layer timeline, writes it with MakeSWF and plays
 * the file back into m_view. setMatrixData has to run before setSymbolData, because no preview is
 * made until the first has set m_ready and the second m_symbol. OK has nothing left to collect, as
 * m_matrix is kept up to date during editing; it clears the cancel flag and closes.
 */
#include "ui/properties/frmButtonMatrix.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "project/ProjectState.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int MultPage = 10;
constexpr int ViewWidth = 200, ViewHeight = 150;
// Movies below this version get setblSJis(true) on the font table built for a text sample.
constexpr int FirstUnicodeVersion = 5;
constexpr float SampleFrameRate = 24.0f;
constexpr quint32 WhiteBackground = 0xFFFFFF;

// Text that is not a whole number counts as 0. That covers an empty box and also "12.5", since
// toInt accepts no fraction.
int boxNumber(const QLineEdit *box)
{
    bool ok = false;
    const int v = box->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

QString frmButtonMatrix::SamplePath() { return writablePath(QStringLiteral("ButtonPrev.swf")); }

frmButtonMatrix::frmButtonMatrix(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmButtonMatrix"));
    auto *colour = new QGroupBox(this);
    colour->setObjectName(QStringLiteral("picFraEditColor"));
    auto *grid = new QGridLayout(colour);
    const QString heads[4] = {QStringLiteral("   R = ("), QStringLiteral("   G = ("), QStringLiteral("   B = ("),
                              QStringLiteral("ｱﾙﾌｧ = (")};
    const QString tails[4] = {QStringLiteral("× R ) ＋"), QStringLiteral("× G ) ＋"), QStringLiteral("× B ) ＋"),
                              QStringLiteral("× A ) ＋")};
    const char names[4] = {'R', 'G', 'B', 'A'};
    for (int c = 0; c < 4; ++c) {
        // The boxes start as children of the dialog; adding them to the grid below moves them
        // under the group box.
        m_txtMult[c] = newBox(QStringLiteral("txtMult") + QLatin1Char(names[c]), MinMult, MaxMult);
        m_hscMult[c] = new QScrollBar(Qt::Horizontal, colour);
        m_hscMult[c]->setObjectName(QStringLiteral("hscMult") + QLatin1Char(names[c]));
        m_hscMult[c]->setRange(MinMult, MaxMult);
        m_hscMult[c]->setPageStep(MultPage);
        m_hscMult[c]->setMinimumWidth(120);
        m_txtAdd[c] = newBox(QStringLiteral("txtAdd") + QLatin1Char(names[c]), MinAdd, MaxAdd);
        grid->addWidget(new QLabel(heads[c], colour), c, 0);
        grid->addWidget(m_txtMult[c], c, 1);
        grid->addWidget(m_hscMult[c], c, 2);
        grid->addWidget(new QLabel(QStringLiteral("%"), colour), c, 3);
        grid->addWidget(new QLabel(tails[c], colour), c, 4);
        grid->addWidget(m_txtAdd[c], c, 5);
        // Every change of a multiplier passes through the bar, so the text is rewritten from a
        // value that the bar's range already holds between MinMult and MaxMult.
        connect(m_hscMult[c], &QScrollBar::valueChanged, this, [this, c](int v) {
            m_txtMult[c]->setText(QString::number(v));
            // While the thumb is dragged only the text follows.
            if (!m_hscMult[c]->isSliderDown())
                guarded(QStringLiteral("Sub hscMult_Change()"), [this, c] { onBarChanged(c); });
        });
        // Catches up after a drag, when valueChanged left out onBarChanged. A thumb released where
        // it started writes no sample, because onBarChanged compares first.
        connect(m_hscMult[c], &QScrollBar::sliderReleased, this,
                [this, c] { guarded(QStringLiteral("Sub hscMult_Change()"), [this, c] { onBarChanged(c); }); });
        // A typed multiplier only moves the bar, and the bar's valueChanged does the rest. Typing
        // 150 sets the bar to 150, which stores the value and redraws; a number equal to the bar's
        // value emits no signal.
        connect(m_txtMult[c]->findChild<clsNumTextBox *>(), &clsNumTextBox::Validate, this, [this, c](bool &) {
            m_hscMult[c]->setValue(boxNumber(m_txtMult[c]));
        });
        // The addends have no bar, so this handler changes the transform directly.
        connect(m_txtAdd[c]->findChild<clsNumTextBox *>(), &clsNumTextBox::Validate, this, [this, c](bool &) {
            guarded(QStringLiteral("Sub m_ntxtAddColor_Validate()"), [this, c] { onAddTyped(c); });
        });
    }
    auto *offset = new QGroupBox(this);
    offset->setObjectName(QStringLiteral("picFraOffset"));
    m_offsetX = newBox(QStringLiteral("txtOffsetX"), MinOffset, MaxOffset);
    m_offsetY = newBox(QStringLiteral("txtOffsetY"), MinOffset, MaxOffset);
    auto *offsetGrid = new QGridLayout(offset);
    offsetGrid->addWidget(new QLabel(QStringLiteral("オフセットX："), offset), 0, 0);
    offsetGrid->addWidget(m_offsetX, 0, 1);
    offsetGrid->addWidget(new QLabel(QStringLiteral("オフセットY："), offset), 0, 2);
    offsetGrid->addWidget(m_offsetY, 0, 3);
    connect(m_offsetX->findChild<clsNumTextBox *>(), &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtOffsetX_Validate()"), [this] { onOffsetTyped(true); });
    });
    connect(m_offsetY->findChild<clsNumTextBox *>(), &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtOffsetY_Validate()"), [this] { onOffsetTyped(false); });
    });

    m_view = new PictureBox(this);
    m_view->setObjectName(QStringLiteral("picPreView"));
    m_view->setScaleMode(PictureBox::Scale::Pixels);
    m_view->setBackColor(vbRGB(255, 255, 255));
    m_view->setBorder(true);
    // Two extra pixels on each axis leave room for the border around the picture.
    m_view->setFixedSize(ViewWidth + 2, ViewHeight + 2);

    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    QBoxLayout *buttons = okCancelRow(m_ok, m_cancelButton);
    auto *left = new QVBoxLayout;
    left->addWidget(colour);
    left->addWidget(offset);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_view, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        setBlCancel(false);
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// The controller must stay a child of its box, because the constructor and setMatrixData look it
// up there with findChild.
QLineEdit *frmButtonMatrix::newBox(const QString &name, int min, int max)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaximumWidth(56);
    auto *controller = new clsNumTextBox(box);
    controller->setTextObject(box);
    controller->setMode(1);
    controller->setMin(min);
    controller->setMax(max);
    return box;
}

// Loads the transform into m_matrix first and into the controls second. The colour filter is
// copied, so editing does not touch the caller's filter; a transform without one starts from a
// default clsFilterEditColor.
void frmButtonMatrix::setMatrixData(const clsButtonMatrix &matrix)
{
    m_matrix->setTranslatePos(matrix.TranslatePos());
    m_matrix->fltEditColor = matrix.fltEditColor ? matrix.fltEditColor->Copy() : std::make_shared<clsFilterEditColor>();
    m_offsetX->setText(QString::number(m_matrix->TranslatePosX()));
    m_offsetY->setText(QString::number(m_matrix->TranslatePosY()));
    const auto &mult = m_matrix->fltEditColor->MultRGBA();
    const auto &add = m_matrix->fltEditColor->AddRGBA();
    for (int c = 0; c < 4; ++c) {
        // m_matrix already holds these numbers, so for a value within the bar's range the signal
        // reaches onBarChanged and ends at its comparison. The text is set separately because
        // setValue emits nothing when the bar already has the value, as with 0 on a new bar.
        m_hscMult[c]->setValue(mult[c]);
        m_txtMult[c]->setText(QString::number(mult[c]));
        m_txtAdd[c]->setText(QString::number(add[c]));
    }
    // The default strings follow the loaded values, so that they match what the boxes now show.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (auto *c = box->findChild<clsNumTextBox *>())
            c->setDefaultString(box->text());
    m_ready = true;
}

void frmButtonMatrix::setSymbolData(SymbolPtr symbol)
{
    m_symbol = std::move(symbol);
    const SymbolDefinition *def = m_symbol ? m_symbol->PropertyData() : nullptr;
    // Without a symbol or its property data the size counts as 0 by 0 and the sample gets the
    // view's size. Each axis is decided separately: 300 by 100 in a 200 by 150 view gives 300 by
    // 150.
    const int w = def ? def->Width() : 0, h = def ? def->height() : 0;
    // The sample is never smaller than the view.
    m_sampleSize = QSize(std::max(w, m_view->innerWidth()), std::max(h, m_view->innerHeight()));
    guarded(QStringLiteral("Sub ShowMatrixPreview()"), [this] { ShowMatrixPreview(); });
}

void frmButtonMatrix::onBarChanged(int channel)
{
    // Changes one channel in a copy of all four and hands the whole set back through the setter.
    // The comparison before that stops repeated signals, each of which would write another movie.
    auto mult = m_matrix->fltEditColor->MultRGBA();
    const int v = m_hscMult[channel]->value();
    if (mult[channel] == v)
        return;
    mult[channel] = v;
    m_matrix->fltEditColor->setMultRGBA(mult);
    ShowMatrixPreview();
}

// A box left with its old number returns at the comparison and writes no new sample.
void frmButtonMatrix::onAddTyped(int channel)
{
    auto add = m_matrix->fltEditColor->AddRGBA();
    const int v = boxNumber(m_txtAdd[channel]);
    if (add[channel] == v)
        return;
    add[channel] = v;
    m_matrix->fltEditColor->setAddRGBA(add);
    ShowMatrixPreview();
}

// Serves both axes: x is true for the horizontal offset and false for the vertical one.
void frmButtonMatrix::onOffsetTyped(bool x)
{
    const int v = boxNumber(x ? m_offsetX : m_offsetY);
    if (v == (x ? m_matrix->TranslatePosX() : m_matrix->TranslatePosY()))
        return;
    if (x)
        m_matrix->setTranslatePosX(v);
    else
        m_matrix->setTranslatePosY(v);
    ShowMatrixPreview();
}

// Builds a throwaway timeline for the symbol, writes it to disk and renders that file. Going
// through MakeSWF shows what the movie writer makes of the transform instead of an imitation
// painted here.
void frmButtonMatrix::ShowMatrixPreview()
{
    if (!m_ready || !m_symbol)
        return;
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(m_symbol);
    layer->Add(0);
    const auto span = layer->SelectObject();
    const auto element = span ? span->Element() : nullptr;
    if (!element)
        return;
    // A sprite's base point is added to the offset: base 30 and offset 5 place it at x = 35. Other
    // symbols are placed by the offset alone.
    float x = 0, y = 0;
    if (const auto sprite = m_symbol->PropertyAs<clsPropertySprite>()) {
        x = float(sprite->baseX());
        y = float(sprite->baseY());
    }
    element->setX(x + float(m_matrix->TranslatePosX()));
    element->setY(y + float(m_matrix->TranslatePosY()));
    element->inFilter()->setFltEditColor(m_matrix->fltEditColor);
    element->inFilter()->setBlEditColor(true);
    LayerCollection layers;
    layers.Add(layer);

    MainWindowServices *main = mainWindow();
    // A text symbol gets a font table of its own, filled from just this text. A sprite uses the
    // project's table if there is a main window; in the remaining cases the pointer stays null.
    std::shared_ptr<clsFontAdmin> fonts;
    if (m_symbol->eType() == SymbolTypeCode::Text) {
        fonts = std::make_shared<clsFontAdmin>();
        fonts->setblSJis(ProjectSWFVersion() < FirstUnicodeVersion);
        if (const auto text = m_symbol->PropertyAs<clsPropertyText>())
            fonts->SetOutLine(*text);
    } else if (m_symbol->eType() == SymbolTypeCode::Sprite && main) {
        fonts = main->project().inFontAdmin();
    }
    // Stays empty when the project has a symbol collection, and the sample is then built from that
    // collection. Otherwise it holds just this symbol, which lets the preview work without a main
    // window.
    SymbolCollection own;
    if (!main || !main->project().colSymbol())
        own.Add(m_symbol);
    const SymbolCollection &library = own.Count() ? own : *main->project().colSymbol();
    const float rate = main ? main->project().ProjectFrameRate() : SampleFrameRate;
    // Only the low 24 bits, the colour itself, are kept. Without a main window the background is
    // white.
    const quint32 back = main ? main->canvasBackgroundColor() & 0xFFFFFF : WhiteBackground;
    const QString path = SamplePath();
    // The old sample is removed first, so the exists check further down does not pick up a file
    // from an earlier call. If no file is written, the view stays cleared.
    QFile::remove(path);
    // Counted before the write, so an attempt that leaves no file is counted too.
    ++m_samples;
    // The writer takes twips, 20 to a pixel: a sample of 200 by 150 pixels is passed as 4000 by
    // 3000.
    MakeSWF(m_sampleSize.width() * SwfTwipsPerPixel, m_sampleSize.height() * SwfTwipsPerPixel, rate, library, layers, fonts,
            toStoredPath(path), nullptr, false, qint32(back), nullptr, false, false);
    m_view->clearPicture();
    m_view->Cls();
    if (QFile::exists(path) && m_player.load(path)) {
        // The painter ends with this block, before Refresh shows the image.
        QPainter p(&m_view->image());
        m_player.render(p, QRectF(0, 0, m_view->innerWidth(), m_view->innerHeight()));
    }
    m_view->Refresh();
}

} // namespace vantor
