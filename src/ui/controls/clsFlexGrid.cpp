#include "ui/controls/clsFlexGrid.h"

#include "foundation/KeyNames.h"
#include "foundation/VBConvert.h"
#include "ui/controls/InputState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/controls/mdlMsimg32.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace vantor {

namespace {
clsPicture *g_icons = nullptr;

int R(double v) { return int(vb::RoundHalfEven(v)); }

// A code cell's whole number; nullopt for a cell that holds none.
std::optional<qint32> wholeNumber(const QString &t)
{
    bool ok = false;
    const qint32 v = t.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

constexpr VbColor kCellLine = vbRGB(192, 192, 192);
constexpr VbColor kBelowRows = vbRGB(128, 128, 128);
constexpr VbColor kTreeLine = 0x808080;
constexpr VbColor kIndicator = vbRGB(170, 170, 170);
} // namespace

void clsFlexGrid::setSymbolIcons(clsPicture *strip) { g_icons = strip; }
clsPicture *clsFlexGrid::symbolIcons() { return g_icons; }

clsFlexGrid::clsFlexGrid(QObject *parent) : QObject(parent) {}

clsFlexGrid::~clsFlexGrid()
{
    if (m_box)
        m_box->removeEventFilter(this);
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
}

void clsFlexGrid::setVScrollBar(QScrollBar *bar)
{
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
    m_bar = bar;
    if (!bar)
        return;
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        DrawGrid(false);
        Q_EMIT VscChange();
    });
    connect(bar, &QScrollBar::sliderMoved, this, [this] {
        DrawGrid(false);
        Q_EMIT Scroll();
    });
}

void clsFlexGrid::setPictureBox(PictureBox *box)
{
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = box;
    if (!box)
        return;
    box->installEventFilter(this);
    box->setScaleMode(PictureBox::Scale::Pixels);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setMouseTracking(true);
    box->setAcceptDrops(true);
    // The scroll bar on the box shows as the rows outgrow it.
    box->setControlsComeAndGo(true);
    if (!m_cols.empty())
        ResizeGrid();
}

void clsFlexGrid::setBlUpdate(bool on)
{
    const bool was = m_update;
    m_update = on;
    if (on && !was) {
        m_rows.settle(); // a refill is done
        ResizeGrid();
    }
}

void clsFlexGrid::AddColItem(const QString &title, qint32 width, qint32 alignment)
{
    m_cols.push_back({title, width, alignment});
    if (m_box)
        ResizeGrid();
}

qint32 clsFlexGrid::ColLeft(int i) const
{
    qint64 sum = 0;
    for (int k = 0; k < i && k < ColCount(); ++k)
        sum += m_cols[std::size_t(k)].width;
    return qint32(sum - 1);
}

qint32 clsFlexGrid::MinWidth() const
{
    qint32 w = ColLeft(ColCount() - 1);
    if (m_bar && m_bar->maximum() != 0)
        w += m_bar->width() + 1;
    if (m_box && m_box->hasBorder())
        w += 2;
    return w;
}

qint32 clsFlexGrid::storedRows() const
{
    return m_source ? m_source->count : m_rows.count();
}

QStringList clsFlexGrid::sourceRowCells(qint32 r) const
{
    const auto kept = m_source->kept.find(r);
    return kept != m_source->kept.end() ? kept->second : m_source->text(r).split(QLatin1Char('\t'));
}

QString clsFlexGrid::cellOf(qint32 r, qint32 c) const
{
    if (!m_source)
        return m_rows.cell(r, c);
    if (r < 0 || r >= m_source->count || c < 0)
        return QString();
    if (r != m_sourceRow) {
        m_sourceCells = sourceRowCells(r);
        m_sourceRow = r;
    }
    return c < m_sourceCells.size() ? m_sourceCells[c] : QString();
}

