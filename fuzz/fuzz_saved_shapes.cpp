// Arbitrary bytes as the editor's "SavedShapes.xml": start-up reads the file,
// "L" loads the last record (the other records by index too), the outline is
// drawn plain and filled and a point is dragged, then "S" saves. Checked:
// both key frames keep one count, every load and save ends at the document,
// and from the file written every record loads exactly as it did before.

#include "fuzz_env.h"
#include "support/headless_session.h"

#include "testApp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

namespace {

HeadlessSession session;
ofAppHeadlessWindow& window = session.window;

bool samePoints(const std::vector<ofxPoint2f>& a, const std::vector<ofxPoint2f>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i].x, &b[i].x, sizeof(float)) != 0 || std::memcmp(&a[i].y, &b[i].y, sizeof(float)) != 0)
            return false;
    }
    return true;
}

std::vector<ofxPoint2f> asWritten(std::vector<ofxPoint2f> points) {
    for (ofxPoint2f& p : points) {
        char x[512], y[512];
        std::snprintf(x, sizeof x, "%f", static_cast<double>(p.x));
        std::snprintf(y, sizeof y, "%f", static_cast<double>(p.y));
        p = ofxPoint2f(static_cast<float>(std::strtod(x, nullptr)), static_cast<float>(std::strtod(y, nullptr)));
    }
    return points;
}

void checkSound(testApp* app) {
    FUZZ_CHECK(app->startShape.size() == app->endShape.size());
    FUZZ_CHECK(app->xml.getPushLevel() == 0);
}

// A fresh start, as the program makes it: setup reads data/SavedShapes.xml.
testApp* startApp() {
    session.open();
    testApp* app = session.start(new testApp);
    window.frame();
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzenv::enterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzenv::clearData();
    fuzzenv::writeFile("data/SavedShapes.xml", data, size);

    testApp* app = startApp();
    window.keyPress('h');  // hides the help screen
    checkSound(app);

    window.keyPress('L');
    checkSound(app);
    window.frame();
    // The filled preview of whatever was loaded.
    window.keyPress('V');
    window.frame();
    window.keyRelease('V');

    // Press where the first point is drawn and drag it, then with Alt (scale)
    // and Shift (move all).
    if (!app->currentShape().empty()) {
        const ofxPoint2f& p = app->currentShape()[0];
        double px = app->origin.x + static_cast<double>(p.x) * app->zoom;
        double py = app->origin.y + static_cast<double>(p.y) * app->zoom;
        int x = px > -1e6 && px < 1e6 ? static_cast<int>(px) : 0;
        int y = py > -1e6 && py < 1e6 ? static_cast<int>(py) : 0;
        for (int mods : {0, OF_MODIFIER_ALT, OF_MODIFIER_SHIFT}) {
            window.mousePress(x, y, 0, mods);
            window.mouseDrag(x + 13, y - 7);
            window.mouseRelease(x + 13, y - 7, 0, mods);
            checkSound(app);
        }
        window.frame();
    }

    int records = app->xml.getNumTags("Animation");
    for (int k : {0, records / 2, records - 1}) {
        app->loadAnimation(k);
        checkSound(app);
    }

    // Every record as the loader reads it, before the save.
    std::vector<std::vector<ofxPoint2f>> before;
    for (int k = 0; k < records; ++k) {
        app->loadAnimation(k);
        before.push_back(app->startShape);
        before.push_back(app->endShape);
    }
    window.keyPress('S');
    checkSound(app);
    FUZZ_CHECK(app->xml.getNumTags("Animation") == records + 1);

    // The new record holds the key frames as "%f" wrote them.
    before.push_back(asWritten(app->startShape));
    before.push_back(asWritten(app->endShape));

    // The next start reads every record back as it was, the new one too.
    session.close();
    app = startApp();
    FUZZ_CHECK(app->xml.getNumTags("Animation") == records + 1);
    for (int k = 0; k <= records; ++k) {
        app->loadAnimation(k);
        FUZZ_CHECK(samePoints(app->startShape, before[2 * k]));
        FUZZ_CHECK(samePoints(app->endShape, before[2 * k + 1]));
    }
    session.close();
    return 0;
}
