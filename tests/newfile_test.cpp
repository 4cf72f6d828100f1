// Writing a new file: the name never replaces an existing file, and every
// failure leaves the folder as it was and says why.
#include "patterns/writer.h"
#include "tests/fixtures/patternfiles.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class NewFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessel-newfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string folder;
};

TEST_F(NewFileTest, WritesTheTextUnderTheFirstNameAndLeavesNothingElse) {
    const std::string text = "x = 1, y = 1, rule = B3/S23\no!\n";
    const NewFile file = writeNewFile(folder, "tessel-7", ".rle", text);
    EXPECT_TRUE(file.written);
    EXPECT_EQ(file.problem, "");
    EXPECT_EQ(file.path, folder + "/tessel-7.rle");
    EXPECT_EQ(readFile(file.path), text);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"tessel-7.rle"});
    // The umask decides the mode, as for any file the user makes.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(file.path).permissions(), fs::perms(0666 & ~mask));
}

TEST_F(NewFileTest, TakenNamesAreLeftAloneAndTheNextFreeOneIsUsed) {
    writeFile(folder + "/glider-3.rle", "mine");
    writeFile(folder + "/glider-3-2.rle", "mine too");
    const NewFile file = writeNewFile(folder, "glider-3", ".rle", "new");
    EXPECT_TRUE(file.written);
    EXPECT_EQ(file.path, folder + "/glider-3-3.rle");
    EXPECT_EQ(readFile(folder + "/glider-3.rle"), "mine");
    EXPECT_EQ(readFile(folder + "/glider-3-2.rle"), "mine too");
    EXPECT_EQ(readFile(file.path), "new");
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{"glider-3.rle", "glider-3-2.rle", "glider-3-3.rle"}));
    // A folder, or a dangling link, holds a name as well as a file does.
    fs::create_directory(folder + "/a.rle");
    fs::create_symlink(folder + "/nowhere", folder + "/a-2.rle");
    EXPECT_EQ(writeNewFile(folder, "a", ".rle", "").path, folder + "/a-3.rle");
}

// The hidden temporary name is longer than the file's own: a name that
// fits failed with "File name too long" when only the temporary one didn't.
TEST_F(NewFileTest, ANameThatFitsHasATemporaryNameThatFits) {
    std::string accented;
    for (int i = 0; i < 125; ++i)
        accented += "\xc3\xa9";  // two bytes each
    for (const std::string& stem : {std::string(251, 'g'), accented + "g"}) {
        const NewFile file = writeNewFile(folder, stem, ".rle", "x = 0, y = 0\n!\n");
        EXPECT_TRUE(file.written) << file.problem;
        EXPECT_EQ(file.problem, "");
        EXPECT_EQ(namesIn(folder), std::set<std::string>{stem + ".rle"});
        fs::remove(file.path);
    }
}

TEST_F(NewFileTest, TheCurrentDirectoryIsTheEmptyFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const NewFile file = writeNewFile("", "tessel-0", ".rle", "o!\n");
    fs::current_path(before);
    EXPECT_EQ(file.path, "tessel-0.rle");
    EXPECT_EQ(readFile(folder + "/tessel-0.rle"), "o!\n");
}

// Folders no one can write into, whoever runs the test (root included).
TEST_F(NewFileTest, AFolderThatCantTakeTheFileSaysWhy) {
    writeFile(folder + "/plain", "");
    struct Case {
        std::string folder;
        std::string problem;
    };
    const Case cases[] = {
        {folder + "/missing", "No such file or directory"},
        {folder + "/plain", "Not a directory"},
        {"/proc", "No such file or directory"},  // procfs makes no files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const NewFile file = writeNewFile(c.folder, "tessel-1", ".rle", "o!\n");
        EXPECT_FALSE(file.written);
        EXPECT_EQ(file.path, c.folder + "/tessel-1.rle");
        EXPECT_EQ(file.problem, c.problem);
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"plain"});
}

// A write that fails half-way removes the half-written temporary file. The
// file size limit stops the write as a full disk would.
TEST_F(NewFileTest, AWriteThatFailsHalfWayLeavesNoFile) {
    writeFile(folder + "/tessel-1.rle", "kept");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const NewFile file = writeNewFile(folder, "tessel-1", ".rle", std::string(10000, 'o'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(file.written);
    EXPECT_EQ(file.path, folder + "/tessel-1.rle");
    EXPECT_EQ(file.problem, "File too large");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"tessel-1.rle"});
    EXPECT_EQ(readFile(folder + "/tessel-1.rle"), "kept");
}

// Gives this process a mount namespace of its own and mounts over `folder`:
// a file system of `type`, or, without one, the folder itself read-only.
bool mountPrivately(const std::string& folder, const char* type, const char* options) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (type)
        return mount(type, folder.c_str(), type, 0, options) == 0;
    return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// What writeNewFile gave in a child process with such a mount, and what
// the folder held afterwards, as one line; "" when the mount can't be made.
std::string writeOnPrivateMount(const std::string& folder, const char* type,
                                const char* options, const std::string& text) {
    int channel[2];
    if (pipe(channel) != 0)
        return "";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report;
        if (mountPrivately(folder, type, options)) {
            const NewFile file = writeNewFile(folder, "tessel-2", ".rle", text);
            report = (file.written ? "written " : "not written ") + file.path + ": " +
                     file.problem + "; left:";
            for (const std::string& name : namesIn(folder))
                report += " " + name;
        }
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return report;
}

// A read-only mount stops even root; a one-page memory file system fills
// up for real. Both need a mount namespace of our own.
TEST_F(NewFileTest, AReadOnlyOrFullFileSystemLeavesTheFolderAsItWas) {
    writeFile(folder + "/kept.rle", "kept");
    const std::string readOnly =
        writeOnPrivateMount(folder, nullptr, nullptr, "o!\n");
    if (readOnly.empty())
        GTEST_SKIP() << "no mount namespace here (needs root or user namespaces)";
    EXPECT_EQ(readOnly, "not written " + folder + "/tessel-2.rle: Read-only file system; left: kept.rle");
    EXPECT_EQ(writeOnPrivateMount(folder, "tmpfs", "size=4k", std::string(100000, 'o')),
              "not written " + folder + "/tessel-2.rle: No space left on device; left:");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"kept.rle"});
}

}  // namespace