void clsFlexGrid::setRowSource(qint32 count, std::function<QString(qint32)> text)
{
    Clear();
    if (count <= 0)
        return;
    m_source = std::make_unique<RowSource>();
    m_source->count = count;
    m_source->text = std::move(text);
    if (m_box)
        ResizeGrid();
    m_row = m_rowSel = 0;
    if (blChangeEvent)
        Q_EMIT SelChange();
}

void clsFlexGrid::settleSource()
{
    if (!m_source)
        return;
    std::unique_ptr<RowSource> source = std::move(m_source);
    m_sourceRow = -1;
    m_sourceCells.clear();
    m_rows.clear();
    const QLatin1Char separator(GridRowStore::Separator);
    for (qint32 r = 0; r < source->count; ++r) {
        const auto kept = source->kept.find(r);
        QString text = kept != source->kept.end() ? kept->second.join(separator) : source->text(r);
        if (kept == source->kept.end())
            text.replace(QLatin1Char('\t'), separator);
        m_rows.replace(r, text);
    }
    m_rows.settle();
}

void clsFlexGrid::setCells(qint32 r, qint32 from, const QStringList &cells)
{
    if (m_source && r >= 0 && r < m_source->count) {
        QStringList all = sourceRowCells(r);
        while (all.size() < from + cells.size())
            all << QString();
        for (qsizetype k = 0; k < cells.size(); ++k)
            all[from + k] = cells[k];
        m_source->kept[r] = std::move(all);
        m_sourceRow = -1;
        return;
    }
    settleSource();
    const QChar separator(QLatin1Char(GridRowStore::Separator));
    QStringList all = m_rows.row(r).split(separator);
    while (all.size() < from + cells.size())
        all << QString();
    for (qsizetype k = 0; k < cells.size(); ++k)
        all[from + k] = cells[k];
    m_rows.replace(r, all.join(separator));
}

bool clsFlexGrid::tableEmpty() const
{
    // A source has a row at least.
    return !m_source && m_rows.count() == 1 && m_rows.isEmptyRow(0);
}

qint32 clsFlexGrid::Rows() const
{
    return tableEmpty() ? 0 : storedRows();
}

qint32 clsFlexGrid::first() const
{
    return m_bar ? m_bar->value() : 0;
}

qint32 clsFlexGrid::clampRow(qint32 r) const
{
    return std::max(0, std::min(r, storedRows() - 1));
}

void clsFlexGrid::AddItem(QString text, qint32 index)
{
    if (m_source && (index == -1 || index == m_source->count)) {
        // Added at the end: kept beside the rows made when read.
        m_source->kept[m_source->count++] = text.split(QLatin1Char('\t'));
        if (m_box)
            ResizeGrid();
        return;
    }
    settleSource();
    // The row is new or empty: the text's cells are the row, as they came.
    text.replace(QLatin1Char('\t'), QLatin1Char(GridRowStore::Separator));
    const qint32 target = std::max(0, index != -1 ? index : tableEmpty() ? 0 : storedRows());
    if (index >= 0 && index < storedRows())
        m_rows.insert(index, text);
    else
        m_rows.replace(target, text);
    if (m_box)
        ResizeGrid();
    if (target == 0 && storedRows() == 1) {
        m_row = m_rowSel = 0;
        if (blChangeEvent)
            Q_EMIT SelChange();
    }
}

void clsFlexGrid::RemoveItem(qint32 index)
{
    if (index < 0 || index >= storedRows())
        return;
    settleSource();
    if (storedRows() == 1)
        m_rows.replace(0, QString());
    else
        m_rows.erase(index);
    const qint32 n = Rows();
    const qint32 row0 = m_row, sel0 = m_rowSel;
    if (m_row >= n || m_row > index)
        --m_row;
    if (m_rowSel >= n || m_rowSel > index)
        --m_rowSel;
    ResizeGrid();
    if (m_row != row0 || m_rowSel != sel0)
        Q_EMIT SelChange();
}

