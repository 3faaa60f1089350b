// The placed-object panel: its layout, the binding of an object and the two
// tab pages (position and transform, colour). The easing, blend, effect and
// free-transform groups are in frmFrameBitmapGroups.cpp, the clip and button
// actions in frmFrameBitmapActions.cpp.
#include "ui/panels/frmFrameBitmap.h"

#include "foundation/VBConvert.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjText.h"
#include "model/timeline/clsObjSprite.h"
#include "model/timeline/clsObjVector.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/frmFilterEdit.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

namespace vantor {

namespace {
// Design positions are twips; the panel works in pixels.
constexpr int px(int twips) { return (twips + ScreenTwipsPerPixel / 2) / ScreenTwipsPerPixel; }
// The least height Resize accepts, also used for the first layout.
constexpr int MinHeightTwips = 4560;
constexpr int BoxWidth = px(825), RowHeight = 20;
constexpr int Row1 = px(90), Row2 = px(420), Row3 = px(750);
constexpr int TickGap = 2; // pixels between the scale brackets and the ratio tick
constexpr float PositionLimit = 10000.0f, SkewLimit = 89.0f;
constexpr int BrightLimit = 100, ToumeiLimit = 100;
// Number-box modes: digits; digits and "-"; digits, "." and "-".
constexpr int DigitsOnly = 0, DigitsMinus = 1, Decimal = 3;

// One row describes a number box: where it stands, its caption and what may be typed. The table is
// indexed by the field constants, as in Fields[OffsetX].left, so its rows must stay in the order
// of those constants.
struct FieldLayout {
    const char *name;
    int caption; // index into lblBmp
    int left, top;
    int mode;
    double min, max; // -1, -1: any number
    // Chooses whether eventFilter passes the limits on as float or as int.
    bool single;
};
// Page 0 and page 1 boxes, then the easing box.
const FieldLayout Fields[frmFrameBitmap::FieldCount] = {
    {"txtX", 0, px(390), Row1, Decimal, -PositionLimit, PositionLimit, true},
    {"txtY", 1, px(390), Row2, Decimal, -PositionLimit, PositionLimit, true},
    {"txtOffsetX", 2, px(2460), Row1, Decimal, -1, -1, true},
    {"txtOffsetY", 3, px(2460), Row2, Decimal, -1, -1, true},
    {"txtScaleX", 6, px(4350), Row1, Decimal, -PositionLimit, PositionLimit, true},
    {"txtScaleY", 7, px(4350), Row2, Decimal, -PositionLimit, PositionLimit, true},
    {"txtAngle", 8, px(4350), Row3, Decimal, -1, -1, true},
    {"txtSkewX", 19, px(900), Row3, Decimal, -SkewLimit, SkewLimit, true},
    {"txtSkewY", 20, px(2715), Row3, Decimal, -SkewLimit, SkewLimit, true},
    {"txtBright", 4, px(3225), Row1, DigitsMinus, -BrightLimit, BrightLimit, false},
    {"txtToumei", 5, px(3225), Row2, DigitsOnly, 0, ToumeiLimit, false},
    {"txtEdging", -1, px(3540), px(390), DigitsMinus, -255, 255, false},
};

// The position in this list is the label's identity: the caption column of Fields, the units table
// and the click handling of labels 0 to 3 all use it, so an entry can't be moved by itself.
const char16_t *const LabelTexts[22] = {
    u"X：", u"Y：", u"制御点(X)：", u"制御点(Y)：", u"輝度：", u"不透明度：", u"倍率(W)：", u"倍率(H)：",
    u"角度：", u"%", u"%", u"°", u"徐々に", u"徐々に", u"タイプ：", u"名称：", u"加速", u"減速",
    u"°", u"傾斜(X)：", u"傾斜(Y)：", u"°"};

QString numberText(float v)
{
    return vb::CStr(v);
}

// Covers the nine fields of the position page. Brightness, opacity and easing go through their
// sliders instead and would give 0 here.
float valueOf(const clsLayerObjElement &e, int field)
{
    switch (field) {
    case frmFrameBitmap::X: return e.X();
    case frmFrameBitmap::Y: return e.Y();
    case frmFrameBitmap::OffsetX: return e.OffsetX();
    case frmFrameBitmap::OffsetY: return e.OffsetY();
    case frmFrameBitmap::ScaleX: return e.ScaleX();
    case frmFrameBitmap::ScaleY: return e.ScaleY();
    case frmFrameBitmap::Angle: return e.Angle();
    case frmFrameBitmap::SkewX: return e.SkewX();
    case frmFrameBitmap::SkewY: return e.SkewY();
    default: return 0;
    }
}

// The counterpart of valueOf, with the same nine fields; another field changes nothing. A field
// added to one switch needs its case in the other.
void setValueOf(clsLayerObjElement &e, int field, float v)
{
    switch (field) {
    case frmFrameBitmap::X: e.setX(v); break;
    case frmFrameBitmap::Y: e.setY(v); break;
    case frmFrameBitmap::OffsetX: e.setOffsetX(v); break;
    case frmFrameBitmap::OffsetY: e.setOffsetY(v); break;
    case frmFrameBitmap::ScaleX: e.setScaleX(v); break;
    case frmFrameBitmap::ScaleY: e.setScaleY(v); break;
    case frmFrameBitmap::Angle: e.setAngle(v); break;
    case frmFrameBitmap::SkewX: e.setSkewX(v); break;
    case frmFrameBitmap::SkewY: e.setSkewY(v); break;
    default: break;
    }
}

// The width or height of a symbol's definition; a button's up-state symbol's.
qint32 symbolExtent(const std::shared_ptr<clsSymbolData> &symbol, bool width)
{
    // Stays the given symbol unless that is a button with its property data, in which case the
    // up-state symbol replaces it.
    SymbolPtr of = symbol;
    if (symbol && symbol->eType() == SymbolTypeCode::Button)
        if (auto button = symbol->PropertyAs<clsPropertyButton>())
            of = AsSymbolData(button->UpSymbol());
    const SymbolDefinition *def = of ? of->PropertyData() : nullptr;
    // Without a symbol or a definition the extent is 0, which makes lblBmp_Click use 0 as the
    // centre.
    if (!def)
        return 0;
    return width ? def->Width() : def->height();
}
} // namespace

frmFrameBitmap::frmFrameBitmap() : FramePanelForm(QStringLiteral("frmFrameBitmap"))
{
    // The labels come first because buildPages moves them onto its pages by index. They stay
    // hidden until the code that places one shows it.
    for (int i = 0; i < 22; ++i) {
        m_lblBmp[size_t(i)] = new QLabel(QString::fromUtf16(LabelTexts[i]), picEdit());
        m_lblBmp[size_t(i)]->setObjectName(QStringLiteral("lblBmp%1").arg(i));
        m_lblBmp[size_t(i)]->hide();
    }
    buildPages();
    buildEasing();
    buildEffectAndFreeTrans();
    buildClipScript();
    // The tooltips of the fields, sliders and the ratio box.
    m_box[X]->setToolTip(QStringLiteral("表示位置のX座標"));
    m_box[Y]->setToolTip(QStringLiteral("表示位置のY座標"));
    m_box[OffsetX]->setToolTip(QStringLiteral("制御点のX座標\n(描画シンボルの左端からの位置)"));
    m_box[OffsetY]->setToolTip(QStringLiteral("制御点のY座標\n(描画シンボルの上端からの位置)"));
    m_box[ScaleX]->setToolTip(QStringLiteral("描画シンボルの倍率 (幅)"));
    m_box[ScaleY]->setToolTip(QStringLiteral("描画シンボルの倍率 (高さ)"));
    m_box[Angle]->setToolTip(QStringLiteral("描画シンボルの角度"));
    m_chkFixedRatio->setToolTip(QStringLiteral("倍率の縦横比を固定"));
    m_hscBright->setToolTip(QStringLiteral("描画シンボルの輝度\n-100% ～ 100%"));
    m_hscToumei->setToolTip(QStringLiteral("描画シンボルの不透明度\n[透明] 0% ～ 100% [不透明]"));
    m_hscEdging->setToolTip(QStringLiteral("速度変化値\n[徐々に加速] -255 ～ 255 [徐々に減速]"));
    // Comes last because it also runs layoutClipScript, after the build steps above have made the
    // controls.
    Resize(MinHeightTwips);
}

frmFrameBitmap::~frmFrameBitmap() = default;

void frmFrameBitmap::buildPages()
{
    m_tabs = new QTabBar(picEdit());
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(QStringLiteral("位置・変形"));
    m_tabs->addTab(QStringLiteral("カラー"));
    m_tabs->setGeometry(px(90), px(960), px(5610), px(1440) - px(1080));
    for (int i = 0; i < 2; ++i) {
        m_page[size_t(i)] = new QWidget(picEdit());
        m_page[size_t(i)]->setObjectName(QStringLiteral("picFraInfo%1").arg(i));
        m_page[size_t(i)]->setGeometry(px(105), px(1275), px(5565), px(1080));
        m_page[size_t(i)]->setAutoFillBackground(true);
    }
    m_page[1]->hide();
    // Connected after the tabs are added: adding the first tab makes it current and emits
    // currentChanged, which would reach pages that don't exist yet.
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int index) { guarded(QStringLiteral("Sub TabStrip1_Click()"), [&] { TabStrip1_Click(index); }); });

    for (int f = 0; f < FieldCount; ++f) {
        // The easing box has no place on either page, and its caption index of -1 must not reach
        // m_lblBmp below.
        if (f == Edging)
            continue;
        const FieldLayout &field = Fields[f];
        QWidget *page = m_page[f == Bright || f == Toumei ? 1 : 0];
        auto *box = new QLineEdit(page);
        box->setObjectName(QString::fromLatin1(field.name));
        const int width = f == Bright || f == Toumei ? px(510) : BoxWidth;
        box->setGeometry(field.left, field.top, width, RowHeight);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        m_box[size_t(f)] = box;
        QLabel *caption = m_lblBmp[size_t(field.caption)];
        // Changing the parent hides a widget, so the show() at the end of the loop is needed even
        // for a label that was visible.
        caption->setParent(page);
        // A caption fills the room between the row's previous box (and its
        // unit sign) and its own box.
        const int captionLeft = f == OffsetX || f == OffsetY ? Fields[X].left + BoxWidth + 4
                                : f == ScaleX || f == ScaleY ? Fields[OffsetX].left + BoxWidth + 4
                                : f == SkewY                 ? Fields[SkewX].left + BoxWidth + 14
                                : f == Angle                 ? Fields[SkewY].left + BoxWidth + 14
                                                             : 0;
        // At least one pixel wide, should the previous box reach up to this one.
        caption->setGeometry(captionLeft, field.top, std::max(1, field.left - 2 - captionLeft), RowHeight);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->show();
    }
    // The position and control-point captions toggle their values on a click.
    for (int i = 0; i < 4; ++i) {
        // QLabel has no click signal, so eventFilter watches for the mouse release instead.
        m_lblBmp[size_t(i)]->installEventFilter(this);
        m_lblBmp[size_t(i)]->setCursor(Qt::PointingHandCursor);
    }
    // Unit signs: the angle's and the skews', and the two percent signs.
    const std::pair<int, QWidget *> units[] = {{11, m_box[Angle]}, {18, m_box[SkewX]}, {21, m_box[SkewY]},
                                               {9, m_box[Bright]}, {10, m_box[Toumei]}};
    // Each sign takes its place and its page from the finished box, so this has to follow the loop
    // that lays the boxes out.
    for (const auto &[index, box] : units) {
        QLabel *unit = m_lblBmp[size_t(index)];
        unit->setParent(box->parentWidget());
        unit->setGeometry(box->x() + box->width() + 2, box->y(), 14, RowHeight);
        unit->show();
    }
    // The brackets join the two scale boxes; the tick stands right of them,
    // clear of the boxes' edge, and inside the page.
    const int bracketLeft = m_box[ScaleX]->x() + BoxWidth + 1;
    // Collects the wider of the two brackets, since the font decides their width and the tick must
    // clear both.
    int bracketWidth = 0;
    for (int k = 0; k < 2; ++k) {
        auto *bracket = new QLabel(k == 0 ? QStringLiteral("┐") : QStringLiteral("┘"), m_page[0]);
        bracket->setObjectName(QStringLiteral("lblName%1").arg(k));
        bracketWidth = std::max(bracketWidth, bracket->sizeHint().width());
        bracket->setGeometry(bracketLeft, k == 0 ? Row1 : Row2, bracket->sizeHint().width(), RowHeight);
    }
    m_chkFixedRatio = new QCheckBox(m_page[0]);
    m_chkFixedRatio->setObjectName(QStringLiteral("chkFixedRatio"));
    const int tickWidth = m_chkFixedRatio->sizeHint().width();
    // The tick stands TickGap pixels after the brackets, or further left if it would otherwise run
    // over the page's right edge.
    const int tickLeft = std::min(bracketLeft + bracketWidth + TickGap, m_page[0]->width() - tickWidth);
    m_chkFixedRatio->setGeometry(tickLeft, px(285), tickWidth, RowHeight);
    // Listens to clicked, not toggled: setChecked in fillFields doesn't emit it, so binding an
    // object can't run the handler and copy one scale over the other.
    connect(m_chkFixedRatio, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkFixedRatio_Click()"), [this] { chkFixedRatio_Click(); }); });

    auto slider = [this](const char *name, int top, int min, int max) {
        auto *bar = new QScrollBar(Qt::Horizontal, m_page[1]);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(min, max);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setGeometry(px(1035), top + 2, px(2130), RowHeight - 4);
        // While the thumb is held the value goes no further than the box; arrow keys, page clicks
        // and setValue commit at once.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            guarded(QStringLiteral("Sub %1_Change()").arg(bar->objectName()), [&] {
                sliderScroll(bar);
                if (!bar->isSliderDown())
                    sliderChanged(bar);
            });
        });
        // Commits the value a drag ended on. A release without a move does no harm, because
        // sliderChanged compares with the element before it writes or records.
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
            guarded(QStringLiteral("Sub %1_Change()").arg(bar->objectName()), [&] { sliderChanged(bar); });
        });
        return bar;
    };
    m_hscBright = slider("hscBright", Row1, -BrightLimit, BrightLimit);
    m_hscToumei = slider("hscToumei", Row2, 0, ToumeiLimit);
    // The loop above stretched these two captions up to their number boxes, where the sliders now
    // stand, so they are cut back to end 4 pixels before the sliders' left edge.
    m_lblBmp[4]->setGeometry(0, Row1, px(1035) - 4, RowHeight);
    m_lblBmp[5]->setGeometry(0, Row2, px(1035) - 4, RowHeight);
    m_cmdFilter = new QPushButton(QStringLiteral("フィルター"), m_page[1]);
    m_cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    m_cmdFilter->setGeometry(px(4080), Row1, px(5565) - px(4080) - 4, RowHeight + 2);
    m_cmdFilter->setAutoDefault(false);
    m_lblFilter = new QLabel(m_page[1]);
    m_lblFilter->setObjectName(QStringLiteral("lblFilter"));
    m_lblFilter->setTextFormat(Qt::PlainText);
    m_lblFilter->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblFilter->setGeometry(px(4080), Row1 + RowHeight + 4, px(5565) - px(4080) - 4, px(1080) - Row1 - RowHeight - 4);
    connect(m_cmdFilter, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdFilter_Click()"), [this] { cmdFilter_Click(); }); });
}

