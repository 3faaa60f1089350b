#include "ui/main/CanvasView.h"

#include "foundation/VBConvert.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsPicture.h"

namespace vantor {

namespace {
int round(double v)
{
    return int(vb::RoundHalfEven(v));
}

// A dotted XOR line of single pixels from (x1, y) or (x, y1), end left out.
void dottedLine(GdiPainter &g, int x1, int y1, int x2, int y2, VbColor color)
{
    if (y1 == y2) {
        for (int x = x1; x < x2; x += 2)
            g.setPixel(x, y1, color);
    } else {
        for (int y = y1; y < y2; y += 2)
            g.setPixel(x1, y, color);
    }
}
} // namespace

void CanvasView::ShowEditSwf(const CanvasGeometry &view, clsPicture &buffer, const Scene &scene, const QImage &fine)
{
    const float k = view.ZoomFactor();
    int originY = view.StageOriginY();
    int originX = view.StageOriginX();
    m_canvas->clearPicture();
    m_canvas->Cls();
    const QPoint corner = view.BufferCorner();
    buffer.ScaleDraw(m_canvas, corner.x(), corner.y(), k, k, view.Halftone());
    if (!fine.isNull() && buffer.hDC()) {
        // The place ScaleDraw filled.
        const QSize placed(round(double(float(buffer.Width()) * k)), round(double(float(buffer.Height()) * k)));
        m_canvas->setFinePicture(fine, QRect(corner, placed), view.Halftone());
    }

    QImage &image = m_canvas->image();
    GdiPainter g(image);
    g.setNullBrush();
    g.setXor(true);
    int w = view.StageWidth(), h = view.StageHeight();
    if (scene.editIndex > 0) {
        const SymbolPtr symbol = AsSymbolData(scene.editSymbol);
        const auto *sprite =
            symbol && symbol->eType() == SymbolTypeCode::Sprite
                ? dynamic_cast<const clsPropertySprite *>(symbol->PropertyData())
                : nullptr;
        if (sprite) {
            const int bx = round(double(k * float(sprite->baseX()) + float(originX)));
            const int by = round(double(k * float(sprite->baseY()) + float(originY)));
            if (originY < by && by < originY + h)
                dottedLine(g, originX + 1, by, round(double(k * float(view.canvasWidth) + float(originX) - 1)), by,
                           BasePointColor);
            if (originX < bx && bx < originX + w)
                dottedLine(g, bx, originY + 1, bx, round(double(k * float(view.canvasHeight) + float(originY) - 1)),
                           BasePointColor);
        } else {
            // A class has no stage.
            originX = originY = w = h = 0;
        }
    }
    g.setPen(BorderColor);
    g.rectangle(originX, originY, originX + w, originY + h);
    m_canvas->freezePicture();

    if (scene.grid)
        DrawCanvasGrid(image, originX, originY, view, scene.gridWidth);
    ShowEditBounds(originX, originY, scene, k);
    m_canvas->Refresh();
}

void CanvasView::ShowEditSwf2(const CanvasGeometry &view, const Scene &scene)
{
    m_canvas->Cls();
    if (scene.grid)
        DrawCanvasGrid(m_canvas->image(), EditBounds.Left, EditBounds.Top, view, scene.gridWidth);
    if (HoverLayerIndex != 0)
        DrawEditOutline();
    EditBounds.Show(m_canvas, view.ZoomFactor());
    m_canvas->Refresh();
}

void CanvasView::DrawCanvasGrid(QImage &image, int left, int top, const CanvasGeometry &view, qint32 gridWidth)
{
    const int zoom = view.GridZoom();
    const qint64 step = qint64(gridWidth) * zoom;
    if (step <= 1)
        return;
    const qint64 right = qint64(view.canvasWidth) * zoom + left - 1;
    const qint64 bottom = qint64(view.canvasHeight) * zoom + top - 1;
    GdiPainter g(image);
    g.setXor(true);
    g.setPen(GridColor);
    // Lines outside the picture cost nothing to skip.
    const qint64 visibleRight = std::min<qint64>(right, image.width());
    const qint64 visibleBottom = std::min<qint64>(bottom, image.height());
    for (qint64 x = left + step; x < right; x += step) {
        if (x < 0)
            continue;
        if (x >= visibleRight)
            break;
        g.line(int(x), std::max(top + 1, -1), int(x), int(std::min<qint64>(bottom, image.height())));
    }
    for (qint64 y = top + step; y < bottom; y += step) {
        if (y < 0)
            continue;
        if (y >= visibleBottom)
            break;
        g.line(std::max(left + 1, -1), int(y), int(std::min<qint64>(right, image.width())), int(y));
    }
}

void CanvasView::DrawEditOutline()
{
    GdiPainter g(m_canvas->image());
    g.setXor(true);
    g.setNullBrush();
    g.setPen(OutlineColor);
    QPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = QPoint(round(double(HoverOutline[std::size_t(i)].x)), round(double(HoverOutline[std::size_t(i)].y)));
    QPoint from = p[3];
    for (int i = 0; i < 4; ++i) {
        g.line(from.x(), from.y(), p[i].x(), p[i].y());
        from = p[i];
    }
}

bool CanvasView::EditBoundsSize(const std::shared_ptr<TimelineSymbol> &symbol, float &width, float &height)
{
    width = height = 0;
    const SymbolPtr data = AsSymbolData(symbol);
    if (!data)
        return false;
    if (!SymbolTypeCode::IsPlacedOrLink(data->eType()))
        return false;
    // A link to a sound places nothing to frame.
    if (data->eType() == SymbolTypeCode::LinkSymbol && data->eTypeEx() == SymbolTypeCode::Sound)
        return false;
    if (const SymbolDefinition *definition = data->PropertyData()) {
        width = float(definition->Width());
        height = float(definition->height());
    }
    return true;
}

void CanvasView::ShowEditBounds(int left, int top, const Scene &scene, float zoom)
{
    if (!scene.blEditBounds) {
        EditBounds.Left = EditBounds.Top = 0;
        // While a dialog edits the object the overlay would show a stale copy.
        EditBounds.setEditLayer(nullptr);
        return;
    }
    EditBounds.Left = left;
    EditBounds.Top = top;
    EditBounds.setEditLayer(nullptr);
    if (!scene.editLayer)
        return;
    if (!EditBoundsSize(scene.editLayer->SymbolData(), EditBounds.Width, EditBounds.height))
        return;
    EditBounds.setEditLayer(scene.editLayer);
    EditBounds.Show(m_canvas, zoom);
}

} // namespace vantor
