#include <gtest/gtest.h>

#include "tests/support/qt_widgets.h"

namespace {

// Registered before gtest_main runs the tests; gtest owns it.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new kestrel::test::QtApplicationEnvironment);

}  // namespace
