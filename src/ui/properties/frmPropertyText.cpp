/*
 * Edits text symbols: font, colour, anti-aliasing, field options, size and the path a text is laid
 * along, with a sample movie beside them. Signal handlers keep dependent controls in step, so the
 * order in which setSymbolData() and setColEditSymbol() fill them matters, and the shape list has
 * to be filled before a symbol is shown. store() writes a single text with ApplyTextProperty(),
 * which takes over the controls as they stand, and several texts with ApplyTextDialog(), which
 * skips what is grey or left empty. MakeTextPreview() uses ApplyTextProperty() too, but on a
 * scratch definition, so previewing leaves the symbol unchanged.
 */
#include "ui/properties/frmPropertyText.h"

#include "ui/properties/ColorBars.h"

#include "model/library/clsPropertyText.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/TextSampleMovie.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace vantor {

namespace {
constexpr int BarWidth = 140;
constexpr int SwatchSide = 48;
// Limits of the size box. The multi-selection mark NoSize is 0, below the smallest size that can
// be typed.
constexpr int MinFontSize = 2, MaxFontSize = 32767;
constexpr float MaxSpacing = 99.0f;
constexpr int MinAntiAlias = -100, MaxAntiAlias = 100;
constexpr float MinFitScale = 0.001f, MaxFitScale = 1000.0f;
// 12 points on a 96 dpi screen, the size a new text opens with.
constexpr int NewTextPixels = 16;
// Below this version a dynamic text cannot size itself: onDynamicChanged() switches the option
// off, and onAutoSizeChanged() warns when it is ticked.
constexpr int FirstVersionWithAutoSize = 5;
const QString PasswordMessage = QStringLiteral("パスワード表示時は、'*'を埋め込む必要があります。\r\n'*'を埋め込みます。");
const QString PasswordTitle = QStringLiteral("'*'埋め込み");

// Sentinels of the multi-selection display: a value the texts disagree on.
constexpr qint32 NoSize = 0;
// Far outside the range of plus or minus 99 that the spacing boxes accept, so it cannot be
// mistaken for a typed spacing.
constexpr float NoSpacing = 1000000000.0f;
constexpr qint32 NoChoice = -1;
// The lowest 32-bit integer, written as a subtraction because 2147483648 does not fit an int.
// Thickness and sharpness may be negative, so -1 would not do as their mark.
constexpr qint32 NoAntiAlias = -2147483647 - 1;

// The whole trimmed text must parse, so an empty box counts as no number. The Validate handlers
// ask this first, which lets a box that was emptied on purpose stay empty.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Seven significant digits hide the noise of widening a float to double: 0.1f shows as "0.1" and
// not 0.1000000015. The 'g' format also drops trailing zeros.
QString spacingText(float v) { return QString::number(double(v), 'g', 7); }

// The number kept to one decimal place and shown as the number it now is:
// "12" for 12.0, "2.5" for 2.46; a value that rounds to nothing shows "0",
// never "-0".
QString oneDecimal(const QString &text)
{
    // Scaling by ten, rounding and scaling back keeps one decimal: 2.46 becomes 24.6, then 25,
    // then 2.5.
    const float rounded = float(std::round(double(boxSingle(text)) * 10.0) / 10.0);
    // A small negative such as -0.04 rounds to negative zero; adding positive zero turns it into
    // plain zero, so no minus sign is shown.
    return spacingText(rounded + 0.0f);
}
} // namespace