// ---- binding ----

void frmFrameBitmap::dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
                          bool)
{
    // A missing span, or one without an element, leaves the panel bound as it was.
    if (auto element = span ? span->Element() : nullptr)
        InitFraBitmap(element, layerSymbol);
}

// Binds an element and fills the whole panel from it. The element must not be null, because
// fillFields and showField dereference m_element unchecked.
void frmFrameBitmap::InitFraBitmap(const std::shared_ptr<clsLayerObjElement> &element,
                                   const std::shared_ptr<clsSymbolData> &symbol)
{
    beginDock(true);
    // Setting the controls below fires their signals. While this flag is set sliderChanged stops
    // after updating its box, and editable() is false, so filling the panel neither changes the
    // element nor records a step.
    m_filling = true;
    setFrameCaption(layerCaption());
    m_element = element;
    m_symbol = symbol;
    m_symbolType = symbol ? symbol->eType() : 0;
    // Both groups start hidden, so the switch has to show just the one that suits the new symbol
    // type and nothing remains from the previous object.
    m_fraEffect->setVisible(false);
    m_fraFreeTrans->setVisible(false);
    const std::shared_ptr<clsLayer> layer = editLayer();
    switch (m_symbolType) {
    case SymbolTypeCode::Text:
        // A text gets the effect group only on a layer with blEffect set, whereas a sprite gets it
        // on any layer.
        if (layer && layer->blEffect())
            if (auto text = std::dynamic_pointer_cast<clsObjText>(element)) {
                m_fraEffect->setVisible(true);
                // A raw pointer reached through the text object; m_element shares ownership of
                // that object and so keeps it alive while it is bound.
                m_effect = &text->inEfElement();
                m_chkEffect->setChecked(m_effect->blEffect());
                DispEffectText();
            }
        break;
    case SymbolTypeCode::Vector:
        m_fraFreeTrans->setVisible(true);
        if (auto vector = std::dynamic_pointer_cast<clsObjVector>(element)) {
            m_chkFreeTrans->setChecked(vector->blFreeTrans());
            m_chkDivide->setChecked(vector->blDivide());
            // Dividing can be chosen only while free transform is on.
            m_chkDivide->setEnabled(vector->blFreeTrans());
        }
        break;
    case SymbolTypeCode::Sprite:
        m_fraEffect->setVisible(true);
        if (auto sprite = std::dynamic_pointer_cast<clsObjSprite>(element)) {
            m_effect = &sprite->inEfElement();
            m_chkEffect->setChecked(m_effect->blEffect());
            DispEffectText();
        }
        break;
    default:
        break;
    }
    layoutClipScript();
    fillFields();
    fillClipScript();
    // Cleared after the last control is filled; any earlier, and the remaining signals would count
    // as the user's edits.
    m_filling = false;
    endDock();
}