void clsFlexGrid::Clear()
{
    m_source.reset();
    m_sourceRow = -1;
    m_sourceCells.clear();
    m_rows.clear();
    m_rows.growTo(1);
    m_row = m_rowSel = 0;
    if (m_box)
        ResizeGrid();
}

QString clsFlexGrid::TextMatrix(qint32 r, qint32 c) const
{
    if (r < 0 || c < 0)
        return QString();
    return cellOf(r, c);
}

void clsFlexGrid::setTextMatrix(qint32 r, qint32 c, const QString &text)
{
    if (r < 0 || c < 0)
        return;
    setCells(r, c, QStringList{text});
    ResizeGrid();
}

void clsFlexGrid::setClip(qint32 r, const QString &text)
{
    if (r < 0)
        return;
    setCells(r, 0, text.split(QLatin1Char('\t')));
    ResizeGrid();
}

qint32 clsFlexGrid::row()
{
    m_row = clampRow(m_row);
    return m_row;
}

void clsFlexGrid::setRow(qint32 r)
{
    if (m_row == r && m_rowSel == r)
        return;
    r = clampRow(r);
    m_row = m_rowSel = r;
    DrawGrid(false);
    if (blChangeEvent)
        Q_EMIT SelChange();
}

qint32 clsFlexGrid::RowSel()
{
    m_rowSel = clampRow(m_rowSel);
    return m_rowSel;
}

void clsFlexGrid::setRowSel(qint32 r)
{
    m_rowSel = clampRow(r);
}

void clsFlexGrid::SelShift(qint32 delta)
{
    if (delta == 0)
        return;
    qint64 a = qint64(m_row) + delta, b = qint64(m_rowSel) + delta;
    if (delta < 0) {
        const qint64 lo = std::min(a, b);
        if (lo < 0) {
            a -= lo;
            b -= lo;
        }
    } else {
        const qint64 hi = std::max(a, b), last = Rows() - 1;
        if (hi > last) {
            a -= hi - last;
            b -= hi - last;
        }
    }
    m_row = qint32(a);
    m_rowSel = qint32(b);
    DrawGrid(false);
    Q_EMIT SelChange();
}

qint32 clsFlexGrid::RowTop(qint32 r) const
{
    return ((r - first()) * CellHeight + ColHeight) * ScreenTwipsPerPixel;
}

qint32 clsFlexGrid::SelTop() const { return RowTop(std::min(m_row, m_rowSel)); }
qint32 clsFlexGrid::SelBottom() const { return RowTop(std::max(m_row, m_rowSel) + 1); }
qint32 clsFlexGrid::SelHeight() const { return (std::abs(m_rowSel - m_row) + 1) * CellHeight * ScreenTwipsPerPixel; }

qint32 clsFlexGrid::GetRow(double y) const
{
    return qint32(std::floor((y - ColHeight) / CellHeight)) + first();
}

qint32 clsFlexGrid::CheckRow(double y) const
{
    const qint32 r = GetRow(y);
    if (r < 0)
        return 1;
    if (r >= storedRows())
        return 4;
    return vb::Mod(y - ColHeight, CellHeight) * 4 / CellHeight + 1;
}

bool clsFlexGrid::CheckIcon(double x, double y, qint32 &row, qint32 &column, qint32 &icon) const
{
    row = GetRow(y);
    if (row < 0)
        return false;
    const qint64 at = qint64(row) - first();
    if (at < 0 || at >= qint64(m_spots.size()))
        return false;
    for (const Spot &s : m_spots[std::size_t(at)])
        if (s.left <= x && x <= s.left + 13) {
            column = s.column;
            icon = s.icon;
            return true;
        }
    return false;
}

