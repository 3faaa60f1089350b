// flash.display.BitmapData: a picture of ARGB words scripts read and write
// pixel by pixel, fill, test for hits and threshold, fill with noise, copy,
// merge and compare, and draw other bitmaps and clips into through the
// player's renderer (SWF 8 on). The pixels count against the script memory
// limit; the size is bounded as Flash Player bounds it for the movie's
// version, and a bitmap of a bad size has no pixels at all.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1BitmapFilter.h"
#include "player/SwfBitmapPixels.h"
#include "player/SwfBlendModes.h"
#include "player/SwfFilters.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfMovie.h"
#include "player/SwfCharacter.h"
#include "player/SwfRenderer.h"
#include "player/SwfTextField.h"
#include "swf/format/SWFTwips.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>

namespace vantor::avm1builtins {

SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height);

namespace {

// The sizes Flash Player allows: up to SWF 9 at most 2880 pixels a side;
// SWF 10 to 12 under 8192 a side and under 2^24 pixels in all; later ones
// only bounds far beyond that (the script memory limit comes first).
constexpr int LastSwfOf2880 = 9, LastSwfOf8192 = 12;
constexpr qint64 MaxSide = 2880, MaxSide10 = 0x1FFF, MaxPixels10 = 0xFFFFFF;
constexpr qint64 MaxSideLater = 0x6666666, MaxPixelsLater = 0x1FFFFFFF;

bool sizeAllowed(int version, qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (version <= LastSwfOf2880)
        return width <= MaxSide && height <= MaxSide;
    if (version <= LastSwfOf8192)
        return width <= MaxSide10 && height <= MaxSide10 && width * height <= MaxPixels10;
    return width <= MaxSideLater && height <= MaxSideLater && width * height <= MaxPixelsLater;
}
constexpr quint32 Opaque = 0xFF000000u;
constexpr quint32 DefaultFill = 0xFFFFFFFFu;
constexpr int AlphaShift = 24;
// What the size and pixel readers of a bitmap without pixels answer.
constexpr double NoBitmap = -1;
// Pixels a method may go through for one step of the frame's script budget,
// so a loop over large bitmaps ends like any long script: about what the
// player fills in the time it runs one action.
constexpr qint64 PixelsPerStep = 128;

struct BitmapState : SwfAvm1NativeState {
    // Premultiplied ARGB (alpha always full when not transparent); null
    // when of a bad size.
    // Shared with the clips a script attached the bitmap to, which show it
    // as it changes.
    std::shared_ptr<QImage> pixels = std::make_shared<QImage>();
    bool transparent = true;

    QImage &image() { return *pixels; }
    const QImage &image() const { return *pixels; }

    bool valid() const { return !image().isNull(); }
    bool contains(int x, int y) const { return valid() && x >= 0 && y >= 0 && x < image().width() && y < image().height(); }
    // The pixel as kept (premultiplied) and as a script reads it.
    quint32 pixel(int x, int y) const { return swfbitmap::kept(image(), x, y); }
    quint32 argb(int x, int y) const { return swfbitmap::unmultiplied(pixel(x, y)); }
    // A colour as a script gives it, kept premultiplied.
    void setPixel(int x, int y, quint32 argb) { setKept(x, y, swfbitmap::premultiplied(argb, transparent)); }
    void setKept(int x, int y, quint32 value) { swfbitmap::keep(image(), x, y, transparent ? value : (value | Opaque)); }
};

BitmapState *stateOf(const V &v)
{
    return v.isObject() ? dynamic_cast<BitmapState *>(v.o->state.get()) : nullptr;
}

BitmapState *validState(const V &v)
{
    BitmapState *s = stateOf(v);
    return s && s->valid() ? s : nullptr;
}

// Pixel coordinates are whole numbers: the fraction is cut off.
int whole(double d)
{
    return std::isfinite(d) ? int(std::clamp(std::trunc(d), -1e9, 1e9)) : 0;
}

QPoint pointOf(SwfAvm1 &vm, const V &p)
{
    return p.isObject() ? QPoint(whole(numberMember(vm, p, "x")), whole(numberMember(vm, p, "y"))) : QPoint();
}

QRect rectOf(SwfAvm1 &vm, const V &r)
{
    if (!r.isObject())
        return QRect();
    return QRect(whole(numberMember(vm, r, "x")), whole(numberMember(vm, r, "y")), whole(numberMember(vm, r, "width")),
                 whole(numberMember(vm, r, "height")));
}

// draw's clip rectangle takes in every pixel it touches: its corner
// rounded down, its size up.
QRect clipRectOf(SwfAvm1 &vm, const V &r)
{
    auto rounded = [&](const char *name, bool up) {
        const double d = numberMember(vm, r, name);
        return std::isfinite(d) ? int(std::clamp(up ? std::ceil(d) : std::floor(d), -1e9, 1e9)) : 0;
    };
    return QRect(rounded("x", false), rounded("y", false), rounded("width", true), rounded("height", true));
}

// A member an object holds as its own stored one, as hitTest and
// pixelDissolve read their points and rectangles: none from a prototype or
// an accessor (one holding undefined counts).
bool ownStored(const V &o, const char *name, V &out)
{
    const SwfAvm1Object::Property *p = o.isObject() ? o.o->find(QString::fromLatin1(name)) : nullptr;
    if (!p || p->getter)
        return false;
    out = p->value;
    return true;
}

// Counts the pixels a method goes through; false when the frame's budget is spent.
bool charged(SwfAvm1 &vm, const QRect &area)
{
    if (area.isEmpty())
        return !vm.aborted();
    vm.spend(qint64(area.width()) * area.height() / PixelsPerStep);
    return !vm.aborted();
}

quint32 argbOf(SwfAvm1 &vm, const V &v)
{
    return quint32(vm.toInt32(v));
}

V bitmapDataConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    auto s = std::make_unique<BitmapState>();
    const int width = vm.toInt32(arg(a, 0)), height = vm.toInt32(arg(a, 1));
    s->transparent = a.size() > 2 ? vm.toBool(a[2]) : true;
    const quint32 fill = a.size() > 3 ? argbOf(vm, a[3]) : DefaultFill;
    if (sizeAllowed(vm.version(), width, height)) {
        vm.grow(qint64(width) * height * qint64(sizeof(quint32)));
        if (!charged(vm, QRect(0, 0, width, height)))
            return V();
        s->image() = QImage(width, height, swfbitmap::KeptFormat);
        s->image().fill(swfbitmap::premultiplied(fill, s->transparent));
    }
    self.o->state = std::move(s);
    return self;
}

