/*
 * Builds and runs a modal editor for the filter set of an object: a list of seven tickable entries
 * on the left and, on the right, the page of the selected entry. The pages write straight into the
 * bound set, and done() copies the backup taken by setObjFilter back when the dialog ends as
 * cancelled. A control's signal leads to a handler that compares the new value with the stored
 * one, writes it if it differs and ends in PreviewRule. m_code routes the page shared by four
 * filters, and m_loading keeps the filling of controls from being taken for edits. setObjFilter
 * has to bind a set before the controls are used.
 */
#include "ui/filters/frmFilterEdit.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsFilterEditColor.h"
#include "platform/MessageSink.h"
#include "swf/mdlSWFTag.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace vantor {

namespace {

// One row of the filter list. The row order matters as well as the code: setObjFilter lists the
// on/off flags in this same order.
struct Entry {
    const char *text;
    // Stored in the list item under Qt::UserRole, where SwitchPage reads it back into m_code.
    int code;
};
// The list's fixed entries; the code is the SWF filter ID, -1 the colour
// transform, which is no SWF filter.
constexpr Entry kEntries[] = {
    {"カラー", -1}, {"カラーマトリクス", 6}, {"コンボリューション行列", 5}, {"ベベル", 3},
    {"ドロップシャドウ", 0}, {"グロー", 2}, {"ブラー", 1},
};
// Codes 0 to 3 are the filters edited on the shared page, so a handler can test for that page with
// "m_code < 0 || m_code > kBevel"; -1, 5 and 6 fall outside.
constexpr int kDropShadow = 0, kBlur = 1, kGlow = 2, kBevel = 3, kConvolution = 5, kColorMatrix = 6,
              kEditColor = -1;

// The passes the filter records can hold: 5 bits, the bevel's 4.
constexpr int kMaxPasses = 31;
constexpr int kMaxBevelPasses = 15;
// The widest addend the colour transform record keeps.
constexpr int kMaxAddend = 16383;
// The SWF strength is an 8.8 fixed-point number: 255.99 × 256 is about 65533, which still fits its
// 16 bits, while 256 would not.
constexpr float kMaxStrength = 255.99f;

// The dynamic property in which a swatch label carries its packed colour, so that the colour can
// be read back without taking the palette apart.
const QString kSwatchProperty = QStringLiteral("swatchRgb");

// The counterpart of the vb::CSng call in keepReal: reals go into the boxes through this function
// and come out through that one.
QString text(float v) { return vb::CStr(v); }

// One channel of a colour's red, green, blue and alpha set to v; false when
// it held v already.
bool changeChannel(clsFilterEditColor::Block &rgba, int channel, int v)
{
    // The channel is used as an index without a check; the callers pass 0 to 3 in the order red,
    // green, blue, alpha.
    int &held = rgba[std::size_t(channel)];
    if (held == v)
        return false;
    held = v;
    return true;
}

// A width of 0 or less sizes the label to its caption and ignores h. The parent widget owns the
// label.
QLabel *label(QWidget *parent, const QString &caption, int x, int y, int w = -1, int h = 21)
{
    auto *l = new QLabel(caption, parent);
    l->move(x, y);
    if (w > 0)
        l->resize(w, h);
    else
        l->adjustSize();
    return l;
}

// The box alone checks nothing: a range or a Validate signal comes from the clsNumTextBox that
// numBox attaches afterwards.
QLineEdit *edit(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 21);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The y passed in is that of the 21 pixel high text box beside it; the added 2 centres the 17
// pixel high bar on that box, as (21 - 17) / 2 = 2.
QScrollBar *bar(QWidget *parent, const QString &name, int lo, int hi, int x, int y, int w)
{
    auto *b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(name);
    b->setRange(lo, hi);
    b->setSingleStep(1);
    b->setPageStep(10);
    b->setGeometry(x, y + 2, w, 17);
    return b;
}

// The range of coordinates is pixels, so that the controls placed on a page and the frame drawn on
// it use the same unit.
PictureBox *page(QWidget *parent, const QString &name, const QRect &r)
{
    auto *p = new PictureBox(parent);
    p->setObjectName(name);
    p->setScaleMode(PictureBox::Scale::Pixels);
    p->setGeometry(r);
    return p;
}

// Ownership is split: the caller keeps the returned frame, while the picture box it draws on stays
// with its Qt parent.
std::unique_ptr<clsFrame> frame(PictureBox *box, const QString &caption)
{
    auto f = std::make_unique<clsFrame>();
    f->setPictureBox(box);
    f->setCaption(caption);
    return f;
}

} // namespace

// Builds the whole dialog unbound, with the colour page in front. The list is filled before its
// signals are connected, so setting the first ticks calls no handler.
frmFilterEdit::frmFilterEdit(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmFilterEdit"));
    setWindowTitle(QStringLiteral("フィルタ"));
    setFixedSize(612, 346);

    // Both preset tables have to be loaded before the pages are built, because buildMatrixPage and
    // buildConvolutionPage make one menu action for each preset found in them.
    m_convPresets = InitConvolutionPresetTbl();
    m_matrixPresets = InitColorMatrixPresetTbl();

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstChkFilter"));
    m_list->setGeometry(8, 10, 172, 150);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Entry &e : kEntries) {
        auto *item = new QListWidgetItem(QString::fromUtf8(e.text), m_list);
        item->setData(Qt::UserRole, e.code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_verInfo = new QLabel(QStringLiteral("SWF8以降でのみ有効"), this);
    m_verInfo->setObjectName(QStringLiteral("lblVerInfo"));
    m_verInfo->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_verInfo->setGeometry(8, 166, 172, 18);
    m_verInfo->hide();

    // The four pages lie on the same rectangle. SwitchPage hides them and shows the one that
    // belongs to the selected entry.
    const QRect area(188, 4, 416, 300);
    m_pageColor = page(this, QStringLiteral("picFraEditColor"), area);
    m_pageMatrix = page(this, QStringLiteral("picFraColorMatrix"), area);
    m_pageConv = page(this, QStringLiteral("picFraConvolution"), area);
    m_pageShared = page(this, QStringLiteral("picFrame1"), area);
    buildColorPage();
    buildMatrixPage();
    buildConvolutionPage();
    buildSharedPage();

    m_preview = new QCheckBox(QStringLiteral("プレビュー"), this);
    m_preview->setObjectName(QStringLiteral("chkPreview"));
    m_preview->setGeometry(8, 314, 120, 22);
    m_ok = newOkButton();
    m_ok->setGeometry(424, 312, 86, 26);
    m_cancelButton = newCancelButton();
    m_cancelButton->setGeometry(516, 312, 88, 26);

    // The page switch also stores the tick of the newly selected row, so selecting an unticked row
    // leaves its filter off.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { guarded(QStringLiteral("Sub lstChkFilter_Click()"), [this] { SwitchPage(); }); });
    // A tick reaches the filter set through SwitchPage alone. For a row that is not current,
    // making it current already triggers the switch; calling SwitchPage here as well would fill
    // the page twice.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        guarded(QStringLiteral("Sub lstChkFilter_ItemCheck()"), [&] {
            if (m_list->currentItem() == item)
                SwitchPage();
            else
                m_list->setCurrentItem(item); // switches through the row change
        });
    });
    // Ticking redraws at once with the present values. Unticking redraws nothing by itself and
    // just stops later edits from being shown.
    connect(m_preview, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkPreview_Click()"), [&] {
            if (on)
                if (MainWindowServices *main = mainWindow())
                    main->ShowEditSWFBitmap2();
        });
    });
    // When the set does not differ from the backup, OK is turned into a cancel, so that
    // EditFilters reports no change and records no undo step. The flag has to be set before
    // accept(), because done() reads it.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
            if (m_filter && m_backup && !m_filter->CkUpDate(*m_backup))
                setBlCancel(true);
            accept();
        });
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });

    // The colour page stays visible, since it belongs to row 0, the row setObjFilter selects.
    m_pageMatrix->hide();
    m_pageConv->hide();
    m_pageShared->hide();
}