frmPropertyText::frmPropertyText(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("テキストのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyText"));

    // The three tab pages.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->addTab(QStringLiteral("フォント情報"));
    m_tabs->addTab(QStringLiteral("文字色"));
    m_tabs->addTab(QStringLiteral("アンチエイリアス"));
    m_pages = new QStackedWidget(this);
    auto *fontPage = new QWidget(m_pages);
    fontPage->setObjectName(QStringLiteral("picFraFontPrm"));
    auto *colorPage = new QWidget(m_pages);
    colorPage->setObjectName(QStringLiteral("picFraFontColor"));
    auto *flashPage = new QWidget(m_pages);
    flashPage->setObjectName(QStringLiteral("picFraFlashType"));
    // The pages are built first because the connections below use the controls they create, such
    // as m_font and the bars.
    buildFontPage(fontPage);
    buildColorPage(colorPage);
    buildFlashTypePage(flashPage);
    m_pages->addWidget(fontPage);
    m_pages->addWidget(colorPage);
    m_pages->addWidget(flashPage);
    // Tab and page are matched by index alone, so the order of the addTab() calls must equal that
    // of the addWidget() calls.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // Static or dynamic, and the field's options.
    m_dynamic = new TriCheckBox(QStringLiteral("ダイナミックテキスト"), this);
    m_dynamic->setObjectName(QStringLiteral("chkDynamic"));
    m_dynamicGroup = new QGroupBox(QStringLiteral(" "), this);
    m_dynamicGroup->setObjectName(QStringLiteral("picFraDynamic"));
    m_variable = new QLineEdit(m_dynamicGroup);
    m_variable->setObjectName(QStringLiteral("txtVariable"));
    auto makeCheck = [this](QWidget *parent, const QString &caption, const char *name) {
        auto *box = new TriCheckBox(caption, parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_input = makeCheck(m_dynamicGroup, QStringLiteral("テキスト入力"), "chkInput");
    m_select = makeCheck(m_dynamicGroup, QStringLiteral("選択可"), "chkSelect");
    m_multiLine = makeCheck(m_dynamicGroup, QStringLiteral("複数行入力可"), "chkMultiLine");
    m_border = makeCheck(m_dynamicGroup, QStringLiteral("枠線"), "chkBorder");
    m_password = makeCheck(m_dynamicGroup, QStringLiteral("パスワード"), "chkPassWord");
    m_html = makeCheck(m_dynamicGroup, QStringLiteral("HTML"), "chkHtml");
    auto *dynGrid = new QGridLayout(m_dynamicGroup);
    dynGrid->addWidget(new QLabel(QStringLiteral("変数名："), m_dynamicGroup), 0, 0);
    dynGrid->addWidget(m_variable, 0, 1, 1, 2);
    dynGrid->addWidget(m_input, 1, 0);
    dynGrid->addWidget(m_select, 1, 1);
    dynGrid->addWidget(m_multiLine, 1, 2);
    dynGrid->addWidget(m_border, 2, 0);
    dynGrid->addWidget(m_password, 2, 1);
    dynGrid->addWidget(m_html, 2, 2);

    m_defTextGroup = new QGroupBox(QStringLiteral("埋め込みテキスト"), this);
    m_defTextGroup->setObjectName(QStringLiteral("picFraDefText"));
    m_defText = new QLineEdit(m_defTextGroup);
    m_defText->setObjectName(QStringLiteral("txtDefText"));
    (new QVBoxLayout(m_defTextGroup))->addWidget(m_defText);

    // Size.
    m_autoSize = makeCheck(this, QStringLiteral("自動サイズ"), "chkAutoSize");
    m_wordWrap = makeCheck(this, QStringLiteral("折り返し"), "chkWordWrap");
    m_width = newNumBox(QStringLiteral("txtWidth"), 0, -1, -1);
    m_height = newNumBox(QStringLiteral("txtHeight"), 0, -1, -1);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_autoSize);
    sizeRow->addWidget(m_wordWrap);
    sizeRow->addWidget(new QLabel(QStringLiteral("幅："), this));
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(new QLabel(QStringLiteral("高さ："), this));
    sizeRow->addWidget(m_height);

    // Laying the text along a vector's path.
    m_fitGroup = new QGroupBox(QStringLiteral("パス上に結合"), this);
    m_fitGroup->setObjectName(QStringLiteral("picFitShape"));
    m_shape = new QComboBox(m_fitGroup);
    m_shape->setObjectName(QStringLiteral("cboShapeID"));
    SetComboDropHeight(m_shape, ComboDropItems);
    UseSymbolListFont(m_shape);
    m_scaleX = newNumBox(QStringLiteral("txtFitShapeScaleX"), 2, MinFitScale, MaxFitScale);
    m_scaleY = newNumBox(QStringLiteral("txtFitShapeScaleY"), 2, MinFitScale, MaxFitScale);
    m_scaleLink = makeCheck(m_fitGroup, QString(), "chkFitShapeScaleLink");
    m_notFitAngle = makeCheck(m_fitGroup, QStringLiteral("文字を回転しない"), "chkNotFitAngle");
    m_fitEven = makeCheck(m_fitGroup, QStringLiteral("均等に配置"), "chkFitEven");
    m_fitOpposite = makeCheck(m_fitGroup, QStringLiteral("逆から配置"), "chkFitOpposite");
    m_basePos = new QComboBox(m_fitGroup);
    m_basePos->setObjectName(QStringLiteral("choBasePos"));
    m_basePos->addItems({QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")});
    // No base position is chosen until a symbol is shown; ApplyTextProperty() stores an index of
    // -1 as 0.
    m_basePos->setCurrentIndex(-1);
    auto *fitGrid = new QGridLayout(m_fitGroup);
    fitGrid->addWidget(m_shape, 0, 0, 1, 4);
    fitGrid->addWidget(new QLabel(QStringLiteral("倍率(W)："), m_fitGroup), 1, 0);
    fitGrid->addWidget(m_scaleX, 1, 1);
    fitGrid->addWidget(new QLabel(QStringLiteral("┓"), m_fitGroup), 1, 2);
    fitGrid->addWidget(m_scaleLink, 1, 3, 2, 1);
    fitGrid->addWidget(new QLabel(QStringLiteral("倍率(H)："), m_fitGroup), 2, 0);
    fitGrid->addWidget(m_scaleY, 2, 1);
    fitGrid->addWidget(new QLabel(QStringLiteral("┛"), m_fitGroup), 2, 2);
    fitGrid->addWidget(m_notFitAngle, 3, 0, 1, 2);
    fitGrid->addWidget(m_fitEven, 3, 2, 1, 2);
    fitGrid->addWidget(m_fitOpposite, 4, 0, 1, 2);
    fitGrid->addWidget(new QLabel(QStringLiteral("基準位置："), m_fitGroup), 4, 2);
    fitGrid->addWidget(m_basePos, 4, 3);

    // Export and ID.
    m_linkage = new LinkageGroup(QString(), this);
    m_id = newIDBox();
    auto *idRow = new QHBoxLayout;
    idRow->addStretch(1);
    idRow->addWidget(new QLabel(QStringLiteral("ID："), this));
    idRow->addWidget(m_id);

    // The right-hand column: the sample above, the text below.
    m_prevGroup = new QGroupBox(QStringLiteral("プレビュー"), this);
    m_prevGroup->setObjectName(QStringLiteral("picFraPrev"));
    m_player = new SwfPlayerView(m_prevGroup);
    m_player->setObjectName(QStringLiteral("ShockwaveFlash1"));
    m_player->setMinimumSize(280, 150);
    m_cmdPreview = new QPushButton(QStringLiteral("更新"), m_prevGroup);
    m_cmdPreview->setObjectName(QStringLiteral("picCmdPreview"));
    // In a dialog, Enter can press an auto-default button; switching that off keeps it from
    // refreshing the sample while someone types.
    m_cmdPreview->setAutoDefault(false);
    auto *prevLayout = new QVBoxLayout(m_prevGroup);
    prevLayout->addWidget(m_player, 1);
    auto *prevButtons = new QHBoxLayout;
    prevButtons->addStretch(1);
    prevButtons->addWidget(m_cmdPreview);
    prevLayout->addLayout(prevButtons);
    m_initGroup = new QGroupBox(QStringLiteral("初期表示テキスト"), this);
    m_initGroup->setObjectName(QStringLiteral("picFraInitText"));
    m_initText = new QPlainTextEdit(m_initGroup);
    m_initText->setObjectName(QStringLiteral("txtInitText"));
    (new QVBoxLayout(m_initGroup))->addWidget(m_initText);

    auto *left = new QVBoxLayout;
    left->addWidget(m_tabs);
    left->addWidget(m_pages);
    left->addWidget(m_dynamic);
    left->addWidget(m_dynamicGroup);
    left->addWidget(m_defTextGroup);
    left->addLayout(sizeRow);
    left->addWidget(m_fitGroup);
    left->addWidget(m_linkage);
    left->addLayout(idRow);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_prevGroup, 1);
    right->addWidget(m_initGroup, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttonRow());

    // The rules between the controls.
    connect(m_font, &QComboBox::currentIndexChanged, this, [this] { onFontChosen(); });
    connect(m_dynamic, &TriCheckBox::valueChanged, this, [this] { onDynamicChanged(); });
    connect(m_shape, &QComboBox::currentIndexChanged, this, [this] { onShapeChosen(); });
    connect(m_autoSize, &TriCheckBox::valueChanged, this, [this] { onAutoSizeChanged(); });
    connect(m_input, &TriCheckBox::valueChanged, this, [this] { onInputChanged(); });
    connect(m_flashType, &TriCheckBox::valueChanged, this, [this] { onFlashTypeChanged(); });
    // Ticking the link copies the horizontal scale over the vertical one. From then on, whichever
    // of the two boxes is validated overwrites the other, as the next two handlers do.
    connect(m_scaleLink, &TriCheckBox::valueChanged, this, [this] {
        if (m_scaleLink->isTicked())
            m_scaleY->setText(m_scaleX->text());
    });
    connect(controllerOf(m_scaleX), &clsNumTextBox::Validate, this, [this](bool &) {
        if (m_scaleLink->isTicked())
            m_scaleY->setText(m_scaleX->text());
    });
    connect(controllerOf(m_scaleY), &clsNumTextBox::Validate, this, [this](bool &) {
        if (m_scaleLink->isTicked())
            m_scaleX->setText(m_scaleY->text());
    });
    // The lambda captures the box by value, since the loop variable is gone by the time the signal
    // arrives.
    for (QLineEdit *box : {m_leading, m_charSpace})
        connect(controllerOf(box), &clsNumTextBox::Validate, this, [box](bool &) {
            if (isNumber(box->text()))
                box->setText(oneDecimal(box->text()));
        });
    // Each bar is tied to its number box both ways: moving the bar writes the number at once, and
    // validating the box moves the bar. This does not run in circles, because a scroll bar set to
    // the value it already has sends no signal.
    const std::pair<QScrollBar *, QLineEdit *> barBoxes[] = {{m_hscR, m_txtR},
                                                            {m_hscG, m_txtG},
                                                            {m_hscB, m_txtB},
                                                            {m_hscThickness, m_txtThickness},
                                                            {m_hscSharpness, m_txtSharpness}};
    for (auto [bar, box] : barBoxes) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, box](int v) {
            box->setText(QString::number(v));
            // Only the colour bars repaint the swatch; the thickness and sharpness bars have no
            // part in it.
            if (bar == m_hscR || bar == m_hscG || bar == m_hscB)
                onColorBar();
        });
        connect(controllerOf(box), &clsNumTextBox::Validate, this, [bar, box](bool &) {
            // An empty box leaves its bar where it is. With several texts an empty box means "keep
            // each text's own value", so it must not be turned into a number.
            if (isNumber(box->text()))
                bar->setValue(boxLong(box->text()));
        });
    }
    m_swatch->installEventFilter(this);
    connect(m_cmdPreview, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub m_CmdPreview_Click()"), [this] { MakeTextPreview(); }); });

    // The state of a static text before any symbol is shown.
    m_dynamicGroup->hide();
    m_defTextGroup->hide();
    m_autoSize->setEnabled(false);
    m_wordWrap->setEnabled(false);
    m_width->setEnabled(false);
    m_height->setEnabled(false);
    m_multiLine->hide();
    // Run by hand, as the box has not changed and so sends no signal; this greys the anti-aliasing
    // controls from the start.
    onFlashTypeChanged();
    // A bar whose value changes also fills its number box through the connection above, so the
    // boxes need no separate start values.
    m_hscR->setValue(255);
    m_hscG->setValue(255);
    m_hscB->setValue(255);
    m_hscThickness->setValue(1);
    m_hscSharpness->setValue(1);
    onColorBar();
    m_alignment->setCurrentIndex(-1);
    resize(760, 620);
}

