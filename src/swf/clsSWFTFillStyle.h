#pragma once
// A fill style: its FillMode chooses the body (solid, linear or radial
// gradient, focal gradient, bitmap) that holds the values and writes the
// FILLSTYLE or MORPHFILLSTYLE after the type byte.
#include "swf/SWFFill.h"
#include "swf/SWFFillMatrix.h"

namespace vantor {

class SWFFillBody {
public:
    virtual ~SWFFillBody() = default;
    virtual std::shared_ptr<SWFFillBody> Clone() const = 0;
    // The FillStyleType byte written for this body at the version.
    virtual int WrittenType(int fillType, int version, bool morph) const
    {
        (void)version;
        (void)morph;
        return fillType;
    }
    virtual void Save(mdlSWFTag &out, int version, const SWFFillBody *end) const = 0;
    // The placement of gradient and bitmap bodies, null for a solid body.
    virtual SWFFillMatrix *placement() { return nullptr; }
};

class clsSWFTFillStyle : public SWFFill {
public:
    // 0 solid, 1 linear, 2 radial, 3 focal, 4 to 7 the bitmap fills.
    int FillMode() const { return m_mode; }
    // Stores the mode and makes a fresh body for it.
    void setFillMode(int mode);
    int FillType() const override;
    const std::shared_ptr<SWFFillBody> &StyleObject() const { return m_body; }
    void setStyleObject(std::shared_ptr<SWFFillBody> body) { m_body = std::move(body); }

    // The body as its class; a body of another class raises the error of
    // a missing member.
    template <typename T>
    T &body() const
    {
        if (T *b = dynamic_cast<T *>(m_body.get()))
            return *b;
        raiseMissingMember();
    }
    // The centre, angle, scales and explicit matrix of a gradient or bitmap
    // body (the same error for the others).
    SWFFillMatrix &placement() const;
    std::array<int32_t, 6> GetMatrix2() const;
    void SetMatrix2(const std::array<int32_t, 6> &m);

    std::shared_ptr<clsSWFTFillStyle> Copy() const;
    // Without a body nothing is written.
    void Save(mdlSWFTag &out, int version, const SWFFill *end) const override;

private:
    [[noreturn]] static void raiseMissingMember();
    int m_mode = 0;
    std::shared_ptr<SWFFillBody> m_body;
};

} // namespace vantor