// Defaulted here, where clsFrame is a complete type, as deleting one through a std::unique_ptr
// requires.
frmFilterEdit::~frmFilterEdit() = default;

// ---------------------------------------------------------------- building

clsNumTextBox *frmFilterEdit::numBox(QLineEdit *box, int mode)
{
    // The wrapper is a child of the dialog and is also entered in m_numBoxes, which is how setBox
    // finds the wrapper that goes with a text box.
    auto *n = new clsNumTextBox(this);
    n->setTextObject(box);
    n->setMode(mode);
    m_numBoxes.push_back(n);
    return n;
}

// Puts a text into a box from code. The default string of the attached clsNumTextBox is set first,
// so that it already agrees when setText announces the new text. A box without a wrapper simply
// gets its text.
void frmFilterEdit::setBox(QLineEdit *box, const QString &t)
{
    for (clsNumTextBox *n : m_numBoxes)
        if (n->TextObject() == box)
            n->setDefaultString(t);
    box->setText(t);
}

// Takes a real number from a box into the filter through the two callbacks; true means that the
// stored value changed. With 4 stored and "4.50" typed, v is 4.5, keep(4.5) runs and the box is
// rewritten from the stored value. With 4 stored and "4.0" typed, the values are equal, nothing is
// written and the typed text stays.
bool frmFilterEdit::keepReal(QLineEdit *box, const std::function<float()> &kept,
                            const std::function<void(float)> &keep)
{
    const float v = vb::CSng(box->text());
    if (kept() == v)
        return false;
    keep(v);
    // The value is read again through kept() instead of showing v, so the box shows what the
    // filter holds even if its setter adjusted the number.
    setBox(box, text(kept()));
    return true;
}

// Makes a label that acts as a colour button. Its clicks arrive through the dialog's eventFilter,
// which tells the swatches apart by pointer and passes them to onSwatchClick. It starts black, so
// the colour property exists from the beginning.
QLabel *frmFilterEdit::swatch(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAutoFillBackground(true);
    l->setCursor(Qt::PointingHandCursor);
    l->resize(22, 20);
    l->installEventFilter(this);
    paintSwatch(l, 0);
    return l;
}

// The packed colour has red in its lowest byte, then green, then blue: 0x0080FF gives red 255,
// green 128 and blue 0. Property and palette are set together, because swatchColor reads the
// property while the user sees the palette. Opacity is not shown here; it has its own bar.
void frmFilterEdit::paintSwatch(QLabel *l, int rgb)
{
    l->setProperty(kSwatchProperty.toLatin1().constData(), rgb);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    l->setPalette(p);
}

// Returns the value last given to paintSwatch, in the same packed form.
int frmFilterEdit::swatchColor(const QLabel *l)
{
    return l->property(kSwatchProperty.toLatin1().constData()).toInt();
}

// Lays out one row for each channel, reading as "new value = channel × percent + addend". Row i is
// also the index of the channel in the blocks that changeChannel edits, so the rows must stay in
// the order R, G, B, A.
void frmFilterEdit::buildColorPage()
{
    m_fraEditColor = frame(m_pageColor, QStringLiteral("カラー"));
    const QString heads[4] = {QStringLiteral("   R = ("), QStringLiteral("   G = ("), QStringLiteral("   B = ("),
                              QStringLiteral("ｱﾙﾌｧ = (")};
    const QString tails[4] = {QStringLiteral("× R ) ＋"), QStringLiteral("× G ) ＋"), QStringLiteral("× B ) ＋"),
                              QStringLiteral("× A ) ＋")};
    const char *ch = "RGBA";
    for (int i = 0; i < 4; ++i) {
        const int y = 34 + i * 40;
        label(m_pageColor, heads[i], 10, y, 64);
        m_txtMult[i] = edit(m_pageColor, QStringLiteral("txtMult%1").arg(QChar::fromLatin1(ch[i])), 76, y, 46);
        m_hscMult[i] = bar(m_pageColor, QStringLiteral("hscMult%1").arg(QChar::fromLatin1(ch[i])), -200, 200, 126, y,
                           130);
        label(m_pageColor, QStringLiteral("%"), 260, y, 14);
        label(m_pageColor, tails[i], 278, y, 66);
        m_txtAdd[i] = edit(m_pageColor, QStringLiteral("txtAdd%1").arg(QChar::fromLatin1(ch[i])), 346, y, 56);

        // The percent box has the same limits as the bar beside it. They must agree, because a
        // typed percent is handed to the bar, and a QScrollBar cuts a value to its own range.
        clsNumTextBox *mult = numBox(m_txtMult[i], 1);
        mult->setMin(-200);
        mult->setMax(200);
        clsNumTextBox *add = numBox(m_txtAdd[i], 1);
        add->setMin(-kMaxAddend);
        add->setMax(kMaxAddend);

        // While the slider is held down, the change counts as uncommitted: the text follows, but
        // the filter and the preview wait. Arrow clicks, page steps and setValue come with the
        // slider up and commit at once.
        connect(m_hscMult[i], &QScrollBar::valueChanged, this, [this, i] {
            guarded(QStringLiteral("Sub hscMult_Change()"),
                    [&] { onMultBar(i, !m_hscMult[i]->isSliderDown()); });
        });
        // Commits the position at which a drag ended, since the value changes during the drag were
        // passed on as uncommitted.
        connect(m_hscMult[i], &QScrollBar::sliderReleased, this,
                [this, i] { guarded(QStringLiteral("Sub hscMult_Change()"), [&] { onMultBar(i, true); }); });
        // A typed percent takes the way through the bar: setValue raises valueChanged, and
        // onMultBar does the writing. If the bar already stands at that number, no signal comes
        // and nothing is written.
        connect(mult, &clsNumTextBox::Validate, this, [this, i](bool &) {
            guarded(QStringLiteral("Sub m_ntxtMultColor_Validate()"),
                    [&] { m_hscMult[i]->setValue(vb::CLng(m_txtMult[i]->text())); });
        });
        // The addends have no bar, so their text is written to the filter directly.
        connect(add, &clsNumTextBox::Validate, this, [this, i](bool &) {
            guarded(QStringLiteral("Sub m_ntxtAddColor_Validate()"), [&] { onAddValidate(i); });
        });
    }
}

// Builds four output rows with five factors each, the fifth being the addend. The preset button is
// a picture box that opens a menu.
void frmFilterEdit::buildMatrixPage()
{
    m_fraColorMatrix = frame(m_pageMatrix, QStringLiteral("カラーマトリクス"));
    const QString cols[5] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("ｱﾙﾌｧ"),
                             QStringLiteral("加算値")};
    const QString rows[4] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("A")};
    for (int c = 0; c < 5; ++c) {
        QLabel *l = label(m_pageMatrix, cols[c], 34 + c * 74, 26, 70);
        l->setAlignment(Qt::AlignCenter);
    }
    for (int r = 0; r < 4; ++r) {
        label(m_pageMatrix, rows[r], 12, 50 + r * 30, 18);
        for (int c = 0; c < 5; ++c) {
            // Cells are numbered row by row, as in MatrixTbl: row B is 2 and the addend column is
            // 4, so its cell is 2 × 5 + 4 = 14.
            const int k = r * 5 + c;
            m_txtMatrix[k] = edit(m_pageMatrix, QStringLiteral("txtColorMatrix%1").arg(k), 34 + c * 74, 50 + r * 30, 70);
            clsNumTextBox *n = numBox(m_txtMatrix[k], 3);
            connect(n, &clsNumTextBox::Validate, this, [this, k](bool &) {
                guarded(QStringLiteral("Sub m_ntxtColorMatrix_Validate()"), [&] { onMatrixValidate(k); });
            });
        }
    }
    m_matrixPresetBox = page(m_pageMatrix, QStringLiteral("picCmdColorMatrixPreset"), QRect(12, 180, 90, 24));
    m_CmdColorMatrixPreset = new clsCmdPictureBox(this);
    m_CmdColorMatrixPreset->setPictureBox(m_matrixPresetBox);
    m_CmdColorMatrixPreset->setCaption(QStringLiteral("プリセット"));
    m_matrixMenu = new QMenu(QStringLiteral("カラーマトリックス"), this);
    m_matrixMenu->setObjectName(QStringLiteral("mnuColorMatrixPreset"));
    // The menu position is the index into m_matrixPresets; it is captured by value because the
    // action outlives the loop.
    for (int i = 0; i < int(m_matrixPresets.size()); ++i) {
        QAction *a = m_matrixMenu->addAction(m_matrixPresets[std::size_t(i)].name);
        connect(a, &QAction::triggered, this, [this, i] {
            guarded(QStringLiteral("Sub mnuColorMatrixPresetItem_Click()"), [&] { ApplyColorMatrixPreset(i); });
        });
    }
    connect(m_CmdColorMatrixPreset, &clsCmdPictureBox::Click, this,
            [this] { m_matrixMenu->popup(QCursor::pos()); });
}