void frmPropertyText::buildFontPage(QWidget *page)
{
    m_font = new QComboBox(page);
    m_font->setObjectName(QStringLiteral("cboFontName"));
    AddDeviceFontNames(m_font);
    SetComboDropHeight(m_font, ComboDropItems);
    // Adding names to an empty combo box selects the first one; -1 takes that back, so no font
    // looks chosen before a symbol is shown.
    m_font->setCurrentIndex(-1);
    m_size = newNumBox(QStringLiteral("txtSize"), 0, MinFontSize, MaxFontSize);
    m_leading = newNumBox(QStringLiteral("txtLeading"), 3, -MaxSpacing, MaxSpacing);
    m_charSpace = newNumBox(QStringLiteral("txtCharSpace"), 3, -MaxSpacing, MaxSpacing);
    m_bold = new TriCheckBox(QStringLiteral("太字"), page);
    m_bold->setObjectName(QStringLiteral("chkFontBold"));
    m_italic = new TriCheckBox(QStringLiteral("斜体"), page);
    m_italic->setObjectName(QStringLiteral("chkFontItalic"));
    m_alignment = new QComboBox(page);
    m_alignment->setObjectName(QStringLiteral("cboAlignment"));
    // The index is stored as the alignment value itself, so the order is fixed: 0 left, 1 right, 2
    // centred.
    m_alignment->addItems({QStringLiteral("左寄せ"), QStringLiteral("右寄せ"), QStringLiteral("中央揃え")});
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("フォント名："), page), 0, 0);
    grid->addWidget(m_font, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("サイズ　　："), page), 1, 0);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_bold, 1, 2);
    grid->addWidget(m_italic, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("行間隔　　："), page), 2, 0);
    grid->addWidget(m_leading, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("配置 ："), page), 2, 2);
    grid->addWidget(m_alignment, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("文字間隔　："), page), 3, 0);
    grid->addWidget(m_charSpace, 3, 1);
}

