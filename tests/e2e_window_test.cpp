// The window and the world on the real program, as a window manager and
// the user see them: the minimum size tessel asks for, read back as a
// window manager reads it, and a window made smaller than the world while
// running, which holds the world until it is grown back.
//
// Without arguments the 256 x 256 world fills the 512 x 512 window at zoom 2.
#include "tests/support/e2efixture.h"
#include "tests/support/overlayreader.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class EndToEndWindow : public EndToEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EndToEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(launchFocused({}, &picture));
    }

    void type(char character) { ASSERT_TRUE(typeCharacter(display, character)); }

    // Resizes the window as a window manager would, and waits for it.
    void resizeTo(int width, int height) {
        XResizeWindow(display, window, unsigned(width), unsigned(height));
        XSync(display, False);
        const WindowSize size = waitForWindowSize(display, window, {width, height}, 3000);
        ASSERT_EQ(size.width, width);
        ASSERT_EQ(size.height, height);
    }

    // Polls standard error until it holds `text`; gives all of it.
    std::string waitForStderr(const std::string& text, int timeoutMs = 3000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string said = readStderr(program);
        while (said.find(text) == std::string::npos && Clock::now() < deadline) {
            sleepFor(20);
            said = readStderr(program);
        }
        return said;
    }

    WindowPicture picture;
};

// The world can have a home of its own, so the window is tied to no size:
// it used to ask never to be smaller than the world.
TEST_F(EndToEndWindow, TiesTheWindowToNoSize) {
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, hints, &supplied));
    EXPECT_TRUE(hints->flags & PMinSize);
    EXPECT_EQ(hints->min_width, 1);
    EXPECT_EQ(hints->min_height, 1);
    XFree(hints);
}

// The window shrinks far below the world, which moves into a home of its
// own; there the seed runs at 10 a second and goes on; stopped, the window
// grows back, and the picture is the seed's generation that the overlay
// names, cell for cell. The world used to be held until the window grew.
// (The window changes size while the world is stopped: a frame that comes
// between the server's new size and the reshape callback can step a back
// buffer the driver has just replaced.)
TEST_F(EndToEndWindow, ShrunkBelowTheWorldRunsOnAndStaysExact) {
    const Spots seed = shownCells(picture);
    ASSERT_EQ(seed.size(), 5u);
    for (int i = 0; i < 4; ++i)
        type(',');  // full, 60, 30, 20, 10 a second
    type('n');
    ASSERT_NO_FATAL_FAILURE(resizeTo(300, 120));
    sleepFor(300);
    type('g');
    sleepFor(600);
    long long before = -1, after = -1;
    char fps[32];
    const std::string first = readOverlayText(capturePicture(display, window), 5, 5, 30);
    ASSERT_EQ(std::sscanf(first.c_str(), "gen: %lld  fps: %31s", &before, fps), 2) << first;
    sleepFor(800);
    const std::string second = readOverlayText(capturePicture(display, window), 5, 5, 30);
    ASSERT_EQ(std::sscanf(second.c_str(), "gen: %lld  fps: %31s", &after, fps), 2) << second;
    EXPECT_GT(after, before) << "the world runs on in the small window";
    EXPECT_EQ(readStderr(program).find("held"), std::string::npos) << readStderr(program);
    type('g');
    sleepFor(300);

    ASSERT_NO_FATAL_FAILURE(resizeTo(512, 512));
    sleepFor(300);
    type('n');
    picture = waitForSteadyPicture(display, window, 300, 3000);
    const Spots shown = shownCells(picture);
    type('n');
    picture = waitForUpdate(display, window, picture);
    long long generation = -2;
    const std::string info = readOverlayText(picture, 5, 5, 50);
    ASSERT_EQ(std::sscanf(info.c_str(), "gen: %lld  fps: %31s", &generation, fps), 2) << info;
    EXPECT_GE(generation, after);
    Spots expected = seed;
    for (long long g = 0; g < generation; ++g)
        expected = stepLife(expected);
    EXPECT_EQ(shown, expected) << "the picture at generation " << generation;
}

}  // namespace
