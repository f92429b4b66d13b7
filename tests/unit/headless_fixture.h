#pragma once
// Each test with a fresh headless session: the window, the manual clock and
// the main-loop core, set up before and put back after.

#include "support/headless_session.h"

#include "ofBaseApp.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test, protected HeadlessSession {
protected:
    void SetUp() override { open(); }
    void TearDown() override { close(); }
};
