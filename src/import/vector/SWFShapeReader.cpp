#include "import/vector/SWFShapeReader.h"

#include "foundation/AppFolder.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVector.h"
#include "platform/MessageSink.h"
#include "swf/SWFReader.h"
#include "swf/format/SWFTagCode.h"
#include "swf/format/SWFStyleRecords.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/format/SWFTwips.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace vantor {

namespace {

// Twips arithmetic wraps around as the shape records' own does.
int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Every shape is one more shape tag and placement for the movie that
// shows the image; a file that makes more is refused.
constexpr int kMaxImageShapes = 65535;

struct ShapeEntry {
    int code = 0;
    int id = 0;
    int depth = 0;
    int bodyPos = 0;
    int32_t tx = 0, ty = 0;
};

// The shape version (1 to 4) of a shape tag's code, which picks the style
// records' colour forms and the line style layout.
int shapeVersionOf(int code)
{
    switch (code) {
    case swftag::DefineShape2: return 2;
    case swftag::DefineShape3: return 3;
    case swftag::DefineShape4: return 4;
    default: return 1;
    }
}

class Builder {
public:
    Builder(const SWFReader &r, clsVectorData &image) : rd(r.buffer(), 0), img(image) {}

    void build(const ShapeEntry &e, std::vector<int> &depths)
    {
        rd.seek(e.bodyPos);
        swfrecord::readRect(rd);
        if (e.code == swftag::DefineShape4) {
            swfrecord::readRect(rd);
            rd.u8();
        }
        entry = &e;
        version = shapeVersionOf(e.code);
        def = newDefine();
        readStyleArrays(*def);
        // The depth list stays ascending: the first depth at least this one.
        std::size_t at = std::size_t(std::lower_bound(depths.begin(), depths.end(), e.depth) - depths.begin());
        const quint32 bits = rd.u8();
        readRecords(int(bits >> 4), int(bits & 15), at, depths);
    }

private:
    static std::shared_ptr<clsSWFTagDefineShape> newDefine()
    {
        auto d = std::make_shared<clsSWFTagDefineShape>();
        AddSolidFill(*d, 0); // the blank fill
        return d;
    }

    // Both style arrays count to 255 in 8 bits, with a 16-bit count after
    // 255, whatever the shape version.
    int styleCount() { return swfrecord::readStyleCount(rd, true); }

    // The matrix of a fill, moved by the shape's placement.
    std::array<int32_t, 6> placed(const SWFMatrix &m) const
    {
        return {m.ScaleX, m.ScaleY, m.RotateSkew0, m.RotateSkew1, wrapAdd(m.TranslateX, entry->tx),
                wrapAdd(m.TranslateY, entry->ty)};
    }

    std::shared_ptr<clsVectorBitmap> bitmapOf(int bitmapID) const
    {
        for (int i = 1; i <= img.colBitmap->Count(); ++i)
            if (img.colBitmap->Item(i)->ID() == bitmapID)
                return img.colBitmap->Item(i);
        return nullptr;
    }

    void addFillStyle(clsSWFTagDefineShape &d, const SWFFillStyleRecord &record)
    {
        if (record.type == SWFFillStyleRecord::Solid) {
            AddSolidFill(d, record.colour);
        } else if (record.type == SWFFillStyleRecord::Linear || record.type == SWFFillStyleRecord::Radial) {
            auto f = std::make_shared<clsSWFTFillStyle>();
            f->setFillMode(record.type == SWFFillStyleRecord::Linear ? 1 : 2);
            auto &g = f->body<clsSWFTFillLinearRadial>();
            g.spreadMode = record.gradient.spread;
            g.InterpolationMode = record.gradient.interpolation;
            g.ColorTbl.clear();
            g.ColorPosTbl.clear();
            for (const auto &stop : record.gradient.stops) {
                g.ColorTbl.push_back(stop.colour);
                g.ColorPosTbl.push_back(stop.ratio);
            }
            g.SetMatrix2(placed(record.matrix));
            d.AddNewFillStyle(f);
        } else if (record.isBitmap()) {
            auto bitmap = bitmapOf(record.bitmapId);
            if (!bitmap) {
                // Keeps the numbering of the later fills of the shape.
                AddSolidFill(d, 0);
                return;
            }
            auto f = std::make_shared<clsSWFTFillStyle>();
            f->setFillMode(4 + (record.type - SWFFillStyleRecord::BitmapRepeat));
            auto &body = f->body<clsSWFTFillBmpClippedTiled>();
            body.objBitmap = bitmap;
            body.SetMatrix2(placed(record.matrix));
            d.AddNewFillStyle(f);
        } else {
            // A focal gradient has no like here: a blank fill takes its place.
            AddSolidFill(d, 0);
        }
    }