std::shared_ptr<clsLayer> frmFrameBitmap::editLayer() const
{
    MainWindowServices *main = mainWindow();
    return main ? main->EditLayer() : nullptr;
}

// True when a change in a control may be taken as the user's own: an element is bound, the panel
// isn't being filled, and it is shown.
bool frmFrameBitmap::editable() const
{
    return m_element && !m_filling && panelShown();
}

// Adds an undo step. An empty key gives an empty tag; any other key goes through keyedTag first.
void frmFrameBitmap::record(const QString &key)
{
    if (MainWindowServices *main = mainWindow())
        main->AddUndoRedoData(1, key.isEmpty() ? QString() : keyedTag(key));
}

void frmFrameBitmap::patchCanvas()
{
    if (MainWindowServices *main = mainWindow())
        main->ShowEditSWFBitmap2();
}

// Shows what the element holds rather than what was typed, so a value the setter adjusted appears
// as stored. It needs a bound element and one of the fields that valueOf covers.
void frmFrameBitmap::showField(int field)
{
    m_box[size_t(field)]->setText(numberText(valueOf(*m_element, field)));
}

void frmFrameBitmap::ShowElementValues()
{
    if (!m_element)
        return;
    // Refreshes position, control point, scale and angle; the skew boxes and the sliders keep what
    // they show.
    for (int f = X; f <= Angle; ++f)
        showField(f);
}

