#pragma once
// The definition of a bitmap symbol: the user's settings for the image (a
// transparent colour, edge processing, JPEG compression) and the image data
// as the movie needs it, which the image loader fills from the symbol's file
// after every open. Only the settings are stored.
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QByteArray>

namespace vantor {

class clsPropertyBmp : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Bitmap; }
    QString TypeText() const override;

    const QByteArray &bufBmp() const { return m_bufBmp; }
    void setBufBmp(const QByteArray &v) { ModelRevision::Step(); m_bufBmp = v; }
    const QByteArray &bufAlpha() const { return m_bufAlpha; }
    // Also marks the alpha channel as present.
    void setBufAlpha(const QByteArray &v);
    // Drops the image data and the alpha channel before the image is read
    // again, so that a stale alpha never outlives a new image.
    void ClearImageData();

    bool blToumei() const { return m_toumei; }
    void setblToumei(bool v) { ModelRevision::Step(); m_toumei = v; }
    // Red + green x 256 + blue x 65536; the highest byte is ignored on set.
    qint32 ToumeiColor() const;
    void setToumeiColor(qint32 rgb);
    quint8 ToumeiColorRed() const { return m_red; }
    void setToumeiColorRed(quint8 v) { ModelRevision::Step(); m_red = v; }
    quint8 ToumeiColorGreen() const { return m_green; }
    void setToumeiColorGreen(quint8 v) { ModelRevision::Step(); m_green = v; }
    quint8 ToumeiColorBlue() const { return m_blue; }
    void setToumeiColorBlue(quint8 v) { ModelRevision::Step(); m_blue = v; }
    bool blShading() const { return m_shading; }
    void setblShading(bool v) { ModelRevision::Step(); m_shading = v; }
    // 1 colour range ("CR"), 2 blur ("BL"). Changing the kind resets the
    // amount: 1 for blur, 100 otherwise.
    qint32 ShadingType() const { return m_shadingType; }
    void setShadingType(qint32 kind);
    qint32 ShadingNum() const { return m_shadingNum; }
    void setShadingNum(qint32 v) { ModelRevision::Step(); m_shadingNum = v; }
    bool blJpeg() const { return m_jpeg; }
    void setblJpeg(bool v) { ModelRevision::Step(); m_jpeg = v; }
    bool HasAlphaTbl() const { return m_hasAlpha; }
    bool blJpegComp() const { return m_jpegComp; }
    void setblJpegComp(bool v) { ModelRevision::Step(); m_jpegComp = v; }
    qint32 JpegQuality() const { return m_jpegQuality; }
    void setJpegQuality(qint32 v) { ModelRevision::Step(); m_jpegQuality = v; }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const override { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    qint32 BitCount() const { return m_bitCount; }
    void setBitCount(qint32 v) { ModelRevision::Step(); m_bitCount = v; }

    // The settings and the size; the image data stay for the loader to fill.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    bool m_toumei = false;
    quint8 m_blue = 0, m_green = 0, m_red = 0;
    bool m_shading = false;
    qint32 m_shadingType = 1;
    qint32 m_shadingNum = 100;
    bool m_jpeg = false;
    bool m_jpegComp = false;
    qint32 m_jpegQuality = 70;
    QByteArray m_bufBmp;
    qint32 m_bitCount = 0;
    bool m_hasAlpha = false;
    QByteArray m_bufAlpha;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

} // namespace vantor
