/*
 * Previews an imported movie and edits its start frame, sound and smoothing. The movie is handled
 * in sections, each running from one key frame to just before the next: the key bar picks a
 * section, the seek bar a frame within it, and the start frame box shows the resulting position.
 * Frames count from 0 inside and from 1 on screen. Preview data passes through one shared file,
 * which is written, then loaded by a player, painted into m_back and scaled into a box. The bars'
 * events lead back into the same drawing methods, so values must be set in a fixed order.
 */
#include "ui/properties/frmPropertyMovie.h"

#include "foundation/GdiPainter.h"
#include "model/library/clsPropertyMovie.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/properties/MovieFactsText.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int BarHeight = 17;
constexpr QSize MovieBox(320, 240);
constexpr QSize ThumbBox(96, 72);
constexpr VbColor ButtonFace = SysColor(15);

PictureBox *newBox(const QString &name, QSize size, QWidget *parent)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->setScaleMode(PictureBox::Scale::Pixels);
    box->setFixedSize(size);
    box->setBorder(true);
    box->setBackColor(ButtonFace);
    return box;
}
} // namespace

frmPropertyMovie::frmPropertyMovie(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("動画のプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyMovie"));
    m_fileName = new FileNameLabel(this);
    m_id = newIDBox();
    m_id->setMaximumWidth(64);

    auto *infoGroup = new QGroupBox(QStringLiteral("情報"), this);
    infoGroup->setObjectName(QStringLiteral("picFraInfo"));
    m_info = new QLabel(infoGroup);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info->setMinimumWidth(260);
    // The facts are laid out in columns of half-width characters.
    UseSymbolListFont(m_info);
    (new QVBoxLayout(infoGroup))->addWidget(m_info);
    auto *scriptGroup = new QGroupBox(QStringLiteral("スクリプトデータ"), this);
    scriptGroup->setObjectName(QStringLiteral("picFraScriptData"));
    m_scriptData = new QLabel(scriptGroup);
    m_scriptData->setObjectName(QStringLiteral("lblScriptData"));
    m_scriptData->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scriptData->setWordWrap(true);
    (new QVBoxLayout(scriptGroup))->addWidget(m_scriptData);

    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("picFrame1"));
    m_smoothing = new TriCheckBox(QStringLiteral("スムージング"), frame1);
    m_smoothing->setObjectName(QStringLiteral("chkSmoothing"));
    m_playSound = new TriCheckBox(QStringLiteral("音声OFF"), frame1);
    m_playSound->setObjectName(QStringLiteral("chkPlaySound"));
    // The upper limit of 1 is provisional. showMovie() raises it to the movie's frame count.
    m_startFrame = newNumBox(QStringLiteral("txtStartFrame"), 0, 1, 1);
    m_startFrame->setMaximumWidth(72);
    auto *frameGrid = new QGridLayout(frame1);
    frameGrid->addWidget(m_smoothing, 0, 0);
    frameGrid->addWidget(m_playSound, 0, 1);
    frameGrid->addWidget(new QLabel(QStringLiteral("再生開始フレーム："), frame1), 0, 2);
    frameGrid->addWidget(m_startFrame, 0, 3);

    auto *keyGroup = new QGroupBox(QStringLiteral("キーフレーム"), this);
    keyGroup->setObjectName(QStringLiteral("picFraKeyFrameSeek"));
    m_previous = newBox(QStringLiteral("picPrevious"), ThumbBox, keyGroup);
    m_temp = newBox(QStringLiteral("picTemp"), ThumbBox, keyGroup);
    m_next = newBox(QStringLiteral("picNext"), ThumbBox, keyGroup);
    m_lblKeyFrame = new QLabel(keyGroup);
    m_lblKeyFrame->setObjectName(QStringLiteral("lblKeyFrame"));
    m_lblKeyFrame->setAlignment(Qt::AlignCenter);
    // Spans the three thumbnails: 3 * 96 + 12 = 300 pixels.
    m_keyBox = newBox(QStringLiteral("picLScKeyFrame"), QSize(3 * ThumbBox.width() + 12, BarHeight), keyGroup);
    m_keyBox->setBorder(false);
    auto *keyGrid = new QGridLayout(keyGroup);
    keyGrid->addWidget(m_previous, 0, 0);
    keyGrid->addWidget(m_temp, 0, 1);
    keyGrid->addWidget(m_next, 0, 2);
    keyGrid->addWidget(m_lblKeyFrame, 1, 1);
    keyGrid->addWidget(m_keyBox, 2, 0, 1, 3);

    m_picture = newBox(QStringLiteral("picMovie"), MovieBox, this);
    m_seekBox = newBox(QStringLiteral("picLScSeek"), QSize(MovieBox.width(), BarHeight), this);
    m_seekBox->setBorder(false);
    m_keyBar = new clsLScrollBar(this);
    m_seekBar = new clsLScrollBar(this);
    // Both bars start with the range 0 to 0, and their events are switched on after the set-up, so
    // no handler depends on a movie yet.
    m_keyBar->setMin(0);
    m_keyBar->setMax(0);
    m_seekBar->setMin(0);
    m_seekBar->setMax(0);
    m_keyBar->setPictureBox(m_keyBox);
    m_seekBar->setPictureBox(m_seekBox);
    m_keyBar->setBlEvents(true);
    m_seekBar->setBlEvents(true);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(new QLabel(QStringLiteral("ID："), this));
    fileRow->addWidget(m_id);
    auto *left = new QVBoxLayout;
    left->addWidget(m_picture);
    left->addWidget(m_seekBox);
    left->addWidget(keyGroup);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(infoGroup);
    right->addWidget(scriptGroup, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(columns);
    layout->addWidget(frame1);
    layout->addLayout(buttonRow());

    // Scroll draws one thumbnail, while Change loads the whole section, which costs several
    // preview writes. Keeping them apart spares that work while the bar is still moving.
    connect(m_keyBar, &clsLScrollBar::Scroll, this,
            [this] { guarded(QStringLiteral("Sub m_LScKeyFrame_Scroll()"), [this] { onKeyScroll(); }); });
    connect(m_keyBar, &clsLScrollBar::Change, this,
            [this] { guarded(QStringLiteral("Sub m_LScKeyFrame_Change()"), [this] { onKeyChange(); }); });
    connect(m_keyBar, &clsLScrollBar::Cancel, this, [this] { onKeyCancel(); });
    // Both seek events use the same handler, because the section is already loaded and showing
    // another of its frames needs no new preview file.
    connect(m_seekBar, &clsLScrollBar::Change, this,
            [this] { guarded(QStringLiteral("Sub m_LScSeek_Change()"), [this] { onSeek(); }); });
    connect(m_seekBar, &clsLScrollBar::Scroll, this,
            [this] { guarded(QStringLiteral("Sub m_LScSeek_Scroll()"), [this] { onSeek(); }); });
    // The flag offered by Validate is left alone, so this handler does not refuse an entry itself.
    connect(controllerOf(m_startFrame), &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtStartFrame_Validate()"), [this] { onStartFrameAccepted(); });
    });
    for (PictureBox *box : {m_previous, m_next, m_temp, m_picture})
        clearBox(box);
}