V bitmapWidth(SwfAvm1 &, const V &self, const Args &)
{
    const BitmapState *s = validState(self);
    return V::number(s ? s->image().width() : NoBitmap);
}

V bitmapHeight(SwfAvm1 &, const V &self, const Args &)
{
    const BitmapState *s = validState(self);
    return V::number(s ? s->image().height() : NoBitmap);
}

V bitmapTransparent(SwfAvm1 &, const V &self, const Args &)
{
    const BitmapState *s = validState(self);
    return s ? V::boolean(s->transparent) : V::number(NoBitmap);
}

V bitmapRectangle(SwfAvm1 &vm, const V &self, const Args &)
{
    const BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    return V::object(newRectangle(vm, 0, 0, s->image().width(), s->image().height()));
}

// getPixel (rgb) and getPixel32 (argb, a signed 32-bit number); 0 outside.
// The coordinates are 32-bit integers; without both, -1.
template <bool WithAlpha> V bitmapGetPixel(SwfAvm1 &vm, const V &self, const Args &a)
{
    const BitmapState *s = validState(self);
    if (!s || a.size() < 2)
        return V::number(NoBitmap);
    const int x = vm.toInt32(a[0]), y = vm.toInt32(a[1]);
    if (!s->contains(x, y))
        return V::number(0);
    const quint32 p = s->argb(x, y);
    return V::number(WithAlpha ? double(qint32(p)) : double(p & ~Opaque));
}

// setPixel keeps the pixel's alpha; setPixel32 sets it too (in a transparent
// bitmap). Both keep the colour premultiplied by the alpha. Without all
// three arguments nothing changes, and setPixel answers -1.
template <bool WithAlpha> V bitmapSetPixel(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (a.size() < 3)
        return WithAlpha ? V() : V::number(NoBitmap);
    const int x = vm.toInt32(a[0]), y = vm.toInt32(a[1]);
    const quint32 c = argbOf(vm, a[2]);
    if (s->contains(x, y))
        s->setPixel(x, y, WithAlpha ? c : ((s->pixel(x, y) & Opaque) | (c & ~Opaque)));
    return V();
}

// fillRect(rect, color): nothing without a colour.
V bitmapFillRect(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (a.size() < 2)
        return V();
    const QRect r = rectOf(vm, arg(a, 0)).intersected(s->image().rect());
    const quint32 c = argbOf(vm, arg(a, 1));
    if (!charged(vm, r))
        return V();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            s->setPixel(x, y, c);
    return V();
}

// dispose(): -1 for a bitmap already gone.
V bitmapDispose(SwfAvm1 &, const V &self, const Args &)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    s->image() = QImage();
    return V();
}

// --- hitTest ---

// A pixel counts as hit when its alpha reaches the threshold; a fully
// transparent one never does.
bool opaqueEnough(const BitmapState &s, int x, int y, int threshold)
{
    const int alpha = int(s.pixel(x, y) >> AlphaShift);
    return alpha > 0 && alpha >= threshold;
}

