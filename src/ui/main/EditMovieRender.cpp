#include "ui/main/EditMovieRender.h"

#include "authoring/TimelineCompiler.h"
#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/SettingKeys.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsObjBackGround.h"
#include "platform/MessageSink.h"
#include "player/SwfPlayer.h"
#include "project/MainState.h"
#include "project/ProjectState.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QtMath>
#include <cstring>
#include <utility>

namespace vantor {

// Read two pixels at a time: the check runs over the whole picture on every
// canvas frame.
bool EditMovieRender::IsOpaque(const QImage &image)
{
    constexpr quint64 PairAlpha = 0xFF000000FF000000ull;
    constexpr int PairsPerStep = 4;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const uchar *line = image.constScanLine(y);
        quint64 all = ~quint64(0);
        int x = 0;
        for (; x + 2 * PairsPerStep <= width; x += 2 * PairsPerStep) {
            quint64 pair[PairsPerStep];
            std::memcpy(pair, line + std::size_t(x) * sizeof(QRgb), sizeof pair);
            all &= pair[0] & pair[1] & pair[2] & pair[3];
        }
        for (; x < width; ++x) {
            QRgb pixel;
            std::memcpy(&pixel, line + std::size_t(x) * sizeof(QRgb), sizeof pixel);
            all &= quint64(pixel) | 0xFFFFFFFF00000000ull;
        }
        if ((all & PairAlpha) != PairAlpha)
            return false;
    }
    return true;
}

namespace {
// A fine buffer beyond this many device pixels is not made: the canvas
// then shows the 1:1 picture enlarged.
constexpr qint64 MaxFineBufferPixels = qint64(32) * 1024 * 1024;
constexpr int BrightnessScale = 255;
constexpr int OpacityScale = 256;
constexpr int Percent = 100;
constexpr int FiltersFromVersion = 8;
const QString UnloadedMovie = QStringLiteral("Window");

qint32 twips(float pixels)
{
    return vb::CLng(double(pixels) * SwfTwipsPerPixel);
}

QString errorText(int number, const QString &description)
{
    return QStringLiteral("Err Number：") + QString::number(number) + QStringLiteral("\r\n") + description;
}
} // namespace

EditMovieRender::EditMovieRender(MainState &state, ProjectState &project, SwfPlayer &player)
    : m_state(state), m_project(project), m_player(player), m_movie(std::make_unique<clsSWFAdmin>()),
      m_placeObjects(std::make_shared<PlaceObjectCollection>())
{
    // Player sound: the canvas draws frames; it never plays the movie's sounds.
    m_player.setSoundEnabled(false);
    // Every edit draws the frame again, most of its shapes unchanged.
    m_player.setKeepsDrawnFills(true);
    // Whatever changes the player (a tick, a key, another movie) leaves it
    // no longer showing the movie as it was loaded.
    m_playerChanged = QObject::connect(&m_player, &SwfPlayer::updated, [this] {
        m_playerShowsWritten = false;
        ++m_playerUpdates;
    });
}

EditMovieRender::~EditMovieRender()
{
    QObject::disconnect(m_playerChanged);
    // The work movie goes with the canvas, also when the window ends
    // without its closing steps.
    if (!m_state.EditSwfPath.isEmpty())
        QFile::remove(toHostPath(m_state.EditSwfPath));
}

void EditMovieRender::SetCanvasSize(qint32 width, qint32 height)
{
    const qint32 blank = m_state.CanvasBlank;
    const QSize size(int(qint64(width) + 2 * blank), int(qint64(height) + 2 * blank));
    m_player.setSize(size);
    m_player.setQuality(GetFlgCanvasAA() ? 1 : 0);
    auto movie = std::make_unique<clsSWFAdmin>();
    movie->SetDimension(0, width * SwfTwipsPerPixel, 0, height * SwfTwipsPerPixel, blank * SwfTwipsPerPixel);
    movie->FrameRate = m_project.ProjectFrameRate();
    movie->Ver = m_project.SWFVersion();
    movie->FontAdmin = m_project.inFontAdmin();
    m_movie = std::move(movie);
    // The kept placement and the kept characters belonged to the old movie.
    m_kept.reset();
    m_definitions.Forget();
    forgetWritten();
    // A buffer of the size held is cleared in place, not made anew (its
    // key moves all the same: the player draws it whole).
    m_buffer.CreateDDB(std::max(1, size.width()), std::max(1, size.height()), 0);
    m_fine = QImage();
}

