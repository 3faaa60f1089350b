/*
 * Writes a JPEG picture as a SWF tag, with or without a separate alpha plane. Giving it alpha
 * raises the tag version, and Save chooses the header layout from that version.
 */
#include "swf/clsSWFTagDefineBitsJPEG.h"

#include "foundation/Compression.h"
#include "foundation/VantorError.h"

namespace vantor {

void clsSWFTagDefineBitsJPEG::setBufAlpha(const QByteArray &alpha)
{
    QByteArray packed = alpha;
    const int rc = CompressBytes(packed);
    if (rc != 0)
        raiseError(ErrNo::FileIO, QStringLiteral("clsSWFTagDefineBitsJPEG[bufAlpha]"),
                   QStringLiteral("画像を圧縮できません。(zlib %1)").arg(rc));
    m_alpha = packed;
    Ver = 3;
}

void clsSWFTagDefineBitsJPEG::Save(mdlSWFTag &out)
{
    static const char kPrefix[] = {char(0xFF), char(0xD9), char(0xFF), char(0xD8)};
    const QByteArray prefix(kPrefix, 4);
    if (Ver == 3) {
        // Ten bytes besides the data: the ID 2, the alpha offset 4, the prefix 4.
        out.WriteTagHeader(TagNum(), int(bufJpeg.size() + m_alpha.size()) + 10, true);
        out.SetBytes(2, m_id);
        // The offset to the alpha data counts the prefix too: a 1000-byte JPEG gives 1004.
        out.SetBytes(4, int32_t(bufJpeg.size()) + 4);
    } else {
        out.WriteTagHeader(TagNum(), int(bufJpeg.size()) + 6, true);
        out.SetBytes(2, m_id);
    }
    out.WriteByteArray(prefix);
    out.WriteByteArray(bufJpeg);
    if (Ver == 3)
        out.WriteByteArray(m_alpha);
}

} // namespace vantor
