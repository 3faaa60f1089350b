#pragma once
// A fill style: its FillMode chooses the body (solid, linear or radial
// gradient, focal gradient, bitmap) that holds the values and makes the
// FILLSTYLE or MORPHFILLSTYLE record written for them.
#include "swf/SWFFill.h"
#include "swf/SWFFillMatrix.h"

namespace vantor {

// The records a fill is written as: its FILLSTYLE, or with an end body that
// pairs with it, the MORPHFILLSTYLE of start and end; with the parts of
// their matrices.
struct SWFFillRecords {
    SWFFillStyleRecord start, end;
    SWFMatrixParts startParts, endParts;
    bool pair = false;
};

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
    // Fills in the records after their type (set in w.start): version the
    // shape's, targetVersion the movie's, end the end body of a morph.
    virtual void MakeRecords(int version, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const = 0;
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
    // The records Save writes; false without a body, which writes nothing.
    bool MakeRecords(int version, int targetVersion, const SWFFill *end, SWFFillRecords &w) const;
    static void WriteRecords(mdlSWFTag &out, int version, const SWFFillRecords &w);
    void Save(mdlSWFTag &out, int version, const SWFFill *end) const override;

private:
    [[noreturn]] static void raiseMissingMember();
    int m_mode = 0;
    std::shared_ptr<SWFFillBody> m_body;
};

} // namespace vantor
