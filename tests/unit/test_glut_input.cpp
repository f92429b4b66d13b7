// The GLUT window's own parts that need no window system: GLUT's key and
// modifier numbers turned into the kit's codes, and the swap-control lookup.

#include "ofConstants.h"
#include "ofGlutInput.h"
#include "ofGlxSwapControl.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace ofGlut;

// The codes the kit delivers for special keys: F1 to F12, then left, up,
// right, down, page up, page down, home, end and insert.
const std::set<int> kDelivered = {257, 258, 259, 260, 261, 262, 263, 264, 265, 266,
                                  267, 268, 356, 357, 358, 359, 360, 361, 362, 363, 364};

TEST(GlutSpecialKeys, ExactlyTheClassicGlutKeysGetACode) {
    std::set<int> got;
    for (int glut = -1; glut <= 0x200; ++glut) {
        const int code = specialKeyCode(glut);
        if (code == 0) continue;
        EXPECT_EQ(code, 256 + glut) << glut;
        got.insert(code);
    }
    EXPECT_EQ(got, kDelivered);
    EXPECT_EQ(specialKeyCode(KEY_F1), OF_KEY_F1);
    EXPECT_EQ(specialKeyCode(KEY_F12), OF_KEY_F12);
    EXPECT_EQ(specialKeyCode(KEY_LEFT), OF_KEY_LEFT);
    EXPECT_EQ(specialKeyCode(KEY_INSERT), OF_KEY_INSERT);
}

TEST(GlutSpecialKeys, FreeglutsFurtherKeysDeliverNothingWhateverTheModifiers) {
    for (int glut : {KEY_NUM_LOCK, KEY_BEGIN, KEY_DELETE, KEY_SUPER_L, KEY_SUPER_R, KEY_SHIFT_L, KEY_SHIFT_R,
                     KEY_CTRL_L, KEY_CTRL_R, KEY_ALT_L, KEY_ALT_R}) {
        for (int mask : {0, ACTIVE_SHIFT, ACTIVE_CTRL | ACTIVE_ALT}) {
            for (bool down : {true, false}) {
                ModifierKeys keys;
                EXPECT_EQ(keys.special(glut, down, mask).key, 0) << glut << " mask " << mask << " down " << down;
            }
        }
    }
    ModifierKeys keys;
    const Input in = keys.special(KEY_NUM_LOCK, true, ACTIVE_SHIFT);
    EXPECT_EQ(in.modifiers, OF_MODIFIER_SHIFT);  // GLUT's answer still counts
}

// One callback: a special key (down or up) or, with key 0, a character key
// or mouse button; GLUT's modifier answer for it; what the core then gets.
struct Step {
    int glutKey;
    bool down;
    int glutMask;
    int wantMods;
    int wantKey;
};
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

constexpr int S = ACTIVE_SHIFT, C = ACTIVE_CTRL, A = ACTIVE_ALT;
constexpr int kS = OF_MODIFIER_SHIFT, kC = OF_MODIFIER_CONTROL, kA = OF_MODIFIER_ALT;