bool anyOpaque(const BitmapState &s, const QRect &area, int threshold)
{
    const QRect r = area.intersected(s.image().rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (opaqueEnough(s, x, y, threshold))
                return true;
    return false;
}

// Two bitmaps, each at its own point: hit where both are opaque enough.
bool bitmapsHit(const BitmapState &first, QPoint firstAt, int firstThreshold, const BitmapState &second,
                QPoint secondAt, int secondThreshold)
{
    const QRect overlap = first.image().rect().translated(firstAt).intersected(second.image().rect().translated(secondAt));
    for (int y = overlap.top(); y <= overlap.bottom(); ++y)
        for (int x = overlap.left(); x <= overlap.right(); ++x)
            if (opaqueEnough(first, x - firstAt.x(), y - firstAt.y(), firstThreshold)
                && opaqueEnough(second, x - secondAt.x(), y - secondAt.y(), secondThreshold))
                return true;
    return false;
}

std::optional<QPoint> ownPoint(SwfAvm1 &vm, const V &o)
{
    V x, y;
    if (!ownStored(o, "x", x) || !ownStored(o, "y", y))
        return std::nullopt;
    const int px = vm.toInt32(x);
    return QPoint(px, vm.toInt32(y));
}

int alphaThreshold(SwfAvm1 &vm, const V &v)
{
    constexpr int MaxAlpha = 255;
    return std::clamp(int(vm.toInt32(v)), 0, MaxAlpha);
}

// hitTest(firstPoint, firstAlphaThreshold, secondObject [, secondBitmapPoint, secondAlphaThreshold]):
// the second object is another bitmap, a point or a rectangle (any object
// of those own members). Answers -2 for a first point without its own x
// and y, -3 for a second object of none of those kinds (or a bitmap gone),
// -4 for a second bitmap's point without them.
V bitmapHitTest(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr double NoFirstPoint = -2, NoSecondObject = -3, NoSecondPoint = -4;
    const BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    const std::optional<QPoint> at = ownPoint(vm, arg(a, 0));
    if (!at)
        return V::number(NoFirstPoint);
    const int threshold = alphaThreshold(vm, arg(a, 1));
    const V second = arg(a, 2);
    if (const BitmapState *other = stateOf(second)) {
        if (!other->valid())
            return V::number(NoSecondObject);
        const std::optional<QPoint> otherAt = ownPoint(vm, arg(a, 3));
        if (!otherAt)
            return V::number(NoSecondPoint);
        const int otherThreshold = alphaThreshold(vm, arg(a, 4));
        if (!charged(vm, s->image().rect()))
            return V();
        return V::boolean(bitmapsHit(*s, *at, threshold, *other, *otherAt, otherThreshold));
    }
    V x, y, width, height;
    const bool point = ownStored(second, "x", x) && ownStored(second, "y", y);
    const bool hasWidth = ownStored(second, "width", width), hasHeight = ownStored(second, "height", height);
    if (!point || hasWidth != hasHeight)
        return V::number(NoSecondObject);
    const int px = vm.toInt32(x);
    const QPoint p = QPoint(px, vm.toInt32(y)) - *at;
    if (!hasWidth)
        return V::boolean(s->contains(p.x(), p.y()) && opaqueEnough(*s, p.x(), p.y(), threshold));
    const int w = vm.toInt32(width);
    const QRect area(p, QSize(w, vm.toInt32(height)));
    if (!charged(vm, area.intersected(s->image().rect())))
        return V();
    return V::boolean(anyOpaque(*s, area, threshold));
}

// --- threshold ---

bool compares(const QString &op, quint32 value, quint32 against, bool &known)
{
    known = true;
    if (op == QLatin1String("<"))
        return value < against;
    if (op == QLatin1String("<="))
        return value <= against;
    if (op == QLatin1String(">"))
        return value > against;
    if (op == QLatin1String(">="))
        return value >= against;
    if (op == QLatin1String("=="))
        return value == against;
    if (op == QLatin1String("!="))
        return value != against;
    known = false;
    return false;
}

// threshold(source, sourceRect, destPoint, operation, threshold [, color, mask, copySource]):
// each source pixel that passes the test sets its place here to color
// (others are copied with copySource); gives how many passed: 0 for an
// operation of no known name, undefined without a source bitmap.
V bitmapThreshold(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    const QRect asked = rectOf(vm, arg(a, 1));
    const QPoint to = pointOf(vm, arg(a, 2));
    const QString op = vm.toString(arg(a, 3));
    bool known = false;
    compares(op, 0, 0, known);
    if (!known)
        return V::number(0);
    const quint32 thresholdValue = argbOf(vm, arg(a, 4));
    const quint32 color = a.size() > 5 ? argbOf(vm, a[5]) : 0;
    const quint32 mask = a.size() > 6 ? argbOf(vm, a[6]) : 0xFFFFFFFFu;
    const bool copySource = a.size() > 7 && vm.toBool(a[7]);
    const BitmapState *source = validState(arg(a, 0));
    if (!source)
        return V();
    const QRect from = asked.intersected(source->image().rect());
    if (!charged(vm, from))
        return V::number(0);
    const QPoint shift = to - from.topLeft();
    const quint32 against = thresholdValue & mask;
    // Read the source whole first: it may be this bitmap.
    const QImage pixels = source->image().copy(from);
    int passed = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const quint32 p = swfbitmap::unmultiplied(swfbitmap::kept(pixels, x, y));
            const bool pass = compares(op, p & mask, against, known);
            passed += pass ? 1 : 0;
            const int dx = from.left() + x + shift.x(), dy = from.top() + y + shift.y();
            // The colours go in as given, not premultiplied, as Flash
            // Player writes them.
            if (s->contains(dx, dy) && (pass || copySource))
                s->setKept(dx, dy, pass ? color : p);
        }
    return V::number(passed);
}

// --- pixelDissolve ---

// What pixelDissolve answers for a source rectangle that lacks one of its
// four members as its own.
constexpr double NoSourceRect = -4;

bool hasRectMembers(const V &r)
{
    V member;
    for (const char *name : {"x", "y", "width", "height"})
        if (!ownStored(r, name, member))
            return false;
    return true;
}