void frmPropertyText::buildColorPage(QWidget *page)
{
    m_hscR = newBar(QStringLiteral("hscR"), 0, 255, BarWidth);
    m_hscG = newBar(QStringLiteral("hscG"), 0, 255, BarWidth);
    m_hscB = newBar(QStringLiteral("hscB"), 0, 255, BarWidth);
    m_txtR = newNumBox(QStringLiteral("txtR"), 0, 0, 255);
    m_txtG = newNumBox(QStringLiteral("txtG"), 0, 0, 255);
    m_txtB = newNumBox(QStringLiteral("txtB"), 0, 0, 255);
    m_swatch = NewColorSwatch(page, SwatchSide);
    auto *grid = new QGridLayout(page);
    const std::tuple<QString, QScrollBar *, QLineEdit *> rows[] = {
        {QStringLiteral("赤："), m_hscR, m_txtR}, {QStringLiteral("緑："), m_hscG, m_txtG}, {QStringLiteral("青："), m_hscB, m_txtB}};
    int r = 0;
    for (const auto &[caption, bar, box] : rows) {
        // The bar and box helpers are not told about the page, so both become its children here
        // and show or hide with the tab.
        bar->setParent(page);
        box->setParent(page);
        box->setMaximumWidth(50);
        grid->addWidget(new QLabel(caption, page), r, 0);
        grid->addWidget(bar, r, 1);
        grid->addWidget(box, r, 2);
        ++r;
    }
    grid->addWidget(m_swatch, 0, 3, 3, 1);
}

void frmPropertyText::buildFlashTypePage(QWidget *page)
{
    m_flashType = new TriCheckBox(QStringLiteral("読みやすさ優先"), page);
    m_flashType->setObjectName(QStringLiteral("chkFlashType"));
    m_lblThickness = new QLabel(QStringLiteral("太さ　　　　："), page);
    m_lblSharpness = new QLabel(QStringLiteral("シャープネス："), page);
    m_hscThickness = newBar(QStringLiteral("hscThickness"), MinAntiAlias, MaxAntiAlias, BarWidth);
    m_hscSharpness = newBar(QStringLiteral("hscSharpness"), MinAntiAlias, MaxAntiAlias, BarWidth);
    m_txtThickness = newNumBox(QStringLiteral("txtThickness"), 1, MinAntiAlias, MaxAntiAlias);
    m_txtSharpness = newNumBox(QStringLiteral("txtSharpness"), 1, MinAntiAlias, MaxAntiAlias);
    auto *grid = new QGridLayout(page);
    grid->addWidget(m_flashType, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("(SWF8以降)"), page), 0, 1);
    grid->addWidget(m_lblThickness, 1, 0);
    grid->addWidget(m_hscThickness, 1, 1);
    grid->addWidget(m_txtThickness, 1, 2);
    grid->addWidget(m_lblSharpness, 2, 0);
    grid->addWidget(m_hscSharpness, 2, 1);
    grid->addWidget(m_txtSharpness, 2, 2);
    // The casts give the list one common element type, without which the compiler could not deduce
    // it from scroll bars and line edits.
    for (QWidget *w : {static_cast<QWidget *>(m_hscThickness), static_cast<QWidget *>(m_hscSharpness),
                       static_cast<QWidget *>(m_txtThickness), static_cast<QWidget *>(m_txtSharpness)})
        w->setParent(page);
    m_txtThickness->setMaximumWidth(50);
    m_txtSharpness->setMaximumWidth(50);
}

// Flash names its device fonts with a leading underscore, as in "_sans". With no font chosen the
// text is empty and the answer is false.
bool frmPropertyText::fontIsDevice() const { return m_font->currentText().startsWith(QLatin1Char('_')); }

int frmPropertyText::version() const { return ProjectSWFVersion(); }

// Turns the choice in the shape list into a library symbol. Index -1 means nothing chosen and 0 is
// the "do not combine" entry; both give null. Each later entry carries a library position counted
// from 1, which is checked against the collection before use.
SymbolPtr frmPropertyText::chosenShape() const
{
    if (m_shape->currentIndex() <= 0 || !m_colSymbol)
        return nullptr;
    const int index = m_shape->currentData().toInt();
    if (index < 1 || index > m_colSymbol->Count())
        return nullptr;
    return AsSymbolData(m_colSymbol->Item(index));
}

// ---- rules ----

void frmPropertyText::onFontChosen()
{
    // A device font is used only by dynamic text here, so the dynamic box is ticked and locked. If
    // it was ticked already, no signal follows and onDynamicChanged() does not run; the
    // embedded-text group is therefore hidden here as well. Any other font unlocks the box and
    // shows that group for dynamic text.
    if (fontIsDevice()) {
        m_dynamic->setValue(TriCheckBox::Checked);
        m_dynamic->setEnabled(false);
        m_defTextGroup->hide();
    } else {
        m_dynamic->setEnabled(true);
        m_defTextGroup->setVisible(m_dynamic->isTicked());
    }
}

// Switches the dialog between the two kinds of text. A dynamic one gets the field options, a free
// choice of automatic size and, unless its font is a device font, the embedded text. A static one
// gets character spacing and the path group, and its size is always automatic.
void frmPropertyText::onDynamicChanged()
{
    if (m_dynamic->isTicked()) {
        if (version() < FirstVersionWithAutoSize)
            m_autoSize->setValue(TriCheckBox::Unchecked);
        m_dynamicGroup->show();
        m_autoSize->setEnabled(true);
        m_charSpace->setEnabled(false);
        m_defTextGroup->setVisible(!fontIsDevice());
        m_fitGroup->hide();
    } else {
        m_dynamicGroup->hide();
        m_autoSize->setEnabled(false);
        // Setting this value runs onAutoSizeChanged() when it changes, and that clears word wrap
        // and locks the size boxes.
        m_autoSize->setValue(TriCheckBox::Checked);
        m_charSpace->setEnabled(true);
        m_defTextGroup->hide();
        m_fitGroup->show();
    }
    // Several texts are not laid along a path in this dialog, so the group stays hidden whatever
    // the branch above did. For one text, the export block depends on the dynamic box too and is
    // worked out again.
    if (isMultiSelection())
        m_fitGroup->hide();
    else
        onShapeChosen();
}

void frmPropertyText::onShapeChosen()
{
    // A static text laid along a shape is never exported.
    m_linkage->setVisible(!(m_shape->currentIndex() > 0 && m_dynamic->value() == TriCheckBox::Unchecked));
}

