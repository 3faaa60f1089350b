// The placed-object panel's easing, blend, effect and free-transform groups.
#include "ui/panels/frmFrameBitmap.h"

#include "foundation/GdiPainter.h"
#include "foundation/Geometry.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsEdgingTable.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjVector.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/filters/frmEfPrmEdit.h"
#include "ui/panels/frmCustomEdging.h"
#include "ui/properties/frmFreeTransformation.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace vantor {

namespace {
constexpr int px(int twips) { return (twips + ScreenTwipsPerPixel / 2) / ScreenTwipsPerPixel; }
constexpr int GroupTop = px(2445), GroupHeight = px(765);
constexpr int LowerTop = px(3255);
constexpr int BlendFromSwfVersion = 8;
// 255 pi: the easing value that bends the sample by a whole half wave.
constexpr double EdgingScale = 801.1061266653965;
constexpr VbColor PositionCurveColor = vbRGB(0, 192, 32), OtherCurveColor = vbRGB(255, 0, 0);

// System colours resolve as the painter draws them.
QColor colorOf(VbColor c)
{
    return QColor::fromRgb(toRgb(c));
}
} // namespace

const std::array<std::pair<const char16_t *, qint32>, 14> &frmFrameBitmap::BlendModes()
{
    static const std::array<std::pair<const char16_t *, qint32>, 14> modes = {{
        {u"標準", 0}, {u"レイヤー", 2}, {u"乗算", 3}, {u"スクリーン", 4}, {u"比較（明）", 5}, {u"比較（暗）", 6},
        {u"差分", 7}, {u"加算", 8}, {u"減算", 9}, {u"反転", 10}, {u"アルファ", 11}, {u"消去", 12},
        {u"ｵｰﾊﾞｰﾚｲ", 13}, {u"ﾊｰﾄﾞﾗｲﾄ", 14},
    }};
    return modes;
}

