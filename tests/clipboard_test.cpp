// The clipboard on a real X server, against a second client in its own
// process (tests/support/clipclient): what Tessel serves, what it fetches,
// and how it lets go.
#include "desktop/clipboard.h"
#include "tests/support/clipprocess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// A pattern as Tessel copies it, with a name that needs UTF-8.
const std::string copiedPattern =
    "#N Caf\xC3\xA9 \xE2\x98\xBA\nx = 3, y = 2, rule = B3/S23\nobo$3o!\n";

// Tessel serves while the client asks, as its GLUT timer would.
int askTessel(const std::vector<std::string>& args, std::string* output) {
    ClipClient client = startClipClient(args);
    const int status = finishClipClient(client, 5000, serveClipboard);
    *output = client.text;
    return status;
}

// Starts an owner and waits until it owns CLIPBOARD.
ClipClient startOwner(const std::vector<std::string>& args) {
    ClipClient owner = startClipClient(args);
    EXPECT_TRUE(waitForClipOutput(owner, "owned\n", 5000)) << owner.text;
    return owner;
}

// The X server resets when its last client leaves: each case closes
// Tessel's connection, and the next one, opening it again at once, would
// find the server resetting. A connection held for the whole run keeps
// the server as it is between the cases.
class HeldDisplay : public ::testing::Environment {
public:
    void SetUp() override { display = XOpenDisplay(nullptr); }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
    }

private:
    Display* display = nullptr;
};

::testing::Environment* const heldDisplay =
    ::testing::AddGlobalTestEnvironment(new HeldDisplay);

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openClipboard()); }
    void TearDown() override { closeClipboard(); }
};

struct ServedCase {
    const char* target;
    std::string expected;
};

TEST_F(ClipboardTest, ServesTheTextAsEveryTextTarget) {
    // STRING is Latin-1: the e with acute fits, the smiling face doesn't.
    const std::string latin1 = "#N Caf\xE9 ?\nx = 3, y = 2, rule = B3/S23\nobo$3o!\n";
    const ServedCase cases[] = {
        {"UTF8_STRING", copiedPattern},
        {"text/plain;charset=utf-8", copiedPattern},
        {"TEXT", copiedPattern},
        {"text/plain", copiedPattern},
        {"STRING", latin1},
    };
    offerClipboardText(copiedPattern);
    ASSERT_TRUE(ownsClipboard());
    for (const ServedCase& served : cases) {
        std::string output;
        EXPECT_EQ(askTessel({"get", served.target}, &output), 0) << served.target;
        EXPECT_EQ(output, served.expected) << served.target;
    }
}

TEST_F(ClipboardTest, ListsItsTargets) {
    offerClipboardText(copiedPattern);
    std::string output;
    ASSERT_EQ(askTessel({"get", "TARGETS"}, &output), 0);
    EXPECT_EQ(output,
              "TARGETS\nMULTIPLE\nTIMESTAMP\nUTF8_STRING\ntext/plain;charset=utf-8\n"
              "STRING\nTEXT\ntext/plain\n");
}

TEST_F(ClipboardTest, RefusesOtherTargetsAndGoesOnServing) {
    offerClipboardText(copiedPattern);
    std::string output;
    for (const char* target : {"image/png", "text/html", "PIXMAP"})
        EXPECT_EQ(askTessel({"get", target}, &output), 1) << target;
    EXPECT_EQ(askTessel({"get", "UTF8_STRING"}, &output), 0);
    EXPECT_EQ(output, copiedPattern);
}

struct MalformedCase {
    const char* what;
    std::vector<std::string> request;
    int status;  // 1: refused
    std::string output;
};

TEST_F(ClipboardTest, RefusesMalformedAndForgedRequestsAndGoesOnServing) {
    const MalformedCase cases[] = {
        {"MULTIPLE with a list of text", {"multiple-malformed"}, 1, ""},
        // Sent straight to Tessel's window.
        {"PRIMARY, not owned", {"forge", "PRIMARY", "UTF8_STRING"}, 1, ""},
        {"SECONDARY, not owned", {"forge", "SECONDARY", "TARGETS"}, 1, ""},
        {"CLIPBOARD, owned", {"forge", "CLIPBOARD", "UTF8_STRING"}, 0, "2o$2o!\n"},
    };
    offerClipboardText("2o$2o!\n");
    for (const MalformedCase& malformed : cases) {
        std::string output;
        EXPECT_EQ(askTessel(malformed.request, &output), malformed.status) << malformed.what;
        EXPECT_EQ(output, malformed.output) << malformed.what;
    }
    std::string output;
    EXPECT_EQ(askTessel({"get"}, &output), 0);
    EXPECT_EQ(output, "2o$2o!\n");
}