// Automatic size and a typed size exclude each other: ticking clears word wrap and locks it
// together with both size boxes. A grey box takes the other branch, so sizes can be typed for a
// mixed selection.
void frmPropertyText::onAutoSizeChanged()
{
    if (m_autoSize->isTicked()) {
        if (version() < FirstVersionWithAutoSize && m_dynamic->isTicked())
            MsgBox(QStringLiteral("SWF4では、ダイナミックテキストの自動サイズは使用できません。\r\n正しく表示されません。"),
                   Msg::Exclamation);
        m_wordWrap->setValue(TriCheckBox::Unchecked);
        m_wordWrap->setEnabled(false);
        m_width->setEnabled(false);
        m_height->setEnabled(false);
    } else {
        m_wordWrap->setEnabled(true);
        m_width->setEnabled(true);
        m_height->setEnabled(true);
    }
}

void frmPropertyText::syncSizeBoxes()
{
    // A value set equal to the one the box already had runs no rule, so a
    // dynamic text of a fixed size would open with its size boxes locked.
    if (!m_autoSize->isEnabled() || m_autoSize->isTicked())
        return;
    m_wordWrap->setEnabled(true);
    m_width->setEnabled(true);
    m_height->setEnabled(true);
}

// An input field has to be selectable, so that box is ticked and locked. Several lines make sense
// for input only: leaving input mode clears the option before hiding it, so that a hidden tick is
// not stored.
void frmPropertyText::onInputChanged()
{
    if (m_input->isTicked()) {
        m_select->setValue(TriCheckBox::Checked);
        m_select->setEnabled(false);
        m_multiLine->show();
    } else {
        m_select->setEnabled(true);
        m_multiLine->setValue(TriCheckBox::Unchecked);
        m_multiLine->hide();
    }
}

// Thickness and sharpness apply only while the readability option is on. The controls are disabled
// but keep their values, so ticking the box again brings the earlier settings back; the labels are
// greyed by style sheet.
void frmPropertyText::onFlashTypeChanged()
{
    const bool on = m_flashType->isTicked();
    const QString style = on ? QString() : QStringLiteral("color: rgb(128, 128, 128);");
    m_lblThickness->setStyleSheet(style);
    m_lblSharpness->setStyleSheet(style);
    for (QWidget *w : {static_cast<QWidget *>(m_hscThickness), static_cast<QWidget *>(m_hscSharpness),
                       static_cast<QWidget *>(m_txtThickness), static_cast<QWidget *>(m_txtSharpness)})
        w->setEnabled(on);
}

void frmPropertyText::onColorBar() { PaintColorSwatch(*m_swatch, {m_hscR, m_hscG, m_hscB}); }

void frmPropertyText::onSwatchClicked()
{
    PickColorForBars(this, {m_hscR, m_hscG, m_hscB});
}

// A mouse release on the swatch opens the colour choice and is consumed here; events of other
// objects and kinds go on to the base class.
bool frmPropertyText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease) {
        guarded(QStringLiteral("Sub picBackColor_Click()"), [this] { onSwatchClicked(); });
        return true;
    }
    return SymbolDialogBase::eventFilter(watched, event);
}

// ---- inputs ----

void frmPropertyText::fillFromLibrary()
{
    // Clearing and filling the list moves its current index; with signals blocked, onShapeChosen()
    // does not react to these passing states.
    const QSignalBlocker block(m_shape);
    m_shape->clear();
    m_shape->addItem(QStringLiteral("結合しない"), 0);
    if (m_colSymbol) {
        int position = 0;
        for (const auto &item : *m_colSymbol) {
            // Counts every library item, not only the vectors, because chosenShape() uses the
            // number as an index into the whole collection. With a sprite followed by two vectors,
            // the entries carry 2 and 3.
            ++position;
            if (item->eType() != SymbolTypeCode::Vector)
                continue;
            if (const SymbolPtr s = AsSymbolData(item))
                m_shape->addItem(SymbolListTextShort(*s), position);
        }
    }
    // Leaves nothing chosen until setSymbolData() selects the text's own shape. As signals are
    // still blocked, that method calls onShapeChosen() itself.
    m_shape->setCurrentIndex(-1);
}

void frmPropertyText::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    m_linkage->fill(*m_symbol);
    const auto text = m_symbol->PropertyAs<clsPropertyText>();
    if (!text)
        return;
    // The font goes in before the dynamic box because its rule can tick and lock that box.
    SelectFontComboItem(m_font, text->FontName(), true);
    m_alignment->setCurrentIndex(text->Alignment());
    m_hscR->setValue(text->FontColorRed());
    m_hscG->setValue(text->FontColorGreen());
    m_hscB->setValue(text->FontColorBlue());
    // A stored size of 0 or 1 is taken as not yet set and opens as 16 pixels; 2 and above are
    // shown as they are.
    m_size->setText(QString::number(text->FontSize() <= 1 ? NewTextPixels : text->FontSize()));
    m_leading->setText(spacingText(text->FontLeading()));
    m_charSpace->setText(spacingText(text->FontCharSpace()));
    m_bold->setTicked(text->FontBold());
    m_italic->setTicked(text->FontItalic());
    // Word wrap, dynamic and automatic size are set in this order. The dynamic rule can change
    // automatic size, so the stored value must come after it, and ticking automatic size clears a
    // word wrap set before.
    m_wordWrap->setTicked(text->blWordWrap());
    m_dynamic->setTicked(text->blDynamic());
    m_autoSize->setTicked(text->blAutoSize());
    m_variable->setText(text->VariableName());
    // Selectable and multi-line are filled before input, whose rule has the last word: ticked, it
    // forces selectable on and shows the multi-line box.
    m_select->setTicked(text->blSelect());
    m_multiLine->setTicked(text->blMultiLine());
    m_input->setTicked(text->blInput());
    m_border->setTicked(text->blBorder());
    m_password->setTicked(text->blPassword());
    m_html->setTicked(text->blHtml());
    m_flashType->setTicked(text->blFlashType());
    m_hscThickness->setValue(text->Thickness());
    m_hscSharpness->setValue(text->Sharpness());
    m_width->setText(QString::number(text->Width()));
    m_height->setText(QString::number(text->height()));
    m_initText->setPlainText(text->InitialText());
    m_defText->setText(text->DefineText());
    // The entries are matched by the position stored with them, not by their place in the list,
    // which holds vectors only.
    SelectComboItemByData(m_shape, text->FitShapeIndex());
    m_scaleX->setText(spacingText(text->FitShapeScaleX()));
    m_scaleY->setText(spacingText(text->FitShapeScaleY()));
    // Ticked when both scales are exactly equal. It comes after both boxes are filled, since
    // ticking copies the horizontal scale into the vertical box.
    m_scaleLink->setTicked(text->FitShapeScaleX() == text->FitShapeScaleY());
    // The box reads "do not rotate" while the definition stores "fit the angle", so the value is
    // inverted here and again when it is stored.
    m_notFitAngle->setTicked(!text->blFitAngle());
    m_fitEven->setTicked(text->blFitEven());
    m_fitOpposite->setTicked(text->blFitOpposite());
    m_basePos->setCurrentIndex(text->eBasePos());
    // Neither call is left to the signals: setting a control to the value it already shows sends
    // none, and the export block and size boxes could keep a state from before this symbol.
    onShapeChosen();
    syncSizeBoxes();
    guarded(QStringLiteral("Sub MakeTextPreview()"), [this] { MakeTextPreview(); });
}