void frmFrameBitmap::buildEasing()
{
    m_fraEdgingBox = new PictureBox(picEdit());
    m_fraEdgingBox->setObjectName(QStringLiteral("picFraEdging"));
    m_fraEdgingBox->setGeometry(px(105), GroupTop, px(4200), GroupHeight);
    m_fraEdging = std::make_unique<clsFrame>();
    m_fraEdging->setPictureBox(m_fraEdgingBox);
    m_fraEdging->setCaption(QStringLiteral("速度変化"));
    QWidget *g = m_fraEdgingBox;
    // The end labels: "徐々に" over "加速", "徐々に" over "減速".
    const std::pair<int, int> ends[] = {{12, 0}, {16, 0}, {13, px(2880)}, {17, px(2880)}};
    for (int k = 0; k < 4; ++k) {
        QLabel *l = m_lblBmp[size_t(ends[k].first)];
        l->setParent(g);
        l->setGeometry(ends[k].second + 4, k % 2 == 0 ? px(210) - 2 : px(420) - 2, px(780), 16);
        l->setAlignment(Qt::AlignCenter);
        l->show();
    }
    m_picEdging = new PictureBox(g);
    m_picEdging->setObjectName(QStringLiteral("picEdging"));
    m_picEdging->setScaleMode(PictureBox::Scale::Pixels);
    m_picEdging->setBackColor(vbRGB(255, 255, 255));
    m_picEdging->setGeometry(px(1005), px(240), px(1560), px(135));
    m_hscEdging = new QScrollBar(Qt::Horizontal, g);
    m_hscEdging->setObjectName(QStringLiteral("hscEdging"));
    m_hscEdging->setRange(-255, 255);
    m_hscEdging->setPageStep(10);
    m_hscEdging->setGeometry(px(780), px(390), px(2010), 16);
    connect(m_hscEdging, &QScrollBar::valueChanged, this, [this] {
        guarded(QStringLiteral("Sub hscEdging_Change()"), [this] {
            sliderScroll(m_hscEdging);
            if (!m_hscEdging->isSliderDown())
                sliderChanged(m_hscEdging);
        });
    });
    connect(m_hscEdging, &QScrollBar::sliderReleased, this,
            [this] { guarded(QStringLiteral("Sub hscEdging_Change()"), [this] { sliderChanged(m_hscEdging); }); });
    auto *box = new QLineEdit(g);
    box->setObjectName(QStringLiteral("txtEdging"));
    box->setGeometry(px(3540), px(390) - 3, px(4200) - px(3540) - 6, 20);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(this);
    m_box[Edging] = box;

    m_chkCustomEdging = new QCheckBox(QStringLiteral("カスタム"), g);
    m_chkCustomEdging->setObjectName(QStringLiteral("chkCustomEdging"));
    m_chkCustomEdging->setGeometry(px(3120) + 2, 2, px(4200) - px(3120) - 6, 16);
    m_picCustomEdging = new PictureBox(g);
    m_picCustomEdging->setObjectName(QStringLiteral("picCustomEdging"));
    m_picCustomEdging->setScaleMode(PictureBox::Scale::Pixels);
    m_picCustomEdging->setBackColor(vbRGB(255, 255, 255));
    m_picCustomEdging->setGeometry(px(165), px(225) + 1, px(2835), px(450) - 2);
    m_picCustomEdging->installEventFilter(this);
    m_cmdCustomEdging = new QPushButton(QStringLiteral("編集"), g);
    m_cmdCustomEdging->setObjectName(QStringLiteral("cmdCustomEdging"));
    m_cmdCustomEdging->setGeometry(px(3120), px(345) - 2, px(900), 22);
    m_cmdCustomEdging->setAutoDefault(false);
    showCustomEdging(false);
    drawCustomEdgingBackdrop();
    connect(m_chkCustomEdging, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkCustomEdging_Click()"), [this] { chkCustomEdging_Click(); }); });
    connect(m_cmdCustomEdging, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdCustomEdging_Click()"), [this] { cmdCustomEdging_Click(); }); });

    m_fraBlendBox = new PictureBox(picEdit());
    m_fraBlendBox->setObjectName(QStringLiteral("picFraBlend"));
    m_fraBlendBox->setGeometry(px(4380), GroupTop, px(1305), GroupHeight);
    m_fraBlend = std::make_unique<clsFrame>();
    m_fraBlend->setPictureBox(m_fraBlendBox);
    m_fraBlend->setCaption(QStringLiteral("ブレンド"));
    m_cboBlend = new QComboBox(m_fraBlendBox);
    m_cboBlend->setObjectName(QStringLiteral("cboBlend"));
    for (const auto &[caption, code] : BlendModes())
        m_cboBlend->addItem(QString::fromUtf16(caption), code);
    m_cboBlend->setGeometry(6, 20, px(1305) - 12, 22);
    connect(m_cboBlend, &QComboBox::activated, this,
            [this] { guarded(QStringLiteral("Sub cboBlend_Click()"), [this] { cboBlend_Click(); }); });
}

void frmFrameBitmap::buildEffectAndFreeTrans()
{
    m_fraEffectBox = new PictureBox(picEdit());
    m_fraEffectBox->setObjectName(QStringLiteral("picFraEffect"));
    m_fraEffectBox->setGeometry(px(105), LowerTop, px(5580), px(645));
    m_fraEffect = std::make_unique<clsFrame>();
    m_fraEffect->setPictureBox(m_fraEffectBox);
    m_chkEffect = new QCheckBox(QStringLiteral("エフェクト"), m_fraEffectBox);
    m_chkEffect->setObjectName(QStringLiteral("chkEffect"));
    m_chkEffect->setGeometry(8, 11, 96, 20);
    m_cmdEffectPrm = new QPushButton(QStringLiteral("編集"), m_fraEffectBox);
    m_cmdEffectPrm->setObjectName(QStringLiteral("cmdEffectPrm"));
    m_cmdEffectPrm->setGeometry(106, 10, 52, 22);
    m_cmdEffectPrm->setAutoDefault(false);
    m_lblBmp[15]->setParent(m_fraEffectBox);
    m_lblBmp[15]->setGeometry(166, 2, 46, 18);
    m_lblBmp[15]->show();
    m_lblBmp[14]->setParent(m_fraEffectBox);
    m_lblBmp[14]->setGeometry(166, 21, 46, 18);
    m_lblBmp[14]->show();
    m_lblEfName = new QLabel(m_fraEffectBox);
    m_lblEfName->setObjectName(QStringLiteral("lblEfName"));
    m_lblEfName->setTextFormat(Qt::PlainText);
    m_lblEfName->setGeometry(214, 2, px(5580) - 220, 18);
    m_lblEfType = new QLabel(m_fraEffectBox);
    m_lblEfType->setObjectName(QStringLiteral("lblEfType"));
    m_lblEfType->setGeometry(214, 21, px(5580) - 220, 18);
    connect(m_chkEffect, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkEffect_Click()"), [this] { chkEffect_Click(); }); });
    connect(m_cmdEffectPrm, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdEffectPrm_Click()"), [this] { cmdEffectPrm_Click(); }); });

    m_fraFreeTransBox = new PictureBox(picEdit());
    m_fraFreeTransBox->setObjectName(QStringLiteral("picFraFreeTrans"));
    m_fraFreeTransBox->setGeometry(px(105), LowerTop, px(5580), px(975));
    m_fraFreeTrans = std::make_unique<clsFrame>();
    m_fraFreeTrans->setPictureBox(m_fraFreeTransBox);
    m_fraFreeTrans->setCaption(QStringLiteral("自由変形"));
    m_chkFreeTrans = new QCheckBox(QStringLiteral("自由変形する"), m_fraFreeTransBox);
    m_chkFreeTrans->setObjectName(QStringLiteral("chkFreeTrans"));
    m_chkFreeTrans->setGeometry(10, 18, m_chkFreeTrans->sizeHint().width(), 20);
    m_cmdFreeTrans = new QPushButton(QStringLiteral("編集"), m_fraFreeTransBox);
    m_cmdFreeTrans->setObjectName(QStringLiteral("cmdFreeTrans"));
    m_cmdFreeTrans->setGeometry(px(5580) - 62, 16, 54, 22);
    m_lblFreeTransNote = new QLabel(QStringLiteral("（swfファイルのサイズが大きくなります）"), m_fraFreeTransBox);
    m_lblFreeTransNote->setObjectName(QStringLiteral("Label1"));
    // A note: a size smaller, so it fits beside the box.
    QFont small = m_lblFreeTransNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_lblFreeTransNote->setFont(small);
    const int noteLeft = m_chkFreeTrans->x() + m_chkFreeTrans->width() + 2;
    m_lblFreeTransNote->setGeometry(noteLeft, 18, m_cmdFreeTrans->x() - noteLeft - 2, 20);
    m_cmdFreeTrans->setAutoDefault(false);
    connect(m_cmdFreeTrans, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdFreeTrans_Click()"), [this] { cmdFreeTrans_Click(); }); });
    m_chkDivide = new QCheckBox(QStringLiteral("線と塗りを正しく表示する"), m_fraFreeTransBox);
    m_chkDivide->setObjectName(QStringLiteral("chkDivide"));
    m_chkDivide->setGeometry(28, 40, 220, 20);
    connect(m_chkFreeTrans, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkFreeTrans_Click()"), [this] { chkFreeTrans_Click(); }); });
    connect(m_chkDivide, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkDivide_Click()"), [this] { chkDivide_Click(); }); });
}

// ---- easing ----

std::array<int, 7> frmFrameBitmap::EdgingPreviewLines(qint32 edging, int width)
{
    std::array<int, 7> xs{};
    const float k = float(double(edging) / EdgingScale);
    for (int i = 1; i <= 7; ++i) {
        float t = float(i) / 8.0f;
        t = t + k * float(std::sin(kPi * double(t)));
        xs[size_t(i - 1)] = int(float(width) * t);
    }
    return xs;
}

void frmFrameBitmap::DispEdgingPreview(qint32 value)
{
    m_picEdging->Cls();
    QImage &image = m_picEdging->image();
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int x : EdgingPreviewLines(value, m_picEdging->innerWidth()))
        p.drawLine(x, 0, x, m_picEdging->innerHeight());
    p.end();
    m_picEdging->Refresh();
}

void frmFrameBitmap::drawCustomEdgingBackdrop()
{
    PictureBox *box = m_picCustomEdging;
    box->clearPicture();
    box->Cls();
    const int W = box->innerWidth(), H = box->innerHeight();
    QPainter p(&box->image());
    p.setPen(colorOf(m_fraEdging->BackColor()));
    for (int i = 1; i <= 11; ++i) {
        const int x = W * i / 12;
        p.drawLine(x, 0, x, H);
    }
    for (int i = 1; i <= 3; ++i) {
        const int y = H * i / 4;
        p.drawLine(1, y, W, y);
    }
    p.setPen(colorOf(m_fraEdging->RectColor()));
    p.drawRect(0, 0, W / 2, H - 1);
    p.drawRect(W / 2 + 1, 0, W - (W / 2 + 1) - 1, H - 1);
    p.end();
    box->freezePicture();
    DispCustomEdging();
}

void frmFrameBitmap::DispCustomEdging()
{
    PictureBox *box = m_picCustomEdging;
    box->Cls();
    if (m_element) {
        const int W = box->innerWidth(), H = box->innerHeight();
        const int w2 = W / 2;
        QPainter p(&box->image());
        std::vector<POINT> pixels;
        p.setPen(colorOf(PositionCurveColor));
        p.setBrush(colorOf(PositionCurveColor));
        DrawEdgingOutline(p, 1, 1, w2 - 2, H - 2, 1, m_element->EdgingTbl(0)->EdgingPointTbl(), pixels);
        p.setPen(colorOf(OtherCurveColor));
        p.setBrush(colorOf(OtherCurveColor));
        DrawEdgingOutline(p, w2 + 2, 1, w2 - 2, H - 2, 1, m_element->EdgingTbl(1)->EdgingPointTbl(), pixels);
    }
    box->Refresh();
}

void frmFrameBitmap::showCustomEdging(bool custom)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_hscEdging, m_box[Edging], m_picEdging, m_lblBmp[12],
                                                       m_lblBmp[13], m_lblBmp[16], m_lblBmp[17]})
        w->setVisible(!custom);
    m_cmdCustomEdging->setVisible(custom);
    m_picCustomEdging->setVisible(custom);
}

void frmFrameBitmap::chkCustomEdging_Click()
{
    showCustomEdging(m_chkCustomEdging->isChecked());
    if (!editable())
        return;
    m_element->setBlCustomEdging(m_chkCustomEdging->isChecked());
    record(QStringLiteral("Bmp:chkCustomEdging"));
}

void frmFrameBitmap::cmdCustomEdging_Click()
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = editLayer();
    const auto span = layer ? layer->SelectObject() : nullptr;
    if (!m_element || !span)
        return;
    bool cancelled = true;
    {
        ModalScope modal(main);
        frmCustomEdging editor(main ? main->mainWidget() : nullptr);
        editor.setFrameCnt(span->DispCount() + (layer->blNext() ? 1 : 0));
        editor.setStartFrame(span->StartFrame());
        editor.setObjElement(m_element);
        runModal(editor);
        cancelled = editor.blCancel();
    }
    if (!cancelled) {
        DispCustomEdging();
        record(QString());
    }
    patchCanvas();
}

// ---- blend ----

void frmFrameBitmap::cboBlend_Click()
{
    if (!editable() || m_cboBlend->currentIndex() < 0)
        return;
    const qint32 code = m_cboBlend->currentData().toInt();
    if (code == m_element->eBlend())
        return;
    m_element->setEBlend(code);
    MainWindowServices *main = mainWindow();
    const qint32 version = main ? main->project().SWFVersion() : BlendFromSwfVersion;
    if (code > 1 && version < BlendFromSwfVersion) {
        MsgBox(QStringLiteral("ブレンドモードはSWF8以降の機能です。\r\nSWF") + QString::number(version) +
                   QStringLiteral("では使用できません。\r\nSWFファイル生成時に参照されません。"),
               Msg::Exclamation);
        // The code is stored all the same: a change of the object.
        record(QString());
        return;
    }
    patchCanvas();
    record(QString());
}

// ---- effect ----

void frmFrameBitmap::DispEffectText()
{
    if (!m_effect) {
        m_lblEfName->clear();
        m_lblEfType->clear();
        return;
    }
    m_lblEfName->setText(m_effect->EffectName());
    if (m_lblEfName->text().isEmpty())
        m_lblEfType->clear();
    else
        m_lblEfType->setText(m_effect->EffectType() == 0   ? QStringLiteral("登場")
                             : m_effect->EffectType() == 1 ? QStringLiteral("消失")
                                                           : QStringLiteral("繰り返し"));
}

void frmFrameBitmap::chkEffect_Click()
{
    if (!editable() || !m_effect)
        return;
    m_effect->setBlEffect(m_chkEffect->isChecked());
    record(QStringLiteral("Bmp:chkEffect"));
    if (MainWindowServices *main = mainWindow())
        main->ShowEditSwf();
}

void frmFrameBitmap::cmdEffectPrm_Click()
{
    if (!m_effect)
        return;
    MainWindowServices *main = mainWindow();
    bool cancelled = true;
    {
        ModalScope modal(main);
        frmEfPrmEdit editor(main ? main->mainWidget() : nullptr);
        editor.setInObjText(m_effect);
        runModal(editor);
        cancelled = editor.blCancel();
    }
    if (cancelled)
        return;
    DispEffectText();
    record(QString());
    if (main)
        main->ShowEditSwf();
    if (!m_chkEffect->isChecked()) {
        // As a click: the switch records its own step.
        m_chkEffect->setChecked(true);
        chkEffect_Click();
    }
}

// ---- free transformation ----

void frmFrameBitmap::chkFreeTrans_Click()
{
    m_chkDivide->setEnabled(m_chkFreeTrans->isChecked());
    auto vector = std::dynamic_pointer_cast<clsObjVector>(m_element);
    if (!editable() || !vector)
        return;
    vector->setBlFreeTrans(m_chkFreeTrans->isChecked());
    record(QStringLiteral("Bmp:chkFreeTrans"));
    if (MainWindowServices *main = mainWindow())
        main->ShowEditSWFBitmap(0);
}

void frmFrameBitmap::cmdFreeTrans_Click()
{
    auto vector = std::dynamic_pointer_cast<clsObjVector>(m_element);
    const std::shared_ptr<clsLayer> layer = editLayer();
    const auto symbol = layer ? AsSymbolData(layer->SymbolData()) : nullptr;
    const auto def = symbol ? symbol->PropertyAs<clsPropertyVector>() : nullptr;
    if (!vector || !def)
        return;
    // A span that ends a morph tween shows the target's shape, at the size
    // of the layer's own symbol.
    std::shared_ptr<clsPropertyVector> src = def;
    if (layer->blPrevious() && layer->PreviousObject() && layer->PreviousObject()->blTween())
        if (const auto target = AsSymbolData(def->MorphSymbol()))
            if (const auto morph = target->PropertyAs<clsPropertyVector>())
                src = morph;
    auto work = std::make_shared<clsPropertyVector>();
    work->setWidth(def->Width());
    work->setHeight(def->height());
    src->CopyToLineOption(*work);
    work->setInVector(src->inVector());
    for (int i = 0; i < 4; ++i)
        work->setCornerPoint(i, vector->FreeTransPoint(i));
    MainWindowServices *main = mainWindow();
    bool cancelled = true;
    {
        // Owned by the main window; its modal flag stays as it is.
        frmFreeTransformation editor(main ? main->mainWidget() : nullptr);
        editor.setInPropertyVector(work);
        runModal(editor);
        cancelled = editor.blCancel();
    }
    if (cancelled)
        return;
    for (int i = 0; i < 4; ++i)
        vector->setFreeTransPoint(i, work->CornerPoint(i));
    record(QString());
    if (main)
        main->ShowEditSWFBitmap(0);
}

void frmFrameBitmap::chkDivide_Click()
{
    auto vector = std::dynamic_pointer_cast<clsObjVector>(m_element);
    if (!editable() || !vector)
        return;
    vector->setBlDivide(m_chkDivide->isChecked());
    record(QStringLiteral("Bmp:chkDivide"));
    if (MainWindowServices *main = mainWindow())
        main->ShowEditSWFBitmap(0);
}

} // namespace vantor
