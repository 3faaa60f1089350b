#include "import/vector/SWFShapeReader.h"

#include "foundation/AppFolder.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVector.h"
#include "platform/MessageSink.h"
#include "swf/SWFReader.h"
#include "swf/SWFTagCode.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTagDefineShape.h"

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

class Builder {
public:
    Builder(SWFReader &r, clsVectorData &image) : rd(r), img(image) {}

    void build(const ShapeEntry &e, std::vector<int> &depths)
    {
        rd.BytePos = e.bodyPos;
        rd.BitPos = 7;
        rd.ReadRect();
        if (e.code == swftag::DefineShape4) {
            rd.ReadRect();
            rd.GetUI(1);
        }
        entry = &e;
        def = newDefine();
        readStyleArrays(*def);
        // The depth list stays ascending: the first depth at least this one.
        std::size_t at = std::size_t(std::lower_bound(depths.begin(), depths.end(), e.depth) - depths.begin());
        const quint32 bits = rd.GetUI(1);
        readRecords(int(bits >> 4), int(bits & 15), at, depths);
    }

private:
    static std::shared_ptr<clsSWFTagDefineShape> newDefine()
    {
        auto d = std::make_shared<clsSWFTagDefineShape>();
        AddSolidFill(*d, 0); // the blank fill
        return d;
    }

    int styleCount()
    {
        int n = int(rd.GetUI(1));
        if (n == 255)
            n = int(rd.GetUI(2));
        return n;
    }

    std::array<int32_t, 6> matrix()
    {
        const SWFMatrix m = rd.ReadMatrixRecord();
        return {m.ScaleX, m.ScaleY, m.RotateSkew0, m.RotateSkew1, wrapAdd(m.TranslateX, entry->tx),
                wrapAdd(m.TranslateY, entry->ty)};
    }

    void readFillStyle(clsSWFTagDefineShape &d)
    {
        const int type = int(rd.GetUI(1));
        if (type == 0x00) {
            AddSolidFill(d, entry->code < 32 ? (rd.GetUI(3) | 0xFF000000u) : rd.GetUI(4));
        } else if (type == 0x10 || type == 0x12 || type == 0x13) {
            const auto m = matrix();
            rd.ByteAlign();
            const int spread = int(rd.GetBits(2));
            const int interpolation = int(rd.GetBits(2));
            std::vector<uint32_t> colours, ratios;
            rd.ReadGradientRecords(colours, ratios, entry->code);
            if (type == 0x13) {
                rd.GetUI(2); // focal point
                AddSolidFill(d, 0);
                return;
            }
            auto f = std::make_shared<clsSWFTFillStyle>();
            f->setFillMode(type == 0x10 ? 1 : 2);
            auto &g = f->body<clsSWFTFillLinearRadial>();
            g.spreadMode = spread;
            g.InterpolationMode = interpolation;
            g.ColorTbl = std::move(colours);
            g.ColorPosTbl = std::move(ratios);
            g.SetMatrix2(m);
            d.AddNewFillStyle(f);
        } else if (type >= 0x40 && type <= 0x43) {
            const int bitmapID = int(rd.GetUI(2));
            const auto m = matrix();
            std::shared_ptr<clsVectorBitmap> bitmap;
            for (int i = 1; i <= img.colBitmap->Count() && !bitmap; ++i)
                if (img.colBitmap->Item(i)->ID() == bitmapID)
                    bitmap = img.colBitmap->Item(i);
            if (!bitmap) {
                // Keeps the numbering of the later fills of the shape.
                AddSolidFill(d, 0);
                return;
            }
            auto f = std::make_shared<clsSWFTFillStyle>();
            f->setFillMode(4 + (type - 0x40));
            auto &body = f->body<clsSWFTFillBmpClippedTiled>();
            body.objBitmap = bitmap;
            body.SetMatrix2(m);
            d.AddNewFillStyle(f);
        } else {
            raiseError(ErrNo::InvalidCall, QStringLiteral("GetFillStyle"), QStringLiteral("Fill Style Typeが不正です"));
        }
    }