// pixelDissolve(source, sourceRect, destPoint [, randomSeed, numPixels, fillColor]):
// the rectangle's first pixel and numPixels more, in an order the seed
// decides, are copied from the source to their place at destPoint; when the
// source is this bitmap they are filled with fillColor instead. Answers the
// seed to go on from, which reaches every pixel once before any comes back.
// Without a count nothing changes (whatever the documentation says of a
// thirtieth), and 0 is answered.
V bitmapPixelDissolve(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (!hasRectMembers(arg(a, 1)))
        return V::number(NoSourceRect);
    const BitmapState *source = validState(arg(a, 0));
    if (!source)
        return V::number(NoBitmap);
    QRect from = rectOf(vm, arg(a, 1));
    QPoint to = pointOf(vm, arg(a, 2));
    const qint32 seed = vm.toInt32(arg(a, 3));
    if (a.size() < 5)
        return V::number(0);
    const qint32 asked = vm.toInt32(a[4]);
    const QRect landed = swfbitmap::clipCopy(from, to, source->image().rect(), s->image().rect());
    if (landed.isEmpty() || !charged(vm, landed))
        return V::number(0);
    const qint64 pixels = qint64(landed.width()) * landed.height();
    const qint64 count = std::clamp<qint64>(asked, 0, pixels);
    const bool inPlace = source == s;
    const quint32 fill = swfbitmap::premultiplied(argbOf(vm, arg(a, 5)), s->transparent);
    const QImage before = inPlace ? QImage() : source->image().copy(from);
    const int width = landed.width();
    return V::number(swfbitmap::dissolveOrder(pixels, seed, count, [&](qint64 index) {
        const int x = int(index % width), y = int(index / width);
        s->setKept(to.x() + x, to.y() + y, inPlace ? fill : swfbitmap::kept(before, x, y));
    }));
}

// --- copyPixels, colorTransform, clone, applyFilter ---

// copyPixels(source, sourceRect, destPoint [, alphaBitmap, alphaPoint, mergeAlpha])
V bitmapCopyPixels(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    const BitmapState *source = validState(arg(a, 0));
    if (!source)
        return V();
    const QRect from = rectOf(vm, arg(a, 1));
    if (!charged(vm, from.intersected(source->image().rect())))
        return V();
    swfbitmap::CopyAlpha alpha;
    // A disposed alpha bitmap stops the copy; anything else that is not a
    // bitmap is no alpha bitmap at all.
    const BitmapState *alphaState = stateOf(arg(a, 3));
    if (alphaState && !alphaState->valid())
        return V();
    const BitmapState *alphaBitmap = alphaState;
    const QPoint alphaAt = pointOf(vm, arg(a, 4));
    // The source as its own alpha at the rectangle's corner is a plain copy.
    if (alphaBitmap && !(alphaBitmap == source && alphaAt == from.topLeft())) {
        alpha.image = &alphaBitmap->image();
        alpha.transparent = alphaBitmap->transparent;
        alpha.at = alphaAt;
    }
    // Left out, mergeAlpha is true with an alpha bitmap and false without
    // one, as Flash Player takes it (not as documented).
    const bool mergeAlpha = a.size() > 5 ? vm.toBool(a[5]) : alphaBitmap != nullptr;
    swfbitmap::copyPixels(s->image(), s->transparent, source->image(), source->transparent, from, pointOf(vm, arg(a, 2)),
                          alpha, mergeAlpha);
    return V();
}

SwfCxForm colorTransformOf(SwfAvm1 &vm, const V &c);

// colorTransform(rect, colorTransform): nothing without both; -3 when
// the second is no ColorTransform.
V bitmapColorTransform(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr double NoColorTransform = -3;
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (a.size() < 2)
        return V();
    if (!isColorTransform(a[1]))
        return V::number(NoColorTransform);
    const QRect area = rectOf(vm, arg(a, 0)).intersected(s->image().rect());
    if (!charged(vm, area))
        return V();
    swfbitmap::colorTransform(s->image(), s->transparent, area, colorTransformOf(vm, arg(a, 1)));
    return V();
}

// clone(): a new bitmap of the same size, transparency and pixels.
V bitmapClone(SwfAvm1 &vm, const V &self, const Args &)
{
    const BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    vm.grow(qint64(s->image().width()) * s->image().height() * qint64(sizeof(quint32)));
    if (!charged(vm, s->image().rect()))
        return V();
    SwfAvm1Object *copy = vm.newObject();
    copy->proto = self.o->proto;
    auto state = std::make_unique<BitmapState>();
    *state->pixels = s->image().copy();
    state->transparent = s->transparent;
    copy->state = std::move(state);
    return V::object(copy);
}

// applyFilter(source, sourceRect, destPoint, filter): the source rectangle
// run through the filter the player draws clips with, its corner put at
// destPoint. What the filter spreads beyond the rectangle (a blur's edge, a
// shadow) lands around it and replaces what was there. Answers 0, or -1
// without a bitmap or a filter.
V bitmapApplyFilter(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr double Applied = 0;
    BitmapState *s = validState(self);
    const BitmapState *source = validState(arg(a, 0));
    const SwfAvm1BitmapFilter *filter = filterOf(arg(a, 3));
    if (!s || !source || !filter)
        return V::number(NoBitmap);
    const QRect asked = rectOf(vm, arg(a, 1));
    const QRect from = asked.intersected(source->image().rect());
    if (from.isEmpty())
        return V::number(Applied);
    const QPoint to = pointOf(vm, arg(a, 2)) + (from.topLeft() - asked.topLeft());
    SwfFilter record;
    const bool filtered = filterRecord(*filter, record);
    const QMargins reach = filtered ? SwfFilters::reach(record) : QMargins();
    const QRect layerRect = QRect(QPoint(0, 0), from.size()).marginsAdded(reach);
    const QRect landed = layerRect.translated(to).intersected(s->image().rect());
    if (landed.isEmpty() || !charged(vm, layerRect))
        return V::number(Applied);
    QImage layer(layerRect.size(), swfbitmap::KeptFormat);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(reach.left(), reach.top()), source->image().copy(from));
    }
    if (filtered)
        SwfFilters::apply(layer, {record}, 1);
    layer = layer.convertToFormat(swfbitmap::KeptFormat);
    const QPoint corner = to - QPoint(reach.left(), reach.top());
    for (int y = landed.top(); y <= landed.bottom(); ++y)
        for (int x = landed.left(); x <= landed.right(); ++x)
            s->setKept(x, y, swfbitmap::kept(layer, x - corner.x(), y - corner.y()));
    return V::number(Applied);
}