void frmFrameBitmap::fillFields()
{
    for (int f = X; f <= SkewY; ++f)
        showField(f);
    m_chkFixedRatio->setChecked(m_element->chkFixedRatio());
    // A slider already at the value still shows it in its box.
    for (auto [bar, value] : {std::pair{m_hscBright, m_element->Bright()}, std::pair{m_hscToumei, m_element->Toumei()},
                              std::pair{m_hscEdging, m_element->Edging()}}) {
        // setValue emits nothing when the value stays the same, so that case calls sliderChanged
        // directly. A stored value outside the slider's range is clamped for display only, since
        // m_filling stops it from being written back.
        if (bar->value() == value)
            sliderChanged(bar);
        else
            bar->setValue(value);
    }
    DispFilterText();
    ChangeblTween();
    m_chkCustomEdging->setChecked(m_element->blCustomEdging());
    showCustomEdging(m_element->blCustomEdging());
    DispCustomEdging();
    // The entry is looked up by its item data, so the order of the list is free to differ from the
    // blend codes. Without a match the selection stays as it is.
    for (int i = 0; i < m_cboBlend->count(); ++i)
        if (m_cboBlend->itemData(i).toInt() == m_element->eBlend()) {
            m_cboBlend->setCurrentIndex(i);
            break;
        }
}

