#pragma once
// DefineButton2 (34), or DefineButton (7): a button's state records and its
// on(...) handlers. A record serves every state that shows the same symbol
// with the same offset and colour; states without a symbol of their own
// look like the up state and join its record.
#include "swf/SWFScriptServices.h"
#include "swf/clsSWFTag.h"

#include <memory>
#include <vector>

namespace vantor {

class clsButtonMatrix;

class clsSWFTagDefineButton : public clsSWFTag {
public:
    clsSWFTagDefineButton();

    int Ver = 1; // 1 DefineButton, 2 DefineButton2
    int TagNum() const override { return Ver == 1 ? swftag::DefineButton : Ver == 2 ? swftag::DefineButton2 : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }

    int depth = 0;
    int UpSymbolID = 0, DownSymbolID = 0, OverSymbolID = 0, HitTestSymbolID = 0;
    // The hit-test state is written with matrixUP.
    std::shared_ptr<clsButtonMatrix> matrixUP, matrixDown, matrixOver;

    const std::vector<SWFCompiledHandler> &Actions() const { return m_actions; }
    // Compiles the script's on(...) handlers; ok false (and no actions) when
    // one does not parse or compile. An empty script keeps the actions.
    void SetAnction(const QString &script, bool &ok);

    void Save(mdlSWFTag &out) override;

private:
    enum State { Up = 1, Over = 2, Down = 4, HitTest = 8 };
    static bool IsSameStateLook(const clsButtonMatrix &a, const clsButtonMatrix &b);
    int GetStateFlags(int symbolID, const clsButtonMatrix &m);
    void saveRecords(mdlSWFTag &out, bool withColour);

    int m_id = 0;
    std::vector<SWFCompiledHandler> m_actions;
    int m_written = 0; // the states a record already covers
};

} // namespace vantor
