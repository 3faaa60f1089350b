// The library window's description of the current symbol: the information
// line, the preview (its own sample player: the canvas player is never
// borrowed, so the canvas has nothing to get back), the hover text and the
// sound preview.
#include "ui/library/frmSymbolList.h"
#include "platform/imaging.h"

#include "foundation/AppFolder.h"
#include "media/sound/VBMP3.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/SymbolInfoText.h"
#include "ui/player/frmSoundPlay.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"
#include "ui/shell/ModalDialog.h"

#include <QImageReader>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vantor {

namespace {
// The largest rectangle of the picture's aspect inside the box, centred; a
// picture smaller than the box keeps its size.
QRectF fitted(const QSize &picture, const QSize &box)
{
    // An empty picture or box has no scale to work out, so the result is an empty rectangle.
    if (picture.isEmpty() || box.isEmpty())
        return {};
    double w = picture.width(), h = picture.height();
    if (w > box.width() || h > box.height()) {
        // The smaller ratio makes both sides fit. A 400 by 100 picture in a box of 100 by 100 gets
        // 0.25, becomes 100 by 25 and sits 37.5 from the top.
        const double s = std::min(box.width() / w, box.height() / h);
        w *= s;
        h *= s;
    }
    return QRectF((box.width() - w) / 2.0, (box.height() - h) / 2.0, w, h);
}
} // namespace

namespace {
// Whether symbol is changed or shows it: through a button's up state or a
// layer of a sprite, at any depth. A symbol met twice on the walk is not
// entered again, so a sprite that holds itself ends the walk.
bool showsSymbol(const std::shared_ptr<TimelineSymbol> &symbol, const std::shared_ptr<TimelineSymbol> &changed,
                 std::vector<const TimelineSymbol *> &seen)
{
    if (!symbol)
        return false;
    if (symbol == changed)
        return true;
    // Entries are never taken off the list. A symbol already searched without success cannot
    // succeed by another route, so this also saves repeated work when many layers share a sprite.
    if (std::find(seen.begin(), seen.end(), symbol.get()) != seen.end())
        return false;
    seen.push_back(symbol.get());
    if (symbol->eType() == SymbolTypeCode::Button)
        return symbol->PropertyData() && showsSymbol(symbol->PropertyData()->UpSymbol(), changed, seen);
    if (symbol->eType() != SymbolTypeCode::Sprite)
        return false;
    const auto sprite = AsSymbolData(symbol) ? AsSymbolData(symbol)->PropertyAs<clsPropertySprite>() : nullptr;
    if (!sprite || !sprite->colLayer())
        return false;
    const LayerCollection &layers = *sprite->colLayer();
    // Layers are counted from 1. The first one that leads to the changed symbol ends the search.
    for (qint32 i = 1; i <= layers.Count(); ++i)
        if (const auto &layer = layers.Item(i); layer && showsSymbol(layer->SymbolData(), changed, seen))
            return true;
    return false;
}
} // namespace

void frmSymbolList::RefreshSampleOf(const std::shared_ptr<TimelineSymbol> &changed)
{
    if (!changed)
        return;
    // The list has to start empty for each question, as entries left from an earlier walk would
    // hide symbols from this one.
    std::vector<const TimelineSymbol *> seen;
    if (showsSymbol(currentSymbol(), changed, seen))
        m_fgrdSymbol_SelChange();
}