void frmFrameBitmap::Resize(qint32 heightTwips)
{
    // A smaller request is raised to the minimum: 3000 twips become 4560, while 6000 are used as
    // given. The clip and script area is then laid out again for the new height.
    const qint32 h = std::max(MinHeightTwips, heightTwips);
    PanelFrame().setHeight(twipsToPixels(h));
    layoutClipScript();
}

void frmFrameBitmap::ChangeblTween()
{
    MainWindowServices *main = mainWindow();
    // The easing group shows only while the main window's tween tick is on, and is hidden when
    // there is no main window.
    m_fraEdging->setVisible(main && main->chkTween());
}

// ---- tab pages ----

void frmFrameBitmap::TabStrip1_Click(int index)
{
    for (int i = 0; i < 2; ++i)
        m_page[size_t(i)]->setVisible(i == index);
}

bool frmFrameBitmap::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering a number box registers it with the main window, along with its input mode and
    // limits. The event then continues to the base class, so the box still takes the focus.
    if (event->type() == QEvent::FocusIn) {
        for (int f = 0; f < FieldCount; ++f) {
            if (watched != m_box[size_t(f)])
                continue;
            const FieldLayout &field = Fields[f];
            if (MainWindowServices *main = mainWindow()) {
                // The pair -1, -1 stands for no limits and must be tested before the range cases,
                // or it would be passed on as a range holding nothing but -1.
                if (field.min == -1 && field.max == -1)
                    main->SetNumTextBox(m_box[size_t(f)], field.mode, -1, -1);
                else if (field.single)
                    main->SetNumTextBox(m_box[size_t(f)], field.mode, float(field.min), float(field.max));
                else
                    main->SetNumTextBox(m_box[size_t(f)], field.mode, int(field.min), int(field.max));
            }
        }
    }
    // A left release on one of the first four captions acts as its click and is consumed here.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 4; ++i)
            if (watched == m_lblBmp[size_t(i)]) {
                guarded(QStringLiteral("Sub lblBmp_Click(%1)").arg(i), [&] { lblBmp_Click(i); });
                return true;
            }
    if (watched == m_picCustomEdging && event->type() == QEvent::Resize)
        drawCustomEdgingBackdrop();
    return FramePanelForm::eventFilter(watched, event);
}