void clsFlexGrid::ResizeGrid()
{
    if (!m_update || !m_box || !m_bar)
        return;
    const int H = m_box->innerHeight();
    int page = 1;
    if (H >= ColHeight) {
        const int h = H - ColHeight + 1;
        page = h < CellHeight ? 1 : h / CellHeight;
    }
    m_bar->setPageStep(page);
    const int rows = storedRows();
    int newMax = 0;
    if (page <= rows) {
        newMax = rows - page;
        const int b = m_box->hasBorder() ? 1 : 0;
        m_bar->setGeometry(m_box->innerWidth() - m_bar->width() + 1 + b, b, m_bar->width(), H + 1);
    }
    if (newMax < m_bar->value()) {
        m_bar->setMaximum(newMax); // the bar's own change repaints
    } else {
        const QSignalBlocker quiet(m_bar);
        m_bar->setMaximum(newMax);
        DrawGrid(false);
    }
}

void clsFlexGrid::DrawCellText(GdiPainter &g, int x, int y, int w, int h, const QString &text, int alignment,
                               const CellFont &font, VbColor color)
{
    // An empty cell draws nothing; most cells of a library are left aligned
    // and need no width, which would shape the text once more.
    if (text.isEmpty())
        return;
    int left = x + 1;
    if (alignment == 1 || alignment == 2) {
        const int tw = GdiPainter::textWidth(text, font.font);
        left = alignment == 1 ? x + w - tw - 1 : x + (w - tw) / 2;
    }
    g.setClip(QRect(x, y, w, h));
    g.textOut(left, y + (h - font.height) / 2, text, font.font, color);
    g.clearClip();
}

namespace {
QFont boldOrNot(QFont font, bool bold)
{
    font.setBold(bold);
    return font;
}
} // namespace

clsFlexGrid::CellFont::CellFont(const QFont &base, bool bold)
    : font(boldOrNot(base, bold)), metrics(font), height(metrics.height())
{
}

