#include "GuiTestEnvironment.h"

namespace {
const auto *registered = ::testing::AddGlobalTestEnvironment(new vantor::test::GuiTestEnvironment("test_media"));
} // namespace
