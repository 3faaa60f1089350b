// Where a window that opens under the script editor kept in front goes: the
// nearest place beside the editor that lies wholly on the screen, its other
// coordinate kept as far as the screen allows; left alone when it is clear
// already or no place beside the editor holds it.
#include "ui/script/ScriptEditorClearance.h"

#include <gtest/gtest.h>

using vantor::ScriptEditorClearance;

TEST(ScriptEditorClearance, AWindowUnderTheEditorGoesToTheNearestPlaceBesideIt)
{
    const QRect screen(0, 0, 1600, 1200), shortScreen(0, 0, 1600, 800);
    const QRect editor(400, 300, 700, 400); // x 400..1099, y 300..699
    const struct Case {
        const char *what;
        QRect window, placed;
        QRect area;
    } cases[] = {
        {"clear already", QRect(1200, 300, 200, 150), QRect(1200, 300, 200, 150), screen},
        {"near the left edge: to the left", QRect(420, 450, 200, 150), QRect(200, 450, 200, 150), screen},
        {"near the right edge: to the right", QRect(950, 450, 200, 150), QRect(1100, 450, 200, 150), screen},
        {"near the top: above", QRect(700, 320, 200, 150), QRect(700, 150, 200, 150), screen},
        {"near the bottom: below", QRect(700, 600, 200, 150), QRect(700, 700, 200, 150), screen},
        // No room below on a short screen; beside the editor on the right,
        // moved up into the screen.
        {"kept on the screen", QRect(950, 650, 200, 200), QRect(1100, 600, 200, 200), shortScreen},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScriptEditorClearance::ClearOf(c.window, editor, c.area), c.placed) << c.what;
}

TEST(ScriptEditorClearance, AWindowWithNoRoomBesideTheEditorStays)
{
    const QRect screen(0, 0, 800, 600);
    const QRect editor(50, 40, 700, 520);
    const QRect window(300, 200, 300, 200);
    EXPECT_EQ(ScriptEditorClearance::ClearOf(window, editor, screen), window);
}
