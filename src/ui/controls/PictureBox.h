#pragma once
// A plain picture box: a widget that shows a persistent drawing (the image
// the controls paint into), with a background colour, an optional
// one-pixel border of its own, a background picture that clearing restores,
// a scale unit (twips or pixels) and a tag text. The program's own controls
// attach to such boxes and draw into them.
#include "foundation/GdiPainter.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace vantor {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Twips, Pixels };

    explicit PictureBox(QWidget *parent = nullptr);

    // The persistent drawing, the size of the inner area.
    // (A hidden widget hears of its new size only when shown, so the
    // drawing follows the size whenever it is reached.)
    QImage &image()
    {
        fitImage();
        return m_image;
    }

    VbColor BackColor() const { return m_backColor; }
    // As the forms toolkit does: a new background colour clears the drawing.
    void setBackColor(VbColor color);
    bool hasBorder() const { return m_border; }
    void setBorder(bool on);
    Scale scaleMode() const { return m_scale; }
    void setScaleMode(Scale scale) { m_scale = scale; }

    int innerWidth() const { return std::max(1, width() - (m_border ? 2 : 0)); }
    int innerHeight() const { return std::max(1, height() - (m_border ? 2 : 0)); }
    // The inner size in the box's scale unit.
    double ScaleWidth() const { return fromPixels(innerWidth()); }
    double ScaleHeight() const { return fromPixels(innerHeight()); }
    double toPixels(double units) const { return m_scale == Scale::Twips ? units / ScreenTwipsPerPixel : units; }
    double fromPixels(double pixels) const { return m_scale == Scale::Twips ? pixels * ScreenTwipsPerPixel : pixels; }

    // Clears to the background picture, or to the background colour.
    void Cls();
    // What is drawn now becomes the background picture.
    void freezePicture() { m_picture = m_image; }
    // Clears the background picture and the fine picture.
    void clearPicture()
    {
        m_picture = QImage();
        clearFinePicture();
    }

    // A screen of more device pixels than pixels shows the drawing enlarged.
    // A fine picture is the same picture as the one just drawn at place
    // (in the drawing's pixels), at the screen's resolution: it is shown
    // there instead, except for the pixels drawn over it since (frames,
    // grid lines, marks), which keep the drawing's. Smooth: scaled smoothly
    // where place is not its own size. Dropped when the drawing's size
    // changes or the background picture is cleared.
    void setFinePicture(const QImage &fine, const QRect &place, bool smooth);
    void clearFinePicture();
    bool hasFinePicture() const { return !m_fine.isNull(); }

    QString Tag;

    // Whether the box's controls are shown and hidden as it draws (a grid's
    // scroll bar): such a box is drawn together with them, not on its own.
    void setControlsComeAndGo(bool on);

    // Shows the drawing again.
    void Refresh() { update(); }

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void fitImage();
    // Opaque unless its controls come and go.
    void showsOwnPixelsOnly();
    // The pixels of the drawing in area that differ from the drawing as it
    // was when the fine picture came; the others transparent.
    QImage drawnOverFine(const QRect &area) const;
    // The drawing placed at at, drawn into each rectangle of region.
    static void drawEachRect(QPainter &p, QPoint at, const QImage &drawing, const QRegion &region);

    QImage m_image;
    QImage m_picture;
    QImage m_fine;
    QImage m_fineBase; // the drawing when the fine picture came
    QRect m_finePlace;
    bool m_fineSmooth = false;
    VbColor m_backColor = SysColor(15);
    bool m_border = false;
    bool m_controlsComeAndGo = false;
    Scale m_scale = Scale::Twips;
};

} // namespace vantor
