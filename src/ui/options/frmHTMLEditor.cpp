/*
 * Edits the stored HTML page settings: the constructor builds the controls and loads the settings
 * into them, and store writes the controls back. Each drop-down is paired with a list of stored
 * strings, and the position is the only link between a caption and its string. The size boxes
 * change meaning with the chosen unit, and onSizeChanged refills them from the movie, pixel or
 * percent size kept in members. The movie size arrives after construction through setMovieWidth
 * and setMovieHeight.
 */
#include "ui/options/frmHTMLEditor.h"

#include "foundation/SettingsStore.h"
#include "foundation/VBConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int DigitsOnly = 0;
// Positions in both the cboSize captions and SizeValues; reordering either means changing these
// too.
constexpr int FitMovie = 0, Pixel = 1, Percent = 2;
// Position of "high" in QualityValues, used when the stored quality is not listed.
constexpr int HighQuality = 2;

// A stored value that matches no entry (a hand-edited file) selects the
// entry of the key's default, so OK stores a listed value.
void selectStored(QComboBox *list, const QStringList &values, const QString &stored, int fallback = 0)
{
    // The match is exact and case-sensitive. A stored quality of "High" gives -1, so entry 2 is
    // selected and the next store writes "high".
    const qsizetype at = values.indexOf(stored);
    list->setCurrentIndex(at < 0 ? fallback : int(at));
}

QString storedOf(const QComboBox *list, const QStringList &values)
{
    const int at = list->currentIndex();
    // currentIndex is -1 while nothing is selected; the first value is stored then.
    return at >= 0 && at < values.size() ? values.at(at) : values.first();
}
} // namespace

// The constructor also compares the stored unit with these strings to choose which size pair to
// load.
const QStringList &frmHTMLEditor::SizeValues()
{
    static const QStringList v{QString(), QStringLiteral("pixel"), QStringLiteral("percent")};
    return v;
}
const QStringList &frmHTMLEditor::AlignValues()
{
    static const QStringList v{QString(), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                               QStringLiteral("bottom")};
    return v;
}
// Entry 5 pairs the caption "左上" with "TL"; inserting into only one of the two lists would shift
// each later pair.
const QStringList &frmHTMLEditor::SAlignValues()
{
    static const QStringList v{QString(), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("T"),
                               QStringLiteral("B"), QStringLiteral("TL"), QStringLiteral("TR"), QStringLiteral("BL"),
                               QStringLiteral("BR")};
    return v;
}
// "high" has to stay at position 2, where HighQuality points.
const QStringList &frmHTMLEditor::QualityValues()
{
    static const QStringList v{QStringLiteral("low"),  QStringLiteral("medium"),  QStringLiteral("high"),
                               QStringLiteral("best"), QStringLiteral("autolow"), QStringLiteral("autohigh")};
    return v;
}
const QStringList &frmHTMLEditor::WModeValues()
{
    static const QStringList v{QString(), QStringLiteral("opaque"), QStringLiteral("transparent")};
    return v;
}
const QStringList &frmHTMLEditor::ScaleValues()
{
    static const QStringList v{QString(), QStringLiteral("noborder"), QStringLiteral("exactfit"),
                               QStringLiteral("noscale")};
    return v;
}

// Filling an empty combo box selects its first entry, so a list starts at position 0 until a
// setting is loaded.
QComboBox *frmHTMLEditor::newList(const char *name, const QStringList &captions)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(captions);
    return list;
}