void frmSymbolList::m_fgrdSymbol_SelChange()
{
    guarded(QStringLiteral("Sub m_fgrdSymbol_SelChange()"), [this] {
        // Everything is cleared and hidden first, so each type below only has to bring out what it
        // needs, and an empty selection leaves a blank description.
        m_lblSymbolComment->setText(QString());
        m_cmdSoundPlay->hide();
        m_cmdEditSprite->hide();
        m_cmdEditClass->hide();
        m_picSymbol->Cls();
        // Remembers whether the symbol described is the selected one or the up state of a selected
        // button; the sprite's edit button depends on it.
        m_shownThroughButton = false;
        SymbolPtr symbol = currentSymbol();
        if (symbol && symbol->eType() == SymbolTypeCode::Button) {
            // A button is described by its up state; one without shows nothing.
            symbol = AsSymbolData(symbol->PropertyData() ? symbol->PropertyData()->UpSymbol() : nullptr);
            m_shownThroughButton = true;
        }
        if (symbol) {
            const ProjectState &project = m_main.project();
            m_lblSymbolComment->setText(SymbolInfoLine(*symbol, project));
            const SymbolDefinition *definition = symbol->PropertyData();
            // Without a definition both sizes are 0, and showPreviewMovie then draws nothing.
            const qint32 w = definition ? definition->Width() : 0, h = definition ? definition->height() : 0;
            switch (symbol->eType()) {
            case SymbolTypeCode::Bitmap:
                drawBitmapPreview(symbol->FilePathName());
                break;
            case SymbolTypeCode::Text:
                if (const auto text = symbol->PropertyAs<clsPropertyText>())
                    drawTextLines(text->InitialText());
                break;
            // MIDI gets a play button only with sub-format 0, the same condition the play command
            // tests. Other formats always get one, even those the command answers with a message.
            case SymbolTypeCode::Sound:
                if (const auto sound = symbol->PropertyAs<clsPropertySound>())
                    m_cmdSoundPlay->setVisible(sound->eFormat() != SoundFormatCode::Midi || sound->eSubFormat() == 0);
                break;
            case SymbolTypeCode::Vector:
                // PreView has to run before showPreviewMovie, which loads whatever is at the
                // shared preview path. The four bounds it fills in are not used here; the size
                // comes from the definition.
                if (const auto vector = symbol->PropertyAs<clsPropertyVector>()) {
                    qint32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
                    vector->PreView(x0, x1, y0, y1);
                    showPreviewMovie(w, h);
                }
                break;
            case SymbolTypeCode::Sprite:
                if (const auto sprite = symbol->PropertyAs<clsPropertySprite>()) {
                    sprite->PreView(*project.colSymbol(), project.inFontAdmin());
                    showPreviewMovie(w, h);
                }
                // A sprite reached through a button is only shown: the selected row is the button,
                // so no edit button is offered.
                m_cmdEditSprite->setVisible(!m_shownThroughButton);
                break;
            case SymbolTypeCode::Movie:
                // A movie whose video is absent or has no frames has nothing to preview, and the
                // picture stays blank.
                if (const auto movie = symbol->PropertyAs<clsPropertyMovie>(); movie && movie->inMovie()
                                                                                  && movie->inMovie()->FrameCount() > 0) {
                    movie->PreView(0);
                    showPreviewMovie(movie->Width(), movie->height());
                }
                break;
            case SymbolTypeCode::Class:
                m_cmdEditClass->show();
                break;
            default:
                break;
            }
        }
        // The drawing helpers paint straight into the picture's image, so one refresh at the end
        // brings the result to the screen.
        m_picSymbol->Refresh();
    });
}

void frmSymbolList::drawBitmapPreview(const QString &path)
{
    const QImage picture = imaging::ReadImageFile(toHostPath(path));
    // An unreadable file leaves the box as Cls left it; no message is raised for a mere selection.
    if (picture.isNull())
        return;
    QImage &box = m_picSymbol->image();
    QPainter p(&box);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fitted(picture.size(), box.size()), picture);
}

void frmSymbolList::drawTextLines(const QString &text)
{
    QImage &box = m_picSymbol->image();
    QPainter p(&box);
    p.setFont(m_picSymbol->font());
    p.setPen(Qt::black);
    // Lines are set a twentieth further apart than the font's height, rounded down: a height of 20
    // gives a step of 21, a height of 15 stays at 15.
    const int step = (qRound(p.fontMetrics().height() * 21.0)) / 20;
    QString lines = text;
    // The pair has to be replaced before the single line feed. Otherwise "a\r\nb" would turn into
    // two breaks and show an empty line between a and b.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    int y = 1;
    for (const QString &line : lines.split(QLatin1Char('\r'))) {
        // drawText takes the baseline, so the ascent is added to keep y as the top of the line.
        p.drawText(QPoint(1, y + p.fontMetrics().ascent()), line);
        y += step;
        if (y > box.height())
            break;
    }
}

