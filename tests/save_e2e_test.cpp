// Saving with the real binary and real key presses: "s" writes the picture
// into the current directory as a file that reloads to the same picture,
// and a folder that can't take the file gets one line on stderr while the
// world and the simulation go on untouched.
#include "tests/fixtures/patternfiles.h"
#include "tests/support/e2efixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The R-pentomino of the default start, at the centre of the 256 x 256
// world, `generations` generations on.
Spots rPentomino(int generations) {
    Spots cells = shifted({{1, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, 128, 128);
    for (int g = 0; g < generations; ++g)
        cells = stepLife(cells);
    return cells;
}

// startInFolder, after making $1 read-only in a mount namespace of its own.
// Every step execs, so the program keeps the started process's id.
constexpr const char* startInReadOnlyFolder =
    "exec unshare --mount --map-root-user sh -c '"
    "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
    "cd \"$1\" && shift && exec \"$0\" \"$@\"' \"$0\" \"$@\"";

class EndToEndSave : public EndToEndTest {
protected:
    // Starts tessel in `where` and waits for its first frame.
    void startIn(const std::string& where, const std::vector<std::string>& args,
                 bool readOnly = false) {
        ASSERT_NO_FATAL_FAILURE(launchInFolder(
            where, args, &picture, readOnly ? startInReadOnlyFolder : startInFolder));
    }

    // Waits until the picture shows `cells` at the default start's zoom 2.
    bool waitToShow(const Spots& cells) {
        picture = waitForGreen(display, window, scaled(cells, 2), 3000);
        return greenPixels(picture) == scaled(cells, 2);
    }

    void type(char key) { ASSERT_TRUE(typeCharacter(display, key)); }

    WindowPicture picture;
};

TEST_F(EndToEndSave, SWritesThePictureAsAFileThatReloadsToTheSamePicture) {
    ASSERT_NO_FATAL_FAILURE(startIn(folder, {}));
    // Each space steps once; the picture is then the generation before the
    // newest, here the fourth, and that is what gets saved.
    for (int presses = 0; presses < 4; ++presses)
        type(' ');
    ASSERT_TRUE(waitToShow(rPentomino(4)));
    const WindowPicture shown = picture;
    type('s');
    const std::string saved = "Saved " + std::to_string(rPentomino(4).size()) +
                              " cells to tessel-4.rle\n";
    EXPECT_EQ(waitForStdoutLines(program, 1), saved);
    EXPECT_EQ(readStderr(program), "");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"tessel-4.rle"});
    EXPECT_TRUE(samePicture(capturePicture(display, window), shown));
    stopProgram(program);

    // Loaded, the file shows the same picture at its own generation, 4 (its
    // Gen=); saved again, it names the new file after itself and that
    // generation.
    ASSERT_NO_FATAL_FAILURE(startIn(folder, {"tessel-4.rle"}));
    EXPECT_EQ(greenPixels(picture), greenPixels(shown));
    const std::string comments = waitForStdoutLines(program, 4);
    type('s');
    EXPECT_EQ(waitForStdoutLines(program, 5).substr(comments.size()),
              "Saved " + std::to_string(rPentomino(4).size()) + " cells to tessel-4-4.rle\n");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"tessel-4.rle", "tessel-4-4.rle"}));
    // The world keeps the name the first save gave it.
    std::ifstream again(folder + "/tessel-4-4.rle");
    std::string line;
    std::getline(again, line);  // the position and the generation, first
    EXPECT_EQ(line.substr(0, 11), "#CXRLE Pos=");
    EXPECT_EQ(line.substr(line.size() - 6), " Gen=4");
    std::getline(again, line);
    EXPECT_EQ(line, "#N Tessel world");
}

// Root writes into any folder whose mode forbids it, so the folder is made
// read-only for real: a read-only bind mount in a namespace of tessel's own.
TEST_F(EndToEndSave, SavingIntoAReadOnlyFolderSaysWhyAndLosesNothing) {
    if (std::system("unshare --mount --map-root-user true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace here (needs root or user namespaces)";
    ASSERT_NO_FATAL_FAILURE(startIn(folder, {}, true));
    ASSERT_TRUE(waitToShow(rPentomino(0)));
    const WindowPicture shown = picture;
    type('s');
    std::string errors;
    for (int waited = 0; waited < 3000 && errors.empty(); waited += 20) {
        sleepFor(20);
        errors = readStderr(program);
    }
    EXPECT_EQ(errors, "Couldn't save pattern file 'tessel-0.rle': Read-only file system\n");
    EXPECT_EQ(readStdout(program), "");
    EXPECT_TRUE(namesIn(folder).empty());
    // The picture stays, and the simulation goes on from it.
    EXPECT_TRUE(samePicture(capturePicture(display, window), shown));
    EXPECT_TRUE(isRunning(program));
    type(' ');
    EXPECT_TRUE(waitToShow(rPentomino(1)));
}

// A FAT file system through FUSE: it has no hard links, so link() fails
// with "Operation not permitted" and RENAME_NOREPLACE isn't known either.
class FatMount {
public:
    explicit FatMount(const std::string& folder)
        : image(folder + "/fat.img"), point(folder + "/fat") {
        std::filesystem::create_directory(point);
        const std::string make = "command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null && "
                                 "mkfs.vfat -C '" + image + "' 2048 >/dev/null 2>&1 && "
                                 "fusefat -o rw+ '" + image + "' '" + point + "' >/dev/null 2>&1";
        mounted = std::system(make.c_str()) == 0;
    }
    ~FatMount() {
        if (mounted)
            std::system(("fusermount -u '" + point + "' >/dev/null 2>&1").c_str());
    }
    std::string image, point;
    bool mounted = false;
};

TEST_F(EndToEndSave, SavingOnAFileSystemWithoutHardLinksWorks) {
    const FatMount fat(folder);
    if (!fat.mounted)
        GTEST_SKIP() << "no FAT file system can be mounted here (needs fusefat, mkfs.vfat, FUSE)";
    ASSERT_NE(link((fat.point + "/.").c_str(), (fat.point + "/probe").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(startIn(fat.point, {}));
    ASSERT_TRUE(waitToShow(rPentomino(0)));
    type('s');
    type('s');
    const std::string cells = std::to_string(rPentomino(0).size());
    EXPECT_EQ(waitForStdoutLines(program, 2),
              "Saved " + cells + " cells to tessel-0.rle\nSaved " + cells + " cells to tessel-0-2.rle\n");
    EXPECT_EQ(readStderr(program), "");
    stopProgram(program);
    // Both complete, and no temporary file left behind.
    EXPECT_EQ(namesIn(fat.point), (std::set<std::string>{"tessel-0.rle", "tessel-0-2.rle"}));
    const std::string saved = readFile(fat.point + "/tessel-0.rle");
    EXPECT_EQ(saved.substr(0, saved.find('\n')), "#CXRLE Pos=0,-3");
    EXPECT_NE(saved.find("\nx = 3, y = 3, rule = B3/S23:P256,256\nb2o$2o$bo!\n"), std::string::npos) << saved;
    EXPECT_EQ(readFile(fat.point + "/tessel-0-2.rle"), saved);
}

}  // namespace