// Builds the 5 × 5 kernel grid, divisor and bias with their automatic mode, the two switches and
// the edge colour with its opacity.
void frmFilterEdit::buildConvolutionPage()
{
    m_fraConvolution = frame(m_pageConv, QStringLiteral("コンボリューション行列"));
    m_pageConvMatrix = page(m_pageConv, QStringLiteral("picFraConvolutionMatrix"), QRect(8, 22, 250, 160));
    m_fraConvolutionMatrix = frame(m_pageConvMatrix, QString());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // Numbered row by row like MatrixTbl: row 3, column 1 is cell 3 × 5 + 1 = 16.
            const int k = r * 5 + c;
            m_txtConv[k] = edit(m_pageConvMatrix, QStringLiteral("txtConvolution%1").arg(k), 8 + c * 48, 10 + r * 29, 44);
            clsNumTextBox *n = numBox(m_txtConv[k], 3);
            connect(n, &clsNumTextBox::Validate, this, [this, k](bool &) {
                guarded(QStringLiteral("Sub m_ntxtConvolutionMatrix_Validate()"), [&] { onConvolutionValidate(k); });
            });
        }
    label(m_pageConv, QStringLiteral("除数："), 268, 28, 66);
    m_txtDivisor = edit(m_pageConv, QStringLiteral("txtConvolutionDivisor"), 336, 28, 66);
    label(m_pageConv, QStringLiteral("バイアス："), 268, 56, 66);
    m_txtBias = edit(m_pageConv, QStringLiteral("txtConvolutionBias"), 336, 56, 66);
    m_chkAuto = new QCheckBox(QStringLiteral("自動"), m_pageConv);
    m_chkAuto->setObjectName(QStringLiteral("chkAutoConvolutionPrm"));
    m_chkAuto->setGeometry(268, 84, 130, 22);
    m_chkClamp = new QCheckBox(QStringLiteral("Clamp"), m_pageConv);
    m_chkClamp->setObjectName(QStringLiteral("chkClamp"));
    m_chkClamp->setGeometry(268, 112, 130, 22);
    m_chkPreserveAlpha = new QCheckBox(QStringLiteral("RGBのみに適用"), m_pageConv);
    m_chkPreserveAlpha->setObjectName(QStringLiteral("chkPreserveAlpha"));
    m_chkPreserveAlpha->setGeometry(268, 140, 140, 22);

    label(m_pageConv, QStringLiteral("縁の色："), 12, 196, 70);
    m_lblConvColor = swatch(m_pageConv, "lblConvolutionColor");
    m_lblConvColor->move(84, 196);
    m_lblConvColorCode = label(m_pageConv, QStringLiteral("#000000"), 112, 196, 70);
    m_lblConvColorCode->setObjectName(QStringLiteral("lblConvolutionColorCode"));
    label(m_pageConv, QStringLiteral("不透明度："), 12, 226, 70);
    m_hscConvToumei = bar(m_pageConv, QStringLiteral("hscConvolutionToumei"), 0, 100, 84, 226, 150);
    m_txtConvToumei = edit(m_pageConv, QStringLiteral("txtConvolutionToumei"), 240, 226, 44);
    label(m_pageConv, QStringLiteral("%"), 288, 226, 14);
    m_convPresetBox = page(m_pageConv, QStringLiteral("picCmdConvolutionPreSet"), QRect(12, 264, 90, 24));
    m_CmdConvolutionPreset = new clsCmdPictureBox(this);
    m_CmdConvolutionPreset->setPictureBox(m_convPresetBox);
    m_CmdConvolutionPreset->setCaption(QStringLiteral("プリセット"));

    clsNumTextBox *divisor = numBox(m_txtDivisor, 3);
    clsNumTextBox *bias = numBox(m_txtBias, 3);
    // Opacity is a percentage in both the box and the bar, so both have the range 0 to 100.
    clsNumTextBox *toumei = numBox(m_txtConvToumei, 0);
    toumei->setMin(0);
    toumei->setMax(100);
    connect(divisor, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtConvolutionDivisor_Validate()"), [this] { onDivisorValidate(); });
    });
    connect(bias, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtConvolutionBias_Validate()"), [this] { onBiasValidate(); });
    });
    // Goes through the bar like the percent boxes of the colour page; onToumeiBar with 3 then
    // writes the edge colour's opacity.
    connect(toumei, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtConvolutionToumei_Validate()"),
                [this] { m_hscConvToumei->setValue(vb::CLng(m_txtConvToumei->text())); });
    });
    connect(m_hscConvToumei, &QScrollBar::valueChanged, this, [this] {
        guarded(QStringLiteral("Sub hscConvolutionToumei_Change()"),
                [this] { onToumeiBar(3, !m_hscConvToumei->isSliderDown()); });
    });
    connect(m_hscConvToumei, &QScrollBar::sliderReleased, this,
            [this] { guarded(QStringLiteral("Sub hscConvolutionToumei_Change()"), [this] { onToumeiBar(3, true); }); });
    // The check boxes are connected to clicked, which setChecked does not emit. Filling them from
    // code therefore writes nothing, and code that wants the effect of a click has to call the
    // handler itself, as ApplyConvolutionPreset does.
    connect(m_chkAuto, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkAutoConvolutionPrm_Click()"), [this] { onAutoClicked(); }); });
    connect(m_chkClamp, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkClamp_Click()"), [&] {
            m_filter->fltConvolution()->setBlClamp(on);
            PreviewRule();
        });
    });
    connect(m_chkPreserveAlpha, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkPreserveAlpha_Click()"), [&] {
            m_filter->fltConvolution()->setBlPreserveAlpha(on);
            PreviewRule();
        });
    });

    m_convMenu = new QMenu(QStringLiteral("コンボリューションプリセット"), this);
    m_convMenu->setObjectName(QStringLiteral("mnuConvolutionPreset"));
    for (int i = 0; i < int(m_convPresets.size()); ++i) {
        QAction *a = m_convMenu->addAction(m_convPresets[std::size_t(i)].name);
        connect(a, &QAction::triggered, this, [this, i] {
            guarded(QStringLiteral("Sub mnuConvolutionPresetItem_Click()"), [&] { ApplyConvolutionPreset(i); });
        });
    }
    connect(m_CmdConvolutionPreset, &clsCmdPictureBox::Click, this, [this] { m_convMenu->popup(QCursor::pos()); });
}

