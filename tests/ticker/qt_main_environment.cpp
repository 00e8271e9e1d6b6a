#include <gtest/gtest.h>

#include "tests/ticker/qt_support.h"

namespace {

// Registered before gtest_main runs the tests; gtest owns it.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new kestrel::test::QtEnvironment);

}  // namespace