    void addLineStyle2(clsSWFTagDefineShape &d, const SWFLineStyleRecord &l)
    {
        constexpr int kNoMiterFactor = 1024;
        std::shared_ptr<clsSWFTFillStyle> fill;
        if (l.hasFill) {
            clsSWFTagDefineShape scratch;
            addFillStyle(scratch, l.fill);
            if (scratch.colFillStyles->Count() > 0)
                fill = std::dynamic_pointer_cast<clsSWFTFillStyle>(scratch.colFillStyles->Item(1));
        }
        d.AddNewLineStyle2(l.width, l.hasFill ? 0 : l.colour, l.startCap, l.join, l.endCap, l.pixelHinting,
                           l.noHScale, l.noVScale, l.noClose, l.hasMiterLimit ? l.miterLimit : kNoMiterFactor,
                           fill);
    }

    void readStyleArrays(clsSWFTagDefineShape &d)
    {
        const int fills = styleCount();
        for (int i = 0; i < fills; ++i)
            addFillStyle(d, swfrecord::readFillStyle(rd, version));
        const int lines = styleCount();
        for (int i = 0; i < lines; ++i) {
            const SWFLineStyleRecord l = swfrecord::readLineStyle(rd, version);
            if (version == 4)
                addLineStyle2(d, l);
            else
                d.AddNewLineStyle(l.width, l.colour);
        }
    }

    std::shared_ptr<clsVectorData2> newCurrent()
    {
        auto s = std::make_shared<clsVectorData2>();
        if (entry->code == swftag::DefineShape4)
            s->Ver = 4;
        s->inSWFTShapeRecords->SetFill0(1);
        return s;
    }

    void finish(std::shared_ptr<clsVectorData2> &cur, std::size_t at, std::vector<int> &depths)
    {
        if (img.colShapeData->Count() >= kMaxImageShapes)
            raiseBadFile(QStringLiteral("ReadSWFShapeRecords"), QStringLiteral("図形が多すぎます。"));
        cur->colFillStyles = def->colFillStyles;
        cur->colLineStyles = def->colLineStyles;
        auto &shapes = *img.colShapeData;
        if (int(at) >= shapes.Count())
            shapes.Add(cur);
        else
            shapes.Add(cur, QString(), int(at) + 1);
        depths.insert(depths.begin() + qsizetype(std::min(at, depths.size())), entry->depth);
    }

    void readRecords(int fillBits, int lineBits, std::size_t at, std::vector<int> &depths)
    {
        auto cur = newCurrent();
        for (;;) {
            auto &r = *cur->inSWFTShapeRecords;
            const bool edge = rd.flag();
            if (!edge) {
                const int flags = int(rd.ub(5));
                if (flags == 0) {
                    finish(cur, at, depths);
                    return;
                }
                if ((flags & 16) && (def->colFillStyles->Count() > 1 || def->colLineStyles->Count() > 0)) {
                    finish(cur, at, depths);
                    ++at;
                    def = newDefine();
                    cur = newCurrent();
                }
                auto &rr = *cur->inSWFTShapeRecords;
                if (flags & 1) {
                    const int n = int(rd.ub(5));
                    const int32_t x = rd.sb(n), y = rd.sb(n);
                    rr.MovePenTo(wrapAdd(x, entry->tx), wrapAdd(y, entry->ty));
                }
                if (flags & 2)
                    rr.SetFill0(int32_t(rd.ub(fillBits)) + 1);
                if (flags & 4) {
                    const int32_t v = int32_t(rd.ub(fillBits));
                    rr.SetFill1(v == 0 ? 0 : v + 1);
                } else if ((flags & 16) && rr.FillStyle1() != 0) {
                    rr.SetFill1(0);
                }
                if (flags & 8)
                    rr.SetLine(int32_t(rd.ub(lineBits)));
                else if ((flags & 16) && rr.LineStyle() != 0)
                    rr.SetLine(0);
                if (flags & 16) {
                    readStyleArrays(*def);
                    const quint32 bits = rd.u8();
                    fillBits = int(bits >> 4);
                    lineBits = int(bits & 15);
                }
                continue;
            }
            const bool straight = rd.flag();
            const int n = int(rd.ub(4)) + 2;
            if (!straight) {
                const int32_t cdx = rd.sb(n), cdy = rd.sb(n), adx = rd.sb(n), ady = rd.sb(n);
                r.DrawCurve(cdx, cdy, adx, ady);
            } else if (rd.flag()) {
                const int32_t dx = rd.sb(n), dy = rd.sb(n);
                r.DrawLine(dx, dy);
            } else if (rd.flag()) {
                r.DrawLine(0, rd.sb(n));
            } else {
                r.DrawLine(rd.sb(n), 0);
            }
        }
    }

