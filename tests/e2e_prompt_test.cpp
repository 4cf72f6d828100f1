// The prompt of the real program, typed with real keys: open, save as RLE
// and as PNG (read back with libpng against the window's pixels), the
// question before replacing, go to generation to the exact generation and
// stopped early, a rule, and each prompt's history across two runs.
#include "tests/fixtures/patternfiles.h"
#include "tests/support/e2efixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The R-pentomino of the default start, `generations` on, in cells.
Spots rPentomino(int generations) {
    Spots cells = shifted({{1, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, 128, 128);
    for (int g = 0; g < generations; ++g)
        cells = stepLife(cells);
    return cells;
}

class EndToEndPrompt : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        // The histories go into the test's own folder, never the user's.
        setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    }

    // Starts tessel in the test's folder, so that saves land there.
    void start(const std::vector<std::string>& args = {}) {
        WindowPicture firstFrame;
        ASSERT_NO_FATAL_FAILURE(launchInFolder(folder, args, &firstFrame));
    }

    void control(KeySym key) { ASSERT_TRUE(tapKey(display, key, controlModifier)); }
    void type(const std::string& text) { ASSERT_TRUE(typeText(display, text)); }

    // Opens the prompt of Ctrl+`key`, empties its line, types `text` and Enter.
    void enterAt(KeySym key, const std::string& text) {
        control(key);
        control(XK_u);
        type(text + "\n");
    }

    // Waits for the stdout line after the `before` lines seen so far.
    std::string nextLine(std::size_t before, int timeoutMs = 10000) {
        const std::vector<std::string> lines =
            splitLines(waitForStdoutLines(program, before + 1, timeoutMs));
        return lines.size() > before ? lines[before] : "";
    }

    std::size_t linesSoFar() { return splitLines(readStdout(program)).size(); }
};

TEST_F(EndToEndPrompt, OpenShowsTheFileAndEscapeClosesThePromptWithoutQuitting) {
    const std::string path =
        writePattern("glider.rle", "#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n");
    ASSERT_NO_FATAL_FAILURE(start());
    control(XK_o);
    type("x\x1b");  // Escape only closes the prompt
    sleepFor(300);
    EXPECT_TRUE(isRunning(program));
    enterAt(XK_o, path);
    EXPECT_EQ(nextLine(0), "Glider");
    // The glider centred on the 256 x 256 world, its top row on top.
    const Spots glider = {{128, 129}, {129, 128}, {127, 127}, {128, 127}, {129, 127}};
    EXPECT_EQ(greenPixels(waitForGreen(display, window, scaled(glider, 2), 5000)),
              scaled(glider, 2));
    // A refused file keeps the prompt open with its line; Escape closes it.
    enterAt(XK_o, folder + "/missing.rle");
    EXPECT_EQ(nextLine(1), "Couldn't open pattern file '" + folder + "/missing.rle'");
    type("\x1b");
    EXPECT_EQ(greenPixels(waitForGreen(display, window, scaled(glider, 2), 3000)),
              scaled(glider, 2));
    EXPECT_TRUE(isRunning(program));
    EXPECT_EQ(readStderr(program), "");
}

// The PNG's pixels, rows top-down as 0xRRGGBB; empty when unreadable.
std::vector<std::uint32_t> readPng(const std::string& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    *width = int(image.width);
    *height = int(image.height);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return pixels;
}

TEST_F(EndToEndPrompt, SaveAsWritesRleAndThePictureAndAsksBeforeReplacing) {
    ASSERT_NO_FATAL_FAILURE(start());
    type("n");  // the overlay shows in the picture too
    // Prefilled with the name "s" would give.
    control(XK_s);
    type("\n");
    EXPECT_EQ(nextLine(0), "Saved 5 cells to tessel-0.rle");
    EXPECT_EQ(readFile(folder + "/tessel-0.rle").substr(0, 16), "#CXRLE Pos=0,-3\n");

    enterAt(XK_s, "picture.png");
    EXPECT_EQ(nextLine(1), "Saved the window's picture, 512 x 512 pixels, to picture.png");
    const WindowPicture shown = waitForSteadyPicture(display, window, 300, 3000);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> png = readPng(folder + "/picture.png", &width, &height);
    ASSERT_EQ(width, 512);
    ASSERT_EQ(height, 512);
    // The saved picture is the window's, overlay and all (stopped, its
    // rate stays 0.00), without the prompt that asked for it.
    // Pixels off the screen can't be read from it.
    int differing = 0, compared = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = shown.pixels[std::size_t(y) * 512 + x];
            if (!isKnown(pixel))
                continue;
            ++compared;
            differing += png[std::size_t(y) * 512 + x] != pixel;
        }
    EXPECT_GT(compared, 200000);
    EXPECT_EQ(differing, 0);

    // Saved again under the same name: asked, and only "y" replaces it.
    const std::string before = readFile(folder + "/picture.png");
    type(" ");
    enterAt(XK_s, "picture.png");
    type("n\x1b");
    sleepFor(300);
    EXPECT_EQ(readFile(folder + "/picture.png"), before);
    EXPECT_EQ(linesSoFar(), 2u);
    enterAt(XK_s, "picture.png");
    type("y");
    EXPECT_EQ(nextLine(2), "Saved the window's picture, 512 x 512 pixels, to picture.png");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"tessel-0.rle", "picture.png", "state"}));
    EXPECT_EQ(readStderr(program), "");
}

