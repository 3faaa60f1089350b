#pragma once
// DefineBitsJPEG2 (21), or DefineBitsJPEG3 (35) once an alpha channel is
// given. The JPEG file follows an end-of-image and a start-of-image code.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsSWFTagDefineBitsJPEG : public clsSWFTag {
public:
    int Ver = 2;
    QByteArray bufJpeg; // the JPEG file, from its FF D8

    int TagNum() const override { return Ver == 2 ? swftag::DefineBitsJPEG2 : Ver == 3 ? swftag::DefineBitsJPEG3 : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }

    // One byte per pixel, compressed here; makes the tag DefineBitsJPEG3.
    // Raises an error when zlib fails.
    void setBufAlpha(const QByteArray &alpha);
    const QByteArray &bufAlpha() const { return m_alpha; }
    void Save(mdlSWFTag &out) override;

private:
    int m_id = 0;
    QByteArray m_alpha; // compressed
};

} // namespace vantor
