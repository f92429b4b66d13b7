// The GLUT window's own parts that need no window system: GLUT's key and
// modifier numbers turned into the kit's codes, and the swap-control lookup.

#include "ofConstants.h"
#include "ofGlutInput.h"
#include "ofGlxSwapControl.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ofGlut;

// The codes the kit delivers for special keys: F1 to F12, then left, up,
// right, down, page up, page down, home, end and insert.
const std::set<int> kDelivered = {257, 258, 259, 260, 261, 262, 263, 264, 265, 266,
                                  267, 268, 356, 357, 358, 359, 360, 361, 362, 363, 364};

// Scans GLUT numbers from -1 to 0x200. Any nonzero code must be 256 plus the GLUT number, for
// example 257 for GLUT's 1, and the codes found must be exactly kDelivered.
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
        // A fresh ModifierKeys for every combination keeps one key's effect from carrying into the
        // next.
        for (int mask : {0, ACTIVE_SHIFT, ACTIVE_CTRL | ACTIVE_ALT}) {
            for (bool down : {true, false}) {
                ModifierKeys keys;
                EXPECT_EQ(keys.special(glut, down, mask).key, 0) << glut << " mask " << mask << " down " << down;
            }
        }
    }
    ModifierKeys keys;
    // The key itself delivers nothing, but the modifiers still come from the mask GLUT passes.
    const Input in = keys.special(KEY_NUM_LOCK, true, ACTIVE_SHIFT);
    EXPECT_EQ(in.modifiers, OF_MODIFIER_SHIFT);  // GLUT's answer still counts
}

// One callback: a special key (down or up) or, with key 0, a character key
// or mouse button; GLUT's modifier answer for it; what the core then gets.
struct Step {
    // 0 selects observe(glutMask), the path taken for character keys and mouse buttons. Any other
    // value is passed to special().
    int glutKey;
    bool down;
    // The mask GLUT reports with this callback.
    int glutMask;
    // Expected modifiers for the step, checked both on the result and on mask() afterwards.
    int wantMods;
    // Expected key code; 0 when the key delivers nothing.
    int wantKey;
};
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Short names for the table below: GLUT's mask bits and the kit's modifier bits.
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
    {"Alt pressed and let go while Shift is held: X says Meta, no callback; motion reads X's state",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {0, false, glutMaskFromX(X_SHIFT_MASK | X_MOD1_MASK), kS | kA, 0},
      {0, false, glutMaskFromX(X_SHIFT_MASK), kS, 0}, {KEY_SHIFT_L, false, S, 0, 0}}},
    {"freeglut's further keys change no modifier",
     {{KEY_SHIFT_L, true, 0, kS, 0}, {KEY_SUPER_L, true, S, kS, 0}, {KEY_NUM_LOCK, false, S, kS, 0},
      {KEY_SUPER_R, false, S, kS, 0}, {KEY_SHIFT_L, false, S, 0, 0}}},
};

class GlutModifierKeys : public ::testing::TestWithParam<Scenario> {};

// Worked trace of the first scenario: Shift L down with GLUT mask 0 already gives kS, because the
// key's own press counts. Shift R up with mask S gives 0, because both keys are released by then
// even though GLUT still reports Shift. Checking mask() after each step keeps the stored state
// equal to what was reported.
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

// Runs every scenario as its own instance, named through ByCaseName.
INSTANTIATE_TEST_SUITE_P(Scenarios, GlutModifierKeys, ::testing::ValuesIn(kScenarios), ByCaseName());

// --- X's numbers: the modifier state and the keys the commands name

TEST(XModifiers, ShiftControlAndMod1AreTheOnlyBitsThatCount) {
    struct Case {
        unsigned xState;
        int glutMask;
    };
    // Lock 2, Mod2 (Num Lock) 16, Mod3 32, Mod4 (Super) 64, Mod5 128.
    const Case cases[] = {{0, 0},      {1, S},       {4, C},    {8, A},       {2, 0},
                          {16, 0},     {32 | 64, 0}, {128, 0},  {1 | 8, S | A}, {0xFF, S | C | A},
                          {1u << 8, 0}};  // a button bit
    // Only X's Shift (1), Control (4) and Mod1 (8) bits map to S, C and A, so 0xFF gives all three
    // and every other bit gives nothing.
    for (const Case& c : cases) EXPECT_EQ(glutMaskFromX(c.xState), c.glutMask) << c.xState;
}

