#pragma once
// One frame span of a layer: a run of frames, from StartFrame for DispCount
// frames, and the one object that stands on the layer meanwhile. The span
// makes that object from its type code (SymbolType) and owns it.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/clsLayerObjElement.h"

#include <QtGlobal>
#include <memory>
#include <type_traits>
#include <variant>

namespace vantor {

class clsCSV;
class clsLayerFolder;
class clsObjBackGround;
class clsObjFrameAction;
class clsObjFrameLabel;
class clsObjSound;

// The object a span places: nothing, one of the frame objects, the folder
// object, or a placed display object through its element interface.
using SpanObject = std::variant<std::monostate, std::shared_ptr<clsObjBackGround>, std::shared_ptr<clsObjFrameLabel>,
                                std::shared_ptr<clsObjFrameAction>, std::shared_ptr<clsObjSound>,
                                std::shared_ptr<clsLayerFolder>, std::shared_ptr<clsLayerObjElement>>;

class clsLayerObject {
public:
    clsLayerObject() = default;
    // A span holding a new object of the code's class, as setSymbolType
    // makes it (a layer's reading makes every span so).
    explicit clsLayerObject(qint32 code);
    clsLayerObject(const clsLayerObject &) = default;
    clsLayerObject(clsLayerObject &&) noexcept = default;
    // Taking another span's frames steps SpanFramesRevision, as every change
    // of a span's frames does.
    clsLayerObject &operator=(const clsLayerObject &other);
    clsLayerObject &operator=(clsLayerObject &&other) noexcept;

    const SpanObject &Object() const { return m_object; }
    // Stores the reference as given; SymbolType stays.
    void setObject(SpanObject object);
    bool hasObject() const;
    // The object when it is of class T (display object classes included), else none.
    template <typename T>
    std::shared_ptr<T> ObjectAs() const;
    // The display object, none for the other kinds.
    std::shared_ptr<clsLayerObjElement> Element() const;

    // The frame setters refuse a start or length below 1 and an end before
    // the start (&H80040000 "範囲外の数値が設定されました。").
    qint32 StartFrame() const { return m_start; }
    void setStartFrame(qint32 frame);
    qint32 DispCount() const { return m_count; }
    void setDispCount(qint32 count);
    qint32 endFrame() const { return qint32(qint64(m_start) + m_count - 1); }
    void setEndFrame(qint32 frame);
    bool blTween() const { return m_tween; }
    void setBlTween(bool v) { ModelRevision::Step(); m_tween = v; }
    bool blFixed() const { return m_fixed; }
    void setBlFixed(bool v) { ModelRevision::Step(); m_fixed = v; }
    bool blVisible() const { return m_visible; }
    void setBlVisible(bool v) { ModelRevision::Step(); m_visible = v; }

    qint32 SymbolType() const { return m_type; }
    // Replaces the object by a new one of the code's class (none for codes
    // without one).
    void setSymbolType(qint32 code);

    bool CheckFrame(qint32 frame) const { return frame >= m_start && qint64(frame) - m_start < m_count; }

    std::shared_ptr<clsLayerObject> Copy() const;
    // Frames and flags, then the object: a copy replacing dest's, or with
    // keepTarget what the two objects share copied into dest's own object.
    // An empty dest is made with this span's code.
    void CopyTo(std::shared_ptr<clsLayerObject> &dest, bool keepTarget) const;

    // Start, length, fixed, tweened, visible, then the object's record; the row ended.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    // The frames (through setFrames) and the flags and code of other; the object apart.
    void takeFramesAndFlags(const clsLayerObject &other) noexcept;
    // Where the setters and assignments change the frames (Load sets them
    // as read); steps the revision when they do change.
    void setFrames(qint32 start, qint32 count) noexcept;

    SpanObject m_object;
    qint32 m_start = 1;
    qint32 m_count = 1;
    bool m_tween = false;
    bool m_fixed = false;
    bool m_visible = true;
    qint32 m_type = 0;
};

namespace detail {
template <typename T, typename V>
std::shared_ptr<T> spanObjectAs(const V &object)
{
    if constexpr (std::is_base_of_v<clsLayerObjElement, T>) {
        if (auto p = std::get_if<std::shared_ptr<clsLayerObjElement>>(&object))
            return std::dynamic_pointer_cast<T>(*p);
        return nullptr;
    } else {
        if (auto p = std::get_if<std::shared_ptr<T>>(&object))
            return *p;
        return nullptr;
    }
}
} // namespace detail

template <typename T>
std::shared_ptr<T> clsLayerObject::ObjectAs() const
{
    return detail::spanObjectAs<T>(m_object);
}

} // namespace vantor