TEST_F(ClipboardTest, AnswersEachPartOfMultiple) {
    offerClipboardText("2o$2o!\n");
    std::string output;
    ASSERT_EQ(askTessel({"multiple", "UTF8_STRING", "image/png", "STRING", "MULTIPLE"}, &output),
              0);
    EXPECT_EQ(output,
              "UTF8_STRING: 2o$2o!\n\nimage/png: refused\nSTRING: 2o$2o!\n\n"
              "MULTIPLE: refused\n");
}

TEST_F(ClipboardTest, GivesItsOwnCopyWhileItOwnsTheClipboard) {
    EXPECT_EQ(fetchClipboardText(), std::nullopt) << "no client owns the clipboard yet";
    offerClipboardText(copiedPattern);
    EXPECT_EQ(fetchClipboardText(), copiedPattern);
    EXPECT_EQ(keptClipboardText(), copiedPattern);
}

struct FetchedCase {
    std::vector<std::string> owner;
    std::string expected;
};

TEST_F(ClipboardTest, FetchesAnotherOwnersText) {
    const FetchedCase cases[] = {
        {{"put", copiedPattern}, copiedPattern},
        {{"put", "bo$2bo$3o!"}, "bo$2bo$3o!"},
        // An owner that has only STRING, in Latin-1.
        {{"put-string", "#N Caf\xE9\n3o!"}, "#N Caf\xC3\xA9\n3o!"},
    };
    for (const FetchedCase& fetched : cases) {
        ClipClient owner = startOwner(fetched.owner);
        EXPECT_EQ(fetchClipboardText(), fetched.expected) << fetched.owner[0];
        EXPECT_FALSE(ownsClipboard());
        stopClipClient(owner);
    }
}