void frmSymbolList::showPreviewMovie(qint32 width, qint32 height)
{
    if (width <= 0 || height <= 0)
        return;
    // The corner pixel is read before anything is drawn, while it still has the cleared picture's
    // colour. The mask drops the alpha byte, so 0xFFC0C0C0 becomes 0xC0C0C0 and the movie blends
    // in with the box.
    const QRgb ground = m_picSymbol->image().pixel(0, 0);
    m_preview.setBackgroundColor(ground & 0xFFFFFF);
    if (!m_preview.load(clsPropertySprite::PreviewPath()))
        return;
    QImage &box = m_picSymbol->image();
    QPainter p(&box);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_preview.render(p, fitted(QSize(width, height), box.size()));
    // The painter is closed before the movie is let go. Every preview loads from the same path, so
    // none is kept loaded once it is drawn.
    p.end();
    m_preview.unload();
}

// Keeps the hover text in step with the pointer. m_tipRow is the row under it, -1 when the pointer
// is over the heading or past the rows, and 0 with an empty text while blColForcus is set.
void frmSymbolList::m_fgrdSymbol_MouseMove(int button, int shift, float x, float y)
{
    guarded(QStringLiteral("Sub m_fgrdSymbol_MouseMove(%1, %2, %3, %4)").arg(button).arg(shift).arg(x).arg(y), [&] {
        if (m_grid->blColForcus) {
            m_tipText.clear();
            m_tipRow = 0;
            return;
        }
        const qint32 row = m_grid->GetRow(y);
        if (row < 0 || row >= m_grid->Rows() || y < m_grid->ColHeight) {
            m_tipText.clear();
            m_tipRow = -1;
            return;
        }
        const SymbolCollection &symbols = *m_main.project().colSymbol();
        m_tipText = symbols.isEmpty() ? QString() : SymbolHoverText(symbols, rowIndex(row));
        m_tipRow = row;
    });
}

void frmSymbolList::cmdSoundPlay_Symbol_Click()
{
    guarded(QStringLiteral("Sub cmdSoundPlay_Symbol_Click()"), [this] {
        // Spans the whole command, including the time the player dialog is open.
        ModalScope modal(&m_main);
        const SymbolPtr symbol = currentSymbol();
        const auto sound = symbol ? symbol->PropertyAs<clsPropertySound>() : nullptr;
        // Covers both no selection and a symbol that is not a sound.
        if (!sound)
            return;
        const QString path = toHostPath(symbol->FilePathName());
        const qint32 format = sound->eFormat();
        if (SoundFormatCode::IsSampled(format)) {
            // Without a rate there is no play length to show: nothing opens.
            if (sound->sampleRate() <= 0)
                return;
            sound::SoundEngine &engine = sound::soundEngine();
            sound::SoundOpenInfo info;
            if (!engine.open(path, info))
                return;
            engine.setSoftVolume(100, 100);
            {
                // The inner braces destroy the dialog before the engine is closed, so it never
                // outlives the sound it plays.
                frmSoundPlay preview(OwnerForm());
                preview.setEFormat(format);
                preview.setSampleRate(sound->sampleRate());
                preview.setStartTime(0);
                preview.setStartSample(0);
                preview.setStopTime(CeilMulDiv(sound->SamplesCount(), sound->sampleRate(), 100));
                preview.setStopSample(sound->SamplesCount());
                runModal(preview);
            }
            engine.close();
        } else if (format == SoundFormatCode::Midi) {
            // Matches the condition under which the play button is shown for MIDI.
            if (sound->eSubFormat() != 0)
                return;
            sound::MidiEngine &midi = sound::midiEngine();
            // The file is read before the dialog is built, so an unreadable one opens no window.
            if (!midi.readFile(path))
                return;
            midi.setVolume(100);
            midi.setLoop(0);
            frmSoundPlay preview(OwnerForm());
            preview.setEFormat(SoundFormatCode::Midi);
            preview.setStartSample(0);
            preview.setStopSample(sound->SamplesCount());
            runModal(preview);
        } else {
            MsgBox(QStringLiteral("PCでは再生できない形式です。"), Msg::Information);
        }
    });
}

} // namespace vantor