// generateFilterRect(sourceRect, filter): the rectangle applyFilter would
// change for that source rectangle, the filter's spread around it.
V bitmapGenerateFilterRect(SwfAvm1 &vm, const V &self, const Args &a)
{
    const BitmapState *s = validState(self);
    const SwfAvm1BitmapFilter *filter = filterOf(arg(a, 1));
    if (!s || !filter || !arg(a, 0).isObject())
        return V::number(NoBitmap);
    SwfFilter record;
    const QMargins reach = filterRecord(*filter, record) ? SwfFilters::reach(record) : QMargins();
    const QRect r = rectOf(vm, arg(a, 0));
    return V::object(newRectangle(vm, r.x() - reach.left(), r.y() - reach.top(),
                                  r.width() + reach.left() + reach.right(), r.height() + reach.top() + reach.bottom()));
}

// perlinNoise(baseX, baseY, numOctaves, randomSeed, stitch, fractalNoise
// [, channelOptions, grayScale, offsets]): offsets is an array of points, one
// for each octave.
V bitmapPerlinNoise(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr int AllColours = 7;
    constexpr int MaxOctaves = 64;
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    swfbitmap::PerlinNoise n;
    n.baseX = vm.toNumber(arg(a, 0));
    n.baseY = vm.toNumber(arg(a, 1));
    n.octaves = std::clamp(vm.toInt32(arg(a, 2)), 0, MaxOctaves);
    n.seed = vm.toInt32(arg(a, 3));
    n.stitch = vm.toBool(arg(a, 4));
    n.fractal = vm.toBool(arg(a, 5));
    n.channels = a.size() > 6 ? vm.toInt32(a[6]) : AllColours;
    n.grayScale = vm.toBool(arg(a, 7));
    const V offsets = arg(a, 8);
    if (offsets.isObject())
        for (int i = 0; i < n.octaves; ++i) {
            const V p = vm.getMember(offsets, QString::number(i));
            n.offsets.append(p.isObject() ? QPointF(numberMember(vm, p, "x"), numberMember(vm, p, "y")) : QPointF());
        }
    vm.spend(qint64(n.octaves) * s->image().width() * s->image().height() / PixelsPerStep);
    if (vm.aborted())
        return V();
    swfbitmap::perlinNoise(s->image(), s->transparent, n);
    return V();
}

// --- noise, floodFill, scroll, copyChannel, merge, paletteMap, compare, getColorBoundsRect ---

// noise(randomSeed [, low, high, channelOptions, grayScale]); nothing without a seed.
V bitmapNoise(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr int ByteMask = 0xFF, AllColours = 7;
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (a.isEmpty() || !charged(vm, s->image().rect()))
        return V();
    swfbitmap::Noise n;
    n.seed = vm.toInt32(a[0]);
    n.low = a.size() > 1 ? (vm.toInt32(a[1]) & ByteMask) : 0;
    n.high = std::max(n.low, a.size() > 2 ? (vm.toInt32(a[2]) & ByteMask) : ByteMask);
    n.channels = a.size() > 3 ? (vm.toInt32(a[3]) & ByteMask) : AllColours;
    n.grayScale = vm.toBool(arg(a, 4));
    swfbitmap::noise(s->image(), s->transparent, n);
    return V();
}

// floodFill(x, y, color)
V bitmapFloodFill(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (a.size() < 3 || !charged(vm, s->image().rect()))
        return V();
    quint32 colour = swfbitmap::premultiplied(argbOf(vm, a[2]), s->transparent);
    if (!s->transparent)
        colour |= Opaque;
    swfbitmap::floodFill(s->image(), vm.toInt32(a[0]), vm.toInt32(a[1]), colour);
    return V();
}

// scroll(x, y)
V bitmapScroll(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (!charged(vm, s->image().rect()))
        return V();
    swfbitmap::scroll(s->image(), vm.toInt32(arg(a, 0)), vm.toInt32(arg(a, 1)));
    return V();
}

// The source rectangle's pixels charged; false when the frame's budget is spent.
bool chargedFrom(SwfAvm1 &vm, const BitmapState &source, const QRect &from)
{
    return charged(vm, from.intersected(source.image().rect()));
}

// Where a copy from another bitmap reads (sourceBitmap, sourceRect as the
// first two arguments), its pixels charged; none when the source is missing
// or the frame's budget is spent.
struct CopySource {
    const BitmapState *bitmap;
    QRect from;
};

std::optional<CopySource> copySourceOf(SwfAvm1 &vm, const Args &a)
{
    const BitmapState *source = validState(arg(a, 0));
    const QRect from = rectOf(vm, arg(a, 1));
    if (!source || !chargedFrom(vm, *source, from))
        return std::nullopt;
    return CopySource{source, from};
}