// Takes over a typed value. The slider fields return with changed false because their own signals
// do the work; the others are written to the element here, and the caller learns through changed
// whether the text differs. No undo step is recorded here for them.
bool frmFrameBitmap::NumTextBox_Validate(clsNumTextBox &box, bool &changed)
{
    changed = false;
    if (!m_element)
        return false;
    int field = -1;
    for (int f = 0; f < FieldCount; ++f)
        if (box.TextObject() == m_box[size_t(f)])
            field = f;
    if (field < 0)
        return false;
    if (field == Bright || field == Toumei || field == Edging) {
        // The slider's own change writes, refreshes and records.
        QScrollBar *bar = field == Bright ? m_hscBright : field == Toumei ? m_hscToumei : m_hscEdging;
        // setValue clamps to the slider's range: with the opacity slider at 40, a text of 150 sets
        // 100, and sliderScroll then writes 100 back into the box.
        bar->setValue(vb::CLng(m_box[size_t(field)]->text()));
        return false;
    }
    setValueOf(*m_element, field, vb::CSng(m_box[size_t(field)]->text()));
    showField(field);
    // Fixed ratio means equal scales, not a kept proportion: with 100 by 50, entering 120 for the
    // width makes both 120.
    if ((field == ScaleX || field == ScaleY) && m_chkFixedRatio->isChecked()) {
        const int other = field == ScaleX ? ScaleY : ScaleX;
        setValueOf(*m_element, other, valueOf(*m_element, field));
        showField(other);
    }
    // Compares the text after showField has rewritten it, so a number typed in another form but
    // shown the same as DefaultString is no change and spares the canvas a redraw.
    changed = m_box[size_t(field)]->text() != box.DefaultString();
    if (changed)
        patchCanvas();
    return changed;
}