frmPropertyMovie::~frmPropertyMovie() = default;

// Loads one symbol and keeps its movie property in m_movie, which the preview methods test before
// they draw. If there is none, just the path and the ID are filled in.
void frmPropertyMovie::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_movie = m_symbol->PropertyAs<clsPropertyMovie>();
    m_fileName->setPath(m_symbol->FilePathName());
    m_id->setText(QString::number(m_symbol->ID()));
    if (!m_movie)
        return;
    const bool hasSound = m_movie->inMovie() && m_movie->inMovie()->blAudioData();
    if (hasSound) {
        // The box reads "sound off", so it shows the opposite of blSound(). ApplyMovieProperty()
        // turns it round again when storing.
        m_playSound->setTicked(!m_movie->blSound());
    } else {
        // A movie without audio data is shown as silent, and the box is locked because there is
        // nothing to switch on.
        m_playSound->setValue(TriCheckBox::Checked);
        m_playSound->setEnabled(false);
    }
    m_smoothing->setTicked(m_movie->blSmoothing());
    showMovie(m_movie->StartFrame());
    acceptShownNumbers();
}

// Shows what several symbols share. A preview is possible if they all come from one file and the
// first has a loaded movie; otherwise the start frame, the sound box and both bars are taken out
// of use.
void frmPropertyMovie::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    const int n = int(symbols.size());
    QString file = symbols.isEmpty() ? QString() : symbols.first()->FilePathName();
    // -1 means that no movie has been met yet. The first one found supplies the value the others
    // are compared with.
    qint32 start = -1;
    bool startsDiffer = false;
    int soundOff = 0, smoothing = 0;
    for (const auto &symbol : symbols) {
        // Once emptied, the path stays empty, since a later path either differs from it or is
        // empty as well.
        if (symbol->FilePathName() != file)
            file.clear();
        const auto movie = symbol->PropertyAs<clsPropertyMovie>();
        if (!movie)
            continue;
        if (start < 0)
            start = movie->StartFrame();
        startsDiffer = startsDiffer || movie->StartFrame() != start;
        soundOff += movie->blSound() ? 0 : 1;
        smoothing += movie->blSmoothing() ? 1 : 0;
    }
    m_fileName->setPath(file);
    // Each box gets the number of symbols with the setting and the total, for example 2 of 3. A
    // box left grey is skipped when storing.
    SetMultiCheck(m_playSound, soundOff, n);
    SetMultiCheck(m_smoothing, smoothing, n);
    const auto first = symbols.isEmpty() ? nullptr : symbols.first()->PropertyAs<clsPropertyMovie>();
    if (!file.isEmpty() && first && first->inMovie()) {
        m_movie = first;
        m_playSound->setEnabled(first->inMovie()->blAudioData());
        // With differing start frames the preview begins at frame 1, which favours none of the
        // symbols.
        showMovie(startsDiffer ? 1 : start);
    } else {
        m_startFrame->setEnabled(false);
        m_playSound->setEnabled(false);
        m_keyBar->setVisible(false);
        m_seekBar->setVisible(false);
    }
    // This has to follow showMovie(), which writes the previewed frame into the box. Emptied, the
    // box makes ApplyMovieProperty() leave each symbol's own start frame.
    if (startsDiffer)
        m_startFrame->clear();
    else if (start > 0)
        m_startFrame->setText(QString::number(start));
    m_id->clear();
    m_id->setEnabled(false);
    acceptShownNumbers();
}