TEST_F(EndToEndPrompt, GoToGenerationStopsThereAndAnyKeyStopsItEarly) {
    ASSERT_NO_FATAL_FAILURE(start());
    enterAt(XK_g, "300");
    EXPECT_EQ(nextLine(0, 30000), "Reached generation 300");
    EXPECT_EQ(greenPixels(waitForGreen(display, window, scaled(rPentomino(300), 2), 3000)),
              scaled(rPentomino(300), 2));
    type("s");
    EXPECT_EQ(nextLine(1), "Saved " + std::to_string(rPentomino(300).size()) +
                               " cells to tessel-300.rle");
    const std::string saved = readFile(folder + "/tessel-300.rle");
    EXPECT_EQ(saved.substr(0, saved.find('\n')).substr(saved.find(" Gen=")), " Gen=300");

    enterAt(XK_g, "100000000");
    sleepFor(500);
    type("x");
    const std::string stopped = nextLine(2);
    const std::string head = "Stopped at generation ";
    ASSERT_EQ(stopped.substr(0, head.size()), head) << stopped;
    const std::string generation = stopped.substr(head.size(), stopped.find(' ', head.size()) - head.size());
    EXPECT_EQ(stopped, head + generation + " on the way to 100000000");
    EXPECT_GT(std::stoll(generation), 300);
    type("s");
    EXPECT_EQ(nextLine(3).substr(nextLine(3).rfind(' ') + 1), "tessel-" + generation + ".rle");
}

TEST_F(EndToEndPrompt, ARuleTypedRulesTheNextGenerations) {
    ASSERT_NO_FATAL_FAILURE(start());
    enterAt(XK_k, "23/36");
    EXPECT_EQ(nextLine(0), "Tessel runs the rule HighLife, B36/S23");
    Spots expected = rPentomino(0);
    for (int g = 1; g <= 6; ++g) {
        type(" ");
        expected = stepLifeLike(expected, "36", "23");
        ASSERT_EQ(greenPixels(waitForGreen(display, window, scaled(expected, 2), 3000)),
                  scaled(expected, 2))
            << "generation " << g;
    }
}

TEST_F(EndToEndPrompt, EachPromptsHistoryLastsIntoTheNextRun) {
    const std::string path = writePattern("blinker.rle", "x = 3, y = 1\n3o!\n");
    ASSERT_NO_FATAL_FAILURE(start());
    enterAt(XK_k, "B2-a/S2");
    EXPECT_EQ(nextLine(0), "Tessel runs the rule B2-a/S2");
    enterAt(XK_o, path);
    sleepFor(300);
    stopProgram(program);
    EXPECT_EQ(readFile(folder + "/state/tessel/rule-history"), "B2-a/S2\n");
    EXPECT_EQ(readFile(folder + "/state/tessel/open-history"), path + "\n");

    ASSERT_NO_FATAL_FAILURE(start());
    control(XK_k);
    ASSERT_TRUE(tapKey(display, XK_Up));
    type("\n");
    EXPECT_EQ(nextLine(0), "Tessel runs the rule B2-a/S2");
    control(XK_o);
    ASSERT_TRUE(tapKey(display, XK_Up));
    type("\n");
    const Spots blinker = {{127, 128}, {128, 128}, {129, 128}};
    EXPECT_EQ(greenPixels(waitForGreen(display, window, scaled(blinker, 2), 5000)),
              scaled(blinker, 2));
}

}  // namespace
