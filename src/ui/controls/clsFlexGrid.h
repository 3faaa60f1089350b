#pragma once
// The program's own list grid: text cells under a title row, drawn into a
// picture box with a vertical scroll bar inside it. Code columns ("<ICON>",
// "<SHFT>", "<ROOT>", "<FORE>") draw a folder tree with type icons and
// per-row colours; a drag over the grid shows where a drop would go.
#include "foundation/GdiPainter.h"
#include "ui/controls/GridRowStore.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QScrollBar>

namespace vantor {

class PictureBox;
class clsPicture;

class clsFlexGrid : public QObject {
    Q_OBJECT
public:
    struct Spot {
        qint32 column = 0, left = 0, icon = 0;
    };

    explicit clsFlexGrid(QObject *parent = nullptr);
    ~clsFlexGrid() override;

    // The program-wide strip of 13 × 13 type icons the "<ICON>" cells name.
    static void setSymbolIcons(clsPicture *strip);
    static clsPicture *symbolIcons();

    PictureBox *pictureBox() const { return m_box; }
    void setPictureBox(PictureBox *box);
    QScrollBar *VScrollBar() const { return m_bar; }
    void setVScrollBar(QScrollBar *bar);

    void AddColItem(const QString &title, qint32 width, qint32 alignment);
    qint32 ColCount() const { return qint32(m_cols.size()); }
    QString ColTitle(int i) const { return m_cols.at(std::size_t(i)).title; }
    void setColTitle(int i, const QString &t) { m_cols.at(std::size_t(i)).title = t; }
    qint32 ColWidth(int i) const { return m_cols.at(std::size_t(i)).width; }
    void setColWidth(int i, qint32 w) { m_cols.at(std::size_t(i)).width = w; }
    qint32 ColAlignment(int i) const { return m_cols.at(std::size_t(i)).alignment; }
    void setColAlignment(int i, qint32 a) { m_cols.at(std::size_t(i)).alignment = a; }
    qint32 ColLeft(int i) const;
    qint32 MinWidth() const;

    void AddItem(QString text, qint32 index = -1);
    // The grid's rows from now on: count rows (none when 0), row r's text,
    // its cells joined by tabs as AddItem takes them, made by text(r) only
    // when the row is read (drawn, or its cells asked for), so that a list
    // of a million rows is ready at once. A row set or added at the end
    // afterwards is kept beside them; a row inserted or removed first makes
    // every row and keeps them as added ones. Clear ends it.
    void setRowSource(qint32 count, std::function<QString(qint32)> text);
    void RemoveItem(qint32 index);
    void Clear();
    qint32 Rows() const;
    QString TextMatrix(qint32 r, qint32 c) const;
    void setTextMatrix(qint32 r, qint32 c, const QString &text);
    QString Text(qint32 c) const { return TextMatrix(m_row, c); }
    void setText(qint32 c, const QString &text) { setTextMatrix(m_row, c, text); }
    void setClip(qint32 r, const QString &text);
    void Refresh() { ResizeGrid(); }

    qint32 row();
    void setRow(qint32 r);
    qint32 RowSel();
    void setRowSel(qint32 r);
    void SelShift(qint32 delta);

    // In twips of the owning window.
    qint32 RowTop(qint32 r) const;
    qint32 SelTop() const;
    qint32 SelBottom() const;
    qint32 SelHeight() const;

    qint32 GetRow(double y) const;
    qint32 CheckRow(double y) const;
    bool CheckIcon(double x, double y, qint32 &row, qint32 &column, qint32 &icon) const;
    void SetColIndex(int x, int y);

    // A drag the owning window forwards, as if it were over the box.
    void DragOver(QObject *source, double x, double y, int state);

    // Properties.
    qint32 ColHeight = 16;
    VbColor ColBackColor = vbRGB(0, 192, 0);
    VbColor ColForeColor = 0;
    bool ColFontBold = true;
    qint32 CellHeight = 16;
    VbColor CellBackColor = SysColor(5);
    VbColor CellForeColor = SysColor(8);
    bool blChangeEvent = true;
    bool blColSelect = false;
    bool blColForcus = false;
    bool blRowSelectDisp = true;
    qint32 ColForcusIndex = 0;
    bool blUpdate() const { return m_update; }
    void setBlUpdate(bool on);

    // The icon spots of the last full repaint, by row below the first visible.
    const std::vector<std::vector<Spot>> &IconSpots() const { return m_spots; }
    // The drop indicator drawn now: its top, bottom for a box, and kind
    // (0 none, 1 line, 2 box).
    int indicatorKind() const { return m_indKind; }
    int indicatorY() const { return m_indY; }

    static constexpr int IndentStep = 14;

Q_SIGNALS:
    void Click();
    void DblClick();
    void DragDrop(QObject *source, float x, float y);
    void PreDragOver(QObject *source, float x, float y, int state, bool &useDropIndicator);
    void DragOverEvent(QObject *source, float x, float y, int state);
    void GotFocus();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int &shift);
    void LostFocus();
    void PreMouseDown(int button, int shift, float x, float y, bool onSelection, bool &cancel);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Scroll();
    void SelChange();
    void VscChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Column {
        QString title;
        qint32 width = 0;
        qint32 alignment = 0;
    };

    void ResizeGrid();
    void DrawGrid(bool titleOnly);
    // A cell text's font (bold or not) with its measures.
    struct CellFont {
        CellFont(const QFont &base, bool bold);
        QFont font;
        QFontMetrics metrics;
        int height = 0;
    };
    void DrawCellText(GdiPainter &g, int x, int y, int w, int h, const QString &text, int alignment,
                      const CellFont &font, VbColor color);
    // The rows kept, at least one: an empty grid keeps one empty row.
    qint32 storedRows() const;
    QString cellOf(qint32 r, qint32 c) const;
    void setCells(qint32 r, qint32 from, const QStringList &cells);
    bool tableEmpty() const;
    static GridRowStore oneEmptyRow()
    {
        GridRowStore rows;
        rows.growTo(1);
        return rows;
    }
    qint32 first() const;
    qint32 clampRow(qint32 r) const;
    qint32 pressRow(double y, bool *outside) const;
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int buttons, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void drawIndicator(int kind, int y1, int y2);
    void scrollBy(int delta);

    QPointer<PictureBox> m_box;
    QPointer<QScrollBar> m_bar;
    std::vector<Column> m_cols;
    GridRowStore m_rows = oneEmptyRow();
    // The rows made when read (see setRowSource), and the cells of those
    // set or added since, by row.
    struct RowSource {
        qint32 count = 0;
        std::function<QString(qint32)> text;
        std::map<qint32, QStringList> kept;
    };
    std::unique_ptr<RowSource> m_source;
    // The cells of the source row read last (a drawn row is read cell by cell).
    mutable qint32 m_sourceRow = -1;
    mutable QStringList m_sourceCells;
    QStringList sourceRowCells(qint32 r) const;
    // Every source row made and added as any other, the source ended.
    void settleSource();
    qint32 m_row = 0, m_rowSel = 0;
    qint32 m_prevRow = 0, m_prevRowSel = 0;
    bool m_update = true;
    std::vector<std::vector<Spot>> m_spots;
    int m_indKind = 0, m_indY = 0, m_indY2 = 0;
};

} // namespace vantor