// Finds the section of a 0-based frame: the last entry of m_keys that is not beyond it. With keys
// 0, 30 and 75, frame 40 gives index 1. The keys must be in ascending order.
int frmPropertyMovie::indexOfFrame(qint32 frame) const
{
    int index = 0;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] <= frame)
            index = i;
    return index;
}

// Prepares the picture buffer, the texts and the ranges for m_movie, then shows the section around
// startFrame, which counts from 1.
void frmPropertyMovie::showMovie(qint32 startFrame)
{
    if (!m_movie || !m_movie->inMovie())
        return;
    const clsMovie &movie = *m_movie->inMovie();
    // The buffer has the movie's own size, and at least 1 by 1, because a QImage with a zero side
    // is null and cannot be painted on.
    m_back = QImage(qMax(1, movie.Width()), qMax(1, movie.height()), QImage::Format_RGB32);
    m_back.fill(Qt::black);
    m_info->setText(MovieFactsText(movie));
    m_scriptData->setText(movie.strScriptData());
    // Frame 0 is put in front so that the list is not empty and frames before the first listed key
    // frame have a section too.
    m_keys = QList<qint32>{0} + movie.GetKeyFrameTbl();
    // Changes to counting from 0 and keeps within the movie: start frame 500 of a 300-frame movie
    // becomes 299, and 0 becomes 0.
    const qint32 f = qBound(0, startFrame - 1, qMax(0, movie.FrameCount() - 1));
    m_keyIndex = indexOfFrame(f);
    controllerOf(m_startFrame)->setMax(qMax(1, movie.FrameCount()));
    m_keyBar->setMax(int(m_keys.size()) - 1);
    // m_keyIndex is already set, so a Change event from here finds the same index in onKeyChange()
    // and does not show the section a second time.
    m_keyBar->setValue(m_keyIndex);
    showSection(f);
}

