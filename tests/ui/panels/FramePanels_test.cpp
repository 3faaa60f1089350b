// The panels as the program loads them, docked by the selection of the
// current layer: one at a time, the others given back to their forms.
#include "model/timeline/clsObjFrameAction.h"
#include "ui/panels/FramePanels.h"
#include "ui/shell/ScriptEditorLink.h"
#include "PanelFixture.h"

using namespace vantor;

namespace {

class ClearingEditor : public ScriptEditorLink {
public:
    QStringList calls;
    FramePanel *frame = reinterpret_cast<FramePanel *>(1);
    void SetScriptText(int kind, const QString &text) override
    {
        calls << QStringLiteral("SetScriptText(%1,%2)").arg(kind).arg(text);
    }
    void setFrmFrame(FramePanel *panel) override { frame = panel; }
    void setScriptType(int) override {}
    QWidget *window() override { return nullptr; }
    bool docking() const override { return true; }
};

class LoadedPanels : public PanelTest {
protected:
    LoadedPanels()
    {
        LoadFramePanels();
        showHost();
    }
    ~LoadedPanels() override
    {
        setScriptEditorLink(nullptr);
        UnloadFramePanels();
    }
    // The panels whose editing area stands in the key-frame area.
    QList<FramePanelKind> docked()
    {
        QList<FramePanelKind> out;
        for (FramePanelKind kind : {FramePanelKind::BackGround, FramePanelKind::Bitmap, FramePanelKind::Label,
                                    FramePanelKind::Action, FramePanelKind::Sound})
            if (FramePanel *panel = framePanel(kind))
                if (panel->fraEdit()->parentWidget() == main.picEditFrame() && !panel->fraEdit()->isHidden())
                    out << kind;
        return out;
    }
};

TEST_F(LoadedPanels, EachSpanKindDocksItsOwnPanelAlone)
{
    struct Case {
        qint32 type;
        FramePanelKind kind;
    };
    for (const Case c : {Case{1, FramePanelKind::BackGround}, Case{2, FramePanelKind::Label},
                         Case{10, FramePanelKind::Action}, Case{5, FramePanelKind::Sound}}) {
        useLayer(symbolOfType(c.type), QStringLiteral("L"));
        FramePanel *panel = DockSelectedSpan(false);
        ASSERT_NE(panel, nullptr) << c.type;
        EXPECT_EQ(panel, framePanel(c.kind));
        EXPECT_EQ(docked(), QList<FramePanelKind>{c.kind}) << c.type;
    }
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(LoadedPanels, AFolderLayerDocksNothingAndClearsTheEditor)
{
    useLayer(symbolOfType(1), QStringLiteral("背景"));
    DockSelectedSpan(false);
    ClearingEditor editor;
    setScriptEditorLink(&editor);
    useLayer(symbolOfType(16), QStringLiteral("フォルダ"));
    EXPECT_EQ(DockSelectedSpan(false), nullptr);
    EXPECT_TRUE(docked().isEmpty());
    EXPECT_EQ(editor.frame, nullptr);
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("SetScriptText(4,)")});
    main.m_editLayer = nullptr;
    EXPECT_EQ(DockSelectedSpan(false), nullptr);
}

TEST_F(LoadedPanels, AClassTimelineDocksTheActionPanel)
{
    auto span = useLayer(symbolOfType(10), QStringLiteral("class"));
    span->ObjectAs<clsObjFrameAction>()->setEScriptMode(0);
    EXPECT_EQ(DockSelectedSpan(true), framePanel(FramePanelKind::Action));
    EXPECT_EQ(span->ObjectAs<clsObjFrameAction>()->eScriptMode(), -1);
}

TEST_F(LoadedPanels, ASpanWithoutAPanelDocksNone)
{
    auto span = useLayer(symbolOfType(1), QStringLiteral("?"));
    span->setSymbolType(0);
    EXPECT_EQ(DockSelectedSpan(false), nullptr);
    EXPECT_TRUE(docked().isEmpty());
}

} // namespace

namespace {

TEST_F(LoadedPanels, TheMainWindowMayGoFirstWithAPanelDocked)
{
    useLayer(symbolOfType(2), QStringLiteral("ラベル"));
    FramePanel *panel = DockSelectedSpan(false);
    ASSERT_NE(panel, nullptr);
    // The key-frame area goes with its window, and the docked area with it.
    delete main.picEditFrame();
    EXPECT_EQ(panel->fraEdit(), nullptr);
    UnloadFramePanels();
    EXPECT_EQ(framePanel(FramePanelKind::Label), nullptr);
}

} // namespace