// Builds one page for drop shadow, glow, bevel and blur. Parts that some of them lack are gathered
// in row arrays or sub-pages, which SwitchPage shows or hides as a unit.
void frmFilterEdit::buildSharedPage()
{
    m_fraFilter = frame(m_pageShared, QString());
    QWidget *p = m_pageShared;
    // Colour rows.
    auto colourRow = [&](int y, QWidget **row, QLabel *&caption, QLabel *&sw, const char *swName, QLabel *&code,
                         const char *codeName, QScrollBar *&hsc, const char *hscName, QLineEdit *&txt,
                         const char *txtName) {
        // Both rows start with the same caption. SwitchPage renames the first one to suit the
        // filter; the second is seen with the bevel alone and keeps it.
        caption = label(p, QStringLiteral("影の色："), 12, y, 84);
        sw = swatch(p, swName);
        sw->move(98, y);
        code = label(p, QStringLiteral("#000000"), 126, y, 64);
        code->setObjectName(QString::fromLatin1(codeName));
        QLabel *op = label(p, QStringLiteral("不透明度："), 192, y, 66);
        hsc = bar(p, QString::fromLatin1(hscName), 0, 100, 258, y, 90);
        txt = edit(p, QString::fromLatin1(txtName), 352, y, 40);
        QLabel *pct = label(p, QStringLiteral("%"), 396, y, 14);
        // The array behind row must have room for seven pointers, as std::copy writes them without
        // a check. A widget added to the row has to be added here too, or it stays visible when
        // the row is hidden.
        QWidget *all[7] = {caption, sw, code, op, hsc, txt, pct};
        std::copy(std::begin(all), std::end(all), row);
    };
    colourRow(26, m_rowColor1, m_lblColor1Caption, m_lblColor1, "lblColor1", m_lblColorCode1, "lblColorCode1",
              m_hscToumei1, "hscToumei1", m_txtToumei1, "txtToumei1");
    // The second caption is never changed later, so no member keeps it; the label is still reached
    // through m_rowColor2.
    QLabel *caption2 = nullptr;
    colourRow(54, m_rowColor2, caption2, m_lblColor2, "lblColor2", m_lblColorCode2, "lblColorCode2", m_hscToumei2,
              "hscToumei2", m_txtToumei2, "txtToumei2");

    m_pageBlur = page(p, QStringLiteral("picFraBlur"), QRect(10, 84, 190, 90));
    // The frame has to exist before the options box is placed, since its BorderTop is used for
    // that position.
    m_fraBlur = frame(m_pageBlur, QStringLiteral("ぼかし"));
    label(m_pageBlur, QStringLiteral("X："), 12, 26, 24);
    m_txtBlurX = edit(m_pageBlur, QStringLiteral("txtBlurX"), 38, 26, 80);
    label(m_pageBlur, QStringLiteral("Y："), 12, 56, 24);
    m_txtBlurY = edit(m_pageBlur, QStringLiteral("txtBlurY"), 38, 56, 80);
    label(m_pageBlur, QStringLiteral("┐"), 122, 26, 16);
    label(m_pageBlur, QStringLiteral("┘"), 122, 56, 16);
    m_chkBlurLink = new QCheckBox(m_pageBlur);
    m_chkBlurLink->setObjectName(QStringLiteral("chkBlurLink"));
    m_chkBlurLink->setToolTip(QStringLiteral("X と Y を揃える"));
    m_chkBlurLink->setGeometry(140, 41, 22, 22);

    // The options sit level with the inner area of the blur frame.
    const int top = m_pageBlur->y() + int(m_fraBlur->BorderTop());
    // Lowering the top by the border and shortening the height by the same amount keeps both boxes
    // level at the bottom: with a border of 8, the box starts at 92 and is 82 high, ending at 174
    // like the blur box at 84 + 90.
    m_pageOptions = page(p, QStringLiteral("picFraOptInOut"), QRect(210, top, 190, m_pageBlur->height() - int(m_fraBlur->BorderTop())));
    m_fraOptInOut = frame(m_pageOptions, QString());
    m_optInner = new QRadioButton(QStringLiteral("内側"), m_pageOptions);
    m_optInner->setObjectName(QStringLiteral("optInner"));
    m_optInner->setGeometry(14, 8, 80, 22);
    m_optOuter = new QRadioButton(QStringLiteral("外側"), m_pageOptions);
    m_optOuter->setObjectName(QStringLiteral("optOuter"));
    m_optOuter->setGeometry(14, 32, 80, 22);
    m_optBoth = new QRadioButton(QStringLiteral("両側"), m_pageOptions);
    m_optBoth->setObjectName(QStringLiteral("optBoth"));
    m_optBoth->setGeometry(14, 56, 80, 22);
    auto *group = new QButtonGroup(this);
    group->addButton(m_optInner);
    group->addButton(m_optOuter);
    group->addButton(m_optBoth);

    QLabel *angleCaption = label(p, QStringLiteral("角度："), 12, 186, 54);
    m_txtAngle = edit(p, QStringLiteral("txtAngle"), 68, 186, 80);
    QLabel *degree = label(p, QStringLiteral("°"), 152, 186, 14);
    m_angleRow[0] = angleCaption;
    m_angleRow[1] = m_txtAngle;
    m_angleRow[2] = degree;
    QLabel *distanceCaption = label(p, QStringLiteral("距離："), 210, 186, 54);
    m_txtDistance = edit(p, QStringLiteral("txtDistance"), 266, 186, 80);
    m_distanceRow[0] = distanceCaption;
    m_distanceRow[1] = m_txtDistance;
    QLabel *strengthCaption = label(p, QStringLiteral("強さ："), 12, 216, 54);
    m_txtStrength = edit(p, QStringLiteral("txtStrength"), 68, 216, 80);
    m_strengthRow[0] = strengthCaption;
    m_strengthRow[1] = m_txtStrength;
    // The passes label and box are in no row array because the four filters of this page have
    // passes in common; the same goes for the blur box.
    label(p, QStringLiteral("品質："), 210, 216, 54)->setObjectName(QStringLiteral("lblPasses"));
    m_txtPasses = edit(p, QStringLiteral("txtPasses"), 266, 216, 80);
    m_chkKnockout = new QCheckBox(QStringLiteral("ノックアウト効果"), p);
    m_chkKnockout->setObjectName(QStringLiteral("chkKnockout"));
    m_chkKnockout->setGeometry(12, 250, 180, 22);
    m_chkComposite = new QCheckBox(QStringLiteral("オブジェクト表示"), p);
    m_chkComposite->setObjectName(QStringLiteral("chkCompositeSource"));
    m_chkComposite->setGeometry(210, 250, 180, 22);

    clsNumTextBox *t1 = numBox(m_txtToumei1, 0);
    t1->setMin(0);
    t1->setMax(100);
    clsNumTextBox *t2 = numBox(m_txtToumei2, 0);
    t2->setMin(0);
    t2->setMax(100);
    clsNumTextBox *bx = numBox(m_txtBlurX, 2);
    clsNumTextBox *by = numBox(m_txtBlurY, 2);
    clsNumTextBox *angle = numBox(m_txtAngle, 3);
    clsNumTextBox *distance = numBox(m_txtDistance, 3);
    clsNumTextBox *strength = numBox(m_txtStrength, 2);
    strength->setMin(0.0f);
    strength->setMax(kMaxStrength);
    // Kept as a member, unlike the other wrappers here, because SwitchPage changes its maximum
    // between 31 and the bevel's 15.
    m_ntxtPasses = numBox(m_txtPasses, 0);
    m_ntxtPasses->setMin(0);
    m_ntxtPasses->setMax(kMaxPasses);

    connect(t1, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtToumei1_Validate()"),
                [this] { m_hscToumei1->setValue(vb::CLng(m_txtToumei1->text())); });
    });
    connect(t2, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtToumei2_Validate()"),
                [this] { m_hscToumei2->setValue(vb::CLng(m_txtToumei2->text())); });
    });
    // The number tells onToumeiBar which colour row moved; m_code then decides which filter's
    // colour that row stands for.
    for (int which : {1, 2}) {
        QScrollBar *b = which == 1 ? m_hscToumei1 : m_hscToumei2;
        connect(b, &QScrollBar::valueChanged, this, [this, which, b] {
            guarded(QStringLiteral("Sub hscToumei_Change()"), [&] { onToumeiBar(which, !b->isSliderDown()); });
        });
        connect(b, &QScrollBar::sliderReleased, this,
                [this, which] { guarded(QStringLiteral("Sub hscToumei_Change()"), [&] { onToumeiBar(which, true); }); });
    }
    connect(bx, &clsNumTextBox::Validate, this,
            [this](bool &) { guarded(QStringLiteral("Sub m_ntxtBlurX_Validate()"), [this] { onBlurValidate(true); }); });
    connect(by, &clsNumTextBox::Validate, this,
            [this](bool &) { guarded(QStringLiteral("Sub m_ntxtBlurY_Validate()"), [this] { onBlurValidate(false); }); });
    connect(angle, &clsNumTextBox::Validate, this,
            [this](bool &) { guarded(QStringLiteral("Sub m_ntxtAngle_Validate()"), [this] { onAngleValidate(); }); });
    connect(distance, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtDistance_Validate()"), [this] { onDistanceValidate(); });
    });
    connect(strength, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtStrength_Validate()"), [this] { onStrengthValidate(); });
    });
    connect(m_ntxtPasses, &clsNumTextBox::Validate, this,
            [this](bool &) { guarded(QStringLiteral("Sub m_ntxtPasses_Validate()"), [this] { onPassesValidate(); }); });
    // Linking takes X as the leader: with X 4 and Y 10, the Y box becomes "4" and is then stored
    // as if it had been typed. Unlinking leaves both values as they are.
    connect(m_chkBlurLink, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkBlurLink_Click()"), [&] {
            if (!on)
                return;
            setBox(m_txtBlurY, m_txtBlurX->text());
            onBlurValidate(false);
        });
    });
    // The three buttons share two flags, inner and on top: inner is (true, false), outer is
    // (false, false) and both sides is (false, true). SwitchPage decodes them the same way.
    connect(m_optInner, &QRadioButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub optInner_Click()"), [this] { onOption(true, false); }); });
    connect(m_optOuter, &QRadioButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub optOuter_Click()"), [this] { onOption(false, false); }); });
    connect(m_optBoth, &QRadioButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub optBoth_Click()"), [this] { onOption(false, true); }); });
    // shape() is null for the blur, which has neither this switch nor the next one, so nothing is
    // written then.
    connect(m_chkKnockout, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkKnockout_Click()"), [&] {
            if (FilterShape *s = shape()) {
                s->setBlKnockout(on);
                PreviewRule();
            }
        });
    });
    connect(m_chkComposite, &QCheckBox::clicked, this, [this](bool on) {
        guarded(QStringLiteral("Sub chkCompositeSource_Click()"), [&] {
            if (FilterShape *s = shape()) {
                s->setBlCompositeSource(on);
                PreviewRule();
            }
        });
    });
}