// Shows the section around the 0-based frame f, with its neighbouring key frames as thumbnails.
// m_keyIndex must already point to the section of f, as the offsets are counted from that key
// frame.
void frmPropertyMovie::showSection(qint32 f)
{
    const clsMovie &movie = *m_movie->inMovie();
    ++m_sectionsShown;
    // A negative result means that there is no earlier key frame. For the next one, a result at or
    // past the frame count means the same.
    const qint32 previous = movie.GetPreviousKeyFrame(f);
    if (previous >= 0)
        drawThumbnail(previous, m_previous);
    else
        clearBox(m_previous);
    const qint32 next = movie.GetNextKeyFrame(f);
    if (next < movie.FrameCount())
        drawThumbnail(next, m_next);
    else
        clearBox(m_next);
    // The thumbnails first: every sample shares the one file, and the
    // section player must end with the section.
    m_movie->Preview2(f);
    m_sectionPlayer.load(clsPropertyMovie::PreviewPath());
    const qint32 k = m_keys.value(m_keyIndex);
    // The bar counts from the section's key frame. With k = 30 and next = 75 it runs from 0 to 44,
    // and f = 40 puts it at 10.
    m_seekBar->setMax(qMax(0, next - k - 1));
    // A new value raises Change, and onSeek() draws the frame. An unchanged value raises nothing,
    // so the frame has to be drawn directly or the old section's picture would remain.
    if (m_seekBar->Value() != f - k)
        m_seekBar->setValue(f - k);
    else
        showSectionFrame(f - k);
    m_previous->Refresh();
    m_next->Refresh();
    m_startFrame->setText(QString::number(f + 1));
    // The number just written becomes the default string, by which onStartFrameAccepted()
    // recognises a text the user has not altered.
    controllerOf(m_startFrame)->setDefaultString(m_startFrame->text());
}

// Scales m_back to the box and centres it. A picture fitted to 96 by 54 in an inner area of 96 by
// 72 starts 9 pixels down.
void frmPropertyMovie::fitInto(PictureBox *box)
{
    box->Cls();
    int w = m_back.width(), h = m_back.height();
    FitSize(w, h, box->innerWidth(), box->innerHeight());
    QPainter p(&box->image());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect((box->innerWidth() - w) / 2, (box->innerHeight() - h) / 2, w, h), m_back);
    // The painter has to let go of the box's image before the box is refreshed from it.
    p.end();
    box->Refresh();
}

// Draws frame n of the loaded section, counted from the section's key frame and not from the start
// of the movie.
void frmPropertyMovie::showSectionFrame(qint32 n)
{
    m_sectionPlayer.setFrameNum(n);
    {
        // The inner block ends the painter before fitInto() reads m_back.
        QPainter p(&m_back);
        m_sectionPlayer.render(p, QRectF(0, 0, m_back.width(), m_back.height()));
    }
    fitInto(m_picture);
}