// A copy from another bitmap into this one (sourceBitmap, sourceRect,
// destPoint first) made by copy; answers as those methods do: NoBitmap
// without this bitmap, undefined otherwise.
struct BitmapCopy {
    BitmapState &into;
    const QImage &from;
    QRect rect;
    QPoint at;
};

V copyFromSource(SwfAvm1 &vm, const V &self, const Args &a, const std::function<void(const BitmapCopy &)> &copy)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    if (const std::optional<CopySource> source = copySourceOf(vm, a))
        copy({*s, source->bitmap->image(), source->from, pointOf(vm, arg(a, 2))});
    return V();
}

// copyChannel(sourceBitmap, sourceRect, destPoint, sourceChannel, destChannel)
V bitmapCopyChannel(SwfAvm1 &vm, const V &self, const Args &a)
{
    return copyFromSource(vm, self, a, [&](const BitmapCopy &c) {
        swfbitmap::copyChannel(c.into.image(), c.into.transparent, c.from, c.rect, c.at, vm.toInt32(arg(a, 3)),
                               vm.toInt32(arg(a, 4)));
    });
}

// merge(sourceBitmap, sourceRect, destPoint, redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier)
V bitmapMerge(SwfAvm1 &vm, const V &self, const Args &a)
{
    return copyFromSource(vm, self, a, [&](const BitmapCopy &c) {
        const int mult[4] = {vm.toInt32(arg(a, 3)), vm.toInt32(arg(a, 4)), vm.toInt32(arg(a, 5)),
                             vm.toInt32(arg(a, 6))};
        swfbitmap::merge(c.into.image(), c.into.transparent, c.from, c.rect, c.at, mult);
    });
}

// paletteMap(sourceBitmap, sourceRect, destPoint [, redArray, greenArray, blueArray, alphaArray]):
// a channel without an array keeps its value in its place.
V bitmapPaletteMap(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr int TableSize = 256, FirstTable = 3;
    constexpr int Shifts[4] = {16, 8, 0, AlphaShift};
    return copyFromSource(vm, self, a, [&](const BitmapCopy &c) {
        QVector<quint32> tables[4];
        for (int t = 0; t < 4; ++t) {
            const V array = arg(a, FirstTable + t);
            tables[t].resize(TableSize);
            for (int i = 0; i < TableSize; ++i)
                tables[t][i] = array.isObject() ? quint32(vm.toInt32(vm.getMember(array, QString::number(i))))
                                                : quint32(i) << Shifts[t];
        }
        swfbitmap::paletteMap(c.into.image(), c.into.transparent, c.from, c.rect, c.at, tables);
    });
}

// compare(otherBitmap): 0 when the same; a new bitmap of the differences;
// -1 when this bitmap is gone, -2 when the other is none or gone, -3 and -4
// when the widths or the heights differ.
V bitmapCompare(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr double Same = 0, NoOther = -2, OtherWidth = -3, OtherHeight = -4;
    const BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    const BitmapState *other = validState(arg(a, 0));
    if (!other)
        return V::number(NoOther);
    if (other->image().width() != s->image().width())
        return V::number(OtherWidth);
    if (other->image().height() != s->image().height())
        return V::number(OtherHeight);
    if (!charged(vm, s->image().rect()))
        return V();
    QImage differences = swfbitmap::compare(s->image(), other->image());
    if (differences.isNull())
        return V::number(Same);
    vm.grow(qint64(differences.width()) * differences.height() * qint64(sizeof(quint32)));
    SwfAvm1Object *made = vm.newObject();
    made->proto = self.o->proto;
    auto state = std::make_unique<BitmapState>();
    *state->pixels = std::move(differences);
    made->state = std::move(state);
    return V::object(made);
}

// getColorBoundsRect(mask, color [, findColor]): the box of the pixels
// whose kept word, masked, is the colour (or is not, with findColor false).
V bitmapColorBoundsRect(SwfAvm1 &vm, const V &self, const Args &a)
{
    const BitmapState *s = validState(self);
    if (!s || a.size() < 2)
        return V::number(NoBitmap);
    if (!charged(vm, s->image().rect()))
        return V();
    const bool findColor = a.size() > 2 ? vm.toBool(a[2]) : true;
    const QRect r = swfbitmap::colorBounds(s->image(), argbOf(vm, a[0]), argbOf(vm, a[1]), findColor);
    return V::object(newRectangle(vm, r.x(), r.y(), r.width(), r.height()));
}

// --- draw ---

// The matrix a script gave (none places the source as it is); false when
// a member is not a finite number, which places it nowhere.
bool matrixOf(SwfAvm1 &vm, const V &m, QTransform &out)
{
    out = QTransform();
    if (!m.isObject())
        return true;
    double v[6];
    const char *const names[] = {"a", "b", "c", "d", "tx", "ty"};
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(v[i] = numberMember(vm, m, names[i])))
            return false;
    out = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