// GLUT answers with the state just before the event, so a modifier key's own
// press is not in the mask given with it, and its release still is.
const Scenario kScenarios[] = {
    {"two Shift keys, the first let go first",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SHIFT_R, true, S, kS, 0}, {KEY_SHIFT_L, false, S, kS, 0},
      {0, false, S, kS, 0}, {KEY_SHIFT_R, false, S, 0, 0}}},
    {"two Shift keys, the second let go first",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SHIFT_R, true, S, kS, 0}, {KEY_SHIFT_R, false, S, kS, 0},
      {KEY_SHIFT_L, false, S, 0, 0}}},
    {"two Control keys",
     {{KEY_CTRL_R, true, 0, kC, 0}, {KEY_CTRL_L, true, C, kC, 0}, {KEY_CTRL_R, false, C, kC, 0},
      {KEY_CTRL_L, false, C, 0, 0}}},
    {"two Alt keys",
     {{KEY_ALT_L, true, 0, kA, 0}, {KEY_ALT_R, true, A, kA, 0}, {KEY_ALT_L, false, A, kA, 0},
      {KEY_ALT_R, false, A, 0, 0}}},
    {"one key of each pair, let go one by one",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_ALT_R, true, S, kS | kA, 0}, {KEY_CTRL_L, true, S | A, kS | kC | kA, 0},
      {KEY_SHIFT_L, false, S | C | A, kC | kA, 0}, {KEY_ALT_R, false, C | A, kC, 0}, {KEY_CTRL_L, false, C, 0, 0}}},
    {"a key press repeated while held",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SHIFT_L, true, S, kS, 0}, {KEY_SHIFT_L, false, S, 0, 0}}},
    {"special keys carry GLUT's answer",
     {{KEY_F1, true, S | A, kS | kA, OF_KEY_F1}, {KEY_INSERT, false, 0, 0, OF_KEY_INSERT}}},
    {"GLUT says Shift is up: both keys are (let go while the window had no focus)",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SHIFT_R, true, S, kS, 0}, {0, false, 0, 0, 0},
      {KEY_SHIFT_R, false, 0, 0, 0}, {0, false, 0, 0, 0}}},
    {"held before the window saw it, then let go",
     {{0, false, C, kC, 0}, {KEY_CTRL_L, false, C, 0, 0}, {0, false, 0, 0, 0}}},
    {"held before the window saw it; the other key of the pair comes and goes",
     {{0, false, S, kS, 0}, {KEY_SHIFT_R, true, S, kS, 0}, {KEY_SHIFT_R, false, S, kS, 0},
      {KEY_SHIFT_L, false, S, 0, 0}}},
    {"a button callback's answer adds a modifier the keys did not report",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {0, false, S | C, kS | kC, 0}, {KEY_CTRL_R, false, S | C, kS, 0},
      {KEY_SHIFT_L, false, S, 0, 0}}},
    {"a release the window never saw the press of",
     {{KEY_ALT_L, true, 0, kA, 0}, {KEY_ALT_R, false, A, kA, 0}, {KEY_ALT_L, false, A, 0, 0}}},
    {"freeglut's further keys change no modifier",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SUPER_L, true, S, kS, 0}, {KEY_NUM_LOCK, false, S, kS, 0},
      {KEY_SUPER_R, false, S, kS, 0}, {KEY_SHIFT_L, false, S, 0, 0}}},
};

class GlutModifierKeys : public ::testing::TestWithParam<Scenario> {};

TEST_P(GlutModifierKeys, MaskFollowsEveryKeyOfEachPair) {
    ModifierKeys keys;
    int n = 0;
    for (const Step& step : GetParam().steps) {
        ++n;
        if (step.glutKey == 0) {
            EXPECT_EQ(keys.observe(step.glutMask), step.wantMods) << "step " << n;
        } else {
            const Input in = keys.special(step.glutKey, step.down, step.glutMask);
            EXPECT_EQ(in.modifiers, step.wantMods) << "step " << n;
            EXPECT_EQ(in.key, step.wantKey) << "step " << n;
        }
        EXPECT_EQ(keys.mask(), step.wantMods) << "step " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GlutModifierKeys, ::testing::ValuesIn(kScenarios), ByCaseName());

// --- the swap control is only called when the driver lists it

TEST(GlxExtensions, MatchWholeNamesOnly) {
    struct Case {
        const char* list;
        const char* ext;
        bool want;
    };
    const Case cases[] = {
        {"GLX_ARB_create_context GLX_EXT_swap_control GLX_OML_swap_method", "GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control_tear GLX_OML_swap_method", "GLX_EXT_swap_control", false},
        {"GLX_XEXT_swap_control", "GLX_EXT_swap_control", false},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
        {"GLX_OML_swap_method", "GLX_MESA_swap_control", false},
        {"", "GLX_SGI_swap_control", false},
        {nullptr, "GLX_SGI_swap_control", false},
        {"GLX_SGI_swap_control", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ofGlxHasExtension(c.list, c.ext), c.want) << (c.list ? c.list : "(null)") << " / " << c.ext;
}

}  // namespace