// ---------------------------------------------------------------- binding

void frmFilterEdit::setObjFilter(std::shared_ptr<clsFilterData> filters)
{
    // A null set is ignored and leaves the dialog as it was.
    if (!filters)
        return;
    // The backup must be taken before a control can write to the set. It serves twice: the OK
    // button compares against it, and done() copies it back on a cancel.
    m_backup = filters->Copy();
    m_filter = std::move(filters);
    // From here until the flag is cleared, the signals raised by filling have no effect on the
    // set: SwitchPage returns at once and the bar handlers stop after updating their text.
    m_loading = true;

    const auto &color = m_filter->fltEditColor();
    const int mult[4] = {color->MultR(), color->MultG(), color->MultB(), color->MultA()};
    const int add[4] = {color->AddR(), color->AddG(), color->AddB(), color->AddA()};
    for (int i = 0; i < 4; ++i) {
        // The bar sets the box text only when its value really changes. A bar already at 0 given 0
        // sends no signal, so the text has to be set separately.
        m_hscMult[i]->setValue(mult[i]);
        setBox(m_txtMult[i], QString::number(mult[i]));
        setBox(m_txtAdd[i], QString::number(add[i]));
    }
    for (int k = 0; k < 20; ++k)
        setBox(m_txtMatrix[std::size_t(k)], text(m_filter->fltColorMatrix()->MatrixTbl(k)));
    const auto &conv = m_filter->fltConvolution();
    for (int k = 0; k < 25; ++k)
        setBox(m_txtConv[std::size_t(k)], text(conv->MatrixTbl(k)));
    setBox(m_txtDivisor, text(conv->Divisor()));
    setBox(m_txtBias, text(conv->Bias()));
    float autoDivisor = 0, autoBias = 0;
    // The automatic mode is not stored in the filter; it is recognised by the stored divisor and
    // bias both being equal to the values calculated from the kernel. The two boxes are locked
    // while it is on.
    conv->GetAutoCalculation(autoDivisor, autoBias);
    const bool automatic = conv->Divisor() == autoDivisor && conv->Bias() == autoBias;
    m_chkAuto->setChecked(automatic);
    m_txtDivisor->setEnabled(!automatic);
    m_txtBias->setEnabled(!automatic);
    m_chkPreserveAlpha->setChecked(conv->blPreserveAlpha());
    m_chkClamp->setChecked(conv->blClamp());
    m_lblConvColorCode->setText(conv->DefaultColorText());
    paintSwatch(m_lblConvColor, conv->DefaultColor());
    m_hscConvToumei->setValue(conv->DefaultColorA());
    setBox(m_txtConvToumei, QString::number(conv->DefaultColorA()));

    // The order must match the rows of kEntries: colour, colour matrix, convolution, bevel, drop
    // shadow, glow, blur. A flag in the wrong place would tick another filter's row, and
    // SwitchPage would later write that tick into the set.
    const bool flags[7] = {m_filter->blEditColor(), m_filter->blColorMatrix(), m_filter->blConvolution(),
                           m_filter->blBevel(),     m_filter->blDropShadow(),  m_filter->blGlow(),
                           m_filter->blBlur()};
    // Changing the tick of a row makes that row current through the itemChanged handler, so the
    // selection wanders during this loop and is put on row 0 afterwards.
    for (int row = 6; row >= 0; --row)
        m_list->item(row)->setCheckState(flags[row] ? Qt::Checked : Qt::Unchecked);
    m_list->setCurrentRow(0);
    m_loading = false;
    // Needed as a direct call, because the switches requested while m_loading was set were
    // dropped.
    SwitchPage();
}

// Runs the dialog on the caller's set, which is edited in place, and returns whether it ended with
// a change. Without a main window the dialog still works, but there is no undo step and no redraw.
bool frmFilterEdit::EditFilters(const std::shared_ptr<clsFilterData> &filters)
{
    MainWindowServices *main = mainWindow();
    ModalScope modal(main);
    bool changed = false;
    {
        frmFilterEdit dlg(main ? main->mainWidget() : nullptr);
        if (main)
            main->setBlEditBounds(false);
        dlg.setObjFilter(filters);
        runModal(dlg);
        // By now done() has put the old values back if the dialog was cancelled, and OK without a
        // change counts as cancelled too. An undo step is therefore recorded for real changes
        // alone.
        changed = !dlg.blCancel();
        if (changed && main)
            main->AddUndoRedoData(1, QString());
    }
    // The canvas is redrawn after a cancel as well, since the preview may have left values on it
    // that were taken back. The inner block has already destroyed the dialog at this point.
    if (main) {
        main->setBlEditBounds(true);
        main->ShowEditSWFBitmap2();
    }
    return changed;
}

// ---------------------------------------------------------------- pages

bool frmFilterEdit::currentEntryOn() const
{
    // False also when no row is selected.
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->checkState() == Qt::Checked;
}

// Called by the handlers after they have written a value. An edit to an entry that is not ticked
// redraws nothing, though the value is stored and used once the entry is ticked.
void frmFilterEdit::PreviewRule()
{
    if (m_preview->isChecked() && currentEntryOn())
        if (MainWindowServices *main = mainWindow())
            main->ShowEditSWFBitmap2();
}