frmHTMLEditor::frmHTMLEditor(QWidget *owner) : OptionDialogBase(owner, QStringLiteral("HTMLの設定"))
{
    setObjectName(QStringLiteral("frmHTMLEditor"));
    m_size = newList("cboSize", {QStringLiteral("ムービーに合わせる"), QStringLiteral("ピクセル"), QStringLiteral("パーセント")});
    auto *sizeFrame = new QGroupBox(this);
    sizeFrame->setObjectName(QStringLiteral("picFraSize"));
    // Both boxes are limited to 0 to MaxSize, whichever unit is chosen.
    m_w = newNumBox(QStringLiteral("txtW"), DigitsOnly, 0, MaxSize, sizeFrame);
    m_h = newNumBox(QStringLiteral("txtH"), DigitsOnly, 0, MaxSize, sizeFrame);
    m_unit = new QLabel(sizeFrame);
    m_unit->setObjectName(QStringLiteral("lblSize"));
    auto *sizeRow = new QHBoxLayout(sizeFrame);
    sizeRow->addWidget(new QLabel(QStringLiteral("幅："), sizeFrame));
    sizeRow->addWidget(m_w);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), sizeFrame));
    sizeRow->addWidget(new QLabel(QStringLiteral("高さ："), sizeFrame));
    sizeRow->addWidget(m_h);
    sizeRow->addWidget(m_unit);

    m_align = newList("cboAlign", {QStringLiteral("デフォルト"), QStringLiteral("左"), QStringLiteral("右"),
                                   QStringLiteral("上"), QStringLiteral("下")});
    m_salign = newList("cboSAlign", {QStringLiteral("中央"), QStringLiteral("左"), QStringLiteral("右"),
                                     QStringLiteral("上"), QStringLiteral("下"), QStringLiteral("左上"),
                                     QStringLiteral("右上"), QStringLiteral("左下"), QStringLiteral("右下")});
    m_quality = newList("cboQuality", {QStringLiteral("低"), QStringLiteral("中"), QStringLiteral("高"),
                                       QStringLiteral("品質優先"), QStringLiteral("自動/低"), QStringLiteral("自動/高")});
    m_wmode = newList("cboWMode", {QStringLiteral("標準"), QStringLiteral("不透明"), QStringLiteral("透明")});
    m_scale = newList("cboScale", {QStringLiteral("全て表示"), QStringLiteral("枠なし"), QStringLiteral("フィット"),
                                   QStringLiteral("拡大/縮小なし")});
    const auto check = [this](const char *name) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_play = check("chkPlay");
    m_loop = check("chkLoop");
    m_menu = check("chkMenu");
    m_anchors = check("chkAnchors");

    // Created without a parent; addLayout below puts it into the dialog's layout.
    auto *grid = new QGridLayout;
    int row = 0;
    // Places a label and its control side by side and moves on to the next row; row is captured by
    // reference so the count carries over between calls.
    const auto add = [&](const QString &label, QWidget *control) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    add(QStringLiteral("サイズ          ："), m_size);
    // Spans both columns and so bypasses add, which is why it advances row itself.
    grid->addWidget(sizeFrame, row++, 0, 1, 2);
    add(QStringLiteral("HTMLの位置      ："), m_align);
    add(QStringLiteral("Flashの位置     ："), m_salign);
    add(QStringLiteral("自動再生        ："), m_play);
    add(QStringLiteral("繰り返し再生    ："), m_loop);
    add(QStringLiteral("メニュー表示    ："), m_menu);
    add(QStringLiteral("画質            ："), m_quality);
    add(QStringLiteral("ウィンドウモード："), m_wmode);
    add(QStringLiteral("伸縮            ："), m_scale);
    add(QStringLiteral("アンカーを出力  ："), m_anchors);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow());

    // Connected only once the size boxes and the unit label exist, since the slot writes to all
    // three.
    connect(m_size, &QComboBox::currentIndexChanged, this, &frmHTMLEditor::onSizeChanged);

    // Opening reads the settings.
    const QString unit = GetHTMLSizeUnit();
    int position = FitMovie;
    // The stored width and height belong to one unit only. With "percent" and 80 x 60, the percent
    // pair takes 80 and 60 and the pixel pair keeps its initial values.
    if (unit == SizeValues().at(Pixel)) {
        m_pixelWidth = GetHTMLWidth();
        m_pixelHeight = GetHTMLHeight();
        position = Pixel;
    } else if (unit == SizeValues().at(Percent)) {
        m_percentWidth = GetHTMLWidth();
        m_percentHeight = GetHTMLHeight();
        position = Percent;
    }
    // A unit the list does not know opens as "ムービーに合わせる".
    m_size->setCurrentIndex(position);
    // Called directly because setCurrentIndex emits nothing when the position does not change, as
    // with FitMovie on a list already at 0; the boxes would then stay unfilled.
    onSizeChanged(position);
    selectStored(m_align, AlignValues(), GetHTMLAlign());
    selectStored(m_salign, SAlignValues(), GetHTMLSAlign());
    selectStored(m_quality, QualityValues(), GetHTMLQuality(), HighQuality);
    selectStored(m_wmode, WModeValues(), GetHTMLWMode());
    selectStored(m_scale, ScaleValues(), GetHTMLScale());
    m_play->setChecked(GetHTMLPlay());
    m_loop->setChecked(GetHTMLLoop());
    m_menu->setChecked(GetHTMLMenu());
    m_anchors->setChecked(GetHTMLNamedAnchors());
}