qint32 EditMovieRender::ChosenFrame(qint32 frame, const MainState &state)
{
    if (frame != 0)
        return frame;
    if (state.flgCursorFrameDisp)
        return state.SelFrame1;
    // A layer without spans has no selected span: the selected frame serves.
    if (state.EditLayer)
        if (const auto span = state.EditLayer->Object(state.EditLayer->SelectIndex()))
            return span->StartFrame();
    return std::max(1, state.SelFrame1);
}

bool EditMovieRender::ShowEditSWFBitmap(qint32 frame, const Switches &switches)
{
    const LayerCollection *layers = m_state.colEditLayer.get();
    // 1: the background colour, only on the main timeline.
    if (m_state.editIndex == -1 && layers && layers->Count() > 0) {
        qint32 color = -1;
        const auto &current = m_state.EditLayer;
        if (current && current->SymbolData() && current->SymbolData()->eType() == SymbolTypeCode::BackGround)
            color = switches.liveBackColor;
        if (color < 0) {
            const auto &last = layers->Item(layers->Count());
            const auto span = last ? last->Object(last->SelectIndex()) : nullptr;
            if (const auto background = span ? span->ObjectAs<clsObjBackGround>() : nullptr)
                color = background->BackColorRev();
        }
        if (color >= 0)
            setStageColour(color);
    }

    bool written = true;
    if (!layers || layers->Count() == 0) {
        // 2: an empty timeline shows the empty player.
        m_player.setMovie(UnloadedMovie);
    } else {
        // 3: the included layers.
        const qint32 first = switches.forwardLayers ? 1 : m_state.SelIndex1;
        const qint32 last = switches.backLayers ? layers->Count() : m_state.SelIndex1;
        // 4, 5: the frame.
        const qint32 shown = ChosenFrame(frame, m_state);
        m_displayedFrame = shown;
        // 6: the path.
        const QString path = nextPath();
        // 7: frame 0 keeps the hit-test list of the last render.
        std::shared_ptr<PlaceObjectCollection> scratch;
        auto &others = shown == 0 ? scratch : m_placeObjects;
        const SymbolCollection empty;
        const SymbolCollection &library = m_project.colSymbol() ? *m_project.colSymbol() : empty;
        QString failure;
        // The project's font table is made anew when a text changes: the
        // canvas movie takes the table of now, as the whole movie does, so a
        // text finds its own font and glyphs rather than an older table's.
        m_movie->FontAdmin = m_project.inFontAdmin();
        m_movie->Ver = m_project.SWFVersion();
        if (path != m_writtenPath)
            forgetWritten();
        const EditFrameInputs::Settings settings{layers,           m_project.colSymbol().get(),
                                                 m_movie->FontAdmin.get(), shown,
                                                 first,            last,
                                                 m_state.SelIndex1, m_movie->Ver,
                                                 m_state.editIndex, path};
        if (!m_written.isEmpty() && m_compiled.Holds(settings)) {
            // Nothing the frame is made of has changed: the movie written
            // last is the one a compile would write, and the hit-test list
            // and the kept placement are its own.
            if (!m_playerShowsWritten)
                showWritten(path, QByteArray());
        } else {
            const EditFrameInputs compiledBefore = std::exchange(m_compiled, EditFrameInputs());
            const quint64 revision = ModelRevision::Current();
            const QByteArray before = m_written;
            m_kept = MakeEditSWF(*m_movie, library, *layers, m_state.SelIndex1, shown, path, first, last, others,
                                 switches.progress, &written, &failure, &m_written, &m_workFile, &m_definitions);
            m_writtenPath = path;
            if (!others)
                others = std::make_shared<PlaceObjectCollection>();
            if (!written) {
                // The folder kept from the last render took no file: the
                // frame goes where the work folder is found now.
                if (foundFolderAnew())
                    return ShowEditSWFBitmap(frame, switches);
                // The canvas keeps the frame it had.
                m_kept.reset();
                tellFailure(failure);
                return false;
            }
            m_compiled = EditFrameInputs::AfterCompile(settings, &compiledBefore, revision);
            m_toldFailure.clear();
            // 8.
            showWritten(path, before);
        }
    }
    // 9.
    DrawFlashToBuffer();
    return written;
}

