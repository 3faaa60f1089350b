#pragma once
// The off-screen picture: one bitmap filled from a picture file, a program
// resource or created empty, with an optional transparency mask (white
// where opaque, black where transparent) for masked drawing.
#include "foundation/GdiPainter.h"

#include <QImage>
#include <QString>
#include <memory>

namespace vantor {

class PictureBox;

// Block-transfer raster operations.
namespace Rop {
constexpr int SrcCopy = 0xCC0020, SrcPaint = 0xEE0086, SrcAnd = 0x8800C6;
}

class clsPicture {
public:
    clsPicture() = default;
    ~clsPicture() { UnLoad(); }
    clsPicture(const clsPicture &) = delete;
    clsPicture &operator=(const clsPicture &) = delete;

    // The bitmap in use; null while the object is empty.
    QImage *hDC() { return m_loaded ? &m_image : nullptr; }
    // True when the picture came from a file or resource.
    bool pic() const { return m_loaded && !m_own; }
    // True when the bitmap is the object's own (CreateDDB).
    bool hBmp() const { return m_loaded && m_own; }
    // Hands the own bitmap to the caller and empties the object; a null
    // image when the bitmap was not the object's own.
    QImage UnloadWithOutBmp();

    void CreateMask(VbColor color);
    void ChangeColor(VbColor oldColor, VbColor newColor);
    // A new bitmap of that size, black unless the fill colour is not 0.
    QImage *CreateDDB(int width, int height, VbColor fill);
    // Null and empty when the file cannot be read.
    QImage *Load(const QString &fileName);
    // From the program's resources (":/vantor/<number>.<format>"); raises
    // the loader's error when there is no such picture.
    QImage *LoadRes(int resourceNumber, const QString &format);
    void UnLoad();

    void ScaleDraw(PictureBox *box, int x, int y, float sx, float sy, bool halftone);
    void StretchDraw(PictureBox *box, int x, int y, int w, int h, bool halftone);
    void Draw(PictureBox *box, int x, int y, int rop = Rop::SrcCopy);
    void Draw2(QImage *target, int x, int y, int w, int h, int srcX, int srcY, int rop = Rop::SrcCopy);
    void MaskDraw(PictureBox *box, int x, int y);
    void MaskDraw2(QImage *target, int x, int y, int w, int h, int srcX, int srcY);

    int Width() const { return m_loaded ? m_image.width() : 0; }
    int Height() const { return m_loaded ? m_image.height() : 0; }
    clsPicture *Mask() const { return m_mask.get(); }

private:
    void adopt(QImage image, bool own);

    QImage m_image;
    bool m_loaded = false;
    bool m_own = false;
    std::unique_ptr<clsPicture> m_mask;
};

// Fits (pw, ph) into (w, h) keeping the proportion, never enlarging.
void FitSize(int &pw, int &ph, int w, int h);

} // namespace vantor
