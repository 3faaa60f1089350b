#include "GuiTestEnvironment.h"

namespace {
// Image plug-ins (JPEG, GIF) for the media loader's readers.
const auto *registered = ::testing::AddGlobalTestEnvironment(new vantor::test::GuiTestEnvironment("test_project"));
} // namespace