EditMovieRender::Quick EditMovieRender::ShowEditSWFBitmap2()
{
    if (m_state.flgCursorFrameDisp)
        return Quick::FullRender;
    if (!m_kept || !m_state.colEditLayer)
        return Quick::BufferOnly;
    const auto &layers = *m_state.colEditLayer;
    if (m_state.SelIndex1 < 1 || m_state.SelIndex1 > layers.Count())
        return Quick::BufferOnly;
    PatchPlacement(*m_kept, layers, m_state.SelIndex1, m_project.SWFVersion());
    QByteArray bytes;
    QString path;
    for (;;) {
        path = nextPath();
        try {
            if (bytes.isEmpty())
                bytes = m_movie->SaveToBytes();
            // A drag rewrites the movie on every move of the mouse: by way
            // of the spare too.
            m_workFile.Write(path, bytes);
            m_toldFailure.clear();
            break;
        } catch (const VantorError &e) {
            if (foundFolderAnew())
                continue;
            reportSaveFailure(e.number(), e.description());
            return Quick::Failed;
        } catch (const std::exception &e) {
            if (foundFolderAnew())
                continue;
            reportSaveFailure(ErrNo::InvalidCall, QString::fromLocal8Bit(e.what()));
            return Quick::Failed;
        }
    }
    loadEditSwf(path);
    DrawFlashToBuffer();
    return Quick::Rendered;
}

void EditMovieRender::PatchPlacement(clsSWFTagPlaceObject &place, const LayerCollection &layers, qint32 selIndex,
                                     qint32 swfVersion)
{
    const auto &layer = layers.Item(selIndex);
    const auto span = layer ? layer->Object(layer->SelectIndex()) : nullptr;
    const auto element = span ? span->Element() : nullptr;
    if (!element)
        return;
    place.SetMatrix(element->ScaleX(), element->ScaleY(), element->Angle(), twips(element->X()), twips(element->Y()),
                    twips(element->OffsetX()), twips(element->OffsetY()), element->SkewX(), element->SkewY());
    const auto &filters = element->inFilter();
    if (filters && filters->blEditColor() && filters->fltEditColor()) {
        place.SetEditColorFilter(*filters->fltEditColor(), element->Bright(), element->Toumei());
    } else {
        place.InitColorTransform();
        place.SetColorAddTerm(element->Bright() * BrightnessScale / Percent);
        place.SetColorAlpha(element->Toumei() * OpacityScale / Percent);
    }
    if (swfVersion >= FiltersFromVersion) {
        place.seteBlend(element->eBlend());
        const qint32 i = layer->SelectIndex();
        const clsFilterData *neighbour = nullptr;
        std::shared_ptr<clsLayerObject> other;
        if (layer->tweenStartFrame(i) < span->StartFrame())
            other = layer->PreviousObject();
        else if (layer->tweenEndFrame(i) > span->endFrame())
            other = layer->NextObject();
        if (const auto otherElement = other ? other->Element() : nullptr)
            neighbour = otherElement->inFilter().get();
        if (filters)
            place.setinFilter(filters->AuthoringCopy(neighbour).get());
        else
            place.setinFilter(static_cast<const clsFilterData *>(nullptr));
    }
    place.ClippingDepth = GetDepthOffset(layers, selIndex, layer->ClippingDepth());
}

namespace {
QString storedFolder(const QString &host)
{
    QString stored = toStoredPath(host);
    if (!stored.endsWith(QLatin1Char('\\')))
        stored += QLatin1Char('\\');
    return stored;
}
} // namespace

QString EditMovieRender::GetWorkFolder(const QString &projectPath, bool flgPrevPrjPath)
{
    if (flgPrevPrjPath && !projectPath.isEmpty()) {
        const QString folder = GetFolderPath(projectPath);
        if (folderTakesFiles(toHostPath(folder)))
            return folder;
        // A project in a folder the user cannot write (a CD, a shared
        // folder): the work movies go to the user's cache.
        return storedFolder(userCacheFolder());
    }
    // The program's folder when it takes files, else the per-user one.
    const QString host = QFileInfo(writablePath(QString::fromLatin1(EditSwfName))).absolutePath();
    QDir().mkpath(host);
    return storedFolder(host);
}

QString EditMovieRender::GetWorkFolder() const
{
    return GetWorkFolder(m_project.ProjectPath(), GetFlgPrevPrjPath());
}

QString EditMovieRender::nextPath()
{
    const QString project = m_project.ProjectPath();
    const bool setting = GetFlgPrevPrjPath();
    m_keptFolderUsed = !m_workFolder.isEmpty() && project == m_workFolderProject && setting == m_workFolderSetting;
    if (!m_keptFolderUsed) {
        m_workFolder = GetWorkFolder(project, setting);
        m_workFolderProject = project;
        m_workFolderSetting = setting;
    }
    const QString path = m_workFolder + QString::fromLatin1(EditSwfName);
    QString &current = m_state.EditSwfPath;
    if (!current.isEmpty() && current != path) {
        const QString old = toHostPath(current);
        if (QFile::exists(old) && !QFile::remove(old))
            reportSaveFailure(ErrNo::PermissionDenied, QStringLiteral("書き込みできません。 (%1)").arg(old));
    }
    current = path;
    return path;
}