void frmFrameBitmap::chkFixedRatio_Click()
{
    if (!editable())
        return;
    // Ticking copies the width scale to the height at once, so 100 by 50 becomes 100 by 100.
    // Unticking leaves both scales alone and therefore needs no redraw, but either way an undo
    // step is recorded.
    if (m_chkFixedRatio->isChecked()) {
        m_element->setScaleY(vb::CSng(m_box[ScaleX]->text()));
        m_element->setChkFixedRatio(true);
        m_box[ScaleY]->setText(m_box[ScaleX]->text());
        patchCanvas();
    } else {
        m_element->setChkFixedRatio(false);
    }
    // A change of the object: one step of its own.
    record(QString());
}

// Toggles a value between zero and the centre: X and Y use half the canvas, the control point half
// the symbol's extent. It works on the element of the layer's selected span, asked for afresh, and
// not on m_element.
void frmFrameBitmap::lblBmp_Click(int index)
{
    MainWindowServices *main = mainWindow();
    const std::shared_ptr<clsLayer> layer = editLayer();
    const auto span = layer ? layer->SelectObject() : nullptr;
    const auto element = span ? span->Element() : nullptr;
    if (!main || !element || index < 0 || index > 3)
        return;
    const int field = index == 0 ? X : index == 1 ? Y : index == 2 ? OffsetX : OffsetY;
    // Taken from the box, not the element, so the test at the end also notices a typed text that
    // the element hasn't received yet.
    const float before = vb::CSng(m_box[size_t(field)]->text());
    const float now = valueOf(*element, field);
    float half = 0;
    switch (index) {
    case 0: half = float(main->CanvasWidth()) / 2; break;
    case 1: half = float(main->CanvasHeight()) / 2; break;
    // Index 2 asks for the symbol's width and index 3 for its height.
    default: half = float(symbolExtent(AsSymbolData(layer->SymbolData()), index == 2)) / 2; break;
    }
    // Any value other than exactly zero goes to zero first. On a canvas 550 wide, an X of 120
    // becomes 0, and the next click makes it 275.
    setValueOf(*element, field, now == 0 ? half : 0.0f);
    m_box[size_t(field)]->setText(numberText(valueOf(*element, field)));
    // Nothing is redrawn or recorded when the result equals the old text, as when a symbol without
    // a definition turns 0 into 0.
    if (before != valueOf(*element, field)) {
        patchCanvas();
        record(QString());
    }
}