    SWFBitReader rd;
    clsVectorData &img;
    const ShapeEntry *entry = nullptr;
    int version = 1;
    std::shared_ptr<clsSWFTagDefineShape> def;
};

} // namespace

bool SWFShapeReader::LoadSWFFile(const QString &path)
{
    SWFReader rd;
    SWFHeader header;
    try {
        // A damaged length field in a compressed header does not cost the
        // shapes that decode.
        header = rd.LoadMovieFile(toHostPath(path), SWFReader::LengthCheck::KeepWhatDecodes);
    } catch (const VantorError &) {
        return false;
    }
    const SWFRect &fr = header.FrameRect;
    m_v.setWidth((fr.Xmax - fr.Xmin) / SwfTwipsPerPixel);
    m_v.setHeight((fr.Ymax - fr.Ymin) / SwfTwipsPerPixel);
    auto image = std::make_shared<clsVectorData>();
    m_v.setInVector(image);
    VectorProgressScope progress(path);
    try {
        std::vector<ShapeEntry> table;
        // A placement goes to the first entry of its ID.
        QHash<int, std::size_t> firstOfID;
        auto place = [&](int id, int depth, SWFPoint t) {
            const auto it = firstOfID.constFind(id);
            if (it == firstOfID.constEnd())
                return;
            ShapeEntry &e = table[*it];
            e.depth = depth;
            e.tx = t.x;
            e.ty = t.y;
        };
        for (bool more = true; more && !rd.atEnd();) {
            int code = 0, length = 0;
            rd.ReadTagHeader(code, length);
            const int start = rd.BytePos;
            if (length < 0 || length > rd.size() - start)
                raiseError(ErrNo::InvalidCall, QStringLiteral("ReadSWFTags"),
                           QStringLiteral("タグの長さがファイルを越えています。"));
            const int end = start + length;
            switch (code) {
            case swftag::DefineShape: case swftag::DefineShape2: case swftag::DefineShape3:
            case swftag::DefineShape4: {
                ShapeEntry e;
                e.code = code;
                e.id = int(rd.GetUI(2));
                e.bodyPos = rd.BytePos;
                if (!firstOfID.contains(e.id))
                    firstOfID.insert(e.id, table.size());
                table.push_back(e);
                break;
            }
            case swftag::PlaceObject: {
                const int id = int(rd.GetUI(2));
                const int depth = int(rd.GetUI(2));
                place(id, depth, rd.ReadMatrixTranslation());
                break;
            }
            case swftag::PlaceObject2: case swftag::PlaceObject3: {
                const quint32 flags = rd.GetUI(1);
                const quint32 flags2 = code == swftag::PlaceObject3 ? rd.GetUI(1) : 0;
                const int depth = int(rd.GetUI(2));
                // PlaceObject3 names a class (HasClassName, or HasImage with
                // a character) before the character ID: skip the string.
                if ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 2))) {
                    while (rd.BytePos < end && rd.GetUI(1) != 0) {
                    }
                }
                if (flags & 2) {
                    const int id = int(rd.GetUI(2));
                    SWFPoint t;
                    if (flags & 4)
                        t = rd.ReadMatrixTranslation();
                    place(id, depth, t);
                }
                break;
            }
            case swftag::DefineBitsLossless: case swftag::DefineBitsJPEG2: case swftag::DefineBitsJPEG3:
            case swftag::DefineBitsLossless2: {
                auto b = std::make_shared<clsVectorBitmap>();
                b->setTagNum(code);
                b->setID(int(rd.GetUI(2)));
                b->setBufBitmap(rd.GetBytes(end - rd.BytePos));
                image->colBitmap->Add(b);
                break;
            }
            case swftag::End: case swftag::ShowFrame:
                more = false;
                break;
            default:
                break;
            }
            rd.BytePos = end;
            rd.BitPos = 7;
        }
        std::vector<int> depths;
        Builder b(rd, *image);
        int k = 0;
        for (const auto &e : table) {
            progress.Disp(++k, int(table.size()));
            if (e.depth != 0)
                b.build(e, depths);
        }
        return !table.empty();
    } catch (const VantorError &e) {
        MsgBox(SWFReader::DescriptionOf(e), Msg::OKOnly);
        return false;
    }
}

} // namespace vantor