TEST_F(ClipboardTest, LetsGoWhenAnotherClientTakesTheClipboard) {
    offerClipboardText(copiedPattern);
    ClipClient owner = startOwner({"put", "3o!"});
    serveClipboard();
    EXPECT_FALSE(ownsClipboard());
    EXPECT_EQ(fetchClipboardText(), "3o!");
    EXPECT_EQ(keptClipboardText(), copiedPattern);
    stopClipClient(owner);

    // A new copy takes the clipboard back; the other owner hears of it.
    ClipClient second = startOwner({"put", "o!"});
    offerClipboardText("2o!");
    EXPECT_TRUE(ownsClipboard());
    EXPECT_EQ(finishClipClient(second, 5000), 0) << "the other owner was told it lost";
    std::string output;
    EXPECT_EQ(askTessel({"get"}, &output), 0);
    EXPECT_EQ(output, "2o!");
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersCostsOnlyTheTimeout) {
    ClipClient mute = startOwner({"mute", "20"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetchClipboardText(), std::nullopt);
    EXPECT_EQ(clipboardFetchProblem(), "the clipboard's owner didn't answer in time");
    // Far above the timeout: only a fetch that waits for good fails this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    stopClipClient(mute);

    // Tessel goes on: it can take the clipboard and serve it.
    offerClipboardText("3o!");
    std::string output;
    EXPECT_EQ(askTessel({"get"}, &output), 0);
    EXPECT_EQ(output, "3o!");
}

TEST_F(ClipboardTest, ARequestorThatVanishesHarmsNothing) {
    offerClipboardText(copiedPattern);
    // The client's window is gone before Tessel answers: the answer goes to
    // a window that no longer exists.
    ClipClient client = startClipClient({"get"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stopClipClient(client);
    for (int i = 0; i < 20; ++i)
        serveClipboard();
    std::string output;
    EXPECT_EQ(askTessel({"get"}, &output), 0);
    EXPECT_EQ(output, copiedPattern);
}

// A text of `bytes` bytes in RLE lines, past any one property's size.
std::string largePattern(size_t bytes) {
    std::string text = "x = 64, y = 65536, rule = B3/S23\n";
    for (int row = 0; text.size() < bytes; ++row)
        text += std::to_string(row % 60 + 1) + "o3b2o$\n";
    text += "!\n";
    return text;
}

// A file of the test's own, removed at the end of the test.
struct ScratchFile {
    explicit ScratchFile(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path = ::testing::TempDir() + "clipboard-text-" + std::to_string(getpid());
};

TEST_F(ClipboardTest, ServesALargeTextInPieces) {
    const std::string large = largePattern(1 << 20);
    offerClipboardText(large);
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        std::string output;
        EXPECT_EQ(askTessel({"get", target}, &output), 0) << target;
        EXPECT_TRUE(output == large) << target << ": " << output.size() << " bytes of "
                                     << large.size();
    }
}

TEST_F(ClipboardTest, FetchesATextThatComesInPieces) {
    // Pieces of 64 KiB: several whole ones and a part, one part, or none.
    for (const std::string& text : {largePattern(300000), std::string("bo$2bo$3o!\n"),
                                    std::string()}) {
        ScratchFile file(text);
        ClipClient owner = startOwner({"put-incr", file.path});
        const std::optional<std::string> fetched = fetchClipboardText();
        ASSERT_TRUE(fetched) << clipboardFetchProblem();
        EXPECT_TRUE(*fetched == text) << fetched->size() << " bytes of " << text.size();
        EXPECT_EQ(clipboardFetchProblem(), "");
        stopClipClient(owner);
    }
}

struct FailedFetchCase {
    std::vector<std::string> owner;  // empty: no client owns the clipboard
    const char* problem;
};

TEST_F(ClipboardTest, AFetchThatGetsNoTextSaysWhyAndKeepsTesselsCopy) {
    const FailedFetchCase cases[] = {
        {{}, "the clipboard is empty"},
        {{"put-image", "\x89PNG\r\n"}, "the clipboard holds no text"},
        {{"put-huge"}, "the clipboard's text is larger than the 64 MB Tessel pastes"},
        {{"put-stalled"}, "the clipboard's owner stopped sending its text"},
    };
    offerClipboardText("3o!\n");
    // Another client takes the clipboard and goes, and with it the selection.
    ClipClient taker = startOwner({"put", "o!"});
    stopClipClient(taker);
    for (const FailedFetchCase& failed : cases) {
        ClipClient owner;
        if (!failed.owner.empty())
            owner = startOwner(failed.owner);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(fetchClipboardText(), std::nullopt) << failed.problem;
        EXPECT_EQ(clipboardFetchProblem(), failed.problem);
        // Far above the timeout: only a fetch that waits for good fails this.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(keptClipboardText(), "3o!\n");
        stopClipClient(owner);
    }
}

struct StalledCase {
    const char* seconds;   // how long the requestor leaves the pieces untaken
    const char* expected;  // whether Tessel still sends them then
};

TEST_F(ClipboardTest, GivesUpARequestorThatStopsTakingPieces) {
    const StalledCase cases[] = {
        {"1", "pieces\nnext piece\n"},
        {"7", "pieces\nno next piece\n"},
    };
    const std::string large = largePattern(1 << 20);
    offerClipboardText(large);
    for (const StalledCase& stalled : cases) {
        ClipClient slow = startClipClient({"get-stalled", "UTF8_STRING", stalled.seconds});
        ASSERT_TRUE(waitForClipOutput(slow, "pieces\n", 5000, serveClipboard)) << slow.text;
        // Others are served meanwhile.
        std::string output;
        EXPECT_EQ(askTessel({"get"}, &output), 0);
        EXPECT_TRUE(output == large) << output.size() << " bytes of " << large.size();
        EXPECT_EQ(finishClipClient(slow, 15000, serveClipboard), 0);
        EXPECT_EQ(slow.text, stalled.expected) << stalled.seconds << " s";
    }
}

TEST_F(ClipboardTest, ALargeTextOnItsWayArrivesWholeAfterTesselLosesTheClipboard) {
    const std::string large = largePattern(1 << 20);
    offerClipboardText(large);
    ClipClient slow = startClipClient({"get-stalled", "UTF8_STRING", "1"});
    ASSERT_TRUE(waitForClipOutput(slow, "pieces\n", 5000, serveClipboard)) << slow.text;
    ClipClient owner = startOwner({"put", "3o!"});
    serveClipboard();
    EXPECT_FALSE(ownsClipboard());
    EXPECT_EQ(finishClipClient(slow, 5000, serveClipboard), 0);
    EXPECT_EQ(slow.text, "pieces\nnext piece\n");
    stopClipClient(owner);
}

struct OwnWindowCase {
    const char* what;
    std::string text;
    const char* target;
    const char* left;  // what the request left on Tessel's window
};

// Another client may name Tessel's own window as the one to answer into;
// Tessel refuses, so that nothing lands there and its events stay its own.
TEST_F(ClipboardTest, RefusesARequestToAnswerIntoItsOwnWindow) {
    const OwnWindowCase cases[] = {
        {"a text in pieces", largePattern(1 << 20), "UTF8_STRING", "CLIPCLIENT_FORGED: nothing\n"},
        {"a small text", "2o$2o!\n", "STRING", "CLIPCLIENT_FORGED: nothing\n"},
        {"TARGETS", "2o$2o!\n", "TARGETS", "CLIPCLIENT_FORGED: nothing\n"},
        {"a part of MULTIPLE", largePattern(1 << 20), "MULTIPLE",
         "CLIPCLIENT_FORGED_PART: nothing\n"},
    };
    for (const OwnWindowCase& own : cases) {
        offerClipboardText(own.text);
        std::string output;
        EXPECT_EQ(askTessel({"forge-for", "owner", own.target}, &output), 0) << own.what;
        EXPECT_EQ(output, own.left) << own.what;
    }
}

TEST_F(ClipboardTest, ARequestIntoItsOwnWindowLeavesItHearingItsEvents) {
    offerClipboardText(largePattern(1 << 20));
    std::string output;
    ASSERT_EQ(askTessel({"forge-for", "owner", "UTF8_STRING"}, &output), 0);
    // Past the 5 s after which Tessel gives up a requestor that takes no piece.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < end) {
        serveClipboard();
        std::this_thread::sleep_for(std::chrono::milliseconds(clipboardServeInterval));
    }
    // A fetch waits for the server's time on Tessel's window first.
    ClipClient owner = startOwner({"put", "3o!"});
    EXPECT_EQ(fetchClipboardText(), "3o!") << clipboardFetchProblem();
    stopClipClient(owner);
}

struct FloodCase {
    std::vector<std::string> flood;
    const char* answered;
};

// Every request of a flood is answered, each reply in pieces; the text
// isn't copied for each, and the replies still open are few.
TEST_F(ClipboardTest, AFloodOfRequestsForALargeTextKeepsMemoryFlat) {
    const FloodCase cases[] = {
        {{"flood", "requests", "2000"}, "answered 2000\n"},
        {{"flood", "requests", "2000", "STRING"}, "answered 2000\n"},
        {{"flood", "multiple", "500"}, "answered 1\n"},
        {{"flood", "windows", "500"}, "answered 500\n"},
    };
    const std::string large = largePattern(800000);
    offerClipboardText(large);
    const long before = residentKilobytes(getpid());
    ASSERT_GT(before, 0);
    for (const FloodCase& flood : cases) {
        const std::string what = flood.flood[1] + " " + flood.flood[2];
        ClipClient client = startClipClient(flood.flood);
        EXPECT_EQ(finishClipClient(client, 20000, serveClipboard), 0) << what;
        EXPECT_EQ(client.text, flood.answered) << what;
        // 2,000 copies of the text would be 1.6 GB.
        EXPECT_LT(residentKilobytes(getpid()) - before, 64 << 10) << what;
    }
    std::string output;
    EXPECT_EQ(askTessel({"get"}, &output), 0);
    EXPECT_TRUE(output == large) << output.size() << " bytes of " << large.size();
}

// What a clipboard manager kept of `text` when Tessel closed the clipboard.
// Closing is the end of the test: it may leave the server without clients.
std::string keptByManager(const std::string& text) {
    ClipClient manager = startOwner({"manage"});
    offerClipboardText(text);
    closeClipboard();
    EXPECT_EQ(finishClipClient(manager, 10000), 0);
    return manager.text;
}

TEST_F(ClipboardTest, AClipboardManagerKeepsTheTextWhenTesselCloses) {
    EXPECT_EQ(keptByManager(copiedPattern), "owned\n" + copiedPattern);
}

TEST_F(ClipboardTest, AClipboardManagerKeepsALargeTextWhenTesselCloses) {
    const std::string large = largePattern(1 << 20);
    EXPECT_TRUE(keptByManager(large) == "owned\n" + large);
}

}  // namespace
