// Linked into every test program that makes windows: the program's start, as the programs
// have it (COM and the common controls), before the first test and so before the first window.
#include <gtest/gtest.h>

#include "application.h"

namespace {
class ApplicationStart : public testing::Environment {
public:
  void SetUp() override { Application.Initialize(); }
};

testing::Environment* const kApplicationStart = testing::AddGlobalTestEnvironment(new ApplicationStart);
}  // namespace