bool EditMovieRender::foundFolderAnew()
{
    // A folder that took no file is not kept: the next path finds the
    // folder as every render did before it was kept (another one, or the
    // same made again where it went). Only a kept folder's failure is tried
    // again at once; a folder just found that fails is left to the next
    // render, so that a write that keeps failing compiles and tells its
    // warnings once a render.
    const bool kept = m_keptFolderUsed;
    m_workFolder.clear();
    m_keptFolderUsed = false;
    return kept;
}

void EditMovieRender::reportSaveFailure(int number, const QString &description)
{
    tellFailure(errorText(number, description));
}

void EditMovieRender::tellFailure(const QString &text)
{
    // Every redraw tries again: the same failure is told once, until a
    // movie is written again.
    if (text.isEmpty() || text == m_toldFailure)
        return;
    m_toldFailure = text;
    MsgBox(text, Msg::Exclamation);
}

void EditMovieRender::LoadEditSwf()
{
    loadEditSwf(GetWorkFolder() + QString::fromLatin1(EditSwfName));
}

void EditMovieRender::loadEditSwf(const QString &path)
{
    forgetWritten();
    m_player.setMovie(UnloadedMovie);
    m_player.setMovie(toHostPath(path));
    m_player.stop();
}

void EditMovieRender::showWritten(const QString &path, const QByteArray &before)
{
    if (m_playerShowsWritten && m_written == before)
        return;
    // Straight over the movie shown, whose shapes the new one takes over
    // where they are the same.
    m_player.setMovie(toHostPath(path), m_written);
    m_player.stop();
    m_playerShowsWritten = m_player.isLoaded();
}

void EditMovieRender::setStageColour(qint32 colour)
{
    // The player keeps the colour: the same again changes nothing it shows.
    if (colour == m_stageColour)
        return;
    m_stageColour = colour;
    const bool shown = m_playerShowsWritten;
    m_player.setBackgroundColor(colour);
    m_playerShowsWritten = shown;
}

void EditMovieRender::forgetWritten()
{
    m_written.clear();
    m_writtenPath.clear();
    m_playerShowsWritten = false;
}

void EditMovieRender::DrawFlashToBuffer()
{
    QImage *target = m_buffer.hDC();
    if (!target)
        return;
    const QSize size = target->size();
    // The highest ratio of the screens: the canvas is sharp on the finest.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Nothing has changed the player or touched the buffer since it was
    // drawn: the buffer and the fine buffer hold the picture.
    if (m_drawnUpdates == m_playerUpdates && ratio == m_drawnRatio && !size.isEmpty() &&
        target->cacheKey() == m_drawnKey && target->format() == QImage::Format_RGB32)
        return;
    if (size.isEmpty()) {
        *target = m_player.renderImage(size).convertToFormat(target->format());
        m_player.forgetDrawnFrame();
    } else {
        // The player draws straight into the back buffer, over the picture
        // it drew there last, only what changed since: a step along the
        // timeline costs what moved, not the frame. Opaque premultiplied
        // pixels are the buffer's pixels bit for bit. A buffer touched since
        // (a new one, another hand's drawing) is drawn whole.
        if (target->cacheKey() != m_drawnKey || target->format() != QImage::Format_RGB32)
            m_player.forgetDrawnFrame();
        const QImage::Format shown = target->format();
        if (shown != QImage::Format_RGB32 || !target->reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied)) {
            *target = m_player.renderImage(size).convertToFormat(shown);
            m_player.forgetDrawnFrame();
        } else {
            // The stage is filled with its opaque colour before anything is
            // drawn: unless a blend made some pixel see-through, the picture
            // holds the buffer's pixels as they are. Drawn by source over
            // alone it is opaque; after a blend its pixels tell.
            const bool drawnOpaque = m_player.renderOnto(*target);
            if (drawnOpaque || IsOpaque(*target)) {
                target->reinterpretAsFormat(QImage::Format_RGB32);
            } else {
                *target = target->convertToFormat(QImage::Format_RGB32);
                m_player.forgetDrawnFrame();
            }
        }
        m_drawnKey = target->cacheKey();
        m_drawnUpdates = m_playerUpdates;
        m_drawnRatio = ratio;
    }

    m_fine = QImage();
    if (ratio <= 1)
        return;
    const QSize logical = target->size();
    const QSize device(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio));
    if (qint64(device.width()) * device.height() > MaxFineBufferPixels)
        return;
    QImage fine(device, QImage::Format_ARGB32_Premultiplied);
    if (fine.isNull())
        return;
    fine.setDevicePixelRatio(ratio);
    {
        QPainter p(&fine);
        m_player.render(p, QRectF(QPointF(0, 0), QSizeF(logical)));
    }
    m_fine = fine;
}

} // namespace vantor