TEST(XNamedKeys, TheCharacterEachNamedKeyIsNamedBy) {
    struct Case {
        unsigned long keysym;
        unsigned char byte;
    };
    // Only the listed keysyms return a byte. Unlisted ones such as 'q', '3', '"' and values above
    // one byte return 0.
    const Case cases[] = {{0xFF09, 9},     {0x20, ' '},  {'\'', '\''}, {'+', '+'}, {'-', '-'},  {'0', '0'},
                          {'1', '1'},      {'2', '2'},   {';', ';'},   {'=', '='}, {'c', 'c'},  {'C', 'C'},
                          {'z', 'z'},      {'Z', 'Z'},   {'v', 'v'},   {'q', 0},   {'3', 0},    {'"', 0},
                          {0xFE20, 0},     {0xFF0D, 0},  {0, 0},       {0x163, 0}, {0x1000063, 0}};
    for (const Case& c : cases) EXPECT_EQ(namedKeyByte(c.keysym), c.byte) << std::hex << c.keysym;
}

// Symbols as X numbers them; per key code two, as X's core mapping gives
// the first group's unshifted and shifted symbols (four here: two groups).
constexpr unsigned long kTab = 0xFF09, kLeftTab = 0xFE20, kDeadGrave = 0xFE50, kEuro = 0x20AC;

// mapping lists perCode keysyms per key code, one code after another. want lists the (keysym,
// byte) pairs expected, in the order namedKeyRebinds returns them.
struct RebindCase {
    const char* name;
    std::vector<unsigned long> mapping;
    int perCode;
    std::vector<std::pair<unsigned long, unsigned char>> want;
};

// freeglut delivers characters (Latin-1) and nothing for these others.
bool deliversLatin1(unsigned long sym) { return sym <= 0xFF; }

// A symbol is rebound only when deliversLatin1 rejects it, it sits on a key code that also carries
// a named key's symbol, and no other code gives it unshifted. Euro on the c key therefore becomes
// 'c'. With perCode 2, a three-entry mapping uses only its first code.
const RebindCase kRebindCases[] = {
    {"Shift and Tab on a US keyboard", {kTab, kLeftTab, kTab, kLeftTab}, 4, {{kLeftTab, 9}}},
    {"the US keyboard's named keys around it",
     {'q', 'Q', 'q', 'Q', kTab, kLeftTab, kTab, kLeftTab, '\'', '"', '\'', '"', '=', '+', '=', '+', ' ', 0, ' ', 0},
     4,
     {{kLeftTab, 9}}},
    {"a shifted character is a key of its own", {'\'', '"'}, 2, {}},
    {"a key the commands do not name", {'q', kDeadGrave}, 2, {}},
    {"a letter key's other symbol gives the letter", {'c', 'C', 'c', kEuro}, 4, {{kEuro, 'c'}}},
    {"one symbol on two named keys goes to the first", {'s', kDeadGrave, 'f', kDeadGrave}, 2, {{kDeadGrave, 's'}}},
    {"a symbol another key gives unshifted stays that key's", {kTab, kLeftTab, kLeftTab, 0}, 2, {}},
    {"no symbol", {' ', 0, ' ', 0}, 2, {}},
    {"a mapping cut short ends with its last whole key code", {kTab, kLeftTab, 'c'}, 2, {{kLeftTab, 9}}},
};

class XNamedKeyRebinds : public ::testing::TestWithParam<RebindCase> {};

TEST_P(XNamedKeyRebinds, OnlySymbolsThatWouldDeliverNothingAreGivenTheNamedKey) {
    const RebindCase& c = GetParam();
    std::vector<std::pair<unsigned long, unsigned char>> got;
    // The order of the result matters, because the comparison is between vectors.
    for (const Rebind& r : namedKeyRebinds(c.mapping, c.perCode, deliversLatin1)) got.push_back({r.keysym, r.byte});
    EXPECT_EQ(got, c.want);
}

INSTANTIATE_TEST_SUITE_P(Mappings, XNamedKeyRebinds, ::testing::ValuesIn(kRebindCases), ByCaseName());

TEST(XNamedKeys, NoMappingNoRebind) {
    // An empty mapping, or zero symbols per code, gives no key codes to scan.
    EXPECT_TRUE(namedKeyRebinds({}, 2, deliversLatin1).empty());
    EXPECT_TRUE(namedKeyRebinds({kTab, kLeftTab}, 0, deliversLatin1).empty());
}

// --- the swap control is only called when the driver lists it

TEST(GlxExtensions, MatchWholeNamesOnly) {
    struct Case {
        const char* list;
        const char* ext;
        bool want;
    };
    // A name matches only as a whole space-separated word. The _tear suffix and the X prefix do
    // not match, a match later in the list still counts, and a null list, an empty list or an
    // empty name give false.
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
