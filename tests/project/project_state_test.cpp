// The project as the main window holds it: a fresh project, New, and the
// library's set semantics.
#include "ProjectFixture.h"

#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsFontAdmin.h"
#include "model/timeline/ProjectSWFVersion.h"

using namespace vantor;
using namespace vantor::test;

namespace {

class ProjectStateTest : public ProjectTest {};

} // namespace

// The background layer counts as a layer but not as a library symbol: its symbol has ID -1,
// outside the positive IDs given to library symbols, and the library count stays 0.
TEST_F(ProjectStateTest, FreshProjectHoldsOneFixedBackgroundLayer)
{
    ProjectState project;
    ASSERT_EQ(project.colMainLayer()->Count(), 1);
    const auto &background = project.colMainLayer()->Item(1);
    EXPECT_EQ(background->SymbolData()->eType(), SymbolTypeCode::BackGround);
    EXPECT_EQ(background->SymbolData()->ID(), -1);
    ASSERT_EQ(background->ObjectCount(), 1);
    EXPECT_TRUE(background->FastObject()->blFixed());
    EXPECT_EQ(project.colSymbol()->Count(), 0);
    EXPECT_EQ(project.MainWidth(), 320);
    EXPECT_EQ(project.SWFVersion(), 6);
    // The free function takes no project, so it reads a version kept outside the object, and that
    // one must agree with the project's own 6.
    EXPECT_EQ(ProjectSWFVersion(), 6);
    EXPECT_TRUE(project.ProjectFolder().isEmpty());
}

TEST_F(ProjectStateTest, NewKeepsTheMovieValuesAndFollowsTheVersionForFonts)
{
    ProjectState project;
    project.setSWFVersion(4);
    project.setMainWidth(550);
    // The folder is everything up to and including the last backslash, so "\home\me\a.vpj" gives
    // "\home\me\" and a file name can be appended directly.
    project.setProjectPath(QStringLiteral("\\home\\me\\a.vpj"));
    EXPECT_EQ(project.ProjectFolder(), QStringLiteral("\\home\\me\\"));
    addSymbol(project, SymbolTypeCode::Sprite, 1);
    setNextWavFileNum(5);
    project.NewProject();
    EXPECT_EQ(project.colSymbol()->Count(), 0);
    EXPECT_EQ(project.colMainLayer()->Count(), 1);
    EXPECT_TRUE(project.ProjectPath().isEmpty());
    EXPECT_EQ(project.MainWidth(), 550);
    // Version 4 outlives NewProject and is below 5, so the font admin ends up in Shift-JIS mode.
    EXPECT_TRUE(project.inFontAdmin()->blSJis());
    EXPECT_EQ(NextWavFileNum(), 1);
}

TEST_F(ProjectStateTest, SettingTheLibraryEmptiesTheOldOneButNeverItself)
{
    ProjectState project;
    addSymbol(project, SymbolTypeCode::Sprite, 1);
    // This copy of the pointer keeps the old collection alive after the project lets go of it, so
    // its count can still be read. Since the setter empties the collection it replaces, passing in
    // the one already held must be a no-op, or the sprite would be lost.
    const auto held = project.colSymbol();
    project.setColSymbol(held);
    EXPECT_EQ(held->Count(), 1);
    project.setColSymbol(std::make_shared<SymbolCollection>());
    EXPECT_EQ(held->Count(), 0);
    EXPECT_NE(project.colSymbol(), held);
}