// Runs after a change of row or tick and works in both directions: it writes the tick of the
// current row into the set, then fills that row's page from the set. Values of the other filters
// stay untouched.
void frmFilterEdit::SwitchPage()
{
    if (m_loading || !m_filter)
        return;
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    m_pageColor->hide();
    m_pageMatrix->hide();
    m_pageConv->hide();
    m_pageShared->hide();
    // Has to be set before the page is filled, because shape(), angled(), blurX(), blurY() and
    // passes() choose the filter by it.
    m_code = item->data(Qt::UserRole).toInt();
    const bool on = item->checkState() == Qt::Checked;
    // Below version 8 the red notice accompanies the six SWF filters but not the colour transform.
    // From version 8 on, it stays hidden as the constructor left it.
    if (TargetSWFVersion() < 8)
        m_verInfo->setVisible(m_code != kEditColor);

    m_loading = true; // filling the controls writes nothing
    switch (m_code) {
    case kEditColor:
        m_filter->setBlEditColor(on);
        m_pageColor->show();
        break;
    case kColorMatrix:
        m_filter->setBlColorMatrix(on);
        m_pageMatrix->show();
        break;
    case kConvolution:
        m_filter->setBlConvolution(on);
        m_pageConv->show();
        break;
    // Drop shadow, glow, bevel and blur come here. The controls are first cut down to what the
    // filter has: blur keeps just the blur box and passes, glow adds one colour, strength and
    // options, drop shadow adds angle and distance, and bevel adds the second colour and the
    // "both" option.
    default: {
        const bool notBlur = m_code != kBlur;
        const bool bevel = m_code == kBevel;
        const bool angledCode = m_code == kDropShadow || bevel;
        for (QWidget *w : m_rowColor1)
            w->setVisible(notBlur);
        for (QWidget *w : m_strengthRow)
            w->setVisible(notBlur);
        m_pageOptions->setVisible(notBlur);
        m_chkKnockout->setVisible(notBlur);
        m_chkComposite->setVisible(notBlur);
        for (QWidget *w : m_rowColor2)
            w->setVisible(bevel);
        m_optBoth->setVisible(bevel);
        for (QWidget *w : m_angleRow)
            w->setVisible(angledCode);
        for (QWidget *w : m_distanceRow)
            w->setVisible(angledCode);
        m_lblColor1Caption->setText(m_code == kDropShadow ? QStringLiteral("影の色：") : QStringLiteral("ﾊｲﾗｲﾄの色："));
        m_fraFilter->setCaption(item->text());
        // The limit is changed before the passes are filled in further down, so that the box has
        // the range of the new filter when it gets its text.
        m_ntxtPasses->setMax(bevel ? kMaxBevelPasses : kMaxPasses);

        // Stores the tick and loads the colours, which have different names in each filter. The
        // values they have in common are loaded after this switch.
        switch (m_code) {
        case kDropShadow: {
            auto &f = *m_filter->fltDropShadow();
            m_filter->setBlDropShadow(on);
            m_lblColorCode1->setText(f.DropShadowColorText());
            paintSwatch(m_lblColor1, f.DropShadowColor());
            m_hscToumei1->setValue(f.DropShadowColorA());
            setBox(m_txtToumei1, QString::number(f.DropShadowColorA()));
            break;
        }
        case kGlow: {
            auto &f = *m_filter->fltGlow();
            m_filter->setBlGlow(on);
            m_lblColorCode1->setText(f.GlowColorText());
            paintSwatch(m_lblColor1, f.GlowColor());
            m_hscToumei1->setValue(f.GlowColorA());
            setBox(m_txtToumei1, QString::number(f.GlowColorA()));
            break;
        }
        case kBevel: {
            auto &f = *m_filter->fltBevel();
            m_filter->setBlBevel(on);
            m_lblColorCode1->setText(f.HighlightColorText());
            paintSwatch(m_lblColor1, f.HighlightColor());
            m_hscToumei1->setValue(f.HighlightColorA());
            setBox(m_txtToumei1, QString::number(f.HighlightColorA()));
            m_lblColorCode2->setText(f.ShadowColorText());
            paintSwatch(m_lblColor2, f.ShadowColor());
            m_hscToumei2->setValue(f.ShadowColorA());
            setBox(m_txtToumei2, QString::number(f.ShadowColorA()));
            break;
        }
        default:
            m_filter->setBlBlur(on);
            break;
        }
        setBox(m_txtBlurX, text(blurX()));
        setBox(m_txtBlurY, text(blurY()));
        setBox(m_txtPasses, QString::number(passes()));
        if (AngledFilterShape *a = angled()) {
            setBox(m_txtAngle, text(a->Angle()));
            setBox(m_txtDistance, text(a->Distance()));
        }
        if (FilterShape *s = shape()) {
            setBox(m_txtStrength, text(s->Strength()));
            // On top is tested first, because the "both" option is stored with inner off and would
            // otherwise be shown as outer.
            if (bevel && m_filter->fltBevel()->blOnTop())
                m_optBoth->setChecked(true);
            else if (s->blInner())
                m_optInner->setChecked(true);
            else
                m_optOuter->setChecked(true);
            m_chkComposite->setChecked(s->blCompositeSource());
            m_chkKnockout->setChecked(s->blKnockout());
        }
        // The link is not stored either: it is ticked when both boxes show the same text, so X "5"
        // and Y "5" come up linked.
        m_chkBlurLink->setChecked(m_txtBlurX->text() == m_txtBlurY->text());
        m_pageShared->show();
        break;
    }
    }
    m_loading = false;
    // Redraws whether the entry is ticked or not, unlike PreviewRule, because unticking a filter
    // changes the picture too.
    if (m_preview->isChecked())
        if (MainWindowServices *main = mainWindow())
            main->ShowEditSWFBitmap2();
}

// ---------------------------------------------------------------- the shared page's filter

FilterShape *frmFilterEdit::shape() const
{
    // The current filter as the base that drop shadow, glow and bevel share; null for the blur and
    // for the entries with a page of their own. The pointer belongs to the set, and m_filter must
    // be bound.
    switch (m_code) {
    case kDropShadow: return m_filter->fltDropShadow().get();
    case kGlow: return m_filter->fltGlow().get();
    case kBevel: return m_filter->fltBevel().get();
    default: return nullptr;
    }
}

// Like shape(), but limited to the two filters that have an angle and a distance; null for the
// rest, glow included.
AngledFilterShape *frmFilterEdit::angled() const
{
    switch (m_code) {
    case kDropShadow: return m_filter->fltDropShadow().get();
    case kBevel: return m_filter->fltBevel().get();
    default: return nullptr;
    }
}

// This and the accessors down to setPasses bridge the blur, which is not a FilterShape, and the
// three that are. They need m_code to be 0 to 3: for any other code shape() is null and would be
// dereferenced.
float frmFilterEdit::blurX() const { return m_code == kBlur ? m_filter->fltBlur()->BlurX() : shape()->BlurX(); }
float frmFilterEdit::blurY() const { return m_code == kBlur ? m_filter->fltBlur()->BlurY() : shape()->BlurY(); }
void frmFilterEdit::setBlurX(float v)
{
    if (m_code == kBlur)
        m_filter->fltBlur()->setBlurX(v);
    else
        shape()->setBlurX(v);
}
void frmFilterEdit::setBlurY(float v)
{
    if (m_code == kBlur)
        m_filter->fltBlur()->setBlurY(v);
    else
        shape()->setBlurY(v);
}
int frmFilterEdit::passes() const { return m_code == kBlur ? m_filter->fltBlur()->Passes() : shape()->Passes(); }
void frmFilterEdit::setPasses(int v)
{
    if (m_code == kBlur)
        m_filter->fltBlur()->setPasses(v);
    else
        shape()->setPasses(v);
}

