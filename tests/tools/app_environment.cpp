#include "GuiTestEnvironment.h"

namespace {
// Image plug-ins for the pictures the media project is made of.
const auto *registered = ::testing::AddGlobalTestEnvironment(new vantor::test::GuiTestEnvironment("test_tools"));
} // namespace