// Only a ColorTransform transforms the colours; anything else leaves them.
SwfCxForm colorTransformOf(SwfAvm1 &vm, const V &c)
{
    SwfCxForm cx;
    if (!isColorTransform(c))
        return cx;
    static const char *const mults[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier"};
    static const char *const offsets[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};
    for (int i = 0; i < 4; ++i) {
        cx.mult[i] = numberMember(vm, c, mults[i]);
        cx.add[i] = numberMember(vm, c, offsets[i]);
    }
    return cx;
}

// A source bitmap placed by the matrix, its colours transformed.
void paintBitmap(QPainter &p, const QImage &source, const SwfCxForm &cx, bool smooth)
{
    QImage image = source;
    if (!cx.isIdentity())
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                swfbitmap::keep(image, x, y,
                                swfbitmap::premultiplied(
                                    swfbitmap::transformed(swfbitmap::unmultiplied(swfbitmap::kept(image, x, y)), cx),
                                    true));
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(QPointF(0, 0), image);
}

// The blend modes by number and by name, as a script may give either.
const char *const BlendModeNames[] = {nullptr,  "normal", "layer", "multiply", "screen",   "lighten", "darken",  "difference",
                                      "add",    "subtract", "invert", "alpha", "erase", "overlay", "hardlight"};
constexpr int AlphaBlend = swfblend::Alpha, EraseBlend = swfblend::Erase;
constexpr int BlendModeCount = int(std::size(BlendModeNames));

int blendModeOf(SwfAvm1 &vm, const V &v)
{
    if (v.type == V::Undefined || v.type == V::Null)
        return 1;
    if (v.type == V::Number) {
        const int n = vm.toInt32(v);
        return n > 0 && n < BlendModeCount ? n : 1;
    }
    const QString name = vm.toString(v);
    for (int i = 1; i < BlendModeCount; ++i)
        if (name == QLatin1String(BlendModeNames[i]))
            return i;
    return 1;
}

constexpr int SubtractBlend = swfblend::Subtract, InvertBlend = swfblend::Invert;

constexpr int NormalBlend = 1, LayerBlend = swfblend::Layer;

// Subtract takes the source's colour from what is there, invert turns what
// is there round; either as far as the source covers it, the alpha there
// kept.
void composeByHand(BitmapState &dest, const QImage &layer, const QRect &area, bool invert)
{
    constexpr int Full = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const quint32 source = swfbitmap::kept(layer, x, y);
            const int coverage = int(source >> AlphaShift);
            if (coverage == 0)
                continue;
            const QColor d = QColor::fromRgba(swfbitmap::unmultiplied(dest.pixel(x, y)));
            const QColor s = QColor::fromRgba(swfbitmap::unmultiplied(source));
            auto mixed = [&](int was, int from) {
                const int changed = invert ? Full - was : std::max(0, was - from);
                return was + (changed - was) * coverage / Full;
            };
            const QColor out(mixed(d.red(), s.red()), mixed(d.green(), s.green()), mixed(d.blue(), s.blue()), d.alpha());
            dest.setPixel(x, y, out.rgba());
        }
}

// A bitmap drawn neither scaled nor turned goes in pixel for pixel at the
// whole pixel its offset falls in, blended over what is there with Flash
// Player's own rounding (a transformed colour always blends; an opaque
// source's pixels replace).
void copyUnscaled(BitmapState &dest, const BitmapState &source, QPoint at, const QRect &area, const SwfCxForm &cx)
{
    const QImage pixels = source.image().copy(); // it may be drawn into itself
    const QRect r = area.intersected(pixels.rect().translated(at));
    const bool transform = !cx.isIdentity();
    const bool blend = transform || source.transparent;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            quint32 c = swfbitmap::kept(pixels, x - at.x(), y - at.y());
            if (transform)
                c = swfbitmap::premultiplied(swfbitmap::transformed(swfbitmap::unmultiplied(c), cx), true);
            dest.setKept(x, y, blend ? swfbitmap::blendOver(dest.pixel(x, y), c) : c);
        }
}