// ---------------------------------------------------------------- handlers

void frmFilterEdit::onMultBar(int channel, bool committed)
{
    // The text follows each move of the bar, committed or not. What comes after it needs a
    // finished move, a bound set and the colour page on show.
    setBox(m_txtMult[std::size_t(channel)], QString::number(m_hscMult[std::size_t(channel)]->value()));
    if (!committed || m_loading || !m_filter || m_pageColor->isHidden())
        return;
    auto &c = *m_filter->fltEditColor();
    // The four percentages are edited in a copy and handed back as one block, with the other three
    // channels unchanged. An equal value ends the handler before the write and the redraw.
    clsFilterEditColor::Block mult = c.MultRGBA();
    if (!changeChannel(mult, channel, m_hscMult[std::size_t(channel)]->value()))
        return;
    c.setMultRGBA(mult);
    PreviewRule();
}

// Serves the three opacity bars. The box text follows at once; a committed value then goes to the
// colour chosen by the bar number and, on the shared page, by m_code.
void frmFilterEdit::onToumeiBar(int which, bool committed)
{
    // which: 1 colour row 1, 2 colour row 2, 3 the convolution's edge colour.
    QScrollBar *b = which == 1 ? m_hscToumei1 : which == 2 ? m_hscToumei2 : m_hscConvToumei;
    QLineEdit *box = which == 1 ? m_txtToumei1 : which == 2 ? m_txtToumei2 : m_txtConvToumei;
    setBox(box, QString::number(b->value()));
    if (!committed || m_loading || !m_filter)
        return;
    const int v = b->value();
    if (which == 3) {
        if (m_pageConv->isHidden())
            return;
        auto &f = *m_filter->fltConvolution();
        if (f.DefaultColorA() == v)
            return;
        f.setDefaultColorA(v);
        PreviewRule();
        return;
    }
    // The shared page's bars count as edits only while that page is shown, as row 1 belongs to
    // whichever filter is selected there.
    if (m_pageShared->isHidden())
        return;
    if (which == 1) {
        switch (m_code) {
        case kDropShadow:
            if (m_filter->fltDropShadow()->DropShadowColorA() == v)
                return;
            m_filter->fltDropShadow()->setDropShadowColorA(v);
            break;
        case kGlow:
            if (m_filter->fltGlow()->GlowColorA() == v)
                return;
            m_filter->fltGlow()->setGlowColorA(v);
            break;
        case kBevel:
            if (m_filter->fltBevel()->HighlightColorA() == v)
                return;
            m_filter->fltBevel()->setHighlightColorA(v);
            break;
        default: return;
        }
    } else {
        // The second colour row exists for the bevel alone, where it holds the shadow colour.
        if (m_code != kBevel || m_filter->fltBevel()->ShadowColorA() == v)
            return;
        m_filter->fltBevel()->setShadowColorA(v);
    }
    PreviewRule();
}

// Works on a copy of the addend block like onMultBar, but without a bar or a commit stage, as the
// text is already final when Validate comes.
void frmFilterEdit::onAddValidate(int channel)
{
    if (!m_filter)
        return;
    auto &c = *m_filter->fltEditColor();
    clsFilterEditColor::Block add = c.AddRGBA();
    if (!changeChannel(add, channel, vb::CLng(m_txtAdd[std::size_t(channel)]->text())))
        return;
    c.setAddRGBA(add);
    PreviewRule();
}

// Stores one blur value and, when linked, its partner; x tells which box was edited. With the link
// on and Y at 4, typing 8 into X stores 8 as X, copies "8" into the Y box and stores 8 as Y, with
// a single redraw at the end.
void frmFilterEdit::onBlurValidate(bool x)
{
    // Lets through the codes 0 to 3, for which blurX() and its companions are defined.
    if (!m_filter || m_code < 0 || m_code > kBevel)
        return;
    QLineEdit *box = x ? m_txtBlurX : m_txtBlurY;
    if (!keepReal(box, [&] { return x ? blurX() : blurY(); }, [&](float v) { x ? setBlurX(v) : setBlurY(v); }))
        return;
    // Read back from the filter so that the partner receives the value actually held, not the one
    // typed.
    const float stored = x ? blurX() : blurY();
    if (m_chkBlurLink->isChecked()) {
        setBox(x ? m_txtBlurY : m_txtBlurX, box->text());
        x ? setBlurY(stored) : setBlurX(stored);
    }
    PreviewRule();
}

// The pointer is fetched anew on each call, because it depends on the selected entry; with glow or
// blur selected it is null and nothing happens.
void frmFilterEdit::onAngleValidate()
{
    AngledFilterShape *a = m_filter ? angled() : nullptr;
    if (!a)
        return;
    if (keepReal(m_txtAngle, [a] { return a->Angle(); }, [a](float v) { a->setAngle(v); }))
        PreviewRule();
}

void frmFilterEdit::onDistanceValidate()
{
    AngledFilterShape *a = m_filter ? angled() : nullptr;
    if (!a)
        return;
    if (keepReal(m_txtDistance, [a] { return a->Distance(); }, [a](float v) { a->setDistance(v); }))
        PreviewRule();
}

// Applies to drop shadow, glow and bevel; the blur has no strength, so shape() returns null there.
void frmFilterEdit::onStrengthValidate()
{
    FilterShape *s = m_filter ? shape() : nullptr;
    if (!s)
        return;
    if (keepReal(m_txtStrength, [s] { return s->Strength(); }, [s](float v) { s->setStrength(v); }))
        PreviewRule();
}

// Passes are whole numbers, so this compares and writes without keepReal. The upper limit was set
// by SwitchPage on the box itself.
void frmFilterEdit::onPassesValidate()
{
    if (!m_filter || m_code < 0 || m_code > kBevel)
        return;
    const int v = vb::CLng(m_txtPasses->text());
    if (passes() == v)
        return;
    setPasses(v);
    PreviewRule();
}

// A divisor typed by hand is stored as it is. The box is open only while the automatic mode is
// off, so the kernel handler does not overwrite it afterwards.
void frmFilterEdit::onDivisorValidate()
{
    auto &f = *m_filter->fltConvolution();
    if (keepReal(m_txtDivisor, [&f] { return f.Divisor(); }, [&f](float v) { f.setDivisor(v); }))
        PreviewRule();
}

void frmFilterEdit::onBiasValidate()
{
    auto &f = *m_filter->fltConvolution();
    if (keepReal(m_txtBias, [&f] { return f.Bias(); }, [&f](float v) { f.setBias(v); }))
        PreviewRule();
}

void frmFilterEdit::onMatrixValidate(int k)
{
    auto &f = *m_filter->fltColorMatrix();
    if (keepReal(m_txtMatrix[std::size_t(k)], [&f, k] { return f.MatrixTbl(k); },
                 [&f, k](float v) { f.setMatrixTbl(k, v); }))
        PreviewRule();
}

// A changed cell also changes the calculated divisor and bias, so in automatic mode both are
// renewed before the one redraw. An unchanged cell returns early and recalculates nothing.
void frmFilterEdit::onConvolutionValidate(int k)
{
    auto &f = *m_filter->fltConvolution();
    if (!keepReal(m_txtConv[std::size_t(k)], [&f, k] { return f.MatrixTbl(k); },
                  [&f, k](float v) { f.setMatrixTbl(k, v); }))
        return;
    if (m_chkAuto->isChecked())
        writeAutoDivisorBias();
    PreviewRule();
}

// Writes the calculated pair into the filter and both boxes. It does not redraw; the callers
// follow it with PreviewRule.
void frmFilterEdit::writeAutoDivisorBias()
{
    auto &f = *m_filter->fltConvolution();
    float divisor = 0, bias = 0;
    f.GetAutoCalculation(divisor, bias);
    f.setDivisor(divisor);
    f.setBias(bias);
    setBox(m_txtDivisor, text(divisor));
    setBox(m_txtBias, text(bias));
}