void clsFlexGrid::DrawGrid(bool titleOnly)
{
    if (!m_update || m_cols.empty() || !m_box)
        return;
    PictureBox &box = *m_box;
    const qint32 F = first();
    if (!titleOnly) {
        box.Cls();
        m_indKind = 0; // a full repaint leaves no indicator to erase
    }
    const int H = box.innerHeight();
    int W = box.innerWidth();
    if (m_bar && m_bar->maximum() != 0) {
        m_bar->show();
        W = box.innerWidth() - m_bar->width();
    } else if (m_bar) {
        m_bar->hide();
    }
    QImage &img = box.image();
    GdiPainter g(img);
    // The fonts and their measures, once a drawing rather than once a cell.
    const CellFont titleFont(box.font(), ColFontBold);
    g.setPen(ColBackColor);
    g.setBrush(ColBackColor);
    g.rectangle(0, 0, W, ColHeight - 1);
    int x = -1;
    for (int i = 0; i < ColCount(); ++i) {
        const Column &c = m_cols[std::size_t(i)];
        if (c.width != 0) {
            const int w = c.width < 0 ? W - x : c.width;
            DrawCellText(g, x + 1, 0, w, ColHeight - 1, c.title, 2, titleFont, ColForeColor);
            if (blColForcus && i == ColForcusIndex) {
                g.setXor(true);
                g.setPen(ColForeColor);
                g.setBrush(ColBackColor);
                g.rectangle(x + 1, 0, x + w, ColHeight - 1);
                g.setXor(false);
            }
            x += w;
        }
        g.setPen(0);
        g.line(x, 0, x, ColHeight);
    }
    if (titleOnly) {
        box.Refresh();
        return;
    }
    g.setPen(0);
    g.line(0, ColHeight - 1, W, ColHeight - 1);
    int y = ColHeight;
    if (!tableEmpty()) {
        const CellFont cellFont(box.font(), false);
        int iconCols = 0;
        for (const Column &c : m_cols)
            iconCols += c.title == QLatin1String("<ICON>") ? 1 : 0;
        m_spots.clear();
        if (iconCols > 0)
            m_spots.resize(std::size_t(std::max(0, (H - ColHeight) / CellHeight + 1)));
        const qint32 rows = storedRows();
        const qint32 lo = std::min(m_row, m_rowSel), hi = std::max(m_row, m_rowSel);
        for (qint32 r = F; r <= rows - 1; ++r) {
            const bool selected = blRowSelectDisp && r >= lo && r <= hi;
            VbColor rowColor;
            if (selected) {
                g.setPen(SysColor(13));
                g.setBrush(SysColor(13));
                g.rectangle(0, y, W, y + CellHeight - 1);
                if (r == m_row)
                    g.focusRect(0, y, W, y + CellHeight - 1);
                rowColor = SysColor(14);
            } else {
                if (CellBackColor != -1) {
                    g.setPen(CellBackColor);
                    g.setBrush(CellBackColor);
                    g.rectangle(0, y, W, y + CellHeight - 1);
                }
                rowColor = CellForeColor;
            }
            x = -1;
            qint32 pendingIcon = -1; // none
            VbColor color = rowColor;
            for (int k = 0; k < ColCount(); ++k) {
                const Column &c = m_cols[std::size_t(k)];
                const QString t = cellOf(r, k);
                if (c.width == 0) {
                    if (c.title == QLatin1String("<ICON>")) {
                        pendingIcon = std::max(-1, wholeNumber(t).value_or(-1));
                    } else if (c.title == QLatin1String("<SHFT>")) {
                        x += IndentStep * wholeNumber(t).value_or(0);
                    } else if (c.title == QLatin1String("<ROOT>") && !t.isEmpty()) {
                        const QStringList parts = t.split(QChar(','));
                        int a = x + 8;
                        for (int i = 0; i + 1 < parts.size(); ++i) {
                            if (wholeNumber(parts[i]).value_or(0) != 0)
                                DrawDottedLineV(&img, a, y, CellHeight - 1, kTreeLine);
                            a += IndentStep;
                        }
                        const int m = (CellHeight - 1) / 2;
                        if (wholeNumber(parts.back()).value_or(0) == 0) {
                            DrawDottedLineV(&img, a, y, m, kTreeLine);
                            DrawDottedLineH(&img, a, y + m, 7, kTreeLine);
                        } else {
                            DrawDottedLineV(&img, a, y, CellHeight - 1, kTreeLine);
                            DrawDottedLineH(&img, a + 1, y + m, 6, kTreeLine);
                        }
                    } else if (c.title == QLatin1String("<FORE>") && !selected) {
                        color = wholeNumber(t).value_or(qint32(rowColor));
                    }
                    continue;
                }
                int w = c.width < 0 ? W - x : c.width;
                if (pendingIcon >= 0) {
                    if (g_icons)
                        g_icons->MaskDraw2(&img, x + 2, y + (CellHeight - 13) / 2, 13, 13, 13 * pendingIcon, 0);
                    const std::size_t at = std::size_t(r - F);
                    if (at < m_spots.size())
                        m_spots[at].push_back({k, x + 2, pendingIcon});
                    x += 15;
                    w = std::max(0, w - 15);
                    pendingIcon = -1;
                }
                if (w > 0) {
                    DrawCellText(g, x + 1, y, w, CellHeight, t, c.alignment, cellFont, color);
                    x += w;
                }
                g.setPen(kCellLine);
                g.line(x, y, x, y + CellHeight);
                color = rowColor;
            }
            y += CellHeight;
            if (H <= y)
                break;
            g.setPen(kCellLine);
            g.line(0, y - 1, W, y - 1);
        }
        if (H >= y) {
            g.setPen(0);
            g.line(0, y - 1, W, y - 1);
        }
    }
    if (H >= y) {
        g.setPen(kBelowRows);
        g.setBrush(kBelowRows);
        g.rectangle(0, y, W, H);
    }
    box.Refresh();
}

qint32 clsFlexGrid::pressRow(double y, bool *outside) const
{
    qint32 r = (R(y) - ColHeight) / CellHeight + first();
    *outside = false;
    if (r < 0)
        r = 0;
    if (r >= storedRows()) {
        r = storedRows() - 1;
        *outside = true;
    }
    return r;
}