void frmPropertyText::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    // Only symbols that hold a text definition are compared; if there are none, the controls stay
    // as they are.
    QList<std::shared_ptr<clsPropertyText>> texts;
    for (const auto &s : symbols)
        if (auto t = s->PropertyAs<clsPropertyText>())
            texts << t;
    if (texts.isEmpty())
        return;
    const auto &first = texts.first();
    QString initText = first->InitialText(), fontName = first->FontName(), variable = first->VariableName(),
            defText = first->DefineText();
    bool colorsDiffer = false;
    qint32 size = first->FontSize(), alignment = first->Alignment(), width = first->Width(), height = first->height(),
           thickness = first->Thickness(), sharpness = first->Sharpness();
    float leading = first->FontLeading(), charSpace = first->FontCharSpace();
    int bold = 0, italic = 0, dynamic = 0, autoSize = 0, input = 0, select = 0, multiLine = 0, border = 0, wordWrap = 0,
        password = 0, html = 0, flashType = 0;
    // Compares each text with the first one. A value that differs is replaced by its mark, and the
    // mark holds: sizes 12, 14, 12 become 0 at the second text, and the third does not equal 0, so
    // it sets 0 again. Strings work the same way with the empty string.
    for (const auto &t : texts) {
        if (t->InitialText() != initText)
            initText.clear();
        if (t->FontColor() != first->FontColor())
            colorsDiffer = true;
        if (t->FontName() != fontName)
            fontName.clear();
        if (t->FontSize() != size)
            size = NoSize;
        if (t->FontLeading() != leading)
            leading = NoSpacing;
        if (t->FontCharSpace() != charSpace)
            charSpace = NoSpacing;
        if (t->Alignment() != alignment)
            alignment = NoChoice;
        if (t->Width() != width)
            width = NoChoice;
        if (t->height() != height)
            height = NoChoice;
        if (t->VariableName() != variable)
            variable.clear();
        if (t->DefineText() != defText)
            defText.clear();
        if (t->Thickness() != thickness)
            thickness = NoAntiAlias;
        if (t->Sharpness() != sharpness)
            sharpness = NoAntiAlias;
        // Each flag adds 0 or 1. SetMultiCheck() gets the sum along with the number of texts, so 0
        // of 3, 2 of 3 and 3 of 3 can be told apart.
        bold += t->FontBold();
        italic += t->FontItalic();
        dynamic += t->blDynamic();
        autoSize += t->blAutoSize();
        input += t->blInput();
        select += t->blSelect();
        multiLine += t->blMultiLine();
        border += t->blBorder();
        wordWrap += t->blWordWrap();
        password += t->blPassword();
        html += t->blHtml();
        flashType += t->blFlashType();
    }
    const int n = int(texts.size());
    // Remembered so that ApplyTextDialog() can tell two empty boxes apart: one that was emptied by
    // hand, where the shared text was not empty, and one that was empty from the start because the
    // texts differ.
    m_sharedInitText = initText;
    m_sharedVariable = variable;
    m_sharedDefText = defText;

    m_initText->setPlainText(initText);
    // Differing colours are passed as no value at all. The first text's colour must not be shown
    // as common, because a filled channel box is written to each text in the selection.
    ShowColorBars(ColorBars{{m_hscR, m_hscG, m_hscB}, {m_txtR, m_txtG, m_txtB}},
                  colorsDiffer ? std::nullopt : std::optional<qint32>(first->FontColor()));
    if (!fontName.isEmpty())
        SelectFontComboItem(m_font, fontName, true);
    else
        m_font->setCurrentIndex(-1);
    m_size->setText(size == NoSize ? QString() : QString::number(size));
    m_leading->setText(leading == NoSpacing ? QString() : spacingText(leading));
    m_charSpace->setText(charSpace == NoSpacing ? QString() : spacingText(charSpace));
    SetMultiCheck(m_bold, bold, n);
    SetMultiCheck(m_italic, italic, n);
    m_alignment->setCurrentIndex(alignment == NoChoice ? -1 : alignment);
    // The dynamic box comes before automatic size: its rule runs on the change and may set
    // automatic size itself, which the next call then replaces with the selection's real state.
    SetMultiCheck(m_dynamic, dynamic, n);
    SetMultiCheck(m_autoSize, autoSize, n);
    m_width->setText(width == NoChoice ? QString() : QString::number(width));
    m_height->setText(height == NoChoice ? QString() : QString::number(height));
    m_variable->setText(variable);
    SetMultiCheck(m_input, input, n);
    SetMultiCheck(m_select, select, n);
    SetMultiCheck(m_multiLine, multiLine, n);
    SetMultiCheck(m_border, border, n);
    SetMultiCheck(m_wordWrap, wordWrap, n);
    SetMultiCheck(m_password, password, n);
    SetMultiCheck(m_html, html, n);
    m_defText->setText(defText);
    SetMultiCheck(m_flashType, flashType, n);
    // Bar and box are both set, because a bar that already stands at this value sends no signal
    // and would leave the box unfilled. When the texts differ only the box is cleared;
    // ApplyTextDialog() looks at the box and then ignores the bar's position.
    if (thickness != NoAntiAlias) {
        m_hscThickness->setValue(thickness);
        m_txtThickness->setText(QString::number(thickness));
    } else {
        m_txtThickness->clear();
    }
    if (sharpness != NoAntiAlias) {
        m_hscSharpness->setValue(sharpness);
        m_txtSharpness->setText(QString::number(sharpness));
    } else {
        m_txtSharpness->clear();
    }
    m_linkage->fillMulti(symbols);
    syncSizeBoxes();
    // Hidden here as well, since the dynamic rule may not have run if its box did not change.
    m_fitGroup->hide();
    m_id->clear();
    m_id->setEnabled(false);
    m_cmdPreview->setEnabled(false);
}

