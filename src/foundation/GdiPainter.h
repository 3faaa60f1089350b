#pragma once
// Drawing with the pixel rules the controls were designed for: no
// antialiasing, a rectangle (left, top, right, bottom) leaves out its right
// column and bottom row, a line leaves out its end point, and an XOR mode in
// which drawing the same figure twice restores the picture.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace vantor {

// A colour as the forms runtime holds it: red in the low byte, then green,
// then blue; &H80000000 + n names the system colour n; -1 means none where
// a property allows it.
using VbColor = qint64;
constexpr VbColor vbRGB(int r, int g, int b) { return VbColor(r) | (VbColor(g) << 8) | (VbColor(b) << 16); }
constexpr VbColor SysColor(int n) { return VbColor(0x80000000LL) + n; }
// The colour as an opaque QRgb; system colours come from the palette.
QRgb toRgb(VbColor color);
// The QRgb back as a colour value.
VbColor fromRgb(QRgb rgb);

// Sizes designed in twips convert at 15 twips per pixel: the forms' screen
// twips of the window layouts, not the SWF unit (SwfTwipsPerPixel, 20).
constexpr int ScreenTwipsPerPixel = 15;
// Twips as whole pixels, to the nearest (no twips fall half-way).
constexpr int twipsToPixels(qint64 twips)
{
    const qint64 half = ScreenTwipsPerPixel / 2;
    return int(twips >= 0 ? (twips + half) / ScreenTwipsPerPixel : -((half - twips) / ScreenTwipsPerPixel));
}

class GdiPainter {
public:
    explicit GdiPainter(QImage &image);
    // The width of the picture drawn on.
    int width() const { return m_image.width(); }

    void setPen(VbColor color, int width = 1);
    // The dash patterns of a one-pixel pen; the pattern runs on from one line
    // to the next until the style is set again.
    enum class PenStyle { Solid, Dot, DashDot };
    void setPenStyle(PenStyle style);
    void setNullPen() { m_pen = false; }
    void setBrush(VbColor color);
    // A hatch of back-diagonal lines (rising from lower left to upper right,
    // one in eight pixels) in the colour, the ground left as it is; the
    // origin moves the pattern down by that many pixels.
    void setHatchBrush(VbColor color, int originY = 0);
    void setNullBrush() { m_brush = false; }
    void setXor(bool on) { m_xor = on; }
    void setClip(const QRect &rect) { m_clip = rect & m_image.rect(); }
    void clearClip() { m_clip = m_image.rect(); }

    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, VbColor color);
    // Fills (l, t)-(r, b) without the right column and bottom row.
    void fillRect(int l, int t, int r, int b, VbColor color);
    // Brush inside, pen around; both leave out the right column and bottom row.
    void rectangle(int l, int t, int r, int b);
    // The same with corners on a w × h ellipse.
    void roundRect(int l, int t, int r, int b, int w, int h);
    // From (x1, y1) towards (x2, y2), the end point left out.
    void line(int x1, int y1, int x2, int y2);
    // The ellipse inscribed in (l, t)-(r, b) without the right column and
    // bottom row: brush inside, pen around, each pixel plotted once.
    void ellipse(int l, int t, int r, int b);
    // A current point for figures drawn piece by piece: moveTo sets it,
    // lineTo draws to a point (the end left out) and moves there, and
    // polyBezierTo draws the cubic from the current point with the two
    // control points to the end and moves there.
    void moveTo(int x, int y) { m_current = QPoint(x, y); }
    QPoint currentPosition() const { return m_current; }
    void lineTo(int x, int y);
    void polyBezierTo(QPoint c1, QPoint c2, QPoint end);
    // A filled polygon with its outline in the pen.
    void polygon(const std::vector<QPoint> &points);
    // The dotted focus rectangle, drawn by inverting every other pixel of its
    // border, so that drawing it twice removes it.
    void focusRect(int l, int t, int r, int b);
    // Text with its top-left cell corner at (x, y), no background.
    void textOut(int x, int y, const QString &text, const QFont &font, VbColor color);
    // One line of text centred both ways in (l, t)-(r, b), clipped to it.
    void centredText(int l, int t, int r, int b, const QString &text, const QFont &font, VbColor color);
    // The height of a line of text ("A") in the font.
    static int textHeight(const QFont &font);
    // The advance of the text in the font, as QFontMetrics measures it.
    static int textWidth(const QString &text, const QFont &font);
    // The source part of a picture at (x, y); transparent pixels leave the
    // ground as it is.
    void drawImage(int x, int y, const QImage &picture, const QRect &source);

private:
    void plot(int x, int y, QRgb c);
    // A text's mask (its pixels non-zero) put down in the colour with its
    // top-left at (x, y), inside the clip.
    void putMask(const QImage &mask, int x, int y, QRgb c);
    // Whether the pen's pattern draws its next pixel.
    bool penOn();
    // The pattern moved on by that many steps, as if they were drawn.
    void skipPen(qint64 steps);
    // The rectangle's edges far outside the clip moved to just beside it.
    void keepRectNear(int &l, int &t, int &r, int &b) const;
    void fillBand(int l, int t, int r, int b, QRgb c); // exclusive, plotted once each
    void brushBand(int l, int t, int r, int b);         // the brush, solid or hatched

    QImage &m_image;
    QRect m_clip;
    bool m_pen = true;
    QRgb m_penColor = 0xFF000000;
    int m_penWidth = 1;
    bool m_brush = false;
    bool m_hatch = false;
    int m_hatchOrigin = 0;
    QRgb m_brushColor = 0xFFFFFFFF;
    bool m_xor = false;
    PenStyle m_style = PenStyle::Solid;
    int m_styleStep = 0;
    QPoint m_current;
};

} // namespace vantor