// Writes the preview of one frame to the shared file and draws it through a separate player, so
// m_sectionPlayer is not loaded with a thumbnail. m_back is overwritten, which is why each drawing
// is copied to its box at once.
void frmPropertyMovie::drawThumbnail(qint32 frame, PictureBox *box)
{
    m_movie->PreView(frame);
    m_thumbPlayer.load(clsPropertyMovie::PreviewPath());
    {
        QPainter p(&m_back);
        m_thumbPlayer.render(p, QRectF(0, 0, m_back.width(), m_back.height()));
    }
    fitInto(box);
}

void frmPropertyMovie::clearBox(PictureBox *box)
{
    // An empty thumbnail is the box's own button-face fill, no outline.
    box->clearPicture();
    box->Cls();
    box->Refresh();
}

// Shows the key frame under the bar in the middle box with its 1-based number. m_keyIndex and the
// section on view stay as they are.
void frmPropertyMovie::onKeyScroll()
{
    if (!m_movie || !m_movie->inMovie())
        return;
    const qint32 frame = m_keys.value(m_keyBar->Value());
    drawThumbnail(frame, m_temp);
    m_lblKeyFrame->setText(QString::number(frame + 1));
}

// Moves to the chosen section if the index really changed. m_keyIndex is set first because
// showSection() reads it. The middle thumbnail is cleared in either case.
void frmPropertyMovie::onKeyChange()
{
    if (m_keyBar->Value() != m_keyIndex && m_movie && m_movie->inMovie()) {
        m_keyIndex = m_keyBar->Value();
        showSection(m_keys.value(m_keyIndex));
    }
    onKeyCancel();
}

void frmPropertyMovie::onKeyCancel()
{
    clearBox(m_temp);
    m_lblKeyFrame->clear();
}

void frmPropertyMovie::onSeek()
{
    if (!m_movie || !m_movie->inMovie())
        return;
    showSectionFrame(m_seekBar->Value());
    // Key frame plus offset plus 1 for the display: 30 + 10 + 1 shows 41. The default string
    // follows, so leaving the box afterwards does not reload the section.
    m_startFrame->setText(QString::number(m_keys.value(m_keyIndex) + m_seekBar->Value() + 1));
    controllerOf(m_startFrame)->setDefaultString(m_startFrame->text());
}

// Jumps to a start frame typed by the user. An empty text, or one equal to the default string,
// changes nothing, which spares the reload when the box is merely left.
void frmPropertyMovie::onStartFrameAccepted()
{
    const QString text = m_startFrame->text().trimmed();
    if (text.isEmpty() || text == controllerOf(m_startFrame)->DefaultString() || !m_movie || !m_movie->inMovie())
        return;
    // The typed number counts from 1: 41 becomes frame 40, which with keys 0, 30 and 75 lies in
    // section 1.
    const qint32 f = boxLong(text, 1) - 1;
    m_keyIndex = indexOfFrame(f);
    // The section is shown once, here, not again by the bar.
    m_keyBar->setBlEvents(false);
    m_keyBar->setValue(m_keyIndex);
    m_keyBar->setBlEvents(true);
    showSection(f);
}

// Writes the settings to one symbol and leaves alone what the dialog shows as undecided.
void frmPropertyMovie::ApplyMovieProperty(clsSymbolData &symbol)
{
    const auto movie = symbol.PropertyAs<clsPropertyMovie>();
    if (!movie)
        return;
    // An empty path means that the symbols come from different files, where one start frame would
    // not fit them all. An empty box means that their start frames differ.
    if (!m_fileName->path().isEmpty() && !m_startFrame->text().isEmpty())
        movie->setStartFrame(boxLong(m_startFrame->text(), movie->StartFrame()));
    if (!m_playSound->isGrey())
        movie->setblSound(!m_playSound->isTicked());
    if (!m_smoothing->isGrey())
        movie->setblSmoothing(m_smoothing->isTicked());
}

// The ID box is handed over together with the function that writes the movie settings. There is no
// check here that could refuse, so the result is true.
bool frmPropertyMovie::store()
{
    applyToEdited(m_id, [this](clsSymbolData &symbol) { ApplyMovieProperty(symbol); });
    return true;
}

} // namespace vantor