// Runs on a click and is also called after setChecked, which raises no clicked signal. Ticking
// replaces divisor and bias by the calculated pair and locks the boxes; unticking keeps the values
// and opens the boxes for typing.
void frmFilterEdit::onAutoClicked()
{
    if (!m_filter)
        return;
    const bool on = m_chkAuto->isChecked();
    if (on && !m_pageConv->isHidden()) {
        auto &f = *m_filter->fltConvolution();
        float divisor = 0, bias = 0;
        f.GetAutoCalculation(divisor, bias);
        // Skipping an equal pair avoids a needless redraw, for instance after a preset whose own
        // values already match the calculation.
        if (f.Divisor() != divisor || f.Bias() != bias) {
            writeAutoDivisorBias();
            PreviewRule();
        }
    }
    m_txtDivisor->setEnabled(!on);
    m_txtBias->setEnabled(!on);
}

// Lets the user pick a colour, starting from the one the swatch carries. The choice goes to the
// colour that the swatch and m_code stand for; a cancelled picker or the same colour again leaves
// everything as it was.
void frmFilterEdit::onSwatchClick(QLabel *swatchLabel)
{
    if (!m_filter)
        return;
    frmColorEdit picker(this);
    picker.setEditColor(swatchColor(swatchLabel));
    runModal(picker);
    if (picker.blCancel())
        return;
    const int rgb = picker.EditColor();
    QLabel *code = nullptr;
    QString codeText;
    if (swatchLabel == m_lblConvColor) {
        auto &f = *m_filter->fltConvolution();
        if (f.DefaultColor() == rgb)
            return;
        f.setDefaultColor(rgb);
        code = m_lblConvColorCode;
        codeText = f.DefaultColorText();
    } else if (swatchLabel == m_lblColor1) {
        switch (m_code) {
        case kDropShadow: {
            auto &f = *m_filter->fltDropShadow();
            if (f.DropShadowColor() == rgb)
                return;
            f.setDropShadowColor(rgb);
            codeText = f.DropShadowColorText();
            break;
        }
        case kGlow: {
            auto &f = *m_filter->fltGlow();
            if (f.GlowColor() == rgb)
                return;
            f.setGlowColor(rgb);
            codeText = f.GlowColorText();
            break;
        }
        case kBevel: {
            auto &f = *m_filter->fltBevel();
            if (f.HighlightColor() == rgb)
                return;
            f.setHighlightColor(rgb);
            codeText = f.HighlightColorText();
            break;
        }
        default: return;
        }
        // Reached by the three filters that have a first colour, so the code label is set once for
        // them here.
        code = m_lblColorCode1;
    } else if (swatchLabel == m_lblColor2) {
        if (m_code != kBevel)
            return;
        auto &f = *m_filter->fltBevel();
        if (f.ShadowColor() == rgb)
            return;
        f.setShadowColor(rgb);
        code = m_lblColorCode2;
        codeText = f.ShadowColorText();
    } else {
        return;
    }
    // Happens after the filter has taken the colour, so label and swatch change together with the
    // stored value. The text comes from the filter, the swatch from the picked colour.
    code->setText(codeText);
    paintSwatch(swatchLabel, rgb);
    PreviewRule();
}

// Stores the choice of the three position buttons. The on top flag exists in the bevel alone; for
// drop shadow and glow the inner flag says everything.
void frmFilterEdit::onOption(bool inner, bool onTop)
{
    FilterShape *s = m_filter ? shape() : nullptr;
    if (!s)
        return;
    s->setBlInner(inner);
    if (m_code == kBevel)
        m_filter->fltBevel()->setBlOnTop(onTop);
    PreviewRule();
}

// ---------------------------------------------------------------- presets

void frmFilterEdit::ApplyColorMatrixPreset(int index)
{
    // An index outside the preset table is ignored, as is a call before a set is bound.
    if (!m_filter || index < 0 || index >= int(m_matrixPresets.size()))
        return;
    const ColorMatrixPreset &p = m_matrixPresets[std::size_t(index)];
    auto &f = *m_filter->fltColorMatrix();
    // Boxes and filter are filled cell by cell, and the canvas is redrawn once after the loop
    // rather than twenty times.
    for (int k = 0; k < 20; ++k) {
        setBox(m_txtMatrix[std::size_t(k)], text(p.matrix[std::size_t(k)]));
        f.setMatrixTbl(k, p.matrix[std::size_t(k)]);
    }
    PreviewRule();
}

// Loads the kernel, divisor and bias of a preset, then sets the automatic tick to suit them. The
// kernel has to be in the filter first, as GetAutoCalculation works from it.
void frmFilterEdit::ApplyConvolutionPreset(int index)
{
    if (!m_filter || index < 0 || index >= int(m_convPresets.size()))
        return;
    const ConvolutionPreset &p = m_convPresets[std::size_t(index)];
    auto &f = *m_filter->fltConvolution();
    for (int k = 0; k < 25; ++k) {
        setBox(m_txtConv[std::size_t(k)], text(p.kernel[std::size_t(k)]));
        f.setMatrixTbl(k, p.kernel[std::size_t(k)]);
    }
    setBox(m_txtDivisor, text(p.divisor));
    setBox(m_txtBias, text(p.bias));
    f.setDivisor(p.divisor);
    f.setBias(p.bias);
    float divisor = 0, bias = 0;
    f.GetAutoCalculation(divisor, bias);
    if (divisor == p.divisor && bias == p.bias) {
        // The preset's pair equals the calculated one, so the handler called here finds nothing to
        // write and just locks the two boxes.
        if (!m_chkAuto->isChecked()) {
            m_chkAuto->setChecked(true);
            onAutoClicked();
        }
    } else {
        // The tick has to go when the preset brings its own divisor or bias; left on, the next
        // edit of a kernel cell would replace them with calculated values. The handler then opens
        // the boxes.
        m_chkAuto->setChecked(false);
        onAutoClicked();
    }
    // The preset shows on the canvas also when ticking "自動" changed nothing.
    PreviewRule();
}

// ---------------------------------------------------------------- closing

void frmFilterEdit::done(int result)
{
    // The flag makes restoring and the notice happen once, even if done() is called again.
    if (!m_restored) {
        m_restored = true;
        // Cancel and the close box put everything back into the bound set
        // itself, so that the caller's reference stays valid. (OK without a
        // change is a cancel too; putting back equal values changes nothing.)
        if (blCancel() && m_filter && m_backup)
            m_backup->CopyTo(m_filter);
        // A notice only, however the dialog closes: the filters stay on and
        // are left out of a movie of a lower version.
        const int version = TargetSWFVersion();
        // Tested after the restore, so after a cancel it speaks of the filters that were on before
        // editing. The colour transform is absent from the list because it is no SWF filter:
        // version 7 with glow on gives the message, version 7 with colour alone does not.
        if (m_filter && version < 8
            && (m_filter->blBlur() || m_filter->blGlow() || m_filter->blDropShadow() || m_filter->blBevel()
                || m_filter->blConvolution() || m_filter->blColorMatrix()))
            MsgBox(QStringLiteral("フィルタはSWF8以降の機能です。\r\nSWF%1では使用できません。\r\nSWFファイル生成時に参照されません。")
                       .arg(version),
                   Msg::OKOnly | Msg::Exclamation);
    }
    // Comes last, so that the set is back in its final state before the modal run ends and
    // EditFilters goes on.
    ModalDialog::done(result);
}

// Turns the release of the left button on one of the three swatches into a click. Returning true
// ends the handling of that event; other events go on to the base class.
bool frmFilterEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == m_lblColor1 || watched == m_lblColor2 || watched == m_lblConvColor)) {
        auto *l = static_cast<QLabel *>(watched);
        guarded(QStringLiteral("Sub lblColor_Click()"), [&] { onSwatchClick(l); });
        return true;
    }
    return ModalDialog::eventFilter(watched, event);
}

} // namespace vantor