// ---- stores ----

void frmPropertyText::ApplyTextProperty(clsPropertyText &text, const SymbolPtr &fitSymbol) const
{
    // Takes over the state of the controls without asking what was changed, which is right for one
    // text and for the scratch definition of the sample. The shape is handed in by the caller, so
    // that the sample can leave it out.
    text.setInitialText(m_initText->toPlainText());
    text.setDefineText(m_defText->text());
    text.setFontName(m_font->currentText());
    text.setFontColorRed(quint8(m_hscR->value()));
    text.setFontColorGreen(quint8(m_hscG->value()));
    text.setFontColorBlue(quint8(m_hscB->value()));
    // The second argument is the fallback: a size box without a number keeps the size the
    // definition already has.
    text.setFontSize(boxLong(m_size->text(), text.FontSize()));
    text.setFontLeading(boxSingle(m_leading->text()));
    text.setFontCharSpace(boxSingle(m_charSpace->text()));
    text.setFontBold(m_bold->isTicked());
    text.setFontItalic(m_italic->isTicked());
    // A combo box with no choice has index -1, which becomes 0, left alignment.
    text.setAlignment(std::max(0, m_alignment->currentIndex()));
    text.setblWordWrap(m_wordWrap->isTicked());
    text.setblAutoSize(m_autoSize->isTicked());
    text.setblDynamic(m_dynamic->isTicked());
    text.setVariableName(m_variable->text());
    text.setblSelect(m_select->isTicked());
    text.setblMultiLine(m_multiLine->isTicked());
    text.setblInput(m_input->isTicked());
    text.setblBorder(m_border->isTicked());
    text.setblPassword(m_password->isTicked());
    text.setblHtml(m_html->isTicked());
    text.setblFlashType(m_flashType->isTicked());
    text.setThickness(m_hscThickness->value());
    text.setSharpness(m_hscSharpness->value());
    // Typed sizes count only when automatic size is off. With it on, a device font gets 0 by 0,
    // while a text in another font keeps the width and height it had.
    if (m_autoSize->value() == TriCheckBox::Unchecked) {
        text.setWidth(boxLong(m_width->text()));
        text.setHeight(boxLong(m_height->text()));
    } else if (fontIsDevice()) {
        text.setWidth(0);
        text.setHeight(0);
    }
    text.setFitShapeSymbol(fitSymbol);
    text.setFitShapeScaleX(boxSingle(m_scaleX->text(), text.FitShapeScaleX()));
    text.setFitShapeScaleY(boxSingle(m_scaleY->text(), text.FitShapeScaleY()));
    // Inverts the "do not rotate" box back into the stored flag; only a clearly unticked box turns
    // rotation on.
    text.setblFitAngle(m_notFitAngle->value() == TriCheckBox::Unchecked);
    text.setblFitEven(m_fitEven->isTicked());
    text.setblFitOpposite(m_fitOpposite->isTicked());
    text.setEBasePos(std::max(0, m_basePos->currentIndex()));
}

void frmPropertyText::ApplyTextDialog(clsPropertyText &text) const
{
    // A grey box means the texts differ and nobody decided, so the setter is not called and each
    // text keeps its own flag.
    auto flag = [](const TriCheckBox *box, auto setter) {
        if (!box->isGrey())
            setter(box->isTicked());
    };
    // An empty box is written only if the texts shared a text that has now been deleted. If they
    // differed, the shared value is empty as well and nothing is written, so each keeps its own.
    // The variable name and the embedded text below follow the same rule.
    if (!m_sharedInitText.isEmpty() || !m_initText->toPlainText().isEmpty())
        text.setInitialText(m_initText->toPlainText());
    // Index -1 means the fonts differ or none is chosen; each text then keeps its font.
    if (m_font->currentIndex() >= 0)
        text.setFontName(m_font->currentText());
    // Only the channels typed or shown: the others keep each text's own.
    if (!m_txtR->text().isEmpty())
        text.setFontColorRed(quint8(m_hscR->value()));
    if (!m_txtG->text().isEmpty())
        text.setFontColorGreen(quint8(m_hscG->value()));
    if (!m_txtB->text().isEmpty())
        text.setFontColorBlue(quint8(m_hscB->value()));
    // An empty size or spacing box stands for differing values and is skipped. For example, sizes
    // 12 and 14 show an empty box, and both survive unless a number is typed.
    if (!m_size->text().isEmpty())
        text.setFontSize(boxLong(m_size->text(), text.FontSize()));
    if (!m_leading->text().isEmpty())
        text.setFontLeading(boxSingle(m_leading->text(), text.FontLeading()));
    if (!m_charSpace->text().isEmpty())
        text.setFontCharSpace(boxSingle(m_charSpace->text(), text.FontCharSpace()));
    flag(m_bold, [&](bool v) { text.setFontBold(v); });
    flag(m_italic, [&](bool v) { text.setFontItalic(v); });
    if (m_alignment->currentIndex() >= 0)
        text.setAlignment(m_alignment->currentIndex());
    flag(m_wordWrap, [&](bool v) { text.setblWordWrap(v); });
    flag(m_autoSize, [&](bool v) { text.setblAutoSize(v); });
    flag(m_dynamic, [&](bool v) { text.setblDynamic(v); });
    if (!m_sharedVariable.isEmpty() || !m_variable->text().isEmpty())
        text.setVariableName(m_variable->text());
    flag(m_select, [&](bool v) { text.setblSelect(v); });
    flag(m_multiLine, [&](bool v) { text.setblMultiLine(v); });
    flag(m_input, [&](bool v) { text.setblInput(v); });
    flag(m_border, [&](bool v) { text.setblBorder(v); });
    flag(m_password, [&](bool v) { text.setblPassword(v); });
    flag(m_html, [&](bool v) { text.setblHtml(v); });
    // Thickness and sharpness are written only when the readability option is decided for the
    // selection, and each only when its box holds a number. The bars alone do not tell, as they
    // keep a position even when the texts differ.
    if (!m_flashType->isGrey()) {
        text.setblFlashType(m_flashType->isTicked());
        if (!m_txtThickness->text().isEmpty())
            text.setThickness(m_hscThickness->value());
        if (!m_txtSharpness->text().isEmpty())
            text.setSharpness(m_hscSharpness->value());
    }
    if (!m_sharedDefText.isEmpty() || !m_defText->text().isEmpty())
        text.setDefineText(m_defText->text());
    if (m_autoSize->value() == TriCheckBox::Unchecked) {
        // Only the dimensions typed: the other keeps each text's own.
        if (!m_width->text().isEmpty())
            text.setWidth(boxLong(m_width->text(), text.Width()));
        if (!m_height->text().isEmpty())
            text.setHeight(boxLong(m_height->text(), text.height()));
    } else if (text.FontName().startsWith(QLatin1Char('_'))) {
        text.setWidth(0);
        text.setHeight(0);
    }
}