void clsFlexGrid::mouseDown(int button, int shift, double x, double y)
{
    m_box->Tag.clear();
    if (button == 1) {
        bool outside = false;
        const qint32 r = pressRow(y, &outside);
        if (R(y) > ColHeight - 2 && !outside) {
            const bool onSel = r >= std::min(m_row, m_rowSel) && r <= std::max(m_row, m_rowSel);
            bool cancel = false;
            Q_EMIT PreMouseDown(button, shift, float(x), float(y), onSel, cancel);
            if (cancel)
                return;
        }
        m_box->Tag = QStringLiteral("Drag");
        if (r != m_row || r != m_rowSel) {
            m_prevRow = m_row;
            m_prevRowSel = m_rowSel;
            if (shift != 1)
                m_row = r;
            m_rowSel = r;
            DrawGrid(false);
        }
    }
    Q_EMIT MouseDown(button, shift, float(x), float(y));
}

void clsFlexGrid::scrollBy(int delta)
{
    if (m_bar)
        m_bar->setValue(m_bar->value() + delta);
}

void clsFlexGrid::mouseMove(int buttons, int shift, double x, double y)
{
    if ((buttons & 1) && m_box->Tag == QLatin1String("Drag")) {
        const int yr = R(y);
        if (yr >= ColHeight) {
            if (m_box->innerHeight() - yr < CellHeight && m_bar && m_bar->value() < m_bar->maximum())
                scrollBy(1);
        } else if (m_bar && m_bar->value() > m_bar->minimum()) {
            scrollBy(-1);
        }
        bool outside = false;
        const qint32 r = pressRow(y, &outside);
        if (r != m_rowSel) {
            m_rowSel = r;
            DrawGrid(false);
        }
    }
    if (buttons != 1 && blColSelect) {
        SetColIndex(R(x), R(y));
        if (blColForcus) {
            if (QWidget::mouseGrabber() != m_box)
                m_box->grabMouse();
        } else if (QWidget::mouseGrabber() == m_box) {
            m_box->releaseMouse();
        }
    }
    Q_EMIT MouseMove(buttons, shift, float(x), float(y));
}

void clsFlexGrid::mouseUp(int button, int shift, double x, double y)
{
    if (button == 1 && m_box->Tag == QLatin1String("Drag")) {
        bool outside = false;
        const qint32 r = pressRow(y, &outside);
        if (r != m_rowSel) {
            m_rowSel = r;
            DrawGrid(false);
        }
        if (m_row != m_prevRow || m_rowSel != m_prevRowSel)
            Q_EMIT SelChange();
    }
    Q_EMIT MouseUp(button, shift, float(x), float(y));
}

void clsFlexGrid::SetColIndex(int x, int y)
{
    bool found = false;
    int index = ColForcusIndex;
    if (m_box && y >= 1 && y < ColHeight && x >= 1 && x <= m_box->innerWidth()) {
        qint64 left = -1;
        for (int i = 0; i < ColCount(); ++i) {
            const qint32 w = m_cols[std::size_t(i)].width;
            if (w == 0)
                continue;
            if (w < 0 || left + w > x) {
                found = true;
                index = i;
                break;
            }
            left += w;
        }
    }
    if (found != blColForcus || index != ColForcusIndex) {
        blColForcus = found;
        ColForcusIndex = index;
        DrawGrid(true);
    }
}

void clsFlexGrid::drawIndicator(int kind, int y1, int y2)
{
    GdiPainter g(m_box->image());
    g.setXor(true);
    g.setPen(kIndicator, 3);
    g.setBrush(kIndicator);
    const int W = m_box->innerWidth();
    if (kind == 1)
        g.line(0, y1, W, y1);
    else
        g.rectangle(0, y1, W, y2);
}