// draw(source, matrix, colorTransform, blendMode, clipRect, smooth): a
// bitmap, a clip or a text field (its contents, without its own placement) painted over
// these pixels through the blend mode; only the clip rectangle changes when
// one is given. A bitmap drawn as alpha or erase changes nothing, as in
// Flash Player.
V bitmapDraw(SwfAvm1 &vm, const V &self, const Args &a)
{
    BitmapState *s = validState(self);
    if (!s)
        return V::number(NoBitmap);
    const V source = arg(a, 0);
    if (!source.isObject())
        return V();
    const BitmapState *bitmap = validState(source);
    SwfTimelineInstance *clip = source.o->kind == K::Clip ? source.o->clip : nullptr;
    const SwfDisplayItem *field =
        source.o->kind == K::TextField && source.o->textField ? source.o->textField->item : nullptr;
    if (!bitmap && !clip && !field)
        return V();
    const SwfCxForm cx = colorTransformOf(vm, arg(a, 2));
    const QRect area = arg(a, 4).isObject() ? clipRectOf(vm, arg(a, 4)).intersected(s->image().rect()) : s->image().rect();
    QTransform placed;
    if (area.isEmpty() || !matrixOf(vm, arg(a, 1), placed))
        return V();
    if (!charged(vm, area) || (bitmap && !cx.isIdentity() && !charged(vm, bitmap->image().rect())))
        return V();
    const int mode = blendModeOf(vm, arg(a, 3));
    if (bitmap && (mode == AlphaBlend || mode == EraseBlend))
        return V();
    if (bitmap && (mode == NormalBlend || mode == LayerBlend) && placed.m11() == 1 && placed.m12() == 0
        && placed.m21() == 0 && placed.m22() == 1) {
        copyUnscaled(*s, *bitmap, QPoint(int(std::floor(placed.dx())), int(std::floor(placed.dy()))), area, cx);
        return V();
    }
    // The source is painted whole first, then blended in at once, so a
    // clip's shapes blend as one picture.
    const QPainter::CompositionMode composition = swfblend::composition(mode);
    const bool byHand = mode == SubtractBlend || mode == InvertBlend;
    const bool layered = byHand || composition != QPainter::CompositionMode_SourceOver;
    QImage layer;
    if (layered) {
        layer = QImage(s->image().size(), swfbitmap::KeptFormat);
        layer.fill(Qt::transparent);
    }
    {
        QPainter p(layered ? &layer : &s->image());
        p.setClipRect(area);
        const QTransform m = QTransform::fromScale(1.0 / SwfTwipsPerPixel, 1.0 / SwfTwipsPerPixel) * placed;
        if (bitmap) {
            p.setTransform(placed);
            paintBitmap(p, bitmap->image(), cx, vm.toBool(arg(a, 5)));
        } else if (field) {
            SwfRenderer(vm.movie(), true).drawItemContent(p, *field, m, cx);
        } else {
            // The clip's scroll rect holds here too: its window, its content moved.
            const SwfDisplayItem *item = vm.itemOf(clip);
            const std::optional<QRectF> scroll = item ? item->scrollRectDrawn() : std::nullopt;
            if (scroll)
                SwfRenderer::clipToScrollWindow(p, *scroll, m);
            SwfRenderer renderer(vm.movie(), true);
            renderer.drawList(p, *clip, SwfDisplayTransform::scrollShift(scroll) * m, cx, 0, false);
        }
    }
    if (byHand)
        composeByHand(*s, layer, area, mode == InvertBlend);
    else if (layered) {
        QPainter p(&s->image());
        p.setClipRect(area);
        p.setCompositionMode(composition);
        p.drawImage(0, 0, layer);
    }
    if (!s->transparent)
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                s->setKept(x, y, s->pixel(x, y));
    return V();
}

// BitmapData.loadBitmap(linkageId): a new transparent bitmap holding the
// pixels of the bitmap exported under that name by the movie the calling
// script belongs to (a loaded movie has its own); undefined when there is
// none.
V bitmapLoadBitmap(SwfAvm1 &vm, const V &self, const Args &a)
{
    const SwfMovie &movie = vm.codeMovie();
    const auto id = movie.exports.constFind(vm.toString(arg(a, 0)).toLower());
    if (id == movie.exports.constEnd())
        return V();
    const auto *bitmap = movie.characterAs<SwfBitmapChar>(*id, SwfCharacter::Bitmap);
    if (!bitmap || bitmap->image.isNull())
        return V();
    vm.grow(qint64(bitmap->image.width()) * bitmap->image.height() * qint64(sizeof(quint32)));
    if (!charged(vm, bitmap->image.rect()))
        return V();
    SwfAvm1Object *loaded = vm.newObject();
    const V proto = vm.getMember(self, QStringLiteral("prototype"));
    if (proto.isObject())
        loaded->proto = proto.o;
    auto state = std::make_unique<BitmapState>();
    *state->pixels = bitmap->image.convertToFormat(swfbitmap::KeptFormat);
    loaded->state = std::move(state);
    return V::object(loaded);
}

} // namespace

std::shared_ptr<const QImage> bitmapPixels(const V &v)
{
    const BitmapState *s = validState(v);
    return s ? s->pixels : nullptr;
}

void installBitmapData(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *display = packageObject(vm, g, QStringLiteral("flash.display"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    SwfAvm1Object *constructor = ctor(vm, display, "BitmapData", bitmapDataConstructor, proto);
    vm.method(constructor, "loadBitmap", bitmapLoadBitmap, 1);
    nativeProperty(vm, proto, "width", bitmapWidth);
    nativeProperty(vm, proto, "height", bitmapHeight);
    nativeProperty(vm, proto, "transparent", bitmapTransparent);
    nativeProperty(vm, proto, "rectangle", bitmapRectangle);
    installMethods(vm, proto, {
        {"getPixel", bitmapGetPixel<false>, 2}, {"getPixel32", bitmapGetPixel<true>, 2},
        {"setPixel", bitmapSetPixel<false>, 3}, {"setPixel32", bitmapSetPixel<true>, 3},
        {"fillRect", bitmapFillRect, 2}, {"hitTest", bitmapHitTest, 5}, {"threshold", bitmapThreshold, 8},
        {"draw", bitmapDraw, 6}, {"pixelDissolve", bitmapPixelDissolve, 6}, {"copyPixels", bitmapCopyPixels, 6},
        {"colorTransform", bitmapColorTransform, 2}, {"clone", bitmapClone}, {"applyFilter", bitmapApplyFilter, 4},
        {"generateFilterRect", bitmapGenerateFilterRect, 2}, {"perlinNoise", bitmapPerlinNoise, 9},
        {"dispose", bitmapDispose}, {"noise", bitmapNoise, 5}, {"floodFill", bitmapFloodFill, 3},
        {"scroll", bitmapScroll, 2}, {"copyChannel", bitmapCopyChannel, 5}, {"merge", bitmapMerge, 7},
        {"paletteMap", bitmapPaletteMap, 7}, {"compare", bitmapCompare, 1},
        {"getColorBoundsRect", bitmapColorBoundsRect, 3},
    });
}

} // namespace vantor::avm1builtins