void frmHTMLEditor::setMovieWidth(qint32 value)
{
    m_movieWidth = value;
    // A pixel width of -1 counts as not set and takes the movie's: with a 550 wide movie it
    // becomes 550, which is shown once the pixel entry is chosen. A loaded width is kept.
    if (m_pixelWidth == -1)
        m_pixelWidth = value;
    // Only the fit entry shows the movie's size, so the box is left alone under the other two.
    if (m_size->currentIndex() == FitMovie)
        m_w->setText(QString::number(value));
}

void frmHTMLEditor::setMovieHeight(qint32 value)
{
    m_movieHeight = value;
    // Same rule as for the width; the two are filled in separately, so either may be set first.
    if (m_pixelHeight == -1)
        m_pixelHeight = value;
    if (m_size->currentIndex() == FitMovie)
        m_h->setText(QString::number(value));
}

void frmHTMLEditor::onSizeChanged(int position)
{
    // Under the fit entry the boxes only display the movie's size and cannot be edited.
    m_w->setEnabled(position == Pixel || position == Percent);
    m_h->setEnabled(m_w->isEnabled());
    // The movie's size is the starting choice and stays for any position other than Pixel and
    // Percent.
    qint32 w = m_movieWidth, h = m_movieHeight;
    if (position == Pixel) {
        w = m_pixelWidth;
        h = m_pixelHeight;
    } else if (position == Percent) {
        w = m_percentWidth;
        h = m_percentHeight;
    }
    m_w->setText(QString::number(w));
    m_h->setText(QString::number(h));
    m_unit->setText(position == Percent ? QStringLiteral("％") : QStringLiteral("px"));
}

bool frmHTMLEditor::store()
{
    const int position = m_size->currentIndex();
    SetHTMLSizeUnit(storedOf(m_size, SizeValues()));
    // The fit entry stores 0 x 0 rather than the movie size on display; the constructor does not
    // read the two numbers back for that unit.
    if (position == Pixel || position == Percent) {
        SetHTMLWidth(vb::CLng(m_w->text()));
        SetHTMLHeight(vb::CLng(m_h->text()));
    } else {
        SetHTMLWidth(0);
        SetHTMLHeight(0);
    }
    SetHTMLAlign(storedOf(m_align, AlignValues()));
    SetHTMLSAlign(storedOf(m_salign, SAlignValues()));
    SetHTMLPlay(m_play->isChecked());
    SetHTMLLoop(m_loop->isChecked());
    SetHTMLMenu(m_menu->isChecked());
    SetHTMLQuality(storedOf(m_quality, QualityValues()));
    SetHTMLWMode(storedOf(m_wmode, WModeValues()));
    SetHTMLScale(storedOf(m_scale, ScaleValues()));
    SetHTMLNamedAnchors(m_anchors->isChecked());
    // No value is refused here, so the result is always true.
    return true;
}

} // namespace vantor