void clsFlexGrid::DragOver(QObject *source, double x, double y, int state)
{
    bool use = false;
    Q_EMIT PreDragOver(source, float(x), float(y), state, use);
    if (use && m_box) {
        if (state == 1) {
            if (m_indKind != 0) {
                drawIndicator(m_indKind, m_indY, m_indY2);
                m_indKind = 0;
                m_box->Refresh();
            }
        } else {
            const int yi = R(y);
            const int H = m_box->innerHeight();
            if (yi <= ColHeight && m_bar && m_bar->value() > m_bar->minimum())
                scrollBy(-1);
            else if (yi > ColHeight && H - yi < CellHeight && m_bar && m_bar->value() < m_bar->maximum())
                scrollBy(1);
            const qint32 F = first();
            auto top = [&](qint32 r) { return (r - F) * CellHeight + ColHeight; };
            int kind = 1, y1 = 0, y2 = 0;
            if (tableEmpty() || yi <= ColHeight + 1) {
                y1 = ColHeight + 1;
            } else {
                const qint32 r = GetRow(yi);
                if (r >= storedRows()) {
                    y1 = top(storedRows()) + 1;
                } else {
                    switch (CheckRow(yi)) {
                    case 1: y1 = top(r) + 1; break;
                    case 2:
                    case 3:
                        kind = 2;
                        y1 = top(r) + 1;
                        y2 = top(r) + CellHeight - 2;
                        break;
                    default: y1 = top(r) + CellHeight - 3; break;
                    }
                }
            }
            if (!(kind == m_indKind && y1 == m_indY && (kind == 1 || y2 == m_indY2))) {
                if (m_indKind != 0)
                    drawIndicator(m_indKind, m_indY, m_indY2);
                drawIndicator(kind, y1, y2);
                m_box->Refresh();
                m_indKind = kind;
                m_indY = y1;
                m_indY2 = y2;
            }
        }
    }
    Q_EMIT DragOverEvent(source, float(x), float(y), state);
}

bool clsFlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The box sends its last events from ~QWidget, when it is no longer a
    // PictureBox: test its type first, so the guarded pointer never casts it.
    if (!qobject_cast<PictureBox *>(watched) || watched != m_box)
        return false;
    const int b = m_box->hasBorder() ? 1 : 0;
    auto pos = [b](const QPointF &p) { return p - QPointF(b, b); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = pos(e->position());
        mouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonDblClick:
        Q_EMIT DblClick();
        return false;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = pos(e->position());
        mouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = pos(e->position());
        mouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), p.x(), p.y());
        if (e->button() == Qt::LeftButton && m_box->rect().contains(e->position().toPoint()))
            Q_EMIT Click();
        return false;
    }
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        int code = VirtualKeyFromQtKey(e->key());
        int shift = shiftOf(e->modifiers());
        if (shift == 0 && code == 38 && m_row >= 1)
            setRow(m_row - 1);
        else if (shift == 0 && code == 40 && m_row < storedRows() - 1)
            setRow(m_row + 1);
        Q_EMIT KeyDown(code, shift);
        if (!e->text().isEmpty()) {
            int ascii = e->text().front().unicode();
            Q_EMIT KeyPress(ascii);
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        int code = VirtualKeyFromQtKey(e->key());
        int shift = shiftOf(e->modifiers());
        Q_EMIT KeyUp(code, shift);
        return true;
    }
    case QEvent::FocusIn:
        Q_EMIT GotFocus();
        return false;
    case QEvent::FocusOut:
        Q_EMIT LostFocus();
        return false;
    case QEvent::Resize:
        ResizeGrid();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        e->acceptProposedAction();
        const QPointF p = pos(e->position());
        DragOver(e->source(), p.x(), p.y(), event->type() == QEvent::DragEnter ? 0 : 2);
        return true;
    }
    case QEvent::DragLeave:
        DragOver(nullptr, 0, 0, 1);
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        const QPointF p = pos(e->position());
        DragOver(e->source(), p.x(), p.y(), 1);
        Q_EMIT DragDrop(e->source(), float(p.x()), float(p.y()));
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace vantor
