#pragma once
// Each test with a fresh headless session: the window, the manual clock and
// the main-loop core, set up before and put back after.

#include "support/headless_session.h"
#include "support/scratch_folder.h"

#include "ofBaseApp.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test, protected HeadlessSession {
protected:
    void SetUp() override { open(); }
    void TearDown() override { close(); }
};

// The same in a fresh folder holding an empty data/: made before the app
// starts, so set-up reads from it, and removed after the app's exit.
class HeadlessInFolderTest : public HeadlessTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        HeadlessTest::SetUp();
    }
    ScratchFolder folder;
};