    void readLineStyle2(clsSWFTagDefineShape &d)
    {
        const int32_t width = int32_t(rd.GetUI(2));
        const int startCap = int(rd.GetBits(2));
        const int join = int(rd.GetBits(2));
        const bool hasFill = rd.GetBits(1), noH = rd.GetBits(1), noV = rd.GetBits(1), hint = rd.GetBits(1);
        const quint32 b = rd.GetUI(1);
        const bool noClose = (b & 4) != 0;
        const int endCap = int(b & 3);
        const int miter = join == 2 ? int(rd.GetUI(2)) : 1024;
        quint32 colour = 0;
        std::shared_ptr<clsSWFTFillStyle> fill;
        if (!hasFill) {
            colour = rd.GetUI(4);
        } else {
            clsSWFTagDefineShape scratch;
            readFillStyle(scratch);
            if (scratch.colFillStyles->Count() > 0)
                fill = std::dynamic_pointer_cast<clsSWFTFillStyle>(scratch.colFillStyles->Item(1));
        }
        d.AddNewLineStyle2(width, colour, startCap, join, endCap, hint, noH, noV, noClose, miter, fill);
    }

    void readStyleArrays(clsSWFTagDefineShape &d)
    {
        const int fills = styleCount();
        for (int i = 0; i < fills; ++i)
            readFillStyle(d);
        const int lines = styleCount();
        for (int i = 0; i < lines; ++i) {
            if (entry->code == swftag::DefineShape4) {
                readLineStyle2(d);
            } else {
                const int32_t w = int32_t(rd.GetUI(2));
                d.AddNewLineStyle(w, entry->code == swftag::DefineShape3 ? rd.GetUI(4) : (rd.GetUI(3) | 0xFF000000u));
            }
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
            const bool edge = rd.GetBits(1);
            if (!edge) {
                const int flags = int(rd.GetBits(5));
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
                    const int n = int(rd.GetBits(5));
                    const int32_t x = rd.GetSBits(n), y = rd.GetSBits(n);
                    rr.MovePenTo(wrapAdd(x, entry->tx), wrapAdd(y, entry->ty));
                }
                if (flags & 2)
                    rr.SetFill0(int32_t(rd.GetBits(fillBits)) + 1);
                if (flags & 4) {
                    const int32_t v = int32_t(rd.GetBits(fillBits));
                    rr.SetFill1(v == 0 ? 0 : v + 1);
                } else if ((flags & 16) && rr.FillStyle1() != 0) {
                    rr.SetFill1(0);
                }
                if (flags & 8)
                    rr.SetLine(int32_t(rd.GetBits(lineBits)));
                else if ((flags & 16) && rr.LineStyle() != 0)
                    rr.SetLine(0);
                if (flags & 16) {
                    readStyleArrays(*def);
                    const quint32 bits = rd.GetUI(1);
                    fillBits = int(bits >> 4);
                    lineBits = int(bits & 15);
                }
                continue;
            }
            const bool straight = rd.GetBits(1);
            const int n = int(rd.GetBits(4)) + 2;
            if (!straight) {
                const int32_t cdx = rd.GetSBits(n), cdy = rd.GetSBits(n), adx = rd.GetSBits(n), ady = rd.GetSBits(n);
                r.DrawCurve(cdx, cdy, adx, ady);
            } else if (rd.GetBits(1)) {
                const int32_t dx = rd.GetSBits(n), dy = rd.GetSBits(n);
                r.DrawLine(dx, dy);
            } else if (rd.GetBits(1)) {
                r.DrawLine(0, rd.GetSBits(n));
            } else {
                r.DrawLine(rd.GetSBits(n), 0);
            }
        }
    }

    SWFReader &rd;
    clsVectorData &img;
    const ShapeEntry *entry = nullptr;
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
    m_v.setWidth((fr.Xmax - fr.Xmin) / 20);
    m_v.setHeight((fr.Ymax - fr.Ymin) / 20);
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
        MsgBox(e.description(), Msg::OKOnly);
        return false;
    }
}

} // namespace vantor