bool frmPropertyText::store()
{
    const bool several = isMultiSelection();
    // A static text without characters would show nothing and is refused. A dynamic field may
    // start empty, and in a selection an empty box may only mean that the texts differ.
    if (!several && !m_dynamic->isTicked() && m_initText->toPlainText().isEmpty()) {
        MsgBox(QStringLiteral("テキストが入力されていません。"), Msg::Exclamation, QStringLiteral("テキスト未入力"));
        m_initText->setFocus();
        return false;
    }
    // A password field draws asterisks, so that character has to be among the embedded ones. It is
    // added to the embedded text if missing: "abc" becomes "abc*", and an empty text becomes "*".
    if (m_dynamic->isTicked() && m_password->isTicked()) {
        if (!several || !m_defText->text().isEmpty()) {
            if (!m_defText->text().contains(QLatin1Char('*'))) {
                MsgBox(PasswordMessage, Msg::Exclamation, PasswordTitle);
                // The asterisk goes into the box, not the definition; the apply methods below
                // carry it over. A refusal further down therefore does not bring the message up
                // again at the next try.
                m_defText->setText(m_defText->text() + QLatin1Char('*'));
            }
        } else {
            // With an empty box in a selection there is no common text to extend, so each
            // definition lacking the asterisk gets its own. The message appears once, however many
            // texts are changed.
            bool told = false;
            for (const auto &s : m_symbols)
                if (auto t = s->PropertyAs<clsPropertyText>(); t && !t->DefineText().contains(QLatin1Char('*'))) {
                    if (!told) {
                        MsgBox(PasswordMessage, Msg::Exclamation, PasswordTitle);
                        told = true;
                    }
                    t->setDefineText(t->DefineText() + QLatin1Char('*'));
                }
        }
    }
    // A hidden export block (a static text on a path) exports nothing, so
    // it needs no identifier.
    if (!several && m_linkage->chkExport()->isTicked() && !m_linkage->isHidden()
        && m_linkage->txtObjectName()->text().isEmpty()) {
        MsgBox(QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"), Msg::Exclamation);
        m_linkage->txtObjectName()->setFocus();
        return false;
    }
    // All refusals lie above this point and concern a single text, so the writes below are not cut
    // short by one. In a selection the symbols keep their IDs, and their linkage is stored even
    // for a symbol without a text definition.
    if (!several) {
        if (auto text = m_symbol->PropertyAs<clsPropertyText>())
            ApplyTextProperty(*text, chosenShape());
        m_symbol->setID(boxLong(m_id->text(), m_symbol->ID()));
        m_linkage->store(*m_symbol, true);
    } else {
        for (const auto &s : m_symbols) {
            if (auto text = s->PropertyAs<clsPropertyText>())
                ApplyTextDialog(*text);
            m_linkage->store(*s, false);
        }
    }
    return true;
}

// ---- sample ----

void frmPropertyText::MakeTextPreview()
{
    // A selection has no single text to show; its update button is disabled for the same reason.
    if (isMultiSelection())
        return;
    // Before the first show the player has its laid-out size only once the
    // layout has run.
    if (!isVisible() && layout())
        layout()->activate();
    // The controls are written into a temporary definition, so the sample shows unsaved edits
    // while the symbol's own definition stays as it is until store().
    clsPropertyText scratch;
    ApplyTextProperty(scratch, nullptr);
    // A dynamic text is not laid along a path, so a shape still chosen in the hidden list is
    // ignored.
    const SymbolPtr shape = m_dynamic->isTicked() ? nullptr : chosenShape();
    const QString path = TextSamplePath();
    // The sample is made at the player's current size, at least 1 by 1, since a player that has
    // not been laid out may report 0. A scale box without a number counts as 1, the natural size.
    WriteTextSample(path, scratch, shape, boxSingle(m_scaleX->text(), 1.0f), boxSingle(m_scaleY->text(), 1.0f),
                    std::max(1, m_player->width()), std::max(1, m_player->height()), version());
    SwfPlayer &player = m_player->player();
    player.setMovie(QStringLiteral("Window"));
    // Without a main window the player keeps its own background. The mask keeps the low 24 bits,
    // the three colour channels, and drops anything above them.
    if (MainWindowServices *main = mainWindow())
        player.setBackgroundColor(int(main->canvasBackgroundColor() & 0xFFFFFF));
    player.setMovie(path);
    player.setQuality(1);
    m_player->update();
}

} // namespace vantor