// The part of a slider change that is safe to repeat during a drag: it updates the box, and for
// easing the preview curve, without touching the element.
void frmFrameBitmap::sliderScroll(QScrollBar *bar)
{
    const int field = bar == m_hscBright ? Bright : bar == m_hscToumei ? Toumei : Edging;
    m_box[size_t(field)]->setText(QString::number(bar->value()));
    if (bar == m_hscEdging)
        DispEdgingPreview(bar->value());
}

void frmFrameBitmap::sliderChanged(QScrollBar *bar)
{
    // Runs before the guard so that the box also follows the slider while the panel is being
    // filled or no element is bound.
    sliderScroll(bar);
    if (!m_element || m_filling)
        return;
    const qint32 value = bar->value();
    // Each branch acts only if the element's value differs. A drag therefore writes and records
    // once, at its release, and calling this again with the same value does nothing.
    if (bar == m_hscBright && m_element->Bright() != value) {
        m_element->setBright(value);
        patchCanvas();
        record(QStringLiteral("Bmp:hscBright"));
    } else if (bar == m_hscToumei && m_element->Toumei() != value) {
        m_element->setToumei(value);
        patchCanvas();
        record(QStringLiteral("Bmp:hscToumei"));
    } else if (bar == m_hscEdging && m_element->Edging() != value) {
        // Easing is recorded under its own key but, unlike brightness and opacity, doesn't redraw
        // the canvas.
        m_element->setEdging(value);
        record(QStringLiteral("Bmp:hscEdging"));
    }
}

QString frmFrameBitmap::FilterText(const clsFilterData *filter)
{
    if (!filter)
        return QString();
    QString text;
    // The order of this table is the order of the lines in the text, whichever order the filters
    // were switched on in.
    const std::pair<bool, const char16_t *> names[] = {
        {filter->blEditColor(), u"カラー"},       {filter->blColorMatrix(), u"カラーマトリクス"},
        {filter->blConvolution(), u"コンボリューション行列"}, {filter->blBevel(), u"べベル"},
        {filter->blDropShadow(), u"ドロップシャドウ"}, {filter->blGlow(), u"グロー"},
        {filter->blBlur(), u"ブラー"}};
    // Every name ends with CR LF, the last one too: glow and blur together give two lines and a
    // closing line break. No filter switched on gives an empty text.
    for (const auto &[on, name] : names)
        if (on)
            text += QString::fromUtf16(name) + QStringLiteral("\r\n");
    return text;
}

void frmFrameBitmap::DispFilterText()
{
    // The label shows CR LF as one line break.
    m_lblFilter->setText(FilterText(m_element ? m_element->inFilter().get() : nullptr).replace(QStringLiteral("\r\n"),
                                                                                              QStringLiteral("\n")));
}

void frmFrameBitmap::cmdFilter_Click()
{
    if (!m_element)
        return;
    MainWindowServices *main = mainWindow();
    // The editor works on the element's own filter object, so one has to exist before it opens. An
    // object made here stays with the element even if the editor is cancelled.
    if (!m_element->inFilter())
        m_element->setInFilter(std::make_shared<clsFilterData>());
    // Declared outside the block because the result is needed after the editor is gone.
    bool cancelled = true;
    {
        // The block ends the modal scope, after the editor's destruction, before the step is
        // recorded and the canvas is rendered.
        ModalScope modal(main);
        if (main)
            main->setBlEditBounds(false);
        frmFilterEdit editor(main ? main->mainWidget() : nullptr);
        editor.setObjFilter(m_element->inFilter());
        runModal(editor);
        cancelled = editor.blCancel();
    }
    // A cancelled edit adds no undo step and leaves the list of filter names as it was.
    if (!cancelled) {
        record(QString());
        DispFilterText();
    }
    // Runs after OK and cancel alike: the edit bounds turned off for the editor must come back on
    // in both cases, and they do so before the canvas is rendered.
    if (main) {
        main->setBlEditBounds(true);
        main->ShowEditSWFBitmap2();
    }
}

} // namespace vantor
